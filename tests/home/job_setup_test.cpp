// The job set-up chain: trailer wrap-around, start and destination maps, the
// back steps that keep every choice, and the hand-over to the driving scene.
#include <cctype>

#include "content/kit/ui_style.h"
#include "content/tables/tables.h"
#include "home_fixture.h"
#include "platform/analytics.h"

namespace ov {
namespace {

using testing::HomeFixture;

// Drives the home controller through c() and reads back what it shows, from the main screen that
// SetUp leaves open. A choice first lives in the controller's own fields, and SelectTrailerAndGo,
// LocationSelected and DestinationSelected then put it into GameController's statics and open the
// next panel, so the tests call them in that order. The helpers look up destination buttons and
// markers by object name and throw on an unknown one, which ends the test with that name in the
// message.
class JobSetUp : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    startToMainScreen();
  }
  SceneObject& destinationButton(const std::string& name) {
    for (auto& b : c().DestinationLocationBtns)
      if (b->object().name() == name) return b->object();
    throw std::runtime_error("no button " + name);
  }
  SceneObject& destinationMarker(const std::string& name) {
    for (auto& m : c().DestinationLocationHighlighting)
      if (m->name() == name) return *m;
    throw std::runtime_error("no marker " + name);
  }
  std::string markerText(const std::string& name) {
    return destinationMarker(name).findChild("StartOrFinishText")->get<Text>()->text;
  }
};

TEST_F(JobSetUp, TrailersWrapAroundBothWays) {
  c().OnNextClick();
  EXPECT_TRUE(shown(c().TrailerSlectionPanel));
  EXPECT_FALSE(shown(c().VehiclesHolder));
  EXPECT_TRUE(shown(c().TrailersHolder));
  EXPECT_TRUE(shown(c().Trailers[0]));
  // CurrentTrailer counts from 1 while Trailers is indexed from 0: one step back from 1 wraps to
  // 3, which is Trailers[2].
  c().SelectTrailer(-1);
  EXPECT_EQ(c().CurrentTrailer, 3);
  EXPECT_FALSE(shown(c().Trailers[0]));
  EXPECT_TRUE(shown(c().Trailers[2]));
  c().SelectTrailer(+1);
  EXPECT_EQ(c().CurrentTrailer, 1);
  EXPECT_TRUE(shown(c().Trailers[0]));
  EXPECT_FALSE(shown(c().Trailers[2]));
  // Moves from 1 to 2, so the static checked below cannot pass on the starting value.
  c().SelectTrailer(+1);
  c().SelectTrailerAndGo();
  EXPECT_EQ(GameController::CurrentTrailer, 2);
  EXPECT_TRUE(shown(c().LocationPanel));
  EXPECT_TRUE(shown(c().TrailersHolder)) << "the trailer stays on show behind the maps";
}

// Each choice of the chain reads as chosen on screen: the trailer on display
// by its name and its dot, the start and the destination by the chosen look,
// after choosing each one in turn by a click.
TEST_F(JobSetUp, EveryChoiceOfTheChainShowsWhatIsChosen) {
  using State = content::ui::ButtonLook::State;
  auto look = [](const Ref<Button>& b) { return b->get<content::ui::ButtonLook>()->state(); };
  // Goes through the button itself rather than the controller, and runs one frame before anything
  // is read back.
  auto click = [&](SceneObject& panel, const std::string& path) {
    EXPECT_TRUE(panel.findChild(path)->get<Button>()->click()) << path;
    h.frames(1);
  };
  c().OnNextClick();
  h.frames(1);
  SceneObject& trailers = *c().TrailerSlectionPanel;
  SceneObject& mark = *trailers.findChild("TrailerOnDisplay");
  const Color chosen = content::ui::palette::chosen;
  // The trailer on display should go 1, 2, 3, then wrap to 1 on the third Next and to 3 on
  // Previous. Inside this loop the name shown is that number and hides the shown() helper.
  for (auto [button, shown] : {std::pair{"", 1}, {"NextTrailerBtn", 2}, {"NextTrailerBtn", 3},
                               {"NextTrailerBtn", 1}, {"PreviousTrailerBtn", 3}}) {
    if (*button) click(trailers, button);
    SCOPED_TRACE(shown);
    ASSERT_EQ(c().CurrentTrailer, shown);
    // Table rows count from 0, so trailer 3 takes its name from row 2.
    std::string name = content::trailerTable().at(static_cast<size_t>(shown - 1)).name;
    // The label is in capitals. The cast to unsigned char is needed because toupper is undefined
    // for negative char values.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(mark.findChild("Name")->get<Text>()->text, name);
    for (int option = 1; option <= 3; ++option) {
      const Color tint = mark.findChild("Strip/Option (" + std::to_string(option) + ")")->get<Image>()->color;
      // Comparing the two conditions checks both sides: the current option must have the chosen
      // tint and the other two must not.
      EXPECT_EQ(tint == chosen, option == shown) << option;
    }
  }
  click(trailers, "SelectTrailerBtn");
  // With a single place the destination loop below would check nothing, and with none its size() -
  // 1 would wrap to a huge index.
  ASSERT_GE(c().StartingLocationBtns.size(), 2u);
  std::vector<std::string> places;
  for (auto& b : c().StartingLocationBtns) places.push_back(b->object().name());
  // Every start in turn, then back to the first, which is the job's start.
  std::vector<std::string> starts = places;
  // Ending on places[0] makes it the job's start, which is why the destination loop can leave out
  // index 0.
  starts.push_back(places.front());
  for (const std::string& start : starts) {
    SCOPED_TRACE(start);
    for (auto& b : c().StartingLocationBtns) {
      if (b->object().name() == start) {
        EXPECT_TRUE(b->click());
      }
    }
    h.frames(1);
    // Looks at every button, not just the clicked one, so a previous start that kept its chosen
    // look would fail.
    for (auto& b : c().StartingLocationBtns)
      EXPECT_EQ(look(b), b->object().name() == start ? State::Chosen : State::Normal) << b->object().name();
  }
  c().LocationSelected();
  h.frames(1);
  // The index is unsigned, so the countdown stops at 1 and never passes below zero.
  for (size_t i = places.size() - 1; i >= 1; --i) {  // every destination but the start, in turn
    SCOPED_TRACE(places[i]);
    EXPECT_TRUE(destinationButton(places[i]).get<Button>()->click());
    h.frames(1);
    for (auto& b : c().DestinationLocationBtns) {
      // The start's own destination button is switched off, so its look is not compared.
      if (b->object().activeSelf()) {
        EXPECT_EQ(look(b), b->object().name() == places[i] ? State::Chosen : State::Normal) << b->object().name();
      }
    }
  }
}

TEST_F(JobSetUp, TheStartHidesItsDestinationButtonAndGoingBackKeepsTheDestination) {
  c().OnNextClick();
  c().SelectTrailerAndGo();
  EXPECT_EQ(c().StartingLocation, "None");
  c().SelectLocation("Harbour");
  EXPECT_TRUE(shown(c().LocationSelectedBtn));
  // The chosen start's button stops taking clicks while the others stay open to a change of mind.
  EXPECT_FALSE(c().StartingLocationBtns[0]->interactable);
  EXPECT_TRUE(c().StartingLocationBtns[1]->interactable);
  EXPECT_TRUE(shown(c().StartingLocationHighlighting[0]));
  EXPECT_FALSE(shown(c().StartingLocationHighlighting[1]));
  c().LocationSelected();
  EXPECT_EQ(GameController::StartingLocation, "Harbour");
  EXPECT_FALSE(destinationButton("Harbour").activeSelf());
  EXPECT_TRUE(destinationButton("Quarry").activeSelf());
  EXPECT_EQ(markerText("Harbour"), "START");
  EXPECT_TRUE(destinationMarker("Harbour").activeSelf());

  c().SelectDestination("Quarry");
  EXPECT_EQ(markerText("Quarry"), "FINISH");
  EXPECT_EQ(markerText("Harbour"), "START") << "the start keeps its mark";
  EXPECT_FALSE(destinationMarker("Farmland").activeSelf());

  // BackFrom takes the name of the panel being left, not the one to return to.
  c().BackFrom("Destination");
  EXPECT_FALSE(shown(c().DestinationPanel));
  EXPECT_TRUE(shown(c().LocationPanel));
  // Quarry is already the destination. Making it the start as well hides its destination button
  // but does not clear the earlier choice, so the job can still be confirmed with both ends the
  // same.
  c().SelectLocation("Quarry");
  c().LocationSelected();
  EXPECT_TRUE(destinationButton("Harbour").activeSelf()) << "the old start's button is back";
  EXPECT_FALSE(destinationButton("Quarry").activeSelf());
  EXPECT_FALSE(destinationMarker("Harbour").activeSelf());
  EXPECT_EQ(markerText("Harbour"), "");
  EXPECT_EQ(c().DestinationLocation, "Quarry") << "the earlier destination stays chosen";
  EXPECT_TRUE(shown(c().DestinationSelectedBtn));
  c().DestinationSelected();
  EXPECT_EQ(GameController::DestinationLocation, "Quarry") << "even though it now equals the start";
  EXPECT_TRUE(shown(c().SearchingJobPanel));
  EXPECT_TRUE(shown(c().JobSearchObj));
}

TEST_F(JobSetUp, BackToTheHomeScreenKeepsTheTrailer) {
  c().OnNextClick();
  c().SelectTrailer(+1);
  c().SelectTrailerAndGo();
  c().BackFrom("Location");
  EXPECT_TRUE(shown(c().TrailerSlectionPanel));
  c().BackFrom("Trailers");
  EXPECT_TRUE(shown(c().MainScreenPanel));
  EXPECT_TRUE(shown(c().VehiclesHolder));
  EXPECT_FALSE(shown(c().TrailersHolder));
  EXPECT_EQ(c().CurrentTrailer, 2);
  // The trailer still counts as shown while TrailersHolder is off, so opening the trailer panel
  // again needs no new selection.
  EXPECT_TRUE(shown(c().Trailers[1]));
  c().OnNextClick();
  EXPECT_TRUE(shown(c().Trailers[1]));
}

TEST_F(JobSetUp, LetsPlayHandsOverTheTruckOnDisplayAndLoadsTheDrivingScene) {
  bool loaded = false;
  h.engine().registerScene("PlayMode", [&](Engine&) { loaded = true; });
  c().OnGarageClick();
  c().TOnChangeTruckClick();
  c().TViewTrucks(+1);  // browse away from the current truck, then leave
  c().BackFrom("Garage");
  c().OnNextClick();
  c().SelectTrailerAndGo();
  c().SelectLocation("Farmland");
  c().LocationSelected();
  c().SelectDestination("Harbour");
  c().DestinationSelected();
  // Taken before LetsPlay, because the reference turns false once its object is destroyed, and
  // that is what the check below relies on.
  Ref<SceneObject> environment = c().MainEnvirnment;
  c().LetsPlay();
  h.frames(1);
  EXPECT_FALSE(environment) << "the home environment goes first";
  EXPECT_FLOAT_EQ(GameController::ThisTruckTotalFuel, 80);
  EXPECT_FLOAT_EQ(GameController::TruckMaxSpeed, 110);
  EXPECT_EQ(c().LoadingPanelText->text, "LOADING JOB");
  EXPECT_TRUE(shown(c().LoadingPanel));
  EXPECT_FALSE(shown(c().SearchingJobPanel));
  // The checks fall at about 0.55, 1.45 and 1.65 s after the first frame: the bar is at 10 by the
  // first, the scene is not yet loaded at the second and is loaded by the third.
  h.seconds(0.55);
  EXPECT_FLOAT_EQ(c().LoadingSlider->value(), 10);
  h.seconds(0.9);
  EXPECT_FALSE(loaded) << "the bar shows 10 for a second";
  h.seconds(0.2);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(h.engine().activeScene(), "PlayMode");
}

// Starting the job reports the truck on display, the trailer and the start to
// analytics, in that order, before the driving scene loads.
TEST_F(JobSetUp, LetsPlayReportsTruckTrailerAndStartInThatOrder) {
  h.engine().registerScene("PlayMode", [](Engine&) {});
  struct Case {
    // Steps are taken from truck 0 and trailer 1, so 2 and 2 report vehicle_02 and trailer_03,
    // while -1 wraps the trailer back to 03.
    int truckSteps, trailerSteps;
    const char* start;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {0, 0, "Harbour", {"most_played_vehicle_00", "most_played_trailer_01", "most_selected_location_Harbour"}},
      {2, 2, "Quarry", {"most_played_vehicle_02", "most_played_trailer_03", "most_selected_location_Quarry"}},
      {1, -1, "Farmland", {"most_played_vehicle_01", "most_played_trailer_03", "most_selected_location_Farmland"}}};
  // A reference to the growing list, which keeps the events of earlier cases too.
  const auto& received = analytics::service(h.engine()).receivedEvents();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.start);
    // Each case starts from a fresh home scene, otherwise the steps would add to those of the case
    // before.
    reloadHome();
    finishLoading();
    for (int i = 0; i < k.truckSteps; ++i) c().TViewTrucks(+1);
    c().OnNextClick();
    // The size of trailerSteps gives the number of steps and its sign the direction.
    for (int i = 0; i < std::abs(k.trailerSteps); ++i) c().SelectTrailer(k.trailerSteps > 0 ? +1 : -1);
    c().SelectTrailerAndGo();
    c().SelectLocation(k.start);
    c().LocationSelected();
    // Picks a destination other than the start. The std::string makes this compare text instead of
    // pointers.
    c().SelectDestination(k.start == std::string("Harbour") ? "Quarry" : "Harbour");
    c().DestinationSelected();
    // Only events past this mark belong to this LetsPlay. Comparing whole lists then also catches
    // an extra, missing or reordered event.
    const size_t before = received.size();
    c().LetsPlay();
    h.frames(1);
    std::vector<std::string> sent;
    for (size_t i = before; i < received.size(); ++i) sent.push_back(received[i].name);
    EXPECT_EQ(sent, k.events);
    // Lets the delayed load of PlayMode run its course before the next case reloads the home
    // scene.
    h.seconds(1.6);
  }
}

}  // namespace
}  // namespace ov
