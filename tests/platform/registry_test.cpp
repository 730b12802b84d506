// The engine's registries of enabled components by type, checked against a
// walk of the whole tree after every change of activity, and the change
// stamp that transforms and activity changes move.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// SpecialMarker derives from Marker so that a lookup by the base type has to return the derived
// components too; Other stands apart and must not appear in either list.
class Marker : public Component {};
class SpecialMarker : public Marker {};
class Other : public Component {};

// Turns itself off as soon as it is on.
class ShyMarker : public Marker {
 public:
  // Runs while the component is being enabled, so the registry meets a disable in the middle of
  // its own enable.
  void onEnable() override { setEnabled(false); }
};

// What the registry must hold: the enabled T of active objects, in creation order.
template <class T>
std::vector<T*> walked(Engine& e) {
  std::vector<T*> out;
  for (T* c : e.findObjectsOfType<T>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

template <class T>
std::vector<T*> listed(Engine& e) {
  std::vector<T*> out;
  for (T* c : e.enabledOfType<T>()) out.push_back(c);
  return out;
}

// Orders by address, which lets two lists be compared as sets; the vector comes in by value, so
// the caller's stays as it was. Creation order is checked separately, against the hand-written
// lists.
template <class T>
std::vector<T*> sorted(std::vector<T*> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The steps run on one tree and each starts from the state the last one left, so they can't be
// reordered or dropped singly. For example, c is disabled while its parent is hidden, is therefore
// missing when the parent is shown again, and returns only with its own setEnabled(true).
TEST(Registry, FollowsCreationActivityEnablingAndDestruction) {
  Harness h;
  Engine& e = h.engine();
  // Asked for before anything exists, and again after (filled from what is there).
  EXPECT_TRUE(e.enabledOfType<Marker>().empty());

  SceneObject& root = e.createObject("Root");
  SceneObject& child = e.createObject("Child", &root.transform());
  SceneObject& grandchild = e.createObject("Grandchild", &child.transform());
  Marker& a = root.add<Marker>();
  Marker& b = child.add<SpecialMarker>();
  Marker& c = grandchild.add<Marker>();
  child.add<Other>();
  SceneObject& hidden = e.createObject("Hidden");
  hidden.setActive(false);
  Marker& d = hidden.add<Marker>();  // on an object created inactive
  Marker* inBatch = nullptr;

  using List = std::vector<Marker*>;
  struct Step {
    const char* what;
    std::function<void()> apply;
    // Called after apply, since inBatch is still null while the table is built and gets its
    // component in the batch step.
    std::function<List()> expect;  // in creation order
  };
  Step steps[] = {
      {"as created", [] {}, [&] { return List{&a, &b, &c}; }},
      {"a component disabled", [&] { b.setEnabled(false); }, [&] { return List{&a, &c}; }},
      {"enabled again, back in creation order", [&] { b.setEnabled(true); }, [&] { return List{&a, &b, &c}; }},
      {"the object created inactive shown", [&] { hidden.setActive(true); }, [&] { return List{&a, &b, &c, &d}; }},
      {"a parent hidden hides its subtree", [&] { child.setActive(false); }, [&] { return List{&a, &d}; }},
      {"a disabled component under a hidden parent", [&] { c.setEnabled(false); }, [&] { return List{&a, &d}; }},
      {"the parent shown again", [&] { child.setActive(true); }, [&] { return List{&a, &b, &d}; }},
      {"re-enabled", [&] { c.setEnabled(true); }, [&] { return List{&a, &b, &c, &d}; }},
      {"built in a batch: listed when the batch ends",
       [&] {
         e.beginBatch();
         inBatch = &e.createObject("Batched").add<Marker>();
         // Still a, b, c and d, though the fifth Marker already exists on its object.
         EXPECT_EQ(e.enabledOfType<Marker>().size(), 4u) << "not before the batch ends";
         e.endBatch();
       },
       [&] { return List{&a, &b, &c, &d, inBatch}; }},
      {"a parent destroyed at the end of the frame takes its children",
       [&] {
         // destroy takes effect at the end of a frame, hence the frame run next; b and c go with
         // the subtree, so later steps must not touch them.
         e.destroy(child);
         h.frames(1);
       },
       [&] { return List{&a, &d, inBatch}; }},
      {"destroyed at once", [&] { e.destroyNow(hidden); }, [&] { return List{&a, inBatch}; }},
      {"a component destroyed", [&] { e.destroyNow(a); }, [&] { return List{inBatch}; }},
  };
  for (auto& s : steps) {
    s.apply();
    EXPECT_EQ(listed<Marker>(e), s.expect()) << s.what;
    // Catches a component listed twice or left behind, in the base type's list and below in those
    // of the derived and unrelated types.
    EXPECT_EQ(sorted(listed<Marker>(e)), sorted(walked<Marker>(e))) << s.what;
    EXPECT_EQ(sorted(listed<SpecialMarker>(e)), sorted(walked<SpecialMarker>(e))) << s.what;
    EXPECT_EQ(sorted(listed<Other>(e)), sorted(walked<Other>(e))) << s.what;
  }
  // Only the batched Marker is left by now, and it is no SpecialMarker, so the derived lookup
  // answers null.
  EXPECT_EQ(e.firstEnabledOfType<Marker>(), inBatch);
  EXPECT_EQ(e.firstEnabledOfType<SpecialMarker>(), nullptr);
}

TEST(Registry, ComponentsThatTurnThemselvesOffOrLeaveAtOnceAreNotListed) {
  Harness h;
  Engine& e = h.engine();
  EXPECT_TRUE(e.enabledOfType<Marker>().empty());
  SceneObject& o = e.createObject("Shy");
  ShyMarker& shy = o.add<ShyMarker>();
  EXPECT_TRUE(e.enabledOfType<Marker>().empty()) << "it disabled itself while being enabled";
  // Enabling again runs onEnable again, so it is off once more before the call returns.
  shy.setEnabled(true);
  EXPECT_TRUE(e.enabledOfType<Marker>().empty());
  // A scene load removes everything not kept.
  SceneObject& kept = e.createObject("Kept");
  Marker& stays = kept.add<Marker>();
  kept.keepAcrossScenes();
  e.createObject("Goes").add<Marker>();
  e.registerScene("Next", [](Engine& en) { en.createObject("New").add<Other>(); });
  e.loadSceneNow("Next");
  EXPECT_EQ(listed<Marker>(e), std::vector<Marker*>{&stays});
  EXPECT_EQ(e.enabledOfType<Other>().size(), 1u);
}

TEST(ChangeStamp, MovesWithNewValuesParentsAndActivityOnly) {
  Harness h;
  Engine& e = h.engine();
  SceneObject& parent = e.createObject("Parent");
  SceneObject& child = e.createObject("Child", &parent.transform());
  Transform& t = child.transform();
  t.setLocalPosition({1, 2, 3});
  uint64_t stamp = e.changeStamp();
  uint64_t seen = t.worldStamp();

  struct Case {
    const char* what;
    std::function<void()> apply;
    bool moves;
  } cases[] = {
      {"the same position again", [&] { t.setLocalPosition({1, 2, 3}); }, false},
      {"the same world position", [&] { t.setPosition(t.position()); }, false},
      {"the same rotation", [&] { t.setLocalRotation(t.localRotation()); }, false},
      {"the same scale", [&] { t.setLocalScale({1, 1, 1}); }, false},
      {"a new position", [&] { t.setLocalPosition({1, 2, 4}); }, true},
      {"a new rotation", [&] { t.setLocalEulerAngles({0, 30, 0}); }, true},
      {"a new scale", [&] { t.setLocalScale({2, 2, 2}); }, true},
      {"the parent moved", [&] { parent.transform().setPosition({5, 0, 0}); }, true},
      {"reparented", [&] { t.setParent(nullptr); }, true},
  };
  // Both stamps are read afresh after each case, so a case is judged by its own change alone. The
  // order matters: the unchanged writes come first, as (1, 2, 3) would count as a new position
  // after (1, 2, 4).
  for (auto& c : cases) {
    c.apply();
    EXPECT_EQ(e.changeStamp() != stamp, c.moves) << c.what;
    EXPECT_EQ(t.worldStamp() != seen, c.moves) << c.what;
    stamp = e.changeStamp();
    seen = t.worldStamp();
  }
  child.setActive(false);
  EXPECT_NE(e.changeStamp(), stamp) << "hidden";
  stamp = e.changeStamp();
  // The parent is still active, so the new component is enabled at once and moves the stamp
  // without any transform changing.
  parent.add<Other>();
  EXPECT_NE(e.changeStamp(), stamp) << "a component enabled";
}

}  // namespace
