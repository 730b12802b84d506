#pragma once
// One input of the table reader's fuzz target (and of the corpus replay in
// the tests): the first byte picks one of the seven tables, the rest is its
// text. Every fault must be a TableError; a table that reads must hold only
// finite numbers where the game uses them.
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "content/scenes/scenes.h"
#include "content/tables/home_settings.h"
#include "content/tables/tables.h"
#include "content/tables/tutorial_table.h"
#include "platform/table_reader.h"
#include "services/ServiceSettings.h"

namespace ov::fuzz {

// Thrown when a table that reads breaks a promise of the reader.
struct Broken : std::logic_error {
  using std::logic_error::logic_error;
};

inline void expectFinite(float v, const char* what) {
  if (!std::isfinite(v)) throw Broken(std::string(what) + " is not finite");
}

inline void checkWorld(const content::WorldTable& w) {
  for (const auto& l : w.locations) {
    expectFinite(l.center.x + l.center.y + l.center.z, "a location's centre");
    for (const auto& p : l.startingPoints) expectFinite(p.position.x + p.position.z + p.yawDegrees, "a starting point");
  }
  for (const auto& r : w.roads)
    for (const auto& p : r.points) expectFinite(p.x + p.y + p.z, "a road point");
  for (const auto& f : w.features) expectFinite(f.pose.position.x + f.pose.position.y + f.pose.position.z, "a feature");
  for (float x : {-1e9f, 0.0f, 1e9f}) (void)w.terrainHeight(x, -x);
}

// Throws TableError for a refused table, Broken (or anything else) for a fault of the reader.
inline void readTableInput(std::string_view input) {
  if (input.empty()) return;
  const int which = static_cast<unsigned char>(input[0]) % 7;
  const std::string text(input.substr(1));
  switch (which) {
    case 0:
      for (const auto& t : content::parseFleet(text)) {
        expectFinite(t.TruckWeight * t.TruckSpeed * t.TruckTorque * t.TruckRpm * t.TruckFuelCapacity, "a truck");
        expectFinite(t.Vehicle_Y_Diff + t.look.length + t.look.cabHeight, "a truck's look");
      }
      break;
    case 1:
      for (const auto& t : content::parseTrailers(text)) expectFinite(t.kingpin.x + t.kingpin.y + t.kingpin.z, "a kingpin");
      break;
    case 2: {
      static const auto trailers = content::parseTrailers(tables::readDataTable("trailers.json"));
      checkWorld(content::parseWorld(text, trailers));
      break;
    }
    case 3: content::parseFirstRunGold(text); break;
    case 4: expectFinite(static_cast<float>(content::parseHomeSettings(text).introSeconds), "the intro"); break;
    case 5: {
      const auto s = services::parseServiceSettings(text);
      if (!(s.adNetwork.fillRate >= 0 && s.adNetwork.fillRate <= 1)) throw Broken("a fill rate outside 0 to 1");
      break;
    }
    default: content::parseTutorialTable(text, "tutorial.json", 6, 3); break;
  }
}

}  // namespace ov::fuzz
