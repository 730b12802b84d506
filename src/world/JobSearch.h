#pragma once
// The job-search animation on the home scene's map: a search area (a 2D
// polygon on this object, moved over the map by the scene) looks for the
// marker of the chosen starting location; when it finds it the marker lights
// up, "Achievement" plays and `JobTaken` is shown.
#include <vector>

#include "platform/object.h"

namespace ov {

class JobSearch : public Component {
 public:
  std::vector<Ref<SceneObject>> Countries;  // one marker per location, named like it
  Ref<SceneObject> JobTaken;
  int number = 0;  // the marker in use

  void onCreate() override;
  void onEnable() override;
  void onTriggerEnter(Collider& other) override;

  // Run by delayed calls of this component.
  void OnCollider();
  void Found();

 private:
  SceneObject& marker(int index) const;
  int markerOfStartingLocation() const;
};

}  // namespace ov
