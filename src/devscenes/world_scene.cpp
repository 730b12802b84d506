// The World showcase: a small yard that a truck drives round on its own. It
// passes a village shown only while the truck is near it, a wood loaded from
// resources while it is inside its zone, and route pieces that the minimap
// shows greyed once passed. The truck starts at one of the yard's starting
// points; one of the depot's finish points is lit. A trailer parked in the
// yard carries a cargo that can be switched between every kind, in easy and
// tough mode, and tipped.
#include <cmath>
#include <memory>

#include "content/assets/cargo_models.h"
#include "content/assets/vehicle_resources.h"
#include "content/kit/kit.h"
#include "content/kit/ui_style.h"
#include "content/screens/minimap_view.h"
#include "devscenes/developer_scenes.h"
#include "devscenes/world_showcase.h"
#include "devscenes/yard_driver.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "world/EnvToggle.h"
#include "world/MiniMapFollower.h"
#include "world/ObjectsToggle.h"
#include "world/SetLayer.h"
#include "world/ToggleFinishPoint.h"
#include "world/ToggleMiniMap.h"
#include "world/ToggleStartingPoint.h"
#include "world/VehicleCargoSetup.h"

namespace ov::content {

namespace {

constexpr int kMiniMapLayer = layers::kMiniMap;            // route pieces, drawn by the minimap only
constexpr int kRouteProbeLayer = layers::kMiniMapProbe;   // the truck's probes that reach route pieces
// The route has 20 pieces, so this gives two probes for each; check it again if the loop gets
// longer.
constexpr int kRouteProbes = 40;
// Half the sides of the loop, a 60 by 40 rectangle round the origin. Lanes, zones, starting points
// and route are all placed from these two values.
constexpr float kYardHalfX = 30, kYardHalfZ = 20;

// Puts the parent last so that it can be left out for a top-level object.
SceneObject& mesh(Engine& e, const std::string& name, MeshKind kind, Vec3 at, Vec3 size, Color color,
                  Transform* parent = nullptr) {
  return part(e, parent, name, kind, at, size, color);
}

// The corners in driving order, starting along +x. The first isn't repeated at the end, so code
// walking the sides must wrap round. The truck's driver and the route arrows both use this list,
// which keeps them on the same path.
std::vector<Vec3> yardLoop() {
  return {{-kYardHalfX, 0, -kYardHalfZ}, {kYardHalfX, 0, -kYardHalfZ}, {kYardHalfX, 0, kYardHalfZ}, {-kYardHalfX, 0, kYardHalfZ}};
}

void buildGround(Engine& e) {
  SceneObject& ground = mesh(e, "Ground", MeshKind::Plane, {0, 0, 0}, {160, 1, 160}, {0.38f, 0.55f, 0.3f});
  ground.get<MeshRenderer>()->castShadows = false;
  // The box is scaled along with the ground, so a unit cube covers the whole plane. Its centre
  // half a unit down puts its top face at 0, level with the visible surface.
  ground.addWith<BoxCollider>([](BoxCollider& b) {
    b.size = {1, 1, 1};
    b.center = {0, -0.5f, 0};
  });
  // The paved lane of the loop.
  const Color asphalt{0.3f, 0.3f, 0.32f};
  // The south and north lanes are 68 long, from -34 to 34, and so include the corners of the loop.
  mesh(e, "Lane South", MeshKind::Plane, {0, 0.01f, -kYardHalfZ}, {2 * kYardHalfX + 8, 1, 8}, asphalt);
  mesh(e, "Lane North", MeshKind::Plane, {0, 0.01f, kYardHalfZ}, {2 * kYardHalfX + 8, 1, 8}, asphalt);
  // Raised by 0.002 over the other two lanes, because they overlap at the corners and equal
  // heights would flicker.
  mesh(e, "Lane East", MeshKind::Plane, {kYardHalfX, 0.012f, 0}, {8, 1, 2 * kYardHalfZ}, asphalt);
  mesh(e, "Lane West", MeshKind::Plane, {-kYardHalfX, 0.012f, 0}, {8, 1, 2 * kYardHalfZ}, asphalt);
  // Fills the inside of the loop exactly: 52 by 32 reaches the lanes' inner edges at 26 and 16. It
  // lies slightly lower than the lanes.
  mesh(e, "Yard", MeshKind::Plane, {0, 0.008f, 0}, {2 * kYardHalfX - 8, 1, 2 * kYardHalfZ - 8}, {0.55f, 0.52f, 0.46f});
}

SceneObject& buildTruck(Engine& e) {
  SceneObject& truck = e.createObject("Truck");
  truck.setTag("Player");
  truck.addWith<BoxCollider>([](BoxCollider& b) {
    b.size = {2.4f, 2.6f, 6};
    // The box spans heights 0.2 to 2.8, which keeps it clear of the ground's collider.
    b.center = {0, 1.5f, 0};
  });
  truck.addWith<Rigidbody>([](Rigidbody& r) {
    // A kinematic body isn't moved by gravity or collisions, so they can't knock the truck off its
    // path.
    r.isKinematic = true;
    r.mass = 6000;
  });
  Transform* t = &truck.transform();
  mesh(e, "Chassis", MeshKind::Box, {0, 0.9f, 0}, {2.3f, 0.5f, 6}, {0.2f, 0.2f, 0.22f}, t);
  mesh(e, "Cab", MeshKind::Box, {0, 2.0f, 1.9f}, {2.3f, 1.9f, 2.0f}, {0.85f, 0.2f, 0.15f}, t);
  mesh(e, "Windscreen", MeshKind::Box, {0, 2.4f, 2.91f}, {2.0f, 0.8f, 0.04f}, {0.3f, 0.45f, 0.6f}, t);
  mesh(e, "Box", MeshKind::Box, {0, 2.1f, -1.2f}, {2.3f, 2.1f, 3.6f}, {0.92f, 0.92f, 0.88f}, t);
  // One front axle under the cab and two at the back; the truck faces +z. The roll of 90 degrees
  // turns the upright cylinders into wheels.
  for (float z : {2.0f, -0.6f, -2.1f})
    for (float x : {-1.15f, 1.15f}) mesh(e, "Wheel", MeshKind::Cylinder, {x, 0.5f, z}, {1, 0.35f, 1}, {0.08f, 0.08f, 0.08f}, t)
                                        .transform().setLocalEulerAngles({0, 0, 90});
  // Probes that the minimap's route pieces take away one by one.
  for (int i = 0; i < kRouteProbes; ++i) {
    SceneObject& probe = e.createObject("MiniMapProbe (" + std::to_string(i) + ")", t);
    probe.setLayer(kRouteProbeLayer);
    // All the probes sit on one point in the truck, so those that remain still reach the next
    // piece in the same place, however many are gone.
    probe.transform().setLocalPosition({0, 0.5f, 0});
    probe.addWith<SphereCollider>([](SphereCollider& s) {
      s.radius = 0.5f;
      // Triggers report an overlap without pushing, so the probes don't disturb the truck or the
      // pieces.
      s.isTrigger = true;
    });
  }
  truck.addWith<YardDriver>([](YardDriver& d) { d.waypoints = yardLoop(); });
  return truck;
}

void buildVillage(Engine& e) {
  // The zone lies along the east lane and is 2 * 20 - 6 = 34 long, a little shorter than that side
  // of the loop.
  SceneObject& zone = triggerZone(e, nullptr, "Village", {kYardHalfX, 0, 0}, 0, {12, 6, 2 * kYardHalfZ - 6});
  zone.add<ObjectsToggle>();
  SceneObject& houses = e.createObject("Houses", &zone.transform());
  // An offset of 12 puts the houses at x 42. They are 6 wide, so their near walls at 39 clear the
  // lane's outer edge at 34.
  houses.transform().setLocalPosition({12, -3, 0});
  const Color walls[] = {{0.9f, 0.85f, 0.7f}, {0.8f, 0.6f, 0.45f}, {0.7f, 0.75f, 0.8f}};
  for (int i = 0; i < 3; ++i) {
    // The houses stand at z -10, 0 and 10; each is 7 deep, which leaves 3 between them.
    float z = -10.0f + i * 10;
    mesh(e, "House", MeshKind::Box, {0, 2, z}, {6, 4, 7}, walls[i], &houses.transform());
    mesh(e, "Roof", MeshKind::Wedge, {-1.5f, 5, z}, {3, 2, 7}, {0.6f, 0.2f, 0.15f}, &houses.transform())
        .transform().setLocalEulerAngles({0, 90, 0});
    mesh(e, "Roof", MeshKind::Wedge, {1.5f, 5, z}, {3, 2, 7}, {0.6f, 0.2f, 0.15f}, &houses.transform())
        .transform().setLocalEulerAngles({0, -90, 0});
  }
  // Only the houses are switched off. The zone itself must stay active, or its trigger couldn't
  // notice the truck.
  houses.setActive(false);
}

void registerWood(Engine& e) {
  // Registering builds nothing: the trees are made when the resource is asked for, and each run of
  // this function makes a new set. It uses the engine it is handed and captures nothing.
  e.registerResource("GamePlay/Wood", [](Engine& en) -> SceneObject& {
    SceneObject& wood = en.createObject("Trees");
    // The wood is centred at z 34, beyond the north lane's outer edge at 24.
    wood.transform().setPosition({0, 0, kYardHalfZ + 14});
    for (int i = 0; i < 14; ++i) {
      // Trees run from x -24 to 24.1 in steps of 3.7, while z cycles through -3, 1 and 5. The
      // crown's green follows the same cycle, so each of the three rows has its own shade.
      float x = -24 + static_cast<float>(i) * 3.7f, z = (i % 3) * 4.0f - 3;
      SceneObject& tree = en.createObject("Tree", &wood.transform());
      tree.transform().setLocalPosition({x, 0, z});
      mesh(en, "Trunk", MeshKind::Cylinder, {0, 1.5f, 0}, {0.5f, 3, 0.5f}, {0.4f, 0.27f, 0.15f}, &tree.transform());
      mesh(en, "Crown", MeshKind::Sphere, {0, 4.2f, 0}, {3.2f, 3.8f, 3.2f}, {0.15f, 0.42f + 0.04f * (i % 3), 0.18f},
           &tree.transform());
    }
    wood.setActive(false);  // the zone switches it on
    return wood;
  });
}

void buildWoodZone(Engine& e) {
  // Registered before the zone exists, so the wood is available by the time the zone's EnvToggle
  // can ask for it.
  registerWood(e);
  SceneObject& zone = triggerZone(e, nullptr, "Wood", {0, 0, kYardHalfZ}, 0, {2 * kYardHalfX - 10, 6, 8});
  zone.add<EnvToggle>();
}

ToggleStartingPoint& buildStartingPoints(Engine& e) {
  SceneObject& all = e.createObject("StartingPoint");
  SceneObject& yard = e.createObject("Yard", &all.transform());
  // Switched off before the toggle is added, so that the toggle doesn't start work while its list
  // is still empty; the loop below fills it.
  yard.setActive(false);
  auto& toggle = yard.add<ToggleStartingPoint>();
  // Positions along the south lane, 16 apart. The yaw of 90 degrees below faces each point along
  // +x, the way the loop leaves its first corner.
  const float xs[] = {-20, -4, 12};
  for (int i = 0; i < 3; ++i) {
    SceneObject& point = e.createObject("Start (" + std::to_string(i) + ")", &yard.transform());
    point.transform().setPosition({xs[i], 0, -kYardHalfZ});
    point.transform().setEulerAngles({0, 90, 0});
    point.setActive(false);
    SceneObject& ring = mesh(e, "StartMarker", MeshKind::Cylinder, {0, 0.05f, 0}, {7, 0.05f, 7}, {0.2f, 0.9f, 0.3f},
                             &point.transform());
    ring.get<MeshRenderer>()->material().unlit = true;
    // The marker has its own switch, so activating a starting point doesn't by itself show the
    // ring.
    ring.setActive(false);
    toggle.MyStartingPoints.emplace_back(point);
  }
  return toggle;
}

SceneObject& buildDestination(Engine& e) {
  SceneObject& depot = e.createObject("Depot");
  depot.setActive(false);  // the run opens it once the trailer is coupled
  std::vector<Ref<SceneObject>> points;
  // Both spots are at x -40, so their tiles, 4 to each side, end at -36 and stay off the west
  // lane, whose outer edge is -34.
  const Vec3 spots[] = {{-kYardHalfX - 10, 0, kYardHalfZ}, {-kYardHalfX - 10, 0, -4}};
  for (int i = 0; i < 2; ++i) {
    SceneObject& finish = e.createObject("Finish (" + std::to_string(i) + ")", &depot.transform());
    finish.setTag("FinishPoint");
    finish.transform().setPosition(spots[i]);
    // Sixteen tiles of 2 by 2 at offsets -3, -1, 1 and 3 make an 8 by 8 square. An odd sum of row
    // and column gives a dark tile, so neighbours differ.
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col)
        mesh(e, "Tile", MeshKind::Box, {-3 + col * 2.0f, 0.03f, -3 + row * 2.0f}, {2, 0.06f, 2},
             (row + col) % 2 ? Color{0.1f, 0.1f, 0.1f} : Color{0.95f, 0.95f, 0.95f}, &finish.transform());
    // The posts stand just outside the tiles' edge at 4, and the banner, 8.6 wide, reaches over
    // both.
    for (float x : {-4.2f, 4.2f})
      mesh(e, "Post", MeshKind::Cylinder, {x, 2, 0}, {0.3f, 4, 0.3f}, {0.95f, 0.8f, 0.1f}, &finish.transform());
    mesh(e, "Banner", MeshKind::Box, {0, 4, 0}, {8.6f, 0.8f, 0.1f}, {0.95f, 0.8f, 0.1f}, &finish.transform());
    finish.setActive(false);
    points.emplace_back(finish);
  }
  // The component is added after the loop so that it receives the complete list of points.
  depot.addWith<ToggleFinishPoint>([&](ToggleFinishPoint& t) { t.MyFinishPoints = points; });
  return depot;
}

// Route arrows along the loop, on the minimap's layer.
void buildRoute(Engine& e) {
  Material ahead{"MiniMapBase", {0.1f, 0.6f, 1.0f, 1}, {0.05f, 0.3f, 0.5f, 1}, true};
  Material passed{"MinimapDestination", {0.55f, 0.55f, 0.55f, 1}, Color::black(), true};
  SceneObject& route = e.createObject("MiniMapRoute");
  auto loop = yardLoop();
  int index = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    // The remainder wraps the last corner back to the first, which closes the loop.
    Vec3 from = loop[i], to = loop[(i + 1) % loop.size()];
    Vec3 dir = (to - from).normalized();
    // Yaw is measured from +z, so x is the first argument: a side along +x gives 90 degrees and
    // one along +z gives 0.
    float yaw = std::atan2(dir.x, dir.z) * kRadToDeg;
    // One piece for every 10 units, with any remainder dropped: sides of 60 and 40 give 6 and 4,
    // or 20 in all.
    int pieces = static_cast<int>((to - from).length() / 10);
    for (int k = 0; k < pieces; ++k) {
      // Centres start 5 in from the corner, so a side of 60 has them at 5, 15 and on to 55. Pieces
      // 8 long leave gaps of 2.
      Vec3 at = from + dir * (5 + 10.0f * k);
      SceneObject& piece = mesh(e, "RoutePiece (" + std::to_string(index++) + ")", MeshKind::Box, {at.x, 0.3f, at.z},
                                {3, 0.2f, 8}, ahead.color, &route.transform());
      piece.transform().setLocalEulerAngles({0, yaw, 0});
      // Triggers let the truck drive through the arrows.
      piece.addWith<BoxCollider>([](BoxCollider& b) { b.isTrigger = true; });
      piece.add<SetLayer>();
      piece.addWith<ToggleMiniMap>([&](ToggleMiniMap& t) {
        t.MiniMapBase = ahead;
        t.MinimapDestination = passed;
      });
    }
  }
}

// Plain pointers to parts of the trailer, handed to WorldShowcase. They own nothing and hold only
// while the trailer exists.
struct Trailer {
  VehicleCargoSetup* setup;
  SceneObject* holder;
  SceneObject* bed;
};

Trailer buildTrailer(Engine& e) {
  SceneObject& trailer = e.createObject("Trailer");
  trailer.transform().setPosition({-6, 0, 2});
  trailer.transform().setEulerAngles({0, 90, 0});
  Transform* t = &trailer.transform();
  // The bed is a separate object with its own body. Deck, rails and cargo hang from it, wheels and
  // hitch from the trailer, so the bed can tip while the rest stays put.
  SceneObject& bed = e.createObject("Bed", t);
  bed.transform().setLocalPosition({0, 1.1f, 0});
  bed.addWith<Rigidbody>([](Rigidbody& r) {
    r.isKinematic = true;
    r.mass = 3000;
  });
  bed.addWith<BoxCollider>([](BoxCollider& b) {
    // Collider and deck share one size and centre. At 0.3 thick and 0.15 down, their top lies at
    // the bed's origin, where cargo at local height 0 rests, with a margin of 0.1 on each side.
    // Change both together.
    b.size = {kCargoBedSize.x + 0.2f, 0.3f, kCargoBedSize.z + 0.2f};
    b.center = {0, -0.15f, 0};
  });
  mesh(e, "Deck", MeshKind::Box, {0, -0.15f, 0}, {kCargoBedSize.x + 0.2f, 0.3f, kCargoBedSize.z + 0.2f},
       {0.45f, 0.35f, 0.25f}, &bed.transform());
  for (float x : {-1.25f, 1.25f})
    mesh(e, "Rail", MeshKind::Box, {x, 0.05f, 0}, {0.08f, 0.12f, kCargoBedSize.z + 0.2f}, {0.2f, 0.2f, 0.22f},
         &bed.transform());
  for (float z : {-1.6f, -0.4f})
    for (float x : {-1.1f, 1.1f})
      mesh(e, "Wheel", MeshKind::Cylinder, {x, 0.5f, z}, {1, 0.3f, 1}, {0.08f, 0.08f, 0.08f}, t)
          .transform().setLocalEulerAngles({0, 0, 90});
  mesh(e, "Hitch", MeshKind::Box, {0, 0.8f, 3.4f}, {0.3f, 0.2f, 1.2f}, {0.2f, 0.2f, 0.22f}, t);
  // An empty holder under the bed, so whatever is attached to it tips along with the bed.
  SceneObject& holder = e.createObject("Cargo", &bed.transform());
  SceneObject& preview = e.createObject("CargoSelectionCamera", t);
  preview.transform().setLocalPosition({6, 6, -6});
  preview.transform().setLocalEulerAngles({35, -45, 0});
  preview.setActive(false);
  auto& setup = trailer.addWith<VehicleCargoSetup>([&](VehicleCargoSetup& s) { s.CargoSelectionCamera = preview; });
  return {&setup, &holder, &bed};
}

// Anchor and pivot are the same point, so the position is the distance between matching corners of
// panel and parent: {0, 0} with {30, 30} leaves 30 at the left and below.
SceneObject& panelAt(Engine& e, const char* name, SceneObject& parent, Vec2 anchor, Vec2 at, Vec2 size, Color color) {
  SceneObject& o = createElement(e, name, parent);
  auto* rt = o.get<RectTransform>();
  rt->setAnchor(anchor);
  rt->pivot = anchor;
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  o.addWith<Image>([&](Image& i) {
    i.sprite = SpriteKind::Rounded;
    i.cornerRadius = 16;
    i.color = color;
  });
  return o;
}

Text& label(Engine& e, const char* name, SceneObject& parent, const std::string& text, float size) {
  return ui::label(e, parent, name, text, size, ui::palette::ink, TextAnchor::MiddleCenter, true);
}

// Half the size is added because ui::button takes the centre: {20, 20} with size {120, 110}
// becomes {80, 75}.
Button& button(Engine& e, const char* name, SceneObject& parent, Vec2 at, Vec2 size, const std::string& caption) {
  // Placed by its lower left corner, as the panel's layout gives it.
  Button& b = ui::button(e, parent, name, caption, ui::ButtonRole::Secondary, {0, 0}, at + size * 0.5f, size);
  // Relies on ui::button calling its caption child "Text"; the lookup is used unchecked, so a
  // renamed child would break it.
  b.object().findChild("Text")->get<Text>()->fontSize = ui::type::body;  // five buttons share one row
  return b;
}

// Also fills the showcase's two text fields, so the showcase must exist before this runs.
void buildInterface(Engine& e, WorldShowcase& show, const MiniMapView& miniMap) {
  SceneObject& canvas = ui::canvas(e, "Canvas");
  showMiniMap(e, canvas, miniMap);
  Button& switcher = ui::button(e, canvas, "MiniMapSwitch", "Far", ui::ButtonRole::Secondary, {1, 1}, {-250, -530},
                                {440, 80});
  // The button's own caption is handed over, so the switch itself can tell which view is on.
  show.miniMapText = switcher.object().findChild("Text")->get<Text>();
  switcher.bindClick(show, &WorldShowcase::OnMiniMap);

  SceneObject& cargo = panelAt(e, "CargoPanel", canvas, {0, 0}, {30, 30}, {760, 250}, ui::palette::plate);
  // An alpha of 0 makes this plate invisible; it only gives the cargo's name an area to be centred
  // in.
  SceneObject& name = panelAt(e, "CargoName", cargo, {0, 0}, {20, 150}, {720, 80}, {0, 0, 0, 0});
  show.cargoText = &label(e, "Label", name, "", 36);
  button(e, "PreviousCargo", cargo, {20, 20}, {120, 110}, "<").bindClick(show, &WorldShowcase::OnPreviousCargo);
  button(e, "NextCargo", cargo, {620, 20}, {120, 110}, ">").bindClick(show, &WorldShowcase::OnNextCargo);
  // Both mode buttons call the same handler and differ only in the word bound to the click.
  button(e, "EasyMode", cargo, {160, 20}, {140, 110}, "EASY").bindClick(show, &WorldShowcase::OnMode, std::string("Easy"));
  button(e, "ToughMode", cargo, {310, 20}, {140, 110}, "TOUGH").bindClick(show, &WorldShowcase::OnMode, std::string("Tough"));
  button(e, "TipTrailer", cargo, {460, 20}, {140, 110}, "TIP").bindClick(show, &WorldShowcase::OnTipTrailer);
}

void buildWorld(Engine& e) {
  // Layers are set up before the builders below put objects on them.
  defineLayers(e);
  SceneObject& cam = e.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({-4, 30, -62});
  cam.transform().setEulerAngles({28, 0, 0});
  cam.addWith<Camera>([](Camera& c) {
    c.farClip = 500;
    // Clears just the minimap's bit, so this camera draws every other layer; for a layer number 3
    // the bit would be 8. Without it the route arrows would appear on the road in the main view.
    c.cullingMask = ~(1u << kMiniMapLayer);
  });
  SceneObject& sun = e.createObject("Directional Light");
  sun.transform().setEulerAngles({50, -35, 0});
  sun.addWith<Light>([](Light& l) { l.intensity = 1.1f; });

  buildGround(e);
  SceneObject& truck = buildTruck(e);
  buildVillage(e);
  buildWoodZone(e);
  ToggleStartingPoint& start = buildStartingPoints(e);
  SceneObject& depot = buildDestination(e);
  buildRoute(e);
  MiniMapView miniMap = buildMiniMap(e);
  Trailer trailer = buildTrailer(e);

  SceneObject& controller = e.createObject("WorldShowcase");
  // Made after the truck, depot, minimap and trailer because it takes references to all of them.
  auto& show = controller.addWith<WorldShowcase>([&](WorldShowcase& w) {
    w.startingPoints = start;
    w.truck = truck;
    w.destination = depot;
    w.miniMap = miniMap.follower;
    w.cargoSetup = trailer.setup;
    w.cargoHolder = trailer.holder;
    w.trailerBed = trailer.bed;
  });
  // Comes last, since the buttons bind to the showcase and need it to be in place.
  buildInterface(e, show, miniMap);
}

}  // namespace

void registerWorldScene(Engine& engine) {
  // Nothing is built here; buildWorld runs when the engine calls it for this scene.
  engine.registerScene(kWorldSceneName, buildWorld);
}

}  // namespace ov::content
