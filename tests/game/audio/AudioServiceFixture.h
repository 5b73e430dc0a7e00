/*
 * Sets up an engine with a scene, two audio sources and an AudioService, so that a derived test
 * can play keys at once. The constructor writes the clips to a temporary folder, opens the audio
 * system on it, builds the objects and then applies the parsed table to the service. Tests act
 * through the service and read the outcome from the sources, the mixer and the captured log.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/Kernel/Services/SoundTable.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/support/TestEngine.h"

namespace game::test {

// A start scene with the service on "Audio" and its sources on "Audio/Music" and "Audio/SFX", wired
// from a sound table over generated clips, on SDL's dummy output.
class AudioServiceFixture : public ::testing::Test {
protected:
    // BackMusic is listed twice so that a test can tell which pair is used. Tests also count on
    // some keys, such as CloseWindow and Episode4Gameplay, having no row.
    static constexpr const char* Table = R"({
        "sounds": [
            {"key": "BackMusic", "clip": "music/back.wav"},
            {"key": "ButtonClick", "clip": "sfx/click.wav"},
            {"key": "BackMusic", "clip": "music/other.wav"},
            {"key": "Default", "clip": "sfx/default.wav"},
            {"key": "Episode1", "clip": "music/ep1.wav"},
            {"key": "Episode2", "clip": "music/ep2.wav"},
            {"key": "Episode3", "clip": "music/ep3.wav"}
        ]
    })";

    AudioServiceFixture() : folder("game-audio") {
        std::filesystem::create_directories(folder.Path() / "music");
        std::filesystem::create_directories(folder.Path() / "sfx");
        for (const char* clip :
             {"music/back.wav", "music/other.wav", "music/ep1.wav", "music/ep2.wav", "music/ep3.wav"})
            engine::test::WriteLevelWav(folder.Path() / clip, 2.0);
        for (const char* clip : {"sfx/click.wav", "sfx/default.wav"})
            engine::test::WriteLevelWav(folder.Path() / clip, 0.4);

        engine.GetLog().AddSink(log);
        engine::AudioConfig config;
        config.contentDir = folder.Path();
        config.headless = true;
        engine::AudioSystem::Open(engine, config);

        engine.Scenes().Register("Start", [](engine::Scene&) {});
        scene = &engine.Scenes().LoadScene("Start");
        engine::GameObject& root = scene->CreateObject("Audio");
        music = &root.CreateChild("Music").AddComponent<engine::AudioSource>();
        music->SetLoop(true);
        sfx = &root.CreateChild("SFX").AddComponent<engine::AudioSource>();
        service = &root.AddComponent<AudioService>();
        service->ApplySoundTable(SoundTable::Parse(Table, "test table"), *music, *sfx);
        // The service's lifetime is handed over with it, since a test may destroy the service
        // while the engine runs on.
        engine.Services().Add<AudioService>(*service, service->Lifetime());
    }

    std::string MusicPath() const { return music->Clip() ? music->Clip()->Path() : "(none)"; }

    // If the parameter is missing, the expectation fails and 999 comes back, a value no test
    // expects, so the caller's own comparison fails too.
    float Parameter(const std::string& name) const {
        float value = 999.0f;
        EXPECT_TRUE(service->Mixer()->GetFloat(name, value)) << name;
        return value;
    }

    // Members are destroyed in reverse order, so the engine goes before the log sink and the
    // folder it reads clips from.
    engine::test::TempFolder folder;
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
    engine::Engine engine{engine::test::QuietConfig()};
    // These pointers own nothing. The objects belong to the scene, and a pointer must not be used
    // after a test destroys its object and runs a frame.
    engine::Scene* scene = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* sfx = nullptr;
    AudioService* service = nullptr;
};

}  // namespace game::test
