/*
 * Builds the driving display in code and hands its parts to two receivers: the DrivingScreen,
 * which gets references to what it updates, and the DrivingHud struct, which returns parts to the
 * caller. buildDrivingHud comes first and makes the canvas, the play panel and its sections.
 * buildFuelGauge needs the status plate and gas pedal from that result. buildTransparencyControl
 * collects the images and texts present when it is called, so it belongs after whatever should
 * fade with the display. Most buttons end in DrivingScreen::OnBtnClick, told apart by their name.
 */
#include "content/screens/hud_driving.h"

#include <cmath>

#include "content/assets/sounds.h"
#include "content/kit/ui_kit_widgets.h"
#include "content/kit/ui_style.h"
#include "platform/vehicle.h"
#include "presentation/Transparency.h"
#include "run/DrivingScreen.h"
#include "vehicle/TruckDashboardDisplay.h"
#include "world/WeatherReport.h"

namespace ov::content {

namespace {

// Units of the display canvas: 1080 high, 1440 (4:3) to 1920 (16:9) wide.
// Top left: the engine, revs and fuel, belt and transparency on one plate.
// Top middle: the indicators. Top right: the minimap, with the button
// column to its left in two rows. Bottom: the touch controls in the
// corners (where the control-side table puts them), the speedometer and the
// key hints in the middle.
constexpr Vec2 kStatusSize{540, 220};
// With the gap of 12, neighbouring columns are 122 apart and the rows 112. The speed-limit
// selector's position is computed from the same constants, so it moves along when they change.
constexpr Vec2 kColumnButton{110, 100};
constexpr float kColumnGap = 12;
// Measured from the right edge of the display. The minimap frame is 270 wide and keeps 10 from
// that edge, so its left side is at -280 and the column ends 15 before it.
constexpr float kColumnRight = -295;  // right edge of the column, left of the minimap
constexpr float kColumnTop = -125;
constexpr float kMiniMapSide = 270;
// Both the needle and the limit mark divide by this, so they stay on one scale; a dial with other
// figures needs another value here.
constexpr float kDialTop = 140;  // km/h at the end of the speedometer's dial
constexpr float kDialDiameter = 220;
constexpr Vec2 kMirrorSize{300, 150};
// The smallest text size the look kit allows on the display, used for the small captions and hints
// in this file.
constexpr float kHint = ui::kMinDisplayTextUnits;

// Callers that give no clip name get a source without a clip and put their sounds into separate
// fields of the screen, for instance the belt with its chime and click. The configuring lambda may
// capture by reference, as it is used up within this call.
Ref<AudioSource> sourceOn(SceneObject& o, const std::string& clip = {}, bool loop = false) {
  return o.addWith<AudioSource>([&](AudioSource& s) {
    if (!clip.empty()) s.clip = sounds::clip(clip);
    s.loop = loop;
  });
}

// Built last by buildDrivingHud, as a child of the canvas beside the play panel and not inside it,
// so it can be shown while the play panel is switched off.
void buildLoadingPanel(Engine& e, SceneObject& canvas, DrivingScreen& screen, DrivingHud& out) {
  SceneObject& panel = ui::backdrop(e, canvas, "LoadingPanel");
  kit::label(e, "Title", panel, {{0.5f, 0.5f}, {0, 170}, {1200, 120}}, "OSTREVINE",
             {ui::type::hero, ui::palette::accent});
  screen.LoadingText =
      kit::label(e, "LoadingText", panel, {{0.5f, 0.5f}, {0, 20}, {1200, 70}}, "LOADING", {ui::type::heading});
  Slider& bar = ui::barGauge(e, panel, "LoadingSlider", "", {0.5f, 0.5f}, {0, -90}, 900, ui::palette::accent);
  // The bar counts from 0 to 100, so whoever drives it has to give percent and not a fraction.
  bar.maxValue = 100;
  screen.LoadingSlider = bar;
  screen.LoadingPanel = panel;
  panel.setActive(false);
  out.loadingPanel = &panel;
}

// The engine switch with its two lamps, the rev bar and the seat belt.
void buildStatus(Engine& e, SceneObject& play, DrivingScreen& screen, DrivingHud& out) {
  // Positions give the element's centre, hence the half sizes: 10 + 270 = 280 across and -10 - 110
  // = -120 down leave a margin of 10 at the top left corner. The other parts of this section are
  // placed relative to the plate's top left corner.
  SceneObject& plate =
      ui::plate(e, play, "StatusPlate", {0, 1}, {10 + kStatusSize.x / 2, -10 - kStatusSize.y / 2}, kStatusSize);
  out.status = &plate;
  // Created without an icon of its own, since the two lamps stretched over it serve as its
  // picture. One is shown at a time; the off lamp is the one left active, which matches a truck
  // that has not been started.
  Button& engineButton = ui::displayButton(e, plate, "EngineStartOrStop", "", {0, 1}, {70, -55}, {120, 90});
  auto lamp = [&](const char* name, Color color) {
    SceneObject& o = createElement(e, name, engineButton.object());
    o.get<RectTransform>()->stretchToParent();
    ui::icon(e, o, "Icon", ui::icons::EngineLamp, {0.5f, 0.5f}, {0, 0}, {70, 70}, color);
    return Ref<SceneObject>(o);
  };
  screen.EngineOff = lamp("EngineOff", ui::palette::alert);
  screen.EngineOn = lamp("EngineOn", ui::palette::ok);
  screen.EngineOn->setActive(false);
  bindToScreen(engineButton, screen, "EngineStartOrStop");

  screen.EngineRPMSlider =
      ui::barGauge(e, plate, "EngineRPMSlider", ui::icons::Rpm, {0, 1}, {335, -40}, 290, ui::palette::accent);
  // The clutch has no place on the display; its slider still holds the value.
  SceneObject& clutch = createElement(e, "GearSlider", plate, {0, 0}, {0, 0}, {0, 0});
  screen.GearSlider = clutch.addWith<Slider>([](Slider& s) { s.interactable = false; });

  Button& belt = ui::displayButton(e, plate, "SeatBelt", ui::icons::SeatBelt, {0, 1}, {200, -160}, {100, 90});
  // displayButton puts its icon into a child named "Icon". The screen receives that image, so it
  // can change the symbol without touching the button's face.
  screen.SeatbeltImage = belt.object().findChild("Icon")->get<Image>();
  ui::key(belt, "B", "B");
  bindToScreen(belt, screen, "SeatBelt");
  screen.SeatBeltAudioSource = sourceOn(belt.object());
  screen.SeatBeltWarning = sounds::clip("SeatBeltChime");
  screen.SeatBeltFastened = sounds::clip("SeatBeltClick");
}

void buildIndicators(Engine& e, SceneObject& canvas, SceneObject& play, DrivingScreen& screen) {
  // `name` is both the object's name and the word sent to OnBtnClick, so it cannot be changed for
  // looks alone. The lambda returns the icon's image, which the dashboard component below takes.
  // The buttons are 100 wide and 112 apart, which leaves 12 between them.
  auto indicator = [&](const char* name, const char* iconName, float x, const char* keyName) {
    Button& b = ui::displayButton(e, play, name, iconName, {0.5f, 1}, {x, -60}, {100, 90});
    ui::key(b, keyName, keyName);
    bindToScreen(b, screen, name);
    return Ref<Image>(b.object().findChild("Icon")->get<Image>());
  };
  Ref<Image> left = indicator("LeftIndicator", ui::icons::IndicatorLeft, -112, "Z");
  Ref<Image> hazard = indicator("HazardLight", ui::icons::Hazard, 0, "X");
  Ref<Image> right = indicator("RightIndicator", ui::icons::IndicatorRight, 112, "C");
  screen.IndicatorAudioSource = sourceOn(play, "IndicatorTick");

  // The speedometer above the key hints, its mark at the truck's speed limit
  // and the gear at the foot of the dial.
  ui::Gauge speed =
      ui::gauge(e, play, "Speed", {0.5f, 0}, {0, 100 + kDialDiameter / 2}, kDialDiameter, "km/h", ui::icons::Speed);
  // The gauge functions live on after this call, so they capture a pointer to the engine by value;
  // a reference to the local parameter names would be the wrong habit in code that is stored.
  Engine* engine = &e;
  speed.root->addWith<ui::GaugeDriver>([&](ui::GaugeDriver& d) {
    d.needle = speed.needle;
    // Asks for the active vehicle at each reading, so a change of truck needs no rewiring. The
    // absolute value makes reversing move the needle up as well: -14 km/h gives 0.1 of the dial,
    // 70 gives 0.5. Without a vehicle the needle rests at 0.
    d.value = [engine] {
      auto* v = VehicleSystem::of(*engine).activePlayerVehicle();
      return v ? std::fabs(v->speed) / kDialTop : 0.0f;
    };
  });
  speed.root->addWith<ui::GaugeDriver>([&](ui::GaugeDriver& d) {
    d.needle = speed.mark;
    // The mark uses the limit in place of the speed: 105 km/h puts it at 0.75. Without a vehicle
    // it goes to the end of the dial, where it does not read as a limit of zero.
    d.value = [engine] {
      auto* v = VehicleSystem::of(*engine).activePlayerVehicle();
      return v ? v->maxspeed / kDialTop : 1.0f;
    };
  });
  speed.unit->fontSize = kHint;
  Text& gear =
      kit::label(e, "GearText", *speed.root, {{0.5f, 0}, {0, 25}, {40, 30}}, "1", {kHint, ui::palette::accent});
  // Attached to the canvas, not to the play panel, which buildDrivingHud switches off at the end.
  canvas.addWith<TruckDashboardDisplay>([&](TruckDashboardDisplay& d) {
    d.leftIndicator = left;
    d.HazardLight = hazard;
    d.rightIndicator = right;
    d.speedText = speed.value;
    d.gearText = gear;
  });
}

// Two rows of four left of the minimap: horn, lights, mirrors, weather;
// camera, speed limit, drive and reverse.
// A scene without a part leaves its slot empty, so the others keep their places.
void buildButtonColumn(Engine& e, SceneObject& play, DrivingScreen& screen, const DrivingHudOptions& options) {
  // Positions follow from the order of the calls to `next` and `skip` below, so moving one of
  // these calls moves the button and those after it.
  int slot = 0;
  auto skip = [&] { ++slot; };
  auto next = [&](const char* name, const char* iconName, const char* keyName) -> Button& {
    // Slots fill row by row, four to a row, and column 3 is the one nearest the minimap. Slot 0
    // lands at x = -295 - 55 - 3 * 122 = -716 and y = -125 - 50 = -175. Slot 5 is row 1, column 1,
    // at x = -594 and y = -287.
    int row = slot / 4, column = slot % 4;
    ++slot;
    float x = kColumnRight - kColumnButton.x / 2 - float(3 - column) * (kColumnButton.x + kColumnGap);
    float y = kColumnTop - kColumnButton.y / 2 - float(row) * (kColumnButton.y + kColumnGap);
    Button& b = ui::displayButton(e, play, name, iconName, {1, 1}, {x, y}, kColumnButton);
    ui::key(b, keyName, keyName);
    bindToScreen(b, screen, name);
    return b;
  };
  // An icon above a word on a column button.
  auto iconAbove = [&](Button& b, const char* iconName) {
    ui::icon(e, b.object(), "Icon", iconName, {0.5f, 1}, {0, -30}, {44, 44}, Color::white());
  };

  Button& horn = next("Horn", ui::icons::Horn, "H");
  screen.HornAudioSource = sourceOn(horn.object());
  // The button's source carries no clip; the four horns are kept as a list on the screen, so their
  // order is what an index into it refers to.
  screen.HornClips = {sounds::clip("Horn1"), sounds::clip("Horn2"), sounds::clip("Horn3"), sounds::clip("Horn4")};

  Button& light = next("Light", "", "L");
  // The three light states are separate objects stretched over the same button, and one of them is
  // meant to be visible at a time. Off stays active here while the two beams are hidden.
  auto beam = [&](const char* name, const char* iconName, Color color) {
    SceneObject& o = createElement(e, name, light.object());
    o.get<RectTransform>()->stretchToParent();
    ui::icon(e, o, "Icon", iconName, {0.5f, 0.5f}, {0, 0}, {62, 62}, color);
    return Ref<SceneObject>(o);
  };
  screen.LightOff = beam("LightOff", ui::icons::Headlight, ui::palette::inkMuted);
  screen.LightLowBeam = beam("LightLowBeam", ui::icons::Headlight, ui::palette::ok);
  screen.LightHighBeam = beam("LightHighBeam", ui::icons::HighBeam, ui::palette::info);
  screen.LightLowBeam->setActive(false);
  screen.LightHighBeam->setActive(false);

  // The option also decides in buildDrivingHud whether the mirror frames are built, so button and
  // frames appear together or not at all.
  if (options.mirrors) next("SideMirrors", ui::icons::Mirror, "N");
  else skip();
  // The sound source and the announcement are set together with the button. In a scene without the
  // report these fields of the screen keep the values they had.
  if (options.weatherReport) {
    Button& weather = next("Weather", ui::icons::Weather, "O");
    screen.WeatherAudioSource = sourceOn(weather.object());
    screen.WeatherMale = sounds::clip("WeatherAnnouncement");
  } else {
    skip();
  }

  Button& camera = next("Camera", "", "V");
  iconAbove(camera, ui::icons::CameraView);
  screen.CameraNumberText =
      kit::label(e, "CameraNumberText", camera.object(), {{0.5f, 0}, {0, 26}, {104, 40}}, "1/7", {kHint});

  Button& limit = next("SpeedChangeHolder", "", "U");
  // Named "SpeedIcon" and not "Icon", because the next line finds it by that name to give its
  // image to the screen.
  ui::icon(e, limit.object(), "SpeedIcon", ui::icons::Speed, {0.5f, 1}, {0, -30}, {44, 44}, Color::white());
  screen.SpeedIcon = limit.object().findChild("SpeedIcon")->get<Image>();
  screen.SpeedText = kit::label(e, "SpeedText", limit.object(), {{0.5f, 0}, {0, 26}, {104, 40}}, "LIMIT", {kHint});

  // The gear as the letters a driver knows, the chosen one in red.
  Button& drive = next("Drive", "", "F");
  screen.DriveText =
      kit::label(e, "DriveText", drive.object(), {{0.5f, 0.5f}, {0, 0}, {100, 90}}, "D", {ui::type::heading});
  Button& reverse = next("Reverse", "", "R");
  screen.ReverseText =
      kit::label(e, "ReverseText", reverse.object(), {{0.5f, 0.5f}, {0, 0}, {100, 90}}, "R", {ui::type::heading});
  // The looping beeper sits on the letter's own object and is not stored in a field of the screen,
  // so code that needs it has to go through ReverseText.
  sourceOn(screen.ReverseText->object(), "ReversingBeeper", true);

  // The speed-limit selector, under its button.
  float limitX = kColumnRight - kColumnButton.x / 2 - 2 * (kColumnButton.x + kColumnGap);
  // The second row ends at -125 - 200 - 12 = -337. Another 70 down puts the centre at -407, and
  // with a height of 110 the panel starts at -352, 15 under the buttons.
  float below = kColumnTop - 2 * kColumnButton.y - kColumnGap - 70;
  SceneObject& holder = ui::panel(e, play, "SpeedChangeHolderPanel", {1, 1}, {limitX, below}, {380, 110});
  // These two call ChangeTruckSpeed directly with their step and do not go through OnBtnClick. The
  // handler is stored, so it holds a Ref to the screen and its own copy of `by`.
  auto step = [&](const char* name, const char* iconName, float x, const char* keyName, int by) {
    Button& b = ui::iconButton(e, holder, name, iconName, ui::ButtonRole::Secondary, {0.5f, 0.5f}, {x, 0}, {90, 86});
    ui::key(b, keyName, keyName);
    b.onClick.add([ref = Ref<DrivingScreen>(screen), by] { ref->ChangeTruckSpeed(by); });
  };
  step("SlowerLimit", ui::icons::Minus, -135, "9", -1);
  step("FasterLimit", ui::icons::Plus, 135, "0", +1);
  screen.TruckMaxSpeedText =
      kit::label(e, "TruckMaxSpeedText", holder, {{0.5f, 0.5f}, {0, 0}, {170, 100}}, "", {kHint});
  screen.SpeedChangeHolder = holder;
  holder.setActive(false);
}

void buildMirrors(Engine& e, SceneObject& play, DrivingScreen& screen, DrivingHud& out) {
  auto mirror = [&](const char* name, Vec2 anchor, Vec2 position, std::shared_ptr<RenderTexture>& texture) {
    // The texture is shared between the image on the display and the DrivingHud, through which the
    // caller gets it to render into. The view is 12 smaller than the frame each way, which leaves
    // a border of 6 around the picture.
    texture = std::make_shared<RenderTexture>(kMirrorTextureWidth, kMirrorTextureHeight);
    SceneObject& frame = ui::plate(e, play, name, anchor, position, kMirrorSize);
    frame.get<Image>()->color = ui::palette::display;
    SceneObject& view = createElement(e, "View", frame, {0.5f, 0.5f}, {0, 0}, kMirrorSize - Vec2{12, 12});
    Image& image = addImage(view, Color::white(), SpriteKind::Texture);
    image.texture = texture;
    image.raycastTarget = false;
    // Both mirrors start hidden; the screen holds their frames and can switch them on.
    frame.setActive(false);
    return Ref<SceneObject>(frame);
  };
  // Under the status plate and under the minimap, each on its own side.
  screen.SideMirrorLeft = mirror("SideMirrorLeft", {0, 1}, {20 + kMirrorSize.x / 2, -375}, out.leftMirror);
  screen.SideMirrorRight = mirror("SideMirrorRight", {1, 1}, {-15 - kMirrorSize.x / 2, -520}, out.rightMirror);
}

// On the play panel: it goes with the display (a loading screen covers
// neither it nor anything else of the display by accident).
void buildWeatherPopUp(Engine& e, SceneObject& play, DrivingScreen& screen) {
  SceneObject& panel = ui::panel(e, play, "WeatherPopUp", {0.5f, 0.5f}, kPopUpCentre, {720, 320});
  kit::label(e, "Title", panel, {{0.5f, 1}, {0, -50}, {640, 60}}, "WEATHER REPORT",
             {ui::type::heading, ui::palette::accent});
  // Words of one group share a spot, such as the six weathers at (170, 40), so they are readable
  // just while one of the group is active. This builder leaves them active under the hidden panel;
  // choosing among them falls to the code that uses these references.
  auto word = [&](const char* name, const char* words, Vec2 at) {
    return Ref<SceneObject>(
        kit::label(e, name, panel, {{0.5f, 0.5f}, at, {320, 50}}, words, {ui::type::body}).object());
  };
  panel.addWith<WeatherReport>([&](WeatherReport& w) {
    w.TimeOfDay_Day = word("TimeOfDay_Day", "DAY", {-170, 40});
    w.TimeOfDay_Night = word("TimeOfDay_Night", "NIGHT", {-170, 40});
    w.Weather_ClearSky = word("Weather_ClearSky", "CLEAR SKY", {170, 40});
    w.Weather_Clouds = word("Weather_Clouds", "CLOUDY", {170, 40});
    w.Weather_Fog = word("Weather_Fog", "FOG", {170, 40});
    w.Weather_Snow = word("Weather_Snow", "SNOW", {170, 40});
    w.Weather_Rain = word("Weather_Rain", "RAIN", {170, 40});
    w.Weather_Storm = word("Weather_Storm", "STORM", {170, 40});
    w.Season_Spring = word("Season_Spring", "SPRING", {-170, -25});
    w.Season_Summer = word("Season_Summer", "SUMMER", {-170, -25});
    w.Season_Winter = word("Season_Winter", "WINTER", {-170, -25});
    w.Season_Autumn = word("Season_Autumn", "AUTUMN", {-170, -25});
    w.TemperatureText =
        kit::label(e, "TemperatureText", panel, {{0.5f, 0.5f}, {170, -25}, {320, 50}}, "--", {ui::type::body});
  });
  Button& close =
      ui::button(e, panel, "CloseWeather", "CLOSE", ui::ButtonRole::Secondary, {0.5f, 0}, {0, 60}, {240, 76});
  ui::key(close, "O", "O");
  Ref<SceneObject> ref(panel);
  // Closing hides the panel and keeps it, so the screen's reference stays usable for the next
  // time. The handler captures a Ref because it runs long after this function has returned.
  close.onClick.add([ref] { ref->setActive(false); });
  screen.WeatherPopUp = panel;
  panel.setActive(false);
}

// Pedals, arrows and the wheel: the look kit's slate icon buttons, small
// enough to leave the road in view. The pedals stand on their bottom edge,
// so the control-side table's positions are where they start.
void buildTouchControls(Engine& e, SceneObject& play, DrivingScreen& screen, DrivingHud& out) {
  // One full-size holder per steering scheme, so switching schemes means showing one holder and
  // hiding the others. Gas and handbrake go straight onto the play panel, because they are needed
  // with each scheme.
  auto holder = [&](const char* name) {
    SceneObject& o = createElement(e, name, play);
    o.get<RectTransform>()->stretchToParent();
    return &o;
  };
  out.arrowsHolder = holder("ArrowsControls");
  out.steeringHolder = holder("SteeringControls");
  out.tiltHolder = holder("TiltControls");
  auto control = [&](SceneObject& parent, const char* name, const char* iconName, Vec2 anchor, Vec2 position,
                     Vec2 size) {
    Button& b = ui::iconButton(e, parent, name, iconName, ui::ButtonRole::Secondary, anchor, position, size);
    // Puts the pivot on the middle of the lower edge, so `position` says where the control stands
    // and a change of height grows it upwards.
    b.object().get<RectTransform>()->pivot = {0.5f, 0};
    return &b;
  };
  auto captioned = [&](Button& b, const char* words) {
    // Lifts the icon by 18 to make room for the caption, which is a strip 28 high across the foot
    // of the button. Relies on the icon child being called "Icon".
    b.object().findChild("Icon")->get<RectTransform>()->anchoredPosition = {0, 18};
    Text& t = ui::label(e, b.object(), "Caption", words, kHint, ui::palette::ink, TextAnchor::MiddleCenter, true);
    ui::place(t.object(), {0, 0}, {1, 0}, {0, 40}, {0, 28});
  };
  out.leftArrow = control(*out.arrowsHolder, "LeftArrow", ui::icons::ArrowLeft, {0, 0}, {200, 125}, {150, 150});
  out.rightArrow = control(*out.arrowsHolder, "RightArrow", ui::icons::ArrowRight, {0, 0}, {480, 125}, {150, 150});
  SceneObject& wheel = createElement(e, "Steering", *out.steeringHolder, {0, 0}, {334, 250}, {230, 230});
  wheel.get<RectTransform>()->pivot = {0.5f, 0};
  // An alpha of 0.01 cannot be seen but still leaves an image to receive the drag.
  // buildTransparency recognises it by an alpha below 0.05 and passes over it, so keep the value
  // under that bound.
  addImage(wheel, Color(0, 0, 0, 0.01f)).raycastTarget = true;  // the wheel's whole disc takes the drag
  ui::icon(e, wheel, "Icon", ui::icons::SteeringWheel, {0.5f, 0.5f}, {0, 0}, {230, 230}, ui::palette::ink);
  out.steering = wheel.get<RectTransform>();
  SceneObject& tiltPlate = ui::plate(e, *out.tiltHolder, "TiltPlate", {0.5f, 0}, {0, 370}, {560, 60});
  ui::label(e, tiltPlate, "TiltHint", "TILT: MOUSE OR Q / E", kHint, ui::palette::ink, TextAnchor::MiddleCenter, true);

  out.gas = control(play, "Gas", ui::icons::GasPedal, {1, 0}, {-150, 25}, {130, 220});
  captioned(*out.gas, "GAS");
  // The brake is a child of the gas pedal, anchored to its upper edge, so moving the gas for the
  // other control side carries it along. The gas stands from 25 to 245, and with the gap of 14 the
  // brake runs from 259 to 409.
  Button& brake = *control(out.gas->object(), "Brake", ui::icons::BrakePedal, {0.5f, 1}, {0, 14}, {130, 150});
  captioned(brake, "BRAKE");
  out.handbrake = control(play, "Handbrake", ui::icons::Handbrake, {1, 0}, {-370, 25}, {130, 130});
  Ref<DrivingScreen> ref(screen);
  // The handbrake works while held, so it listens to press and release and not to a click. For the
  // same reason its key is attached with holdingKey, where the other buttons use key.
  out.handbrake->onPointerDown.add([ref] { ref->OnHandBrakeDown(); });
  out.handbrake->onPointerUp.add([ref] { ref->OnHandBrakeUp(); });
  ui::holdingKey(*out.handbrake, "Space", "Space");  // and the controller button mapped to it
  // Hands the finished controls to the component that reads them, which is why it is added after
  // the last of them exists. The holders go along, so it can tell the schemes apart.
  play.addWith<VehicleMobileControls>([&](VehicleMobileControls& m) {
    m.gasPedal = *out.gas;
    m.brakePedal = brake;
    m.handbrakeButton = *out.handbrake;
    m.leftButton = *out.leftArrow;
    m.rightButton = *out.rightArrow;
    m.steeringWheel = *out.steering;
    m.arrowsHolder = *out.arrowsHolder;
    m.steeringWheelHolder = *out.steeringHolder;
    m.tiltHolder = *out.tiltHolder;
  });
  screen.TruckBrakeAudioSource = sourceOn(out.handbrake->object());
  screen.HandBrakeClip = sounds::clip("HandbrakeSqueal");
  screen.HandBrakePressureClip = sounds::clip("AirRelease");
}

// The driving keys in one place, under the speedometer; the pause panel
// lists them all.
void buildKeyHints(Engine& e, SceneObject& play) {
  // 88 high around y = 52, the plate covers 8 to 96 and stays just under the speedometer, which
  // begins at 100. The name ends in "Plate", which keeps its background out of the transparency
  // control.
  SceneObject& plate = ui::plate(e, play, "KeysPlate", {0.5f, 0}, {0, 52}, {430, 88});
  Text& keys =
      ui::label(e, plate, "Keys", "W S  PEDALS   A D  STEER\nSPACE  BRAKE   I  ENGINE", kHint, ui::palette::inkMuted);
  keys.lineSpacing = 0.95f;
}

// The transparency control: every image and text of the play panel follows
// it, except the plates, which keep the look kit's translucency.
void buildTransparency(Engine& e, SceneObject& play, SceneObject& status) {
  // The toggle and the slider are created before the images are gathered. The toggle therefore
  // fades with the rest, while the slider is left out by the test below.
  Button& toggle = ui::displayButton(e, status, "TransparencyButton", ui::icons::Ring, {0, 1}, {310, -160}, {100, 90});
  // The range stops at 0.2, so the slider cannot make the display vanish completely.
  Slider& slider = kit::slider(e, "TransparencySlider", play, {{0, 1}, {280, -262}, {420, 26}}, 0.2f, 1);
  std::vector<Ref<Image>> images;
  for (Image* i : play.getAllInChildren<Image>(true)) {
    const std::string& name = i->object().name();
    // Plates are told by the ending of the object's name: "StatusPlate" and "KeysPlate" match,
    // while a bare "Plate" is too short for the test. The length check also keeps the subtraction
    // from wrapping round on short names.
    bool plate = name.size() > 5 && name.compare(name.size() - 5, 5, "Plate") == 0;
    bool hitArea = i->color.a < 0.05f;  // the steering wheel's drag disc stays invisible
    // Besides plates and the wheel's disc, this leaves out texture images, so the mirror and
    // minimap pictures keep their full strength, and the slider with its parts, so it stays
    // visible for turning the display back up.
    if (i->sprite != SpriteKind::Texture && !plate && !hitArea && !i->transform().isChildOf(&slider.transform()) &&
        &i->object() != &slider.object())
      images.emplace_back(i);
  }
  std::vector<Ref<Text>> texts;
  for (Text* t : play.getAllInChildren<Text>(true)) texts.emplace_back(t);
  auto& control = play.addWith<Transparency>([&](Transparency& t) {
    t.TransparencyButton = toggle.object().get<Image>();
    t.TransparencySlider = slider;
    t.PanelAllImagesComp = images;
    t.PanelAllTextComp = texts;
  });
  toggle.bindClick(control, &Transparency::ToggleTransparencySlider);
  ui::key(toggle, "Y", "Y");
  // Connected after the component has its lists, so the first change of value already reaches the
  // collected images and texts.
  slider.onValueChanged.add([ref = Ref<Transparency>(control)](float v) { ref->SetTransparency(v); });
}

}  // namespace

// The single route from a named button to the screen. The name travels as the argument of
// OnBtnClick, so it has to be spelled as that function expects it.
void bindToScreen(Button& button, DrivingScreen& screen, const std::string& name) {
  button.bindClick<DrivingScreen, const std::string&>(screen, &DrivingScreen::OnBtnClick, name);
}

// Needs the result of buildDrivingHud, whose status plate and gas pedal it dereferences. The fuel
// bar goes under the rev bar, at -96 against -40 and with the same width. Call it before
// buildTransparencyControl if these parts are to fade with the others.
void buildFuelGauge(Engine& e, DrivingScreen& screen, DrivingHud& hud) {
  SceneObject& status = *hud.status;
  hud.gas->onPointerDown.add([ref = Ref<DrivingScreen>(screen)] { ref->OnGasPressedCheckIsEngineStart(); });
  Image& lamp = ui::icon(e, status, "FuelImage", ui::icons::Fuel, {0, 1}, {440, -160}, {64, 64}, Color::white());
  lamp.object().addWith<AudioSource>([](AudioSource& s) { s.clip = sounds::clip("Alert"); });
  screen.FuelImage = lamp;
  screen.FuelSlider =
      ui::barGauge(e, status, "FuelSlider", ui::icons::Fuel, {0, 1}, {335, -96}, 290, ui::palette::info);
  // An arrow pointing up, straight below the engine button: both are at x = 70 on the plate. It
  // starts hidden and is there for the screen to show; the gas handler added above is where the
  // screen checks whether the engine runs.
  Image& arrow = ui::icon(e, status, "EngineArrowIndicator", ui::icons::ArrowUp, {0, 1}, {70, -160}, {64, 64},
                          ui::palette::accent);
  arrow.object().setActive(false);
  screen.EngineArrowIndicator = arrow.object();
}

// Creates the sections in drawing order on one canvas and returns the parts the caller still
// needs. The pointers in the result refer to scene objects owned by the scene, while the mirror
// textures are shared.
DrivingHud buildDrivingHud(Engine& e, DrivingScreen& screen, const DrivingHudOptions& options) {
  DrivingHud out;
  SceneObject& root = ui::displayCanvas(e, "HUD", 10);
  out.canvas = &root;
  SceneObject& play = createElement(e, "PlayPanel", root);
  play.get<RectTransform>()->stretchToParent();
  out.playPanel = &play;
  screen.PlayPanel = play;
  buildStatus(e, play, screen, out);
  buildIndicators(e, root, play, screen);
  buildButtonColumn(e, play, screen, options);
  // Without mirrors the two textures in the result stay null, so a caller has to look at the
  // option or the pointers before rendering into them.
  if (options.mirrors) buildMirrors(e, play, screen, out);
  buildTouchControls(e, play, screen, out);
  buildKeyHints(e, play);
  // The look-around hint of the chase view, above the truck.
  Image& hint =
      ui::icon(e, play, "Camera360", ui::icons::CameraView, {0.5f, 0.5f}, {0, 170}, {120, 120}, Color::white());
  hint.object().setActive(false);
  screen.Camera360 = hint.object();
  if (options.weatherReport) buildWeatherPopUp(e, play, screen);
  // The play panel is switched off once its sections stand, and the loading panel, which hides
  // itself too, follows as a later child of the canvas. Neither shows until something activates
  // it.
  play.setActive(false);
  buildLoadingPanel(e, root, screen, out);
  return out;
}

// Finds the status plate by name, so it works from the play panel alone without the DrivingHud. It
// throws when the plate is absent, since the toggle button has nowhere else to go.
void buildTransparencyControl(Engine& e, SceneObject& playPanel) {
  SceneObject* status = playPanel.findChild("StatusPlate");
  if (!status) throw std::runtime_error("the play panel has no StatusPlate for the transparency button");
  buildTransparency(e, playPanel, *status);
}

// The frame's centre is at -10 - 135 = -145 across and -90 - 135 = -225 down from the parent's top
// right corner, which the button column and the right mirror are laid out around. The picture is
// 258 wide in a frame of 270. The image keeps its share of the texture, so the caller may drop its
// own.
SceneObject& buildMiniMapView(Engine& e, SceneObject& parent, std::shared_ptr<RenderTexture> texture) {
  SceneObject& frame = ui::plate(e, parent, "MiniMapView", {1, 1}, {-10 - kMiniMapSide / 2, -90 - kMiniMapSide / 2},
                                 {kMiniMapSide, kMiniMapSide});
  frame.get<Image>()->color = ui::palette::display;
  SceneObject& view = createElement(e, "View", frame, {0.5f, 0.5f}, {0, 0}, {kMiniMapSide - 12, kMiniMapSide - 12});
  Image& image = addImage(view, Color::white(), SpriteKind::Texture);
  image.texture = std::move(texture);
  image.raycastTarget = false;
  return frame;
}

}  // namespace ov::content
