/*
 * Checks two things that must outlast what created them: singleton components across scene loads,
 * and preferences across an engine restart. The singleton tests load scenes that each build a
 * Service and see which one remains. The preference tests set values through the engine, then
 * restart it or open a second store on the same file to learn what really reached the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

class Service : public Singleton<Service> {
 public:
  // Hides the base function that takes a name, so callers need not repeat the name of the object
  // to create.
  static Service& Instance() { return Singleton<Service>::Instance("Service"); }
  // Claiming happens during creation, so a second Service is already dealt with before
  // loadSceneNow returns.
  void onCreate() override { claimInstance(); }
};

TEST(SingletonTest, FirstInstanceWinsAndSurvivesSceneLoads) {
  Harness h;
  auto& e = h.engine();
  e.registerScene("A", [](Engine& en) { en.createObject("First").add<Service>(); });
  e.registerScene("B", [](Engine& en) { en.createObject("Second").add<Service>(); });
  e.loadSceneNow("A");
  Service* first = Service::instance();
  ASSERT_NE(first, nullptr);
  e.loadSceneNow("B");
  EXPECT_EQ(Service::instance(), first);
  EXPECT_EQ(e.findIncludingInactive("Second"), nullptr);  // destroyed at once
  EXPECT_NE(e.find("First"), nullptr);
}

TEST(SingletonTest, InstanceCreatesAnObjectNamedAfterTheClass) {
  Harness h;
  // The lower-case accessor reports without creating; the capitalised one creates on demand.
  EXPECT_EQ(Service::instance(), nullptr);
  Service& s = Service::Instance();
  EXPECT_EQ(s.object().name(), "Service");
  EXPECT_EQ(&Service::Instance(), &s);
  EXPECT_TRUE(s.object().keptAcrossScenes());
}

TEST(PrefsTest, ValuesSurviveARestartWithTheirTypes) {
  Harness h;
  auto& p = h.engine().prefs();
  EXPECT_FALSE(p.hasKey("Graphics"));
  EXPECT_EQ(p.getString("Graphics"), "");
  EXPECT_EQ(p.getInt("BgMusicNumber"), 0);
  EXPECT_EQ(p.getFloat("MusicVolume"), 0.0f);
  p.setString("Graphics", "Low");
  p.setInt("BgMusicNumber", 2);
  p.setFloat("MusicVolume", -15.0f);
  p.setFloat("Vehicle10CurrentFuel", 0.1f);
  // No explicit flush comes first, so the values depend on the shutdown to save them. The store is
  // then fetched again from the new engine instead of through p.
  h.restart();
  auto& q = h.engine().prefs();
  EXPECT_EQ(q.getString("Graphics"), "Low");
  EXPECT_EQ(q.getInt("BgMusicNumber"), 2);
  EXPECT_EQ(q.getFloat("MusicVolume"), -15.0f);
  // 0.1 has no exact binary form, so the text in the file must carry enough digits to give back
  // the same float.
  EXPECT_EQ(q.getFloat("Vehicle10CurrentFuel"), 0.1f);
  EXPECT_EQ(q.getString("MusicVolume"), "");  // typed getters do not convert
}

TEST(PrefsTest, DamagedFileIsKeptAsideAndReported) {
  // In order: text that is no JSON, JSON whose top level is no object, an entry without a value,
  // and raw bytes. The last needs its explicit length, because its leading zero byte would
  // otherwise end the string at once.
  for (std::string damage : {std::string("{not json"), std::string("[1,2]"), std::string("{\"k\":{\"type\":\"int\"}}"),
                             std::string("\x00\x01\x02", 3)}) {
    Harness h;
    std::string path = h.dir().file("prefs.json");
    { std::ofstream(path, std::ios::binary) << damage; }
    h.restart();
    EXPECT_FALSE(h.engine().prefs().hasKey("k"));
    EXPECT_TRUE(h.logged("preferences: " + path + " is damaged"));
    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(h.dir().path()))
      if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) {
        ++kept;
        EXPECT_EQ(*files::readAll(entry.path().string()), damage);
      }
    EXPECT_EQ(kept, 1);
    // Damage must not leave the store read-only: a new value has to survive the next restart.
    h.engine().prefs().setString("Fresh", "Yes");
    h.restart();
    EXPECT_EQ(h.engine().prefs().getString("Fresh"), "Yes");
  }
}

TEST(PrefsTest, CrashBetweenWriteAndRenameLeavesTheOldStore) {
  Harness h;
  h.engine().prefs().setString("SteeringControl", "Arrows");
  h.engine().prefs().flush();
  // The hook throws after the new content is written but before it replaces prefs.json. It is
  // global, so it has to be reset before a later flush can succeed.
  files::beforeRenameHook = [](const std::string&) { throw std::runtime_error("simulated crash"); };
  h.engine().prefs().setString("SteeringControl", "Tilt");
  h.engine().prefs().flush();
  files::beforeRenameHook = nullptr;
  EXPECT_TRUE(h.engine().prefs().dirty());
  // A separate store reads the file itself; the engine's store would answer "Tilt" from memory.
  PrefStore fromDisk(h.dir().file("prefs.json"));
  EXPECT_EQ(fromDisk.getString("SteeringControl"), "Arrows");
  // Nothing is set again: the failed flush left the store dirty, and that alone makes this one
  // write.
  h.engine().prefs().flush();  // the next flush succeeds
  PrefStore again(h.dir().file("prefs.json"));
  EXPECT_EQ(again.getString("SteeringControl"), "Tilt");
}

}  // namespace
