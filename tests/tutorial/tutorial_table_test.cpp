// The tutorial table: the shipped one reads, and a broken one stops with a
// message naming the file, the entry and the fault.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/tables/tutorial_table.h"

using namespace ov::content;

namespace {

// Gathers what the panels lift before checking, so the order of the panels and the split of
// controls between them are free.
TEST(TutorialTable, TheShippedTableHasAPanelForEveryControlTaught) {
  const TutorialTable& entry = tutorialTable();
  EXPECT_EQ(entry.truck, 1);
  std::vector<std::string> lifted;
  // A panel may lift several controls, so the lists are joined into one and a control counts
  // whichever panel names it.
  for (const InstructionEntry& p : entry.panels) lifted.insert(lifted.end(), p.lift.begin(), p.lift.end());
  for (const char* control : {"EngineStartOrStop", "Gas", "SteeringControls", "Drive", "Reverse", "Handbrake",
                              "SeatBelt", "Light", "LeftIndicator", "HazardLight", "RightIndicator", "SideMirrors",
                              "Horn", "Camera", "SpeedChangeHolder", "Weather", "MiniMapView"})
    EXPECT_NE(std::find(lifted.begin(), lifted.end(), control), lifted.end()) << "no panel explains " << control;
}

TEST(TutorialTable, ABrokenTableNamesTheEntryAndTheFault) {
  // A complete panel, so that each case using it has just one fault: a single copy leaves the
  // truck number 0 as the error, and two copies make the name a duplicate.
  const std::string panel = R"({"name": "Horn", "title": "HORN", "text": "Honk.", "lift": ["Horn"]})";
  struct Case {
    std::string json, message;
  };
  // Each message is only the part that must appear in the error. The first two include the file
  // name passed to the parser, the later ones start at the field or the panel, which is counted
  // from 1.
  const Case cases[] = {
      {"[1, 2]", "tutorial.json: the table: is not a JSON object"},
      {R"({"truck": 1, "trailer": 1})", "tutorial.json: the table: 'panels' is missing"},
      {R"({"truck": 0, "trailer": 1, "panels": [)" + panel + "]}", "'truck' is 0, outside the range from 1 to 99"},
      {R"({"truck": 1, "trailer": 1, "panels": [{"name": "Horn", "text": "Honk.", "lift": []}]})",
       "panel 1 'Horn': 'title' is missing"},
      {R"({"truck": 1, "trailer": 1, "panels": [{"name": "Horn", "title": "H", "text": "x", "lift": "Horn"}]})",
       "panel 1 'Horn': 'lift' is not a list"},
      {R"({"truck": 1, "trailer": 1, "panels": [)" + panel + "," + panel + "]}", "panel 'Horn': the name is used twice"},
  };
  for (const Case& c : cases) {
    try {
      parseTutorialTable(c.json, "tutorial.json");
      // Reached only when the parser returns without throwing. The failure is recorded and the
      // loop goes on, so one run reports every case that was wrongly accepted.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
