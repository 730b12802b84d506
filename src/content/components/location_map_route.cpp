/*
 * Reads the start and finish off the active markers' labels each frame and, when the pair changes,
 * redraws the road between them and its length.
 */
#include "content/components/location_map_route.h"

#include "content/tables/tables.h"
#include "platform/ui.h"

namespace ov::content {

std::pair<std::string, std::string> LocationMapRoute::shown() const {
  std::string from, to;
  for (const auto& m : markers) {
    if (!m || !m->activeSelf()) continue;
    Transform* label = m->transform().find("StartOrFinishText");
    const Text* text = label ? label->object().get<Text>() : nullptr;
    if (!text) continue;
    if (text->text == "START") from = m->name();
    if (text->text == "FINISH") to = m->name();
  }
  return {from, to};
}

void LocationMapRoute::onFrame() {
  auto [from, to] = shown();
  // Routing and redrawing wait for a changed pair, so a new `frame` or `line` alone shows nothing
  // new.
  if (from == from_ && to == to_) return;
  from_ = from, to_ = to;
  const std::vector<Vec3> path =
      from.empty() || to.empty() ? std::vector<Vec3>{} : worldTable().route(from, to);
  // A line needs two points; a shorter path hides the line and plate and empties the text.
  const bool show = path.size() >= 2;
  if (line) {
    line->strokes.clear();
    if (show) line->strokes.push_back(strokeOf(path, frame));
    line->object().setActive(show);
  }
  if (length) length->text = show ? "ROUTE: " + distanceText(pathLength(path)) + " BY ROAD" : "";
  if (lengthPlate) lengthPlate->setActive(show);
}

}  // namespace ov::content
