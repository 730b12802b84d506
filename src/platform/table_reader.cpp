/*
 * Turns the text of a data table into checked C++ values. A Table parses the text and keeps the
 * document, root() wraps it as an Entry, and child() or item() step down to nested objects under a
 * kind that selects their ranges. The numeric readers fetch a field with raw(), look up its range
 * with rangeOf() and compare before they narrow the type. A bad field ends in Table::fail as a
 * TableError, while a missing or unusable range declaration is a std::logic_error. Entries hold
 * references into their Table, so the Table must outlive them.
 */
#include "platform/table_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/files.h"

namespace ov::tables {

using nlohmann::json;

// At most ten significant digits, with trailing zeros dropped, so 0.1 reads as 0.1 without a
// double's rounding tail.
std::string shortNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

std::string readDataTable(const std::string& name) {
  std::string path = files::dataFile(name);
  std::string why;
  auto text = files::readAll(path, &why);
  if (!text) throw TableError(name + ": the table cannot be read at " + path + " (" + why + ")");
  return *text;
}

namespace {

// A fault is one line: control characters a table's texts carry (a name with a
// line break) are written as escapes.
std::string oneLine(const std::string& text) {
  std::string out;
  // Read as unsigned so that the bytes of UTF-8 text, 0x80 and up, cannot turn negative and match
  // the < 0x20 test; they pass through unchanged.
  for (unsigned char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else out += static_cast<char>(c);
  }
  return out;
}

std::string quoted(const char* key) { return std::string("'") + key + "'"; }

std::string rangeText(const Range& r) { return "from " + shortNumber(r.min) + " to " + shortNumber(r.max); }

// The value as the table wrote it, for a message (long texts cut).
std::string shown(const json& v) {
  std::string text = v.dump();
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

}  // namespace

json parseJson(const std::string& text, const std::string& file) {
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    // A parse error, or a number beyond a double's range (1e400).
    throw TableError(oneLine(file + ": the table is not valid JSON (" + e.what() + ")"));
  }
}

// The order of the members in the class matters: file_ is filled before json_, whose parsing names
// file_ in a fault because the parameter has been moved from by then.
Table::Table(const std::string& text, std::string file, const Ranges& ranges)
    : file_(std::move(file)), ranges_(ranges), json_(parseJson(text, file_)) {}

Entry Table::root(std::string kind, std::string name) const {
  Entry e(*this, json_, std::move(kind), std::move(name));
  e.top_ = true;
  return e;
}

void Table::fail(const std::string& entry, const std::string& fault) const {
  throw TableError(oneLine(file_ + ": " + entry + ": " + fault));
}

Entry::Entry(const Table& table, const json& j, std::string kind, std::string name)
    : table_(table), j_(j), kind_(std::move(kind)), name_(std::move(name)) {
  if (!j_.is_object()) fail("is not a JSON object");
}

void Entry::fail(const std::string& fault) const { table_.fail(name_, fault); }

const json& Entry::raw(const char* key) const {
  // A field written as null is found here and by has(), so it gets no fallback and fails the
  // reader's type check instead.
  auto it = j_.find(key);
  if (it == j_.end()) fail(quoted(key) + " is missing");
  return *it;
}

const Range& Entry::rangeOf(const char* key) const {
  auto it = table_.ranges().find(kind_ + "." + key);
  if (it == table_.ranges().end())
    throw std::logic_error(table_.file() + ": no range is declared for '" + kind_ + "." + key + "'");
  return it->second;
}

double Entry::checked(const json& v, const char* key, const Range& range) const {
  if (!v.is_number()) fail(quoted(key) + " is not a number");
  double value = v.get<double>();
  // Both bounds are allowed values: with a range of 1 to 10, 10 passes and 10.5 fails.
  if (!std::isfinite(value) || value < range.min || value > range.max) outOfRange(key, v, range);
  return value;
}

void Entry::outOfRange(const char* key, const json& v, const Range& range) const {
  if (range.rule) fail(quoted(key) + " " + range.rule);
  fail(quoted(key) + " is " + shown(v) + ", outside the range " + rangeText(range));
}

float Entry::positive(const char* key) const {
  const json& v = raw(key);
  // Tested before the declared range so that 0 or less gets this plainer message. A value that is
  // not a number falls through to number(), which reports the type.
  if (v.is_number() && !(v.get<double>() > 0)) fail(quoted(key) + " must be above 0");
  return static_cast<float>(number(key));
}

double Entry::number(const char* key) const { return checked(raw(key), key, rangeOf(key)); }

int32_t Entry::integer(const char* key) const {
  // Looked up first, so an undeclared range shows even when the field is missing or malformed.
  const Range& range = rangeOf(key);
  const json& v = raw(key);
  // A value written as 2.0 is refused too, since the parser holds it as floating point.
  if (!v.is_number_integer()) fail(quoted(key) + " is not a whole number");
  // Compared as the JSON holds it: a huge unsigned value never wraps to a small one.
  double value = v.is_number_unsigned() ? static_cast<double>(v.get<uint64_t>()) : static_cast<double>(v.get<int64_t>());
  // With the range known to fit int32_t and the value then checked against it, the final cast
  // cannot lose anything.
  if (range.min < INT32_MIN || range.max > INT32_MAX)
    throw std::logic_error(table_.file() + ": the range of '" + kind_ + "." + key + "' does not fit a 32-bit integer");
  if (value < range.min || value > range.max) outOfRange(key, v, range);
  return static_cast<int32_t>(v.get<int64_t>());
}

std::vector<float> Entry::realsIn(const json& v, const char* key, size_t count) const {
  // One wrong length or one element of another type rejects the whole list. The elements share the
  // single range declared for the list's key.
  if (!v.is_array() || v.size() != count || !std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); }))
    fail(quoted(key) + " is not a list of " + std::to_string(count) + " numbers");
  const Range& range = rangeOf(key);
  std::vector<float> out;
  for (const json& x : v) out.push_back(static_cast<float>(checked(x, key, range)));
  return out;
}

std::vector<float> Entry::reals(const char* key, size_t count) const { return realsIn(raw(key), key, count); }

bool Entry::flag(const char* key) const {
  const json& v = raw(key);
  if (!v.is_boolean()) fail(quoted(key) + " is not true or false");
  return v.get<bool>();
}

std::string Entry::text(const char* key) const {
  const json& v = raw(key);
  if (!v.is_string() || v.get_ref<const std::string&>().empty()) fail(quoted(key) + " is not a non-empty text");
  return v.get<std::string>();
}

std::string Entry::word(const char* key, std::initializer_list<const char*> words) const {
  std::string w = text(key);
  for (const char* allowed : words)
    if (w == allowed) return w;
  std::string list;
  for (const char* allowed : words) list += std::string(list.empty() ? "" : ", ") + "\"" + allowed + "\"";
  fail(quoted(key) + " is \"" + w + "\", not one of " + list);
}

const json& Entry::list(const char* key) const {
  const json& v = raw(key);
  if (!v.is_array()) fail(quoted(key) + " is not a list");
  return v;
}

Entry Entry::child(const char* key, std::string kind, const std::string& name) const {
  // Fields of the table itself are named alone ("terrain"), deeper ones after their entry ("truck 1 look").
  return Entry(table_, raw(key), std::move(kind), top_ ? name : name_ + " " + name);
}

}  // namespace ov::tables
