#pragma once
// The tutorial's table (data/tutorial.json): which truck and trailer the
// practice ground holds, and the instruction panels in the order they are
// shown, each with the heads-up-display controls it lifts above the overlay.
#include <cstddef>
#include <string>
#include <vector>

namespace ov::content {

struct InstructionEntry {
  std::string name;               // the panel's object is named name + "Instruction"
  std::string title, text;
  std::vector<std::string> lift;  // object names of the controls it explains
};

struct TutorialTable {
  int truck = 1;    // resource "Vehicles/Vehicle (truck)"
  int trailer = 1;  // resource "Trailers/Trailer<trailer>"
  std::vector<InstructionEntry> panels;
};

// Parses a table; a fault throws tables::TableError naming `file`, the entry
// and the fault. The truck and the trailer must be among the first `trucks`
// and `trailers` of their tables.
TutorialTable parseTutorialTable(const std::string& jsonText, const std::string& file, size_t trucks = 99,
                                 size_t trailers = 99);
// data/tutorial.json, read once.
const TutorialTable& tutorialTable();

}  // namespace ov::content
