/*
 * Turns the first contact with an object tagged as cargo into the loss of the run, by starting the
 * controller's OnGameOver coroutine as a named sequence.
 */
#include "run/GameOver.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "run/PlayController.h"
#include "state/GameController.h"

namespace ov {

void GameOver::onCollisionEnter(const Collision& collision) {
  if (!collision.object) return;
  const std::string& tag = collision.object->tag();
  if (tag != "Cargo" && tag != "cargo") return;
  GameController& game = GameController::Instance();
  if (game.IsGameOver) return;  // any later contact in the run is ignored
  // PlayController::onFirstFrame clears this for the next run.
  game.IsGameOver = true;
  PlayController* play = engine().findObjectOfType<PlayController>();
  if (!play) throw std::runtime_error("GameOver: the scene has no PlayController");
  play->startSequence("OnGameOver", play->OnGameOver());
}

}  // namespace ov
