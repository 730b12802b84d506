/*
 * Spawns the run's truck and hands it to whatever follows it. The name of the starting location
 * selects a group whose ToggleStartingPoint supplies position and heading, and the saved truck
 * index selects the resource. The truck must exist first, since the camera takes its controller,
 * the sky takes the truck with that camera's view, and the minimap takes the truck.
 */
#include "run/GamePlayVehiclesHandler.h"

#include "platform/render.h"
#include "platform/sky.h"
#include "platform/vehicle.h"
#include "state/GameController.h"
#include "world/MiniMapFollower.h"
#include "world/ToggleStartingPoint.h"

namespace ov {

void GamePlayVehiclesHandler::SetUpVehicle() {
  Engine& e = engine();
  const std::string& location = GameController::StartingLocation;
  SceneObject* group = StartingPoint->findChild(location);
  if (!group) throw MissingReference("StartingPoint has no child '" + location + "'");
  auto* toggle = group->get<ToggleStartingPoint>();
  if (!toggle) throw MissingReference("the starting point '" + location + "' has no ToggleStartingPoint");
  Transform& start = toggle->GetStartingPoint();

  GameController& game = GameController::Instance();
  // The saved index counts from 0 and the resource names from 1: index 2 loads 'Vehicles/Vehicle
  // (3)', while its height offset is Vehicle_Y_Diff[2].
  CurrentVehicle = game.GetTruckData(kTruckDataCurrentTruck) + 1;
  std::string path = "Vehicles/Vehicle (" + std::to_string(CurrentVehicle) + ")";
  const Resource* truck = e.loadResource(path);
  if (!truck) throw MissingReference("no resource '" + path + "'");
  SceneObject& copy = e.instantiate(*truck);
  Vehicle = copy;
  int32_t index = game.GetTruckData(kTruckDataCurrentTruck);
  if (index < 0 || static_cast<size_t>(index) >= Vehicle_Y_Diff.size())
    throw std::out_of_range("no height offset for truck index " + std::to_string(index));
  // The offset raises or lowers the truck on the vertical axis alone.
  copy.transform().setPosition(start.position() + Vec3{0, Vehicle_Y_Diff[static_cast<size_t>(index)], 0});
  copy.transform().setLocalRotation(start.localRotation());
  copy.setActive(true);

  auto* controller = copy.getInChildren<VehicleController>();
  auto* camera = e.findObjectOfType<VehicleCamera>();
  if (!camera) throw MissingReference("the scene has no vehicle camera");
  camera->SetTarget(controller);

  auto* sky = e.findObjectOfType<SkySystem>(true);
  if (!sky) throw MissingReference("the scene has no sky system");
  Camera* view = camera->camera();
  if (!view) throw MissingReference("the vehicle camera has no camera");
  sky->assignPlayerAndCamera(copy, *view);
  sky->start();
  auto* follower = e.findObjectOfType<MiniMapFollower>(true);
  if (!follower) throw MissingReference("the scene has no MiniMapFollower");
  follower->SetMiniMapPos();
  follower->Player = copy;
  follower->IsStartFollowing = true;
}

}  // namespace ov
