#pragma once
// One job entry of the home scene: its cargo kind, its reward and the route
// texts. The cargo kinds are one table: the enumeration and the names that
// cargo models are matched by both come from OV_CARGO_ITEMS.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/object.h"

namespace ov {

#define OV_CARGO_ITEMS(X) \
  X(Apple)                \
  X(Barriercylinder)      \
  X(Bricks)               \
  X(CableReel)            \
  X(CargoBox)             \
  X(Gabion)               \
  X(GasCylinder)          \
  X(Lemon)                \
  X(MilkBottle)           \
  X(MoneyPack)            \
  X(OilBarrel)            \
  X(Plywood)              \
  X(Pumpkin)              \
  X(Rice)                 \
  X(RoundBale)            \
  X(SeedBag)              \
  X(SimpleBarrel)         \
  X(SquareBale)           \
  X(StrawBales)           \
  X(Tjabo)                \
  X(WaterMelon)           \
  X(Wheat)                \
  X(WoodBarrel)           \
  X(WoodBeam)             \
  X(WoodenCrate)          \
  X(WoodLogsOne)          \
  X(WoodLogsTwo)          \
  X(WoodLumber)           \
  X(WoodLumber2)

class JobDetail : public Component {
 public:
#define OV_CARGO_MEMBER(name) name,
  enum class CargoItems { OV_CARGO_ITEMS(OV_CARGO_MEMBER) };
#undef OV_CARGO_MEMBER

#define OV_CARGO_NAME(name) std::string_view{#name},
  static constexpr std::array kCargoItemNames{OV_CARGO_ITEMS(OV_CARGO_NAME)};
#undef OV_CARGO_NAME
  static constexpr std::size_t kCargoItemCount = kCargoItemNames.size();

  // The member's name as text ("WoodLumber2").
  static std::string_view nameOf(CargoItems item);
  // The member with this exact name, if any.
  static std::optional<CargoItems> cargoItemNamed(std::string_view name);

  CargoItems cargoItems = CargoItems::Apple;
  int JobReward = 900;

  // Fills the entry's texts: "JobDetails/LocationFromText", "LocationToText"
  // and "RewardText".
  void onCreate() override;
};

}  // namespace ov
