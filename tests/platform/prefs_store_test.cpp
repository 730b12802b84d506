/*
 * Checks how PrefStore copes when the file beneath it is damaged, oversized, not a regular file or
 * impossible to write. Each test prepares the path on disk, opens a store on it and judges the
 * outcome by the store's getters, the log messages and what is left in the folder. Where a store
 * sits in an inner block, its closing flush runs at the end of that block, and the checks that
 * follow depend on it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::TempDir;
namespace fs = std::filesystem;

namespace {

class PrefStoreFileTest : public ::testing::Test {
 protected:
  std::string path() const { return dir.file("prefs.json"); }
  void put(const std::string& text) const { std::ofstream(path(), std::ios::binary | std::ios::trunc) << text; }
  std::vector<std::string> listing() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir.path())) out.push_back(e.path().filename().string());
    // Directory iteration has no fixed order. After sorting, prefs.json comes before
    // prefs.json.damaged-..., because a prefix sorts first, so a test can rely on the index.
    std::sort(out.begin(), out.end());
    return out;
  }
  size_t errors(const std::string& fragment) const { return log.count(fragment); }

  // Stores are locals of the test bodies, so they close, flush and log while this folder and this
  // log still exist.
  TempDir dir;
  Log log;
};

// A float beyond the float range was read as infinity, written back as null,
// and the next start then threw the whole store away.
TEST_F(PrefStoreFileTest, AValueBeyondTheFloatRangeCostsOnlyItself) {
  // 1e39 is valid JSON and fits a double, but the largest float is about 3.4e38, so this entry
  // fails in the narrowing and not in the parsing.
  put(R"({"Transparency":{"type":"float","value":1e39},"Graphics":{"type":"string","value":"High"},)"
      R"("MusicVolume":{"type":"float","value":-15}})");
  {
    PrefStore store(path(), &log);
    EXPECT_EQ(store.getString("Graphics"), "High");
    EXPECT_EQ(store.getFloat("MusicVolume"), -15.0f);
    EXPECT_FALSE(store.hasKey("Transparency"));
    EXPECT_NE(store.loadError().find("entry 'Transparency' is out of the float range"), std::string::npos);
  }
  EXPECT_TRUE(log.contains("2 other entries kept, a copy of it is kept as " + path() + ".damaged-"));
  // What is on disk now reads back whole, and the damaged original is kept.
  PrefStore again(path(), &log);
  EXPECT_EQ(again.loadError(), "");
  EXPECT_EQ(again.getString("Graphics"), "High");
  auto names = listing();
  // One rewritten prefs.json and one damaged copy. A third name would mean that the second store
  // had found damage too.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1].rfind("prefs.json.damaged-", 0), 0u);
  EXPECT_NE(files::readAll(dir.file(names[1]))->find("1e39"), std::string::npos);
}

TEST_F(PrefStoreFileTest, TheStoreNeverWritesWhatItCannotReadBack) {
  {
    PrefStore store(path(), &log);
    store.setFloat("Kept", 0.5f);
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()})
      store.setFloat("Kept", bad);
    // The largest finite float is the boundary case: it has to be accepted and read back exactly,
    // unlike the infinities.
    store.setFloat("Largest", std::numeric_limits<float>::max());
    // The bytes 0xff and 0xfe occur in no valid UTF-8 text.
    store.setString("Name", std::string("\xff\xfe", 2));
    store.flush();
    EXPECT_EQ(store.getFloat("Kept"), 0.5f);
    EXPECT_FALSE(store.hasKey("Name"));
  }
  EXPECT_EQ(errors("refused: not a finite number"), 3u);
  EXPECT_EQ(errors("not UTF-8 refused"), 1u);
  PrefStore again(path(), &log);
  EXPECT_EQ(again.loadError(), "");
  EXPECT_EQ(again.getFloat("Kept"), 0.5f);
  EXPECT_EQ(again.getFloat("Largest"), std::numeric_limits<float>::max());
}

TEST_F(PrefStoreFileTest, SomethingThatIsNoRegularFileIsReportedAndNeverTouched) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  // Creating p + "/inside" makes p itself a directory that is not empty. Opening a fifo for
  // reading normally blocks until a writer appears, so a store that simply opened the path would
  // hang here.
  for (const Case& c : {Case{"directory", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
                        Case{"fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }}}) {
    TempDir here;
    std::string p = here.file("prefs.json");
    c.make(p);
    Log caseLog;
    {
      PrefStore store(p, &caseLog);
      EXPECT_EQ(store.loadError(), p + " is not a regular file") << c.what;
      store.setString("Graphics", "High");
      store.flush();
      EXPECT_TRUE(store.unsaved());
    }
    EXPECT_TRUE(caseLog.contains("left as it is, and changes in this run are not saved")) << c.what;
    EXPECT_FALSE(fs::is_regular_file(p)) << c.what;
    // The count is not recursive, so "inside" does not matter. A single entry shows that neither a
    // damaged copy nor a temporary file was left beside the path.
    EXPECT_EQ(std::distance(fs::directory_iterator(here.path()), fs::directory_iterator()), 1) << c.what;
  }
}

TEST_F(PrefStoreFileTest, AHugeFileIsDamageAndIsNeverReadIn) {
  // The value alone is as long as the limit, so the JSON around it pushes the file over. The text
  // is otherwise well formed, which leaves its size as the one reason to reject it.
  put("{\"k\":{\"type\":\"string\",\"value\":\"" + std::string(kMaxPrefsFileBytes, 'x') + "\"}}");
  PrefStore store(path(), &log);
  EXPECT_NE(store.loadError().find("far too long for the preferences"), std::string::npos) << store.loadError();
  EXPECT_TRUE(store.values().empty());
  auto names = listing();
  // The oversized file was moved aside, not copied: prefs.json itself is gone while the empty
  // store is still open.
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind("prefs.json.damaged-", 0), 0u);
}

// A failing write used to be logged at every flush, sixty times a second.
TEST_F(PrefStoreFileTest, ARepeatingWriteFailureIsLoggedOnceThenCounted) {
  // The folder "gone" does not exist yet, so every flush fails until the test creates it.
  std::string unreachable = dir.file("gone/prefs.json");
  {
    PrefStore store(unreachable, &log);
    store.setString("Graphics", "High");
    for (int frame = 0; frame < 120; ++frame) store.flush();
    EXPECT_EQ(store.failedWrites(), 120u);
    EXPECT_TRUE(store.unsaved());
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_TRUE(log.contains("further failures are counted"));
    // Once the folder is back the store catches up and says so.
    fs::create_directories(dir.file("gone"));
    store.flush();
    EXPECT_FALSE(store.unsaved());
    EXPECT_TRUE(log.contains("written again after 120 failed writes"));
  }
  {
    PrefStore later(dir.file("gone2/prefs.json"), &log);
    later.setInt("BgMusicNumber", 2);
    later.flush();
    later.flush();
    // Clearing here removes the messages of the two explicit flushes, so the text checked below
    // must come from the destructor.
    log.clear();
  }  // the closing flush fails a third time and the store says what is lost
  EXPECT_TRUE(log.contains("3 writes of " + dir.file("gone2/prefs.json") + " failed; the last changes are not saved"));
}

}  // namespace
