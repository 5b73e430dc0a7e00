/*
 * Checks how decibel parameters turn into linear gains and how groups multiply them down their
 * parent chain. GameMixer builds the small tree that the group and parameter tests start from;
 * each test makes its own, so a value set in one does not reach another. Values go in by parameter
 * name through SetFloat and come out through GetFloat or, combined, through GainOf, while bad
 * definitions and values are expected to throw std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

TEST(AudioMixer, DecibelsToGain) {
    struct Case {
        float decibels;
        float gain;
    };
    // The expected gain is 10^(dB/20): -20 gives 0.1 and -6.0206 gives 0.5. From -80 down the gain
    // is exactly zero, while -79.9 still gives 1.0116e-4, so the table holds both sides of the
    // cut.
    const Case cases[] = {
        {0.0f, 1.0f},     {-6.0206f, 0.5f},     {-20.0f, 0.1f}, {20.0f, 10.0f},
        {-60.0f, 0.001f}, {-79.9f, 1.0116e-4f}, {-80.0f, 0.0f}, {-100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decibels);
        const float gain = AudioMixer::DecibelsToGain(c.decibels);
        // Zero is compared exactly, as it cannot be a divisor. The others are compared as a ratio,
        // which makes the tolerance relative: a gain of 0.0001 is tested as strictly as one of 10.
        if (c.gain == 0.0f)
            EXPECT_EQ(gain, 0.0f);
        else
            EXPECT_NEAR(gain / c.gain, 1.0f, 1e-3f);
    }
}

// Master (MasterVolume) over Music (MusicVolume) and a plain Voice bus.
struct GameMixer {
    AudioMixer mixer{"Main"};
    const AudioMixerGroup* master;
    const AudioMixerGroup* music;
    const AudioMixerGroup* voice;
    GameMixer() {
        // Parameters come before the groups they drive, since AddGroup rejects a driver that is
        // not exposed; a parent likewise has to exist before its child.
        mixer.ExposeParameter("MasterVolume");
        mixer.ExposeParameter("MusicVolume", -20.0f);
        master = &mixer.AddGroup("Master", "MasterVolume");
        music = &mixer.AddGroup("Music", "MusicVolume", master);
        voice = &mixer.AddGroup("Voice", "", master);
    }
};

TEST(AudioMixer, GroupGainIsTheProductDownTheChain) {
    GameMixer m;
    EXPECT_FLOAT_EQ(m.mixer.GainOf(*m.music), 0.1f);
    EXPECT_FLOAT_EQ(m.mixer.GainOf(*m.voice), 1.0f);

    ASSERT_TRUE(m.mixer.SetFloat("MasterVolume", -6.0206f));
    EXPECT_NEAR(m.mixer.GainOf(*m.master), 0.5f, 1e-4f);
    // Music is 0.5 from Master times its own 0.1, which makes 0.05. Voice has no parameter and
    // takes Master's 0.5 unchanged.
    EXPECT_NEAR(m.mixer.GainOf(*m.music), 0.05f, 1e-5f);
    EXPECT_NEAR(m.mixer.GainOf(*m.voice), 0.5f, 1e-4f);

    // Silence at the top silences everything below it.
    ASSERT_TRUE(m.mixer.SetFloat("MasterVolume", AudioMixer::SilenceDecibels));
    EXPECT_EQ(m.mixer.GainOf(*m.music), 0.0f);
    EXPECT_EQ(m.mixer.FindGroup("Music"), m.music);
    EXPECT_EQ(m.mixer.FindGroup("Effects"), nullptr);
}

TEST(AudioMixer, ParametersByName) {
    GameMixer m;
    int changes = 0;
    m.mixer.Changed().Add([&] { ++changes; });

    float value = 123.0f;
    ASSERT_TRUE(m.mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, -20.0f);

    EXPECT_TRUE(m.mixer.SetFloat("MusicVolume", 7.5f));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(m.mixer.SetFloat("MusicVolume", 7.5f));
    EXPECT_EQ(changes, 1) << "setting the value it has is no change";
    ASSERT_TRUE(m.mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, 7.5f);
    ASSERT_TRUE(m.mixer.GetFloat("MasterVolume", value));
    EXPECT_EQ(value, 0.0f);

    // The marker value 123 shows that a failed GetFloat leaves its output argument alone.
    value = 123.0f;
    EXPECT_FALSE(m.mixer.SetFloat("SFXVolume", -3.0f));
    EXPECT_FALSE(m.mixer.GetFloat("SFXVolume", value));
    EXPECT_EQ(value, 123.0f);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(m.mixer.HasParameter("SFXVolume"));
}

TEST(AudioMixer, BadDefinitionsNameWhatIsWrong) {
    GameMixer m;
    AudioMixer other("Other");
    const AudioMixerGroup& foreign = other.AddGroup("Bus");
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* message;
    };
    const Case cases[] = {
        {"taken parameter", [&] { m.mixer.ExposeParameter("MusicVolume"); },
         "already has a parameter 'MusicVolume'"},
        {"unnamed parameter", [&] { m.mixer.ExposeParameter(""); }, "a parameter needs a name"},
        {"infinite default", [&] { m.mixer.ExposeParameter("X", INFINITY); },
         "parameter 'X' needs a finite value"},
        {"NaN value", [&] { m.mixer.SetFloat("MusicVolume", NAN); }, "parameter 'MusicVolume' cannot be set"},
        {"taken group", [&] { m.mixer.AddGroup("Music"); }, "already has a group 'Music'"},
        {"unknown driver", [&] { m.mixer.AddGroup("SFX", "SFXVolume"); },
         "'SFXVolume', which is not an exposed"},
        {"foreign parent", [&] { m.mixer.AddGroup("SFX", "", &foreign); }, "belongs to mixer 'Other'"},
        {"foreign group", [&] { m.mixer.GainOf(foreign); }, "group 'Bus' belongs to mixer 'Other'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run();
            // Reached only when the call did not throw.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    float value = 0;
    ASSERT_TRUE(m.mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, -20.0f) << "a rejected value changes nothing";
}

}  // namespace
}  // namespace engine
