/*
 * Fills the driving display with the run's own panels by loading two layout files. Before loading,
 * the run's methods and fields are published under names, and builder functions are registered for
 * the parts that depend on data: the big map, the minimap view, the job list and the key list.
 * Loading the layouts fills the run's fields, so anything read back from them has to come
 * afterwards. The play panel is finished before the other panels are loaded, and the loading panel
 * is moved to the top at the end.
 */
#include "content/screens/playmode_panels.h"

#include "content/components/big_map_route.h"
#include "content/screens/road_map.h"

#include <algorithm>
#include <map>

#include "content/assets/sounds.h"
#include "content/components/big_map_route.h"
#include "content/kit/layout.h"
#include "content/kit/ui_kit_widgets.h"
#include "content/kit/ui_style.h"
#include "content/screens/road_map.h"
#include "content/tables/tables.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "world/JobDetail.h"

namespace ov::content {

namespace {

// Units of the display canvas (ui::displayCanvas): 1080 high, at least 1440
// wide. Every text is at least ui::kMinDisplayTextUnits.
constexpr float kSmall = ui::kMinDisplayTextUnits;
const Color kMuted = ui::palette::inkMuted;


// --- the big map and the minimap -------------------------------------------------------

// Every location of the world at its place on the big map: its name, and a
// marker over it (bound to "bindMarkers") that the run lights for the start
// and the finish.
// What the marks mean, left and right of the close button.
void mapLegend(Engine& e, SceneObject& big) {
  // Each key repeats the colour of the mark it explains: kMapFuelColor for fuel, and the palette's
  // info colour that mapLocations gives the route line. Change a mark's colour and its key
  // together.
  SceneObject& fuel = createElement(e, "FuelKey", big, {0.5f, 0.5f}, {-390, -350}, {18, 18});
  addImage(fuel, kMapFuelColor).cornerRadius = 9;
  kit::label(e, "FuelKeyText", big, {{0.5f, 0.5f}, {-270, -350}, {200, 40}}, "FUEL",
             {kSmall, kMuted, TextAnchor::MiddleLeft, false});
  SceneObject& route = createElement(e, "RouteKey", big, {0.5f, 0.5f}, {210, -350}, {40, 8});
  addImage(route, ui::palette::info, SpriteKind::Solid);
  kit::label(e, "RouteKeyText", big, {{0.5f, 0.5f}, {340, -350}, {200, 40}}, "YOUR WAY",
             {kSmall, kMuted, TextAnchor::MiddleLeft, false});
}

// Draws in layers: roads and route first, then names and markers, then the truck. It adds many
// elements straight to the big map and has no single one to hand back, hence the null result.
SceneObject* mapLocations(LayoutBuilder& b, LayoutNode& n, SceneObject& big, const WorldTable& world,
                          PlayController& run) {
  Engine& e = b.engine();
  const MapFrame frame = locationsFrame(world);
  // Roads, location names, markers and the truck's layer all use this centre and size. They have
  // to stay the same for all of them, or the marks drift off the roads.
  constexpr Vec2 kBoxCenter{0, -10}, kBoxSize{660, 480};
  SceneObject& roads = addRoadMap(e, big, world, frame, kBoxCenter, kBoxSize, {5, 18, 16, true, kMuted});
  // The route belongs to the road layer, so it runs under the names and markers made later.
  Image& route = addRouteLine(e, roads, "Route", 9, ui::palette::info);
  Text& goal = kit::label(e, "Goal", big, {{0.5f, 0.5f}, {0, 305}, {800, 40}}, "",
                          {kSmall, ui::palette::ink, TextAnchor::MiddleCenter, false});
  for (const auto& l : world.locations) {
    // The name covers 12 to 52 units below this point and the marker from 6 below to 42 above it,
    // so a lit marker leaves the name readable.
    const Vec2 at = frame.inBox(l.center, kBoxCenter, kBoxSize);
    kit::label(e, l.name + "Name", big, {{0.5f, 0.5f}, at + Vec2{0, -32}, {250, 40}}, l.name,
               {kSmall, kMuted, TextAnchor::MiddleCenter, false});
    SceneObject& marker = ui::plate(e, big, l.name, {0.5f, 0.5f}, at + Vec2{0, 18}, {170, 48});
    marker.get<Image>()->color = ui::palette::accent;
    ui::label(e, marker, "Text", "", kSmall, ui::palette::inkDark, TextAnchor::MiddleCenter, true);
    // Markers start hidden with an empty text, and are bound one by one in the order of
    // world.locations.
    marker.setActive(false);
    b.bind(n, "bindMarkers", marker);
  }
  // The truck over the names, so a depot's marker never hides it.
  SceneObject& top = createElement(e, "TruckLayer", big, {0.5f, 0.5f}, kBoxCenter, kBoxSize);
  SceneObject& truck = createElement(e, "Truck", top, {0.5f, 0.5f}, {0, 0}, {40, 40});
  Image& arrow = addImage(truck, ui::palette::info, SpriteKind::Lines);
  arrow.strokeWidth = 6;
  arrow.raycastTarget = false;
  mapLegend(e, big);
  // Attached last because it refers to the route line, truck and goal text made above. It receives
  // the same frame that placed the locations, so world positions are converted in the same way.
  big.addWith<BigMapRoute>([&](BigMapRoute& r) {
    r.run = Ref<PlayController>(run);
    r.route = route;
    r.truck = truck;
    r.goalText = goal;
    r.frame = frame;
  });
  return nullptr;
}

// --- the job's choices -------------------------------------------------------------------

struct JobRows {
  float first;  // the first entry's middle, under the card's top
  float step;
};

// Builds one row of the job card and appends it to both run.jobDetails and out.jobEntries, so the
// two lists keep the same order.
void buildJobEntry(Engine& e, PlayController& run, SceneObject& c, const JobEntry& job, int index, JobRows rows,
                   RunPanels& out) {
  // Looked up before any element is created, so an unknown cargo stops the build with an exception
  // and leaves no half-made row behind.
  auto cargo = JobDetail::cargoItemNamed(job.cargo);
  if (!cargo) throw std::runtime_error("job '" + job.title + "' names no cargo kind '" + job.cargo + "'");
  // Positions go down from the card's top edge: with first -190 and step 84 the rows sit at -190,
  // -274 and -358. Rows are 76 high, which leaves a gap of 8.
  float y = rows.first - rows.step * float(index);
  SceneObject& entry = createElement(e, "Job (" + std::to_string(index + 1) + ")", c, {0.5f, 1}, {0, y}, {1000, 76});
  // The two outlined children: the frame and the number plate.
  SceneObject& frame = kit::filling(e, "Frame", entry);
  addImage(frame, kit::palette().panelLight, SpriteKind::Rounded).cornerRadius = 16;
  // This outline and the one on the number plate start disabled, so a new row does not look
  // picked.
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
  // Shifted right to clear the number plate: the plate ends 76 units from the row's left edge and
  // the details begin at 95.
  SceneObject& details = createElement(e, "JobDetails", entry, {0.5f, 0.5f}, {45, 0}, {900, 76});
  kit::label(e, "JobText", details, {{0, 0.5f}, {200, 0}, {400, 70}}, job.title,
             {kSmall, ui::palette::ink, TextAnchor::MiddleLeft});
  // The from, to and reward texts are created empty; only the title and the arrow get their words
  // here.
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
  // The player's keys count from 1 while the click below passes the index from 0: key 1 selects
  // job 0.
  ui::key(pick, std::to_string(index + 1), std::to_string(index + 1));
  // The index equals the row's place in run.jobDetails only if that list was empty before the
  // first row was built.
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
  // The layout node may override these three numbers; the second arguments apply where it does
  // not.
  const JobRows rows{n.number("first", -190), n.number("step", 84)};
  const float bottom = n.number("bottom", 230);
  // The trailer is read once, when the layout is loaded, so it must be chosen by then; a later
  // change does not rebuild the rows.
  const std::vector<JobEntry> jobs = jobsCarriedBy(start, GameController::CurrentTrailer);
  int index = 0;
  for (const JobEntry& job : jobs) buildJobEntry(b.engine(), run, card, job, index++, rows, out);
  auto& rect = *card.get<RectTransform>();
  // The card only ever grows. Three jobs with the default numbers need 190 + 252 + 230 = 672
  // units, and a card already taller than that keeps its height. With no jobs the sum is 420.
  rect.sizeDelta.y = std::max(rect.sizeDelta.y, -rows.first + rows.step * float(jobs.size()) + bottom);
  return nullptr;
}

// --- pause -------------------------------------------------------------------------------------

// The desktop keys of the heads-up display, listed on the control section.
SceneObject* keyList(LayoutBuilder& b, LayoutNode& n, SceneObject& section, SceneObject& playPanel) {
  Engine& e = b.engine();
  // Turns the names of display elements into words for the player. A name without an entry here is
  // listed as it is, so a new button with a key should get a line.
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
  // Reads the keys from the play panel as it stands at this moment. buildRunPanels completes that
  // panel before loading kRunPanelsLayout, so buttons from the play layout and the transparency
  // control are already there.
  std::vector<std::pair<std::string, std::string>> keys = ui::keyList(playPanel);
  for (auto& [hint, name] : keys)
    if (auto it = what.find(name); it != what.end()) name = it->second;
  // These four do not come from the panel's list, so they are added by hand, after the renaming
  // and ahead of the rest.
  keys.insert(keys.begin(),
              {{"W S", "Gas, brake"}, {"A D", "Steer"}, {"I", "Engine"}, {"T", "Uncouple"}});
  SceneObject& list = createElement(e, n.text("name"), section, n.vec2("anchor", {0.5f, 0.5f}), n.vec2("pos", {}),
                                    n.vec2("size", {1080, 420}));
  kit::label(e, "Title", list, {{0.5f, 1}, {0, -20}, {900, 40}}, "KEYS",
             {kSmall, ui::palette::accent, TextAnchor::MiddleCenter});
  // Rounds up so that three columns are enough: 25 keys give 9 per column, filled 9, 9 and 7. The
  // four keys added above keep this at 2 or more, so the divisions below never meet zero.
  const size_t perColumn = (keys.size() + 2) / 3;
  for (size_t i = 0; i < keys.size(); ++i) {
    // Whole-number division picks the column and the remainder the row: with 9 per column, key 10
    // falls in column 1, row 1, at x 0 and y -103.
    float x = -360 + 360 * float(i / perColumn), y = -66 - 37 * float(i % perColumn);
    kit::label(e, "Key " + keys[i].second, list, {{0.5f, 1}, {x, y}, {350, 37}}, keys[i].first + "  " + keys[i].second,
               {kSmall, ui::palette::ink, TextAnchor::MiddleLeft, false});
  }
  return &list;
}

}  // namespace

// The names are the link between the layout files and the run's members. They are plain strings,
// so the compiler cannot catch a mismatch; rename a target here and in the layouts together.
void publishRunTargets(LayoutTargets& t, PlayController& run) {
  // The cast makes the object's type match the class that the method pointer belongs to.
  t.op("OnBtnClick", static_cast<DrivingScreen&>(run), &DrivingScreen::OnBtnClick);
  t.op("GoToScene", run, &PlayController::GoToScene);
  t.op("IsRestarting", run, &PlayController::IsRestarting);
  t.op("ChangeControlSide", run, &PlayController::ChangeControlSide);
  t.op("SetVehicleControl", run, &PlayController::SetVehicleControl);
  t.op("MiniMapNearOrFarSwitch", run, &PlayController::MiniMapNearOrFarSwitch);
  t.field("FuelPopUp", run.FuelPopUp);
  t.field("FuelPopUpCloseBtn", run.FuelPopUpCloseBtn);
  t.field("RefillAmountText", run.RefillAmountText);
  t.field("FuelRefilledOrNot", run.FuelRefilledOrNot);
  t.field("FuelRefilledOrNOtText", run.FuelRefilledOrNOtText);
  t.field("TotalCashText", run.TotalCashText);
  t.field("PauseBtn", run.PauseBtn);
  t.field("MiniMapBase", run.MiniMapBase);
  t.field("MiniMapBig", run.MiniMapBig);
  t.field("MiniMapBigLocations", run.MiniMapBigLocations);
  t.field("ParkingImage", run.ParkingImage);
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

// The returned builders hold world, start, playPanel and out by reference, so they must not
// outlive any of them. The run is held through a Ref, and the minimap texture is shared.
LayoutKinds runLayoutKinds(PlayController& run, const LocationEntry& start, const WorldTable& world,
                           SceneObject& playPanel, std::shared_ptr<RenderTexture> miniMap, RunPanels& out) {
  Ref<PlayController> screen(run);
  return {{"mapLocations",
           [&world, screen](LayoutBuilder& b, LayoutNode& n, SceneObject& big) {
             return mapLocations(b, n, big, world, *screen);
           }},
          {"miniMapView",
           [miniMap](LayoutBuilder& b, LayoutNode& n, SceneObject& parent) {
             // The element takes its name from the layout node instead of the one it was built
             // with.
             SceneObject& base = buildMiniMapView(b.engine(), parent, miniMap);
             base.setName(n.text("name"));
             return &base;
           }},
          {"jobList",
           [screen, &start, &out](LayoutBuilder& b, LayoutNode& n, SceneObject& card) {
             return jobList(b, n, card, *screen, start, out);
           }},
          {"keyList", [&playPanel](LayoutBuilder& b, LayoutNode& n, SceneObject& section) {
             return keyList(b, n, section, playPanel);
           }}};
}

// Needs a finished DrivingHud: the canvas, both panels, the pedals, arrows and steering are used
// without a null check. The steps depend on each other, so keep their order when adding one.
RunPanels buildRunPanels(Engine& e, PlayController& run, DrivingHud& hud, const LocationEntry& start,
                         const WorldTable& world, std::shared_ptr<RenderTexture> miniMap) {
  RunPanels out;
  buildFuelGauge(e, run, hud);  // the lamp, gauge and engine arrow; the pop-up is the layout's
  LayoutTargets targets;
  publishRunTargets(targets, run);
  // The job list writes its rows into out while the layouts load, so out has to exist before the
  // builders and is complete only after both files.
  const LayoutKinds kinds = runLayoutKinds(run, start, world, *hud.playPanel, std::move(miniMap), out);
  LayoutBuilder builder(e, targets, kinds);
  // Set before the first file is loaded, so both layouts can use the start's name.
  builder.setVariable("start", start.name);
  builder.loadFile(kRunPlayLayout, hud.playPanel);
  buildTransparencyControl(e, *hud.playPanel);  // after the play panel's last element
  builder.loadFile(kRunPanelsLayout, hud.canvas);
  // Read only now, because the field is filled by loading the layouts.
  out.miniMapBase = run.MiniMapBase.get();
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
