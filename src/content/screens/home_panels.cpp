/*
 * Turns the home layout file into live panels and ties them to the home controller.
 * buildHomeInterface first publishes the controller's fields and operations by name, then loads
 * the layout. The loader calls the element builders here for the kinds that homeLayoutKinds
 * registers, and they bind what they make back to those names. Steps that read bound references,
 * such as the gauge scales, the fade check, the day-and-weather system and the tutorial
 * notification, therefore come after the load. The location maps and their roads share one frame
 * and one box, so that markers land on the drawn roads.
 */
#include "content/screens/home_panels.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "content/components/location_map_route.h"
#include "content/components/stamp_title.h"
#include "content/components/trailer_choice_mark.h"
#include "content/kit/ui_kit_widgets.h"
#include "content/kit/ui_style.h"
#include "content/screens/day_weather_control.h"
#include "content/screens/job_map.h"
#include "content/screens/road_map.h"
#include "content/tables/tables.h"
#include "home/GamePlayUIController.h"
#include "home/MainTutorialNotification.h"
#include "home/MyUpgradePrice.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace ov::content {

namespace {

using kit::Place;
using GP = GamePlayUIController;

// Short name for the kit's palette, returned by reference, so colours are read from it at the
// moment an element is built.
const kit::Palette& P() { return kit::palette(); }

// Works on its own copy, byte by byte. The lambda takes unsigned char because std::toupper is
// undefined for negative values, which a plain char can hold for bytes above 127.
std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Position counts from the middle of the parent, so {0, 0} puts the element in its centre.
Place centred(Vec2 position, Vec2 size) { return {{0.5f, 0.5f}, position, size}; }
// Reads anchor, position and size from the layout node. A node that gives none of them lands in
// the middle of its parent at the caller's default size.
Place placeOf(LayoutNode& n, Vec2 size) {
  return {n.vec2("anchor", {0.5f, 0.5f}), n.vec2("pos", {}), n.vec2("size", size)};
}

// A gold read-out: a coin and the amount. With "tap", the coin itself is
// the hidden gold control.
SceneObject& goldReadOut(LayoutBuilder& b, LayoutNode& n, SceneObject& parent) {
  // The amount takes what the coin leaves free. At the default width of 380 the coin covers 22 to
  // 78, and the label is centred at 100 + 260 * 0.5 = 230 with a width of 250, so it runs from 105
  // to 355. A layout that narrows the bar has to leave more than 130 units, or the label's width
  // drops to nothing.
  Engine& e = b.engine();
  const Place place = placeOf(n, {380, 90});
  SceneObject& bar = kit::panel(e, n.text("name"), parent, place, P().panel);
  SceneObject& coin = kit::element(e, "Coin", bar, {{0, 0.5f}, {50, 0}, {56, 56}});
  addImage(coin, P().gold, SpriteKind::Rounded).cornerRadius = 28;
  // The coin becomes a button just when the node has "tap". The pressed colour is set to white so
  // that a press does not tint the coin, which keeps the control hidden.
  if (n.has("tap")) {
    Button& tap = coin.add<Button>();
    tap.pressedColor = Color::white();
    b.bindClick(n, tap, "tap", "tapArg");
  }
  Text& amount = kit::label(e, "TotalCashText", bar,
                            {{0, 0.5f}, {100 + (place.size.x - 120) * 0.5f, 0}, {place.size.x - 130, place.size.y}},
                            "0", {40, P().gold, TextAnchor::MiddleLeft});
  // Binds the label's object under the name in "bindText", so the layout decides which controller
  // field receives this read-out.
  b.bind(n, "bindText", amount.object());
  return bar;
}

// A garage upgrade card: name, price and the price it is sold at.
SceneObject& upgradeCard(LayoutBuilder& b, LayoutNode& n, SceneObject& parent) {
  // The price goes two ways, into the label's words and into the MyUpgradePrice component, both
  // from the one number in the layout. A missing price counts as 0; a negative one is refused
  // before the card is created. The texts keep 10 units free on either side: a card 300 wide gives
  // them 280.
  Engine& e = b.engine();
  const std::string words = n.requiredText("text");
  const int price = n.whole("price", 0);
  if (price < 0) n.fail("'price' must not be negative");
  const Place place = placeOf(n, {300, 140});
  SceneObject& card = kit::panel(e, n.text("name"), parent, place, P().panelLight);
  const float inner = place.size.x - 20;
  kit::label(e, "Name", card, centred({0, 30}, {inner, 50}), words, {32, P().text});
  kit::label(e, "Price", card, centred({0, -25}, {inner, 44}), std::to_string(price) + " GOLD - SOON", {24, P().gold});
  card.addWith<MyUpgradePrice>([&](MyUpgradePrice& p) { p.MyPrice = price; });
  return card;
}

// Gives a location's place relative to the map's middle. A name the world table knows is projected
// with the same frame and box that locationMap gives to addRoadMap, so the two must change
// together. Other names go on an ellipse with half-axes 420 and 240: index 1 of 4 has the angle pi
// / 2 and lands at (0, 240). The max keeps a count of 0 from dividing by zero.
Vec2 mapPosition(const std::string& name, size_t index, size_t count) {
  const WorldTable& world = worldTable();
  if (const LocationEntry* l = world.location(name)) return locationsFrame(world).inBox(l->center, {0, 0}, kJobMapPlaces);
  // A location the job map does not place: spread on a ring.
  const float a = 2 * kPi * static_cast<float>(index) / static_cast<float>(std::max<size_t>(count, 1));
  return {420 * std::cos(a), 240 * std::sin(a)};
}

// The destination map's route between the START and FINISH markers, over
// the roads and under the markers, with its length just below the map.
void addRoute(Engine& e, SceneObject& map, SceneObject& roads, SceneObject& markers, const MapFrame& frame) {
  // The line is parented to the roads object, which locationMap creates before the markers, and
  // that is what puts it between the two.
  Image& line = addRouteLine(e, roads, "Route", 10, P().accent);
  // The plate hangs below the map: its centre is 44 under the lower edge and it is 56 high, so 16
  // units stay free between them. It starts hidden, because its label is empty until there is a
  // route to measure.
  SceneObject& plate = kit::panel(e, "RouteLength", map, centred({0, -kJobMapSize.y * 0.5f - 44}, {520, 56}), P().panel);
  Text& length = kit::label(e, "Text", plate, centred({0, 0}, {500, 50}), "", {30, P().text});
  plate.setActive(false);
  markers.addWith<LocationMapRoute>([&](LocationMapRoute& r) {
    // Takes the children that exist at this moment, in the order they were created. addRoute must
    // therefore run after the loop in locationMap that makes the markers; a marker added later
    // would not be part of the route component's list.
    for (size_t i = 0; i < markers.transform().childCount(); ++i)
      r.markers.emplace_back(markers.transform().child(i)->object());
    r.line = line;
    r.length = length;
    r.lengthPlate = plate;
    r.frame = frame;
  });
}

// A location map: the map picture the job search shares, a marker and a
// button per location of the world (the button calls "click" with the
// location's name), the finish map's markers with their start-or-finish
// text.
SceneObject& locationMap(LayoutBuilder& b, LayoutNode& n, SceneObject& panel, const std::vector<std::string>& names) {
  // Both the starting map and the finish map come from here, told apart by the node's "finish"
  // flag, which picks the ring colour, adds the marker texts and adds the route. Creation order is
  // drawing order: land, roads, markers, then buttons, so the buttons lie over the markers and
  // take the clicks.
  Engine& e = b.engine();
  const bool finish = n.flag("finish", false);
  const std::string op = n.requiredText("click");
  SceneObject& map = kit::element(e, n.text("name"), panel, placeOf(n, kJobMapSize));
  addImage(map, {0.35f, 0.55f, 0.75f, 1}, SpriteKind::Rounded).cornerRadius = 24;
  addMapLand(e, map);
  // One frame serves the roads and the route; mapPosition computes the same one from the same
  // world table. A different frame in one of these places would shift the markers off the roads.
  const MapFrame frame = locationsFrame(worldTable());
  SceneObject& roads = addRoadMap(e, map, worldTable(), frame, {0, 0}, kJobMapPlaces, {});
  SceneObject& markers = kit::element(e, "Markers", map, centred({0, 0}, kJobMapSize));
  SceneObject& buttons = kit::element(e, "Buttons", map, centred({0, 0}, kJobMapSize));
  for (size_t i = 0; i < names.size(); ++i) {
    // Marker and button of a location are placed from the same point and bound in the same pass.
    // Both therefore reach their targets in the order of `names`, which the header gives as the
    // world table's order, and index i means the same place in either.
    const Vec2 p = mapPosition(names[i], i, names.size());
    SceneObject& marker = kit::element(e, names[i], markers, centred(p, {280, 150}));
    Image& ring = addImage(marker, finish ? P().accent : P().ok, SpriteKind::Rounded);
    ring.cornerRadius = 40;
    // The ring is decoration, 280 by 150 and so larger than the 240 by 74 button; without this it
    // would take part in pointer hits around the button.
    ring.raycastTarget = false;
    if (finish) {
      // Sits clear of the button drawn over the marker: the button is centred 18 below the point
      // and reaches 19 above it, while this text starts at 28. It is left empty here, as which end
      // of the route a place is depends on what the player picks.
      kit::label(e, "StartOrFinishText", marker, centred({0, 50}, {260, 44}), "", {30, P().dark});
      // Shows where the button of the start is hidden.
      kit::label(e, "Name", marker, centred({0, -18}, {260, 44}), upper(names[i]), {26, P().dark});
    }
    // Markers start hidden, as no place is picked when the map is built. They are still bound, so
    // the controller can switch them on.
    marker.setActive(false);
    b.bind(n, "bindMarkers", marker);
    Button& button = kit::button(e, names[i], buttons, centred({p.x, p.y - 18}, {240, 74}), upper(names[i]),
                                 {P().panel, 28});
    button.get<ui::ButtonLook>()->chosen = true;  // the picked place takes no clicks: it reads as chosen
    b.bindClick(n, button, op, names[i]);
    b.bind(n, "bindButtons", button.object());
  }
  // Has to follow the loop, since it collects the finished markers.
  if (finish) addRoute(e, map, roads, markers, frame);
  return map;
}

// The job map (job_map.h) with the elements of "stampChildren" on its
// "job taken" stamp.
SceneObject& jobMap(LayoutBuilder& b, LayoutNode& n, SceneObject& parent) {
  // buildJobMap makes the map under its own name; it is renamed afterwards to the name the layout
  // gives. The search area and the "job taken" stamp it hands back are then filled from the node:
  // the first is bound to a controller field, the second becomes the parent of "stampChildren".
  JobMap map = buildJobMap(b.engine(), parent);
  map.map->setName(n.text("name"));
  b.bind(n, "bindSearch", *map.searchArea);
  b.children(n, "stampChildren", *map.jobTaken);
  // "titleWhenFound": the panel's "Title" (a sibling of the map's holder)
  // reads it while the stamp shows.
  if (n.has("titleWhenFound")) {
    // The title is looked up while the map is being built, so it must already exist: the layout
    // has to create "Title" before the map's holder. A missing panel, a missing title or a title
    // without a text all end in the same layout error.
    Transform* panel = parent.transform().parent();
    Transform* title = panel ? panel->find("Title") : nullptr;
    Text* text = title ? title->object().get<Text>() : nullptr;
    if (!text) n.fail("'titleWhenFound' needs a label 'Title' beside the map's holder");
    map.jobTaken->addWith<StampTitle>([&](StampTitle& s) {
      s.title = *text;
      // The words the title has now are kept as the searching text, so the layout's own wording
      // for "Title" is used while no job is found and is not repeated in this node.
      s.searching = text->text;
      s.found = n.requiredText("titleWhenFound");
    });
  }
  return *map.map;
}

// A key of a side picture: a rounded block with an icon on it.
void pictureKey(Engine& e, SceneObject& pic, const std::string& name, Vec2 at, Vec2 size, Color face,
                const std::string& icon, Color ink) {
  SceneObject& block = kit::element(e, name, pic, centred(at, size));
  addImage(block, face, SpriteKind::Rounded);
  // Icons are square and take three quarters of the block's shorter side, so they fit tall keys as
  // well: a 56 by 76 key gets a 42 unit icon, the 80 by 80 wheel gets 60.
  const float side = std::min(size.x, size.y) * 0.75f;
  ui::icon(e, block, "Icon", icon, {0.5f, 0.5f}, {0, 0}, {side, side}, ink);
}

// A picture of where the driving controls of one control scheme ("scheme":
// Arrows, Steering or Tilt) sit for one side ("Left", "Right"): the pedals on
// that side, and on the other the scheme's own steering: two arrow keys, a
// wheel, or a phone tipped left and right.
SceneObject& sidePicture(LayoutBuilder& b, LayoutNode& n, SceneObject& holder) {
  // Name and scheme are checked before an element is created. The name does double duty: it is the
  // object's name and also selects the side the pedals go to.
  Engine& e = b.engine();
  const std::string side = n.text("name");
  if (side != "Left" && side != "Right") n.fail("a side picture is named Left or Right");
  const std::string scheme = n.requiredText("scheme");
  if (scheme != "Arrows" && scheme != "Steering" && scheme != "Tilt")
    n.fail("a side picture's 'scheme' is Arrows, Steering or Tilt");
  SceneObject& pic = kit::panel(e, side, holder, centred({0, 0}, {300, 150}), P().dark);
  const bool left = side == "Left";
  // Steering mirrors the pedals about the middle. For "Left" the pedals are at -80 and the
  // steering at 80; each group is 120 wide, so it spans 20 to 140 from the centre and stays inside
  // the half-width of 150.
  const float pedalsX = left ? -80.0f : 80.0f, steerX = -pedalsX;
  SceneObject& pedals = kit::element(e, "Pedals", pic, centred({pedalsX, -20}, {120, 80}));
  pictureKey(e, pedals, "Brake", {-30, 0}, {56, 76}, P().accent, "BrakePedal", P().dark);
  pictureKey(e, pedals, "Gas", {30, 0}, {56, 76}, P().accent, "GasPedal", P().dark);
  SceneObject& steer = kit::element(e, "Steer", pic, centred({steerX, -20}, {120, 80}));
  if (scheme == "Arrows") {
    pictureKey(e, steer, "Left", {-30, 0}, {56, 76}, P().action, "ArrowLeft", P().text);
    pictureKey(e, steer, "Right", {30, 0}, {56, 76}, P().action, "ArrowRight", P().text);
  } else if (scheme == "Steering") {
    pictureKey(e, steer, "Wheel", {0, 0}, {80, 80}, P().action, "SteeringWheel", P().text);
  } else {
    // What remains after the two tests is Tilt, since other schemes were refused above. The phone
    // reaches 22 to either side and the arrows start at 27, which leaves a gap of 5.
    SceneObject& phone = kit::element(e, "Phone", steer, centred({0, 0}, {44, 76}));
    addImage(phone, P().action, SpriteKind::Rounded);
    ui::icon(e, steer, "TipLeft", "ArrowLeft", {0.5f, 0.5f}, {-44, 0}, {34, 34}, P().text);
    ui::icon(e, steer, "TipRight", "ArrowRight", {0.5f, 0.5f}, {44, 0}, {34, 34}, P().text);
  }
  kit::label(e, "Caption", pic, centred({0, 50}, {280, 36}), left ? "PEDALS LEFT" : "PEDALS RIGHT", {22, P().muted});
  return pic;
}

// The trailer choice's mark: the name of the trailer on display over a strip
// of one dot per trailer, the one on display in the chosen colour.
SceneObject& trailerChoice(LayoutBuilder& b, LayoutNode& n, SceneObject& parent, std::function<int()> current) {
  // `current` comes in by value and is moved into the mark, so the component owns the function it
  // asks for the trailer on display and does not depend on the caller's copy.
  Engine& e = b.engine();
  const Vec2 size = n.vec2("size", {480, 110});
  SceneObject& holder = kit::element(e, n.text("name"), parent,
                                     {n.vec2("anchor", {0.5f, 0.5f}), n.vec2("pos", {}), size});
  Text& name = kit::label(e, "Name", holder, centred({0, 22}, {size.x, 60}), "", {40, P().text});
  std::vector<std::string> names;
  for (const TrailerEntry& t : trailerTable()) names.push_back(upper(t.name));
  // One dot per trailer, counted before the names are moved into the mark below; after that move
  // the vector's size could no longer be relied on.
  SceneObject& strip = kit::optionStrip(e, "Strip", holder, centred({0, -34}, {size.x * 0.6f, 22}),
                                        static_cast<int>(names.size()));
  holder.addWith<TrailerChoiceMark>([&](TrailerChoiceMark& m) {
    m.current = std::move(current);
    m.names = std::move(names);
    m.name = name;
    m.strip = strip;
    m.chosen = ui::palette::chosen;
    m.other = P().action;
  });
  return holder;
}

}  // namespace

// Fills the name table that the layout's "bind" and click entries are resolved against. Fields are
// given by reference and are written while the layout loads, so `ui`, `dayWeather` and `out` must
// stay alive and in place until the load is done. The strings are the layout's vocabulary:
// changing one means changing the layout files that use it, whereas the C++ member behind it can
// be renamed freely.
void publishHomeTargets(LayoutTargets& t, GP& ui, DayWeatherControl& dayWeather, HomeInterface& out) {
  // Home screen and navigation.
  t.field("LoadingPanel", ui.LoadingPanel);
  t.field("MainScreenPanel", ui.MainScreenPanel);
  t.field("SettingsPanel", ui.SettingsPanel);
  t.field("FeedbackPanel", ui.FeedbackPanel);
  t.field("LoadingPanelText", ui.LoadingPanelText);
  t.field("TotalCashText", ui.TotalCashText);
  t.field("LoadingSlider", ui.LoadingSlider);
  t.field("FadeCanvas", ui.FadeCanvas);
  t.field("VehicleNoti", ui.VehicleNoti);
  t.field("SettingNoti", ui.SettingNoti);
  t.field("FeedbackNoti", ui.FeedbackNoti);
  t.field("SkipIntroBtn", ui.SkipIntroBtn);
  t.field("RewardedOrNotPanel", ui.RewardedOrNotPanel);
  t.field("RewardedOrNotPanelTitleText", ui.RewardedOrNotPanelTitleText);
  t.field("RewardedOrNotPanelDesText", ui.RewardedOrNotPanelDesText);
  // Operations pair a name with a member function of this one controller. A layout node names the
  // operation for its click, and where it takes an argument, that is given beside it or by the
  // element builder, as locationMap does with the location's name.
  t.op("OnSettingsClick", ui, &GP::OnSettingsClick);
  t.op("OnGarageClick", ui, &GP::OnGarageClick);
  t.op("OnFeedbackClick", ui, &GP::OnFeedbackClick);
  t.op("BackFrom", ui, &GP::BackFrom);
  t.op("BackToMain", ui, &GP::BackToMain);
  t.op("QuitGame", ui, &GP::QuitGame);
  t.op("SkipIntro", ui, &GP::SkipIntro);
  t.op("UpdateCash", ui, &GP::UpdateCash);
  t.op("FreeCash", ui, &GP::FreeCash);
  t.op("PlayHorn", ui, &GP::PlayHorn);
  t.op("HiddenGold", ui, &GP::HiddenGold);
  t.op("GiveFeedback", ui, &GP::GiveFeedback);
  t.op("OnMoreGamesClick", ui, &GP::OnMoreGamesClick);
  t.op("OpenPrivacy", ui, &GP::OpenPrivacy);
  t.op("OpenGenericShare", ui, &GP::OpenGenericShare);
  t.op("OpenMail", ui, &GP::OpenMail);
  t.op("Gdpr", ui, &GP::Gdpr);
  // Job set-up.
  t.field("SearchingJobPanel", ui.SearchingJobPanel);
  t.field("JobSearchObj", ui.JobSearchObj);
  t.field("LocationPanel", ui.LocationPanel);
  t.field("DestinationPanel", ui.DestinationPanel);
  t.field("LocationSelectedBtn", ui.LocationSelectedBtn);
  t.field("DestinationSelectedBtn", ui.DestinationSelectedBtn);
  t.field("TrailerSlectionPanel", ui.TrailerSlectionPanel);
  t.field("StartingLocationBtns", ui.StartingLocationBtns);
  t.field("DestinationLocationBtns", ui.DestinationLocationBtns);
  t.field("StartingLocationHighlighting", ui.StartingLocationHighlighting);
  t.field("DestinationLocationHighlighting", ui.DestinationLocationHighlighting);
  t.op("OnNextClick", ui, &GP::OnNextClick);
  t.op("SelectTrailer", ui, &GP::SelectTrailer);
  t.op("SelectTrailerAndGo", ui, &GP::SelectTrailerAndGo);
  t.op("SelectLocation", ui, &GP::SelectLocation);
  t.op("LocationSelected", ui, &GP::LocationSelected);
  t.op("SelectDestination", ui, &GP::SelectDestination);
  t.op("DestinationSelected", ui, &GP::DestinationSelected);
  t.op("LetsPlay", ui, &GP::LetsPlay);
  // Garage.
  t.field("NotEnoughCurrenyObj", ui.NotEnoughCurrenyObj);
  t.field("NotEnoughCurrencyText", ui.NotEnoughCurrencyText);
  t.field("TruckUpgradePanel", ui.TruckUpgradePanel);
  t.field("FooterChangeAndUpgradeTruck", ui.FooterChangeAndUpgradeTruck);
  t.field("FooterChangeTruck", ui.FooterChangeTruck);
  t.field("TruckWeightSlider", ui.TruckWeightSlider);
  t.field("TruckSpeedSlider", ui.TruckSpeedSlider);
  t.field("TruckTorqueSlider", ui.TruckTorqueSlider);
  t.field("TruckRpmSlider", ui.TruckRpmSlider);
  t.field("TruckFuelCapacitySlider", ui.TruckFuelCapacitySlider);
  t.field("SelectTruckObj", ui.SelectTruckObj);
  t.field("SelectedTruckObj", ui.SelectedTruckObj);
  t.field("BuyWithCashObj", ui.BuyWithCashObj);
  t.field("TruckSpeedText", ui.TruckSpeedText);
  t.field("TruckTorqueText", ui.TruckTorqueText);
  t.field("TruckRpmText", ui.TruckRpmText);
  t.field("TruckFuelCapacityText", ui.TruckFuelCapacityText);
  t.field("TruckWeightText", ui.TruckWeightText);
  t.field("CurrentTruckNmbrText", ui.CurrentTruckNmbrText);
  t.op("TOnChangeTruckClick", ui, &GP::TOnChangeTruckClick);
  t.op("TOnUpgradeTruckClick", ui, &GP::TOnUpgradeTruckClick);
  t.op("TViewTrucks", ui, &GP::TViewTrucks);
  t.op("TSelectThisTruck", ui, &GP::TSelectThisTruck);
  t.op("TPurchaseThisTruckWithCash", ui, &GP::TPurchaseThisTruckWithCash);
  t.op("TTakeScreenshotOfTruck", ui, &GP::TTakeScreenshotOfTruck);
  // Settings.
  t.field("DisplaySec", ui.DisplaySec);
  t.field("ControlSec", ui.ControlSec);
  t.field("SoundSec", ui.SoundSec);
  t.field("PrivacySec", ui.PrivacySec);
  t.field("AboutUsSec", ui.AboutUsSec);
  t.field("ResetSec", ui.ResetSec);
  t.field("DisplaySecBtn", ui.DisplaySecBtn);
  t.field("ControlSecBtn", ui.ControlSecBtn);
  t.field("SoundSecBtn", ui.SoundSecBtn);
  t.field("PrivacySecBtn", ui.PrivacySecBtn);
  t.field("AboutUsSecBtn", ui.AboutUsSecBtn);
  t.field("ResetSecBtn", ui.ResetSecBtn);
  t.field("GraphicsStateText", ui.GraphicsStateText);
  t.field("GraphicsBg", ui.GraphicsBg);
  t.field("ShadowsStateText", ui.ShadowsStateText);
  t.field("ShadowsBg", ui.ShadowsBg);
  t.field("AntiAliasingStateText", ui.AntiAliasingStateText);
  t.field("AntiAliasingBg", ui.AntiAliasingBg);
  t.field("CameraFarText", ui.CameraFarText);
  t.field("CameraFarBg", ui.CameraFarBg);
  t.field("EffectsText", ui.EffectsText);
  t.field("EffectsBg", ui.EffectsBg);
  t.field("ControlSideText", ui.ControlSideText);
  t.field("ControlSideBg", ui.ControlSideBg);
  t.field("ArrowsBtn", ui.ArrowsBtn);
  t.field("SteeringBtn", ui.SteeringBtn);
  t.field("TiltBtn", ui.TiltBtn);
  t.field("ArrowsSidesHolder", ui.ArrowsSidesHolder);
  t.field("SteeringSidesHolder", ui.SteeringSidesHolder);
  t.field("TiltSidesHolder", ui.TiltSidesHolder);
  t.field("MasterVolumeSlider", ui.MasterVolumeSlider);
  t.field("MusicVolumeSlider", ui.MusicVolumeSlider);
  t.field("SfxVolumeSlider", ui.SfxVolumeSlider);
  t.op("OpenSettingSec", ui, &GP::OpenSettingSec);
  t.op("ChangeGraphics", ui, &GP::ChangeGraphics);
  t.op("ChangeShadows", ui, &GP::ChangeShadows);
  t.op("ChangeAntiAliasing", ui, &GP::ChangeAntiAliasing);
  t.op("ChangeCameraFar", ui, &GP::ChangeCameraFar);
  t.op("ChangeEffects", ui, &GP::ChangeEffects);
  t.op("ChangeControlSide", ui, &GP::ChangeControlSide);
  t.op("SetVehicleControl", ui, &GP::SetVehicleControl);
  t.op("MasterVolume", ui, &GP::MasterVolume);
  t.op("MusicVolume", ui, &GP::MusicVolume);
  t.op("SfxVolume", ui, &GP::SfxVolume);
  t.op("ResetSettings", ui, &GP::ResetSettings);
  // The day-and-weather control's parts (its buttons step the sky system).
  t.field("ChangingTimeOfDayPanel", dayWeather.changingTimeOfDayPanel);
  t.field("ChangingWeatherPanel", dayWeather.changingWeatherPanel);
  t.field("TimeOfDayIndicators", dayWeather.timeOfDayIndicators);
  t.field("WeatherIndicators", dayWeather.weatherIndicators);
  t.field("NextTimeOfDay", dayWeather.nextTimeOfDay);
  t.field("NextWeather", dayWeather.nextWeather);
  // The intro timeline's fade.
  t.field("FadeImage", out.fadeImage);
}

LayoutKinds homeLayoutKinds(const HomeInterfaceOptions& options) {
  // Copied so that the builder functions own the names and the returned kinds do not depend on how
  // long `options` lives. The trailer function is captured by copy for the same reason.
  const std::vector<std::string> names = options.locations;
  return {{"goldReadOut", [](LayoutBuilder& b, LayoutNode& n, SceneObject& p) { return &goldReadOut(b, n, p); }},
          {"upgradeCard", [](LayoutBuilder& b, LayoutNode& n, SceneObject& p) { return &upgradeCard(b, n, p); }},
          {"locationMap", [names](LayoutBuilder& b, LayoutNode& n, SceneObject& p) -> SceneObject* {
             return &locationMap(b, n, p, names);
           }},
          {"jobMap", [](LayoutBuilder& b, LayoutNode& n, SceneObject& p) { return &jobMap(b, n, p); }},
          {"sidePicture", [](LayoutBuilder& b, LayoutNode& n, SceneObject& p) { return &sidePicture(b, n, p); }},
          {"trailerChoice", [current = options.trailerOnDisplay](LayoutBuilder& b, LayoutNode& n, SceneObject& p) {
             return &trailerChoice(b, n, p, current);
           }}};
}

HomeInterface buildHomeInterface(Engine& e, GP& ui, const HomeInterfaceOptions& options) {
  HomeInterface out;
  DayWeatherControl dayWeather;
  dayWeather.vehicleLights = options.vehicleLights;
  LayoutTargets targets;
  // Must come before the load, which looks the names up. `dayWeather` and `out` are still empty
  // here and are filled through these targets.
  publishHomeTargets(targets, ui, dayWeather, out);
  HomeInterfaceOptions withTrailer = options;
  // A caller may supply its own source for the trailer mark; otherwise the controller's
  // CurrentTrailer is used. The function outlives this call inside the mark, so it holds a Ref and
  // answers 0 once the controller is gone.
  if (!withTrailer.trailerOnDisplay)
    withTrailer.trailerOnDisplay = [controller = Ref<GP>(ui)] { return controller ? controller->CurrentTrailer : 0; };
  const LayoutKinds kinds = homeLayoutKinds(withTrailer);
  LayoutBuilder(e, targets, kinds).loadFile(kHomeLayout);
  // The garage gauges' full scales are the fleet table's, which refuses a truck above one.
  const FleetGauges& full = fleetGauges();
  // Read after the load, because the load is what sets these sliders on the controller. A slider
  // the layout does not bind is null and is skipped in the loop.
  const std::pair<Slider*, float> gauges[] = {{ui.TruckWeightSlider.get(), full.TruckWeight},
                                              {ui.TruckSpeedSlider.get(), full.TruckSpeed},
                                              {ui.TruckTorqueSlider.get(), full.TruckTorque},
                                              {ui.TruckRpmSlider.get(), full.TruckRpm},
                                              {ui.TruckFuelCapacitySlider.get(), full.TruckFuelCapacity}};
  for (auto [gauge, scale] : gauges)
    if (gauge) gauge->maxValue = scale;
  // The intro's fade needs an object that carries an Image. Checking right after the load reports
  // a wrong layout here, with the file's name, and not later when the intro plays.
  if (!out.fadeImage || !out.fadeImage->get<Image>())
    throw LayoutError(std::string("ui/") + kHomeLayout + ": (file): no image is bound to FadeImage");
  // By now the layout has set the control's panels, indicators and buttons, and the vehicle lights
  // were put in before. The struct is moved away and must not be used below this line.
  buildDayWeatherSystem(e, std::move(dayWeather));

  // Takes the three notification references from the controller, so it too depends on the load
  // having bound them.
  e.createObject("MainTutorialNotification").addWith<MainTutorialNotification>([&](MainTutorialNotification& n) {
    n.VehicleNoti = ui.VehicleNoti;
    n.SettingNoti = ui.SettingNoti;
    n.FeedbackNoti = ui.FeedbackNoti;
  });
  return out;
}

}  // namespace ov::content
