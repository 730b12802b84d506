/*
 * Builds screens from JSON layout files and ties their elements to the operations and fields a
 * screen has listed in LayoutTargets. loadFile() reads a file, loadText() parses it, and element()
 * turns each entry into an object: build() reads the keys of its type, common() the shared ones,
 * and children come back through element(). LayoutNode notes each key as it is read, and finish()
 * refuses the rest, so it has to run after the last read. Mistakes in a layout end in a
 * LayoutError naming the file and the element's path. The stack files_ tells which file is being
 * read and catches files that include each other.
 */
#include "content/kit/layout.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "content/kit/ui_kit_widgets.h"
#include "content/kit/ui_style.h"
#include "platform/files.h"
#include "platform/table_reader.h"
#include "presentation/TransitionComunicator.h"
#include "presentation/UITransition.h"

namespace ov::content {

// --- targets ------------------------------------------------------------------------------

void LayoutTargets::add(const std::string& name, Operation op) {
  // emplace() leaves an existing entry alone, so a second listing is caught here instead of
  // replacing the first. It is a logic_error because the mistake lies in the code that lists the
  // targets, not in a layout.
  if (!operations_.emplace(name, std::move(op)).second)
    throw std::logic_error("layout targets: operation '" + name + "' is listed twice");
}

void LayoutTargets::field(const std::string& name, std::string kind, std::function<void(SceneObject&)> set) {
  // Fields and line lists share one set of names, so the other map is searched before this one
  // takes the name.
  if (lines_.count(name) || !fields_.emplace(name, Field{std::move(kind), std::move(set)}).second)
    throw std::logic_error("layout targets: field '" + name + "' is listed twice");
}

// Only the address of `slot` is kept, so the list must stay where it is for as long as a layout
// may be loaded into it.
void LayoutTargets::lines(const std::string& name, std::vector<std::string>& slot) {
  if (fields_.count(name) || !lines_.emplace(name, &slot).second)
    throw std::logic_error("layout targets: field '" + name + "' is listed twice");
}

std::vector<std::string>* LayoutTargets::findLines(const std::string& name) const {
  auto it = lines_.find(name);
  return it == lines_.end() ? nullptr : it->second;
}

// Returns null for an unknown name and leaves the error to the caller, which knows the file and
// element to blame.
const LayoutTargets::Operation* LayoutTargets::findOperation(const std::string& name) const {
  auto it = operations_.find(name);
  return it == operations_.end() ? nullptr : &it->second;
}

const LayoutTargets::Field* LayoutTargets::findField(const std::string& name) const {
  auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : &it->second;
}

std::vector<std::string> LayoutTargets::operationNames() const {
  std::vector<std::string> out;
  for (const auto& [name, op] : operations_) out.push_back(name);
  return out;
}

// Both kinds are listed, fields first, matching boundFields, which also collects names of either
// kind.
std::vector<std::string> LayoutTargets::fieldNames() const {
  std::vector<std::string> out;
  for (const auto& [name, f] : fields_) out.push_back(name);
  for (const auto& [name, l] : lines_) out.push_back(name);
  return out;
}

// --- nodes --------------------------------------------------------------------------------

namespace {

// The words are chosen to follow "not" in an error message, as in "must be a number, not a list".
const char* jsonKind(const nlohmann::json& j) {
  if (j.is_string()) return "a text";
  if (j.is_boolean()) return "true or false";
  if (j.is_number()) return "a number";
  if (j.is_array()) return "a list";
  if (j.is_object()) return "an object";
  return "null";
}

struct NamedColor {
  const char* name;
  Color color;
};
// These names are what a layout may write for a colour, so renaming one makes the files that use
// it fail to load. Apart from panelLight, white and black, the values follow the shared palette.
constexpr NamedColor kColors[] = {
    {"backdrop", ui::palette::backdrop},   {"panel", ui::palette::panel},
    {"panelEdge", ui::palette::panelEdge}, {"panelLight", {0.15f, 0.21f, 0.30f, 0.97f}},
    {"plate", ui::palette::plate},         {"ink", ui::palette::ink},
    {"inkMuted", ui::palette::inkMuted},   {"inkDark", ui::palette::inkDark},
    {"accent", ui::palette::accent},       {"secondary", ui::palette::secondary},
    {"danger", ui::palette::danger},       {"locked", ui::palette::locked},
    {"chosen", ui::palette::chosen},       {"ok", ui::palette::ok},
    {"warning", ui::palette::warning},     {"alert", ui::palette::alert},
    {"info", ui::palette::info},           {"display", ui::palette::display},
    {"white", {1, 1, 1, 1}},               {"black", {0, 0, 0, 1}},
};

// fontSize() spells these names out in its error text, so a new size has to be added there as
// well.
constexpr std::pair<const char*, float> kTypeSizes[] = {
    {"small", ui::type::small},     {"body", ui::type::body},   {"button", ui::type::button},
    {"heading", ui::type::heading}, {"title", ui::type::title}, {"hero", ui::type::hero},
};

constexpr std::pair<const char*, TextAnchor> kAlignments[] = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

std::string colorChoices() {
  std::string out;
  for (const auto& c : kColors) out += (out.empty() ? "" : ", ") + std::string(c.name);
  return out;
}

// Refuses NaN, infinities and magnitudes from a million up. A JSON number too large for a float is
// caught here too.
bool finite(float v) { return std::isfinite(v) && std::fabs(v) < 1e6f; }

}  // namespace

LayoutNode::LayoutNode(const nlohmann::json& j, const std::string& file, std::string entry)
    : j_(j), file_(file), entry_(std::move(entry)) {
  // fail() needs the file and entry for its message, so the check waits until the members are set.
  if (!j_.is_object()) fail(std::string("an element must be an object, not ") + jsonKind(j_));
}

LayoutNode::~LayoutNode() = default;

// Does not return: color(), alignment() and others end in it without a return value of their own.
// A message reads like "ui/menu.json: Menu/Play: 'size' is out of range".
void LayoutNode::fail(const std::string& what) const { throw LayoutError("ui/" + file_ + ": " + entry_ + ": " + what); }

// Does not mark the key as read, so a key that is only tested for is still refused by finish().
bool LayoutNode::has(const char* key) const { return j_.contains(key); }

// The other readers come through here, which is how a key gets marked as known. A key present with
// the value null gives a pointer, not nullptr, so the typed readers report it instead of using the
// fallback.
const nlohmann::json* LayoutNode::raw(const char* key) {
  auto it = j_.find(key);
  if (it == j_.end()) return nullptr;
  read_.insert(key);
  return &*it;
}

std::string LayoutNode::text(const char* key, const std::string& fallback) {
  const nlohmann::json* v = raw(key);
  if (!v) return fallback;
  if (!v->is_string()) fail(std::string("'") + key + "' must be a text, not " + jsonKind(*v));
  return v->get<std::string>();
}

std::string LayoutNode::requiredText(const char* key) {
  // Only a missing key fails here; an empty text is accepted.
  if (!has(key)) fail(std::string("'") + key + "' is missing");
  return text(key);
}

float LayoutNode::number(const char* key, float fallback) {
  const nlohmann::json* v = raw(key);
  if (!v) return fallback;
  if (!v->is_number()) fail(std::string("'") + key + "' must be a number, not " + jsonKind(*v));
  const float f = v->get<float>();
  // Checked after the conversion to float, since that is the value the scene will use.
  if (!finite(f)) fail(std::string("'") + key + "' is out of range");
  return f;
}

int LayoutNode::whole(const char* key, int fallback) {
  const nlohmann::json* v = raw(key);
  if (!v) return fallback;
  // A number written as 2.0 is refused too, because JSON parsing keeps it as a floating-point
  // value.
  if (!v->is_number_integer()) fail(std::string("'") + key + "' must be a whole number, not " + jsonKind(*v));
  // Read as 64 bits first, so that 3000000000 is reported as out of range instead of wrapping when
  // cast to int.
  const auto i = v->get<int64_t>();
  if (i < -100000 || i > 100000) fail(std::string("'") + key + "' is out of range");
  return static_cast<int>(i);
}

bool LayoutNode::flag(const char* key, bool fallback) {
  const nlohmann::json* v = raw(key);
  if (!v) return fallback;
  if (!v->is_boolean()) fail(std::string("'") + key + "' must be true or false, not " + jsonKind(*v));
  return v->get<bool>();
}

Vec2 LayoutNode::vec2(const char* key, Vec2 fallback) {
  const nlohmann::json* v = raw(key);
  if (!v) return fallback;
  // The size is tested before the two entries are looked at, so a shorter list is never indexed
  // past its end.
  if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
    fail(std::string("'") + key + "' must be a pair of numbers [x, y]");
  Vec2 out{(*v)[0].get<float>(), (*v)[1].get<float>()};
  if (!finite(out.x) || !finite(out.y)) fail(std::string("'") + key + "' is out of range");
  return out;
}

// A colour is a palette name, [r, g, b] or [r, g, b, a] from 0 to 1, or
// {"name": palette name, "alpha": a}.
Color LayoutNode::color(const char* key, Color fallback) {
  const nlohmann::json* v = raw(key);
  if (!v) return fallback;
  auto named = [&](const std::string& name) {
    for (const auto& c : kColors)
      if (name == c.name) return c.color;
    fail(std::string("'") + key + "': no colour '" + name + "' (the palette: " + colorChoices() + ")");
  };
  if (v->is_string()) return named(v->get<std::string>());
  if (v->is_object()) {
    // The size test refuses a third key. finish() cannot do that, as it sees only the keys of the
    // element itself.
    if (!v->contains("name") || !(*v)["name"].is_string() || !v->contains("alpha") || !(*v)["alpha"].is_number() ||
        v->size() != 2)
      fail(std::string("'") + key + "' must be {\"name\": palette name, \"alpha\": 0..1}");
    const float a = (*v)["alpha"].get<float>();
    if (!(a >= 0 && a <= 1)) fail(std::string("'") + key + "': alpha must lie from 0 to 1");
    // The given alpha replaces the palette's own: white with 0.5 gives (1, 1, 1, 0.5).
    return named((*v)["name"].get<std::string>()).withAlpha(a);
  }
  if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
    // With three channels the alpha stays 1, so [1, 0.5, 0] is an opaque orange.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_number()) fail(std::string("'") + key + "': every channel must be a number");
      c[i] = (*v)[i].get<float>();
      if (!(c[i] >= 0 && c[i] <= 1)) fail(std::string("'") + key + "': every channel must lie from 0 to 1");
    }
    return {c[0], c[1], c[2], c[3]};
  }
  fail(std::string("'") + key + "' must be a palette name, [r, g, b] or [r, g, b, a]");
}

float LayoutNode::fontSize(const char* key, float fallback) {
  const nlohmann::json* v = raw(key);
  if (!v) return fallback;
  // A named size is taken as it stands; the range below applies to plain numbers only.
  if (v->is_string()) {
    for (const auto& [name, size] : kTypeSizes)
      if (v->get<std::string>() == name) return size;
    fail(std::string("'") + key + "': no type size '" + v->get<std::string>() +
         "' (small, body, button, heading, title, hero)");
  }
  const float size = number(key, fallback);
  if (size < ui::kMinTextUnits || size > 400)
    fail(std::string("'") + key + "' must be from " + std::to_string(static_cast<int>(ui::kMinTextUnits)) +
         " to 400 canvas units");
  return size;
}

TextAnchor LayoutNode::alignment(const char* key, TextAnchor fallback) {
  const std::string word = text(key);
  // Only an absent key gives the fallback. An empty text that is really in the file goes on to the
  // error listing the choices.
  if (word.empty() && !has(key)) return fallback;
  for (const auto& [name, a] : kAlignments)
    if (word == name) return a;
  std::string all;
  for (const auto& [name, a] : kAlignments) all += (all.empty() ? "" : ", ") + std::string(name);
  fail(std::string("'") + key + "': no alignment '" + word + "' (" + all + ")");
}

// Call it after every read. It catches misspellings such as "colour", and also keys that have no
// effect where they stand, because the branch that would have read them was not taken.
void LayoutNode::finish() const {
  for (auto it = j_.begin(); it != j_.end(); ++it)
    if (!read_.count(it.key())) fail("unknown key '" + it.key() + "'");
}

// --- building -------------------------------------------------------------------------------

std::string layoutPath(const std::string& name) { return files::dataFile("ui/" + name); }

LayoutBuilder::LayoutBuilder(Engine& engine, LayoutTargets& targets, const LayoutKinds& kinds)
    : engine_(engine), targets_(targets), kinds_(kinds) {}

std::vector<SceneObject*> LayoutBuilder::loadFile(const std::string& name, SceneObject* parent) {
  // An include can name only a plain file beside the others, with no folders in it. The error
  // blames the including file when there is one.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos)
    throw LayoutError("ui/" + (files_.empty() ? name : files_.back()) + ": '" + name +
                      "' is not a file name of data/ui");
  const std::string path = layoutPath(name);
  auto text = files::readAll(path);
  if (!text) throw LayoutError("ui/" + name + ": cannot read " + path);
  return loadText(name, *text, parent);
}

// Returns the top-level elements in file order. With a `parent` they are built under it; without
// one each has to be a canvas.
std::vector<SceneObject*> LayoutBuilder::loadText(const std::string& name, const std::string& jsonText,
                                                  SceneObject* parent) {
  // files_ holds the files still open, outermost first. If a.json includes b.json and that
  // includes a.json, the second a.json stops here. Including one file twice in a row is fine,
  // since its name has been removed in between.
  if (std::find(files_.begin(), files_.end(), name) != files_.end())
    throw LayoutError("ui/" + files_.back() + ": includes '" + name + "', which is already being read");
  nlohmann::json doc;
  try {
    doc = tables::parseJson(jsonText, "ui/" + name);
  } catch (const tables::TableError&) {
    // Callers then have one error type to handle for a broken layout, whether the JSON or its
    // contents are at fault.
    throw LayoutError("ui/" + name + ": (file): not valid JSON");
  }
  // Pushed only once parsing has succeeded, so a broken file leaves no name behind on the stack.
  files_.push_back(name);
  filesRead_.insert(name);
  struct Pop {
    std::vector<std::string>& f;
    // Runs when an element throws as well, so the builder can load another file after an error.
    ~Pop() { f.pop_back(); }
  } pop{files_};
  LayoutNode top(doc, name, "(file)");
  const nlohmann::json* elements = top.raw("elements");
  if (!elements || !elements->is_array()) top.fail("'elements' must be a list of elements");
  top.text("about");  // a note for whoever edits the file
  top.finish();
  std::vector<SceneObject*> roots;
  // Error paths inside an included file begin with the name of the element that holds the include.
  const std::string base = parent ? parent->name() : "";
  for (const auto& j : *elements)
    if (SceneObject* o = element(j, parent, base)) roots.push_back(o);
  return roots;
}

void LayoutBuilder::children(LayoutNode& node, const char* key, SceneObject& parent) {
  const nlohmann::json* list = node.raw(key);
  if (!list) return;
  if (!list->is_array()) node.fail(std::string("'") + key + "' must be a list of elements");
  // The node's full path is handed down, so an error deep in the tree names each element on the
  // way to it.
  for (const auto& j : *list) element(j, &parent, node.entry());
}

// Both the name and the kind of argument have to match, so a wrong pairing shows up when the
// screen loads and not at the first click.
const LayoutTargets::Operation& LayoutBuilder::operation(LayoutNode& node, const std::string& name,
                                                         LayoutTargets::Arg arg) {
  const LayoutTargets::Operation* op = targets_.findOperation(name);
  if (!op) node.fail("unknown operation '" + name + "'");
  if (op->arg != arg) {
    // Indexed by the value of Arg, so the order here has to follow that enum.
    static constexpr const char* kArgs[] = {"no argument", "a text argument", "a whole-number argument",
                                            "a number"};
    node.fail("operation '" + name + "' takes " + kArgs[static_cast<int>(op->arg)] + ", the layout gives " +
              kArgs[static_cast<int>(arg)]);
  }
  // Recorded only after both checks, so a rejected use does not count.
  targets_.usedOperations.insert(name);
  return *op;
}

// The JSON type of the argument picks the form of the operation: none, text or whole number. No
// operation at all is allowed and leaves the button without a handler, but an argument on its own
// is an error.
void LayoutBuilder::bindClick(LayoutNode& node, Button& button, const char* opKey, const char* argKey) {
  const std::string name = node.text(opKey);
  if (name.empty()) {
    if (node.has(argKey)) node.fail(std::string("'") + argKey + "' without '" + opKey + "'");
    return;
  }
  const nlohmann::json* arg = node.raw(argKey);
  using Arg = LayoutTargets::Arg;
  if (!arg) {
    // The callable is copied into the handler, so a click does not have to look the operation up
    // again. The arguments it does not take are passed as empty or zero.
    auto call = operation(node, name, Arg::None).call;
    button.onClick.add([call] { call({}, 0, 0); });
  } else if (arg->is_string()) {
    auto call = operation(node, name, Arg::Text).call;
    const std::string s = arg->get<std::string>();
    button.onClick.add([call, s] { call(s, 0, 0); });
  } else if (arg->is_number_integer()) {
    auto call = operation(node, name, Arg::Whole).call;
    // Read through whole() for its range check; the branch condition has settled only the type.
    const int i = node.whole(argKey, 0);
    button.onClick.add([call, i] { call({}, i, 0); });
  } else {
    node.fail(std::string("'") + argKey + "' must be a text or a whole number, not " + jsonKind(*arg));
  }
}

// For a caller that supplies the operation and its text itself. No key of the node is read here.
void LayoutBuilder::bindClick(LayoutNode& node, Button& button, const std::string& opName,
                              const std::string& argument) {
  auto call = operation(node, opName, LayoutTargets::Arg::Text).call;
  button.onClick.add([call, argument] { call(argument, 0, 0); });
}

void LayoutBuilder::bind(LayoutNode& node, const char* key, SceneObject& element) {
  const std::string name = node.text(key);
  if (name.empty()) return;
  const LayoutTargets::Field* field = targets_.findField(name);
  if (!field) node.fail("unknown field '" + name + "'");
  try {
    field->set(element);
  } catch (const std::invalid_argument& e) {
    node.fail("field '" + name + "' holds a " + field->kind + ": " + e.what());
  }
  // Reached only when the setter accepted the element, so boundFields holds no failed bindings.
  targets_.boundFields.insert(name);
}

namespace {

// Where an element sits: "anchor", "pos", "size" (the kit's Place), or
// "anchorMin"/"anchorMax" for an element stretched between two anchors.
struct Placement {
  kit::Place place;
  bool stretched = false;
  Vec2 anchorMin{}, anchorMax{};
};

Placement readPlacement(LayoutNode& n, Vec2 defaultSize = {100, 100}) {
  Placement p;
  // One of the two is enough to stretch an element; the missing one then falls back to its corner
  // of the parent, (0, 0) or (1, 1).
  p.stretched = n.has("anchorMin") || n.has("anchorMax");
  if (p.stretched) {
    if (n.has("anchor")) n.fail("'anchor' and 'anchorMin'/'anchorMax' exclude each other");
    p.anchorMin = n.vec2("anchorMin", {0, 0});
    p.anchorMax = n.vec2("anchorMax", {1, 1});
    // The size defaults to zero here, unlike that of an element with a single anchor.
    p.place.size = n.vec2("size", {0, 0});
  } else {
    p.place.anchor = n.vec2("anchor", {0.5f, 0.5f});
    p.place.size = n.vec2("size", defaultSize);
  }
  p.place.position = n.vec2("pos", {0, 0});
  return p;
}

void apply(const Placement& p, SceneObject& o) {
  // The kit's Place has one anchor only, so a stretched element is built first and placed again
  // here. Otherwise this does nothing.
  if (p.stretched) ui::place(o, p.anchorMin, p.anchorMax, p.place.size, p.place.position);
}

// An element that names no placement fills its parent.
bool placed(LayoutNode& n) { return n.has("anchor") || n.has("anchorMin") || n.has("anchorMax") || n.has("pos"); }

ui::ButtonRole role(LayoutNode& n) {
  // A button that names no role is Secondary; a wrong word is an error and does not fall back.
  const std::string word = n.text("role", "Secondary");
  if (word == "Primary") return ui::ButtonRole::Primary;
  if (word == "Secondary") return ui::ButtonRole::Secondary;
  if (word == "Danger") return ui::ButtonRole::Danger;
  n.fail("'role': no button role '" + word + "' (Primary, Secondary, Danger)");
}

// kit::button picks the role from its face colour.
Color faceOf(ui::ButtonRole r) {
  switch (r) {
    case ui::ButtonRole::Primary: return kit::palette().accent;
    case ui::ButtonRole::Danger: return kit::palette().danger;
    default: return kit::palette().action;
  }
}

SpriteKind sprite(LayoutNode& n, SpriteKind fallback) {
  const std::string word = n.text("sprite");
  // As in alignment(), an empty text in the file is an error and only a missing key gives the
  // fallback.
  if (word.empty() && !n.has("sprite")) return fallback;
  if (word == "Solid") return SpriteKind::Solid;
  if (word == "Rounded") return SpriteKind::Rounded;
  n.fail("'sprite': no sprite '" + word + "' (Solid, Rounded)");
}

}  // namespace

SceneObject* LayoutBuilder::element(const nlohmann::json& j, SceneObject* parent, const std::string& parentPath) {
  // A copy, because includes further down push onto files_ and can move its strings while this
  // element is still being read.
  const std::string file = files_.back();
  // Looked up by hand so that the node's first error can already carry a path. Anything that is
  // not a usable name becomes "(unnamed)" here, and the checks below then report the real problem.
  std::string name = j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
  if (name.empty()) name = "(unnamed)";
  LayoutNode node(j, file, parentPath.empty() ? name : parentPath + "/" + name);
  name = node.requiredText("name");
  const std::string type = node.requiredText("type");
  node.text("about");  // a note for whoever edits the file
  // An include makes no object of its own: the file's elements go straight under `parent`, and its
  // name serves only in messages.
  if (type == "include") {
    if (!parent) node.fail("an include needs an element around it");
    const std::string included = node.requiredText("file");
    node.finish();
    std::vector<SceneObject*> roots = loadFile(included, parent);
    // The last top-level element stands for the whole include; an empty file gives null.
    return roots.empty() ? nullptr : roots.back();
  }
  // Holds in both directions: a canvas has no parent, and whatever has no parent is a canvas.
  // build() relies on this.
  if ((type == "canvas") != (parent == nullptr))
    node.fail(type == "canvas" ? "a canvas is a root: it cannot sit inside another element"
                               : "a root element must be a canvas");
  SceneObject* o = build(type, node, parent);
  // When a registered type returns null, the shared keys stay unread, so "children" or "bind" on
  // such an element is refused by finish().
  if (o) common(node, *o);
  node.finish();
  return o;
}

// "{name}" in a text is the variable's value; an unknown name is an error.
std::string LayoutBuilder::substitute(LayoutNode& node, const std::string& text) const {
  std::string out;
  size_t at = 0;
  while (true) {
    const size_t open = text.find('{', at);
    // Only the source text is searched, never an inserted value, so braces inside a value stay as
    // they are. With level = 3, "Level {level}!" becomes "Level 3!". A lone '}' is copied
    // unchanged.
    if (open == std::string::npos) return out + text.substr(at);
    const size_t close = text.find('}', open);
    if (close == std::string::npos) node.fail("'{' without '}' in the text");
    const std::string name = text.substr(open + 1, close - open - 1);
    auto it = variables_.find(name);
    if (it == variables_.end()) node.fail("the text names '{" + name + "}', which this screen does not fill in");
    out += text.substr(at, open - at) + it->second;
    at = close + 1;
  }
}

// The order matters: the children must exist before "slideIn" looks up its parts, and "active"
// comes last, when the element is complete.
void LayoutBuilder::common(LayoutNode& node, SceneObject& o) {
  bind(node, "bind", o);
  // "lines": texts shown in turn, into the list field "bindLines" names.
  if (const nlohmann::json* lines = node.raw("lines")) {
    const std::string name = node.requiredText("bindLines");
    std::vector<std::string>* slot = targets_.findLines(name);
    if (!slot) node.fail("unknown list of lines '" + name + "'");
    if (!lines->is_array()) node.fail("'lines' must be a list of texts");
    // The layout's texts replace what the list held before, so loading again does not add them
    // twice.
    slot->clear();
    for (const auto& line : *lines) {
      if (!line.is_string()) node.fail("'lines' must be a list of texts");
      slot->push_back(line.get<std::string>());
    }
    targets_.boundFields.insert(name);
  } else if (node.has("bindLines")) {
    node.fail("'bindLines' without 'lines'");
  }
  // Recursion happens here: each child passes through element() and has its own children before
  // the next one begins.
  children(node, "children", o);
  // Slide-ins: the named parts slide in from their offset when the element
  // is shown (a TransitionComunicator on it drives them).
  if (const nlohmann::json* slides = node.raw("slideIn")) {
    if (!slides->is_array()) node.fail("'slideIn' must be a list of {\"part\", \"from\"}");
    std::vector<Ref<UITransition>> transitions;
    for (const auto& s : *slides) {
      // Each entry gets its own node, so its keys are checked separately and an error points at
      // "slideIn".
      LayoutNode slide(s, files_.back(), node.entry() + "/slideIn");
      const std::string part = slide.requiredText("part");
      SceneObject* target = o.findChild(part);
      if (!target) slide.fail("no part '" + part + "' under " + o.name());
      const Vec2 from = slide.vec2("from", {0, 0});
      const float time = slide.number("time", 0.35f);
      slide.finish();
      transitions.emplace_back(target->addWith<UITransition>([&](UITransition& u) {
        // The part starts from `from`, slows down as it arrives and gathers speed as it leaves.
        // "time" sets the duration and is 0.35 when not given.
        u.OutPosition = from;
        u.InTransitionEffect = Ease::OutCubic;
        u.OutTransitionEffect = Ease::InCubic;
        u.TransitionTime = time;
      }));
    }
    o.addWith<TransitionComunicator>([&](TransitionComunicator& c) { c.ChildWithTransitions = transitions; });
  }
  if (const nlohmann::json* active = node.raw("active")) {
    if (!active->is_boolean()) node.fail("'active' must be true or false");
    o.setActive(active->get<bool>());
  }
}

// Each branch reads only the keys its type knows, leaving the others for finish() to refuse. The
// built-in names are tested first, so a registered type cannot replace one of them.
SceneObject* LayoutBuilder::build(const std::string& type, LayoutNode& n, SceneObject* parent) {
  Engine& e = engine_;
  const std::string name = n.text("name");
  if (type == "canvas") {
    SceneObject& c = ui::canvas(e, name, n.whole("sortingOrder", 0));
    // The driving display's canvas scales with the window's height only.
    if (n.flag("display", false)) c.get<Canvas>()->matchWidthOrHeight = 1;
    return &c;
  }
  // `parent` is set from here on, because element() lets only a canvas through without one.
  SceneObject& p = *parent;
  if (type == "element") {
    Placement at = readPlacement(n);
    // A size alone counts as a placement and centres the element. A position without a size gives
    // the default 100 by 100. With neither, the element fills its parent.
    SceneObject& o = placed(n) || n.has("size") ? kit::element(e, name, p, at.place) : kit::filling(e, name, p);
    apply(at, o);
    // Without a colour there is no image, and image keys such as "radius" or "sprite" are then
    // refused as unknown.
    if (n.has("color")) {
      Image& image = addImage(o, n.color("color", Color::white()), sprite(n, SpriteKind::Rounded));
      image.cornerRadius = n.number("radius", image.cornerRadius);
      image.raycastTarget = n.flag("raycast", true);
      // A filled image (a radial progress ring): "radial" from its origin.
      if (n.has("radialFrom")) {
        const int origin = n.whole("radialFrom", 0);
        if (origin < 0 || origin > 3) n.fail("'radialFrom' must be 0 (bottom), 1 (right), 2 (top) or 3 (left)");
        image.type = ImageType::Filled;
        image.fillMethod = FillMethod::Radial360;
        image.fillOrigin = origin;
      }
      image.fillAmount = n.number("fillAmount", 1);
      image.setEnabled(n.flag("imageEnabled", true));
    }
    return &o;
  }
  if (type == "panel") {
    Placement at = readPlacement(n);
    SceneObject& o = kit::panel(e, name, p, at.place, n.color("color", ui::palette::panel));
    apply(at, o);
    return &o;
  }
  if (type == "plate") {
    Placement at = readPlacement(n);
    SceneObject& o = ui::plate(e, p, name, at.place.anchor, at.place.position, at.place.size);
    apply(at, o);
    return &o;
  }
  if (type == "backdrop") return &ui::backdrop(e, p, name);
  if (type == "overlay") return &kit::overlay(e, name, p, n.color("color", ui::palette::backdrop));
  if (type == "label") {
    kit::LabelStyle style(n.fontSize("fontSize", 34), n.color("color", ui::palette::ink),
                          n.alignment("align", TextAnchor::MiddleCenter), n.flag("bold", true));
    const std::string words = substitute(n, n.text("text"));
    Text* t = nullptr;
    if (placed(n) || n.has("size")) {
      Placement at = readPlacement(n);
      t = &kit::label(e, name, p, at.place, words, style);
      apply(at, t->object());
    } else {
      // Built with an empty place first, then stretched so the text covers its parent.
      t = &kit::label(e, name, p, {}, words, style);
      t->object().get<RectTransform>()->stretchToParent();
    }
    t->lineSpacing = n.number("lineSpacing", 1);
    return &t->object();
  }
  if (type == "icon") {
    Placement at = readPlacement(n);
    Image& i = ui::icon(e, p, name, n.requiredText("icon"), at.place.anchor, at.place.position, at.place.size,
                        n.color("color", ui::palette::ink));
    return &i.object();
  }
  if (type == "button") {
    Placement at = readPlacement(n);
    const ui::ButtonRole r = role(n);
    // `key` is declared first because the hint falls back to it: with "Esc" and no hint, the hint
    // is "Esc" too.
    const std::string key = n.text("key"), hint = n.text("hint", key);
    Button& b = kit::button(e, name, p, at.place, substitute(n, n.text("text")),
                            {faceOf(r), n.fontSize("fontSize", 32), key, hint});
    apply(at, b.object());
    if (n.flag("focusLoss", false)) {
      // The flag sits on the key's shortcut component, so it makes no sense without a key, and the
      // check has to come before that component is used.
      if (key.empty()) n.fail("'focusLoss' needs a 'key'");
      b.get<KeyShortcut>()->onFocusLoss = true;
    }
    // The chosen one of a set takes no clicks: it reads as chosen then.
    if (n.flag("chosenLook", false)) b.get<ui::ButtonLook>()->chosen = true;
    // A tab reads as chosen while its section (a sibling) is shown.
    if (const std::string section = n.text("chosenWhileShown"); !section.empty())
      b.object().addWith<ui::ChosenWhileShown>([&](ui::ChosenWhileShown& c) { c.section = section; });
    if (const nlohmann::json* pref = n.raw("chosenWhilePref")) {
      // A nested object gets its own node, since the outer finish() does not look inside it. The
      // same goes for "shadow" below.
      LayoutNode c(*pref, files_.back(), n.entry() + "/chosenWhilePref");
      const std::string prefKey = c.requiredText("key"), value = c.requiredText("value");
      c.finish();
      b.object().addWith<ui::ChosenWhilePref>([&](ui::ChosenWhilePref& m) {
        m.key = prefKey;
        m.value = value;
      });
    }
    // Relies on the button's caption being a child named "Text", as "bindLabel" below does.
    // Renaming it in the kit would break both.
    if (n.has("textPos")) b.object().findChild("Text")->get<RectTransform>()->anchoredPosition = n.vec2("textPos", {});
    if (const nlohmann::json* shadow = n.raw("shadow")) {
      LayoutNode s(*shadow, files_.back(), n.entry() + "/shadow");
      const Color color = s.color("color", {0, 0, 0, 0.5f});
      const Vec2 distance = s.vec2("distance", {1, -1});
      s.finish();
      b.object().addWith<Shadow>([&](Shadow& sh) {
        sh.effectColor = color;
        sh.effectDistance = distance;
      });
    }
    bindClick(n, b);
    // Ties the field to the caption; the shared "bind" in common() ties one to the button itself.
    bind(n, "bindLabel", *b.object().findChild("Text"));
    return &b.object();
  }
  if (type == "iconButton") {
    Placement at = readPlacement(n);
    Button& b = ui::iconButton(e, p, name, n.requiredText("icon"), role(n), at.place.anchor, at.place.position,
                               at.place.size);
    const std::string key = n.text("key");
    // The hint is read only together with a key, so a hint on its own is refused as unknown.
    if (!key.empty()) ui::key(b, key, n.text("hint", key));
    bindClick(n, b);
    return &b.object();
  }
  if (type == "dot") return &kit::dot(e, name, p, n.vec2("pos", {0, 0}));
  if (type == "slider") {
    Placement at = readPlacement(n);
    const float min = n.number("min", 0), max = n.number("max", 1);
    // An empty range is refused as well, since equal ends leave the handle nowhere to go.
    if (!(max > min)) n.fail("'max' must be above 'min'");
    Slider& s = kit::slider(e, name, p, at.place, min, max, n.color("fill", kit::palette().accent));
    s.interactable = n.flag("interactable", true);
    const std::string change = n.text("onChange");
    if (!change.empty()) {
      auto call = operation(n, change, LayoutTargets::Arg::Number).call;
      // The operation must take a number, and receives the slider's new value on each change.
      s.onValueChanged.add([call](float v) { call({}, 0, v); });
    }
    return &s.object();
  }
  if (type == "optionStrip") {
    Placement at = readPlacement(n);
    // The default of 0 lies outside the range, so leaving "options" out is an error too.
    const int count = n.whole("options", 0);
    if (count < 1 || count > 12) n.fail("'options' must be from 1 to 12");
    return &kit::optionStrip(e, name, p, at.place, count);
  }
  if (type == "stepper") {
    // A settings row: its label, "<" and ">" calling the operation with -1
    // and +1, the state text and the strip of its options.
    Placement at = readPlacement(n, {1320, 92});
    // The parts sit at fixed offsets from the row's centre, fitted to the default width of 1320.
    // "<" covers -215 to -125, the state text -125 to 85 and ">" 85 to 175, so they touch without
    // overlapping. Another "size" changes the panel but does not move them.
    SceneObject& line = kit::panel(e, name, p, at.place, kit::palette().panelLight);
    kit::label(e, "Label", line, {{0.5f, 0.5f}, {-440, 0}, {400, 70}}, n.requiredText("text"),
               {32, kit::palette().muted, TextAnchor::MiddleLeft});
    const std::string op = n.requiredText("step");
    // One operation serves both buttons and tells them apart by the sign of its argument, so it
    // must take a whole number.
    auto call = operation(n, op, LayoutTargets::Arg::Whole).call;
    kit::button(e, "Left", line, {{0.5f, 0.5f}, {-170, 0}, {90, 72}}, "<", {kit::palette().action, 44})
        .onClick.add([call] { call({}, -1, 0); });
    // Starts out empty; the field named by "bindText" is what gives the screen access to it.
    SceneObject& state = kit::label(e, "StateText", line, {{0.5f, 0.5f}, {-20, 0}, {210, 70}}, "", {34}).object();
    kit::button(e, "Right", line, {{0.5f, 0.5f}, {130, 0}, {90, 72}}, ">", {kit::palette().action, 44})
        .onClick.add([call] { call({}, +1, 0); });
    const int count = n.whole("options", 0);
    if (count < 1 || count > 12) n.fail("'options' must be from 1 to 12");
    // Named after its row, so "Music" gives "MusicBg", while the label, buttons and state text
    // have the same names in every stepper.
    SceneObject& strip = kit::optionStrip(e, name + "Bg", line, {{0.5f, 0.5f}, {420, 0}, {400, 26}}, count);
    bind(n, "bindText", state);
    bind(n, "bindStrip", strip);
    return &line;
  }
  auto kind = kinds_.find(type);
  // The registered function receives this builder, so it can use its methods, and the node, whose
  // keys it has to read or finish() will refuse them.
  if (kind != kinds_.end()) return kind->second(*this, n, p);
  // Written out by hand: a new branch above has to be named here to appear in the message.
  // Registered types are added from the map.
  std::string all = "canvas, element, panel, plate, backdrop, overlay, label, icon, button, iconButton, dot, slider, "
                    "optionStrip, stepper, include";
  for (const auto& [k, f] : kinds_) all += ", " + k;
  n.fail("unknown element type '" + type + "' (" + all + ")");
}

}  // namespace ov::content
