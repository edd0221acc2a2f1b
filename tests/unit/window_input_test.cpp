/*
 * Feeds hand-built SDL events to WindowInput and checks what reaches Input: pointer events in
 * reference pixels, the back key and the player looking away. Send translates an event through the
 * current mapping and queues the result; Deliver then dispatches it, so expectations about input
 * come after a Deliver. Full screen and quitting take another way, as the action Send returns.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdl/window_input.h"

namespace deflect {
namespace {

// A which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks the mouse events SDL makes up from
// touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL gives finger positions as shares of the window from 0 to 1, with y down, unlike the mouse's
// window coordinates.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event Key(SDL_Scancode scancode, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    event.key.repeat = repeat;
    return event;
}

class WindowInputTest : public ::testing::Test {
protected:
    WindowInputTest() {
        input.AddListener([this](const PointerEvent& event) { events.push_back(event); });
    }
    WindowInput::Action Send(const SDL_Event& event) {
        return windowInput.Handle(event, mapping, input);
    }
    // Hands the queued events to the listener, as the engine's input phase does.
    void Deliver() { input.Dispatch(); }

    // Output and window are both 1280x720 with density 1, so a window point is a reference pixel
    // and just y turns over.
    PointerMapping mapping{Letterbox::Fit(1280, 720), {1280, 720}, {1, 1}};
    Input input;
    WindowInput windowInput;
    std::vector<PointerEvent> events;
};

TEST_F(WindowInputTest, TheLeftButtonDragsThePointerInReferencePixelsWithYUp) {
    Send(MouseMotion(10, 10));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 640, 300));
    Send(MouseMotion(700, 300));
    Send(MouseButton(SDL_MOUSEBUTTONUP, 740, 310));
    Deliver();
    ASSERT_EQ(events.size(), 3u) << "a motion with no button held is no pointer event";
    EXPECT_EQ(events[0].type, PointerEventType::Press);
    // The window's y runs down and the reference's up: 720 - 300 = 420.
    EXPECT_EQ(events[0].position, (Vec2{640, 420}));
    EXPECT_EQ(events[1].type, PointerEventType::Move);
    EXPECT_EQ(events[1].position, (Vec2{700, 420}));
    EXPECT_EQ(events[2].type, PointerEventType::Release);
    EXPECT_EQ(events[2].position, (Vec2{740, 410}));
}

TEST_F(WindowInputTest, PointsGoThroughTheLetterboxAndTheScreensDensity) {
    // A 2560x2000 output shown in a 1280x1000 window: scale 2, bars 280 output pixels high.
    mapping = {Letterbox::Fit(2560, 2000), {1280, 1000}, {2, 2}};
    // Density 2 turns (0, 140) into output pixel (0, 280), just below the top bar: the picture's
    // upper left corner, which is (0, 720) with y up.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 140));
    Send(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    Deliver();
    ASSERT_EQ(events.size(), 1u) << "the mouse is the pointer; the finger waits";
    EXPECT_EQ(events[0].position, (Vec2{0, 720}));
    EXPECT_EQ(windowInput.Hover(), (Vec2{0, 720}));
}

TEST_F(WindowInputTest, OnlyTheFirstFingerIsThePointerAndItsMouseCopiesAreIgnored) {
    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    // SDL's mouse copy of the touch; taking it too would give a second press.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    Send(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    Send(Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f));
    // Lifting the second finger must not release the pointer, which belongs to finger 7.
    Send(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
    Send(Finger(SDL_FINGERUP, 7, 0.75f, 0.25f));
    Deliver();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, PointerEventType::Press);
    EXPECT_EQ(events[0].position, (Vec2{640, 360}));
    EXPECT_EQ(events[1].position, (Vec2{960, 360}));
    EXPECT_EQ(events[2].type, PointerEventType::Release);
    // 0.75 of 1280 is 960, and 0.25 of 720 is 180 from the top, so 540 from the bottom.
    EXPECT_EQ(events[2].position, (Vec2{960, 540}));
    EXPECT_FALSE(windowInput.Hover()) << "a finger does not hover";
}

TEST_F(WindowInputTest, EscapeAndTheAndroidBackButtonAreTheBackKey) {
    for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        // The back key travels through Input, so the window has no action to carry out.
        EXPECT_EQ(Send(Key(key)), WindowInput::Action::None);
        Deliver();
        EXPECT_TRUE(input.BackKeyHeld()) << key;
        // A second dispatch with nothing queued ends the press, though no key-up was sent.
        Deliver();
        EXPECT_FALSE(input.BackKeyHeld()) << "held for one frame only";
        Send(Key(key, true));
        Deliver();
        EXPECT_FALSE(input.BackKeyHeld()) << "a key repeat is not another press";
    }
}

TEST_F(WindowInputTest, AWindowThatLosesTheKeyboardOrGoesOffTheScreenTellsThePlayerLookedAway) {
    // LEAVE says that the mouse left the window, which may still have the keyboard, so it does not
    // count as looking away.
    const struct {
        Uint8 event;
        bool away;
    } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_MINIMIZED, true},
                 {SDL_WINDOWEVENT_HIDDEN, true},     {SDL_WINDOWEVENT_FOCUS_GAINED, false},
                 {SDL_WINDOWEVENT_RESTORED, false},  {SDL_WINDOWEVENT_LEAVE, false}};
    for (const auto& c : cases) {
        SDL_Event window{};
        window.type = SDL_WINDOWEVENT;
        window.window.event = c.event;
        Send(window);
        Deliver();
        // The braces make the Uint8 an int, which prints as a number and not as a character.
        EXPECT_EQ(input.WentAway(), c.away) << int{c.event};
        Deliver();
        EXPECT_FALSE(input.WentAway()) << "seen for one frame only";
    }
}

TEST_F(WindowInputTest, F11TogglesFullScreenAndClosingTheWindowQuits) {
    // The window code just names the action; carrying it out is left to the caller.
    EXPECT_EQ(Send(Key(SDL_SCANCODE_F11)), WindowInput::Action::ToggleFullScreen);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Send(quit), WindowInput::Action::Quit);
}

}  // namespace
}  // namespace deflect
