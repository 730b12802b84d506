// Fuel on the run's screen, pause and resume, restart and leaving the run,
// and the lost run's game-over sequence.
#include "content/kit/ui_style.h"
#include "platform/ui.h"
#include "run/GameOver.h"
#include "run_fixture.h"

using namespace ov;
using ov::testing::RunFixture;

namespace {

class FuelPauseTest : public RunFixture {};

TEST_F(FuelPauseTest, RefillNeedsTheWholePriceAndReportsTheResultForTwoSeconds) {
  struct Case {
    int32_t gold, left;
    const char* message;
  };
  // The price is 100: 99 gold is one short, so gold and fuel stay as they were; 100 is just enough
  // and leaves 0 gold and a full tank of 62. left == 0 thus serves below as the sign of a paid
  // refill.
  for (Case c : {Case{99, 99, PlayController::kNotEnoughGold}, Case{100, 0, "FUEL TANK REFILLED"}}) {
    SCOPED_TRACE(c.gold);
    h.restart();
    SetUp();
    startRun();
    PlayController& r = run();
    GameController::Instance().SetTotalCash(c.gold);
    truck().fuelTank = 3;
    r.OnBtnClick("RefillFuelTank");
    EXPECT_EQ(gold(), c.left);
    EXPECT_EQ(r.FuelRefilledOrNOtText->text, c.message);
    EXPECT_TRUE(r.FuelRefilledOrNot->activeSelf());
    EXPECT_FLOAT_EQ(truck().fuelTank, c.left == 0 ? 62 : 3);
    if (c.left == 0) {
      EXPECT_EQ(r.TotalCashText[0]->text, "0");
    }
    h.seconds(2.1, 0.02f);
    EXPECT_FALSE(r.FuelRefilledOrNot->activeSelf());
  }
}

TEST_F(FuelPauseTest, AnEmptyTankOpensThePopUpOnceAndTheLampStaysRed) {
  startRun();
  PlayController& r = run();
  truck().fuelTank = 0;
  h.frames(2, 0.02f);
  EXPECT_TRUE(r.FuelPopUp->activeSelf());
  EXPECT_TRUE(r.IsFuelPopUpCoCalled);
  EXPECT_FALSE(r.FuelPopUpCloseBtn->activeSelf());
  h.seconds(2.1, 0.02f);
  EXPECT_EQ(r.FuelImage->color, Color(1, 0, 0, 1));
  EXPECT_FALSE(r.FuelImage->object().get<AudioSource>()->isPlaying());
}

TEST_F(FuelPauseTest, ARewardedVideoPaysTwentyFiveGoldAndClearsTheTag) {
  startRun();
  PlayController& r = run();
  GameController::Instance().SetTotalCash(10);
  // The argument says whether the reward was earned: true takes the gold from 10 to 35, false
  // changes the message and leaves the gold alone.
  r.FreeGoldRewardedOrNot(true);
  EXPECT_EQ(gold(), 35);
  EXPECT_EQ(r.FuelRefilledOrNOtText->text, "25 GOLD BRICKS ADDED");
  r.FreeGoldRewardedOrNot(false);
  EXPECT_EQ(gold(), 35);
  EXPECT_EQ(r.FuelRefilledOrNOtText->text, "AD SKIPPED OR NOT AVAILABLE");
}

// Every change to the balance holds at the ends of the 32-bit range, and the
// reckless deduction does too.
TEST_F(FuelPauseTest, GoldSumsHoldAtTheEndsOfTheRange) {
  startRun();
  PlayController& r = run();
  // One below the top, so a reward of 25 passes the end of the range; the sum has to stop at
  // INT32_MAX and not wrap to a negative balance.
  GameController::Instance().SetTotalCash(INT32_MAX - 1);
  r.FreeGoldRewardedOrNot(true);
  EXPECT_EQ(gold(), INT32_MAX);
  // A price of -100 makes the deduction an addition of 100, which puts the subtraction to the same
  // test.
  r.ReFillFuelTankAmount = -100;  // a refill that pays, at the top of the range
  r.OnBtnClick("RefillFuelTank");
  EXPECT_EQ(gold(), INT32_MAX);
  r.RecklessDeduction = INT32_MAX - 2;
  r.ChargeRecklessDriving(5);
  EXPECT_EQ(r.RecklessDeduction, INT32_MAX);
}

TEST_F(FuelPauseTest, PauseSavesTheFuelAndReopensOnTheJobDescription) {
  startRun();
  PlayController& r = run();
  r.FillJobDetails();  // the pause button exists once a job is set
  truck().StartEngine(true);
  // Pausing writes this to the preferences at the press itself, before any frame runs, so the
  // value can be read back at once.
  truck().fuelTank = 30.5f;
  r.OnBtnClick("OnPause");
  EXPECT_EQ(e().timeScale(), 0);
  EXPECT_TRUE(truck().StopTruckVol);
  EXPECT_FLOAT_EQ(e().prefs().getFloat(pref::fuelKey(0)), 30.5f);
  EXPECT_TRUE(r.LoadingPanel->activeSelf());
  h.seconds(1.1, 0.02f);  // real time, while the game stands still
  EXPECT_TRUE(r.PausePanel->activeSelf());
  EXPECT_TRUE(r.PauseJobDescriptionSection->activeSelf());
  // Leaves the panel on another section, so that the second pause below has something to undo.
  r.OnBtnClick("Control");
  EXPECT_TRUE(r.ControlSideSection->activeSelf());
  EXPECT_FALSE(r.PauseJobDescriptionSection->activeSelf());
  r.OnBtnClick("OnResume");
  EXPECT_EQ(e().timeScale(), 1);
  EXPECT_FALSE(truck().StopTruckVol);
  EXPECT_TRUE(r.PlayPanel->activeSelf());
  r.OnBtnClick("OnPause");
  h.seconds(1.1, 0.02f);
  EXPECT_TRUE(r.PauseJobDescriptionSection->activeSelf());
  EXPECT_FALSE(r.ControlSideSection->activeSelf());
}

TEST_F(FuelPauseTest, ThePausePanelMarksTheTabOfTheSectionItShows) {
  startRun();
  PlayController& r = run();
  r.FillJobDetails();
  r.OnBtnClick("OnPause");
  h.seconds(1.1, 0.02f);
  ASSERT_TRUE(r.PausePanel->activeSelf());
  auto look = [&](const char* tab) { return r.PausePanel->findChild(std::string("Card/") + tab)->get<content::ui::ButtonLook>()->state(); };
  // Goes through the tab's own Button, as a player's press would, and not through OnBtnClick; the
  // frame gives the look time to follow.
  auto click = [&](const char* tab) {
    EXPECT_TRUE(r.PausePanel->findChild(std::string("Card/") + tab)->get<Button>()->click()) << tab;
    h.frames(1, 0.02f);
  };
  using State = content::ui::ButtonLook::State;
  EXPECT_EQ(look("JobDetailsTab"), State::Chosen);  // the panel opens on the job
  EXPECT_EQ(look("ControlTab"), State::Normal);
  click("ControlTab");
  EXPECT_TRUE(r.ControlSideSection->activeSelf());
  EXPECT_EQ(look("ControlTab"), State::Chosen);
  EXPECT_EQ(look("JobDetailsTab"), State::Normal);
  click("JobDetailsTab");
  EXPECT_TRUE(r.PauseJobDescriptionSection->activeSelf());
  EXPECT_EQ(look("JobDetailsTab"), State::Chosen);
  EXPECT_EQ(look("ControlTab"), State::Normal);
  // Closes the panel with the control tab chosen; a mark left over from here would show at the
  // next opening.
  click("ControlTab");
  r.OnBtnClick("OnResume");  // the next pause opens on the job again, marked so
  r.OnBtnClick("OnPause");
  h.seconds(1.1, 0.02f);
  EXPECT_EQ(look("JobDetailsTab"), State::Chosen);
  EXPECT_EQ(look("ControlTab"), State::Normal);
}

TEST_F(FuelPauseTest, EscapeIsThePauseKeyOnceAJobIsSet) {
  startRun();
  PlayController& r = run();
  // The key is held for one frame and released for another, so the later press counts as a new one
  // and not as the same key still down.
  e().input().setKey("Escape", true);
  h.frames(1, 0.02f);
  e().input().setKey("Escape", false);
  h.frames(1, 0.02f);
  EXPECT_FALSE(r.isSequenceRunning("PauseCo"));  // no job: no pause button
  r.FillJobDetails();
  e().input().setKey("Escape", true);
  h.frames(1, 0.02f);
  e().input().setKey("Escape", false);
  EXPECT_EQ(e().timeScale(), 0);
  h.seconds(1.1, 0.02f);
  EXPECT_TRUE(r.PausePanel->activeSelf());
}

TEST_F(FuelPauseTest, EasyOnTheGameOverPanelRestartsTheSameJob) {
  startRun();
  addCargoSetup();
  chooseJob(1, "ToughMode");
  PlayController& r = run();
  r.startSequence("OnGameOver", r.OnGameOver());
  h.seconds(2.8, 0.02f);
  ASSERT_TRUE(r.GameOverPanel->activeSelf());
  r.OnBtnClick("ModeSelectionPanel");
  EXPECT_TRUE(r.GameOverModeSelection->activeSelf());
  EXPECT_FALSE(r.GameOverHolder->activeSelf());
  // The reload destroys this controller, and the Ref then reads as empty, where the plain
  // reference r would dangle. Use run() again after the reload.
  Ref<PlayController> lost(r);
  r.OnBtnClick("Easy");
  EXPECT_EQ(r.LoadingText->text, "RESTARTING");
  EXPECT_FLOAT_EQ(r.LoadingSlider->value(), 10);
  EXPECT_TRUE(r.LoadingPanel->activeSelf());
  EXPECT_EQ(GameController::ToughOrEasyMode, kEasyMode);
  EXPECT_TRUE(GameController::IsRestarting);
  EXPECT_FALSE(GameController::IsFromPlay);
  h.frames(1, 0.02f);  // the scene reloads at the end of the frame
  h.seconds(3, 0.02f);
  PlayController& again = run();
  EXPECT_FALSE(lost);  // the scene was loaded again
  EXPECT_FALSE(GameController::IsRestarting);
  EXPECT_EQ(GameController::CurrentJobIndex, 1);
  // The job comes back without the selection panel: index 1 was carried over in GameController,
  // and only the mode changed, from tough to easy.
  EXPECT_TRUE(again.PauseBtn->activeSelf());  // straight on with the job
  EXPECT_FALSE(again.JobCargoSelectionPanel->activeSelf());
  EXPECT_EQ(again.JobTitleTexts[0]->text, "WOOD BEAMS");
  EXPECT_FALSE(GameController::IsFromPlay);
}

TEST_F(FuelPauseTest, LeavingForTheHomeSceneSetsIsFromPlay) {
  startRun();
  run().GoToScene("GamePlay");
  EXPECT_TRUE(GameController::IsFromPlay);
  EXPECT_EQ(e().timeScale(), 1);
  EXPECT_TRUE(run().LoadingPanel->activeSelf());
}

TEST_F(FuelPauseTest, GameOverWaitsThenShowsThePanelButNotDuringTheParkingFill) {
  startRun();
  PlayController& r = run();
  r.startSequence("OnGameOver", r.OnGameOver());
  EXPECT_FALSE(r.PlayPanel->activeSelf());
  // Stopped after the sequence has begun: it must go on in real time, showing the loading panel at
  // about 1 second and the game-over panel by 2.75.
  e().setTimeScale(0);
  h.seconds(1.05, 0.02f);
  EXPECT_TRUE(r.LoadingPanel->activeSelf());
  h.seconds(1.7, 0.02f);
  EXPECT_TRUE(r.GameOverPanel->activeSelf());
  EXPECT_FALSE(r.LoadingPanel->activeSelf());

  h.restart();
  SetUp();
  startRun();
  PlayController& done = run();
  // An enabled ParkingImage tells the sequence that the job is already done, so it ends without
  // its panel and the play panel is on again.
  done.ParkingImage->setEnabled(true);  // a completed job's parking fill
  done.startSequence("OnGameOver", done.OnGameOver());
  h.seconds(3, 0.02f);
  EXPECT_FALSE(done.GameOverPanel->activeSelf());
  EXPECT_TRUE(done.PlayPanel->activeSelf());
}

}  // namespace

namespace {

TEST_F(FuelPauseTest, TwoCargoPiecesLandingInOneFrameStartTheGameOverOnce) {
  startRun();
  PlayController& r = run();
  SceneObject& ground = e().createObject("Quay");
  // With its centre at 0.5 and a height of 1 the box has its top at y = 1, and it reaches from 30
  // to 50 in x, so crates dropped from y = 3 at 37 and 43 both land on it.
  ground.transform().setPosition({40, 0.5f, 40});
  ground.addWith<BoxCollider>([](BoxCollider& b) { b.size = {20, 1, 20}; });
  ground.add<GameOver>();
  for (float x : {37.0f, 43.0f}) {  // the same height: both land in the same step
    SceneObject& piece = e().createObject("Crate");
    piece.setTag("Cargo");
    piece.transform().setPosition({x, 3, 40});
    piece.add<BoxCollider>();
    piece.addWith<Rigidbody>([](Rigidbody& b) { b.mass = 50; });
  }
  // Counted before the fall; the loop then stops at the frame of the landing, when a second
  // sequence started by the other crate would still be running and show as before + 2.
  size_t before = e().runningSequenceCount();
  bool landed = false;
  for (int i = 0; i < 100 && !landed; ++i) {
    h.frames(1, 0.02f);
    landed = GameController::Instance().IsGameOver;
  }
  ASSERT_TRUE(landed);
  EXPECT_EQ(e().runningSequenceCount(), before + 1);  // one "OnGameOver"
  EXPECT_TRUE(r.isSequenceRunning("OnGameOver"));
  h.seconds(2.8, 0.02f);
  EXPECT_TRUE(r.GameOverPanel->activeSelf());
}

// Each emptying opens the pop-up: the refill re-arms it, so a tank that runs
// dry again in the same run opens it a second time.
TEST_F(FuelPauseTest, TheEmptyTankPopUpOpensAgainAfterARefillAndASecondEmptyTank) {
  startRun();
  PlayController& r = run();
  GameController::Instance().SetTotalCash(500);
  // Each round pays 100 for its refill, so 500 gold ends at 300. The refill closes the pop-up,
  // turns the lamp white and clears IsFuelPopUpCoCalled, and the second round starts from that
  // state.
  for (int emptying = 1; emptying <= 2; ++emptying) {
    SCOPED_TRACE(emptying);
    truck().fuelTank = 0;
    h.frames(2, 0.02f);
    EXPECT_TRUE(r.FuelPopUp->activeSelf());
    EXPECT_TRUE(r.IsFuelPopUpCoCalled);
    h.seconds(2.1, 0.02f);
    EXPECT_EQ(r.FuelImage->color, Color(1, 0, 0, 1));
    r.OnBtnClick("RefillFuelTank");
    EXPECT_FALSE(r.FuelPopUp->activeSelf());
    EXPECT_FALSE(r.IsFuelPopUpCoCalled);
    EXPECT_FLOAT_EQ(truck().fuelTank, 62);
    EXPECT_EQ(r.FuelImage->color, Color(1, 1, 1, 1));
    h.seconds(2.1, 0.02f);
  }
  EXPECT_EQ(gold(), 300);
}

// The pause silences a running engine only, and the resume gives the sound
// back only to a running one: an engine that is off keeps the flag it had.
TEST_F(FuelPauseTest, PauseAndResumeTouchTheEngineSoundOnlyWhileTheEngineRuns) {
  struct Case {
    bool running, stoppedBefore, stoppedPaused, stoppedResumed;
  };
  // The middle row has the engine off and the sound not silenced, the last has it off and
  // silenced: in both the flag runs through pause and resume unchanged. Only the first row, with
  // the engine on, goes from false to true and back.
  const Case cases[] = {{true, false, true, false}, {false, false, false, false}, {false, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "running " << c.running << ", silenced before " << c.stoppedBefore);
    h.restart();
    SetUp();
    startRun();
    PlayController& r = run();
    r.FillJobDetails();
    if (c.running) truck().StartEngine(true);
    else truck().KillEngine();
    // Set after the engine is started or killed, so that whatever those calls do to the flag can't
    // disturb the case.
    truck().StopTruckVol = c.stoppedBefore;
    r.OnBtnClick("OnPause");
    h.seconds(1.1, 0.02f);
    ASSERT_TRUE(r.PausePanel->activeSelf());
    EXPECT_EQ(truck().StopTruckVol, c.stoppedPaused);
    EXPECT_EQ(truck().engineRunning, c.running);
    r.OnBtnClick("OnResume");
    EXPECT_EQ(e().timeScale(), 1);
    EXPECT_EQ(truck().StopTruckVol, c.stoppedResumed);
    EXPECT_EQ(truck().engineRunning, c.running);
    EXPECT_TRUE(r.PlayPanel->activeSelf());
  }
}

// The restart buttons of the pause panel and of the complete panel reload the
// run on the same job, with the clock running again and nothing paid twice.
TEST_F(FuelPauseTest, RestartFromThePausePanelAndFromTheCompletePanelReloadsTheSameJob) {
  struct Case {
    const char* button;
    bool complete;  // finish the job first; otherwise pause
  };
  for (const Case& c : {Case{"Restart", false}, Case{"CompleteRestart", true}}) {
    SCOPED_TRACE(c.button);
    h.restart();
    SetUp();
    startRun();
    addCargoSetup();
    chooseJob(1, "ToughMode");
    PlayController& r = run();
    if (c.complete) {
      // Brings the truck to the trailer, waits for it to hitch, then moves the truck on to where
      // the job ends; the 7 seconds cover the time until the complete panel appears.
      moveTruck({0, 0.3f, -8.2f});
      h.seconds(0.8, 0.02f);
      ASSERT_TRUE(trailer().IsTrailerAttached);
      moveTruck({0, 0.3f, 60});
      h.seconds(7, 0.02f);
      ASSERT_TRUE(r.CompletePanel->activeSelf());
    } else {
      r.OnBtnClick("OnPause");
      h.seconds(1.1, 0.02f);
      ASSERT_TRUE(r.PausePanel->activeSelf());
      ASSERT_EQ(e().timeScale(), 0);
    }
    // Read after the job is finished, so its pay is already in; the restart must leave this sum as
    // it is.
    int32_t paid = gold();
    Ref<PlayController> before(r);
    // Presses the button through the display by its name, which gives a reason for the failure
    // message when the click does not go through.
    UiClickResult clicked = UiSystem::of(e()).clickButton(c.button);
    ASSERT_TRUE(clicked.ok) << clicked.error;
    EXPECT_EQ(r.LoadingText->text, "RESTARTING");
    EXPECT_TRUE(GameController::IsRestarting);
    h.frames(1, 0.02f);
    h.seconds(3, 0.02f);
    // An empty Ref proves a new scene, since the checks below could look right even if the old
    // controller had merely been reset.
    EXPECT_FALSE(before) << "the scene was not loaded again";
    PlayController& again = run();
    EXPECT_EQ(e().timeScale(), 1);
    EXPECT_FALSE(GameController::IsRestarting);
    EXPECT_TRUE(again.PlayPanel->activeSelf());
    EXPECT_TRUE(again.PauseBtn->activeSelf());
    EXPECT_FALSE(again.CompletePanel->activeSelf());
    EXPECT_FALSE(again.PausePanel->activeSelf());
    EXPECT_EQ(again.JobTitleTexts[0]->text, "WOOD BEAMS");
    EXPECT_EQ(gold(), paid);
    EXPECT_EQ(e().log().errorCount(), 0u) << errors();
  }
}

}  // namespace
