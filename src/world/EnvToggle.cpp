/*
 * Uses Env both as the handle to the loaded piece and as the mark that one is loaded, so a zone
 * holds at most one. Entering fills it, leaving empties it, and either crossing by the player
 * requests a garbage collection.
 */
#include "world/EnvToggle.h"

#include "platform/engine.h"
#include "platform/physics.h"

namespace ov {

namespace {
bool isPlayer(const SceneObject& other) { return other.compareTag("Player"); }
}  // namespace

void EnvToggle::onTriggerEnter(Collider& other) { entered(other.object()); }
void EnvToggle::onTriggerExit(Collider& other) { left(other.object()); }

void EnvToggle::entered(SceneObject& other) {
  if (!isPlayer(other)) return;
  // A repeated entry while the piece is loaded keeps the existing copy.
  if (!Env) {
    std::string path = kResourceFolder + object().name();
    const Resource* piece = engine().loadResource(path);
    if (!piece) throw MissingReference("no resource at '" + path + "'");
    Env.reset(&engine().instantiate(*piece));
    Env->setActive(true);
  }
  engine().requestGarbageCollection();
}

void EnvToggle::left(SceneObject& other) {
  if (!isPlayer(other)) return;
  if (Env) {
    engine().destroy(*Env);
    Env.reset();
  }
  engine().requestGarbageCollection();
}

}  // namespace ov
