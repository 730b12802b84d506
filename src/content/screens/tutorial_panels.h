#pragma once
// The tutorial's instruction overlay (data/ui/tutorial.json): a dimmed layer
// above the heads-up display holding one panel per entry of the tutorial
// table (title, text, step counter and a "next" button), each lifting the
// controls it explains above the overlay when shown; and the LetsGo button
// that leaves for home.
#include "content/kit/layout.h"
#include "content/tables/tutorial_table.h"
#include "platform/engine.h"

namespace ov {
class TruckTutorial;
class TruckTutorialWalkThrough;
class TutorialSystem;
}

namespace ov::content {

// Sorting orders: the heads-up display, the overlay, and the lifted controls
// (TutorialSystem) above both.
inline constexpr int kTutorialHudOrder = 0;
inline constexpr int kTutorialOverlayOrder = 1;

class LayoutTargets;

// The overlay and its panel (data/ui/tutorial.json).
inline constexpr const char* kTutorialLayout = "tutorial.json";

// The screen's and the walk-through's fields and operations by the names the layout uses.
void publishTutorialTargets(LayoutTargets& targets, TruckTutorial& screen, TruckTutorialWalkThrough& walk);
// The layout's "instructions": one panel per entry of the table.
LayoutKinds tutorialLayoutKinds(const TutorialTable& table, SceneObject& hudRoot, TruckTutorialWalkThrough& walk,
                                TutorialSystem& lifter);

// Builds the overlay with its panels (all hidden) and sets the screen's
// TempInstructionsHolder and LetsGo and the walk-through's Instructions. The
// controls are found by name under `hud`; a missing one throws naming it.
void buildInstructionPanels(Engine& e, const TutorialTable& table, SceneObject& hud, SceneObject& playPanel,
                            TruckTutorial& screen, TruckTutorialWalkThrough& walk, TutorialSystem& lifter);

}  // namespace ov::content
