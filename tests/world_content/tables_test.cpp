// The shipped tables load and hold together; every kind of broken table stops
// with one message naming the file, the entry and the fault.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "content/tables.h"
#include "platform/files.h"
#include "world/JobDetail.h"

using namespace ov;
using namespace ov::content;
using nlohmann::json;

namespace {

json shipped(const std::string& name) { return json::parse(*files::readAll(files::dataFile(name))); }

TEST(Tables, EveryShippedTableLoads) {
  ASSERT_NO_THROW(loadAllTables());
  const auto& fleet = fleetTable();
  ASSERT_GE(fleet.size(), 6u);
  EXPECT_TRUE(fleet[0].unlocked);
  EXPECT_EQ(fleet[0].label, "QUAD BIKE # 1");
  for (size_t i = 1; i < fleet.size(); ++i) {
    EXPECT_FALSE(fleet[i].unlocked);
    EXPECT_GT(fleet[i].TruckUnlockedCashPrice, fleet[i - 1].TruckUnlockedCashPrice) << "prices rise with the fleet";
  }
  EXPECT_LE(fleet[1].TruckUnlockedCashPrice, 3000) << "the second truck is a few jobs away";
  ASSERT_GE(trailerTable().size(), 3u);
  const WorldTable& w = worldTable();
  for (const char* name : {"Harbour", "Quarry", "Farmland", "Sawmill", "Market", "Oilfield"}) {
    const LocationEntry* l = w.location(name);
    ASSERT_NE(l, nullptr) << name;
    EXPECT_GE(l->startingPoints.size(), 2u);
    EXPECT_FALSE(l->jobs.empty());
  }
  EXPECT_EQ(w.location("Atlantis"), nullptr);
  EXPECT_GE(w.fuelStations.size(), 4u);
}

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
  for (float h : w.terrain->heights) lo = std::min(lo, h), hi = std::max(hi, h);
  EXPECT_GT(hi - lo, 30) << "hills";
  for (const auto& l : w.locations)
    for (const Pose& p : l.startingPoints)
      EXPECT_NEAR(w.terrainHeight(p.position.x, p.position.z), l.center.y, 0.01f) << l.name;
}

struct Broken {
  const char* what;
  const char* file;  // which table is broken
  std::function<void(json&)> breakIt;
  const char* message;
};

std::string faultOf(const Broken& c) {
  json fleet = shipped("fleet.json"), trailers = shipped("trailers.json"), world = shipped("world.json");
  json& target = std::string(c.file) == "fleet.json" ? fleet : std::string(c.file) == "trailers.json" ? trailers : world;
  c.breakIt(target);
  auto text = [](const json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); };  // a string: raw text
  try {
    auto parsedTrailers = parseTrailers(text(trailers));
    parseFleet(text(fleet));
    parseWorld(text(world), parsedTrailers);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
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
       "fleet.json: truck 3 look: 'accent' must hold three numbers from 0 to 1"},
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
