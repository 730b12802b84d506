/*
 * Each enabling starts one search: the chosen location's marker is activated with its picture
 * hidden, and the search area's polygon stays disabled until the delayed OnCollider turns it on.
 * The first 2D contact disables the polygon again and reveals the picture of the marker it
 * touched. Found follows one second later and switches this object off, so the next search needs a
 * new enabling.
 */
#include "world/JobSearch.h"

#include <stdexcept>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "presentation/AudioController.h"
#include "state/GameController.h"

namespace ov {

namespace {

// A whole number of seconds, 2 or 3.
int searchSeconds(Engine& engine) { return engine.random().between(2, 3); }

template <class T>
T& required(SceneObject& object, const char* what) {
  T* c = object.get<T>();
  if (!c) throw MissingReference("'" + object.name() + "' has no " + what);
  return *c;
}

// Hides or shows a marker's collider and picture together with the marker.
void setMarker(SceneObject& marker, bool active) {
  required<BoxCollider2D>(marker, "2D box collider").setEnabled(active);
  required<Image>(marker, "image").setEnabled(false);  // invisible until found
  marker.setActive(active);
}

}  // namespace

void JobSearch::onCreate() {
  // The delayed calls look these up by name, so the strings must match those passed to callLater.
  defineOperation("OnCollider", [this] { OnCollider(); });
  defineOperation("Found", [this] { Found(); });
}

void JobSearch::onEnable() {
  // The old marker goes off before number changes, because number is the only record of which one
  // was on.
  setMarker(marker(number), false);
  required<PolygonCollider2D>(object(), "2D polygon collider").setEnabled(false);
  number = markerOfStartingLocation();
  setMarker(marker(number), true);
  callLater("OnCollider", searchSeconds(engine()));
  JobTaken->setActive(false);
}

void JobSearch::onTriggerEnter(Collider& other) {
  if (!other.is2D()) return;
  required<PolygonCollider2D>(object(), "2D polygon collider").setEnabled(false);
  required<Image>(other.object(), "image").setEnabled(true);
  callLater("Found", 1);
}

void JobSearch::OnCollider() { required<PolygonCollider2D>(object(), "2D polygon collider").setEnabled(true); }

void JobSearch::Found() {
  AudioController::Instance().PlaySFX("Achievement");
  JobTaken->setActive(true);
  object().setActive(false);
}

SceneObject& JobSearch::marker(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= Countries.size())
    throw std::out_of_range("job search has no marker " + std::to_string(index));
  return *Countries[static_cast<size_t>(index)];
}

// Keeps the current number when no marker bears the location's name, and takes the last match when
// several do.
int JobSearch::markerOfStartingLocation() const {
  int found = number;
  for (size_t i = 0; i < Countries.size(); ++i)
    if (Countries[i] && Countries[i]->name() == GameController::StartingLocation) found = static_cast<int>(i);
  return found;
}

}  // namespace ov
