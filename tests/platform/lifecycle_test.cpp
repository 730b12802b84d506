/*
 * Checks in which order the engine calls its components, and how objects, scenes, resources and
 * systems come and go. Recorder components write each call they get into one shared list, which
 * the tests compare whole, so an extra call fails as surely as a missing one. Many tests empty the
 * list between phases to look at a single frame or load. The last tests cover parenting and angles
 * of transforms, and a system that joins in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// Global, so the entries outlast the components that made them; the destroy calls could not be
// read otherwise.
std::vector<std::string> gCalls;

class Recorder : public Component {
 public:
  // A "?" in the list means that a call came before the label was set.
  std::string label = "?";
  void onCreate() override { gCalls.push_back(label + ".create"); }
  void onEnable() override { gCalls.push_back(label + ".enable"); }
  void onDisable() override { gCalls.push_back(label + ".disable"); }
  void onFirstFrame() override { gCalls.push_back(label + ".first"); }
  void onFrame() override { gCalls.push_back(label + ".frame"); }
  void onAfterFrame() override { gCalls.push_back(label + ".after"); }
  void onDestroy() override { gCalls.push_back(label + ".destroy"); }
};

// The label is set in the lambda, which runs before onCreate, so even the first entry carries it.
Recorder& addRecorder(SceneObject& o, const std::string& label) {
  return o.addWith<Recorder>([&](Recorder& r) { r.label = label; });
}

class LifecycleTest : public ::testing::Test {
 protected:
  // The list is shared by all tests, so entries of an earlier one have to go first.
  void SetUp() override { gCalls.clear(); }
  Harness h;
};

TEST_F(LifecycleTest, OrderWithinOneObjectAndFirstFrameAfterAllCreations) {
  auto& e = h.engine();
  e.registerScene("A", [](Engine& en) {
    auto& one = en.createObject("One");
    addRecorder(one, "a");
    addRecorder(one, "b");
    addRecorder(en.createObject("Two"), "c");
  });
  e.loadSceneNow("A");
  // Each component is created and enabled before the next one is created, and no first-frame call
  // has come yet: the load itself runs no frame.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable", "c.create", "c.enable"}));
  gCalls.clear();
  h.frames(1);
  // Each phase goes through all components before the next begins, so first-frame code may count
  // on every object of the scene being there.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.first", "b.first", "c.first", "a.frame", "b.frame", "c.frame",
                                              "a.after", "b.after", "c.after"}));
}

TEST_F(LifecycleTest, ConstructionValuesAreSetBeforeCreationInABatch) {
  auto& e = h.engine();
  std::string seenAtCreate;
  struct Probe : Component {
    std::string value;
    std::string* out = nullptr;
    // Writes through a pointer that is null until the batch sets it, so a creation call that came
    // too early would crash, not just record an empty text.
    void onCreate() override { *out = value; }
  };
  // Creation calls wait until the batch ends. That is why values set after add() are still in time
  // here, where otherwise addWith would be needed.
  e.batch([&] {
    auto& p = e.createObject("P").add<Probe>();
    p.out = &seenAtCreate;
    p.value = "scene data";
  });
  EXPECT_EQ(seenAtCreate, "scene data");
}

TEST_F(LifecycleTest, SceneLoadEndsOldObjectsBeforeTheNewSceneStarts) {
  auto& e = h.engine();
  e.registerScene("A", [](Engine& en) { addRecorder(en.createObject("Old"), "old"); });
  e.registerScene("B", [](Engine& en) { addRecorder(en.createObject("New"), "new"); });
  e.loadSceneNow("A");
  h.frames(1);
  gCalls.clear();
  e.loadScene("B");  // deferred to the end of the frame
  h.frames(1);
  // The old scene gets its full last frame, is disabled and destroyed, and only then is the new
  // one built. There is no "new.first" yet, as that belongs to the next frame.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"old.frame", "old.after", "old.disable", "old.destroy", "new.create",
                                              "new.enable"}));
  EXPECT_TRUE(h.logged("scene: B"));
  EXPECT_EQ(e.activeScene(), "B");
  EXPECT_EQ(e.find("Old"), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneIsALoggedFailureAndTheSceneRunsOn) {
  auto& e = h.engine();
  e.registerScene("A", [](Engine& en) { addRecorder(en.createObject("Keep"), "k"); });
  e.loadSceneNow("A");
  // No scene has this name. The load is also deferred, so the failure appears in the log during
  // the frames, not as an exception here.
  e.loadScene("PlayTutorial");
  h.frames(2);
  EXPECT_TRUE(h.logged("scene load failed: 'PlayTutorial'"));
  EXPECT_EQ(e.activeScene(), "A");
  ASSERT_NE(e.find("Keep"), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallsUntilActivated) {
  auto& e = h.engine();
  SceneObject* parent = nullptr;
  e.batch([&] {
    parent = &e.createObject("Panel");
    // The parent is switched off before the child exists, so the child never has an active moment
    // and even its creation call waits.
    parent->setActive(false);
    addRecorder(e.createObject("Child", &parent->transform()), "child");
  });
  h.frames(2);
  EXPECT_TRUE(gCalls.empty());
  parent->setActive(true);
  h.frames(1);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"child.create", "child.enable", "child.first", "child.frame",
                                              "child.after"}));
  gCalls.clear();
  parent->setActive(false);
  h.frames(1);
  // Switching off brings only the disable call: no frame calls follow, and nothing is destroyed.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"child.disable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameCallsAndStartsWhenEnabled) {
  auto& e = h.engine();
  auto& o = e.createObject("O");
  auto& r = o.addWith<Recorder>([](Recorder& x) {
    x.label = "r";
    x.setEnabled(false);
  });
  h.frames(2);
  // A disabled component on an active object is created at once, unlike one on an inactive object.
  // Only enable and the frame calls wait.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.create"}));
  r.setEnabled(true);
  h.frames(1);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.create", "r.enable", "r.first", "r.frame", "r.after"}));
}

TEST_F(LifecycleTest, DestroyAtEndOfFrameAndAtOnce) {
  auto& e = h.engine();
  auto& a = e.createObject("A");
  addRecorder(a, "a");
  auto& b = e.createObject("B");
  addRecorder(b, "b");
  h.frames(1);
  gCalls.clear();
  // A Ref notices when its object is gone, which a plain C++ reference cannot.
  Ref<SceneObject> refA(a);
  // Only marks the object: it still gets the frame and after-frame calls of its last frame.
  e.destroy(a);
  EXPECT_TRUE(refA);  // still there until the end of the frame
  h.frames(1);
  EXPECT_FALSE(refA);
  // Runs disable and destroy inside the call, without waiting for a frame.
  e.destroyNow(b);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.frame", "b.frame", "a.after", "b.after", "a.disable", "a.destroy",
                                              "b.disable", "b.destroy"}));
  Ref<SceneObject> refB(&b);
  EXPECT_FALSE(refB);
  // Using an empty Ref throws, so a late access shows up as an error that can be caught.
  EXPECT_THROW(refB->name(), MissingReference);
}

TEST_F(LifecycleTest, ResourcesInstantiateFreshCopies) {
  auto& e = h.engine();
  // What is registered is a function that builds the object, and each instantiate call gives a new
  // one.
  e.registerResource("Trailers/Trailer1", [](Engine& en) -> SceneObject& {
    auto& root = en.createObject("Trailer1");
    en.createObject("COM", &root.transform());
    return root;
  });
  // An unknown name gives null and no exception, so callers have to check.
  EXPECT_EQ(e.loadResource("Trailers/Trailer9"), nullptr);
  const Resource* res = e.loadResource("Trailers/Trailer1");
  ASSERT_NE(res, nullptr);
  auto& one = e.instantiate(*res, Vec3{1, 2, 3}, Quat::identity());
  auto& two = e.instantiate(*res);
  EXPECT_NE(&one, &two);
  EXPECT_EQ(one.transform().position(), (Vec3{1, 2, 3}));
  EXPECT_NE(two.findChild("COM"), nullptr);
}

TEST_F(LifecycleTest, LookupsByTypeTagAndName) {
  auto& e = h.engine();
  auto& root = e.createObject("Canvas");
  auto& panel = e.createObject("Panel", &root.transform());
  auto& label = e.createObject("Option (1)", &panel.transform());
  addRecorder(label, "x");
  label.setTag("Player");
  // A path names the objects from the top down; a bare name, as in the next check, is found at any
  // depth.
  EXPECT_EQ(e.find("Canvas/Panel/Option (1)"), &label);
  EXPECT_EQ(e.find("Option (1)"), &label);
  // Here the path starts below the object asked, so "Canvas" is not part of it.
  EXPECT_EQ(root.findChild("Panel/Option (1)"), &label);
  EXPECT_EQ(e.findWithTag("Player"), &label);
  EXPECT_EQ(root.getInChildren<Recorder>(), label.get<Recorder>());
  // The search upwards begins with the object itself, not with its parent.
  EXPECT_EQ(label.getInParent<Recorder>(), label.get<Recorder>());
  EXPECT_EQ(e.findObjectOfType<Recorder>(), label.get<Recorder>());
  // The label's own flag is still on, yet an inactive parent hides it from each ordinary lookup.
  panel.setActive(false);
  EXPECT_EQ(e.find("Option (1)"), nullptr);
  EXPECT_EQ(e.findWithTag("Player"), nullptr);
  EXPECT_EQ(e.findObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(e.findIncludingInactive("Option (1)"), &label);
}

TEST(TransformTest, ParentingKeepsWorldPoseOrLocalValues) {
  Harness h;
  auto& e = h.engine();
  auto& truck = e.createObject("Truck");
  truck.transform().setPosition({10, 0, 0});
  truck.transform().setRotation(Quat::euler(0, 90, 0));
  auto& trailer = e.createObject("Trailer");
  trailer.transform().setPosition({10, 0, -5});
  // With true the world pose stays and the local values are worked out anew.
  trailer.transform().setParent(&truck.transform(), true);
  Vec3 p = trailer.transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, -5, 1e-4);
  auto& marker = e.createObject("Marker");
  marker.transform().setLocalPosition({0, 0, 2});
  // With false the local values stay and the world pose follows. A turn of 90° about y takes (0,
  // 0, 2) to (2, 0, 0), so the marker ends at x = 10 + 2 = 12.
  marker.transform().setParent(&truck.transform(), false);
  Vec3 m = marker.transform().position();  // 2 m ahead of the truck, which faces +x
  EXPECT_NEAR(m.x, 12, 1e-4);
  EXPECT_NEAR(m.z, 0, 1e-4);
  // The marker already hangs below the truck, so this would close a loop in the tree.
  EXPECT_THROW(truck.transform().setParent(&marker.transform()), std::invalid_argument);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{350, 45, 5}}) {
    Vec3 back = Quat::euler(e).eulerAngles();
    Quat a = Quat::euler(e), b = Quat::euler(back);
    // The rotations are compared, not the angles, since different angles can describe the same
    // turn. A quaternion and its negative are also the same rotation, so the size of their product
    // must be 1, whatever its sign.
    EXPECT_NEAR(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
  }
}

}  // namespace

namespace {

struct CountingSystem : ov::EngineSystem {
  int afterFrames = 0;
  void afterFrame() override { ++afterFrames; }
};

struct AddsASystem : ov::Component {
  void onFrame() override {
    // The check keeps it to one system, although onFrame runs again in every later frame.
    if (!engine().system<CountingSystem>()) engine().addSystem<CountingSystem>();
  }
};

TEST(EngineSystemTest, ASystemAddedMidFrameJoinsTheLoopSafely) {
  ov::testing::Harness h;
  for (int i = 0; i < 20; ++i) h.engine().addSystem<ov::EngineSystem>();  // make the list reallocate
  h.engine().createObject("Adder").add<AddsASystem>();
  h.frames(3);
  ASSERT_NE(h.engine().system<CountingSystem>(), nullptr);
  // Added during the first frame, the system already takes part in that frame's end, so three
  // frames give three calls, not two.
  EXPECT_EQ(h.engine().system<CountingSystem>()->afterFrames, 3);
}

}  // namespace
