/*
 * Checks how AudioController turns the stored episode text into a music track. Each test puts a
 * value in the preferences, lets StartController add a controller and run one frame, and then
 * looks at the music source and the log. The preferences, the sources and the log are shared by
 * the cases within a test, so the order of the cases and the resets between them matter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/AudioController/AudioController.h"
#include "tests/game/audio/AudioServiceFixture.h"

namespace game {
namespace {

class AudioControllerTest : public test::AudioServiceFixture {
protected:
    // A controller for episodes 1 to 3 on a scene object, started by the next frame.
    AudioController& StartController() {
        // The keys are set before the frame runs, because the controller does its work in that
        // frame. Each call adds another object, and controllers from earlier calls stay in the
        // scene.
        AudioController& controller = scene->CreateObject("Episode Music").AddComponent<AudioController>();
        controller.audioKeys = {AudioKey::Episode1, AudioKey::Episode2, AudioKey::Episode3};
        engine.Frame(0.016f);
        return controller;
    }
};

TEST_F(AudioControllerTest, PlaysTheTrackOfThePlayedEpisode) {
    struct Case {
        const char* stored;
        const char* track;
    };
    // Only the field before the first comma counts, and it is a number from 1, so "3,2,1" takes
    // audioKeys[2], Episode3. Spaces and a plus sign around the number are accepted.
    const Case cases[] = {
        {"1,4,2", "music/ep1.wav"},
        {"3,2,1", "music/ep3.wav"},
        {"2", "music/ep2.wav"},
        {" +2 ,1,1", "music/ep2.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine.Prefs().SetString(AudioController::PLAYED_ID_EPISODE, c.stored);
        AudioController& controller = StartController();
        EXPECT_EQ(controller.audioService, service);
        EXPECT_EQ(MusicPath(), c.track);
        EXPECT_TRUE(music->IsPlaying());
    }
    EXPECT_TRUE(log->Find(engine::LogLevel::Error).empty());
}

TEST_F(AudioControllerTest, UnusableValuesAreLoggedAndTheMusicGoesOn) {
    struct Case {
        const char* stored;  // null: nothing stored
        const char* message;
    };
    // With three keys the valid episodes are 1 to 3, so 0, 4 and -1 are numbers without an entry.
    // 99999999999 is too large for 32 bits and is reported like text that is no number.
    const Case cases[] = {
        {nullptr, "nothing is stored under \"PLAYED_ID_EPISODE\""},
        {"", "holds '', whose first field '' is not a whole number"},
        {"Lobby", "holds 'Lobby', whose first field 'Lobby' is not a whole number"},
        {"1.5,2", "whose first field '1.5' is not a whole number"},
        {"99999999999,1,1", "whose first field '99999999999' is not a whole number"},
        {"0,1,1", "holds '0,1,1': episode 0 has no entry in audioKeys (3 entries)"},
        {"4,1,1", "holds '4,1,1': episode 4 has no entry in audioKeys (3 entries)"},
        {"-1,1,1", "episode -1 has no entry"},
    };
    // Started once before the loop, so the play count must still be 1 after all the cases: a
    // failed lookup neither stops nor restarts the track.
    service->PlayMusic(AudioKey::BackMusic);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // Without this the errors of earlier cases would add up and the check for exactly one
        // would fail.
        log->Clear();
        if (c.stored)
            engine.Prefs().SetString(AudioController::PLAYED_ID_EPISODE, c.stored);
        else
            engine.Prefs().DeleteKey(AudioController::PLAYED_ID_EPISODE);
        StartController();
        const auto errors = log->Find(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0].message, ::testing::HasSubstr("AudioController on 'Episode Music': "));
        EXPECT_THAT(errors[0].message, ::testing::HasSubstr(c.message));
        EXPECT_EQ(MusicPath(), "music/back.wav");
        EXPECT_TRUE(music->IsPlaying());
        EXPECT_EQ(music->PlayCount(), 1);
    }
}

TEST_F(AudioControllerTest, WithoutAServiceItLogs) {
    engine.Prefs().SetString(AudioController::PLAYED_ID_EPISODE, "1,1,1");
    // The frame after Destroy lets the removal take effect before the controller looks for a
    // service. From here on the fixture's service pointer must not be used.
    engine.Destroy(service->gameObject());
    engine.Frame(0.016f);
    AudioController& controller = StartController();
    EXPECT_EQ(controller.audioService, nullptr);
    EXPECT_EQ(log->Find(engine::LogLevel::Error, "no AudioService is loaded").size(), 1u);
}

TEST_F(AudioControllerTest, FindsAServiceOnAnInactiveObject) {
    engine.Prefs().SetString(AudioController::PLAYED_ID_EPISODE, "2,1,1");
    // The lookup has to include inactive objects. IsPlaying is not checked here, only the clip.
    service->gameObject().SetActive(false);
    AudioController& controller = StartController();
    EXPECT_EQ(controller.audioService, service);
    EXPECT_EQ(MusicPath(), "music/ep2.wav") << "the track is set even though an inactive source cannot sound";
}

}  // namespace
}  // namespace game
