#pragma once
// The tutorial's instruction overlay: a dimmed layer above the heads-up
// display holding one panel per entry of the tutorial table (title, text,
// step counter and a "next" button), each lifting the controls it explains
// above the overlay when shown; and the LetsGo button that leaves for home.
#include "content/tutorial_table.h"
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

// Builds the overlay with its panels (all hidden) and sets the screen's
// TempInstructionsHolder and LetsGo and the walk-through's Instructions. The
// controls are found by name under `hud`; a missing one throws naming it.
void buildInstructionPanels(Engine& e, const TutorialTable& table, SceneObject& hud, SceneObject& playPanel,
                            TruckTutorial& screen, TruckTutorialWalkThrough& walk, TutorialSystem& lifter);

}  // namespace ov::content
