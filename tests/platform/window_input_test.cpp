// SDL events through the input mapper into a real scene's input.
#include <gtest/gtest.h>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/sdl/input_mapper.h"
#include "support/test_platform.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using platform::sdl::InputMapper;
using platform::sdl::WindowMetrics;
using Command = InputMapper::Command;

// Builds SDL events by hand, passes them through an InputMapper and checks what a scene's input
// reports. Helper functions fill in just the fields a test needs, and the fixture's send() hands
// the event to the mapper together with the scene and the window's size. Pointer, key and gesture
// results are read after frame(), which lets the scene take in what was sent, while tilt and host
// commands can be checked straight after send(). Most positions are given in window points with y
// down and expected in screen pixels with y up.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// Motion carries no button here, so whether it drags or merely hovers depends on the presses sent
// before it.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse's window
// coordinates: x 0.4 in a window 540 wide is 216.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL's keymap is only filled once video starts, so the key code is given here.
SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0, SDL_Keycode sym = SDLK_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    // The fallback code suits keys without a character, such as F12 and the arrows. Letters and
    // space have character codes of their own, so a test that expects "a" or "space" to reach the
    // game must pass SDLK_a or SDLK_SPACE.
    e.key.keysym.sym = sym != SDLK_UNKNOWN ? sym : SDL_SCANCODE_TO_KEYCODE(code);
    e.key.repeat = repeat;
    return e;
}

SDL_Event wheel(float notches, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = notches;
    // SDL carries the turn twice, as a fraction and as whole notches; the cast drops the fraction,
    // so 0.5 would give y = 0 beside preciseY = 0.5.
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.direction = direction;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Keeps every focus report in the order it came, so a test can find missing, repeated and swapped
// ones with one comparison.
class FocusProbe : public engine::Behaviour {
public:
    std::vector<bool> seen;

protected:
    void onFocus(bool focused) override { seen.push_back(focused); }
};

// Holds a scene and a mapper that live through one test, so presses, pins and pauses carry over
// from one send() to the next. `tp` must stay declared before `scene`, which is constructed from
// its platform.
class InputMapperTest : public ::testing::Test {
protected:
    void SetUp() override { scene.setScreenSize(window.pixels); }
    Command send(const SDL_Event& e) { return mapper.handle(e, scene, window); }
    void frame() { scene.frame(1.0f / 60); }
    engine::Input& input() { return scene.input(); }

    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};
    // The size in points, then in pixels. They are equal here, so a test sees no density scaling
    // unless it replaces them.
    WindowMetrics window{{540, 960}, {540, 960}};
    InputMapper mapper;
};

TEST_F(InputMapperTest, TheMouseIsThePrimaryPointer) {
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 270, 240));
    frame();
    EXPECT_TRUE(input().pointerDownThisFrame());
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_EQ(input().pointerPosition(), (Vec2{270, 720})) << "screen pixels, y up";
    // The window is half the 1080 x 1920 canvas: (270, 720) lies 240 pixels above the middle,
    // which is 480 canvas units.
    EXPECT_EQ(scene.screenToWorld(input().pointerPosition()), (Vec2{0, 480}));

    send(mouseMotion(300, 300));
    frame();
    EXPECT_FALSE(input().pointerDownThisFrame());
    EXPECT_EQ(input().pointerPosition(), (Vec2{300, 660}));

    send(mouseButton(SDL_MOUSEBUTTONUP, 310, 310));
    frame();
    EXPECT_TRUE(input().pointerUpThisFrame());
    EXPECT_FALSE(input().pointerHeld());
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(InputMapperTest, HighDpiWindowsReportPixelPositions) {
    window = {{540, 960}, {1080, 1920}};
    // SetUp() has already given the scene the old pixel size, so it must be told again; otherwise
    // mapper and scene would disagree about the height used to flip y.
    scene.setScreenSize(window.pixels);
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 270, 240));
    frame();
    // Two pixels to a point: (270, 240) becomes (540, 480), and flipped in a height of 1920 that
    // is y = 1440. The canvas point stays the same as at normal density.
    EXPECT_EQ(input().pointerPosition(), (Vec2{540, 1440}));
    EXPECT_EQ(scene.screenToWorld(input().pointerPosition()), (Vec2{0, 480}));
}

TEST_F(InputMapperTest, IgnoresOtherButtonsHoverAndMiceMadeFromTouches) {
    send(mouseMotion(100, 100));                                         // hovering
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_MIDDLE));  // not a button that touches
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // a finger's echo
    frame();
    EXPECT_FALSE(input().pointerDownThisFrame());
    // The count must be zero as well: a touch begun by mistake would stay held, since no release
    // is sent.
    EXPECT_EQ(input().touchCount(), 0);
}

// One mouse holds a door open with the right button while the left presses
// its button: the pinned finger drags, stays down, and lifts on the next
// right press.
TEST_F(InputMapperTest, TheRightButtonPinsASecondFinger) {
    engine::Node& door = scene.createNode("Door");
    door.setAnchoredPosition({0, -400});
    door.setSize({200, 200});
    door.addImage();
    // The -1 marks a click that never came, so the later check for 0 cannot pass by accident.
    int dragSteps = 0, dragEnds = 0, clicks = 0, endsAtTheClick = -1;
    door.addDrag().onDrag.add(nullptr, [&](const engine::Value&) { ++dragSteps; });
    door.drag()->onDragEnd.add(nullptr, [&](const engine::Value&) { ++dragEnds; });
    engine::Node& button = scene.createNode("Button");
    button.setAnchoredPosition({0, 400});
    button.setSize({200, 200});
    button.addImage();
    button.addButton().onClick.add(nullptr, [&] {
        ++clicks;
        endsAtTheClick = dragEnds;
    });
    frame();

    // The door's centre is at window (270, 680), the button's at (270, 280).
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 270, 680, SDL_BUTTON_RIGHT));
    // The door's 200 units are 100 window pixels here. Two moves of 20 pixels with the right
    // button down must drag it like a finger.
    send(mouseMotion(270, 660));
    send(mouseMotion(270, 640));
    frame();
    send(mouseButton(SDL_MOUSEBUTTONUP, 270, 640, SDL_BUTTON_RIGHT));
    send(mouseMotion(270, 280));  // the pinned finger stays where it was let go
    frame();
    EXPECT_EQ(input().touchCount(), 1);
    ASSERT_TRUE(mapper.pinnedAt());
    // The pin keeps the place of the release, 960 - 640 = 320. Had it followed the mouse on to y
    // 280, this would read 680.
    EXPECT_EQ(*mapper.pinnedAt(), (Vec2{270, 320})) << "screen pixels, y up";
    EXPECT_GT(dragSteps, 0);

    send(mouseButton(SDL_MOUSEBUTTONDOWN, 270, 280));
    frame();
    // The pinned finger and the left button count as separate touches, which is what lets the door
    // stay held during the click.
    EXPECT_EQ(input().touchCount(), 2);
    send(mouseButton(SDL_MOUSEBUTTONUP, 270, 280));
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(endsAtTheClick, 0) << "the door was still held";

    send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));  // anywhere: lifts the pin
    // This release belongs to the press that lifted the pin, so it must not leave a new pin at
    // (10, 10).
    send(mouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT));
    frame();
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_EQ(dragEnds, 1);
    EXPECT_FALSE(mapper.pinnedAt());

    // A pause lets go of a pin as of any finger.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT));
    frame();
    // The scene is passed along because pausing has to end the touches it still holds.
    mapper.setPaused(true, scene);
    frame();
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_FALSE(mapper.pinnedAt());
}

TEST_F(InputMapperTest, FingersAreTouchesAndTwoOfThemPinch) {
    std::vector<int> twoFingerIds;
    std::vector<float> pinches;
    input().onTwoFingers.add(nullptr, [&](const engine::Value& v) { twoFingerIds.push_back(std::get<engine::Gesture>(v).finger); });
    input().onPinch.add(nullptr, [&](const engine::Value& v) { pinches.push_back(std::get<engine::Pinch>(v).delta); });

    // SDL's finger ids may be any number. The mapper hands the game small ones instead, so 7001
    // becomes 1 and 9002 becomes 2.
    send(finger(SDL_FINGERDOWN, 7001, 0.4f, 0.5f));
    send(finger(SDL_FINGERDOWN, 9002, 0.6f, 0.5f));
    frame();
    EXPECT_EQ(input().touchCount(), 2);
    EXPECT_EQ(twoFingerIds, std::vector<int>{2}) << "fingers take ids 1 and up";

    send(finger(SDL_FINGERMOTION, 7001, 0.3f, 0.5f));
    send(finger(SDL_FINGERMOTION, 9002, 0.7f, 0.5f));
    frame();
    ASSERT_FALSE(pinches.empty());
    float spread = 0;
    // The spread may arrive in several reports, one for each finger's move for instance, so their
    // sum is checked: from 216 pixels apart to 108 apart before it, a gain of 108.
    for (float d : pinches) spread += d;
    EXPECT_NEAR(spread, 0.2f * 540, 1) << "the fingers moved 108 pixels apart";

    send(finger(SDL_FINGERUP, 7001, 0.3f, 0.5f));
    frame();
    EXPECT_EQ(input().touchCount(), 1);
    send(finger(SDL_FINGERDOWN, 5003, 0.5f, 0.2f));  // takes the freed id 1
    // The new finger goes down before this one lifts, so there are two fingers for a moment and a
    // second report comes, this time naming id 1.
    send(finger(SDL_FINGERUP, 9002, 0.7f, 0.5f));
    frame();
    EXPECT_EQ(twoFingerIds, (std::vector<int>{2, 1}));
    EXPECT_EQ(input().touchCount(), 1);
}

TEST_F(InputMapperTest, TheWheelPinchesWhereTheMouseIs) {
    std::vector<engine::Pinch> pinches;
    input().onPinch.add(nullptr, [&](const engine::Value& v) { pinches.push_back(std::get<engine::Pinch>(v)); });
    send(wheel(1, 100, 200));
    // A flipped wheel reports its turn with the opposite sign, so two notches must come out as
    // minus two. Both turns come in one frame and must stay two reports.
    send(wheel(2, 100, 200, SDL_MOUSEWHEEL_FLIPPED));
    frame();
    ASSERT_EQ(pinches.size(), 2u);
    EXPECT_EQ(pinches[0].delta, InputMapper::kWheelPixels);
    EXPECT_EQ(pinches[0].center, (Vec2{100, 760}));
    EXPECT_EQ(pinches[1].delta, -2 * InputMapper::kWheelPixels);
}

TEST_F(InputMapperTest, ArrowKeysTiltTheDevice) {
    struct Step {
        Uint32 type;
        SDL_Scancode code;
        Vec3 expected;
    };
    // The steps build on each other: a key stays down until its KEYUP. After the last one left and
    // right are both still held, yet the device is flat, because the sum of the keys counts and
    // not whether one is down.
    const Step steps[] = {
        {SDL_KEYDOWN, SDL_SCANCODE_LEFT, {-1, 0, 0}},  {SDL_KEYDOWN, SDL_SCANCODE_UP, {-1, 1, 0}},
        {SDL_KEYUP, SDL_SCANCODE_LEFT, {0, 1, 0}},     {SDL_KEYUP, SDL_SCANCODE_UP, {0, 0, -1}},
        {SDL_KEYDOWN, SDL_SCANCODE_RIGHT, {1, 0, 0}},  {SDL_KEYDOWN, SDL_SCANCODE_DOWN, {1, -1, 0}},
        {SDL_KEYDOWN, SDL_SCANCODE_LEFT, {0, -1, 0}},  // left and right cancel
        {SDL_KEYUP, SDL_SCANCODE_DOWN, {0, 0, -1}},    // flat again
    };
    EXPECT_EQ(input().acceleration(), (Vec3{0, 0, -1}));
    for (const Step& s : steps) {
        send(key(s.type, s.code));
        // No frame is run between the steps: the tilt has to change as soon as the event is
        // handled.
        EXPECT_EQ(input().acceleration(), s.expected) << SDL_GetScancodeName(s.code);
    }
    frame();
    EXPECT_FALSE(input().keyPressed("left")) << "arrows tilt, they are not key presses";
}

TEST_F(InputMapperTest, OtherKeysReachTheGameAndHostKeysBecomeCommands) {
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDL_SCANCODE_A, 0, SDLK_a)), Command::None);
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 0, SDLK_SPACE)), Command::None);
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDL_SCANCODE_F12)), Command::Screenshot);
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDL_SCANCODE_F12, 1)), Command::None) << "a held key repeats nothing";
    EXPECT_EQ(send(key(SDL_KEYUP, SDL_SCANCODE_P)), Command::None);
    // P is sent without its character code and still works, so this command goes by the key's
    // place on the keyboard. It comes on the press, and the release above gives none.
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDL_SCANCODE_P)), Command::TogglePause);
    frame();
    EXPECT_TRUE(input().keyPressed("a"));
    EXPECT_TRUE(input().keyPressed("space"));
    EXPECT_FALSE(input().keyPressed("f12"));
    EXPECT_FALSE(input().keyPressed("p"));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(send(quit), Command::Quit);
    // Closing the window and SDL's own quit event must both end in the same command.
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_CLOSE)), Command::Quit);
}

TEST_F(InputMapperTest, WindowFocusBecomesFocusReports) {
    FocusProbe& probe = scene.createNode("probe").addBehaviour<FocusProbe>();
    frame();  // started
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    frame();
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // A resize is a window event too, but must add no focus report; the list below would otherwise
    // have a third entry.
    send(windowEvent(SDL_WINDOWEVENT_RESIZED));
    frame();
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, true}));
}

TEST_F(InputMapperTest, PauseLetsGoOfHeldPointersAndHidesInput) {
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    send(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    frame();
    ASSERT_EQ(input().touchCount(), 2);

    // Pausing ends both touches itself. The game must see that as a release in the next frame, or
    // it would go on believing that something is held.
    mapper.setPaused(true, scene);
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 200, 200));
    send(key(SDL_KEYDOWN, SDL_SCANCODE_A, 0, SDLK_a));
    send(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDL_SCANCODE_P)), Command::TogglePause) << "P still resumes";
    frame();
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_TRUE(input().pointerUpThisFrame());
    EXPECT_FALSE(input().keyPressed("a"));
    EXPECT_EQ(input().acceleration(), (Vec3{0, 0, -1}));

    mapper.setPaused(false, scene);
    send(mouseButton(SDL_MOUSEBUTTONUP, 100, 100));  // the release of a press already let go
    // Finger 42 is still on the glass but was let go by the pause. Its moves must not bring the
    // touch back; it would have to go down anew.
    send(finger(SDL_FINGERMOTION, 42, 0.2f, 0.2f));
    frame();
    EXPECT_FALSE(input().pointerUpThisFrame());
    EXPECT_EQ(input().touchCount(), 0);
}

}  // namespace
