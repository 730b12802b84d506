/*
 * Holds the cargo enum, its name table and the lookups between them to one another. Fixed values
 * are checked first, then the round trip from each name to its value, and last the inputs that
 * must find nothing or throw.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "world/JobDetail.h"

using namespace ov;
using Cargo = JobDetail::CargoItems;

namespace {

TEST(CargoItems, ValuesAndNamesFollowTheOneTable) {
  EXPECT_EQ(JobDetail::kCargoItemCount, 29u);
  struct Case { Cargo item; int value; const char* name; };
  // Samples from both ends and from neighbours inside the list, such as 9 and 10, so an item
  // inserted or removed between them shifts a value and is noticed.
  const Case cases[] = {{Cargo::Apple, 0, "Apple"},          {Cargo::Barriercylinder, 1, "Barriercylinder"},
                        {Cargo::MoneyPack, 9, "MoneyPack"},  {Cargo::OilBarrel, 10, "OilBarrel"},
                        {Cargo::Tjabo, 19, "Tjabo"},         {Cargo::WaterMelon, 20, "WaterMelon"},
                        {Cargo::WoodLumber, 27, "WoodLumber"}, {Cargo::WoodLumber2, 28, "WoodLumber2"}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.item), c.value) << c.name;
    EXPECT_EQ(JobDetail::nameOf(c.item), c.name);
    EXPECT_EQ(JobDetail::cargoItemNamed(c.name), c.item);
  }
}

TEST(CargoItems, EveryNameIsDistinctAndMapsBackToItsValue) {
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < JobDetail::kCargoItemCount; ++i) {
    auto name = JobDetail::kCargoItemNames[i];
    // insert() reports false for a name already seen, which would make the lookup ambiguous.
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_EQ(JobDetail::cargoItemNamed(name), static_cast<Cargo>(i));
  }
}

TEST(CargoItems, LookupIsExact) {
  EXPECT_FALSE(JobDetail::cargoItemNamed("apple"));
  EXPECT_FALSE(JobDetail::cargoItemNamed("WoodLumber3"));
  EXPECT_FALSE(JobDetail::cargoItemNamed(""));
  // The values run from 0 to 28, so 29 is the first one past the table.
  EXPECT_THROW(JobDetail::nameOf(static_cast<Cargo>(29)), std::out_of_range);
}

}  // namespace
