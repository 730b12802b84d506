#include "world/JobDetail.h"

#include <stdexcept>

namespace ov {

std::string_view JobDetail::nameOf(CargoItems item) {
  auto index = static_cast<std::size_t>(item);
  if (index >= kCargoItemCount) throw std::out_of_range("no cargo kind " + std::to_string(index));
  return kCargoItemNames[index];
}

std::optional<JobDetail::CargoItems> JobDetail::cargoItemNamed(std::string_view name) {
  for (std::size_t i = 0; i < kCargoItemCount; ++i)
    if (kCargoItemNames[i] == name) return static_cast<CargoItems>(i);
  return std::nullopt;
}

}  // namespace ov
