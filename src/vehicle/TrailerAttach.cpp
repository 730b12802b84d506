/*
 * Handles the moment the truck's coupling point enters the marker: it finds the truck and the
 * trailer, has the trailer couple itself, then hides and destroys both markers.
 */
#include "vehicle/TrailerAttach.h"

#include "platform/render.h"
#include "platform/vehicle.h"
#include "vehicle/TrailerScriptUpdated.h"

namespace ov {

namespace {
// Turns a failed component lookup into a MissingReference whose text is `what`, so callers can use
// the result without a null check.
template <class T>
T& required(T* found, const std::string& what) {
  if (!found) throw MissingReference(what);
  return *found;
}
}  // namespace

void TrailerAttach::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Anchor")) return;
  auto* truck = engine().findObjectOfType<VehicleController>();
  if (!truck) throw MissingReference("no vehicle controller in the scene to couple to");
  auto* trailer = getInParent<TrailerScriptUpdated>();
  if (!trailer) throw MissingReference("the coupling marker is not on a trailer");
  // Coupling comes before the markers are removed, so if it throws, both are still in the scene.
  trailer->AttachTrailer(*truck);
  required(get<BoxCollider>(), "the coupling marker has no box collider").setEnabled(false);
  required(get<MeshRenderer>(), "the coupling marker has no mesh").setEnabled(false);
  required(other.object().get<MeshRenderer>(), "the truck's coupling point has no mesh").setEnabled(false);
  engine().destroy(other.object());
  engine().destroy(object());
}

}  // namespace ov
