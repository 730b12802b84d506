/*
 * Turns the tutorial's JSON into a checked TutorialTable and keeps the result for the whole run.
 * tutorialTable() reads the file on first use and passes its text to parseTutorialTable(), which
 * checks each value before converting it and stops at the first fault through fail().
 */
#include "content/tutorial_table.h"

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "platform/files.h"

namespace ov::content {

namespace {

using nlohmann::json;

// Never returns, so the callers can use a value right after its check without an else branch.
[[noreturn]] void fail(const std::string& file, const std::string& entry, const std::string& fault) {
  throw std::runtime_error(file + ": " + entry + ": " + fault);
}

std::string text(const json& o, const char* key, const std::string& file, const std::string& entry) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_string() || it->get<std::string>().empty())
    fail(file, entry, std::string("'") + key + "' is missing or not a text");
  return it->get<std::string>();
}

// The range is tested on 64 bits before narrowing to int, so a huge number can't wrap into range.
// A value written as 2.0 is refused too.
int number(const json& o, const char* key, const std::string& file) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > 99)
    fail(file, key, "missing or not a number from 1 to 99");
  return it->get<int>();
}

// Messages say "panel 3" until the name is read, then "panel 3 'name'". An empty lift list is
// accepted; whether the names exist is checked when the panels are built.
InstructionEntry panel(const json& o, size_t index, const std::string& file) {
  std::string entry = "panel " + std::to_string(index + 1);
  if (!o.is_object()) fail(file, entry, "not an object");
  InstructionEntry p;
  p.name = text(o, "name", file, entry);
  entry += " '" + p.name + "'";
  p.title = text(o, "title", file, entry);
  p.text = text(o, "text", file, entry);
  auto lift = o.find("lift");
  if (lift == o.end() || !lift->is_array()) fail(file, entry, "'lift' is missing or not a list");
  for (const json& name : *lift) {
    if (!name.is_string() || name.get<std::string>().empty()) fail(file, entry, "'lift' holds something not a name");
    p.lift.push_back(name.get<std::string>());
  }
  return p;
}

}  // namespace

TutorialTable parseTutorialTable(const std::string& jsonText, const std::string& file) {
  // With exceptions off, broken JSON yields a discarded value, which is no object and so fails on
  // the next line.
  json table = json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (!table.is_object()) fail(file, "table", "not a JSON object");
  TutorialTable tutorial;
  tutorial.truck = number(table, "truck", file);
  tutorial.trailer = number(table, "trailer", file);
  auto panels = table.find("panels");
  if (panels == table.end() || !panels->is_array() || panels->empty())
    fail(file, "panels", "missing, not a list or empty");
  std::set<std::string> names;
  for (size_t i = 0; i < panels->size(); ++i) {
    InstructionEntry p = panel((*panels)[i], i, file);
    if (!names.insert(p.name).second) fail(file, "panel '" + p.name + "'", "the name is used twice");
    tutorial.panels.push_back(std::move(p));
  }
  return tutorial;
}

const TutorialTable& tutorialTable() {
  // If loading throws, the static stays unset and the next call tries again.
  static const TutorialTable tutorial = [] {
    std::string path = files::dataFile("tutorial.json");
    auto content = files::readAll(path);
    if (!content) throw std::runtime_error("cannot read the tutorial table " + path);
    return parseTutorialTable(*content, path);
  }();
  return tutorial;
}

}  // namespace ov::content
