#pragma once
// A headless yard with real physics: a player truck (a kinematic body with a
// box collider, tagged "Player") that tests move in and out of trigger zones.
#include <deque>

#include "platform/physics.h"
#include "support/harness.h"

namespace ov::testing {

// Moves its object to the queued positions, one per physics step, so that a
// test can leave and re-enter a zone within one frame.
class StepMover : public Component {
 public:
  std::deque<Vec3> positions;
  void onPhysicsStep() override {
    if (positions.empty()) return;
    transform().setPosition(positions.front());
    positions.pop_front();
  }
};

class TriggerYard {
 public:
  static constexpr Vec3 kOutside{100, 1, 100};

  explicit TriggerYard(Harness& h) : h_(h), physics_(PhysicsSystem::of(h.engine())) {}

  SceneObject& truck(const char* name = "Truck", const char* tag = "Player") {
    SceneObject& t = h_.engine().createObject(name);
    t.setTag(tag);
    t.transform().setPosition(kOutside);
    t.addWith<BoxCollider>([](BoxCollider& b) { b.size = {2, 2, 4}; });
    t.addWith<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
    t.add<StepMover>();
    return t;
  }
  SceneObject& zone(const std::string& name, Vec3 at, Vec3 size = {6, 6, 6}) {
    SceneObject& z = h_.engine().createObject(name);
    z.transform().setPosition(at);
    z.addWith<BoxCollider>([&](BoxCollider& b) {
      b.size = size;
      b.isTrigger = true;
    });
    return z;
  }
  // Puts an object somewhere and runs frames until the physics has seen it.
  void moveTo(SceneObject& o, Vec3 at, int frames = 2) {
    o.transform().setPosition(at);
    h_.frames(frames, 0.02f);
  }
  PhysicsSystem& physics() { return physics_; }

 private:
  Harness& h_;
  PhysicsSystem& physics_;
};

}  // namespace ov::testing
