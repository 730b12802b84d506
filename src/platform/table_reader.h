#pragma once
// The one reader of the game's data tables (data/*.json). Every number is
// finite and inside the range its table declares for it, and every fault is
// one line "<file>: <entry>: <what is wrong>", thrown as TableError.
//
// A table states the ranges of its numbers in one list, keyed by the kind of
// entry and the field ("truck.TruckWeight"); a new field is one more line
// there. Reading a number whose range is not declared is a fault of the game
// itself (std::logic_error), so no number slips through unchecked.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ov::tables {

struct TableError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Range {
  double min = 0, max = 0;
  const char* rule = nullptr;  // how a fault reads ("must be 2 or 3"); else "is X, outside the range ..."
};
// "kind.field" -> the range every value of that field must lie in.
using Ranges = std::map<std::string, Range, std::less<>>;

// Parses one JSON document of the game's data; invalid JSON (a number beyond
// a double's range too) is a TableError naming `file`. Every data file the
// game reads (the tables, the screen layouts) is parsed here.
nlohmann::json parseJson(const std::string& text, const std::string& file);

class Entry;

class Table {
 public:
  // Parses `text`; invalid JSON (a number beyond a double's range too) is a
  // fault naming `file`.
  Table(const std::string& text, std::string file, const Ranges& ranges);
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::string& file() const { return file_; }
  const Ranges& ranges() const { return ranges_; }
  // The whole table as an entry of kind `kind` (it must be a JSON object).
  Entry root(std::string kind, std::string name = "the table") const;
  [[noreturn]] void fail(const std::string& entry, const std::string& fault) const;

 private:
  std::string file_;
  Ranges ranges_;
  nlohmann::json json_;
};

// Reads the fields of one JSON object of a table.
class Entry {
 public:
  Entry(const Table& table, const nlohmann::json& j, std::string kind, std::string name);

  [[noreturn]] void fail(const std::string& fault) const;
  const std::string& name() const { return name_; }
  const std::string& file() const { return table_.file(); }
  const Table& table() const { return table_; }

  bool has(const char* key) const { return j_.contains(key); }
  const nlohmann::json& raw(const char* key) const;

  // A number in the declared range of `kind.key`.
  double number(const char* key) const;
  double number(const char* key, double fallback) const { return has(key) ? number(key) : fallback; }
  float real(const char* key) const { return static_cast<float>(number(key)); }
  float real(const char* key, float fallback) const { return has(key) ? real(key) : fallback; }
  // A number above 0 ("must be above 0"), then in its declared range.
  float positive(const char* key) const;
  // A whole number in the declared range of `kind.key`.
  int32_t integer(const char* key) const;
  int32_t integer(const char* key, int32_t fallback) const { return has(key) ? integer(key) : fallback; }
  // `count` numbers, each in the declared range of `kind.key`.
  std::vector<float> reals(const char* key, size_t count) const;

  bool flag(const char* key) const;
  bool flag(const char* key, bool fallback) const { return has(key) ? flag(key) : fallback; }
  // A non-empty text.
  std::string text(const char* key) const;
  std::string text(const char* key, const std::string& fallback) const { return has(key) ? text(key) : fallback; }
  // One of the listed words.
  std::string word(const char* key, std::initializer_list<const char*> words) const;

  const nlohmann::json& list(const char* key) const;
  // An object inside this one, or an element of one of its lists.
  Entry child(const char* key, std::string kind, const std::string& name) const;
  Entry item(const nlohmann::json& j, std::string kind, std::string name) const {
    return Entry(table_, j, std::move(kind), std::move(name));
  }
  // `count` numbers held in `v` (an element of a list named `key`), each in
  // the declared range of `kind.key`.
  std::vector<float> realsIn(const nlohmann::json& v, const char* key, size_t count) const;

 private:
  const Range& rangeOf(const char* key) const;
  double checked(const nlohmann::json& v, const char* key, const Range& range) const;
  [[noreturn]] void outOfRange(const char* key, const nlohmann::json& v, const Range& range) const;

  const Table& table_;
  const nlohmann::json& j_;
  std::string kind_, name_;
  bool top_ = false;  // the table's root object

  friend class Table;
};

// The text of the table `name` in the game's data folder; one that cannot be
// read is a fault naming it and why.
std::string readDataTable(const std::string& name);

// The shortest decimal text of a number, for messages ("1e+39", "2.5").
std::string shortNumber(double v);

}  // namespace ov::tables
