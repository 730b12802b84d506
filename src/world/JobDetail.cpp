/*
 * Translates cargo kinds to and from their names and fills a job entry's texts when it is created.
 * Both translations use the enumerator's value as an index into kCargoItemNames, which holds
 * because one macro list produces both in the same order.
 */
#include "world/JobDetail.h"

#include <stdexcept>

#include "platform/ui.h"
#include "state/GameController.h"

namespace ov {

std::string_view JobDetail::nameOf(CargoItems item) {
  auto index = static_cast<std::size_t>(item);
  // A negative value cast to size_t becomes very large, so this one comparison rejects both ends
  // of the range.
  if (index >= kCargoItemCount) throw std::out_of_range("no cargo kind " + std::to_string(index));
  return kCargoItemNames[index];
}

std::optional<JobDetail::CargoItems> JobDetail::cargoItemNamed(std::string_view name) {
  for (std::size_t i = 0; i < kCargoItemCount; ++i)
    if (kCargoItemNames[i] == name) return static_cast<CargoItems>(i);
  return std::nullopt;
}

namespace {
Text& textUnder(SceneObject& details, const std::string& name) {
  SceneObject* holder = details.findChild(name);
  if (!holder) throw MissingReference("job entry has no '" + name + "' under 'JobDetails'");
  Text* text = holder->get<Text>();
  if (!text) throw MissingReference("'" + name + "' of a job entry has no text");
  return *text;
}
}  // namespace

void JobDetail::onCreate() {
  SceneObject* details = object().findChild("JobDetails");
  if (!details) throw MissingReference("job entry '" + object().name() + "' has no child 'JobDetails'");
  // The route is copied once, so both locations must be set before the entry is created; later
  // changes do not reach these texts.
  textUnder(*details, "LocationFromText").text = GameController::StartingLocation;
  textUnder(*details, "LocationToText").text = GameController::DestinationLocation;
  textUnder(*details, "RewardText").text = std::to_string(JobReward);
}

}  // namespace ov
