// The shipped tables load and hold together; every kind of broken table stops
// with one message naming the file, the entry and the fault.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "content/scenes/scenes.h"
#include "fuzz/table_input.h"
#include "content/tables/home_settings.h"
#include "content/tables/tables.h"
#include "content/tables/tutorial_table.h"
#include "platform/files.h"
#include "platform/table_reader.h"
#include "services/ServiceSettings.h"
#include "world/JobDetail.h"

using namespace ov;
using namespace ov::content;
using nlohmann::json;

namespace {

// Parses the file anew on each call, so a test may damage its copy without affecting the next
// case.
json shipped(const std::string& name) { return json::parse(*files::readAll(files::dataFile(name))); }

TEST(Tables, EveryShippedTableLoads) {
  // Fatal, because the checks below read the tables this loads.
  ASSERT_NO_THROW(loadAllTables());
  const auto& fleet = fleetTable();
  ASSERT_GE(fleet.size(), 6u);
  EXPECT_TRUE(fleet[0].unlocked);
  EXPECT_EQ(fleet[0].label, "QUAD BIKE # 1");
  // Starts at 1: the first truck is the unlocked one, and each later price is compared with the
  // one before it.
  for (size_t i = 1; i < fleet.size(); ++i) {
    EXPECT_FALSE(fleet[i].unlocked);
    EXPECT_GT(fleet[i].TruckUnlockedCashPrice, fleet[i - 1].TruckUnlockedCashPrice) << "prices rise with the fleet";
  }
  EXPECT_LE(fleet[1].TruckUnlockedCashPrice, 3000) << "the second truck is a few jobs away";
  ASSERT_GE(trailerTable().size(), 3u);
  const WorldTable& w = worldTable();
  for (const char* name : {"Harbour", "Quarry", "Farmland", "Sawmill", "Market", "Oilfield"}) {
    // An unknown name gives a null pointer, as the Atlantis check below confirms, so it is tested
    // before use.
    const LocationEntry* l = w.location(name);
    ASSERT_NE(l, nullptr) << name;
    EXPECT_GE(l->startingPoints.size(), 2u);
    EXPECT_FALSE(l->jobs.empty());
  }
  EXPECT_EQ(w.location("Atlantis"), nullptr);
  EXPECT_GE(w.fuelStations.size(), 4u);
}

// A truck's own handling replaces the fleet's base value; the rest it takes from the base.
TEST(Tables, ATrucksHandlingOverridesTheFleetsBase) {
  json fleet = shipped("fleet.json");
  fleet["handling"]["steerAngle"] = 30;
  fleet["trucks"][1]["handling"]["steerAngle"] = 25;
  fleet["trucks"][1]["handling"]["gearRatios"] = {4.0, 2.0, 1.0};
  auto parsed = parseFleetTable(fleet.dump());
  EXPECT_FLOAT_EQ(parsed.trucks[0].handling.steerAngle, 30);
  EXPECT_FLOAT_EQ(parsed.trucks[1].handling.steerAngle, 25);
  EXPECT_EQ(parsed.trucks[1].handling.gearRatios, (std::vector<float>{4, 2, 1}));
  EXPECT_EQ(parsed.trucks[0].handling.gearRatios.size(), fleet["handling"]["gearRatios"].size());
  EXPECT_FLOAT_EQ(parsed.trucks[1].handling.highSpeedSteerAngle, fleet["handling"]["highSpeedSteerAngle"].get<float>());
  EXPECT_FLOAT_EQ(parsed.gauges.TruckTorque, 4000);
  ASSERT_EQ(parsed.surfaces.size(), 6u);
  EXPECT_LT(surfaceEntry("grass").grip, surfaceEntry("road").grip);
  EXPECT_GT(surfaceEntry("grass").rollingResistance, surfaceEntry("road").rollingResistance);
}

// Goes through ordered pairs, so the way from a to b and the way back are both measured. Each must
// be at least 1500 and the longest at most 6000.
TEST(Tables, DistancesMakeAJobADrive) {
  const WorldTable& w = worldTable();
  float farthest = 0;
  for (const auto& a : w.locations)
    for (const auto& b : w.locations) {
      if (a.name == b.name) continue;
      float d = w.roadDistance(a.name, b.name);
      EXPECT_GE(d, 1500) << a.name << " to " << b.name;
      farthest = std::max(farthest, d);
    }
  EXPECT_LE(farthest, 6000);
}

TEST(Tables, TerrainHasHillsAndFlatYards) {
  const WorldTable& w = worldTable();
  float lo = 1e9f, hi = -1e9f;
  // The comma keeps both updates in the loop body. The starting points are then held to within
  // 0.01 of their depot's centre height, so trucks spawn on level ground.
  for (float h : w.terrain->heights) lo = std::min(lo, h), hi = std::max(hi, h);
  EXPECT_GT(hi - lo, 30) << "hills";
  for (const auto& l : w.locations)
    for (const Pose& p : l.startingPoints)
      EXPECT_NEAR(w.terrainHeight(p.position.x, p.position.z), l.center.y, 0.01f) << l.name;
}

// One way to damage a table. The message is the start of the expected fault, not always its full
// text, so a case may leave out details such as a list of allowed values.
struct Broken {
  const char* what;
  const char* file;  // which table is broken
  std::function<void(json&)> breakIt;
  const char* message;
};

// Damages one table, leaves the other two as shipped and returns the first fault. The trailers are
// parsed first because parseWorld() needs them to match jobs with trailers; a fault in the world
// is therefore seen only if trailers and fleet pass.
std::string faultOf(const Broken& c) {
  json fleet = shipped("fleet.json"), trailers = shipped("trailers.json"), world = shipped("world.json");
  // A file name other than the first two selects the world table.
  json& target = std::string(c.file) == "fleet.json" ? fleet : std::string(c.file) == "trailers.json" ? trailers : world;
  c.breakIt(target);
  // A case can replace the whole table by a string to supply raw text. dump() would put quotes
  // round "{" and make it valid JSON, so the syntax fault would never arise.
  auto text = [](const json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); };  // a string: raw text
  try {
    auto parsedTrailers = parseTrailers(text(trailers));
    parseFleet(text(fleet));
    parseWorld(text(world), parsedTrailers);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  // Matches none of the expected messages, so damage that goes unnoticed fails its case.
  return "(no fault reported)";
}

TEST(Tables, EachKindOfBrokenTableGivesItsOneMessage) {
  const Broken cases[] = {
      {"not JSON", "fleet.json", [](json& j) { j = "{"; }, "fleet.json: the table is not valid JSON"},
      {"no trucks", "fleet.json", [](json& j) { j["trucks"] = json::array(); }, "fleet.json: the table has no list 'trucks'"},
      {"a truck without a price", "fleet.json", [](json& j) { j["trucks"][2].erase("TruckUnlockedCashPrice"); },
       "fleet.json: truck 3: 'TruckUnlockedCashPrice' is missing"},
      {"a locked truck for free", "fleet.json", [](json& j) { j["trucks"][1]["TruckUnlockedCashPrice"] = 0; },
       "fleet.json: truck 2: a locked truck needs a price above 0"},
      {"torque as text", "fleet.json", [](json& j) { j["trucks"][0]["TruckTorque"] = "lots"; },
       "fleet.json: truck 1: 'TruckTorque' is not a number"},
      {"no weight", "fleet.json", [](json& j) { j["trucks"][3]["TruckWeight"] = 0; },
       "fleet.json: truck 4: 'TruckWeight' must be above 0"},
      {"numbers out of order", "fleet.json", [](json& j) { j["trucks"][1]["number"] = 5; },
       "fleet.json: truck 2: 'number' is 5 where the trucks count 1, 2, 3... in order"},
      {"the first truck locked", "fleet.json", [](json& j) { j["trucks"][0]["unlocked"] = false; },
       "fleet.json: truck 1:"},
      {"four axles", "fleet.json", [](json& j) { j["trucks"][0]["look"]["axles"] = 4; },
       "fleet.json: truck 1 look: 'axles' must be 2 or 3"},
      {"an accent brighter than white", "fleet.json", [](json& j) { j["trucks"][2]["look"]["accent"] = {1.5, 0, 0}; },
       "fleet.json: truck 3 look: 'accent' is 1.5, outside the range"},
      {"a truck's steering lock out of range", "fleet.json", [](json& j) { j["trucks"][2]["handling"]["steerAngle"] = 80; },
       "fleet.json: truck 3 handling: 'steerAngle' is 80, outside the range from 5 to 45"},
      {"a misspelt base handling value", "fleet.json", [](json& j) { j["handling"]["steerRat"] = 50; },
       "fleet.json: truck 1 handling: 'steerRat' is not a field it knows"},
      {"gears that do not fall", "fleet.json", [](json& j) { j["handling"]["gearRatios"] = {3.0, 3.5, 1.0}; },
       "fleet.json: truck 1 handling: 'gearRatios' must fall from the first gear to the top gear"},
      {"a design top speed under the garage's", "fleet.json", [](json& j) { j["trucks"][0]["handling"]["designTopSpeed"] = 60; },
       "fleet.json: truck 1 handling: 'designTopSpeed' is 60, under the truck's TruckSpeed 90"},
      {"no base handling", "fleet.json", [](json& j) { j.erase("handling"); },
       "fleet.json: the table has no object 'handling'"},
      {"a truck past its gauge", "fleet.json", [](json& j) { j["trucks"][5]["TruckTorque"] = 4100; },
       "fleet.json: truck 6: 'TruckTorque' is 4100, above its garage gauge's 4000"},
      {"grass with too much grip", "fleet.json", [](json& j) { j["surfaces"]["grass"]["grip"] = 3; },
       "fleet.json: surface grass: 'grip' is 3, outside the range from 0.05 to 2"},
      {"a surface missing", "fleet.json", [](json& j) { j["surfaces"].erase("mud"); }, "fleet.json: surfaces: 'mud' is missing"},
      {"an unknown cargo on a trailer", "trailers.json", [](json& j) { j["trailers"][1]["cargoKinds"].push_back("Gold"); },
       "trailers.json: trailer 2: unknown cargo kind 'Gold'"},
      {"an unknown body", "trailers.json", [](json& j) { j["trailers"][0]["body"] = "balloon"; },
       "trailers.json: trailer 1: body 'balloon' is not one of"},
      {"an unknown cargo in a job", "world.json", [](json& j) { j["locations"][2]["jobs"][0]["cargo"] = "Gold"; },
       "world.json: location 'Farmland' job 1: unknown cargo kind 'Gold'"},
      {"a job no trailer carries", "trailers.json",
       [](json& j) {
         auto& kinds = j["trailers"][1]["cargoKinds"];
         kinds.erase(std::find(kinds.begin(), kinds.end(), "Rice"));
       },
       "world.json: location 'Harbour' job 5: cargo kind 'Rice' is carried by no trailer"},
      {"no job for a trailer", "world.json",
       [](json& j) { j["locations"][0]["jobs"] = {{{"cargo", "Rice"}, {"reward", 900}, {"title", "RICE"}}}; },
       "world.json: location 'Harbour': offers no job for trailer 1 (Flatbed)"},
      {"a job without reward", "world.json", [](json& j) { j["locations"][1]["jobs"][0].erase("reward"); },
       "world.json: location 'Quarry' job 1: 'reward' is missing"},
      {"a road to a missing location", "world.json", [](json& j) { j["nodes"][3]["location"] = "Atlantis"; },
       "world.json: node 4: names location 'Atlantis' that the table does not have"},
      {"a road to a missing node", "world.json", [](json& j) { j["roads"][2]["to"] = 99; },
       "world.json: road 2: leads to node 99 that the table does not have"},
      {"a location no road reaches", "world.json",
       [](json& j) { j["roads"].erase(j["roads"].begin() + 7); },  // the Oilfield's only road
       "world.json: location 'Oilfield': no road leads from it to 'Harbour'"},
      {"a hairpin", "world.json", [](json& j) { j["roads"][3]["via"] = {{0, 180}, {60, 180}, {20, 0}}; },
       "world.json: road 3: a curve of"},
      {"a single starting point", "world.json",
       [](json& j) { j["locations"][4]["depot"] = j["depot"]; j["locations"][4]["depot"]["startingPoints"].erase(1); },
       "world.json: location 'Market': a depot needs at least two starting points"},
      {"a twice-used name", "world.json", [](json& j) { j["locations"][5]["name"] = "Harbour"; },
       "world.json: location 'Harbour': the name is used twice"},
      {"a feature on no road", "world.json", [](json& j) { j["features"][0]["road"] = 40; },
       "world.json: feature 1: stands on road 40 that the table does not have"},
  };
  for (const Broken& c : cases) {
    std::string fault = faultOf(c);
    EXPECT_EQ(fault.rfind(c.message, 0), 0u) << c.what << ": got \"" << fault << "\"";
  }
}

}  // namespace

namespace {

// All seven tables of the data folder, parsed as start-up parses them.
struct Shipped {
  std::map<std::string, json> tables;
  Shipped() {
    for (const char* name : {"fleet.json", "trailers.json", "world.json", "economy.json", "home.json", "services.json",
                             "tutorial.json"})
      tables[name] = shipped(name);
  }
  // The first fault, or "" when every table reads.
  std::string fault() const {
    try {
      auto fleet = parseFleet(tables.at("fleet.json").dump());
      auto trailers = parseTrailers(tables.at("trailers.json").dump());
      parseWorld(tables.at("world.json").dump(), trailers);
      parseFirstRunGold(tables.at("economy.json").dump());
      parseHomeSettings(tables.at("home.json").dump());
      services::parseServiceSettings(tables.at("services.json").dump());
      parseTutorialTable(tables.at("tutorial.json").dump(), "tutorial.json", fleet.size(), trailers.size());
    } catch (const tables::TableError& e) {
      return e.what();
    }
    return "";
  }
};

struct Absurd {
  const char* file;
  const char* pointer;  // where in the table
  json value;
  const char* message;  // how the fault starts
};

// Values that once passed silently (and crashed or misbehaved later): each is
// refused with one line naming the file and the entry.
TEST(Tables, AbsurdNumbersAreRefusedNamingFileAndEntry) {
  const double huge = 1e30, beyondFloat = 1e39;
  const Absurd cases[] = {
      {"fleet.json", "/trucks/0/TruckWeight", beyondFloat, "fleet.json: truck 1: 'TruckWeight' is 1e+39, outside the range"},
      {"fleet.json", "/trucks/1/TruckSpeed", huge, "fleet.json: truck 2: 'TruckSpeed'"},
      {"fleet.json", "/trucks/2/TruckTorque", huge, "fleet.json: truck 3: 'TruckTorque'"},
      {"fleet.json", "/trucks/3/TruckRpm", beyondFloat, "fleet.json: truck 4: 'TruckRpm' must be from 1200"},
      {"fleet.json", "/trucks/4/TruckFuelCapacity", huge, "fleet.json: truck 5: 'TruckFuelCapacity'"},
      {"fleet.json", "/trucks/5/TruckUnlockedCashPrice", INT32_MAX, "fleet.json: truck 6: 'TruckUnlockedCashPrice'"},
      {"fleet.json", "/trucks/1/TruckUnlockedCashPrice", -1, "fleet.json: truck 2: 'TruckUnlockedCashPrice'"},
      {"fleet.json", "/trucks/0/Vehicle_Y_Diff", huge, "fleet.json: truck 1: 'Vehicle_Y_Diff'"},
      {"fleet.json", "/trucks/0/look/cabHeight", huge, "fleet.json: truck 1 look: 'cabHeight'"},
      {"fleet.json", "/trucks/0/look/paint", {huge, 0, 0}, "fleet.json: truck 1 look: 'paint'"},
      {"fleet.json", "/trucks/0/number", 4294967297.0, "fleet.json: truck 1: 'number' is not a whole number"},
      {"trailers.json", "/trailers/0/kingpin", {huge, 0, 0}, "trailers.json: trailer 1: 'kingpin' is 1e+30"},
      {"trailers.json", "/trailers/1/ydiff", huge, "trailers.json: trailer 2: 'ydiff'"},
      {"trailers.json", "/trailers/2/cameraDistance", huge, "trailers.json: trailer 3: 'cameraDistance'"},
      {"trailers.json", "/trailers/0/cameraHeight", huge, "trailers.json: trailer 1: 'cameraHeight'"},
      {"world.json", "/terrain/base", huge, "world.json: terrain: 'base'"},
      {"world.json", "/terrain/ripple", huge, "world.json: terrain: 'ripple'"},
      {"world.json", "/terrain/hills/1/height", huge, "world.json: terrain hill 2: 'height'"},
      {"world.json", "/terrain/hills/0/radius", huge, "world.json: terrain hill 1: 'radius'"},
      {"world.json", "/terrain/hills/0/at", {huge, 0}, "world.json: terrain hill 1: 'at'"},
      {"world.json", "/terrain/size", {-5000, 3700}, "world.json: terrain: 'size' is -5000"},
      {"world.json", "/terrain/min", {huge, 0}, "world.json: terrain: 'min'"},
      {"world.json", "/terrain/cell", huge, "world.json: terrain: 'cell'"},
      {"world.json", "/terrain/seaLevel", huge, "world.json: terrain: 'seaLevel'"},
      {"world.json", "/terrain/coastX", huge, "world.json: terrain: 'coastX'"},
      {"world.json", "/locations/0/at", {huge, huge}, "world.json: location 'Harbour': 'at'"},
      {"world.json", "/locations/1/yaw", huge, "world.json: location 'Quarry': 'yaw'"},
      {"world.json", "/locations/0/jobs/0/reward", INT32_MAX, "world.json: location 'Harbour' job 1: 'reward'"},
      {"world.json", "/locations/0/jobs/1/reward", 0, "world.json: location 'Harbour' job 2: 'reward'"},
      {"world.json", "/depot/gate", {huge, 0}, "world.json: depot: 'gate'"},
      {"world.json", "/depot/yard", {huge, 90}, "world.json: depot: 'yard'"},
      {"world.json", "/depot/startingPoints/0/at", {huge, 0}, "world.json: depot starting point: 'at'"},
      {"world.json", "/depot/cargoZone/size", {12, huge}, "world.json: depot cargoZone: 'size'"},
      {"world.json", "/depot/finishZone/yaw", huge, "world.json: depot finishZone: 'yaw'"},
      {"world.json", "/nodes/6/at", {huge, 0}, "world.json: node 7: 'at'"},
      {"world.json", "/roads/0/via/0", {huge, 0}, "world.json: road 0: 'via'"},
      {"world.json", "/roads/1/width", huge, "world.json: road 1: 'width' must be from 7"},
      {"world.json", "/features/0/at", 2, "world.json: feature 1: 'at' must be a fraction"},
      {"world.json", "/features/0/side", huge, "world.json: feature 1: 'side'"},
      {"world.json", "/features/5/size", huge, "world.json: feature 6: 'size'"},
      {"world.json", "/forests/0/radius", huge, "world.json: forest 1: 'radius'"},
      {"world.json", "/forests/0/at", {huge, 0}, "world.json: forest 1: 'at'"},
      {"economy.json", "/firstRunGold", -1, "economy.json: the table: 'firstRunGold' is -1"},
      {"economy.json", "/firstRunGold", INT32_MAX, "economy.json: the table: 'firstRunGold'"},
      {"home.json", "/hiddenGoldTaps", INT32_MAX, "home.json: the table: 'hiddenGoldTaps'"},
      {"home.json", "/introSeconds", huge, "home.json: the table: 'introSeconds'"},
      {"services.json", "/simulatedAdNetwork/fillRate", 2, "services.json: simulatedAdNetwork: 'fillRate' must be a chance"},
      {"services.json", "/simulatedAdNetwork/initSeconds", huge, "services.json: simulatedAdNetwork: 'initSeconds'"},
      {"services.json", "/simulatedAdNetwork/videoSeconds", -1, "services.json: simulatedAdNetwork: 'videoSeconds'"},
      {"services.json", "/simulatedAdNetwork/seed", -1, "services.json: simulatedAdNetwork: 'seed'"},
      {"services.json", "/simulatedAdNetwork/fill", "sometimes", "services.json: simulatedAdNetwork: 'fill' is \"sometimes\""},
      {"world.json", "/nodes/3/location", "Atlan\ntis", "world.json: node 4: names location 'Atlan\\ntis' that"},
      {"tutorial.json", "/truck", 99, "tutorial.json: truck: 99 names no entry of fleet.json (it numbers 1 to 6)"},
      {"tutorial.json", "/trailer", 7, "tutorial.json: trailer: 7 names no entry of trailers.json (it numbers 1 to 3)"},
  };
  ASSERT_EQ(Shipped().fault(), "");
  for (const Absurd& c : cases) {
    Shipped tables;
    tables.tables.at(c.file)[json::json_pointer(c.pointer)] = c.value;
    const std::string fault = tables.fault();
    EXPECT_EQ(fault.rfind(c.message, 0), 0u) << c.file << c.pointer << ": got \"" << fault << "\"";
    EXPECT_EQ(fault.find('\n'), std::string::npos) << "one line";
  }
}

// A number beyond a double (1e400) is refused by the JSON parser itself: the
// message still names the table.
TEST(Tables, ANumberBeyondADoubleNamesTheTable) {
  const std::pair<std::string, std::function<void(const std::string&)>> readers[] = {
      {"economy.json", [](const std::string& t) { parseFirstRunGold(t); }},
      {"home.json", [](const std::string& t) { parseHomeSettings(t); }},
      {"services.json", [](const std::string& t) { services::parseServiceSettings(t); }},
      {"fleet.json", [](const std::string& t) { parseFleet(t); }},
      {"tutorial.json", [](const std::string& t) { parseTutorialTable(t, "tutorial.json"); }},
  };
  for (const auto& [file, read] : readers) {
    try {
      read(R"({"firstRunGold": 1e400})");
      ADD_FAILURE() << file << " accepted 1e400";
    } catch (const tables::TableError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(file + ": the table is not valid JSON", 0), 0u) << e.what();
    }
  }
}

// A point that is not a number reads the grid's corner instead of indexing
// outside it.
TEST(Tables, TheTerrainHeightOfAPointThatIsNotANumberStaysOnTheGrid) {
  TerrainGrid grid;
  grid.columns = grid.rows = 3;
  grid.heights = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  EXPECT_FLOAT_EQ(grid.heightAt(nan, nan), 1);
  EXPECT_FLOAT_EQ(grid.heightAt(nan, 0), 1);
  EXPECT_NEAR(grid.heightAt(inf, -inf), 3, 1e-3f);
  EXPECT_FLOAT_EQ(grid.heightAt(10, 10), 5);
  grid.cell = 0;  // a cell of no size divides by zero
  EXPECT_TRUE(std::isfinite(grid.heightAt(0, 0)));
}

}  // namespace

namespace {

// Inputs the table reader's fuzzer found worth keeping: each one reads or is
// refused with a TableError, and nothing else escapes.
TEST(Tables, FuzzCorpusReplays) {
  std::filesystem::path corpus = std::filesystem::path(OV_TEST_SOURCE_DIR) / "fuzz/corpus/table_reader";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int inputs = 0, tablesRead = 0;
  for (auto& entry : std::filesystem::directory_iterator(corpus)) {
    auto bytes = files::readAll(entry.path().string());
    ASSERT_TRUE(bytes) << entry.path();
    ++inputs;
    try {
      fuzz::readTableInput(*bytes);
      ++tablesRead;
    } catch (const tables::TableError& e) {
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << entry.path() << ": " << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << entry.path() << ": " << e.what();
    }
  }
  EXPECT_GT(inputs, 0);
  EXPECT_GE(tablesRead, 7) << "the corpus should hold a table of each kind that reads";
}

}  // namespace
