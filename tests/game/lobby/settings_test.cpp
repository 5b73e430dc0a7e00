/*
 * Follows volume levels from the sliders to the mixer, the swipe sound and the preferences. The
 * lobby's settings panel reads stored levels at start and writes every tested move back, while the
 * plain SettingsPanel only applies them. Stored values therefore have to be in place before the
 * lobby starts. Mixer parameters are compared in decibels, and the swipe sound in plain slider
 * units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/text/Text.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/UI/Panels/LobbySettingsPanel.h"
#include "game/UI/SettingsScreen/SettingsPanel.h"
#include "game/UI/SettingsScreen/SliderWithLabel.h"
#include "tests/game/lobby/LobbyFixture.h"

namespace lobby_test {
namespace {

class Settings : public LobbyTest {
protected:
    // The starting value is far from any level expected here, so a failed lookup also fails the
    // caller's comparison. The check inside is non-fatal because gtest's fatal assertions need a
    // function returning void.
    float Parameter(const std::string& name) const {
        float value = 999.0f;
        EXPECT_TRUE(audio->Mixer()->GetFloat(name, value)) << name;
        return value;
    }
    // Level 1 gives 0 dB, 0.8 about -2.42 and 0.5 about -7.53. The level must be above zero, since
    // the logarithm of 0 is minus infinity.
    static float Decibels(float level) { return std::log10(level) * 25.0f; }
};

TEST_F(Settings, FirstRunShowsAndAppliesTheDefaultsAndWritesNothing) {
    StartAsMainMenu();
    EXPECT_EQ(musicCaption->text, "Music:");
    EXPECT_EQ(sfxCaption->text, "Sound FX:");
    EXPECT_FLOAT_EQ(sliderMusic->Value(), 0.8f);
    EXPECT_FLOAT_EQ(sliderSfx->Value(), 0.5f);
    EXPECT_NEAR(Parameter(audio->MusicVolumeKey()), Decibels(0.8f), 1e-4);
    EXPECT_NEAR(Parameter(audio->SfxVolumeKey()), Decibels(0.5f), 1e-4);
    EXPECT_FLOAT_EQ(swipeSound->Volume(), 0.5f);
    // Defaults are applied but not stored, so both keys stay absent until a slider is moved.
    EXPECT_FALSE(engine.Prefs().HasKey("SettingsMusic"));
    EXPECT_FALSE(engine.Prefs().HasKey("SettingsSFX"));
}

TEST_F(Settings, SliderMovesAreStoredAndAppliedWithoutAFlush) {
    StartAsMainMenu();
    sliderMusic->SetValue(0.3f);
    EXPECT_FLOAT_EQ(engine.Prefs().GetFloat("SettingsMusic"), 0.3f);
    EXPECT_NEAR(Parameter(audio->MusicVolumeKey()), Decibels(0.3f), 1e-4);
    // The new level is readable from the preferences at once, yet still waits for a flush.
    EXPECT_TRUE(engine.Prefs().HasPendingChanges());
    sliderSfx->SetValue(0.25f);
    EXPECT_FLOAT_EQ(engine.Prefs().GetFloat("SettingsSFX"), 0.25f);
    EXPECT_NEAR(Parameter(audio->SfxVolumeKey()), Decibels(0.25f), 1e-4);
    EXPECT_FLOAT_EQ(swipeSound->Volume(), 0.25f);
}

TEST_F(Settings, StoredLevelsAreShownAndAppliedAtTheNextStart) {
    engine.Prefs().SetFloat("SettingsMusic", 0.3f);
    engine.Prefs().SetFloat("SettingsSFX", 0.9f);
    StartAsMainMenu();
    EXPECT_FLOAT_EQ(sliderMusic->Value(), 0.3f);
    EXPECT_FLOAT_EQ(sliderSfx->Value(), 0.9f);
    EXPECT_NEAR(Parameter(audio->MusicVolumeKey()), Decibels(0.3f), 1e-4);
    EXPECT_FLOAT_EQ(swipeSound->Volume(), 0.9f);
}

TEST_F(Settings, ThePlainPanelStartsAtFixedLevelsAndStoresNothing) {
    // 0.3 differs from the fixed 0.8, so a panel that read the preferences would be noticed. The
    // flush keeps this write out of the pending check further down.
    engine.Prefs().SetFloat("SettingsMusic", 0.3f);
    engine.Prefs().Flush();
    engine::GameObject& object = scene->CreateObject("PlainSettings");
    auto& panel = object.AddComponent<game::SettingsPanel>();
    engine::Slider* plainMusic = nullptr;
    engine::Slider* plainSfx = nullptr;
    engine::Text* musicLabel = nullptr;
    engine::Text* sfxLabel = nullptr;
    engine::Text* musicLevel = nullptr;
    // Builds one row with its slider and label and hands the parts back through the reference
    // parameters. The percentage text is optional: without a level argument, as in the SFX row, no
    // value label is created.
    auto row = [&](const char* name, engine::Slider*& slider, engine::Text*& label,
                   engine::Text** level = nullptr) -> game::SliderWithLabel& {
        engine::GameObject& r = object.CreateChild(name);
        auto& component = r.AddComponent<game::SliderWithLabel>();
        component._slider = slider = &r.CreateChild("Slider").AddComponent<engine::Slider>();
        component._label = label = &r.CreateChild("Label").AddComponent<engine::Text>();
        if (level != nullptr)
            component._valueLabel = *level = &r.CreateChild("Level").AddComponent<engine::Text>();
        return component;
    };
    panel._mainMusic = row("Music", plainMusic, musicLabel, &musicLevel);
    panel._soundFX = row("SFX", plainSfx, sfxLabel);
    // The audio service is supplied before Initialize, which sets the sliders and captions checked
    // next.
    panel.Construct(*audio);
    panel.Initialize();
    EXPECT_FLOAT_EQ(plainMusic->Value(), 0.8f);
    EXPECT_FLOAT_EQ(plainSfx->Value(), 0.5f);
    EXPECT_EQ(musicLabel->text, "Music:");
    EXPECT_EQ(sfxLabel->text, "Sound FX:");
    EXPECT_EQ(musicLevel->text, "80%");
    plainMusic->SetValue(0.6f);
    EXPECT_EQ(musicLevel->text, "60%") << "the percentage follows the slider";
    // 0.4 percent is shown as a whole number, so it becomes 0%.
    plainMusic->SetValue(0.004f);
    EXPECT_EQ(musicLevel->text, "0%");
    plainMusic->SetValue(0.6f);
    EXPECT_NEAR(Parameter(audio->MusicVolumeKey()), Decibels(0.6f), 1e-4);
    EXPECT_FLOAT_EQ(engine.Prefs().GetFloat("SettingsMusic"), 0.3f);
    EXPECT_FALSE(engine.Prefs().HasPendingChanges());

    // A destroyed row leaves no handler behind on its slider.
    engine::Slider* kept = plainMusic;
    // The slider is taken out of its row first; otherwise it would be destroyed along with "Music"
    // and the pointer would dangle.
    kept->gameObject().SetParent(nullptr);
    engine.Destroy(*object.Find("Music"));
    Step();
    kept->SetValue(0.2f);
    // Still the level for 0.6, about -5.55 dB, so the move to 0.2 reached no handler.
    EXPECT_NEAR(Parameter(audio->MusicVolumeKey()), Decibels(0.6f), 1e-4);
}

}  // namespace
}  // namespace lobby_test
