/*
 * Builds the home scene's whole interface and hands it to the controller. Each builder creates its
 * panels, stores references to them in the controller's fields and binds the buttons to the
 * controller's methods, which then decide what is shown. The panels share one canvas, with a black
 * fade above it and a top layer above that. The order of the builders matters: the day-and-weather
 * control is placed inside the main screen, and the tutorial notification copies dots that the
 * main screen's menu has stored. Repeated rows and buttons come from small local tables whose
 * member pointers name the controller's fields and methods.
 */
#include "content/home_panels.h"

#include <algorithm>
#include <cctype>

#include "content/day_weather_control.h"
#include "content/job_map.h"
#include "content/tables.h"
#include "content/ui_kit_widgets.h"
#include "content/ui_style.h"
#include "home/GamePlayUIController.h"
#include "home/MainTutorialNotification.h"
#include "home/MyUpgradePrice.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "presentation/TransitionComunicator.h"
#include "presentation/UITransition.h"

namespace ov::content {

namespace {

using kit::Place;
using GP = GamePlayUIController;

const kit::Palette& P() { return kit::palette(); }

std::string upper(std::string s) {
  // std::toupper is undefined for negative values, which a plain char can hold, so every byte is
  // taken as unsigned. Bytes are converted one by one, so a letter stored in several bytes is not
  // treated as a whole.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

Place at(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, position, size}; }
// Positions count from the parent's middle, with y growing upwards: {-135, 0} lies left of it and
// {0, -30} a little below it.
Place centred(Vec2 position, Vec2 size) { return {{0.5f, 0.5f}, position, size}; }

kit::ButtonStyle back() { return {P().panelLight, 30, "Escape", "Esc"}; }
// Without arguments the button gets an empty key and hint, as in the garage; the confirming
// buttons of the job set-up and DRIVE pass Return.
kit::ButtonStyle accent(const std::string& key = "", const std::string& hint = "") {
  return {P().accent, 38, key, hint};
}

// A panel that fills the screen without a picture of its own (the showroom
// stays visible behind it), hidden.
SceneObject& screen(Engine& e, const std::string& name, SceneObject& canvas) {
  SceneObject& o = kit::filling(e, name, canvas);
  o.setActive(false);
  return o;
}

// The panel's parts slide in when it is shown: the header from above, the
// rest from below.
void slideIn(SceneObject& panel, const std::vector<std::pair<SceneObject*, Vec2>>& parts) {
  std::vector<Ref<UITransition>> transitions;
  // Each pair is a part and the position it has while out. The parts must already exist, so
  // callers run slideIn after building the panel's contents.
  for (auto [part, out] : parts) {
    UITransition& t = part->addWith<UITransition>([&](UITransition& u) {
      u.OutPosition = out;
      u.InTransitionEffect = Ease::OutCubic;
      u.OutTransitionEffect = Ease::InCubic;
      u.TransitionTime = 0.35f;
    });
    transitions.emplace_back(t);
  }
  // The communicator sits on the panel itself and gets the list of its parts' transitions, which
  // ties their movement to the panel being shown.
  panel.addWith<TransitionComunicator>([&](TransitionComunicator& c) { c.ChildWithTransitions = transitions; });
}

// A screen title over the showroom, on a plate that keeps it readable
// whatever the sky behind it.
Text& title(Engine& e, SceneObject& parent, const std::string& words, Vec2 position = {0, -70}) {
  // The plate is made before the words because later siblings lie on top of earlier ones; the
  // other way round it would cover them.
  ui::plate(e, parent, "TitlePlate", {0.5f, 1}, position, {1100, 100});
  return kit::label(e, "Title", parent, at({0.5f, 1}, position, {1100, 90}), words, {54, P().text});
}

// Leaves the click unbound: each caller binds BackFrom with the name of the panel being left, such
// as "Truck" or "Settings". The default place is the top left corner; cards inside an overlay pass
// their own.
Button& backButton(Engine& e, SceneObject& parent, Place place = at({0, 1}, {130, -70}, {200, 80})) {
  return kit::button(e, "BackBtn", parent, place, "BACK", back());
}

// --- Main screen -------------------------------------------------------------

Ref<Text> goldReadOut(Engine& e, SceneObject& parent, const std::string& name, Place place, GP* hiddenGold) {
  // Returns the amount's text so that the caller can add it to TotalCashText, the list through
  // which the controller reaches both read-outs. With a null hiddenGold the coin stays a plain
  // picture, as in the garage.
  SceneObject& bar = kit::panel(e, name, parent, place, P().panel);
  SceneObject& coin = kit::element(e, "Coin", bar, at({0, 0.5f}, {50, 0}, {56, 56}));
  addImage(coin, P().gold, SpriteKind::Rounded).cornerRadius = 28;
  if (hiddenGold) {
    // The hidden gold control: the coin itself answers taps.
    Button& tap = coin.add<Button>();
    tap.pressedColor = Color::white();
    tap.bindClick(*hiddenGold, &GP::HiddenGold);
  }
  // The text takes what the coin leaves free. In a bar 380 wide it is 250 wide and centred at 100
  // + 260 * 0.5 = 230, so it runs from 105 to 355, while the coin ends at 78.
  Text& amount = kit::label(e, "TotalCashText", bar, at({0, 0.5f}, {100 + (place.size.x - 120) * 0.5f, 0},
                                                       {place.size.x - 130, place.size.y}),
                            "0", {40, P().gold, TextAnchor::MiddleLeft});
  return Ref<Text>(amount);
}

void buildMainScreen(Engine& e, SceneObject& canvas, GP& ui) {
  SceneObject& main = screen(e, "MainScreenPanel", canvas);
  ui.MainScreenPanel = main;

  SceneObject& header = kit::element(e, "Header", main, at({0.5f, 1}, {0, -80}, {1920, 160}));
  // kit::element was given a single anchor point and a fixed width of 1920. Anchoring to both top
  // corners instead makes the header follow the canvas's width, and the size's x of 0 then means
  // no extra width beyond the anchors.
  header.get<RectTransform>()->anchorMin = {0, 1};
  header.get<RectTransform>()->anchorMax = {1, 1};
  header.get<RectTransform>()->sizeDelta = {0, 160};
  ui::plate(e, header, "TitlePlate", {0, 0.5f}, {290, -10}, {560, 160});
  kit::label(e, "GameTitle", header, at({0, 0.5f}, {290, 12}, {520, 90}), "OSTREVINE", {68, P().accent});
  kit::label(e, "Tagline", header, at({0, 0.5f}, {290, -48}, {520, 40}), "CARGO HAULING",
             {28, P().muted});
  // The read-outs are collected in a list because the garage adds a second one later.
  ui.TotalCashText.push_back(goldReadOut(e, header, "Gold", at({1, 0.5f}, {-230, 0}, {380, 90}), &ui));
  kit::button(e, "FreeCashBtn", header, at({1, 0.5f}, {-560, 0}, {240, 84}), "+25 FREE", {P().ok, 32})
      .bindClick(ui, &GP::FreeCash);

  SceneObject& menu = kit::element(e, "Menu", main, at({0, 0.5f}, {200, 30}, {320, 620}));
  // `op` is the controller's method for the click and `dot` the controller's field that receives
  // the button's notification dot; a null `dot` means the button has none.
  struct Entry { const char* name; const char* words; void (GP::*op)(); Ref<SceneObject> GP::*dot; };
  const Entry entries[] = {
      {"GarageBtn", "GARAGE", &GP::OnGarageClick, &GP::VehicleNoti},
      {"SettingsBtn", "SETTINGS", &GP::OnSettingsClick, &GP::SettingNoti},
      {"FeedbackBtn", "FEEDBACK", &GP::OnFeedbackClick, &GP::FeedbackNoti},
      {"MoreGamesBtn", "MORE GAMES", &GP::OnMoreGamesClick, nullptr},
      {"ShareBtn", "SHARE", &GP::OpenGenericShare, nullptr},
  };
  // Button centres run 250, 132, 14, -104, -222. With a height of 92 that leaves gaps of 26, and
  // the lowest edge, -268, stays inside the menu's half height of 310. Another entry would not fit
  // without a smaller step.
  float y = 250;
  for (const Entry& entry : entries) {
    Button& b = kit::button(e, entry.name, menu, centred({0, y}, {300, 92}), entry.words);
    b.bindClick(ui, entry.op);
    // Writes through the member pointer, so the dot lands in VehicleNoti, SettingNoti or
    // FeedbackNoti. buildHomeInterface reads these three fields afterwards for the tutorial
    // notification.
    if (entry.dot) ui.*entry.dot = kit::dot(e, "Noti", b.object(), {-14, -14});
    y -= 118;
  }

  kit::button(e, "HornBtn", main, at({0, 0}, {130, 80}, {200, 90}), "HORN", {P().panelLight, 32, "H", "H"})
      .bindClick(ui, &GP::PlayHorn);
  kit::button(e, "QuitBtn", main, at({0, 0}, {350, 80}, {200, 90}), "QUIT", {P().danger, 32})
      .bindClick(ui, &GP::QuitGame);
  kit::button(e, "NextBtn", main, at({1, 0}, {-230, 100}, {380, 130}), "DRIVE  >", accent("Return", "Enter"))
      .bindClick(ui, &GP::OnNextClick);
}

// The day-and-weather control of the home scene, as in the sky showcase.
void buildDayAndWeather(Engine& e, SceneObject& canvas, SceneObject& main, const HomeInterfaceOptions& options) {
  // A child of the main screen, so the status is hidden together with it.
  SceneObject& status = kit::panel(e, "DayWeatherStatus", main, at({0.5f, 0}, {0, 190}, {560, 70}), P().panel);
  // Makes one hidden caption. All times share x = -135 and all weathers x = 135, so captions of
  // one group lie exactly on top of each other and can be read only when a single one is active.
  auto indicator = [&](const std::string& name, const std::string& words, float x) {
    Text& t = kit::label(e, name, status, centred({x, 0}, {270, 60}), words, {28, P().text});
    t.object().setActive(false);
    return Ref<SceneObject>(t.object());
  };
  // The order of both tables is binding: buildDayWeatherSystem assigns the indicators by position
  // and throws if there are not exactly 4 times and 8 weathers. Swapping two rows would show the
  // wrong words for a state without any error.
  const char* times[][2] = {{"Noon", "NOON"}, {"Sunset", "SUNSET"}, {"Night", "NIGHT"}, {"Sunrise", "SUNRISE"}};
  const char* weathers[][2] = {{"Clear", "CLEAR"},          {"LightClouds", "LIGHT CLOUDS"},
                               {"MediumClouds", "CLOUDY"},  {"HeavyClouds", "OVERCAST"},
                               {"Foggy", "FOGGY"},          {"LightRain", "LIGHT RAIN"},
                               {"HeavyRain", "HEAVY RAIN"}, {"RainStorm", "STORM"}};
  std::vector<Ref<SceneObject>> timeIndicators, weatherIndicators;
  for (auto& t : times) timeIndicators.push_back(indicator(std::string(t[0]) + "Obj", t[1], -135));
  for (auto& w : weathers) weatherIndicators.push_back(indicator(std::string(w[0]) + "Obj", w[1], 135));

  // These notices hang on the canvas rather than on the main screen, so hiding the main screen
  // does not hide them. Being created after it, they lie over it.
  auto changing = [&](const char* name, const char* words) {
    SceneObject& p = kit::panel(e, name, canvas, centred({0, 0}, {760, 150}), P().panel);
    kit::caption(e, p, words, {42, P().text});
    p.setActive(false);
    return Ref<SceneObject>(p);
  };
  Ref<SceneObject> changingTime = changing("ChangingTimeOfDayPanel", "CHANGING TIME OF DAY...");
  Ref<SceneObject> changingWeather = changing("ChangingWeatherPanel", "CHANGING WEATHER...");

  Button& nextTime = kit::button(e, "NextTimeOfDay", main, at({0.5f, 0}, {-145, 90}, {270, 90}), "TIME OF DAY",
                                 {P().panelLight, 30});
  Button& nextWeather = kit::button(e, "NextWeather", main, at({0.5f, 0}, {145, 90}, {270, 90}), "WEATHER",
                                    {P().panelLight, 30});

  // The indicator lists are local and no longer needed, so they are moved; the vehicle lights come
  // from options, which is const, and cannot be. The two buttons go in as pointers, as the control
  // tests them for null.
  buildDayWeatherSystem(e, {changingTime, changingWeather, std::move(timeIndicators), std::move(weatherIndicators),
                            options.vehicleLights, &nextTime, &nextWeather});
}

// --- Garage ------------------------------------------------------------------

void buildGarage(Engine& e, SceneObject& canvas, GP& ui) {
  // The garage has two footers in one place: the first offers changing or upgrading, the second
  // browses the trucks. The controller gets a reference to each and to the texts, gauges and
  // buttons it has to update for the truck on display.
  SceneObject& garage = screen(e, "TruckUpgradePanel", canvas);
  ui.TruckUpgradePanel = garage;
  SceneObject& top = kit::element(e, "Top", garage, at({0.5f, 1}, {0, -80}, {1600, 120}));
  backButton(e, garage).bindClick(ui, &GP::BackFrom, std::string("Truck"));
  ui.CurrentTruckNmbrText = title(e, top, "QUAD BIKE # 1", {0, -60});
  ui.TotalCashText.push_back(goldReadOut(e, garage, "Gold", at({1, 1}, {-230, -70}, {380, 90}), nullptr));
  kit::button(e, "ScreenshotBtn", garage, at({1, 1}, {-230, -175}, {240, 76}), "PHOTO", {P().panelLight, 28})
      .bindClick(ui, &GP::TTakeScreenshotOfTruck);

  SceneObject& card = kit::panel(e, "Properties", garage, at({0, 0.5f}, {290, 30}, {500, 560}), P().panel);
  kit::label(e, "Heading", card, at({0.5f, 1}, {0, -45}, {460, 60}), "PROPERTIES", {32, P().accent});
  // `text` and `slider` name the controller's fields for one property, and `max` is the upper end
  // of that property's gauge.
  struct Row { const char* words; const char* unit; Ref<Text> GP::*text; Ref<Slider> GP::*slider; float max; };
  // Each slider runs from 0 to the value given here for the whole fleet, so the bars of different
  // trucks can be compared with one another.
  const FleetGauges& full = fleetGauges();
  const Row rows[] = {
      {"WEIGHT", "kg", &GP::TruckWeightText, &GP::TruckWeightSlider, full.TruckWeight},
      {"TOP SPEED", "km/h", &GP::TruckSpeedText, &GP::TruckSpeedSlider, full.TruckSpeed},
      {"TORQUE", "Nm", &GP::TruckTorqueText, &GP::TruckTorqueSlider, full.TruckTorque},
      {"RPM", "rpm", &GP::TruckRpmText, &GP::TruckRpmSlider, full.TruckRpm},
      {"FUEL TANK", "l", &GP::TruckFuelCapacityText, &GP::TruckFuelCapacitySlider, full.TruckFuelCapacity},
  };
  // Row centres run 165, 75, -15, -105, -195. The words sit 20 above a centre and the bar 18 below
  // it, so the last bar is at -213, still inside the card's half height of 280.
  float y = 165;
  for (const Row& row : rows) {
    kit::label(e, std::string(row.words) + " Label", card, centred({-60, y + 20}, {320, 44}), row.words,
               {28, P().muted, TextAnchor::MiddleLeft});
    ui.*row.text = kit::label(e, std::string(row.words) + " Value", card, centred({95, y + 20}, {170, 44}), "0",
                              {30, P().text, TextAnchor::MiddleRight});
    kit::label(e, std::string(row.words) + " Unit", card, centred({220, y + 20}, {64, 44}), row.unit,
               {22, P().muted, TextAnchor::MiddleLeft, false});
    Slider& s = kit::slider(e, std::string(row.words) + " Slider", card, centred({0, y - 18}, {440, 16}), 0, row.max);
    // The bar only displays a figure, so the player must not be able to drag it.
    s.interactable = false;
    ui.*row.slider = s;
    y -= 90;
  }

  // The upgrade view's items lie under the footers: hiding both footers
  // (the upgrade view) uncovers them.
  SceneObject& upgrades = kit::element(e, "UpgradeItems", garage, at({0.5f, 0}, {0, 110}, {960, 150}));
  struct Item { const char* words; int price; };
  const Item items[] = {{"ENGINE", 1500}, {"TYRES", 800}, {"BRAKES", 600}};
  // Cards stand at -320, 0 and 320 and are 300 wide, so they span -470 to 470. The footers are 980
  // wide and 160 high at the same place, enough to cover these 140 high cards entirely.
  float x = -320;
  for (const Item& item : items) {
    SceneObject& card2 = kit::panel(e, item.words, upgrades, centred({x, 0}, {300, 140}), P().panelLight);
    kit::label(e, "Name", card2, centred({0, 30}, {280, 50}), item.words, {32, P().text});
    kit::label(e, "Price", card2, centred({0, -25}, {280, 44}), std::to_string(item.price) + " GOLD - SOON",
               {24, P().gold});
    // The component gets the same number the label shows, so changing a price in the table changes
    // both.
    card2.addWith<MyUpgradePrice>([&](MyUpgradePrice& p) { p.MyPrice = item.price; });
    x += 320;
  }

  const Color solid = P().panel.withAlpha(1);  // the footers hide the upgrade items completely
  SceneObject& first = kit::panel(e, "FooterChangeAndUpgradeTruck", garage, at({0.5f, 0}, {0, 110}, {980, 160}),
                                  solid);
  ui.FooterChangeAndUpgradeTruck = first;
  kit::button(e, "ChangeTruckBtn", first, centred({-235, 0}, {440, 110}), "CHANGE TRUCK", accent())
      .bindClick(ui, &GP::TOnChangeTruckClick);
  kit::button(e, "UpgradeTruckBtn", first, centred({235, 0}, {440, 110}), "UPGRADE TRUCK")
      .bindClick(ui, &GP::TOnUpgradeTruckClick);

  SceneObject& browse = kit::panel(e, "FooterChangeTruck", garage, at({0.5f, 0}, {0, 110}, {980, 160}), solid);
  // The garage opens on the other footer; this one waits until the controller swaps them.
  browse.setActive(false);
  ui.FooterChangeTruck = browse;
  kit::button(e, "PreviousTruckBtn", browse, centred({-385, 0}, {150, 110}), "<",
              {P().panelLight, 56, "Left", "<"})
      .bindClick(ui, &GP::TViewTrucks, -1);
  kit::button(e, "NextTruckBtn", browse, centred({385, 0}, {150, 110}), ">",
              {P().panelLight, 56, "Right", ">"})
      .bindClick(ui, &GP::TViewTrucks, +1);
  // The select button, the SELECTED plate and the buy button fill the same 440 by 110 place. The
  // controller holds a reference to each, so it can switch between them according to the truck
  // being viewed.
  Button& select = kit::button(e, "SelectTruckBtn", browse, centred({0, 0}, {440, 110}), "SELECT", accent());
  select.bindClick(ui, &GP::TSelectThisTruck);
  ui.SelectTruckObj = select.object();
  SceneObject& selected = kit::panel(e, "SelectedTruck", browse, centred({0, 0}, {440, 110}), P().ok);
  kit::caption(e, selected, "SELECTED", {38, P().dark});
  ui.SelectedTruckObj = selected;
  // Its first text is the price; the second says what it is.
  Button& buy = kit::button(e, "BuyWithCashBtn", browse, centred({0, 0}, {440, 110}), "0", {P().gold, 40});
  // Lifts the button's own text by 16 so that the caption at -30 fits below it. The caption is
  // added afterwards, which keeps the price the button's first text.
  buy.object().findChild("Text")->get<RectTransform>()->anchoredPosition = {0, 16};
  kit::label(e, "Caption", buy.object(), centred({0, -30}, {420, 34}), "BUY WITH GOLD", {24, P().dark});
  buy.bindClick(ui, &GP::TPurchaseThisTruckWithCash);
  ui.BuyWithCashObj = buy.object();
  buy.object().setActive(false);

  // The card's out position keeps its resting height of 30, so it travels only sideways: with half
  // its width of 500 added, -700 ends at -450, well past the left edge. The hidden browsing footer
  // gets the same movement as the first.
  slideIn(garage, {{&card, {-700, 30}}, {&first, {0, -400}}, {&browse, {0, -400}}});

  // Hangs on the canvas and is made after the garage, so its dark layer covers the garage and its
  // buttons too.
  SceneObject& popUp = kit::overlay(e, "NotEnoughCurrenyObj", canvas, Color{0, 0, 0, 0.6f});
  ui.NotEnoughCurrenyObj = popUp;
  SceneObject& box = kit::panel(e, "Box", popUp, centred({0, 0}, {760, 360}), P().panelLight);
  kit::label(e, "Heading", box, centred({0, 110}, {700, 70}), "OOPS!", {50, P().danger});
  ui.NotEnoughCurrencyText = kit::label(e, "NotEnoughCurrencyText", box, centred({0, 20}, {700, 80}), "", {40});
  kit::button(e, "OkBtn", box, centred({0, -110}, {260, 90}), "OK", {P().accent, 36, "Escape", "Esc"})
      .bindClick(ui, &GP::BackFrom, std::string("NotEnoughCurrency"));
}

// --- Job set-up ----------------------------------------------------------------

Vec2 mapPosition(const std::string& name, size_t index, size_t count) {
  // The first location with exactly this name decides; the comparison is case-sensitive, so the
  // names in the options must be spelt as in the job map's table.
  for (const auto& l : kJobMapLocations)
    if (name == l.name) return l.position;
  // A location the job map does not place: spread on a ring.
  const float a = 2 * kPi * static_cast<float>(index) / static_cast<float>(std::max<size_t>(count, 1));
  // The index is the place in the whole list, not among the unplaced names. For index 1 of 4 the
  // angle is a quarter turn, which gives {0, 240}; index 0 gives {420, 0}. The count is raised to
  // at least 1, so an empty list cannot cause a division by zero.
  return {420 * std::cos(a), 240 * std::sin(a)};
}

// The map picture both location maps share with the job search.
SceneObject& mapPicture(Engine& e, SceneObject& parent) {
  SceneObject& map = kit::element(e, "Map", parent, centred({0, -30}, kJobMapSize));
  // The blue rectangle is the water; the land is added after it and therefore lies on top.
  addImage(map, {0.35f, 0.55f, 0.75f, 1}, SpriteKind::Rounded).cornerRadius = 24;
  addMapLand(e, map);
  return map;
}

// Both lists follow the order of the names given to locationMap, so entry i of each belongs to the
// same location. The controller's button and highlighting lists depend on that pairing.
struct LocationMap {
  std::vector<Ref<Button>> buttons;
  std::vector<Ref<SceneObject>> markers;
};

// Puts a hidden marker and a button at each location. `finish` chooses the marker's colour,
// whether it carries texts, and which controller method a click calls. Both screens are built from
// the same list of names, so an index means the same location on either.
LocationMap locationMap(Engine& e, SceneObject& panel, GP& ui, const std::vector<std::string>& names, bool finish) {
  SceneObject& map = mapPicture(e, panel);
  // The markers get their own layer, made before the buttons' layer, so that a highlighted ring
  // lies behind its button and not over it.
  SceneObject& markers = kit::element(e, "Markers", map, centred({0, 0}, kJobMapSize));
  SceneObject& buttons = kit::element(e, "Buttons", map, centred({0, 0}, kJobMapSize));
  LocationMap out;
  for (size_t i = 0; i < names.size(); ++i) {
    const Vec2 p = mapPosition(names[i], i, names.size());
    // The marker is 280 by 150 and the button 240 by 74, set 18 lower. The ring therefore shows 20
    // units at each side and leaves a band above the button, where the start or finish text sits
    // at 50.
    SceneObject& marker = kit::element(e, names[i], markers, centred(p, {280, 150}));
    Image& ring = addImage(marker, finish ? P().accent : P().ok, SpriteKind::Rounded);
    ring.cornerRadius = 40;
    // The ring is larger than its button and may reach over the map around it, so it is kept from
    // catching clicks.
    ring.raycastTarget = false;
    if (finish) {
      // Left empty because the same marker can stand for the start or the finish; the words depend
      // on what the player picks.
      kit::label(e, "StartOrFinishText", marker, centred({0, 50}, {260, 44}), "", {30, P().dark});
      // Shows where the button of the start is hidden.
      kit::label(e, "Name", marker, centred({0, -18}, {260, 44}), upper(names[i]), {26, P().dark});
    }
    marker.setActive(false);
    out.markers.emplace_back(marker);
    Button& b = kit::button(e, names[i], buttons, centred({p.x, p.y - 18}, {240, 74}), upper(names[i]),
                            {P().panel, 28});
    b.get<ui::ButtonLook>()->chosen = true;  // the picked place takes no clicks: it reads as chosen
    // The click passes the location's name, not its index, so the name must be one the controller
    // knows.
    if (finish) b.bindClick(ui, &GP::SelectDestination, names[i]);
    else b.bindClick(ui, &GP::SelectLocation, names[i]);
    out.buttons.emplace_back(b);
  }
  return out;
}

// A job set-up screen: the showroom dimmed behind a map, its title on top.
SceneObject& mapScreen(Engine& e, SceneObject& canvas, const std::string& name, const std::string& words) {
  SceneObject& o = screen(e, name, canvas);
  // The image is on the panel object itself, so everything added as a child, title included, is
  // drawn over it. Its alpha of 0.55 lets the showroom show through.
  addImage(o, Color{0.03f, 0.05f, 0.08f, 0.55f}, SpriteKind::Solid);
  title(e, o, words);
  return o;
}

// The step's confirm button, bottom right, hidden until a place is picked.
Ref<SceneObject> confirmButton(Engine& e, SceneObject& panel, const std::string& name, const std::string& words, GP& ui,
                               void (GP::*op)()) {
  Button& b = kit::button(e, name, panel, at({1, 0}, {-230, 90}, {380, 110}), words, accent("Return", "Enter"));
  b.bindClick(ui, op);
  b.object().setActive(false);
  // Hands back the whole object instead of the button, since the controller shows or hides it as a
  // unit.
  return Ref<SceneObject>(b.object());
}

// Builds the four steps of setting up a job: trailer, start, destination and search. Each step is
// a separate hidden panel, and nothing here leads from one to the next; the controller does that
// in the methods bound to the buttons.
void buildJobSetUp(Engine& e, SceneObject& canvas, GP& ui, const HomeInterfaceOptions& options) {
  // Trailer choice: the trailer models stand in the showroom behind it.
  SceneObject& trailers = screen(e, "TrailerSlectionPanel", canvas);
  ui.TrailerSlectionPanel = trailers;
  title(e, trailers, "CHOOSE A TRAILER");
  backButton(e, trailers).bindClick(ui, &GP::BackFrom, std::string("Trailers"));
  kit::button(e, "PreviousTrailerBtn", trailers, at({0, 0.5f}, {130, 0}, {150, 150}), "<",
              {P().panelLight, 60, "Left", "<"})
      .bindClick(ui, &GP::SelectTrailer, -1);
  kit::button(e, "NextTrailerBtn", trailers, at({1, 0.5f}, {-130, 0}, {150, 150}), ">",
              {P().panelLight, 60, "Right", ">"})
      .bindClick(ui, &GP::SelectTrailer, +1);
  kit::button(e, "SelectTrailerBtn", trailers, at({0.5f, 0}, {0, 110}, {480, 120}), "TAKE THIS TRAILER",
              accent("Return", "Enter"))
      .bindClick(ui, &GP::SelectTrailerAndGo);

  SceneObject& start = mapScreen(e, canvas, "LocationPanel", "WHERE DO YOU START?");
  ui.LocationPanel = start;
  backButton(e, start).bindClick(ui, &GP::BackFrom, std::string("Location"));
  // The last argument selects plain start markers and SelectLocation; the destination screen
  // passes true for the labelled ones and SelectDestination.
  LocationMap starts = locationMap(e, start, ui, options.locations, false);
  ui.StartingLocationBtns = starts.buttons;
  ui.StartingLocationHighlighting = starts.markers;
  ui.LocationSelectedBtn = confirmButton(e, start, "LocationSelectedBtn", "CONFIRM START", ui, &GP::LocationSelected);

  SceneObject& finish = mapScreen(e, canvas, "DestinationPanel", "WHERE TO?");
  ui.DestinationPanel = finish;
  backButton(e, finish).bindClick(ui, &GP::BackFrom, std::string("Destination"));
  LocationMap finishes = locationMap(e, finish, ui, options.locations, true);
  ui.DestinationLocationBtns = finishes.buttons;
  ui.DestinationLocationHighlighting = finishes.markers;
  ui.DestinationSelectedBtn = confirmButton(e, finish, "DestinationSelectedBtn", "FIND A JOB", ui,
                                            &GP::DestinationSelected);

  SceneObject& search = mapScreen(e, canvas, "SearchingJobPanel", "SEARCHING FOR A JOB...");
  ui.SearchingJobPanel = search;
  // Made directly because backButton has fixed words. It keeps the usual place and the Escape key,
  // but calls BackToMain, leaving the job set-up altogether instead of going back one step.
  kit::button(e, "BackBtn", search, at({0, 1}, {130, -70}, {200, 80}), "HOME", back())
      .bindClick(ui, &GP::BackToMain);
  SceneObject& holder = kit::element(e, "JobMapHolder", search, centred({0, -30}, kJobMapSize));
  JobMap jobMap = buildJobMap(e, holder);
  ui.JobSearchObj = *jobMap.searchArea;
  // A child of the job-taken stamp, so the button and its Return key come with the stamp and
  // cannot start a job while the search is still running.
  kit::button(e, "LetsPlayBtn", *jobMap.jobTaken, centred({0, -100}, {420, 110}), "START JOB",
              accent("Return", "Enter"))
      .bindClick(ui, &GP::LetsPlay);

  // Only the map moves; the title, plate and buttons stay where they are. The map is looked up by
  // its name, so "Map" in mapPicture must not be renamed alone.
  slideIn(start, {{start.findChild("Map"), {0, -1300}}});
  slideIn(finish, {{finish.findChild("Map"), {0, -1300}}});
}

// --- Settings ----------------------------------------------------------------------

struct StepperRow {
  const char* name;
  const char* words;
  // Called with -1 by the left arrow and +1 by the right one.
  void (GP::*step)(int);
  // The controller's fields that receive this row's state text and, below, its option strip.
  Ref<Text> GP::*text;
  Ref<SceneObject> GP::*strip;
  // How many images the strip gets: 5 for graphics, 2 for effects. It has to agree with the number
  // of states the controller can show for the setting.
  int options;
};

// Builds one settings line and connects it both ways: the arrows call the controller's step
// method, and the text and strip are stored in the controller so that it can show the result. `y`
// is the line's centre inside the section. From left to right the parts end at -240, -125, 85, 175
// and 620, inside the line's half width of 660.
void stepper(Engine& e, SceneObject& section, GP& ui, const StepperRow& row, float y) {
  SceneObject& line = kit::panel(e, row.name, section, centred({0, y}, {1320, 92}), P().panelLight);
  kit::label(e, "Label", line, centred({-440, 0}, {400, 70}), row.words, {32, P().muted, TextAnchor::MiddleLeft});
  kit::button(e, "Left", line, centred({-170, 0}, {90, 72}), "<", {P().action, 44}).bindClick(ui, row.step, -1);
  ui.*row.text = kit::label(e, "StateText", line, centred({-20, 0}, {210, 70}), "", {34, P().text});
  kit::button(e, "Right", line, centred({130, 0}, {90, 72}), ">", {P().action, 44}).bindClick(ui, row.step, +1);
  // The name starts as a plain character pointer, and two of those cannot be added, so one side
  // has to be a std::string.
  ui.*row.strip = kit::optionStrip(e, row.name + std::string("Bg"), line, centred({420, 0}, {400, 26}), row.options);
}

// Every section takes the same place, so only one can be open at a time. Its top edge is at 510 -
// 300 = 210 less the 0 margin of the card, clear of the row of tabs above.
SceneObject& section(Engine& e, const char* name, SceneObject& card) {
  SceneObject& s = kit::element(e, name, card, centred({0, -90}, {1400, 600}));
  return s;
}

// A picture of where the driving buttons sit for one side.
void sidePicture(Engine& e, SceneObject& holder, const char* side) {
  SceneObject& pic = kit::panel(e, side, holder, centred({0, 0}, {300, 150}), P().dark);
  // The words are compared as a std::string because comparing the pointers would compare
  // addresses. Anything other than "Left" gives the right-hand picture.
  const bool left = std::string(side) == "Left";
  // Pedals and steering mirror each other: for the left side the pedals are at -95 and the
  // steering at 95, for the right side the reverse.
  SceneObject& pedals = kit::element(e, "Pedals", pic, centred({left ? -95.0f : 95.0f, -20}, {80, 80}));
  addImage(pedals, P().accent, SpriteKind::Rounded);
  SceneObject& steer = kit::element(e, "Steer", pic, centred({left ? 95.0f : -95.0f, -20}, {80, 80}));
  addImage(steer, P().action, SpriteKind::Rounded);
  kit::label(e, "Caption", pic, centred({0, 50}, {280, 36}), left ? "PEDALS LEFT" : "PEDALS RIGHT", {22, P().muted});
}

// First makes the card with its tabs and an empty section for each, then fills the sections one
// after another. The filling reads the sections back from the controller's fields, so it can only
// follow the loop over the tabs.
void buildSettings(Engine& e, SceneObject& canvas, GP& ui) {
  SceneObject& settings = kit::overlay(e, "SettingsPanel", canvas, Color{0.02f, 0.03f, 0.05f, 0.6f});
  ui.SettingsPanel = settings;
  SceneObject& card = kit::panel(e, "Card", settings, centred({0, -10}, {1500, 940}), P().panel);
  kit::label(e, "Title", card, at({0.5f, 1}, {0, -60}, {800, 80}), "SETTINGS", {52, P().text});
  backButton(e, card, at({0, 1}, {120, -60}, {190, 76})).bindClick(ui, &GP::BackFrom, std::string("Settings"));

  struct Tab { const char* name; const char* words; Ref<Button> GP::*button; Ref<SceneObject> GP::*section; };
  const Tab tabs[] = {{"Display", "DISPLAY", &GP::DisplaySecBtn, &GP::DisplaySec},
                      {"Control", "CONTROLS", &GP::ControlSecBtn, &GP::ControlSec},
                      {"Sound", "SOUND", &GP::SoundSecBtn, &GP::SoundSec},
                      {"Privacy", "PRIVACY", &GP::PrivacySecBtn, &GP::PrivacySec},
                      {"AboutUs", "ABOUT US", &GP::AboutUsSecBtn, &GP::AboutUsSec},
                      {"Reset", "RESET", &GP::ResetSecBtn, &GP::ResetSec}};
  // Tabs are 230 wide and 246 apart, so six of them run from -615 to 615 and end at 730, just
  // inside the card's half width of 750. A seventh needs narrower tabs.
  float x = -615;
  for (const Tab& tab : tabs) {
    Button& b = kit::button(e, std::string(tab.name) + "SecBtn", card, at({0.5f, 1}, {x, -160}, {230, 74}), tab.words,
                            {P().action, 28});
    b.get<ui::ButtonLook>()->chosen = true;  // the open section's tab takes no clicks: it reads as chosen
    // The tab's name is what OpenSettingSec receives, so renaming a tab here also changes the
    // value the controller has to recognise.
    b.bindClick(ui, &GP::OpenSettingSec, std::string(tab.name));
    ui.*tab.button = b;
    // The temporary string lives until the end of this statement, which covers the whole call that
    // uses its characters.
    ui.*tab.section = section(e, (std::string(tab.name) + "Sec").c_str(), card);
    x += 246;
  }

  // Display.
  const StepperRow display[] = {
      {"Graphics", "GRAPHICS", &GP::ChangeGraphics, &GP::GraphicsStateText, &GP::GraphicsBg, 5},
      {"Shadows", "SHADOWS", &GP::ChangeShadows, &GP::ShadowsStateText, &GP::ShadowsBg, 4},
      {"AntiAliasing", "ANTI-ALIASING", &GP::ChangeAntiAliasing, &GP::AntiAliasingStateText, &GP::AntiAliasingBg, 4},
      {"CameraFar", "VIEW DISTANCE", &GP::ChangeCameraFar, &GP::CameraFarText, &GP::CameraFarBg, 3},
      {"Effects", "EFFECTS", &GP::ChangeEffects, &GP::EffectsText, &GP::EffectsBg, 2},
  };
  // Lines are at 230, 118, 6, -106 and -218. With a height of 92 they are 20 apart, and the last
  // ends at -264, inside the section's half height of 300.
  float y = 230;
  for (const StepperRow& row : display) {
    stepper(e, *ui.DisplaySec, ui, row, y);
    y -= 112;
  }

  // Control.
  SceneObject& control = *ui.ControlSec;
  stepper(e, control, ui, {"ControlSide", "CONTROL SIDE", &GP::ChangeControlSide, &GP::ControlSideText,
                           &GP::ControlSideBg, 2},
          230);
  // `control` has two uses: it is the value passed to SetVehicleControl and the beginning of the
  // holder's name. `button` and `sides` are the controller's fields for the type's button and its
  // pair of pictures.
  struct Type { const char* name; const char* words; const char* control; Ref<Button> GP::*button;
                Ref<SceneObject> GP::*sides; float x; };
  const Type types[] = {{"ArrowsBtn", "ARROWS", "Arrows", &GP::ArrowsBtn, &GP::ArrowsSidesHolder, -430},
                        {"SteeringBtn", "STEERING WHEEL", "Steering", &GP::SteeringBtn, &GP::SteeringSidesHolder, 0},
                        {"TiltBtn", "TILT", "Tilt", &GP::TiltBtn, &GP::TiltSidesHolder, 430}};
  for (const Type& t : types) {
    Button& b = kit::button(e, t.name, control, centred({t.x, 90}, {380, 96}), t.words, {P().action, 32});
    // The chosen type takes no clicks and has its drop shadow on: the
    // kit's button look shows it as chosen.
    b.object().addWith<Shadow>([](Shadow& s) {
      s.effectColor = {0, 0, 0, 0.7f};
      s.effectDistance = {6, -6};
    });
    b.bindClick(ui, &GP::SetVehicleControl, std::string(t.control));
    ui.*t.button = b;
    // Each holder stands straight below its button at the same x, so the pictures are read as
    // belonging to that type.
    SceneObject& holder = kit::element(e, std::string(t.control) + "SidesHolder", control,
                                       centred({t.x, -90}, {300, 150}));
    // Both pictures fill the same place in the holder, so they are meant to be shown one at a
    // time, according to the control side.
    sidePicture(e, holder, "Left");
    sidePicture(e, holder, "Right");
    ui.*t.sides = holder;
  }

  // Sound: attenuations in decibels.
  struct Volume { const char* name; const char* words; void (GP::*apply)(float); Ref<Slider> GP::*slider; };
  const Volume volumes[] = {{"MasterVolume", "MASTER", &GP::MasterVolume, &GP::MasterVolumeSlider},
                            {"MusicVolume", "MUSIC", &GP::MusicVolume, &GP::MusicVolumeSlider},
                            {"SfxVolume", "EFFECTS", &GP::SfxVolume, &GP::SfxVolumeSlider}};
  y = 180;
  // The slider listeners outlive this function, so they capture this reference object by value and
  // not the parameter.
  Ref<GP> self(ui);
  for (const Volume& v : volumes) {
    SceneObject& line = kit::panel(e, v.name, *ui.SoundSec, centred({0, y}, {1320, 110}), P().panelLight);
    kit::label(e, "Label", line, centred({-440, 0}, {400, 70}), v.words, {32, P().muted, TextAnchor::MiddleLeft});
    // The scale is in decibels, where 0 leaves the sound unchanged and -80 reduces its amplitude
    // to a ten-thousandth, which is practically silence.
    Slider& s = kit::slider(e, "Slider", line, centred({150, 0}, {760, 30}), -80, 0);
    // Copied out because `v` refers to a local table that is gone by the time the player moves the
    // slider; the listener keeps the member pointer itself.
    auto apply = v.apply;
    s.onValueChanged.add([self, apply](float value) { ((*self).*apply)(value); });
    ui.*v.slider = s;
    y -= 150;
  }

  // Privacy.
  SceneObject& privacy = *ui.PrivacySec;
  kit::label(e, "Text", privacy, centred({0, 170}, {1200, 170}),
             "Rewarded videos can be chosen for you from what you like, or shown without personal data.\n"
             "Your choice applies from the next start.",
             {30, P().text, TextAnchor::MiddleCenter, false});
  // Both choices call the same method, and the text passed is all that tells them apart, so it has
  // to stay in step with what Gdpr compares.
  kit::button(e, "RelevantBtn", privacy, centred({-300, -10}, {520, 100}), "PERSONALISED ADS", {P().ok, 30})
      .bindClick(ui, &GP::Gdpr, std::string("ShowRelevant"));
  kit::button(e, "IrrelevantBtn", privacy, centred({300, -10}, {520, 100}), "NON-PERSONALISED", {P().action, 30})
      .bindClick(ui, &GP::Gdpr, std::string("ShowIrrelevant"));
  kit::button(e, "PrivacyPolicyBtn", privacy, centred({0, -160}, {520, 90}), "PRIVACY POLICY", {P().panelLight, 30})
      .bindClick(ui, &GP::OpenPrivacy);

  // About us.
  SceneObject& about = *ui.AboutUsSec;
  kit::label(e, "Text", about, centred({0, 120}, {1200, 260}),
             "Ostrevine is made by a small team who love long roads, heavy loads and quiet sunsets.\n\n"
             "Questions, ideas or a bug on the road? Write to us.",
             {32, P().text, TextAnchor::MiddleCenter, false});
  kit::button(e, "MailBtn", about, centred({0, -120}, {420, 100}), "MAIL US", accent()).bindClick(ui, &GP::OpenMail);

  // Reset.
  SceneObject& reset = *ui.ResetSec;
  // This text is a promise to the player about what is reset and what stays, so it must be changed
  // together with ResetSettings.
  kit::label(e, "Text", reset, centred({0, 110}, {1200, 160}),
             "Put graphics, controls and sound back to how they were at first.\n"
             "Your gold, trucks and progress stay.",
             {32, P().text, TextAnchor::MiddleCenter, false});
  kit::button(e, "ResetBtn", reset, centred({0, -90}, {420, 100}), "RESET SETTINGS", {P().danger, 32})
      .bindClick(ui, &GP::ResetSettings);
  // The tabs and sections are children of the card, so moving the card alone brings everything in
  // while the dark layer stays still.
  slideIn(settings, {{&card, {0, -1300}}});
}

// --- Feedback, pop-ups, loading ---------------------------------------------------

void buildFeedback(Engine& e, SceneObject& canvas, GP& ui) {
  SceneObject& feedback = kit::overlay(e, "FeedbackPanel", canvas, Color{0.02f, 0.03f, 0.05f, 0.6f});
  ui.FeedbackPanel = feedback;
  SceneObject& card = kit::panel(e, "Card", feedback, centred({0, 0}, {1100, 640}), P().panel);
  kit::label(e, "Title", card, at({0.5f, 1}, {0, -70}, {800, 80}), "FEEDBACK", {52, P().text});
  backButton(e, card, at({0, 1}, {120, -60}, {190, 76})).bindClick(ui, &GP::BackFrom, std::string("Feedback"));
  kit::label(e, "Text", card, centred({0, 90}, {980, 150}),
             "Enjoying the drive? A rating helps other drivers find Ostrevine.\nTrouble on the road? Mail us.",
             {32, P().text, TextAnchor::MiddleCenter, false});
  kit::button(e, "RateBtn", card, centred({-250, -110}, {440, 110}), "RATE US", accent()).bindClick(ui, &GP::GiveFeedback);
  kit::button(e, "MailBtn", card, centred({250, -110}, {440, 110}), "MAIL US").bindClick(ui, &GP::OpenMail);
  kit::button(e, "PrivacyBtn", card, centred({0, -240}, {440, 80}), "PRIVACY POLICY", {P().panelLight, 28})
      .bindClick(ui, &GP::OpenPrivacy);
  slideIn(feedback, {{&card, {0, -1300}}});
}

// Fills the highest canvas with what must stay visible over the fade: the skip button, the reward
// message and the loading screen. All three are stored in the controller, which shows them when
// needed.
void buildTopLayer(Engine& e, SceneObject& top, GP& ui) {
  Button& skip = kit::button(e, "SkipIntroBtn", top, at({1, 0}, {-190, 80}, {280, 90}), "SKIP  >>",
                             {P().panelLight, 32, "Escape", "Esc"});
  skip.bindClick(ui, &GP::SkipIntro);
  skip.object().setActive(false);
  ui.SkipIntroBtn = skip.object();

  SceneObject& reward = kit::panel(e, "RewardedOrNotPanel", top, at({0.5f, 1}, {0, -230}, {900, 230}), P().panelLight);
  reward.setActive(false);
  ui.RewardedOrNotPanel = reward;
  // Title and description start empty because one panel serves both outcomes, rewarded or not.
  ui.RewardedOrNotPanelTitleText = kit::label(e, "Title", reward, centred({0, 55}, {860, 70}), "", {48, P().gold});
  ui.RewardedOrNotPanelDesText = kit::label(e, "Description", reward, centred({0, -40}, {860, 110}), "",
                                            {32, P().text, TextAnchor::MiddleCenter, false});

  // Made last, so the loading screen also covers the skip button and the reward message.
  SceneObject& loading = kit::overlay(e, "LoadingPanel", top, P().backdrop);
  // Forces the backdrop fully opaque whatever alpha the palette gives it, so the scene behind does
  // not show through during loading.
  loading.get<Image>()->color.a = 1;
  ui.LoadingPanel = loading;
  kit::label(e, "Logo", loading, centred({0, 120}, {1000, 120}), "OSTREVINE", {96, P().accent});
  ui.LoadingPanelText = kit::label(e, "LoadingPanelText", loading, centred({0, -20}, {1000, 70}), "", {40, P().text});
  // The bar runs from 0 to 100, so progress has to be set as a percentage and not as a fraction of
  // 1.
  Slider& bar = kit::slider(e, "LoadingSlider", loading, centred({0, -110}, {900, 28}), 0, 100);
  bar.interactable = false;
  ui.LoadingSlider = bar;
}

}  // namespace

// Fills the given controller's fields as it goes and returns only the fade picture; everything
// else is reached through the controller. That object must therefore stay valid while the
// interface is in use, since the buttons call it.
HomeInterface buildHomeInterface(Engine& e, GP& ui, const HomeInterfaceOptions& options) {
  HomeInterface out;
  SceneObject& canvas = createCanvas(e, "HomeCanvas", 0);
  buildMainScreen(e, canvas, ui);
  // Needs MainScreenPanel, which buildMainScreen has just set; called earlier it would dereference
  // an empty reference.
  buildDayAndWeather(e, canvas, *ui.MainScreenPanel, options);
  buildGarage(e, canvas, ui);
  buildJobSetUp(e, canvas, ui, options);
  buildSettings(e, canvas, ui);
  buildFeedback(e, canvas, ui);

  // The orders 0, 10 and 20 put the fade above all ordinary panels and below the top layer. The
  // gaps leave room for a canvas in between.
  SceneObject& fade = createCanvas(e, "FadeCanvas", 10);
  fade.setActive(false);
  ui.FadeCanvas = fade;
  SceneObject& black = kit::filling(e, "Fade", fade);
  // The picture covers the whole screen, so it is kept from catching clicks meant for the panels
  // beneath it.
  addImage(black, Color::black(), SpriteKind::Solid).raycastTarget = false;
  out.fadeImage = &black;

  SceneObject& top = createCanvas(e, "HomeTopCanvas", 20);
  buildTopLayer(e, top, ui);

  // Copies the three dots out of the controller, so it has to come after buildMainScreen; before
  // that the fields would still be empty.
  e.createObject("MainTutorialNotification").addWith<MainTutorialNotification>([&](MainTutorialNotification& n) {
    n.VehicleNoti = ui.VehicleNoti;
    n.SettingNoti = ui.SettingNoti;
    n.FeedbackNoti = ui.FeedbackNoti;
  });
  return out;
}

}  // namespace ov::content
