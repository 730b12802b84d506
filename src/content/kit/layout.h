#pragma once
// Screen layouts as data (data/ui/*.json). One loader builds a file's
// elements with the look kit, binds the controller fields an element names
// ("bind") and wires its buttons and sliders to the controller operations
// they name ("click" with its "arg", "onChange"). Any unknown element type,
// key, style, field or operation, or an argument of the wrong kind, is a
// load error "ui/<file>: <entry>: <what is wrong>", the entry being the
// element's path of names. docs/layouts.md describes the format.
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace ov::content {

class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the names of a layout resolve to: the public operations and the
// referenced fields of the controllers it is loaded with. Each controller's
// table is one function listing them (home_layout.cpp, boot_screens.cpp).
class LayoutTargets {
 public:
  enum class Arg { None, Text, Whole, Number };
  struct Operation {
    Arg arg = Arg::None;
    // Called with the argument from the data (empty, a text, a whole number
    // or a number as the operation takes).
    std::function<void(const std::string&, int, float)> call;
  };
  struct Field {
    std::string kind;  // for messages: "object", "text", "slider", "button", "image"
    std::function<void(SceneObject&)> set;  // throws LayoutError-worthy std::invalid_argument
  };

  template <class C>
  void op(const std::string& name, C& c, void (C::*f)()) {
    add(name, {Arg::None, [r = Ref<C>(c), f](const std::string&, int, float) { ((*r).*f)(); }});
  }
  template <class C>
  void op(const std::string& name, C& c, void (C::*f)(std::string)) {
    add(name, {Arg::Text, [r = Ref<C>(c), f](const std::string& s, int, float) { ((*r).*f)(s); }});
  }
  template <class C>
  void op(const std::string& name, C& c, void (C::*f)(const std::string&)) {
    add(name, {Arg::Text, [r = Ref<C>(c), f](const std::string& s, int, float) { ((*r).*f)(s); }});
  }
  template <class C>
  void op(const std::string& name, C& c, void (C::*f)(int)) {
    add(name, {Arg::Whole, [r = Ref<C>(c), f](const std::string&, int i, float) { ((*r).*f)(i); }});
  }
  template <class C>
  void op(const std::string& name, C& c, void (C::*f)(float)) {
    add(name, {Arg::Number, [r = Ref<C>(c), f](const std::string&, int, float v) { ((*r).*f)(v); }});
  }

  // A reference field: a single one is set, a list gains the element.
  template <class T>
  void field(const std::string& name, Ref<T>& slot) {
    field(name, kindOf<T>(), [&slot](SceneObject& o) { slot = component<T>(o); });
  }
  template <class T>
  void field(const std::string& name, std::vector<Ref<T>>& list) {
    field(name, kindOf<T>(), [&list](SceneObject& o) { list.emplace_back(component<T>(o)); });
  }
  void field(const std::string& name, Button*& slot) {
    field(name, "button", [&slot](SceneObject& o) { slot = &component<Button>(o); });
  }
  void field(const std::string& name, SceneObject*& slot) {
    field(name, "object", [&slot](SceneObject& o) { slot = &o; });
  }
  void field(const std::string& name, std::string kind, std::function<void(SceneObject&)> set);
  // A list of texts a screen shows in turn (the about-us lines): set from
  // an element's "lines".
  void lines(const std::string& name, std::vector<std::string>& slot);
  std::vector<std::string>* findLines(const std::string& name) const;

  const Operation* findOperation(const std::string& name) const;
  const Field* findField(const std::string& name) const;
  std::vector<std::string> operationNames() const;
  std::vector<std::string> fieldNames() const;

  // Every field set by a load and every operation it wired (a test checks
  // that a layout binds all its controller's fields).
  std::set<std::string> boundFields, usedOperations;

 private:
  void add(const std::string& name, Operation op);
  template <class T>
  static const char* kindOf() {
    if constexpr (std::is_same_v<T, SceneObject>) return "object";
    else if constexpr (std::is_same_v<T, Text>) return "text";
    else if constexpr (std::is_same_v<T, Slider>) return "slider";
    else if constexpr (std::is_same_v<T, Button>) return "button";
    else if constexpr (std::is_same_v<T, Image>) return "image";
    else return "component";
  }
  template <class T>
  static T& component(SceneObject& o) {
    if constexpr (std::is_same_v<T, SceneObject>) {
      return o;
    } else {
      T* c = o.get<T>();
      if (!c) throw std::invalid_argument(std::string("the element has no ") + kindOf<T>());
      return *c;
    }
  }
  std::map<std::string, Operation> operations_;
  std::map<std::string, Field> fields_;
  std::map<std::string, std::vector<std::string>*> lines_;
};

class LayoutBuilder;

// One element as read from a layout file: typed reads that name the entry
// in their errors, and a check that no key was left unread.
class LayoutNode {
 public:
  LayoutNode(const nlohmann::json& j, const std::string& file, std::string entry);
  ~LayoutNode();
  LayoutNode(const LayoutNode&) = delete;
  LayoutNode& operator=(const LayoutNode&) = delete;

  const std::string& entry() const { return entry_; }
  bool has(const char* key) const;
  std::string text(const char* key, const std::string& fallback = {});
  std::string requiredText(const char* key);
  float number(const char* key, float fallback);
  int whole(const char* key, int fallback);
  bool flag(const char* key, bool fallback);
  Vec2 vec2(const char* key, Vec2 fallback);
  Color color(const char* key, Color fallback);
  float fontSize(const char* key, float fallback);
  TextAnchor alignment(const char* key, TextAnchor fallback);
  // The raw value (marked as read), or null when absent.
  const nlohmann::json* raw(const char* key);
  [[noreturn]] void fail(const std::string& what) const;
  // Throws for the first key no read asked for.
  void finish() const;

 private:
  const nlohmann::json& j_;
  std::string file_, entry_;
  std::set<std::string> read_;
};

// A scene's own element kind (a location map, the job map): it builds the
// element under `parent` from the node and returns it; the loader then
// reads the common keys (active, bind, children) of the node. A kind that
// builds several elements side by side (a list of jobs) returns null, and
// its node takes no common keys.
using LayoutKind = std::function<SceneObject*(LayoutBuilder&, LayoutNode&, SceneObject& parent)>;
using LayoutKinds = std::map<std::string, LayoutKind>;

class LayoutBuilder {
 public:
  LayoutBuilder(Engine& engine, LayoutTargets& targets, const LayoutKinds& kinds);
  Engine& engine() { return engine_; }
  LayoutTargets& targets() { return targets_; }

  // Builds the file data/ui/<name>: its roots are canvases, or with
  // `parent` elements under it. Returns the roots.
  std::vector<SceneObject*> loadFile(const std::string& name, SceneObject* parent = nullptr);
  // The same from text; `name` labels the errors.
  std::vector<SceneObject*> loadText(const std::string& name, const std::string& jsonText,
                                     SceneObject* parent = nullptr);
  // Builds the elements of a node's list `key` under `parent`.
  void children(LayoutNode& node, const char* key, SceneObject& parent);
  // Wires a button to the operation the node names ("click", "arg").
  void bindClick(LayoutNode& node, Button& button, const char* opKey = "click", const char* argKey = "arg");
  // Wires a button to an operation by name with a text argument.
  void bindClick(LayoutNode& node, Button& button, const std::string& opName, const std::string& argument);
  // Sets the field a node names in `key` to `element`.
  void bind(LayoutNode& node, const char* key, SceneObject& element);
  // Every file a load has read, includes too.
  const std::set<std::string>& filesRead() const { return filesRead_; }
  // Words a label's text may hold as "{name}" (the run's start location).
  void setVariable(const std::string& name, const std::string& value) { variables_[name] = value; }
  // Builds one element under `parent` (null: a root); null for a kind that
  // builds several.
  SceneObject* element(const nlohmann::json& j, SceneObject* parent, const std::string& parentPath);

 private:
  const LayoutTargets::Operation& operation(LayoutNode& node, const std::string& name, LayoutTargets::Arg arg);
  SceneObject* build(const std::string& type, LayoutNode& node, SceneObject* parent);
  std::string substitute(LayoutNode& node, const std::string& text) const;
  void common(LayoutNode& node, SceneObject& o);

  Engine& engine_;
  LayoutTargets& targets_;
  const LayoutKinds& kinds_;
  std::vector<std::string> files_;  // the files being read, innermost last
  std::set<std::string> filesRead_;
  std::map<std::string, std::string> variables_;
};

// The path of data/ui/<name>.
std::string layoutPath(const std::string& name);

}  // namespace ov::content
