// The executable with a damaged table in its data folder: one line naming
// the file, the entry and the fault, a non-zero exit before any scene is
// built, and the data directory exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "support/harness.h"
#include "support/run_program.h"

using namespace ov::testing;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A copy of the game (a hard link where the file system allows) beside a
// data folder of its own, as an installed tree lays them out.
class PrivateTree {
 public:
  PrivateTree() {
    fs::create_directories(bin());
    fs::create_directories(data());
    std::error_code ec;
    fs::create_hard_link(OV_EXECUTABLE, executable(), ec);
    if (ec) fs::copy_file(OV_EXECUTABLE, executable());
    // The tables and the screen layouts under data/ui alike.
    fs::copy(fs::canonical(fs::path(OV_EXECUTABLE).parent_path() / "share/ostrevine/data"), data(),
             fs::copy_options::recursive);
  }
  std::string executable() const { return bin() + "/ostrevine"; }
  json table(const std::string& name) const { return json::parse(*ov::files::readAll(data() + "/" + name)); }
  void put(const std::string& name, const std::string& text) const {
    std::ofstream(data() + "/" + name, std::ios::binary | std::ios::trunc) << text;
  }
  const TempDir& dir() const { return dir_; }

 private:
  std::string bin() const { return dir_.file("bin"); }
  std::string data() const { return dir_.file("share/ostrevine/data"); }
  TempDir dir_;
};

// Every file of a directory with its bytes.
std::vector<std::pair<std::string, std::string>> contents(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& entry : fs::directory_iterator(dir))
    out.emplace_back(entry.path().filename().string(), ov::files::readAll(entry.path().string()).value_or("?"));
  std::sort(out.begin(), out.end());
  return out;
}

struct Damage {
  const char* file;
  const char* pointer;  // "" replaces the whole text with `value`'s string
  json value;
  const char* says;  // the message after "ostrevine: "
};

TEST(BrokenTablesTest, ADamagedTableStopsTheGameBeforeAnySceneAndTouchesNothing) {
  const Damage cases[] = {
      {"economy.json", "/firstRunGold", -1, "economy.json: the table: 'firstRunGold' is -1, outside the range"},
      {"economy.json", "", "{\"firstRunGold\": 1e400}", "economy.json: the table is not valid JSON"},
      {"home.json", "/hiddenGoldTaps", 0, "home.json: the table: 'hiddenGoldTaps' must be"},
      {"services.json", "/simulatedAdNetwork/fillRate", 2, "services.json: simulatedAdNetwork: 'fillRate' must be"},
      {"tutorial.json", "/truck", 99, "tutorial.json: truck: 99 names no entry of fleet.json"},
      {"fleet.json", "/trucks/0/TruckWeight", 1e39, "fleet.json: truck 1: 'TruckWeight' is 1e+39"},
      {"trailers.json", "/trailers/0/kingpin", {1e30, 0, 0}, "trailers.json: trailer 1: 'kingpin' is 1e+30"},
      {"world.json", "/terrain/base", 1e30, "world.json: terrain: 'base' is 1e+30"},
      {"world.json", "/depot/gate", {1e30, 0}, "world.json: depot: 'gate' is 1e+30"},
  };
  PrivateTree tree;
  const std::string dataDir = tree.dir().file("save");
  fs::create_directories(dataDir);
  // A player's directory from an earlier run.
  ProgramResult first = runProgram(tree.executable(), {"--headless", "--seconds", "0.2", "--data-dir", dataDir},
                                   tree.dir().path());
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const auto before = contents(dataDir);
  ASSERT_GE(before.size(), 2u) << "the preferences and the save file";

  for (const Damage& c : cases) {
    const std::string shipped = *ov::files::readAll(tree.dir().file("share/ostrevine/data/") + c.file);
    if (*c.pointer) {
      json broken = tree.table(c.file);
      broken[json::json_pointer(c.pointer)] = c.value;
      tree.put(c.file, broken.dump());
    } else {
      tree.put(c.file, c.value.get<std::string>());
    }
    ProgramResult r = runProgram(tree.executable(), {"--headless", "--seconds", "0.2", "--data-dir", dataDir},
                                 tree.dir().path());
    EXPECT_EQ(r.exitCode, 1) << c.file << c.pointer << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind(std::string("ostrevine: ") + c.says, 0), 0u) << r.err;
    EXPECT_EQ(contents(dataDir), before) << c.file << c.pointer << ": the data directory changed";
    tree.put(c.file, shipped);
  }
}

}  // namespace
