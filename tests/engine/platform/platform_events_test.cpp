/*
 * Feeds hand-made SDL events to a headless Platform and checks what comes out as pointers, key
 * presses and engine state. SetUp subscribes handlers that record into `pointers` and `keys`; a
 * test then pushes its events, which only queues them, and calls PumpEvents to have them turned
 * into the callbacks and state it checks.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// SDL events pushed into a headless platform, as the window system would deliver them.
class PlatformEvents : public ::testing::Test {
protected:
    void SetUp() override {
        platform.PointerInput().Add([this](const PlatformPointer& p) { pointers.push_back(p); });
        platform.KeyDown().Add([this](std::int32_t key) { keys.push_back(key); });
    }
    // SDL_PushEvent copies the event into its queue and returns 1 when it was added, 0 when a
    // filter dropped it and a negative number on failure, so anything but 1 fails the test.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event Button(Uint32 type, Uint8 button, Sint32 x, Sint32 y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, not in pixels as for the
    // mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    static PlatformConfig Headless() {
        PlatformConfig config;
        config.headless = true;
        config.windowWidth = 400;
        config.windowHeight = 800;
        return config;
    }

    // Declared before the platform, which is constructed with it and so is destroyed first.
    Engine engine{engine::test::QuietConfig()};
    Platform platform{engine, Headless()};
    std::vector<PlatformPointer> pointers;
    std::vector<std::int32_t> keys;
};

TEST_F(PlatformEvents, MouseAndFingersBecomePointersAndSynthesizedTouchMiceAreDropped) {
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6, SDL_TOUCH_MOUSEID));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 40;
    Push(motion);
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40));
    Push(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.25f));
    Push(Finger(SDL_FINGERMOTION, 2, 0.75f, 0.5f));
    Push(Finger(SDL_FINGERUP, 2, 0.75f, 0.5f));
    EXPECT_TRUE(platform.PumpEvents());

    struct Want {
        PlatformPointer::Kind kind;
        int id;
        float x, y;
    };
    // Six of the eight events come through: the right button and the touch mouse give nothing. The
    // mouse is pointer 0 and finger 2 becomes 3, one up. On 400 x 800, the finger at (0.5, 0.25)
    // lands on (200, 200).
    const Want want[] = {
        {PlatformPointer::Kind::Down, 0, 10, 20},   {PlatformPointer::Kind::Move, 0, 30, 40},
        {PlatformPointer::Kind::Up, 0, 30, 40},     {PlatformPointer::Kind::Down, 3, 200, 200},
        {PlatformPointer::Kind::Move, 3, 300, 400}, {PlatformPointer::Kind::Up, 3, 300, 400},
    };
    ASSERT_EQ(pointers.size(), std::size(want));
    for (std::size_t i = 0; i < pointers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pointers[i].kind, want[i].kind);
        EXPECT_EQ(pointers[i].pointerId, want[i].id);
        EXPECT_FLOAT_EQ(pointers[i].outputPosition.x, want[i].x);
        EXPECT_FLOAT_EQ(pointers[i].outputPosition.y, want[i].y);
    }
}

TEST_F(PlatformEvents, KeysFocusAndQuit) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F5;
    Push(key);
    key.key.repeat = 1;  // held down: not a new press
    Push(key);
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    Push(background);
    EXPECT_TRUE(platform.PumpEvents());
    EXPECT_EQ(keys, std::vector<std::int32_t>{SDLK_F5});
    EXPECT_FALSE(engine.HasFocus());

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Quit makes PumpEvents return false, yet the focus event queued ahead of it is still handled
    // in the same call.
    EXPECT_FALSE(platform.PumpEvents());
    EXPECT_TRUE(engine.HasFocus());
    EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
}  // namespace engine
