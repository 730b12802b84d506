/*
 * Builds the panels of a run on the driving display: fuel pop-up, minimap and big map, job and
 * difficulty choice, pause, job complete and game over. Each builder creates its elements, binds
 * its buttons to the PlayController and stores references in the controller's fields, through
 * which the run later shows, hides and fills them. The DrivingHud must be complete beforehand,
 * since its canvas, play panel and driving controls are dereferenced here. buildRunPanels fixes
 * the order: what adds keyed buttons to the play panel comes before the pause panel, which lists
 * those keys.
 */
#include "content/playmode_panels.h"

#include <algorithm>
#include <map>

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

// Button faces come from the kit's palette, read at each call; `secondary` is the entry the kit
// names `action`. Titles and texts use the constants of ui::palette instead.
const Color& primary() { return kit::palette().accent; }
const Color& secondary() { return kit::palette().action; }
const Color& danger() { return kit::palette().danger; }

// A dimmed layer over the display with a card in it, hidden until shown.
struct Card {
  Vec2 size;
  std::string title;
  float titleWidth = 0;  // 0: the card's width less its margins
  // Opacity of the black layer behind the card. The job choice lowers it to 0.15 so that the cargo
  // preview stays visible.
  float dimming = 0.6f;
  // The point of the screen that `position` is measured from, to the card's middle. The job card,
  // 1060 wide at {0, 0.5} and x 560, spans 30 to 1090 from the left edge.
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{};
};

// Returns the dimming layer, not the card, so switching the result on or off takes both along.
// Content belongs on the card, which card() fetches.
SceneObject& screenPanel(Engine& e, SceneObject& canvas, const std::string& name, const Card& c) {
  SceneObject& dim = kit::overlay(e, name, canvas, Color(0, 0, 0, c.dimming));
  SceneObject& card = ui::panel(e, dim, "Card", c.anchor, c.position, c.size);
  // A 960 wide card gets a 900 wide title unless a width is given.
  float width = c.titleWidth > 0 ? c.titleWidth : c.size.x - 60;
  kit::label(e, "Title", card, {{0.5f, 1}, {0, -56}, {width, 70}}, c.title,
             {ui::type::heading, ui::palette::accent, TextAnchor::MiddleCenter});
  return dim;
}

// Works only on panels made by screenPanel: the child's name must stay "Card" in both places, as
// the result is dereferenced unchecked.
SceneObject& card(SceneObject& panel) { return *panel.findChild("Card"); }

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
  // The shortcut component is there because the style above names a key; a pause button without
  // one would leave nothing to dereference here.
  pause.get<KeyShortcut>()->onFocusLoss = true;
  // bindToScreen takes the action as a string, so a misspelling passes the compiler, unlike the
  // member pointers given to bindClick.
  bindToScreen(pause, run, "OnPause");
  run.PauseBtn = pause.object();
  pause.object().setActive(false);

  SceneObject& base = buildMiniMapView(e, play, std::move(miniMap));
  base.setName("MiniMapBase");
  // MAP and ZOOM hang below the picture: anchored to its bottom edge with their middles 40 under
  // it and 60 high, they leave a gap of 10.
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
  // Starting from reversed extremes lets the first location set all four bounds. With no locations
  // the spans below still come out as 1 and nothing is drawn.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const auto& l : world.locations) {
    minX = std::min(minX, l.center.x), maxX = std::max(maxX, l.center.x);
    minZ = std::min(minZ, l.center.z), maxZ = std::max(maxZ, l.center.z);
  }
  // At least 1, so that a single location, or several in one line, cannot cause a division by
  // zero; they then all sit at the left or bottom edge of the map area.
  float spanX = std::max(1.0f, maxX - minX), spanZ = std::max(1.0f, maxZ - minZ);
  for (const auto& l : world.locations) {
    // Maps the world's x to -330..330 and z to -250..230 around the card's middle. With x running
    // from 0 to 200, a location at 50 lands at -330 + 660 * 50 / 200 = -165.
    Vec2 at{-330 + 660 * (l.center.x - minX) / spanX, -250 + 480 * (l.center.z - minZ) / spanZ};
    kit::label(e, l.name + "Name", big, {{0.5f, 0.5f}, at + Vec2{0, -32}, {250, 40}}, l.name,
               {kSmall, kMuted, TextAnchor::MiddleCenter, false});
    // The marker sits above the location's point and the name below it, with 6 units between them.
    // Markers join MiniMapBigLocations in the order of `world.locations`, so the same index means
    // the same location in both, provided the list was empty before.
    SceneObject& marker = ui::plate(e, big, l.name, {0.5f, 0.5f}, at + Vec2{0, 18}, {170, 48});
    // The plate is dark by default; the amber face is what makes the dark ink of its text
    // readable.
    marker.get<Image>()->color = ui::palette::accent;
    ui::label(e, marker, "Text", "", kSmall, ui::palette::inkDark, TextAnchor::MiddleCenter, true);
    marker.setActive(false);
    run.MiniMapBigLocations.emplace_back(marker);
  }
  Button& close =
      kit::button(e, "CloseMap", big, {{0.5f, 0}, {0, 60}, {240, 76}}, "CLOSE", {secondary(), ui::type::button});
  // The same action as the MAP button, so that one action has to both open and close the map.
  bindToScreen(close, run, "MiniMapBig");
  big.setActive(false);
  run.MiniMapBig = big;

  // The parking fill of a completed job.
  SceneObject& parking = createElement(e, "ParkingImage", *hud.canvas, {0.5f, 0.5f}, {0, 0}, {330, 330});
  Image& fillImage = addImage(parking, ui::palette::chosen, SpriteKind::Rounded);
  // Half of the 330 side, which rounds the square into a disc.
  fillImage.cornerRadius = 165;
  // Keeps the disc from catching clicks meant for what lies under it.
  fillImage.raycastTarget = false;
  fillImage.type = ImageType::Filled;
  fillImage.fillMethod = FillMethod::Radial360;
  fillImage.fillOrigin = 2;
  fillImage.fillAmount = 0;
  // Only the image component is off while its object stays active, so the run shows the fill by
  // enabling the image it holds.
  fillImage.setEnabled(false);
  run.ParkingImage = fillImage;
}

// --- fuel ------------------------------------------------------------------------------

void buildFuel(Engine& e, PlayController& run, DrivingHud& hud) {
  SceneObject& play = *hud.playPanel;
  buildFuelGauge(e, run, hud);

  // A child of the play panel rather than of the canvas: it goes away with the play panel, and the
  // pause panel's key list finds its buttons.
  SceneObject& popUp = ui::panel(e, play, "FuelPopUp", {0.5f, 0.5f}, kPopUpCentre, {820, 330});
  kit::label(e, "Title", popUp, {{0.5f, 1}, {0, -56}, {700, 70}}, "FUEL",
             {ui::type::heading, ui::palette::accent, TextAnchor::MiddleCenter});
  kit::label(e, "Body", popUp, {{0.5f, 1}, {0, -130}, {740, 60}}, "FILL THE TANK TO DRIVE ON",
             {ui::type::body, kMuted, TextAnchor::MiddleCenter, false});
  // The two buttons are 370 wide at -195 and 195, so 20 units lie between them and 30 remain at
  // either side of the card.
  Button& refill = kit::button(e, "RefillFuelTank", popUp, {{0.5f, 0}, {-195, 90}, {370, 96}}, "REFILL WITH 100 GOLD",
                               {primary(), ui::type::button, "1", "1"});
  // The kit's button keeps its label in a child named "Text"; the reference lets the run change
  // the price shown.
  run.RefillAmountText = refill.object().findChild("Text")->get<Text>();
  // Already the smallest size allowed on the display, so a longer wording needs a wider button,
  // not smaller type.
  run.RefillAmountText->fontSize = kSmall;
  bindToScreen(refill, run, "RefillFuelTank");
  Button& video = kit::button(e, "WatchVideoAd", popUp, {{0.5f, 0}, {195, 90}, {370, 96}}, "FREE GOLD VIDEO",
                              {secondary(), ui::type::button, "2", "2"});
  video.object().findChild("Text")->get<Text>()->fontSize = kSmall;
  bindToScreen(video, run, "WatchVideoAd");
  Button& close = ui::iconButton(e, popUp, "FuelPopUpCloseBtn", ui::icons::Close, ui::ButtonRole::Danger, {1, 1},
                                 {-50, -50}, {70, 70});
  // An icon button takes no key when it is built, so it is given one here.
  ui::key(close, "3", "3");
  bindToScreen(close, run, "CloseFuelPopUp");
  // Hidden separately from the pop-up, so showing the pop-up does not bring the close button with
  // it.
  close.object().setActive(false);
  run.FuelPopUpCloseBtn = close.object();
  popUp.setActive(false);
  run.FuelPopUp = popUp;

  // Placed on the canvas and not inside the pop-up, so the message can still be read after the
  // pop-up is hidden.
  SceneObject& result = ui::panel(e, *hud.canvas, "FuelRefilledOrNot", {0.5f, 0.5f}, {0, -190}, {1100, 90});
  run.FuelRefilledOrNOtText = ui::label(e, result, "Text", "", ui::type::body);
  result.setActive(false);
  run.FuelRefilledOrNot = result;
}

// --- the job's choices -------------------------------------------------------------------

constexpr float kFirstJobY = -190;  // the first entry's middle, under the card's top
// Entries are 76 high, which leaves 8 units between them. Changing either number also changes how
// tall the job card must be.
constexpr float kJobStep = 84;

// Adds one job as a clickable row of the job card. `index` counts from 0 and decides the row's
// place, its number and key, and the value passed to SelectJobCargo, so callers must number the
// jobs without gaps.
void buildJobEntry(Engine& e, PlayController& run, SceneObject& c, const JobEntry& job, int index, RunPanels& out) {
  auto cargo = JobDetail::cargoItemNamed(job.cargo);
  // A job table that names an unknown cargo stops the build here, before any part of the entry is
  // created.
  if (!cargo) throw std::runtime_error("job '" + job.title + "' names no cargo kind '" + job.cargo + "'");
  // The third job, index 2, has its middle at -190 - 168 = -358.
  float y = kFirstJobY - kJobStep * float(index);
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
  // Shifted 45 to the right: the details span 95 to 995 of the entry's 1000 units and clear the
  // number plate, which ends at 76.
  SceneObject& details = createElement(e, "JobDetails", entry, {0.5f, 0.5f}, {45, 0}, {900, 76});
  kit::label(e, "JobText", details, {{0, 0.5f}, {200, 0}, {400, 70}}, job.title,
             {kSmall, ui::palette::ink, TextAnchor::MiddleLeft});
  // The two locations and the reward are left empty here; only the title is known as text at this
  // point.
  kit::label(e, "LocationFromText", details, {{0.5f, 0.5f}, {40, 0}, {160, 60}}, "",
             {kSmall, kMuted, TextAnchor::MiddleRight, false});
  kit::label(e, "Arrow", details, {{0.5f, 0.5f}, {140, 0}, {40, 60}}, ">",
             {kSmall, kMuted, TextAnchor::MiddleCenter, false});
  kit::label(e, "LocationToText", details, {{0.5f, 0.5f}, {240, 0}, {160, 60}}, "",
             {kSmall, kMuted, TextAnchor::MiddleLeft, false});
  kit::label(e, "RewardText", details, {{1, 0.5f}, {-60, 0}, {120, 60}}, "",
             {kSmall, ui::palette::accent, TextAnchor::MiddleRight});
  Button& pick = entry.add<Button>();
  // The whole entry is the button, but its state colours go to the frame alone, leaving plate and
  // texts as they are.
  pick.targetGraphic = frame.get<Image>();
  ui::key(pick, std::to_string(index + 1), std::to_string(index + 1));
  // Counts from 0, while the key and the number shown count from 1: key "1" selects job 0.
  pick.bindClick(run, &PlayController::SelectJobCargo, index);
  JobDetail& detail = entry.addWith<JobDetail>([&](JobDetail& d) {
    d.cargoItems = *cargo;
    d.JobReward = job.reward;
  });
  // Details and entries are added in the same order as the indices, so jobDetails[i] belongs to
  // the button that passes i. Inserting or sorting in one place only would select the wrong job.
  run.jobDetails.emplace_back(detail);
  out.jobEntries.push_back(&entry);
}

void buildJobChoice(Engine& e, PlayController& run, DrivingHud& hud, const LocationEntry& start, RunPanels& out) {
  // On the left, so that the cargo preview shows on the right; as tall as its jobs need.
  const std::vector<JobEntry> jobs = jobsCarriedBy(start, GameController::CurrentTrailer);
  // Three jobs need 190 + 252 + 230 = 672, while two come to 588 and get the minimum of 640. The
  // 230 at the end keeps the last entry 74 units clear of ASK FOR MORE JOBS.
  float height = std::max(640.0f, -kFirstJobY + kJobStep * float(jobs.size()) + 230);
  SceneObject& panel = screenPanel(e, *hud.canvas, "JobCargoSelectionPanel",
                                   {{1060, height}, "CHOOSE A CARGO", 0, 0.15f, {0, 0.5f}, {560, 0}});
  SceneObject& c = card(panel);
  kit::label(e, "From", c, {{0.5f, 1}, {0, -118}, {980, 44}}, "JOBS AT " + start.name,
             {kSmall, kMuted, TextAnchor::MiddleCenter, false});
  int index = 0;
  // `index` advances only here, giving entries 0, 1, 2 in the order of `jobs`.
  for (const JobEntry& job : jobs) buildJobEntry(e, run, c, job, index++, out);
  Button& go = kit::button(e, "LetsPlayBtn", c, {{0.5f, 0}, {0, 70}, {360, 90}}, "LET'S PLAY",
                           {primary(), ui::type::button, "Return", "Enter"});
  Button& more = kit::button(e, "RequestMoreJobs", c, {{0.5f, 0}, {0, 170}, {440, 64}}, "ASK FOR MORE JOBS",
                             {secondary(), ui::type::button, "Q", "Q"});
  more.object().findChild("Text")->get<Text>()->fontSize = kSmall;
  bindToScreen(more, run, "requestmorejobitems");
  bindToScreen(go, run, "LetsPlay");
  // Hidden at first, and its Enter key belongs to it; the run shows the button through
  // LetsPlayBtn.
  go.object().setActive(false);
  run.LetsPlayBtn = go.object();
  run.JobCargoSelectionPanel = panel;

  // A panel of its own beside the job choice, with the default dimming and centred, since no
  // preview has to show through.
  SceneObject& mode = screenPanel(e, *hud.canvas, "ModeSelectionPanel", {{1060, 520}, "CHOOSE THE DIFFICULTY"});
  SceneObject& m = card(mode);
  Button& easy = kit::button(e, "EasyMode", m, {{0.5f, 0.5f}, {-250, 0}, {400, 120}}, "EASY",
                             {primary(), ui::type::button, "1", "1"});
  kit::label(e, "EasyNote", m, {{0.5f, 0.5f}, {-250, -110}, {470, 50}}, "THE LOAD IS STRAPPED",
             {kSmall, kMuted, TextAnchor::MiddleCenter, false});
  bindToScreen(easy, run, "EasyMode");
  Button& tough = kit::button(e, "ToughMode", m, {{0.5f, 0.5f}, {250, 0}, {400, 120}}, "TOUGH",
                              {danger(), ui::type::button, "2", "2"});
  kit::label(e, "ToughNote", m, {{0.5f, 0.5f}, {250, -110}, {470, 50}}, "THE LOAD CAN FALL OFF",
             {kSmall, kMuted, TextAnchor::MiddleCenter, false});
  bindToScreen(tough, run, "ToughMode");
  run.ModeSelectionPanel = mode;
}

// --- pause -------------------------------------------------------------------------------------

void jobDescription(Engine& e, PlayController& run, SceneObject& section) {
  // Adds a caption and its value, and appends the value's text to the given list. The fields are
  // lists, so texts already in them are kept and can be filled together with this one. The "-"
  // stands until a value is set.
  auto row = [&](const char* name, const char* title, float y, std::vector<Ref<Text>>& into) {
    kit::label(e, std::string(name) + "Label", section, {{0.5f, 1}, {-200, y}, {360, 56}}, title,
               {kSmall, kMuted, TextAnchor::MiddleRight, false});
    into.push_back(kit::label(e, name, section, {{0.5f, 1}, {210, y}, {420, 56}}, "-",
                              {ui::type::body, ui::palette::ink, TextAnchor::MiddleLeft}));
  };
  row("JobTitleText", "CARGO", -50, run.JobTitleTexts);
  row("FromCountryText", "FROM", -120, run.FromCountryTexts);
  row("ToCountryText", "TO", -190, run.ToCountryTexts);
  row("RewardAmountText", "REWARD (GOLD)", -260, run.RewardAmountText);
}

void controlSection(Engine& e, PlayController& run, SceneObject& section, DrivingHud& hud) {
  kit::label(e, "SideLabel", section, {{0.5f, 1}, {-360, -40}, {300, 60}}, "CONTROL SIDE",
             {kSmall, kMuted, TextAnchor::MiddleRight, false});
  SceneObject& bg = createElement(e, "ControlSideBg", section, {0.5f, 1}, {60, -40}, {300, 66});
  // The sign of x picks the edge: 60 anchors the first mark at the left, -60 the second at the
  // right. Half of x as offset sets a 60 wide mark flush with its edge.
  for (auto [name, x] : {std::pair{"Option (1)", 60.0f}, std::pair{"Option (2)", -60.0f}}) {
    SceneObject& option = createElement(e, name, bg, {x > 0 ? 0.0f : 1.0f, 0.5f}, {x * 0.5f, -26}, {60, 10});
    addImage(option, Color::white(), SpriteKind::Rounded).cornerRadius = 5;
  }
  run.ControlSideBg = bg;
  run.ControlSideText = kit::label(e, "ControlSideText", bg, {{0.5f, 0.5f}, {0, 6}, {180, 50}}, "LEFT",
                                   {kSmall, ui::palette::ink, TextAnchor::MiddleCenter});
  Button& prev = ui::iconButton(e, section, "SideLeft", ui::icons::ArrowLeft, ui::ButtonRole::Secondary, {0.5f, 1},
                                {-140, -40}, {80, 66});
  ui::key(prev, "Left", "Left");
  // The arrows pass a step, -1 or +1, rather than a side, so ChangeControlSide works out the new
  // side from the current one.
  prev.bindClick(run, &PlayController::ChangeControlSide, -1);
  Button& nextSide = ui::iconButton(e, section, "SideRight", ui::icons::ArrowRight, ui::ButtonRole::Secondary,
                                    {0.5f, 1}, {260, -40}, {80, 66});
  ui::key(nextSide, "Right", "Right");
  nextSide.bindClick(run, &PlayController::ChangeControlSide, +1);

  // Builds one control scheme's button and the note under it. `name` forms the object names and is
  // also the argument of SetVehicleControl, so renaming a scheme here changes what the controller
  // receives.
  auto scheme = [&](const char* name, const char* words, const char* keyName, float x) {
    Button& b = kit::button(e, std::string(name) + "Btn", section, {{0.5f, 1}, {x, -135}, {280, 76}}, words,
                            {secondary(), ui::type::button, keyName, keyName});
    // The chosen scheme's button is marked by its shadow (the look kit shows it as chosen).
    b.object().addWith<Shadow>([](Shadow& s) {
      s.effectColor = Color(0, 0, 0, 0.5f);
      s.effectDistance = {4, -4};
    });
    b.bindClick(run, &PlayController::SetVehicleControl, std::string(name));
    // Both notes lie on the same spot, so they would print over each other if shown together; the
    // holder lets the run reach them as a pair.
    SceneObject& holder = createElement(e, std::string(name) + "SidesHolder", section, {0.5f, 1}, {x, -200}, {280, 44});
    kit::label(e, "Left", holder, {{0.5f, 0.5f}, {0, 0}, {280, 44}}, "LEFT SIDE",
               {kSmall, kMuted, TextAnchor::MiddleCenter, false});
    kit::label(e, "Right", holder, {{0.5f, 0.5f}, {0, 0}, {280, 44}}, "RIGHT SIDE",
               {kSmall, kMuted, TextAnchor::MiddleCenter, false});
    return std::pair<Ref<Button>, Ref<SceneObject>>{Ref<Button>(b), Ref<SceneObject>(holder)};
  };
  // The pair is unpacked in the order the lambda returns it, button first and holder second.
  std::tie(run.ArrowsBtn, run.ArrowsSidesHolder) = scheme("Arrows", "ARROWS", "7", -310);
  std::tie(run.SteeringBtn, run.SteeringSidesHolder) = scheme("Steering", "WHEEL", "8", 0);
  std::tie(run.TiltBtn, run.TiltSidesHolder) = scheme("Tilt", "TILT", "9", 310);
  // The control section is where the run gets hold of the driving controls' rectangles. They come
  // from the display built earlier, and each pointer is dereferenced unchecked.
  run.Gas = hud.gas->object().get<RectTransform>();
  run.Handbrake = hud.handbrake->object().get<RectTransform>();
  run.LeftArrow = hud.leftArrow->object().get<RectTransform>();
  run.RightArrow = hud.rightArrow->object().get<RectTransform>();
  run.Steering = *hud.steering;
}

// The desktop keys of the heads-up display, listed on the control section.
void keyList(Engine& e, SceneObject& section, SceneObject& playPanel) {
  // Keyed by the button's object name, so renaming a button elsewhere needs the same change here.
  // A name without an entry is still listed, under its object name.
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
  // ui::keyList finds only keys that sit on buttons, so these four are written out, ahead of the
  // rest.
  keys.insert(keys.begin(),
              {{"W S", "Gas, brake"}, {"A D", "Steer"}, {"I", "Engine"}, {"T", "Uncouple"}});
  SceneObject& list = createElement(e, "KeyList", section, {0.5f, 1}, {0, -450}, {1080, 420});
  kit::label(e, "Title", list, {{0.5f, 1}, {0, -20}, {900, 40}}, "KEYS",
             {kSmall, ui::palette::accent, TextAnchor::MiddleCenter});
  // Rounds up to fill three columns: 25 keys give 27 / 3 = 9, so 9, 9 and 7. The four fixed rows
  // keep it above zero, which the divisions below rely on.
  const size_t perColumn = (keys.size() + 2) / 3;
  for (size_t i = 0; i < keys.size(); ++i) {
    // Whole-number division picks the column and the remainder the row: with 9 per column, key 10
    // goes to column 1, row 1, at x 0 and y -103. The list's 420 units hold ten rows, so more than
    // 30 keys would run past its lower edge.
    float x = -360 + 360 * float(i / perColumn), y = -66 - 37 * float(i % perColumn);
    kit::label(e, "Key " + keys[i].second, list, {{0.5f, 1}, {x, y}, {350, 37}}, keys[i].first + "  " + keys[i].second,
               {kSmall, ui::palette::ink, TextAnchor::MiddleLeft, false});
  }
}

void buildPause(Engine& e, PlayController& run, DrivingHud& hud) {
  // The title is narrowed to 560 because FEEDBACK shares its line: the title ends at 860 from the
  // card's left and the button begins at 900. The default width would run beneath the button.
  SceneObject& panel = screenPanel(e, *hud.canvas, "PausePanel", {{1160, 1040}, "PAUSED", 560});
  SceneObject& c = card(panel);
  Button& job = kit::button(e, "JobDetailsTab", c, {{0.5f, 1}, {-170, -140}, {320, 70}}, "JOB",
                            {secondary(), ui::type::button, "J", "J"});
  bindToScreen(job, run, "JobDetails");
  Button& controls = kit::button(e, "ControlTab", c, {{0.5f, 1}, {170, -140}, {320, 70}}, "CONTROLS",
                                 {secondary(), ui::type::button, "K", "K"});
  bindToScreen(controls, run, "Control");
  SceneObject& description = createElement(e, "PauseJobDescriptionSection", c, {0.5f, 1}, {0, -500}, {1100, 660});
  jobDescription(e, run, description);
  SceneObject& section = createElement(e, "ControlSideSection", c, {0.5f, 1}, {0, -525}, {1100, 710});
  controlSection(e, run, section, hud);
  // Reads the buttons on the play panel as they are now; one added to it later would be missing
  // from the list.
  keyList(e, section, *hud.playPanel);
  // The two sections cover the same area, so only one starts switched on: the job's description.
  section.setActive(false);
  run.PauseJobDescriptionSection = description;
  run.ControlSideSection = section;

  // Escape is also the key of PauseBtn, so one key serves for pausing and resuming.
  Button& resume = kit::button(e, "Resume", c, {{0.5f, 0}, {-350, 65}, {310, 86}}, "RESUME",
                               {primary(), ui::type::button, "Escape", "Esc"});
  bindToScreen(resume, run, "OnResume");
  Button& restart = kit::button(e, "Restart", c, {{0.5f, 0}, {0, 65}, {310, 86}}, "RESTART",
                                {secondary(), ui::type::button, "R", "R"});
  restart.bindClick(run, &PlayController::IsRestarting);
  Button& home =
      kit::button(e, "Home", c, {{0.5f, 0}, {350, 65}, {310, 86}}, "HOME", {danger(), ui::type::button, "H", "H"});
  home.bindClick(run, &PlayController::GoToScene, std::string("GamePlay"));
  Button& feedback = kit::button(e, "Feedback", c, {{1, 1}, {-145, -56}, {230, 64}}, "FEEDBACK",
                                 {secondary(), ui::type::button, "E", "E"});
  feedback.object().findChild("Text")->get<Text>()->fontSize = kSmall;
  bindToScreen(feedback, run, "Feedback");
  run.PausePanel = panel;
}

// --- the end of a job -----------------------------------------------------------------------------

void buildComplete(Engine& e, PlayController& run, DrivingHud& hud) {
  SceneObject& panel = screenPanel(e, *hud.canvas, "CompletePanel", {{960, 780}, "JOB COMPLETE"});
  SceneObject& c = card(panel);
  // Adds a caption on the left and an amount on the right, and returns the amount's text for the
  // controller to fill. It reads "0" until then.
  auto row = [&](const char* name, const char* title, float y, Color color) {
    kit::label(e, std::string(name) + "Label", c, {{0.5f, 1}, {-160, y}, {460, 60}}, title,
               {ui::type::body, kMuted, TextAnchor::MiddleLeft, false});
    return Ref<Text>(kit::label(e, name, c, {{0.5f, 1}, {250, y}, {280, 60}}, "0",
                                {ui::type::heading, color, TextAnchor::MiddleRight}));
  };
  run.GoldRewardedText = row("GoldRewardedText", "JOB REWARD", -160, ui::palette::ink);
  run.RecklessDeductionText = row("RecklessDeductionText", "DEDUCTIONS", -240, ui::palette::warning);
  run.OnTimeBonusText = row("OnTimeBonusText", "ON-TIME BONUS", -320, ui::palette::ink);
  // A thin line at -375 between the last item at -320 and the total at -435, as under a column of
  // figures.
  SceneObject& rule = createElement(e, "Rule", c, {0.5f, 1}, {0, -375}, {780, 4});
  addImage(rule, kMuted, SpriteKind::Solid);
  run.TotalJobGoldText = row("TotalJobGoldText", "TOTAL GOLD", -435, ui::palette::accent);
  Button& home = kit::button(e, "CompleteHome", c, {{0.5f, 0}, {-200, 75}, {340, 90}}, "CONTINUE",
                             {primary(), ui::type::button, "Return", "Enter"});
  // Leaves by the same scene change as HOME on the pause and game-over panels.
  home.bindClick(run, &PlayController::GoToScene, std::string("GamePlay"));
  Button& again = kit::button(e, "CompleteRestart", c, {{0.5f, 0}, {200, 75}, {340, 90}}, "PLAY AGAIN",
                              {secondary(), ui::type::button, "R", "R"});
  again.bindClick(run, &PlayController::IsRestarting);
  run.CompletePanel = panel;
}

// One of the game-over panel's two views: a line of text over a pair of
// buttons, the first the way on, the second the way out.
struct Choice {
  const char* name;
  const char* words;
  // Used both as the key itself and as the hint shown for it, so it has to read well to the
  // player.
  const char* key;
};

struct ChoiceView {
  // Plain pointers to objects that belong to the scene. They serve only while the panel is being
  // built; what the run needs later is stored in its own references.
  SceneObject* view;
  Button* first;
  Button* second;
};

ChoiceView choiceView(Engine& e, SceneObject& card, const char* name, const char* words, float buttonHeight,
                      Choice first, Choice second) {
  SceneObject& view = createElement(e, name, card, {0.5f, 0.5f}, {0, -30}, {900, 400});
  kit::label(e, "Text", view, {{0.5f, 0.5f}, {0, 95}, {840, 110}}, words,
             {ui::type::body, kMuted, TextAnchor::MiddleCenter, false});
  // Makes one button of the pair. With a width of 340 at -200 and 200, the two stand 60 units
  // apart.
  auto make = [&](const Choice& c, float x, const Color& face) {
    return &kit::button(e, c.name, view, {{0.5f, 0.5f}, {x, -70}, {340, buttonHeight}}, c.words,
                        {face, ui::type::button, c.key, c.key});
  };
  // Braced values are evaluated left to right, so the first button is also created first.
  return {&view, make(first, -200, primary()), make(second, 200, danger())};
}

void buildGameOver(Engine& e, PlayController& run, DrivingHud& hud) {
  SceneObject& panel = screenPanel(e, *hud.canvas, "GameOverPanel", {{960, 540}, "CARGO LOST"});
  SceneObject& c = card(panel);
  ChoiceView lost = choiceView(e, c, "GameOverHolder", "THE LOAD HIT THE GROUND. THE JOB IS NOT PAID.", 90,
                               {"TryAgain", "TRY AGAIN", "R"}, {"GameOverHome", "HOME", "H"});
  // TRY AGAIN does not restart the job at once: its action is named after the mode selection, the
  // second view below.
  bindToScreen(*lost.first, run, "ModeSelectionPanel");
  lost.second->bindClick(run, &PlayController::GoToScene, std::string("GamePlay"));
  ChoiceView modes = choiceView(e, c, "GameOverModeSelection", "RESTART THE JOB IN", 110, {"Easy", "EASY", "1"},
                                {"Tough", "TOUGH", "2"});
  // The actions here are "Easy" and "Tough", distinct from "EasyMode" and "ToughMode" of the first
  // difficulty choice; the two pairs are not interchangeable.
  bindToScreen(*modes.first, run, "Easy");
  bindToScreen(*modes.second, run, "Tough");
  // Both views occupy the same place on the card. The loss message is shown first, and the run
  // switches between them through the two references below.
  modes.view->setActive(false);
  run.GameOverPanel = panel;
  run.GameOverHolder = *lost.view;
  run.GameOverModeSelection = *modes.view;
}

}  // namespace

RunPanels buildRunPanels(Engine& e, PlayController& run, DrivingHud& hud, const LocationEntry& start,
                         const WorldTable& world, std::shared_ptr<RenderTexture> miniMap) {
  RunPanels out;
  // Fuel, play extras and the transparency control all come before buildPause, or their keys would
  // be absent from its list.
  buildFuel(e, run, hud);
  // The texture reference is given away here, so `miniMap` is empty for anything added after this
  // line.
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
