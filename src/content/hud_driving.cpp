/*
 * Builds the driving interface as a tree of scene objects and hands its live parts to the code
 * that runs it. buildDrivingHud makes the canvas and the play panel, then passes them through the
 * helpers, which store widgets, audio sources and clips on the DrivingScreen or in the returned
 * DrivingHud. Most buttons report back through one handler, DrivingScreen::OnBtnClick, which
 * receives the button's name as a string, so those names are part of the contract with the screen.
 * The transparency control is a separate step because it gathers the images and texts under the
 * play panel once; whatever is added there later does not fade with the rest.
 */
#include "content/hud_driving.h"

#include "content/hud_kit.h"
#include "content/sounds.h"
#include "platform/vehicle.h"
#include "presentation/Transparency.h"
#include "run/DrivingScreen.h"
#include "vehicle/TruckDashboardDisplay.h"
#include "world/WeatherReport.h"

namespace ov::content {

namespace {

using namespace hud;

// At 44 high and a step of 50, neighbouring buttons in the column are 6 units apart; a taller
// button needs a larger kColumnStep.
constexpr Vec2 kColumnButton{84, 44};
constexpr float kColumnX = -50;
constexpr float kColumnTop = 110;  // from the middle of the screen
constexpr float kColumnStep = 50;
// Lamp-style buttons have a white face, so their captions use the dark ink below to stay readable.
const Color kLamp{1, 1, 1, 1};
const Color kInk{0.05f, 0.05f, 0.07f, 1};

// Without a clip name the source's clip is left unset, for the cases where the screen is given
// several clips and has to choose one when it plays. With a name, the source is ready to play as
// built.
Ref<AudioSource> sourceOn(SceneObject& o, const std::string& clip = {}, bool loop = false) {
  return o.addWith<AudioSource>([&](AudioSource& s) {
    if (!clip.empty()) s.clip = sounds::clip(clip);
    s.loop = loop;
  });
}

void buildLoadingPanel(Engine& e, SceneObject& canvas, DrivingScreen& screen, DrivingHud& out) {
  SceneObject& panel = fill(e, canvas, "LoadingPanel", Color(0.04f, 0.05f, 0.07f, 1));
  label(e, panel, "Title", {0.5f, 0.5f}, {0, 120}, {900, 80}, "OSTREVINE", 64, TextAnchor::MiddleCenter, kAccent).bold =
      true;
  screen.LoadingText = label(e, panel, "LoadingText", {0.5f, 0.5f}, {0, 10}, {900, 50}, "LOADING", 32);
  screen.LoadingSlider = bar(e, panel, "LoadingSlider", {0.5f, 0.5f}, {0, -60}, {640, 26}, kAccent);
  // With a maximum of 100 the bar takes percentages; a fraction between 0 and 1 would leave it
  // almost empty.
  screen.LoadingSlider->maxValue = 100;
  screen.LoadingPanel = panel;
  panel.setActive(false);
  out.loadingPanel = &panel;
}

// The engine button with its two lamps, the gauges, the fuel and belt lamps.
void buildEngineCluster(Engine& e, SceneObject& play, DrivingScreen& screen) {
  // The button has no text of its own: the two lamps laid over it carry the captions. They take no
  // pointer hits, so a press lands on the button whichever lamp is showing.
  Button& engineButton = button(e, play, "EngineStartOrStop", {0, 1}, {75, -40}, {130, 56}, "");
  auto lamp = [&](const char* name, const char* text, Color color) {
    SceneObject& o = fill(e, engineButton.object(), name, color);
    o.get<Image>()->raycastTarget = false;
    caption(e, o, text, 18);
    return Ref<SceneObject>(o);
  };
  screen.EngineOff = lamp("EngineOff", "ENGINE OFF\n[I]", kBad);
  screen.EngineOn = lamp("EngineOn", "ENGINE ON\n[I]", kGood);
  // Only the ENGINE OFF lamp shows at first. Both fill the same button, so exactly one should be
  // active at a time.
  screen.EngineOn->setActive(false);
  engineButton.bindClick<DrivingScreen, const std::string&>(screen, &DrivingScreen::OnBtnClick, "EngineStartOrStop");

  // Puts a caption and its bar on one row, so a single y moves both. The caption object gets the
  // gauge's name plus "Label", as in "EngineRPMSliderLabel", which keeps the two names distinct.
  auto gauge = [&](const char* name, const char* text, float y, Color color) {
    label(e, play, std::string(name) + "Label", {0, 1}, {185, y}, {70, 22}, text, 15, TextAnchor::MiddleRight, kDim);
    return Ref<Slider>(bar(e, play, name, {0, 1}, {325, y}, {200, 16}, color));
  };
  screen.EngineRPMSlider = gauge("EngineRPMSlider", "RPM", -20, kAccent);
  // The player sees this gauge as CLUTCH, although the field and object are named for the gear.
  screen.GearSlider = gauge("GearSlider", "CLUTCH", -64, Color(0.7f, 0.72f, 0.76f, 1));

  Button& belt = button(e, play, "SeatBelt", {0, 1}, {295, -100}, {84, 50}, "");
  caption(e, belt.object(), "BELT\n[B]", 17, TextAnchor::MiddleCenter, kInk);
  // The lamp is the button's own image rather than a child, so recolouring it changes the whole
  // button face.
  screen.SeatbeltImage = belt.object().get<Image>();
  screen.SeatbeltImage->color = kLamp;
  key(belt, "B", "B");
  belt.bindClick<DrivingScreen, const std::string&>(screen, &DrivingScreen::OnBtnClick, "SeatBelt");
  // One source serves both belt sounds: it starts without a clip, and the warning and fastened
  // clips are kept beside it on the screen.
  screen.SeatBeltAudioSource = sourceOn(belt.object());
  screen.SeatBeltWarning = sounds::clip("SeatBeltChime");
  screen.SeatBeltFastened = sounds::clip("SeatBeltClick");
}

void buildDashboard(Engine& e, SceneObject& canvas, SceneObject& play, DrivingScreen& screen) {
  // The name passed in is used twice, as the object's name and as the argument sent to OnBtnClick,
  // so renaming an indicator also changes what the handler receives. The returned image is the
  // button's face, which the dashboard display gets as its lamp.
  auto indicator = [&](const char* name, const char* text, float x, const char* keyName) {
    Button& b = button(e, play, name, {0.5f, 1}, {x, -36}, {76, 48}, "");
    caption(e, b.object(), std::string(text) + " [" + keyName + "]", 18, TextAnchor::MiddleCenter, kInk);
    key(b, keyName, keyName);
    b.bindClick<DrivingScreen, const std::string&>(screen, &DrivingScreen::OnBtnClick, name);
    return Ref<Image>(b.object().get<Image>());
  };
  Ref<Image> left = indicator("LeftIndicator", "<", -100, "Z");
  Ref<Image> hazard = indicator("HazardLight", "!!", 0, "X");
  Ref<Image> right = indicator("RightIndicator", ">", 100, "C");
  Text& speed = label(e, play, "Speed", {0.5f, 1}, {-20, -92}, {140, 52}, "0", 44, TextAnchor::MiddleRight);
  speed.bold = true;
  label(e, play, "SpeedUnit", {0.5f, 1}, {92, -100}, {70, 30}, "KM/H", 16, TextAnchor::MiddleLeft, kDim);
  Text& gear = label(e, play, "GearText", {0.5f, 1}, {160, -92}, {44, 44}, "1", 26, TextAnchor::MiddleCenter, kAccent);
  // The display component sits on the canvas, not on the play panel, so switching the panel off
  // does not deactivate the object that carries it.
  canvas.addWith<TruckDashboardDisplay>([&](TruckDashboardDisplay& d) {
    d.leftIndicator = left;
    d.HazardLight = hazard;
    d.rightIndicator = right;
    d.speedText = speed;
    d.gearText = gear;
  });
  screen.IndicatorAudioSource = sourceOn(play, "IndicatorTick");
}

// The column of buttons on the right: horn, lights, mirrors, weather,
// camera, speed limit, drive and reverse.
void buildButtonColumn(Engine& e, SceneObject& play, DrivingScreen& screen) {
  // The next free height, shared by reference with the lambda below, so the order of the calls is
  // the order on screen. Horn lands at 110, Light at 60, SideMirrors at 10, and so on down to
  // Reverse at -240.
  float y = kColumnTop;
  // The explicit return type matters: without it the lambda would return a copy of the Button
  // instead of the one in the scene.
  auto next = [&](const char* name, const char* text, const char* keyName) -> Button& {
    Button& b = button(e, play, name, {1, 0.5f}, {kColumnX, y}, kColumnButton, "");
    key(b, keyName, keyName);
    // An empty text means the caller adds its own labels, because they change with state or need
    // more than one object.
    if (*text) caption(e, b.object(), std::string(text) + "\n[" + keyName + "]", 15);
    b.bindClick<DrivingScreen, const std::string&>(screen, &DrivingScreen::OnBtnClick, name);
    y -= kColumnStep;
    return b;
  };
  Button& horn = next("Horn", "HORN", "H");
  screen.HornAudioSource = sourceOn(horn.object());
  screen.HornClips = {sounds::clip("Horn1"), sounds::clip("Horn2"), sounds::clip("Horn3"), sounds::clip("Horn4")};

  Button& light = next("Light", "", "L");
  // The three light states are transparent overlays stacked on the same button, each with its own
  // caption. Only LightOff is left active, since otherwise the captions would overlap.
  auto icon = [&](const char* name, const char* text) {
    SceneObject& o = fill(e, light.object(), name, Color(0, 0, 0, 0), false);
    caption(e, o, std::string(text) + "\n[L]", 15);
    return Ref<SceneObject>(o);
  };
  screen.LightOff = icon("LightOff", "LIGHTS OFF");
  screen.LightLowBeam = icon("LightLowBeam", "LOW BEAM");
  screen.LightHighBeam = icon("LightHighBeam", "HIGH BEAM");
  screen.LightLowBeam->setActive(false);
  screen.LightHighBeam->setActive(false);

  next("SideMirrors", "MIRRORS", "N");
  Button& weather = next("Weather", "WEATHER", "O");
  screen.WeatherAudioSource = sourceOn(weather.object());
  screen.WeatherMale = sounds::clip("WeatherAnnouncement");

  Button& camera = next("Camera", "", "V");
  // The camera number is a separate text from the key hint below it, so it can be rewritten
  // without repeating the hint.
  screen.CameraNumberText = label(e, camera.object(), "CameraNumberText", {0.5f, 0.5f}, {0, 8}, {84, 22}, "1/7", 15);
  label(e, camera.object(), "CameraKey", {0.5f, 0.5f}, {0, -10}, {84, 20}, "VIEW [V]", 13);

  // This is the sixth button, at 110 - 5 * 50 = -140, and the selector panel further down repeats
  // that sum to line up with it. Adding or removing a button above means changing the 5 there too.
  // Note that screen.SpeedChangeHolder refers to that panel, not to this button of the same name.
  Button& speed = next("SpeedChangeHolder", "", "U");
  screen.SpeedIcon = speed.object().get<Image>();
  screen.SpeedText = label(e, speed.object(), "SpeedText", {0.5f, 0.5f}, {0, 0}, kColumnButton, "LIMIT\n[U]", 15);

  Button& drive = next("Drive", "", "F");
  screen.DriveText = label(e, drive.object(), "DriveText", {0.5f, 0.5f}, {0, 0}, kColumnButton, "DRIVE\n[F]", 16);
  Button& reverse = next("Reverse", "", "R");
  screen.ReverseText = label(e, reverse.object(), "ReverseText", {0.5f, 0.5f}, {0, 0}, kColumnButton, "REVERSE\n[R]", 16);
  // The looping beeper goes on the REVERSE text's object and the returned reference is dropped, so
  // the screen can reach it only through ReverseText. Moving or replacing that text takes the
  // beeper with it.
  sourceOn(screen.ReverseText->object(), "ReversingBeeper", true);

  // The speed-limit selector, beside its button.
  SceneObject& holder = box(e, play, "SpeedChangeHolderPanel", {1, 0.5f}, {-230, kColumnTop - 5 * kColumnStep}, {260, 64}, kPanel);
  Button& slower = button(e, holder, "SlowerLimit", {0, 0.5f}, {34, 0}, {56, 52}, "-", "9", "9", kButton, 24);
  // The argument is a direction, one step down or up, not a speed; what a step is worth is decided
  // by ChangeTruckSpeed.
  slower.onClick.add([ref = Ref<DrivingScreen>(screen)] { ref->ChangeTruckSpeed(-1); });
  Button& faster = button(e, holder, "FasterLimit", {1, 0.5f}, {-34, 0}, {56, 52}, "+", "0", "0", kButton, 24);
  faster.onClick.add([ref = Ref<DrivingScreen>(screen)] { ref->ChangeTruckSpeed(+1); });
  screen.TruckMaxSpeedText = label(e, holder, "TruckMaxSpeedText", {0.5f, 0.5f}, {0, 0}, {130, 60}, "", 18);
  screen.SpeedChangeHolder = holder;
  holder.setActive(false);
}

void buildMirrors(Engine& e, SceneObject& play, DrivingScreen& screen, DrivingHud& out) {
  // Makes the render texture and writes it through the reference parameter into the result. The
  // image and the DrivingHud then share the same texture, so what a camera draws into it appears
  // in the mirror.
  auto mirror = [&](const char* name, Vec2 anchor, Vec2 position, std::shared_ptr<RenderTexture>& texture) {
    texture = std::make_shared<RenderTexture>(kMirrorTextureWidth, kMirrorTextureHeight);
    SceneObject& frame = box(e, play, name, anchor, position, {222, 112}, Color(0.02f, 0.02f, 0.03f, 1));
    // The view is 10 units smaller than the frame each way, which leaves a dark border of 5 on
    // every side.
    SceneObject& view = group(e, frame, "View", {0.5f, 0.5f}, {0, 0}, {212, 102});
    Image& image = addImage(view, Color::white(), SpriteKind::Texture);
    image.texture = texture;
    image.raycastTarget = false;
    // Mirrors start hidden; the screen gets the frame, so toggling it hides border and picture
    // together.
    frame.setActive(false);
    return Ref<SceneObject>(frame);
  };
  screen.SideMirrorLeft = mirror("SideMirrorLeft", {0, 1}, {130, -200}, out.leftMirror);
  screen.SideMirrorRight = mirror("SideMirrorRight", {1, 1}, {-300, -130}, out.rightMirror);
}

void buildWeatherPopUp(Engine& e, SceneObject& canvas, DrivingScreen& screen) {
  SceneObject& panel = box(e, canvas, "WeatherPopUp", {0.5f, 0.5f}, {0, 40}, {460, 250}, kPanel);
  label(e, panel, "Title", {0.5f, 1}, {0, -28}, {400, 40}, "WEATHER REPORT", 26, TextAnchor::MiddleCenter, kAccent);
  // Words of one group share one position: time of day, weather and season each have a single
  // slot, the temperature a fourth. All of them are created active, so one per group must be kept
  // and the others hidden before the report is readable.
  auto word = [&](const char* name, const char* text, Vec2 at) {
    return Ref<SceneObject>(label(e, panel, name, {0.5f, 0.5f}, at, {200, 34}, text, 22).object());
  };
  auto& report = panel.addWith<WeatherReport>([&](WeatherReport& w) {
    w.TimeOfDay_Day = word("TimeOfDay_Day", "DAY", {-110, 40});
    w.TimeOfDay_Night = word("TimeOfDay_Night", "NIGHT", {-110, 40});
    w.Weather_ClearSky = word("Weather_ClearSky", "CLEAR SKY", {110, 40});
    w.Weather_Clouds = word("Weather_Clouds", "CLOUDY", {110, 40});
    w.Weather_Fog = word("Weather_Fog", "FOG", {110, 40});
    w.Weather_Snow = word("Weather_Snow", "SNOW", {110, 40});
    w.Weather_Rain = word("Weather_Rain", "RAIN", {110, 40});
    w.Weather_Storm = word("Weather_Storm", "STORM", {110, 40});
    w.Season_Spring = word("Season_Spring", "SPRING", {-110, -10});
    w.Season_Summer = word("Season_Summer", "SUMMER", {-110, -10});
    w.Season_Winter = word("Season_Winter", "WINTER", {-110, -10});
    w.Season_Autumn = word("Season_Autumn", "AUTUMN", {-110, -10});
    w.TemperatureText = label(e, panel, "TemperatureText", {0.5f, 0.5f}, {110, -10}, {200, 34}, "--", 22);
  });
  (void)report;
  Button& close = button(e, panel, "CloseWeather", {0.5f, 0}, {0, 36}, {160, 44}, "CLOSE", "O", "O");
  // The click handler runs long after this function has returned, so it holds its own copy of the
  // Ref instead of capturing the local by reference.
  Ref<SceneObject> ref(panel);
  close.onClick.add([ref] { ref->setActive(false); });
  screen.WeatherPopUp = panel;
  panel.setActive(false);
}

void buildTouchControls(Engine& e, SceneObject& play, DrivingScreen& screen, DrivingHud& out) {
  // Each steering scheme gets its own holder, so a scheme can be shown or hidden as a whole. The
  // pedals and handbrake sit outside the holders and stay whichever scheme is chosen.
  auto holder = [&](const char* name) {
    SceneObject& o = fill(e, play, name, Color(0, 0, 0, 0), false);
    return &o;
  };
  out.arrowsHolder = holder("ArrowsControls");
  out.steeringHolder = holder("SteeringControls");
  out.tiltHolder = holder("TiltControls");
  auto pedal = [&](SceneObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, const char* text) {
    Button& b = button(e, parent, name, anchor, position, size, text, "", "", Color(0.12f, 0.13f, 0.16f, 0.78f), 20);
    // With the pivot at the bottom middle, the position gives the lower edge: Gas, at 25 and 170
    // high, reaches from 25 to 195.
    b.object().get<RectTransform>()->pivot = {0.5f, 0};
    return &b;
  };
  out.leftArrow = pedal(*out.arrowsHolder, "LeftArrow", {0, 0}, {200, 125}, {140, 140}, "<  A");
  out.rightArrow = pedal(*out.arrowsHolder, "RightArrow", {0, 0}, {480, 125}, {140, 140}, "D  >");
  SceneObject& wheel = box(e, *out.steeringHolder, "Steering", {0, 0}, {334, 250}, {230, 230},
                           Color(0.12f, 0.13f, 0.16f, 0.78f), SpriteKind::Rounded);
  // Half of the 230 side, which turns the rounded square into a circle; change both together.
  wheel.get<Image>()->cornerRadius = 115;
  wheel.get<RectTransform>()->pivot = {0.5f, 0};
  caption(e, wheel, "WHEEL\nA / D", 20);
  out.steering = wheel.get<RectTransform>();
  label(e, *out.tiltHolder, "TiltHint", {0.5f, 0}, {0, 40}, {500, 40}, "TILT: MOUSE ACROSS THE SCREEN, OR Q / E", 18);
  out.gas = pedal(play, "Gas", {1, 0}, {-150, 25}, {110, 170}, "GAS\nW");
  // The brake is a child of the gas pedal, anchored 14 above its top edge, so it runs from 209 to
  // 309 and moves or disappears with the gas pedal.
  Button& brake = *pedal(out.gas->object(), "Brake", {0.5f, 1}, {0, 14}, {110, 100}, "BRAKE\nS");
  out.handbrake = pedal(play, "Handbrake", {1, 0}, {-370, 25}, {120, 110}, "HAND\nBRAKE\nSPACE");
  Ref<DrivingScreen> ref(screen);
  // Press and release are bound separately, not as a click, because the handbrake acts for as long
  // as it is held.
  out.handbrake->onPointerDown.add([ref] { ref->OnHandBrakeDown(); });
  out.handbrake->onPointerUp.add([ref] { ref->OnHandBrakeUp(); });
  // Every pointer dereferenced here must already be set, so this component comes after all the
  // controls are built.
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

// The transparency control: every image and text of the play panel follows it.
void buildTransparency(Engine& e, SceneObject& play) {
  Button& toggle = button(e, play, "TransparencyButton", {0, 1}, {385, -100}, {64, 50}, "");
  SceneObject& glyph = box(e, toggle.object(), "Glyph", {0.5f, 0.5f}, {0, 0}, {40, 40}, Color::white(), SpriteKind::Icon);
  glyph.get<Image>()->raycastTarget = false;
  caption(e, toggle.object(), "ALPHA", 13, TextAnchor::LowerCenter);
  SceneObject& sliderBox = box(e, play, "TransparencySlider", {0, 1}, {510, -100}, {170, 14}, Color(0, 0, 0, 0.55f));
  SceneObject& fillObj = fill(e, sliderBox, "Fill", kAccent);
  fillObj.get<Image>()->raycastTarget = false;
  Slider& slider = sliderBox.addWith<Slider>([&](Slider& s) {
    s.minValue = 0.2f;  // fully clear would hide the controls for good
    s.maxValue = 1;
    s.fillRect = fillObj.get<RectTransform>();
  });
  // Leaves out texture images, so the mirror pictures are not faded, and the slider's own track
  // and fill, so the slider stays visible while it dims the rest. The toggle button and its glyph
  // are not left out.
  std::vector<Ref<Image>> images;
  for (Image* i : play.getAllInChildren<Image>(true))
    if (i->sprite != SpriteKind::Texture && &i->object() != &sliderBox && &i->object() != &fillObj) images.emplace_back(i);
  std::vector<Ref<Text>> texts;
  for (Text* t : play.getAllInChildren<Text>(true)) texts.emplace_back(t);
  auto& control = play.addWith<Transparency>([&](Transparency& t) {
    t.TransparencyButton = toggle.object().get<Image>();
    t.TransparencySlider = slider;
    t.PanelAllImagesComp = images;
    t.PanelAllTextComp = texts;
  });
  toggle.bindClick(control, &Transparency::ToggleTransparencySlider);
  key(toggle, "Y", "Y");
  // The component gets its lists before this listener exists, so a slider change cannot reach it
  // half set up.
  slider.onValueChanged.add([ref = Ref<Transparency>(control)](float v) { ref->SetTransparency(v); });
}

}  // namespace

// The play panel has to exist before the helpers run, as they parent their widgets to it. The play
// panel, loading panel and weather pop-up all end inactive, so nothing from them shows until one
// is switched on.
DrivingHud buildDrivingHud(Engine& e, DrivingScreen& screen) {
  DrivingHud out;
  SceneObject& root = canvas(e, "HUD", 10);
  out.canvas = &root;
  SceneObject& play = fill(e, root, "PlayPanel", Color(0, 0, 0, 0), false);
  out.playPanel = &play;
  screen.PlayPanel = play;
  buildEngineCluster(e, play, screen);
  buildDashboard(e, root, play, screen);
  buildButtonColumn(e, play, screen);
  buildMirrors(e, play, screen, out);
  buildTouchControls(e, play, screen, out);
  SceneObject& hint = box(e, play, "Camera360", {0.5f, 0.5f}, {0, 140}, {120, 120}, Color::white());
  // Half of the 120 side, making the hint a disc. It also ignores the pointer, so a drag across
  // the middle of the screen is not caught by it.
  hint.get<Image>()->cornerRadius = 60;
  hint.get<Image>()->raycastTarget = false;
  caption(e, hint, "360", 34, TextAnchor::MiddleCenter, kInk);
  hint.setActive(false);
  screen.Camera360 = hint;
  // The pop-up hangs from the canvas, not the play panel, so it does not disappear with the panel
  // and the transparency control does not collect it.
  buildWeatherPopUp(e, root, screen);
  play.setActive(false);
  buildLoadingPanel(e, root, screen, out);
  return out;
}

// Call this once, after everything that should fade is under the play panel: it takes its lists at
// that moment, and a second call would add another button, slider and component.
void buildTransparencyControl(Engine& e, SceneObject& play) { buildTransparency(e, play); }

// The caller supplies the texture and the image keeps a share of its ownership. The view is 8
// units smaller than its frame, a border of 4 on each side. Unlike the mirrors, the returned frame
// is left active.
SceneObject& buildMiniMapView(Engine& e, SceneObject& parent, std::shared_ptr<RenderTexture> texture) {
  SceneObject& frame = box(e, parent, "MiniMapView", {1, 1}, {-100, -140}, {172, 172}, Color(0.02f, 0.02f, 0.03f, 1));
  SceneObject& view = group(e, frame, "View", {0.5f, 0.5f}, {0, 0}, {164, 164});
  Image& image = addImage(view, Color::white(), SpriteKind::Texture);
  image.texture = std::move(texture);
  image.raycastTarget = false;
  return frame;
}

}  // namespace ov::content
