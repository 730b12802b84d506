/*
 * Turns short strings into flat quads added to a mesh, using a 5x7 bitmap type held in one static
 * table. The measuring and the painting share one grid: a cell is height / kRows on a side, and a
 * character advances kColumns + 1 cells. Both the check and the painting look characters up
 * through glyph(), so they agree on what can be drawn. The code keeps no state between calls apart
 * from that table, and paintText does not need paintable to have been called first.
 */
#include "content/kit/sign_text.h"

#include <cctype>
#include <map>

namespace ov::content {

namespace {

// Row strings in the table must be kColumns long, because paintText reads them by index up to
// kColumns - 1 and does not look for a terminator.
constexpr int kColumns = 5, kRows = 7;
struct Glyph {
  const char* rows[kRows];
};

// One glyph: its rows from the top, '#' painted.
const Glyph* glyph(char c) {
  // Built on the first call and never changed afterwards, so the pointers glyph() returns stay
  // valid.
  static const std::map<char, Glyph> type = {
      {'A', {{" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}}},
      {'B', {{"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}}},
      {'C', {{" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}}},
      {'D', {{"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}}},
      {'E', {{"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}}},
      {'F', {{"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}}},
      {'G', {{" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}}},
      {'H', {{"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}}},
      {'I', {{" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}}},
      {'J', {{"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}}},
      {'K', {{"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}}},
      {'L', {{"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}}},
      {'M', {{"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}}},
      {'N', {{"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}}},
      {'O', {{" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}}},
      {'P', {{"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}}},
      {'Q', {{" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}}},
      {'R', {{"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}}},
      {'S', {{" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}}},
      {'T', {{"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}}},
      {'U', {{"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}}},
      {'V', {{"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}}},
      {'W', {{"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}}},
      {'X', {{"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}}},
      {'Y', {{"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}}},
      {'Z', {{"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}}},
      {'0', {{" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}}},
      {'1', {{"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}}},
      {'2', {{" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}}},
      {'3', {{"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}}},
      {'4', {{"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}}},
      {'5', {{"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}}},
      {'6', {{"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}}},
      {'7', {{"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}}},
      {'8', {{" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}}},
      {'9', {{" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}}},
      {' ', {{"     ", "     ", "     ", "     ", "     ", "     ", "     "}}},
  };
  // toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char first. 'a' finds the glyph of 'A'.
  auto it = type.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return it == type.end() ? nullptr : &it->second;
}

}  // namespace

// Empty text counts as paintable, since no character fails the lookup.
bool paintable(const std::string& text) {
  for (char c : text)
    if (!glyph(c)) return false;
  return true;
}

// Each glyph takes its five cells and one of spacing; the last spacing is left off.
float paintedWidth(const std::string& text, float height) {
  // Without this the formula below would give minus one cell for an empty string.
  if (text.empty()) return 0;
  const float cell = height / kRows;
  // "AB" at height 7 has a cell of 1 and a width of 2 * 6 - 1 = 11: five cells, one of spacing,
  // five cells.
  return cell * (static_cast<float>(text.size()) * (kColumns + 1) - 1);
}

void paintText(MeshBuilder& m, const std::string& text, Vec3 centre, float yawDegrees, float height, Color color,
               float depth) {
  const float cell = height / kRows, width = paintedWidth(text, height);
  const Quat turn = Quat::angleAxis(yawDegrees, Vec3::up());
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph* g = glyph(text[i]);
    if (!g) continue;
    // The index counts skipped characters too, which is what leaves their gap. For "AB" at height
    // 7, B starts at -5.5 + 6 = 0.5 and ends at 5.5, the right edge.
    const float left = -width / 2 + static_cast<float>(i) * (kColumns + 1) * cell;
    for (int row = 0; row < kRows; ++row) {
      const char* line = g->rows[row];
      for (int c = 0; c < kColumns;) {
        if (line[c] != '#') {
          ++c;
          continue;
        }
        // Finds the end of the run, exclusive. The row "## ##" gives two quads, over cells 0 to 2
        // and 3 to 5, while "#####" gives one.
        int end = c;
        while (end < kColumns && line[end] == '#') ++end;
        // One quad standing proud of the board: its edges are too thin to see.
        const float x0 = left + c * cell, x1 = left + end * cell, y1 = height / 2 - row * cell, y0 = y1 - cell;
        // The depth offset is applied before the turn, so the letters stand out along the sign's
        // own front at any yaw.
        auto at = [&](float x, float y) { return centre + turn * Vec3{x, y, -depth}; };
        m.quadFacing(at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1), turn * Vec3{0, 0, -1}, color);
        // The loop header has no step of its own; this jump past the run is what moves it on.
        c = end;
      }
    }
  }
}

}  // namespace ov::content
