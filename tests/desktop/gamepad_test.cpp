// Game controllers: the shaping of sticks and triggers, a virtual controller
// plugged in and out through SDL's game-controller interface, and what the
// truck makes of a controller, the keys and a held on-screen pedal together.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <cmath>
#include <set>

#include "app/gamepads.h"
#include "vehicle/truck_fixture.h"

using namespace ov;
using namespace ov::app;

namespace {

TEST(GamepadShaping, DeadZonesAndFullRange) {
  struct Case {
    float raw, stick, trigger;
  } cases[] = {
      {0, 0, 0},           {0.1f, 0, 0.0526f}, {-0.1f, 0, 0},   {0.15f, 0, 0.105f},
      {0.575f, 0.5f, 0.5526f}, {-0.575f, -0.5f, 0}, {1, 1, 1},   {-1, -1, 0},
      {1.5f, 1, 1},        {NAN, 0, 0},
  };
  for (auto c : cases) {
    EXPECT_NEAR(shapeStick(c.raw), c.stick, 1e-3f) << c.raw;
    EXPECT_NEAR(shapeTrigger(c.raw), c.trigger, 1e-3f) << c.raw;
  }
}

TEST(GamepadShaping, EveryButtonButTheSystemOnePressesADistinctDrivingKey) {
  EXPECT_STREQ(gamepadKeyFor(GamepadButton::Start), "Escape");
  EXPECT_STREQ(gamepadKeyFor(GamepadButton::East), "Escape");
  EXPECT_STREQ(gamepadKeyFor(GamepadButton::South), "Space");
  EXPECT_STREQ(gamepadKeyFor(GamepadButton::Guide), "");
  std::set<std::string> keys;
  for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) keys.insert(gamepadKeyFor(static_cast<GamepadButton>(b)));
  EXPECT_EQ(keys.erase(""), 1u);  // the guide button belongs to the system
  EXPECT_EQ(keys.size(), 13u);    // 14 others: two share Escape
}

// A virtual controller with the standard layout, plugged into SDL.
class VirtualPad {
 public:
  VirtualPad() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index >= 0) joystick_ = SDL_JoystickOpen(index);
    // Triggers rest at the bottom of their range.
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  }
  ~VirtualPad() { unplug(); }
  bool ok() const { return joystick_ != nullptr; }
  void axis(int a, int value) { SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(value)); }
  void button(int b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
  void unplug() {
    if (!joystick_) return;
    // Device indices shift as others go: find this one's by its instance.
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    joystick_ = nullptr;
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

class GamepadDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    pads = std::make_unique<Gamepads>(input);
  }
  void TearDown() override {
    pads.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }
  // One frame of the window's loop: events, then the analog state.
  void frame() {
    input.endFrame();
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads->handle(e);
    pads->apply();
  }
  Input input;
  std::unique_ptr<Gamepads> pads;
};

TEST_F(GamepadDevices, TriggersStickAndButtonsOfAPluggedInController) {
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  frame();
  EXPECT_EQ(pads->connectedCount(), 1);
  EXPECT_TRUE(input.gamepad().connected);
  EXPECT_EQ(input.gamepad().gas, 0.0f);

  pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  pad.button(SDL_CONTROLLER_BUTTON_START, true);
  frame();
  EXPECT_NEAR(input.gamepad().gas, 1, 1e-3f);
  EXPECT_EQ(input.gamepad().brake, 0.0f);
  EXPECT_NEAR(input.gamepad().steer, -1, 1e-3f);
  EXPECT_TRUE(input.keyPressed("Escape"));

  pad.button(SDL_CONTROLLER_BUTTON_START, false);
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 2000);  // inside the dead zone
  frame();
  EXPECT_FALSE(input.keyHeld("Escape"));
  EXPECT_TRUE(input.keyHeld("Space"));
  EXPECT_EQ(input.gamepad().steer, 0.0f);

  // Losing the window's focus lets go of the triggers.
  input.setFocused(false);
  frame();
  EXPECT_EQ(input.gamepad().gas, 0.0f);
  input.setFocused(true);
}

TEST_F(GamepadDevices, UnpluggingLetsGoAndTheNextControllerTakesOver) {
  auto first = std::make_unique<VirtualPad>();
  VirtualPad second;
  ASSERT_TRUE(first->ok() && second.ok()) << SDL_GetError();
  frame();
  EXPECT_EQ(pads->connectedCount(), 2);
  first->button(SDL_CONTROLLER_BUTTON_A, true);
  second.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  frame();
  EXPECT_TRUE(input.keyHeld("Space"));
  EXPECT_EQ(input.gamepad().brake, 0.0f) << "only the first controller drives";

  first.reset();
  frame();
  EXPECT_EQ(pads->connectedCount(), 1);
  EXPECT_FALSE(input.keyHeld("Space")) << "the unplugged controller's button stayed held";
  EXPECT_NEAR(input.gamepad().brake, 1, 1e-3f);

  second.unplug();
  frame();
  EXPECT_EQ(pads->connectedCount(), 0);
  EXPECT_FALSE(input.gamepad().connected);
}

// The truck reads the controller, the keys and the on-screen pedal together.
class GamepadDriving : public ov::testing::TruckFixture {};

TEST_F(GamepadDriving, ControllerKeysAndAHeldPedalMix) {
  build();
  truck->externalController = false;
  Input& in = e().input();
  in.setGamepad({true, 0.6f, 0.2f, -0.4f});
  h.frames(2, 0.02f);
  EXPECT_FLOAT_EQ(truck->gasInput, 0.6f);
  EXPECT_FLOAT_EQ(truck->brakeInput, 0.2f);
  EXPECT_FLOAT_EQ(truck->steerInput, -0.4f);
  in.setKey("D", true);  // a steering key wins over the stick
  in.setKey("W", true);  // and a held key is full gas
  h.frames(2, 0.02f);
  EXPECT_FLOAT_EQ(truck->steerInput, 1);
  EXPECT_FLOAT_EQ(truck->gasInput, 1);
  in.setKey("W", false);
  in.setGamepad({});
  h.frames(1, 0.02f);

  // An on-screen pedal held with the pointer while the keys steer.
  auto& system = VehicleSystem::of(e());
  UiSystem::of(e()).setScreenSize({1280, 720});
  SceneObject& canvas = createCanvas(e(), "Pedals");
  SceneObject& gas = createElement(e(), "Gas", canvas, {1, 0}, {-100, 100}, {150, 150});
  addImage(gas, Color::white());
  canvas.addWith<VehicleMobileControls>([&](VehicleMobileControls& m) { m.gasPedal = gas.add<Button>(); });
  h.frames(1, 0.02f);
  in.setPointer(gas.get<RectTransform>()->screenRect().center(), true);
  h.frames(3, 0.02f);
  EXPECT_TRUE(system.mobileControllerEnabled);
  EXPECT_FLOAT_EQ(truck->gasInput, 1);
  EXPECT_FLOAT_EQ(truck->steerInput, 1);
  in.setKey("D", false);
  in.setGamepad({true, 0, 0, 0.5f});  // and while the stick steers
  h.frames(2, 0.02f);
  EXPECT_FLOAT_EQ(truck->gasInput, 1);
  EXPECT_FLOAT_EQ(truck->steerInput, 0.5f);
}

}  // namespace
