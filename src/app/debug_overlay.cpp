/*
 * Draws one Dear ImGui window from the engine's live state, afresh in each frame.
 * drawDebugOverlay() prints the figures, then walks the scene from its roots through the recursive
 * objectNode(), and lists the preferences with valueText(). It must run between ImGui's new-frame
 * and render calls.
 */
#include "app/debug_overlay.h"

#include <imgui.h>

#include <string>
#include <type_traits>
#include <variant>

namespace ov::app {

namespace {

void objectNode(SceneObject& o) {
  ImGuiTreeNodeFlags flags = o.transform().childCount() == 0 ? ImGuiTreeNodeFlags_Leaf : 0;
  if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
  // The object's address is the node's identity, so siblings with equal names open and close
  // separately. The name goes through "%s" because a percent sign in it would otherwise be read as
  // a format.
  bool open = ImGui::TreeNodeEx(static_cast<void*>(&o), flags, "%s", o.name().c_str());
  // Popped before the tooltip and the children, so the grey colours this label alone.
  if (!o.activeInHierarchy()) ImGui::PopStyleColor();
  if (ImGui::IsItemHovered()) {
    ImGui::BeginTooltip();
    ImGui::Text("tag %s, layer %d%s", o.tag().c_str(), o.layer(), o.activeSelf() ? "" : ", inactive");
    for (auto& c : o.components())
      if (c->alive()) ImGui::BulletText("%s%s", c->typeName().c_str(), c->enabled() ? "" : " (disabled)");
    ImGui::EndTooltip();
  }
  // ImGui pushes a tree level only for an open node, so TreePop() must be skipped for a closed
  // one. Leaves count as open and do reach it.
  if (!open) return;
  for (auto* child : o.transform().children()) objectNode(child->object());
  ImGui::TreePop();
}

std::string valueText(const PrefStore::Value& v) {
  // Strings are quoted to tell the text "1" from the number 1; a float 0.5 reads 0.500000.
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) return "\"" + x + "\"";
        else return std::to_string(x);
      },
      v);
}

}  // namespace

void drawDebugOverlay(Engine& engine, const DebugFigures& f) {
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(380, 460), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.85f);
  if (!ImGui::Begin("Debug (F3)")) {
    // ImGui wants End() even when Begin() returns false for a collapsed window.
    ImGui::End();
    return;
  }
  // A mean of 20 ms reads as 50 fps; a mean of 0 shows 0 instead of dividing by it.
  ImGui::Text("frame %.2f ms (worst %.2f ms), %.0f fps", f.meanFrameMs, f.worstFrameMs,
              f.meanFrameMs > 0 ? 1000.0f / f.meanFrameMs : 0.0f);
  ImGui::Text("scene '%s', time %.1f s (scale %.2f)", engine.activeScene().c_str(), engine.time().time,
              engine.timeScale());
  ImGui::Text("drawn: %d meshes, %d particles, %d draw calls, %d triangles", f.world.meshes, f.world.particles,
              f.world.drawCalls, f.world.triangles);
  ImGui::Text("pieces: %d drawn (%d coarser), %d outside the view, %d beyond their distance", f.world.pieces,
              f.world.lowDetail, f.world.frustumCulled, f.world.distanceCulled);
  const QualitySettings& q = engine.app().quality;
  ImGui::Text("quality %d, shadows %d/%d, msaa %d", q.presetIndex, static_cast<int>(q.shadows),
              static_cast<int>(q.shadowResolution), q.antiAliasing);
  if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen))
    for (auto* root : engine.roots()) objectNode(*root);
  if (ImGui::CollapsingHeader("Preferences")) {
    for (auto& [key, value] : engine.prefs().values()) ImGui::Text("%s = %s", key.c_str(), valueText(value).c_str());
  }
  ImGui::End();
}

}  // namespace ov::app
