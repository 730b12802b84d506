#include "platform/prefs.h"

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"

namespace ov {

using nlohmann::json;

namespace {

json encode(const PrefStore::Value& v) {
  if (auto s = std::get_if<std::string>(&v)) return {{"type", "string"}, {"value", *s}};
  if (auto i = std::get_if<int32_t>(&v)) return {{"type", "int"}, {"value", *i}};
  return {{"type", "float"}, {"value", std::get<float>(v)}};
}

PrefStore::Value decode(const std::string& key, const json& j) {
  if (!j.is_object() || !j.contains("type") || !j.contains("value"))
    throw std::runtime_error("entry '" + key + "' has no type and value");
  const std::string type = j.at("type").get<std::string>();
  const json& value = j.at("value");
  if (type == "string" && value.is_string()) return value.get<std::string>();
  if (type == "int" && value.is_number_integer()) {
    auto n = value.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) throw std::runtime_error("entry '" + key + "' is out of range");
    return static_cast<int32_t>(n);
  }
  if (type == "float" && value.is_number()) return value.get<float>();
  throw std::runtime_error("entry '" + key + "' has a bad type or value");
}

}  // namespace

PrefStore::PrefStore(std::string filePath, Log* log, PrefAccess access)
    : path_(std::move(filePath)), log_(log), access_(access) {
  load();
}

PrefStore::~PrefStore() { flush(); }

void PrefStore::load() {
  if (path_.empty() || !files::exists(path_)) return;
  auto text = files::readAll(path_);
  try {
    if (!text) throw std::runtime_error("cannot be read");
    json doc = json::parse(*text);
    if (!doc.is_object()) throw std::runtime_error("is not a JSON object");
    std::map<std::string, Value> loaded;
    for (auto& [key, entry] : doc.items()) loaded[key] = decode(key, entry);
    values_ = std::move(loaded);
  } catch (const std::exception& e) {
    values_.clear();
    loadError_ = path_ + " is damaged (" + e.what() + ")";
    if (readOnly()) {
      if (log_) log_->error("preferences: " + loadError_ + "; left as it is");
      return;
    }
    std::string kept;
    try {
      kept = files::keepAside(path_, "damaged");
    } catch (const std::exception& moveError) {
      kept = std::string("(not moved: ") + moveError.what() + ")";
    }
    if (log_) log_->error("preferences: " + loadError_ + "; kept aside as " + kept + ", starting with an empty store");
  }
}

bool PrefStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }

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

void PrefStore::set(const std::string& key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  dirty_ = true;
}

void PrefStore::setString(const std::string& key, const std::string& value) { set(key, value); }
void PrefStore::setInt(const std::string& key, int32_t value) { set(key, value); }
void PrefStore::setFloat(const std::string& key, float value) { set(key, value); }

std::string PrefStore::toJson() const {
  json doc = json::object();
  for (auto& [key, value] : values_) doc[key] = encode(value);
  return doc.dump();
}

void PrefStore::flush() {
  if (!dirty_ || path_.empty() || readOnly()) return;
  try {
    files::writeAtomically(path_, toJson());
    dirty_ = false;
  } catch (const std::exception& e) {
    if (log_) log_->error(std::string("preferences: ") + e.what());
  }
}

}  // namespace ov
