#pragma once
// The boot scene's controller: the one-time about-us screen on the very first
// start, then the loading panel and the first real scene (the tutorial while
// it is still due, otherwise the home scene).
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace ov {

class GameLoading : public Component {
 public:
  // Scene data.
  Ref<SceneObject> AboutUsPanel;
  Ref<SceneObject> LoadingPanel;
  Ref<SceneObject> LetsGo;  // hidden until every line has appeared
  std::vector<std::string> Dialogues;  // one entry per line, line breaks included
  Ref<Text> Dialoguetext;
  Ref<Text> LoadingPanelText;
  int32_t dialoguenumber = 0;

  void onCreate() override;
  // Bound to the LetsGo button.
  void LetsGoOn();

 private:
  Sequence TellAboutUs();
  Sequence LoadSceneCo();
};

}  // namespace ov
