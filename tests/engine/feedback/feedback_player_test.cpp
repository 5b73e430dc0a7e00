/*
 * Plays a particle burst and a haptic pulse through a real application in a headless configuration
 * and checks what they leave behind. The player passes a position and an intensity to its entries;
 * the burst then lives as a child object that frames of game time move, fade and remove, while the
 * haptic entry keeps a list of its pulses. The fixture builds the application, an empty scene and
 * a black panel with the player for each test, and results are read from child counts, canvas
 * pixels, pulses and the log.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/HapticFeedback.h"
#include "engine/feedback/ParticleBurst.h"
#include "engine/feedback/ParticleBurstFeedback.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Image.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

const Color kGold = Color::Hex(0xffcc00);

// Red, green and blue must each be strictly within the tolerance; alpha is ignored.
bool Near(Color got, Color want, float tolerance = 0.1f) {
    return std::abs(got.r - want.r) < tolerance && std::abs(got.g - want.g) < tolerance &&
           std::abs(got.b - want.b) < tolerance;
}

// Throws from Play to show that one entry's exception does not reach the caller of the player.
// Kind is the name that the log message puts in brackets.
class Failing : public Feedback {
public:
    std::string_view Kind() const override { return "failing"; }
    void Play(FeedbackPlayer&, Vec2, float) override { throw std::runtime_error("no such effect"); }
};

class FeedbackTest : public ::testing::Test {
protected:
    GameObject& MakePanel() {
        GameObject& go = scene.CreateObject("Panel");
        go.Rect().StretchToParent();
        go.AddComponent<Image>().color = Color::Black();
        return go;
    }
    // Frames of game time until `seconds` have passed.
    void Run(float seconds) {
        // The slack of 1e-4 keeps rounding in the summed float from adding a frame: 0.2 seconds
        // gives 10 frames even if the sum ends just below 0.2.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) engine.Frame(0.02f);
    }
    Color Pixel(Vec2 at) {
        // Draws first, so that the pixel shows the objects as they are now.
        runtime.Ui().DrawFrame();
        return runtime.GetRenderer().ReadCanvasPixel(at);
    }

    // Members are initialised in this order and later ones use earlier ones: the folder feeds the
    // app's configuration, the scene comes from the engine, and MakePanel needs the scene.
    // Destruction runs in reverse, so the app is gone before its folder.
    const test::TempFolder folder{"feedback"};
    const std::filesystem::path& contentDir = folder.Path();
    std::shared_ptr<MemoryLogSink> sink = std::make_shared<MemoryLogSink>();
    Application app{engine::test::HeadlessConfig(contentDir)};
    Engine& engine = app.GetEngine();
    Runtime& runtime = app.GetRuntime();
    Scene& scene = engine::test::LoadEmptyScene(engine);
    GameObject& panel = MakePanel();
    FeedbackPlayer& player = panel.AddComponent<FeedbackPlayer>();
    // The lambda runs at once, so the entry is configured while the reference is bound. Added
    // first, the burst is entry 0 and the haptic below is entry 1; the tests index them by these
    // numbers.
    ParticleBurstFeedback& burst = [this]() -> ParticleBurstFeedback& {
        auto& b = player.AddEntry<ParticleBurstFeedback>();
        b.color = kGold;
        return b;
    }();
    HapticFeedback& haptic = [this]() -> HapticFeedback& {
        auto& h = player.AddEntry<HapticFeedback>();
        h.strength = 0.5f;
        h.duration = 0.08f;
        return h;
    }();
};

TEST_F(FeedbackTest, CanPlayGatesTheWholePlayerAndInactiveEntriesAreSkipped) {
    player.canPlay = false;
    player.Play({540, 960}, 1);
    EXPECT_EQ(panel.ChildCount(), 0u);
    EXPECT_TRUE(haptic.Pulses().empty());
    EXPECT_EQ(player.PlayCount(), 0);

    player.canPlay = true;
    player.Entries()[0]->active = false;
    player.Play({540, 960}, 1);
    EXPECT_EQ(panel.ChildCount(), 0u) << "the burst is switched off";
    EXPECT_EQ(haptic.Pulses().size(), 1u);

    player.Entries()[0]->active = true;
    player.Entry(1).active = false;
    player.Play({540, 960}, 1);
    EXPECT_EQ(panel.ChildCount(), 1u);
    EXPECT_EQ(haptic.Pulses().size(), 1u);
    // The play refused by canPlay is not counted; the two with one inactive entry are.
    EXPECT_EQ(player.PlayCount(), 2);
}

TEST_F(FeedbackTest, BurstSpreadsFadesAndIsGoneAfterItsDuration) {
    panel.CreateChild("Earlier").Rect().StretchToParent();
    const Vec2 at{540, 960};
    player.Play(at, 1);
    ParticleBurst* shown = burst.LastBurst();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->Particles().size(), 8u);
    EXPECT_EQ(&panel.Child(panel.ChildCount() - 1), &shown->gameObject()) << "drawn above what is there";
    EXPECT_TRUE(Near(Pixel(at), kGold)) << "particles start at the position";

    Run(0.2f);
    ASSERT_EQ(burst.LastBurst(), shown);
    const ParticleBurst::Particle& first = shown->Particles()[0];
    // Copied by value, because it is used again after the burst and its particles are gone.
    const Vec2 moved = shown->PositionOf(first);
    EXPECT_GT((moved - at).Length(), 0.5f * burst.distance * first.travel) << "spread outwards";
    Color faded = Pixel(moved);
    EXPECT_GT(faded.r, 0.2f);
    EXPECT_LT(faded.r, 0.9f) << "half way through it is fading";
    EXPECT_FALSE(Near(Pixel(at), kGold)) << "nothing left at the centre";

    // With the 0.2 seconds above, 0.42 seconds have now passed, which is beyond the burst's
    // lifetime.
    Run(0.22f);
    EXPECT_EQ(burst.LastBurst(), nullptr);
    EXPECT_EQ(panel.ChildCount(), 1u) << "only the earlier child remains";
    EXPECT_TRUE(Near(Pixel(moved), Color::Black()));
}

TEST_F(FeedbackTest, IntensityScalesTheParticleCount) {
    struct Case {
        float intensity;
        std::size_t particles;
    };
    // Intensity 1 gives 8 particles, so 0.5 gives 4 and 2 gives 16; 1000 is capped at 64, and zero
    // or less creates no burst.
    for (Case c : {Case{0.5f, 4}, Case{2, 16}, Case{1000, 64}, Case{0, 0}, Case{-1, 0}}) {
        player.Play({300, 300}, c.intensity);
        ParticleBurst* shown = burst.LastBurst();
        EXPECT_EQ(shown ? shown->Particles().size() : 0u, c.particles) << "intensity " << c.intensity;
        // Without this, LastBurst could still return the previous case's burst when an intensity
        // creates none.
        if (shown) engine.Destroy(shown->gameObject());
        engine.Frame(0.02f);
    }
}

TEST_F(FeedbackTest, BurstGoesUnderTheAuthoredParentWhileItLives) {
    GameObject& overlay = scene.CreateObject("Overlay");
    burst.SetParent(&overlay);
    player.Play({100, 100}, 1);
    EXPECT_EQ(overlay.ChildCount(), 1u);
    EXPECT_EQ(panel.ChildCount(), 0u);

    engine.Destroy(overlay);
    engine.Frame(0.02f);
    // The authored parent is gone, so the burst falls back to the player's own panel.
    player.Play({100, 100}, 1);
    EXPECT_EQ(panel.ChildCount(), 1u);
}

TEST_F(FeedbackTest, BurstDrawsTheAuthoredSprite) {
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(square, nullptr);
    SDL_FillRect(square, nullptr, SDL_MapRGBA(square->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(square, (contentDir / "spark.png").string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(square);

    burst.sprite = "spark.png";
    // White in place of the fixture's gold leaves the sprite's blue unchanged in the pixel read
    // below.
    burst.color = Color::White();
    engine.GetLog().AddSink(sink);
    player.Play({540, 960}, 1);
    EXPECT_TRUE(Near(Pixel({540, 960}), Color::Hex(0x0000ff)));
    EXPECT_TRUE(sink->Find(LogLevel::Error).empty());
}

TEST_F(FeedbackTest, HapticPulsesAreRecordedWithTheIntensity) {
    player.Entries()[0]->active = false;
    // Moves game time off zero, so that the recorded time can be told from an unset one.
    Run(0.1f);
    player.Play({0, 0}, 0.5f);
    player.Play({0, 0}, 4);
    player.Play({0, 0}, 0);
    ASSERT_EQ(haptic.Pulses().size(), 2u) << "a zero intensity is not felt";
    // Strength is the entry's 0.5 times the intensity: 0.5 gives 0.25, and 4 would give 2 but is
    // held at 1. The duration is not scaled.
    EXPECT_FLOAT_EQ(haptic.Pulses()[0].strength, 0.25f);
    EXPECT_FLOAT_EQ(haptic.Pulses()[0].duration, 0.08f);
    EXPECT_NEAR(haptic.Pulses()[0].time, engine.GetTime().time, 1e-9);
    EXPECT_GT(haptic.Pulses()[0].time, 0.05);
    EXPECT_FLOAT_EQ(haptic.Pulses()[1].strength, 1.0f) << "clamped to full strength";
}

TEST_F(FeedbackTest, HapticRecordingKeepsTheLatestPulses) {
    haptic.useDevice = false;
    player.Entries()[0]->active = false;
    // Ten more plays than the list holds, so the oldest pulses must be dropped. The alternating
    // intensities give strengths of 0.25 and 0.5, which tells the last play from the one before
    // it.
    for (std::size_t i = 0; i < HapticFeedback::kMaxRecorded + 10; ++i)
        player.Play({0, 0}, (i % 2) ? 1.0f : 0.5f);
    ASSERT_EQ(haptic.Pulses().size(), HapticFeedback::kMaxRecorded);
    EXPECT_FLOAT_EQ(haptic.Pulses().back().strength, 0.5f);  // the last play had an odd index
    EXPECT_FALSE(haptic.Pulses().back().onDevice);
}

TEST_F(FeedbackTest, AFailingEntryIsLoggedAndTheOthersStillPlay) {
    engine.GetLog().AddSink(sink);
    // The third entry, hence index 2 in the message and out_of_range for Entry(3).
    player.AddEntry<Failing>();
    player.Play({200, 200}, 1);
    EXPECT_EQ(haptic.Pulses().size(), 1u);
    auto errors = sink->Find(LogLevel::Exception, "no such effect");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("feedback entry 2 (failing)"), std::string::npos) << errors[0].message;
    EXPECT_THROW(player.Entry(3), std::out_of_range);
}

}  // namespace
}  // namespace engine
