/*
 * Drives AudioService directly and checks what reaches the sources and the mixer. Music replaces
 * the clip of one source, effects are added as one-shots on the other, and levels from the sliders
 * become decibels on a mixer parameter. The fixture has already applied its sound table, so a test
 * starts with silent sources and parameters at 0 dB. Some tests then swap the table or the mixer,
 * or destroy a source, to see how the service copes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "engine/audio/AudioMixer.h"
#include "engine/context/ContextBindings.h"
#include "engine/di/Container.h"
#include "tests/game/audio/AudioServiceFixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Polls every 5 ms for up to three seconds and returns false on timeout. Playback moves on in real
// time, so a test has to wait for it. The steady clock keeps the limit unaffected by changes to
// the system time.
bool WaitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

using AudioServiceTest = test::AudioServiceFixture;

TEST_F(AudioServiceTest, TheContainerInitialisesItAndNothingIsApplied) {
    // As the composition root binds it: taken from the start scene's hierarchy, inactive included.
    service->gameObject().SetActive(false);
    engine::Container container;
    container.BindInterfacesAndSelfTo<AudioService>()
        .FromMethod(engine::FromComponentInHierarchy<AudioService>(scene->Root(0)))
        .AsSingle()
        .NonLazy();
    // Starting the container creates the NonLazy binding. Resolving it must then give the
    // component already in the scene, not a new one.
    container.Start();
    EXPECT_EQ(&container.Resolve<AudioService>(), service);

    // Being initialised by the container plays nothing and moves no level: 0 dB is full volume.
    EXPECT_EQ(music->Clip(), nullptr);
    EXPECT_TRUE(sfx->OneShots().empty());
    for (const char* name : {"MasterVolume", "MusicVolume", "SFXVolume"})
        EXPECT_EQ(Parameter(name), 0.0f) << name;
}

TEST_F(AudioServiceTest, PlayMusicTakesTheFirstPairForTheKey) {
    service->PlayMusic(AudioKey::BackMusic);
    EXPECT_EQ(MusicPath(), "music/back.wav");
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->PlayCount(), 1);

    service->PlayMusic(AudioKey::Default);
    EXPECT_EQ(MusicPath(), "sfx/default.wav") << "Default is looked up like any other key";
}

TEST_F(AudioServiceTest, PlayMusicAgainRestartsTheTrack) {
    service->PlayMusic(AudioKey::Episode1);
    // The track must be past 0.25 before the second call, or the later check that the time is
    // below 0.25 would hold without any restart.
    ASSERT_TRUE(WaitFor([&] { return music->PlaybackTime() > 0.25; }));
    service->PlayMusic(AudioKey::Episode1);
    EXPECT_EQ(music->PlayCount(), 2);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_LT(music->PlaybackTime(), 0.25) << "the track starts over";
    EXPECT_TRUE(music->Loop()) << "looping is the source's own";
}

TEST_F(AudioServiceTest, AnAbsentKeySilencesTheMusic) {
    service->PlayMusic(AudioKey::BackMusic);
    ASSERT_TRUE(music->IsPlaying());
    // A key without a row clears the clip and stops the source, so a missing track is heard as
    // silence, and nothing is logged.
    service->PlayMusic(AudioKey::Episode4Gameplay);
    EXPECT_EQ(music->Clip(), nullptr);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(music->SoundingVoices().empty()) << "not the previous track either";
    EXPECT_TRUE(log->Entries().empty()) << "nothing is reported";
}

TEST_F(AudioServiceTest, EffectsOverlapAndLeaveTheSourceAlone) {
    service->PlaySFX(AudioKey::ButtonClick);
    service->PlaySFX(AudioKey::ButtonClick);
    EXPECT_EQ(sfx->SoundingVoices().size(), 2u) << "both clicks sound together";
    // A key without a row adds no one-shot, so the list below holds three names after four calls.
    service->PlaySFX(AudioKey::CloseWindow);  // not in the table
    service->PlaySFX(AudioKey::Default);
    EXPECT_THAT(sfx->OneShots(), ElementsAre("sfx/click.wav", "sfx/click.wav", "sfx/default.wav"));
    EXPECT_EQ(sfx->SoundingVoices().size(), 3u);
    EXPECT_EQ(sfx->Clip(), nullptr);
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioServiceTest, LevelsBecomeDecibelsOnTheNamedParameterOnly) {
    struct Case {
        float level;
        float decibels;
    };
    const Case cases[] = {
        {1.0f, 0.0f},       {0.8f, -2.423f}, {0.5f, -7.526f}, {0.1f, -25.0f},  {0.01f, -50.0f},
        {0.0001f, -100.0f}, {2.0f, 7.526f},  {0.0f, -80.0f},  {-0.5f, -80.0f},
    };
    // Distinct values on the other two parameters would show a write that went to the wrong one.
    service->Mixer()->SetFloat("MasterVolume", -3.0f);
    service->Mixer()->SetFloat("SFXVolume", -4.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        service->UpdateMusicValue(c.level);
        EXPECT_NEAR(Parameter("MusicVolume"), c.decibels, 1e-3f);
        if (c.level > 0) {
            // This comparison is exact, so computing in double and rounding afterwards could fail
            // it even where the tolerance above passes.
            EXPECT_EQ(Parameter("MusicVolume"), std::log10(c.level) * 25.0f) << "single precision";
        }
        EXPECT_EQ(Parameter("SFXVolume"), -4.0f);
        EXPECT_EQ(Parameter("MasterVolume"), -3.0f);
    }
    service->UpdateSoundFxValue(0.5f);
    EXPECT_NEAR(Parameter("SFXVolume"), -7.526f, 1e-3f);
    EXPECT_NEAR(Parameter("MusicVolume"), -80.0f, 1e-3f) << "left where the last music level put it";
    EXPECT_EQ(Parameter("MasterVolume"), -3.0f);
}

TEST_F(AudioServiceTest, TheLevelsReachWhatSounds) {
    service->PlayMusic(AudioKey::BackMusic);
    service->UpdateMusicValue(0.5f);
    // Decibels become a gain by 10^(dB / 20), so -7.526 dB is about 0.42.
    EXPECT_NEAR(music->Gain(), std::pow(10.0f, -7.526f / 20.0f), 1e-4f);
    service->UpdateMusicValue(0.0f);
    // At -80 dB the formula would give 0.0001, but the gain has to be exactly 0, so the lowest
    // slider position is true silence.
    EXPECT_EQ(music->Gain(), 0.0f);
    service->UpdateSoundFxValue(0.1f);
    EXPECT_NEAR(sfx->Gain(), std::pow(10.0f, -25.0f / 20.0f), 1e-4f);
    EXPECT_EQ(music->Gain(), 0.0f);
}

TEST_F(AudioServiceTest, AuthoredNamesAndMultiplierAreUsed) {
    // The multiplier of 20 gives round numbers: level 0.1 is -1 * 20 = -20 dB and 0.01 is -2 * 20
    // = -40 dB. The master name is left out and keeps its default.
    SoundTable table = SoundTable::Parse(R"({"musicVolumeKey": "Music dB", "sfxVolumeKey": "Effects dB",
        "multiplier": 20, "sounds": []})",
                                         "custom");
    service->ApplySoundTable(table, *music, *sfx);
    EXPECT_EQ(service->MusicVolumeKey(), "Music dB");
    service->UpdateMusicValue(0.1f);
    service->UpdateSoundFxValue(0.01f);
    EXPECT_FLOAT_EQ(Parameter("Music dB"), -20.0f);
    EXPECT_FLOAT_EQ(Parameter("Effects dB"), -40.0f);
    EXPECT_EQ(Parameter("MasterVolume"), 0.0f);
    // Applying a table again leaves a mixer with the new names only, so the old parameter is gone.
    EXPECT_FALSE(service->Mixer()->HasParameter("MusicVolume"));
}

TEST_F(AudioServiceTest, AParameterTheMixerLacksIsLoggedOnceAndPlayGoesOn) {
    // This mixer exposes only the music parameter, so each effects level has nowhere to go. Two
    // such calls must give one error between them, or a dragged slider would flood the log.
    auto mixer = std::make_shared<engine::AudioMixer>("Thin");
    mixer->ExposeParameter("MusicVolume");
    service->SetAudioMixer(mixer);
    service->PlayMusic(AudioKey::BackMusic);
    EXPECT_NO_THROW(service->UpdateSoundFxValue(0.5f));
    EXPECT_NO_THROW(service->UpdateSoundFxValue(0.4f));  // a slider moving on
    service->UpdateMusicValue(0.5f);
    const auto errors = log->Find(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0].message,
                HasSubstr("AudioService on 'Audio': mixer 'Thin' has no parameter 'SFXVolume'"));
    EXPECT_NEAR(Parameter("MusicVolume"), -7.526f, 1e-3f);
    EXPECT_TRUE(music->IsPlaying());
    service->PlaySFX(AudioKey::ButtonClick);
    EXPECT_THAT(sfx->OneShots(), ElementsAre("sfx/click.wav"));
}

TEST_F(AudioServiceTest, MissingPartsAreNamed) {
    EXPECT_THROW(service->UpdateMusicValue(NAN), std::invalid_argument);

    // No sound table was applied to this service, so it has neither mixer nor sources, and each
    // use must throw an error that names its object.
    AudioService& bare = scene->CreateObject("Bare").AddComponent<AudioService>();
    EXPECT_THROW(bare.UpdateMusicValue(1.0f), std::runtime_error);
    try {
        bare.PlayMusic(AudioKey::BackMusic);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("AudioService on 'Bare' has no music source"));
    }

    engine.Destroy(sfx->gameObject());
    // The source is removed with its object once the frame has run. The service must notice that
    // and throw instead of using the dead source.
    engine.Frame(0.016f);
    EXPECT_THROW(service->PlaySFX(AudioKey::ButtonClick), std::runtime_error);
}

}  // namespace
}  // namespace game
