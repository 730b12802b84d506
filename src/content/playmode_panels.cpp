#include "content/playmode_panels.h"

#include <algorithm>
#include <map>

#include "content/layout.h"
#include "content/sounds.h"
#include "content/tables.h"
#include "content/ui_kit_widgets.h"
#include "content/ui_style.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "world/JobDetail.h"

namespace ov::content {

namespace {

// Units of the display canvas (ui::displayCanvas): 1080 high, at least 1440
// wide. Every text is at least ui::kMinDisplayTextUnits.
constexpr float kSmall = ui::kMinDisplayTextUnits;
const Color kMuted = ui::palette::inkMuted;

const Color& primary() { return kit::palette().accent; }
const Color& secondary() { return kit::palette().action; }

// --- play panel extras --------------------------------------------------------------

void buildPlayExtras(Engine& e, PlayController& run, DrivingHud& hud, RunPanels& out, const WorldTable& world,
                     std::shared_ptr<RenderTexture> miniMap) {
  SceneObject& play = *hud.playPanel;
  SceneObject& gold = ui::plate(e, play, "GoldPlate", {1, 1}, {-130, -45}, {240, 70});
  ui::icon(e, gold, "GoldLabel", ui::icons::Circle, {0, 0.5f}, {36, 0}, {36, 36}, ui::palette::accent);
  run.TotalCashText.push_back(kit::label(e, "TotalCashText", gold, {{1, 0.5f}, {-95, 0}, {160, 60}}, "0",
                                         {ui::type::button, ui::palette::ink, TextAnchor::MiddleRight}));
  Button& pause = kit::button(e, "PauseBtn", play, {{1, 1}, {-340, -45}, {150, 70}}, "PAUSE",
                              {secondary(), ui::type::button, "Escape", "Esc"});
  pause.get<KeyShortcut>()->onFocusLoss = true;
  bindToScreen(pause, run, "OnPause");
  run.PauseBtn = pause.object();
  pause.object().setActive(false);

  SceneObject& base = buildMiniMapView(e, play, std::move(miniMap));
  base.setName("MiniMapBase");
  Button& bigMap = kit::button(e, "MiniMapBig", base, {{0, 0}, {65, -40}, {125, 60}}, "MAP",
                               {secondary(), ui::type::button, "M", "M"});
  bindToScreen(bigMap, run, "MiniMapBig");
  Button& zoom = kit::button(e, "MiniMapZoom", base, {{1, 0}, {-65, -40}, {125, 60}}, "ZOOM",
                             {secondary(), ui::type::button, "K", "K"});
  zoom.bindClick(run, &PlayController::MiniMapNearOrFarSwitch);
  base.setActive(false);
  run.MiniMapBase = base;
  out.miniMapBase = &base;

  // The big map: every location at its place, the start and finish marked.
  SceneObject& big = ui::panel(e, *hud.canvas, "MiniMapBig", {0.5f, 0.5f}, {0, 0}, {960, 820});
  kit::label(e, "Title", big, {{0.5f, 1}, {0, -50}, {800, 60}}, "MAP",
             {ui::type::heading, ui::palette::accent, TextAnchor::MiddleCenter});
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const auto& l : world.locations) {
    minX = std::min(minX, l.center.x), maxX = std::max(maxX, l.center.x);
    minZ = std::min(minZ, l.center.z), maxZ = std::max(maxZ, l.center.z);
  }
  float spanX = std::max(1.0f, maxX - minX), spanZ = std::max(1.0f, maxZ - minZ);
  for (const auto& l : world.locations) {
    Vec2 at{-330 + 660 * (l.center.x - minX) / spanX, -250 + 480 * (l.center.z - minZ) / spanZ};
    kit::label(e, l.name + "Name", big, {{0.5f, 0.5f}, at + Vec2{0, -32}, {250, 40}}, l.name,
               {kSmall, kMuted, TextAnchor::MiddleCenter, false});
    SceneObject& marker = ui::plate(e, big, l.name, {0.5f, 0.5f}, at + Vec2{0, 18}, {170, 48});
    marker.get<Image>()->color = ui::palette::accent;
    ui::label(e, marker, "Text", "", kSmall, ui::palette::inkDark, TextAnchor::MiddleCenter, true);
    marker.setActive(false);
    run.MiniMapBigLocations.emplace_back(marker);
  }
  Button& close =
      kit::button(e, "CloseMap", big, {{0.5f, 0}, {0, 60}, {240, 76}}, "CLOSE", {secondary(), ui::type::button});
  bindToScreen(close, run, "MiniMapBig");
  big.setActive(false);
  run.MiniMapBig = big;

  // The parking fill of a completed job.
  SceneObject& parking = createElement(e, "ParkingImage", *hud.canvas, {0.5f, 0.5f}, {0, 0}, {330, 330});
  Image& fillImage = addImage(parking, ui::palette::chosen, SpriteKind::Rounded);
  fillImage.cornerRadius = 165;
  fillImage.raycastTarget = false;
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
  SceneObject& status = *hud.status;
  hud.gas->onPointerDown.add([ref = Ref<PlayController>(run)] { ref->OnGasPressedCheckIsEngineStart(); });
  Image& lamp = ui::icon(e, status, "FuelImage", ui::icons::Fuel, {0, 1}, {440, -160}, {64, 64}, Color::white());
  lamp.object().addWith<AudioSource>([](AudioSource& s) { s.clip = sounds::clip("Alert"); });
  run.FuelImage = lamp;
  run.FuelSlider = ui::barGauge(e, status, "FuelSlider", ui::icons::Fuel, {0, 1}, {335, -96}, 290, ui::palette::info);
  // The arrow that points at the engine switch when gas is pressed with the engine off.
  Image& arrow = ui::icon(e, status, "EngineArrowIndicator", ui::icons::ArrowUp, {0, 1}, {70, -160}, {64, 64},
                          ui::palette::accent);
  arrow.object().setActive(false);
  run.EngineArrowIndicator = arrow.object();

  SceneObject& popUp = ui::panel(e, play, "FuelPopUp", {0.5f, 0.5f}, kPopUpCentre, {820, 330});
  kit::label(e, "Title", popUp, {{0.5f, 1}, {0, -56}, {700, 70}}, "FUEL",
             {ui::type::heading, ui::palette::accent, TextAnchor::MiddleCenter});
  kit::label(e, "Body", popUp, {{0.5f, 1}, {0, -130}, {740, 60}}, "FILL THE TANK TO DRIVE ON",
             {ui::type::body, kMuted, TextAnchor::MiddleCenter, false});
  Button& refill = kit::button(e, "RefillFuelTank", popUp, {{0.5f, 0}, {-195, 90}, {370, 96}}, "REFILL WITH 100 GOLD",
                               {primary(), ui::type::button, "1", "1"});
  run.RefillAmountText = refill.object().findChild("Text")->get<Text>();
  run.RefillAmountText->fontSize = kSmall;
  bindToScreen(refill, run, "RefillFuelTank");
  Button& video = kit::button(e, "WatchVideoAd", popUp, {{0.5f, 0}, {195, 90}, {370, 96}}, "FREE GOLD VIDEO",
                              {secondary(), ui::type::button, "2", "2"});
  video.object().findChild("Text")->get<Text>()->fontSize = kSmall;
  bindToScreen(video, run, "WatchVideoAd");
  Button& close = ui::iconButton(e, popUp, "FuelPopUpCloseBtn", ui::icons::Close, ui::ButtonRole::Danger, {1, 1},
                                 {-50, -50}, {70, 70});
  ui::key(close, "3", "3");
  bindToScreen(close, run, "CloseFuelPopUp");
  close.object().setActive(false);
  run.FuelPopUpCloseBtn = close.object();
  popUp.setActive(false);
  run.FuelPopUp = popUp;

  SceneObject& result = ui::panel(e, *hud.canvas, "FuelRefilledOrNot", {0.5f, 0.5f}, {0, -190}, {1100, 90});
  run.FuelRefilledOrNOtText = ui::label(e, result, "Text", "", ui::type::body);
  result.setActive(false);
  run.FuelRefilledOrNot = result;
}

// --- the job's choices -------------------------------------------------------------------

struct JobRows {
  float first;  // the first entry's middle, under the card's top
  float step;
};

void buildJobEntry(Engine& e, PlayController& run, SceneObject& c, const JobEntry& job, int index, JobRows rows,
                   RunPanels& out) {
  auto cargo = JobDetail::cargoItemNamed(job.cargo);
  if (!cargo) throw std::runtime_error("job '" + job.title + "' names no cargo kind '" + job.cargo + "'");
  float y = rows.first - rows.step * float(index);
  SceneObject& entry = createElement(e, "Job (" + std::to_string(index + 1) + ")", c, {0.5f, 1}, {0, y}, {1000, 76});
  // The two outlined children: the frame and the number plate.
  SceneObject& frame = kit::filling(e, "Frame", entry);
  addImage(frame, kit::palette().panelLight, SpriteKind::Rounded).cornerRadius = 16;
  frame
      .addWith<Outline>([](Outline& o) {
        o.effectColor = ui::palette::accent;
        o.effectDistance = {4, -4};
      })
      .setEnabled(false);
  SceneObject& number = ui::plate(e, entry, "Number", {0, 0.5f}, {44, 0}, {64, 64});
  number.get<Image>()->color = ui::palette::accent;
  number
      .addWith<Outline>([](Outline& o) {
        o.effectColor = ui::palette::ink;
        o.effectDistance = {3, -3};
      })
      .setEnabled(false);
  ui::label(e, number, "Text", std::to_string(index + 1), kSmall, ui::palette::inkDark, TextAnchor::MiddleCenter, true);
  SceneObject& details = createElement(e, "JobDetails", entry, {0.5f, 0.5f}, {45, 0}, {900, 76});
  kit::label(e, "JobText", details, {{0, 0.5f}, {200, 0}, {400, 70}}, job.title,
             {kSmall, ui::palette::ink, TextAnchor::MiddleLeft});
  kit::label(e, "LocationFromText", details, {{0.5f, 0.5f}, {40, 0}, {160, 60}}, "",
             {kSmall, kMuted, TextAnchor::MiddleRight, false});
  kit::label(e, "Arrow", details, {{0.5f, 0.5f}, {140, 0}, {40, 60}}, ">",
             {kSmall, kMuted, TextAnchor::MiddleCenter, false});
  kit::label(e, "LocationToText", details, {{0.5f, 0.5f}, {240, 0}, {160, 60}}, "",
             {kSmall, kMuted, TextAnchor::MiddleLeft, false});
  kit::label(e, "RewardText", details, {{1, 0.5f}, {-60, 0}, {120, 60}}, "",
             {kSmall, ui::palette::accent, TextAnchor::MiddleRight});
  Button& pick = entry.add<Button>();
  pick.targetGraphic = frame.get<Image>();
  ui::key(pick, std::to_string(index + 1), std::to_string(index + 1));
  pick.bindClick(run, &PlayController::SelectJobCargo, index);
  JobDetail& detail = entry.addWith<JobDetail>([&](JobDetail& d) {
    d.cargoItems = *cargo;
    d.JobReward = job.reward;
  });
  run.jobDetails.emplace_back(detail);
  out.jobEntries.push_back(&entry);
}

// One entry per job the start offers for the trailer, side by side in the
// card, which grows to hold them ("bottom": the room the card keeps below
// the last entry).
SceneObject* jobList(LayoutBuilder& b, LayoutNode& n, SceneObject& card, PlayController& run,
                     const LocationEntry& start, RunPanels& out) {
  const JobRows rows{n.number("first", -190), n.number("step", 84)};
  const float bottom = n.number("bottom", 230);
  const std::vector<JobEntry> jobs = jobsCarriedBy(start, GameController::CurrentTrailer);
  int index = 0;
  for (const JobEntry& job : jobs) buildJobEntry(b.engine(), run, card, job, index++, rows, out);
  auto& rect = *card.get<RectTransform>();
  rect.sizeDelta.y = std::max(rect.sizeDelta.y, -rows.first + rows.step * float(jobs.size()) + bottom);
  return nullptr;
}

// --- pause -------------------------------------------------------------------------------------

// The desktop keys of the heads-up display, listed on the control section.
SceneObject* keyList(LayoutBuilder& b, LayoutNode& n, SceneObject& section, SceneObject& playPanel) {
  Engine& e = b.engine();
  static const std::map<std::string, std::string> what{{"Horn", "Horn"},
                                                       {"Light", "Headlights"},
                                                       {"SideMirrors", "Mirrors"},
                                                       {"Weather", "Weather"},
                                                       {"Camera", "Camera view"},
                                                       {"SpeedChangeHolder", "Speed limit"},
                                                       {"SlowerLimit", "Limit down"},
                                                       {"FasterLimit", "Limit up"},
                                                       {"Drive", "Drive"},
                                                       {"Reverse", "Reverse"},
                                                       {"LeftIndicator", "Left signal"},
                                                       {"HazardLight", "Hazard lights"},
                                                       {"RightIndicator", "Right signal"},
                                                       {"SeatBelt", "Seat belt"},
                                                       {"RefillFuelTank", "Refill"},
                                                       {"WatchVideoAd", "Gold video"},
                                                       {"FuelPopUpCloseBtn", "Close fuel"},
                                                       {"PauseBtn", "Pause"},
                                                       {"MiniMapBig", "Big map"},
                                                       {"MiniMapZoom", "Map zoom"},
                                                       {"TransparencyButton", "Transparency"}};
  std::vector<std::pair<std::string, std::string>> keys = ui::keyList(playPanel);
  for (auto& [hint, name] : keys)
    if (auto it = what.find(name); it != what.end()) name = it->second;
  keys.insert(keys.begin(),
              {{"W S", "Gas, brake"}, {"A D", "Steer"}, {"I", "Engine"}, {"T", "Uncouple"}});
  SceneObject& list = createElement(e, n.text("name"), section, n.vec2("anchor", {0.5f, 0.5f}), n.vec2("pos", {}),
                                    n.vec2("size", {1080, 420}));
  kit::label(e, "Title", list, {{0.5f, 1}, {0, -20}, {900, 40}}, "KEYS",
             {kSmall, ui::palette::accent, TextAnchor::MiddleCenter});
  const size_t perColumn = (keys.size() + 2) / 3;
  for (size_t i = 0; i < keys.size(); ++i) {
    float x = -360 + 360 * float(i / perColumn), y = -66 - 37 * float(i % perColumn);
    kit::label(e, "Key " + keys[i].second, list, {{0.5f, 1}, {x, y}, {350, 37}}, keys[i].first + "  " + keys[i].second,
               {kSmall, ui::palette::ink, TextAnchor::MiddleLeft, false});
  }
  return &list;
}

}  // namespace

void publishRunTargets(LayoutTargets& t, PlayController& run) {
  t.op("OnBtnClick", static_cast<DrivingScreen&>(run), &DrivingScreen::OnBtnClick);
  t.op("GoToScene", run, &PlayController::GoToScene);
  t.op("IsRestarting", run, &PlayController::IsRestarting);
  t.op("ChangeControlSide", run, &PlayController::ChangeControlSide);
  t.op("SetVehicleControl", run, &PlayController::SetVehicleControl);
  t.field("JobCargoSelectionPanel", run.JobCargoSelectionPanel);
  t.field("LetsPlayBtn", run.LetsPlayBtn);
  t.field("ModeSelectionPanel", run.ModeSelectionPanel);
  t.field("PausePanel", run.PausePanel);
  t.field("PauseJobDescriptionSection", run.PauseJobDescriptionSection);
  t.field("ControlSideSection", run.ControlSideSection);
  t.field("JobTitleTexts", run.JobTitleTexts);
  t.field("FromCountryTexts", run.FromCountryTexts);
  t.field("ToCountryTexts", run.ToCountryTexts);
  t.field("RewardAmountText", run.RewardAmountText);
  t.field("ControlSideBg", run.ControlSideBg);
  t.field("ControlSideText", run.ControlSideText);
  t.field("ArrowsBtn", run.ArrowsBtn);
  t.field("SteeringBtn", run.SteeringBtn);
  t.field("TiltBtn", run.TiltBtn);
  t.field("ArrowsSidesHolder", run.ArrowsSidesHolder);
  t.field("SteeringSidesHolder", run.SteeringSidesHolder);
  t.field("TiltSidesHolder", run.TiltSidesHolder);
  t.field("CompletePanel", run.CompletePanel);
  t.field("GoldRewardedText", run.GoldRewardedText);
  t.field("RecklessDeductionText", run.RecklessDeductionText);
  t.field("OnTimeBonusText", run.OnTimeBonusText);
  t.field("TotalJobGoldText", run.TotalJobGoldText);
  t.field("GameOverPanel", run.GameOverPanel);
  t.field("GameOverHolder", run.GameOverHolder);
  t.field("GameOverModeSelection", run.GameOverModeSelection);
}

LayoutKinds runLayoutKinds(PlayController& run, const LocationEntry& start, SceneObject& playPanel, RunPanels& out) {
  Ref<PlayController> screen(run);
  return {{"jobList",
           [screen, &start, &out](LayoutBuilder& b, LayoutNode& n, SceneObject& card) {
             return jobList(b, n, card, *screen, start, out);
           }},
          {"keyList", [&playPanel](LayoutBuilder& b, LayoutNode& n, SceneObject& section) {
             return keyList(b, n, section, playPanel);
           }}};
}

RunPanels buildRunPanels(Engine& e, PlayController& run, DrivingHud& hud, const LocationEntry& start,
                         const WorldTable& world, std::shared_ptr<RenderTexture> miniMap) {
  RunPanels out;
  buildFuel(e, run, hud);
  buildPlayExtras(e, run, hud, out, world, std::move(miniMap));
  buildTransparencyControl(e, *hud.playPanel);
  LayoutTargets targets;
  publishRunTargets(targets, run);
  const LayoutKinds kinds = runLayoutKinds(run, start, *hud.playPanel, out);
  LayoutBuilder builder(e, targets, kinds);
  builder.setVariable("start", start.name);
  builder.loadFile(kRunPanelsLayout, hud.canvas);
  // The pause panel's control section moves the display's own controls.
  run.Gas = hud.gas->object().get<RectTransform>();
  run.Handbrake = hud.handbrake->object().get<RectTransform>();
  run.LeftArrow = hud.leftArrow->object().get<RectTransform>();
  run.RightArrow = hud.rightArrow->object().get<RectTransform>();
  run.Steering = *hud.steering;
  // The loading panel covers everything.
  hud.loadingPanel->transform().setAsLastSibling();
  return out;
}

}  // namespace ov::content
