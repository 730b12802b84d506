#include "content/playmode_panels.h"

#include <algorithm>
#include <map>

#include "content/hud_kit.h"
#include "content/sounds.h"
#include "content/tables.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "world/JobDetail.h"

namespace ov::content {

namespace {

using namespace hud;

Ref<Text> goldText(Engine& e, SceneObject& parent, Vec2 anchor, Vec2 position) {
  SceneObject& gold = box(e, parent, "Gold", anchor, position, {200, 44}, kPanel);
  label(e, gold, "GoldLabel", {0, 0.5f}, {45, 0}, {80, 40}, "GOLD", 18, TextAnchor::MiddleCenter, kAccent);
  return label(e, gold, "TotalCashText", {1, 0.5f}, {-60, 0}, {110, 40}, "0", 24, TextAnchor::MiddleRight);
}

template <class F>
Button& clickTo(Button& b, F&& f) {
  b.onClick.add(std::forward<F>(f));
  return b;
}

void onName(Button& b, PlayController& run, const std::string& name) {
  b.bindClick<DrivingScreen, const std::string&>(run, &DrivingScreen::OnBtnClick, name);
}

SceneObject& screenPanel(Engine& e, SceneObject& canvas, const std::string& name, Vec2 size, const std::string& title,
                         float dimming = 0.55f, Vec2 anchor = {0.5f, 0.5f}, Vec2 position = {}) {
  SceneObject& dim = fill(e, canvas, name, Color(0, 0, 0, dimming));
  SceneObject& card = box(e, dim, "Card", anchor, position, size, kPanel);
  label(e, card, "Title", {0.5f, 1}, {0, -36}, {size.x - 40, 50}, title, 34, TextAnchor::MiddleCenter, kAccent).bold =
      true;
  dim.setActive(false);
  return dim;
}

SceneObject& card(SceneObject& panel) { return *panel.findChild("Card"); }

// --- play panel extras --------------------------------------------------------------

void buildPlayExtras(Engine& e, PlayController& run, DrivingHud& hud, RunPanels& out, const WorldTable& world,
                     std::shared_ptr<RenderTexture> miniMap) {
  SceneObject& play = *hud.playPanel;
  run.TotalCashText.push_back(goldText(e, play, {1, 1}, {-112, -32}));
  Button& pause = button(e, play, "PauseBtn", {1, 1}, {-290, -32}, {130, 44}, "PAUSE", "Escape", "Esc");
  play.findChild("PauseBtn")->get<KeyShortcut>()->onFocusLoss = true;
  onName(pause, run, "OnPause");
  run.PauseBtn = pause.object();
  pause.object().setActive(false);

  SceneObject& base = buildMiniMapView(e, play, std::move(miniMap));
  base.setName("MiniMapBase");
  Button& bigMap = button(e, base, "MiniMapBig", {0, 0}, {40, 16}, {70, 26}, "MAP", "M", "M", kButton, 14);
  onName(bigMap, run, "MiniMapBig");
  Button& zoom = button(e, base, "MiniMapZoom", {1, 0}, {-40, 16}, {70, 26}, "ZOOM", "K", "K", kButton, 14);
  zoom.bindClick(run, &PlayController::MiniMapNearOrFarSwitch);
  base.setActive(false);
  run.MiniMapBase = base;
  out.miniMapBase = &base;

  // The big map: every location at its place, the start and finish marked.
  SceneObject& big = box(e, *hud.canvas, "MiniMapBig", {0.5f, 0.5f}, {0, 0}, {620, 520}, kPanel);
  label(e, big, "Title", {0.5f, 1}, {0, -26}, {500, 40}, "MAP", 28, TextAnchor::MiddleCenter, kAccent);
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const auto& l : world.locations) {
    minX = std::min(minX, l.center.x), maxX = std::max(maxX, l.center.x);
    minZ = std::min(minZ, l.center.z), maxZ = std::max(maxZ, l.center.z);
  }
  float spanX = std::max(1.0f, maxX - minX), spanZ = std::max(1.0f, maxZ - minZ);
  for (const auto& l : world.locations) {
    Vec2 at{-250 + 500 * (l.center.x - minX) / spanX, -210 + 400 * (l.center.z - minZ) / spanZ};
    label(e, big, l.name + "Name", {0.5f, 0.5f}, at + Vec2{0, -22}, {160, 26}, l.name, 18, TextAnchor::MiddleCenter, kDim);
    SceneObject& marker = box(e, big, l.name, {0.5f, 0.5f}, at + Vec2{0, 10}, {110, 30}, kAccent);
    caption(e, marker, "", 18, TextAnchor::MiddleCenter, Color(0.05f, 0.05f, 0.07f, 1));
    marker.setActive(false);
    run.MiniMapBigLocations.emplace_back(marker);
  }
  Button& close = button(e, big, "CloseMap", {0.5f, 0}, {0, 30}, {150, 40}, "CLOSE", "", "", kButton, 18);
  onName(close, run, "MiniMapBig");
  big.setActive(false);
  run.MiniMapBig = big;

  // The parking fill of a completed job.
  SceneObject& parking = box(e, *hud.canvas, "ParkingImage", {0.5f, 0.5f}, {0, 0}, {220, 220}, kGood);
  Image& fillImage = *parking.get<Image>();
  fillImage.cornerRadius = 110;
  fillImage.type = ImageType::Filled;
  fillImage.fillMethod = FillMethod::Radial360;
  fillImage.fillOrigin = 2;
  fillImage.fillAmount = 0;
  fillImage.setEnabled(false);
  run.ParkingImage = fillImage;
}

// --- fuel ------------------------------------------------------------------------------

void buildFuel(Engine& e, PlayController& run, DrivingHud& hud) {
  SceneObject& play = *hud.playPanel;
  hud.gas->onPointerDown.add([ref = Ref<PlayController>(run)] { ref->OnGasPressedCheckIsEngineStart(); });
  SceneObject& lamp = box(e, play, "FuelImage", {0, 1}, {200, -100}, {84, 50}, Color::white());
  caption(e, lamp, "FUEL", 18, TextAnchor::MiddleCenter, Color(0.05f, 0.05f, 0.07f, 1));
  lamp.addWith<AudioSource>([](AudioSource& s) { s.clip = sounds::clip("Alert"); });
  run.FuelImage = lamp.get<Image>();
  run.FuelSlider = bar(e, play, "FuelSlider", {0, 1}, {325, -42}, {200, 16}, Color(0.25f, 0.7f, 0.95f, 1));
  label(e, play, "FuelSliderLabel", {0, 1}, {185, -42}, {70, 22}, "FUEL", 15, TextAnchor::MiddleRight, kDim);
  SceneObject& arrow = box(e, play, "EngineArrowIndicator", {0, 1}, {75, -96}, {130, 34}, kAccent);
  caption(e, arrow, "START ENGINE", 15, TextAnchor::MiddleCenter, Color(0.05f, 0.05f, 0.07f, 1));
  arrow.setActive(false);
  run.EngineArrowIndicator = arrow;

  SceneObject& popUp = box(e, play, "FuelPopUp", {0.5f, 0.5f}, {0, 20}, {520, 270}, kPanel);
  label(e, popUp, "Title", {0.5f, 1}, {0, -34}, {480, 44}, "FUEL", 32, TextAnchor::MiddleCenter, kAccent);
  label(e, popUp, "Body", {0.5f, 1}, {0, -86}, {480, 50}, "FILL THE TANK TO DRIVE ON", 20, TextAnchor::MiddleCenter, kDim);
  Button& refill = button(e, popUp, "RefillFuelTank", {0.5f, 0}, {-125, 70}, {230, 60}, "", "1", "1", kGood);
  run.RefillAmountText = caption(e, refill.object(), "REFILL WITH 100 GOLD", 18);
  onName(refill, run, "RefillFuelTank");
  Button& video = button(e, popUp, "WatchVideoAd", {0.5f, 0}, {125, 70}, {230, 60}, "FREE GOLD VIDEO", "2", "2");
  onName(video, run, "WatchVideoAd");
  Button& close = button(e, popUp, "FuelPopUpCloseBtn", {1, 1}, {-30, -30}, {44, 44}, "X", "3", "3", kBad);
  onName(close, run, "CloseFuelPopUp");
  close.object().setActive(false);
  run.FuelPopUpCloseBtn = close.object();
  popUp.setActive(false);
  run.FuelPopUp = popUp;

  SceneObject& result = box(e, *hud.canvas, "FuelRefilledOrNot", {0.5f, 1}, {0, -170}, {760, 56}, kPanel);
  run.FuelRefilledOrNOtText = caption(e, result, "", 20);
  result.setActive(false);
  run.FuelRefilledOrNot = result;
}

// --- the job's choices -------------------------------------------------------------------


void buildJobChoice(Engine& e, PlayController& run, DrivingHud& hud, const LocationEntry& start, RunPanels& out) {
  // On the left, so that the cargo preview shows on the right.
  SceneObject& panel = screenPanel(e, *hud.canvas, "JobCargoSelectionPanel", {720, 600}, "CHOOSE A CARGO", 0.15f,
                                   {0, 0.5f}, {380, 0});
  SceneObject& c = card(panel);
  label(e, c, "From", {0.5f, 1}, {0, -76}, {660, 30}, "JOBS AT " + start.name, 18, TextAnchor::MiddleCenter, kDim);
  int index = 0;
  for (const JobEntry& job : jobsCarriedBy(start, GameController::CurrentTrailer)) {
    auto cargo = JobDetail::cargoItemNamed(job.cargo);
    if (!cargo) throw std::runtime_error("job '" + job.title + "' of " + start.name + " names no cargo kind '" + job.cargo + "'");
    float y = -130 - 64.0f * float(index);
    SceneObject& entry = group(e, c, "Job (" + std::to_string(index + 1) + ")", {0.5f, 1}, {0, y}, {660, 56});
    // The two outlined children: the frame and the number plate.
    SceneObject& frame = fill(e, entry, "Frame", kButton);
    frame.addWith<Outline>([](Outline& o) {
      o.effectColor = kAccent;
      o.effectDistance = {3, -3};
    }).setEnabled(false);
    SceneObject& number = box(e, entry, "Number", {0, 0.5f}, {34, 0}, {48, 44}, kAccent);
    number.addWith<Outline>([](Outline& o) {
      o.effectColor = Color::white();
      o.effectDistance = {2, -2};
    }).setEnabled(false);
    caption(e, number, std::to_string(index + 1), 22, TextAnchor::MiddleCenter, Color(0.05f, 0.05f, 0.07f, 1));
    SceneObject& details = group(e, entry, "JobDetails", {0.5f, 0.5f}, {30, 0}, {600, 56});
    label(e, details, "JobText", {0, 0.5f}, {150, 0}, {280, 50}, job.title, 20, TextAnchor::MiddleLeft);
    label(e, details, "LocationFromText", {0.5f, 0.5f}, {10, 0}, {120, 40}, "", 15, TextAnchor::MiddleRight, kDim);
    label(e, details, "Arrow", {0.5f, 0.5f}, {85, 0}, {30, 40}, ">", 15, TextAnchor::MiddleCenter, kDim);
    label(e, details, "LocationToText", {0.5f, 0.5f}, {160, 0}, {120, 40}, "", 15, TextAnchor::MiddleLeft, kDim);
    label(e, details, "RewardText", {1, 0.5f}, {-80, 0}, {150, 50}, "", 20, TextAnchor::MiddleRight, kAccent);
    Button& pick = entry.add<Button>();
    pick.targetGraphic = frame.get<Image>();
    key(pick, std::to_string(index + 1), std::to_string(index + 1));
    pick.bindClick(run, &PlayController::SelectJobCargo, index);
    JobDetail& detail = entry.addWith<JobDetail>([&](JobDetail& d) {
      d.cargoItems = *cargo;
      d.JobReward = job.reward;
    });
    run.jobDetails.emplace_back(detail);
    out.jobEntries.push_back(&entry);
    ++index;
  }
  Button& go = button(e, c, "LetsPlayBtn", {0.5f, 0}, {0, 46}, {260, 60}, "LET'S PLAY", "Return", "Enter", kGood, 22);
  Button& more = button(e, c, "RequestMoreJobs", {0.5f, 0}, {0, 116}, {300, 40}, "ASK FOR MORE JOBS", "Q", "Q", kButton, 16);
  onName(more, run, "requestmorejobitems");
  onName(go, run, "LetsPlay");
  go.object().setActive(false);
  run.LetsPlayBtn = go.object();
  run.JobCargoSelectionPanel = panel;

  SceneObject& mode = screenPanel(e, *hud.canvas, "ModeSelectionPanel", {700, 340}, "CHOOSE THE DIFFICULTY");
  SceneObject& m = card(mode);
  Button& easy = button(e, m, "EasyMode", {0.5f, 0.5f}, {-160, 0}, {280, 90}, "EASY", "1", "1", kGood, 26);
  label(e, m, "EasyNote", {0.5f, 0.5f}, {-160, -80}, {300, 40}, "THE LOAD IS STRAPPED DOWN", 15, TextAnchor::MiddleCenter, kDim);
  onName(easy, run, "EasyMode");
  Button& tough = button(e, m, "ToughMode", {0.5f, 0.5f}, {160, 0}, {280, 90}, "TOUGH", "2", "2", kBad, 26);
  label(e, m, "ToughNote", {0.5f, 0.5f}, {160, -80}, {300, 40}, "THE LOAD CAN FALL OFF", 15, TextAnchor::MiddleCenter, kDim);
  onName(tough, run, "ToughMode");
  run.ModeSelectionPanel = mode;
}

// --- pause -------------------------------------------------------------------------------------

void jobDescription(Engine& e, PlayController& run, SceneObject& section) {
  auto row = [&](const char* name, const char* title, float y, std::vector<Ref<Text>>& into) {
    label(e, section, std::string(name) + "Label", {0.5f, 1}, {-150, y}, {260, 40}, title, 20, TextAnchor::MiddleRight, kDim);
    into.push_back(label(e, section, name, {0.5f, 1}, {140, y}, {300, 40}, "-", 22, TextAnchor::MiddleLeft));
  };
  row("JobTitleText", "CARGO", -30, run.JobTitleTexts);
  row("FromCountryText", "FROM", -80, run.FromCountryTexts);
  row("ToCountryText", "TO", -130, run.ToCountryTexts);
  row("RewardAmountText", "REWARD (GOLD)", -180, run.RewardAmountText);
}

void controlSection(Engine& e, PlayController& run, SceneObject& section, DrivingHud& hud) {
  label(e, section, "SideLabel", {0.5f, 1}, {-270, -30}, {160, 40}, "CONTROL SIDE", 18, TextAnchor::MiddleRight, kDim);
  SceneObject& bg = group(e, section, "ControlSideBg", {0.5f, 1}, {20, -30}, {240, 44});
  box(e, bg, "Option (1)", {0, 0.5f}, {30, 0}, {50, 10}, Color::white());
  box(e, bg, "Option (2)", {1, 0.5f}, {-30, 0}, {50, 10}, Color::white());
  run.ControlSideBg = bg;
  run.ControlSideText = label(e, bg, "ControlSideText", {0.5f, 0.5f}, {0, 0}, {120, 40}, "LEFT", 22);
  Button& prev = button(e, section, "SideLeft", {0.5f, 1}, {-130, -30}, {44, 44}, "<");
  key(prev, "Left", "Left");
  prev.bindClick(run, &PlayController::ChangeControlSide, -1);
  Button& nextSide = button(e, section, "SideRight", {0.5f, 1}, {170, -30}, {44, 44}, ">");
  key(nextSide, "Right", "Right");
  nextSide.bindClick(run, &PlayController::ChangeControlSide, +1);

  auto scheme = [&](const char* name, const char* text, const char* keyName, float x) {
    Button& b = button(e, section, std::string(name) + "Btn", {0.5f, 1}, {x, -100}, {170, 50}, text, keyName, keyName);
    b.object().addWith<Shadow>([](Shadow& s) {
      s.effectColor = kAccent;
      s.effectDistance = {4, -4};
    });
    b.bindClick(run, &PlayController::SetVehicleControl, std::string(name));
    SceneObject& holder = group(e, section, std::string(name) + "SidesHolder", {0.5f, 1}, {x, -140}, {170, 24});
    label(e, holder, "Left", {0.5f, 0.5f}, {0, 0}, {170, 24}, "STEER ON THE LEFT", 14, TextAnchor::MiddleCenter, kDim);
    label(e, holder, "Right", {0.5f, 0.5f}, {0, 0}, {170, 24}, "STEER ON THE RIGHT", 14, TextAnchor::MiddleCenter, kDim);
    return std::pair<Ref<Button>, Ref<SceneObject>>{Ref<Button>(b), Ref<SceneObject>(holder)};
  };
  std::tie(run.ArrowsBtn, run.ArrowsSidesHolder) = scheme("Arrows", "ARROWS", "7", -190);
  std::tie(run.SteeringBtn, run.SteeringSidesHolder) = scheme("Steering", "WHEEL", "8", 0);
  std::tie(run.TiltBtn, run.TiltSidesHolder) = scheme("Tilt", "TILT", "9", 190);
  run.Gas = hud.gas->object().get<RectTransform>();
  run.Handbrake = hud.handbrake->object().get<RectTransform>();
  run.LeftArrow = hud.leftArrow->object().get<RectTransform>();
  run.RightArrow = hud.rightArrow->object().get<RectTransform>();
  run.Steering = *hud.steering;
}

// The desktop keys of the heads-up display, listed on the control section.
void keyList(Engine& e, SceneObject& section, SceneObject& playPanel) {
  static const std::map<std::string, std::string> what{
      {"Horn", "Horn"}, {"Light", "Headlights"}, {"SideMirrors", "Side mirrors"}, {"Weather", "Weather report"},
      {"Camera", "Camera view"}, {"SpeedChangeHolder", "Speed limit"}, {"SlowerLimit", "Limit down"},
      {"FasterLimit", "Limit up"}, {"Drive", "Drive"}, {"Reverse", "Reverse"}, {"LeftIndicator", "Left indicator"},
      {"HazardLight", "Hazard lights"}, {"RightIndicator", "Right indicator"}, {"SeatBelt", "Seat belt"},
      {"RefillFuelTank", "Refill (fuel)"}, {"WatchVideoAd", "Gold video (fuel)"}, {"FuelPopUpCloseBtn", "Close (fuel)"},
      {"PauseBtn", "Pause"}, {"MiniMapBig", "Big map"}, {"MiniMapZoom", "Map zoom"},
      {"TransparencyButton", "Display transparency"}};
  std::vector<std::pair<std::string, std::string>> keys = hud::keyList(playPanel);
  for (auto& [hint, name] : keys)
    if (auto it = what.find(name); it != what.end()) name = it->second;
  keys.insert(keys.begin(), {{"W / S", "Gas / brake"}, {"A / D", "Steer"}, {"Space", "Handbrake"}, {"I", "Engine"},
                             {"T", "Uncouple"}});
  SceneObject& list = group(e, section, "KeyList", {0.5f, 1}, {-20, -290}, {680, 220});
  label(e, list, "Title", {0.5f, 1}, {0, -10}, {600, 26}, "KEYS", 18, TextAnchor::MiddleCenter, kAccent);
  const size_t perColumn = (keys.size() + 2) / 3;
  for (size_t i = 0; i < keys.size(); ++i) {
    float x = -215 + 225 * float(i / perColumn), y = -40 - 22 * float(i % perColumn);
    label(e, list, "Key " + keys[i].second, {0.5f, 1}, {x, y}, {225, 22}, keys[i].first + "  " + keys[i].second, 17,
          TextAnchor::MiddleLeft, kText);
  }
}

void buildPause(Engine& e, PlayController& run, DrivingHud& hud) {
  SceneObject& panel = screenPanel(e, *hud.canvas, "PausePanel", {760, 660}, "PAUSED");
  SceneObject& c = card(panel);
  Button& job = button(e, c, "JobDetailsTab", {0.5f, 1}, {-110, -90}, {200, 44}, "JOB", "J", "J");
  onName(job, run, "JobDetails");
  Button& controls = button(e, c, "ControlTab", {0.5f, 1}, {110, -90}, {200, 44}, "CONTROLS", "K", "K");
  onName(controls, run, "Control");
  SceneObject& description = group(e, c, "PauseJobDescriptionSection", {0.5f, 1}, {0, -320}, {720, 400});
  description.get<RectTransform>()->pivot = {0.5f, 0.5f};
  jobDescription(e, run, description);
  SceneObject& section = group(e, c, "ControlSideSection", {0.5f, 1}, {0, -340}, {720, 440});
  controlSection(e, run, section, hud);
  keyList(e, section, *hud.playPanel);
  section.setActive(false);
  run.PauseJobDescriptionSection = description;
  run.ControlSideSection = section;

  Button& resume = button(e, c, "Resume", {0.5f, 0}, {-230, 40}, {200, 54}, "RESUME", "Escape", "Esc", kGood);
  onName(resume, run, "OnResume");
  Button& restart = button(e, c, "Restart", {0.5f, 0}, {0, 40}, {200, 54}, "RESTART", "R", "R");
  restart.bindClick(run, &PlayController::IsRestarting);
  Button& home = button(e, c, "Home", {0.5f, 0}, {230, 40}, {200, 54}, "HOME", "H", "H", kBad);
  home.bindClick(run, &PlayController::GoToScene, std::string("GamePlay"));
  Button& feedback = button(e, c, "Feedback", {1, 1}, {-90, -36}, {150, 40}, "FEEDBACK", "E", "E", kButton, 16);
  onName(feedback, run, "Feedback");
  run.PausePanel = panel;
}

// --- the end of a job -----------------------------------------------------------------------------

void buildComplete(Engine& e, PlayController& run, DrivingHud& hud) {
  SceneObject& panel = screenPanel(e, *hud.canvas, "CompletePanel", {640, 520}, "JOB COMPLETE");
  SceneObject& c = card(panel);
  auto row = [&](const char* name, const char* title, float y, Color color) {
    label(e, c, std::string(name) + "Label", {0.5f, 1}, {-110, y}, {300, 44}, title, 22, TextAnchor::MiddleLeft, kDim);
    return Ref<Text>(label(e, c, name, {0.5f, 1}, {170, y}, {180, 44}, "0", 28, TextAnchor::MiddleRight, color));
  };
  run.GoldRewardedText = row("GoldRewardedText", "JOB REWARD", -110, kText);
  run.RecklessDeductionText = row("RecklessDeductionText", "DEDUCTIONS", -165, Color(1, 0.45f, 0.4f, 1));
  run.OnTimeBonusText = row("OnTimeBonusText", "ON-TIME BONUS", -220, kText);
  box(e, c, "Rule", {0.5f, 1}, {0, -255}, {520, 3}, kDim, SpriteKind::Solid);
  run.TotalJobGoldText = row("TotalJobGoldText", "TOTAL GOLD", -295, kAccent);
  Button& home = button(e, c, "CompleteHome", {0.5f, 0}, {-130, 46}, {220, 56}, "CONTINUE", "Return", "Enter", kGood);
  home.bindClick(run, &PlayController::GoToScene, std::string("GamePlay"));
  Button& again = button(e, c, "CompleteRestart", {0.5f, 0}, {130, 46}, {220, 56}, "PLAY AGAIN", "R", "R");
  again.bindClick(run, &PlayController::IsRestarting);
  run.CompletePanel = panel;
}

void buildGameOver(Engine& e, PlayController& run, DrivingHud& hud) {
  SceneObject& panel = screenPanel(e, *hud.canvas, "GameOverPanel", {640, 420}, "CARGO LOST");
  SceneObject& c = card(panel);
  SceneObject& holder = group(e, c, "GameOverHolder", {0.5f, 0.5f}, {0, -20}, {600, 300});
  label(e, holder, "Text", {0.5f, 0.5f}, {0, 50}, {560, 60}, "THE LOAD HIT THE GROUND. THE JOB IS NOT PAID.", 20,
        TextAnchor::MiddleCenter, kDim);
  Button& again = button(e, holder, "TryAgain", {0.5f, 0.5f}, {-130, -60}, {220, 56}, "TRY AGAIN", "R", "R", kGood);
  onName(again, run, "ModeSelectionPanel");
  Button& home = button(e, holder, "GameOverHome", {0.5f, 0.5f}, {130, -60}, {220, 56}, "HOME", "H", "H", kBad);
  home.bindClick(run, &PlayController::GoToScene, std::string("GamePlay"));
  SceneObject& modes = group(e, c, "GameOverModeSelection", {0.5f, 0.5f}, {0, -20}, {600, 300});
  label(e, modes, "Text", {0.5f, 0.5f}, {0, 60}, {560, 40}, "RESTART THE JOB IN", 22, TextAnchor::MiddleCenter, kDim);
  Button& easy = button(e, modes, "Easy", {0.5f, 0.5f}, {-130, -30}, {220, 70}, "EASY", "1", "1", kGood, 24);
  onName(easy, run, "Easy");
  Button& tough = button(e, modes, "Tough", {0.5f, 0.5f}, {130, -30}, {220, 70}, "TOUGH", "2", "2", kBad, 24);
  onName(tough, run, "Tough");
  modes.setActive(false);
  run.GameOverPanel = panel;
  run.GameOverHolder = holder;
  run.GameOverModeSelection = modes;
}

}  // namespace

RunPanels buildRunPanels(Engine& e, PlayController& run, DrivingHud& hud, const LocationEntry& start,
                         const WorldTable& world, std::shared_ptr<RenderTexture> miniMap) {
  RunPanels out;
  buildFuel(e, run, hud);
  buildPlayExtras(e, run, hud, out, world, std::move(miniMap));
  buildTransparencyControl(e, *hud.playPanel);
  buildJobChoice(e, run, hud, start, out);
  buildPause(e, run, hud);
  buildComplete(e, run, hud);
  buildGameOver(e, run, hud);
  // The loading panel covers everything.
  hud.loadingPanel->transform().setAsLastSibling();
  return out;
}

}  // namespace ov::content
