/*
 * Parses and checks the tutorial's JSON. The truck and trailer numbers have a fixed range and are
 * then checked against the sizes of the two vehicle tables. Each panel entry is read, tested for a
 * repeated name and appended in list order. The finished table is cached on first use.
 */
#include "content/tables/tutorial_table.h"

#include <set>

#include "content/tables/tables.h"
#include "platform/table_reader.h"

namespace ov::content {

namespace {

using nlohmann::json;

const tables::Ranges kTutorialRanges = {
    {"tutorial.truck", {1, 99}},    // a truck number of the fleet, checked against it too
    {"tutorial.trailer", {1, 99}},  // a trailer number of the trailer table, likewise
};

InstructionEntry panel(const tables::Entry& root, const json& o, size_t index) {
  std::string entry = "panel " + std::to_string(index + 1);
  InstructionEntry p;
  p.name = root.item(o, "panel", entry).text("name");
  // The entry is wrapped a second time once its name is known, so that later faults are reported
  // under position and name together, while a fault in the name itself has only the position.
  tables::Entry e = root.item(o, "panel", entry + " '" + p.name + "'");
  p.title = e.text("title");
  p.text = e.text("text");
  for (const json& name : e.list("lift")) {
    if (!name.is_string() || name.get<std::string>().empty()) e.fail("'lift' holds something not a name");
    p.lift.push_back(name.get<std::string>());
  }
  return p;
}

// The practice ground's truck and trailer must be ones the tables have.
void checkReference(const tables::Table& table, const char* key, int number, size_t count, const char* other) {
  // Only the upper end is tested here; 0 and negatives are left to kTutorialRanges. With 12
  // trucks, 13 lies within 1 to 99 but fails this check.
  if (number > static_cast<int>(count))
    table.fail(key, std::to_string(number) + " names no entry of " + other + " (it numbers 1 to " +
                        std::to_string(count) + ")");
}

}  // namespace

TutorialTable parseTutorialTable(const std::string& jsonText, const std::string& file, size_t trucks, size_t trailers) {
  tables::Table table(jsonText, file, kTutorialRanges);
  tables::Entry root = table.root("tutorial");
  TutorialTable tutorial;
  tutorial.truck = root.integer("truck");
  tutorial.trailer = root.integer("trailer");
  checkReference(table, "truck", tutorial.truck, trucks, "fleet.json");
  checkReference(table, "trailer", tutorial.trailer, trailers, "trailers.json");
  const json& panels = root.list("panels");
  if (panels.empty()) table.fail("panels", "the list is empty");
  std::set<std::string> names;
  for (size_t i = 0; i < panels.size(); ++i) {
    InstructionEntry p = panel(root, panels[i], i);
    if (!names.insert(p.name).second) table.fail("panel '" + p.name + "'", "the name is used twice");
    tutorial.panels.push_back(std::move(p));
  }
  return tutorial;
}

const TutorialTable& tutorialTable() {
  // Filled on the first call and kept. If parsing throws, the static stays unset and the next call
  // parses again.
  static const TutorialTable tutorial = parseTutorialTable(tables::readDataTable("tutorial.json"), "tutorial.json",
                                                           fleetTable().size(), trailerTable().size());
  return tutorial;
}

}  // namespace ov::content
