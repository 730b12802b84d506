// The garage: browsing with wrap-around, read-outs, buying and choosing.
#include "home_fixture.h"
#include "state/SaveFile.h"

namespace ov {
namespace {

using testing::HomeFixture;

// Tests that change firstGold or unlocked must do so before open(), since the scenes copy these
// values while they are built.
class Garage : public HomeFixture {
 protected:
  // Ends in the view for changing trucks, with the current truck showing. That is index 0 on a
  // fresh install, and the label counts from 1.
  void open() {
    startToMainScreen();
    c().OnGarageClick();
    c().TOnChangeTruckClick();
  }
};

TEST_F(Garage, BrowsingWrapsAndShowsThePriceOfALockedTruck) {
  open();
  EXPECT_EQ(c().CurrentTruckNmbrText->text, "QUAD BIKE # 1");
  EXPECT_TRUE(shown(c().SelectedTruckObj));
  // One step back from index 0 wraps to the last of three trucks, index 2, labelled # 3. The step
  // forward below wraps back to 0.
  c().TViewTrucks(-1);
  EXPECT_EQ(c().TruckShowing, 2);
  EXPECT_EQ(c().CurrentTruckNmbrText->text, "QUAD BIKE # 3");
  EXPECT_TRUE(shown(c().Trucks[2]));
  EXPECT_FALSE(shown(c().Trucks[0]));
  // The fixture gives this truck fractional figures on purpose: the text keeps the .5, while a
  // whole value such as 1500 is shown without decimals.
  EXPECT_EQ(c().TruckWeightText->text, "3100.5");
  EXPECT_EQ(c().TruckSpeedText->text, "12.5");
  EXPECT_FLOAT_EQ(c().TruckSpeedSlider->value(), 12.5f);
  EXPECT_TRUE(shown(c().BuyWithCashObj));
  EXPECT_EQ(c().BuyWithCashObj->getInChildren<Text>(true)->text, "1000");
  EXPECT_TRUE(shown(c().SelectedTruckObj)) << "select and selected keep the previous truck's state";
  EXPECT_FALSE(shown(c().SelectTruckObj));
  c().TViewTrucks(+1);
  EXPECT_EQ(c().TruckShowing, 0);
  EXPECT_EQ(c().TruckWeightText->text, "1500");
  EXPECT_FALSE(shown(c().BuyWithCashObj));
}

TEST_F(Garage, BuyingWithExactlyThePriceLeavesNothingAndMakesTheTruckCurrent) {
  // Exactly the fixture's price for index 1, so 300 - 300 = 0 tests the boundary where buying is
  // still allowed.
  firstGold = 300;
  open();
  c().TViewTrucks(+1);
  c().TPurchaseThisTruckWithCash();
  EXPECT_EQ(gold(), 0);
  GameController& game = GameController::Instance();
  EXPECT_TRUE(game.GetThisTruckUnlockedOrNot(1));
  EXPECT_EQ(game.GetTruckData("CurrentTruck"), 1);
  EXPECT_TRUE(shown(c().SelectedTruckObj));
  EXPECT_FALSE(shown(c().SelectTruckObj));
  EXPECT_FALSE(shown(c().BuyWithCashObj));
  EXPECT_EQ(c().TotalCashText[0]->text, "0");
  EXPECT_FALSE(shown(c().NotEnoughCurrenyObj));
}

TEST_F(Garage, OneGoldTooLittleChangesNothing) {
  firstGold = 299;
  open();
  c().TViewTrucks(+1);
  // Comparing the whole saved record also catches a change in a field that the checks below do not
  // look at.
  const auto before = GameController::Instance().saveFile().read();
  c().TPurchaseThisTruckWithCash();
  EXPECT_EQ(GameController::Instance().saveFile().read(), before) << "nothing is saved";
  EXPECT_EQ(gold(), 299);
  EXPECT_FALSE(GameController::Instance().GetThisTruckUnlockedOrNot(1));
  EXPECT_EQ(GameController::Instance().GetTruckData("CurrentTruck"), 0);
  EXPECT_TRUE(shown(c().NotEnoughCurrenyObj));
  EXPECT_EQ(c().NotEnoughCurrencyText->text, "NOT ENOUGH GOLD");
  EXPECT_TRUE(shown(c().BuyWithCashObj));
  c().BackFrom("NotEnoughCurrency");
  EXPECT_FALSE(shown(c().NotEnoughCurrenyObj));
}

TEST_F(Garage, TheTruckBackStepEndsBrowsingOnTheCurrentTruckThenLeaves) {
  open();
  c().TViewTrucks(+1);
  c().TViewTrucks(+1);
  // The same call is made twice with different effects: from the changing view it drops the
  // browsed truck and returns to the first footer, and from there it leaves the garage.
  c().BackFrom("Truck");
  EXPECT_EQ(c().TruckShowing, 0);
  EXPECT_EQ(c().CurrentTruckNmbrText->text, "QUAD BIKE # 1");
  EXPECT_EQ(c().TruckWeightText->text, "1500");
  EXPECT_TRUE(shown(c().Trucks[0]));
  EXPECT_FALSE(shown(c().Trucks[2]));
  EXPECT_TRUE(shown(c().FooterChangeAndUpgradeTruck));
  EXPECT_FALSE(shown(c().FooterChangeTruck));
  EXPECT_TRUE(shown(c().TruckUpgradePanel));
  c().BackFrom("Truck");
  EXPECT_FALSE(shown(c().TruckUpgradePanel));
  EXPECT_TRUE(shown(c().MainScreenPanel));
}

TEST_F(Garage, InTheUpgradeViewTheTruckBackStepOnlyClicks) {
  open();
  // open() ends in the changing view, so this step goes back to the view from which upgrading is
  // entered.
  c().BackFrom("Truck");
  c().TOnUpgradeTruckClick();
  // Taken after the setup steps, since those may click too; only the difference counts.
  const int clicksBefore = clicks();
  c().BackFrom("Truck");
  EXPECT_EQ(clicks(), clicksBefore + 1);
  EXPECT_TRUE(shown(c().TruckUpgradePanel));
  EXPECT_FALSE(shown(c().FooterChangeAndUpgradeTruck));
}

TEST_F(Garage, SelectingAnUnlockedTruckMakesItCurrentForTheNextLoad) {
  unlocked = {true, true, false};
  open();
  c().TViewTrucks(+1);
  EXPECT_TRUE(shown(c().SelectTruckObj));
  EXPECT_FALSE(shown(c().SelectedTruckObj));
  c().TSelectThisTruck();
  EXPECT_TRUE(shown(c().SelectedTruckObj));
  // Builds a new controller, so the index and label below must come from the game state and not
  // from the old screen.
  reloadHome();
  EXPECT_EQ(c().TruckShowing, 1);
  EXPECT_EQ(c().CurrentTruckNmbrText->text, "QUAD BIKE # 2");
}

}  // namespace
}  // namespace ov
