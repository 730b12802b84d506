/*
 * Keeps typed values in a map and mirrors them to one JSON file. Construction loads the file
 * through decode() and sorts the outcome into usable, damaged or unreadable, which decides whether
 * later writes are allowed. The setters go through set(), which refuses what JSON cannot hold and
 * marks the store dirty; flush() then builds the text with toJson() and writes it. dirty_,
 * writeBlocked_ and failedWrites_ carry the state between these steps, and the destructor makes a
 * last flush.
 */
#include "platform/prefs.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"

namespace ov {

using nlohmann::json;

namespace {

// The type is stored beside the value because a bare JSON number such as 3 would not tell an int
// from a float when read back.
json encode(const PrefStore::Value& v) {
  if (auto s = std::get_if<std::string>(&v)) return {{"type", "string"}, {"value", *s}};
  if (auto i = std::get_if<int32_t>(&v)) return {{"type", "int"}, {"value", *i}};
  return {{"type", "float"}, {"value", std::get<float>(v)}};
}

// Reports a mismatch by throwing with the key in the message; load() gathers these texts into its
// error report.
PrefStore::Value decode(const std::string& key, const json& j) {
  if (!j.is_object() || !j.contains("type") || !j.contains("value"))
    throw std::runtime_error("entry '" + key + "' has no type and value");
  const json& typeField = j.at("type");
  if (!typeField.is_string()) throw std::runtime_error("entry '" + key + "' has a bad type");
  const std::string type = typeField.get<std::string>();
  const json& value = j.at("value");
  if (type == "string" && value.is_string()) return value.get<std::string>();
  if (type == "int" && value.is_number_integer()) {
    // Large unsigned values are tested before the signed read: 18446744073709551615 read as
    // int64_t would become -1 and pass the range check below.
    if (value.is_number_unsigned() && value.get<uint64_t>() > INT32_MAX)
      throw std::runtime_error("entry '" + key + "' is out of range");
    auto n = value.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) throw std::runtime_error("entry '" + key + "' is out of range");
    return static_cast<int32_t>(n);
  }
  // Whole numbers are accepted too, so a value written as 3 under type "float" loads as 3.0f.
  if (type == "float" && value.is_number()) {
    // Beyond the float range the value would become infinity, which JSON
    // cannot hold: the store could never write it back.
    double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      throw std::runtime_error("entry '" + key + "' is out of the float range");
    return static_cast<float>(d);
  }
  throw std::runtime_error("entry '" + key + "' has a bad type or value");
}

// Relies on dump() throwing for invalid UTF-8. Without this check one bad string in the map would
// make toJson() throw, and no value at all could be written.
bool validUtf8(const std::string& text) {
  try {
    (void)json(text).dump();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

}  // namespace

// load() may log and even write, so it runs only once the members are set. The log is a plain
// pointer that the destructor still uses, so it must outlive the store.
PrefStore::PrefStore(std::string filePath, Log* log, PrefAccess access)
    : path_(std::move(filePath)), log_(log), access_(access) {
  load();
}

PrefStore::~PrefStore() {
  flush();
  // A successful flush() resets the counter, so a count above zero here means that the most recent
  // write failed.
  if (failedWrites_ > 0 && log_)
    log_->error("preferences: " + std::to_string(failedWrites_) + " writes of " + path_ +
                " failed; the last changes are not saved (" + firstFailure_ + ")");
}

void PrefStore::report(const std::string& text) {
  if (log_) log_->error("preferences: " + text);
}

// The file exists but is not ours to replace: the store runs in memory and
// never writes over it.
void PrefStore::refuse(const std::string& why) {
  loadError_ = why;
  writeBlocked_ = true;
  report(why + "; left as it is, and changes in this run are not saved");
}

void PrefStore::load() {
  if (path_.empty()) return;
  files::PathInfo info = files::inspect(path_);
  switch (info.kind) {
    // A missing file is a normal first run: no error is set, and the first flush() with changes
    // creates it.
    case files::Kind::Missing: return;
    case files::Kind::Unreachable: return refuse("cannot read " + path_ + ": " + info.describe());
    case files::Kind::Other: return refuse(path_ + " is not a regular file");
    case files::Kind::Regular: break;
  }
  // The size is tested before reading, so a huge file is never pulled into memory.
  if (info.size > kMaxPrefsFileBytes)
    return damaged("it is " + std::to_string(info.size) + " bytes long, far too long for the preferences");
  std::string why;
  auto text = files::readAll(path_, &why);
  if (!text) return refuse("cannot read " + path_ + ": " + why);
  json doc;
  try {
    doc = json::parse(*text);
  } catch (const json::exception& e) {
    return damaged(e.what());
  }
  if (!doc.is_object()) return damaged("is not a JSON object");
  std::vector<std::string> bad;
  for (auto& [key, entry] : doc.items()) {
    try {
      values_[key] = decode(key, entry);
    } catch (const std::exception& e) {
      bad.push_back(e.what());
    }
  }
  if (bad.empty()) return;
  // One bad entry costs only itself: the others are kept, the file as it was
  // is kept beside for a look, and the store is written back at once.
  std::string list;
  for (auto& b : bad) list += (list.empty() ? "" : "; ") + b;
  loadError_ = path_ + " is damaged (" + list + ")";
  if (readOnly()) return report(loadError_ + "; left as it is");
  std::string kept;
  try {
    // The copy has to be attempted before the flush() below, which replaces the file on disk.
    kept = "a copy of it is kept as " + files::keepCopy(path_, "damaged", *text);
  } catch (const std::exception& e) {
    kept = std::string("no copy could be kept: ") + e.what();
  }
  report(loadError_ + "; " + std::to_string(values_.size()) + " other entries kept, " + kept);
  // Nothing went through set(), so without this flush() would see no changes and return at once.
  dirty_ = true;
  flush();
}

// Handles a file that is unusable as a whole. dirty_ stays false, so after the move no new file
// appears until a value is set.
void PrefStore::damaged(const std::string& why) {
  values_.clear();
  loadError_ = path_ + " is damaged (" + why + ")";
  if (readOnly()) return report(loadError_ + "; left as it is");
  std::string kept;
  try {
    kept = files::keepAside(path_, "damaged");
  } catch (const std::exception& moveError) {
    // A file we cannot move is not ours to write over either.
    writeBlocked_ = true;
    kept = std::string("(not moved: ") + moveError.what() + ")";
  }
  report(loadError_ + "; kept aside as " + kept + ", starting with an empty store");
}

bool PrefStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }

// A key holding another type gives the fallback, just like a missing key; nothing is converted. An
// int 3 read with getFloat() yields the fallback although hasKey() is true.
std::string PrefStore::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

int32_t PrefStore::getInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto i = std::get_if<int32_t>(&it->second)) return *i;
  return fallback;
}

float PrefStore::getFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

// All setters end here. A refused value leaves the previous one in place and does not mark the
// store dirty.
void PrefStore::set(const std::string& key, Value value) {
  if (auto f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
    report("'" + key + "' := " + std::to_string(*f) + " refused: not a finite number");
    return;
  }
  if (auto s = std::get_if<std::string>(&value); s && !validUtf8(*s)) {
    report("'" + key + "' := a text that is not UTF-8 refused");
    return;
  }
  if (!validUtf8(key)) {
    report("a key that is not UTF-8 refused");
    return;
  }
  auto it = values_.find(key);
  // Setting an equal value every frame therefore causes no write. The comparison includes the
  // type, so replacing int 1 by float 1.0 counts as a change.
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  dirty_ = true;
}

void PrefStore::setString(const std::string& key, const std::string& value) { set(key, value); }
void PrefStore::setInt(const std::string& key, int32_t value) { set(key, value); }
void PrefStore::setFloat(const std::string& key, float value) { set(key, value); }

std::string PrefStore::toJson() const {
  // Starting from an object makes an empty store come out as {} and not null, which load() would
  // reject as damaged.
  json doc = json::object();
  for (auto& [key, value] : values_) doc[key] = encode(value);
  return doc.dump();
}

void PrefStore::flush() {
  if (!dirty_ || path_.empty() || readOnly() || writeBlocked_) return;
  try {
    files::writeAtomically(path_, toJson());
    // Cleared only after the write has returned: if toJson() or the write throws, the changes stay
    // pending for the next call.
    dirty_ = false;
    if (failedWrites_ > 0) {
      if (log_) log_->info("preferences: written again after " + std::to_string(failedWrites_) + " failed writes");
      failedWrites_ = 0;
    }
  } catch (const std::exception& e) {
    // Flushes come every frame: the first failure is logged, the rest counted.
    if (failedWrites_++ == 0) {
      firstFailure_ = e.what();
      report(firstFailure_ + " (retried every frame; further failures are counted, not logged)");
    }
  }
}

// writeBlocked_ is left out on purpose of the test: changes in a store that may not write its file
// do count as unsaved.
bool PrefStore::unsaved() const { return dirty_ && !path_.empty() && !readOnly(); }

}  // namespace ov
