// The job on the run's screen: the cargo choice, the difficulty and the
// completion with its reward (the coupled trailer's route is the display's).
#include "platform/physics.h"
#include "platform/render.h"
#include "presentation/AudioController.h"
#include "run/PlayController.h"
#include "services/AnalyticsManager.h"
#include "state/GameController.h"
#include "state/Gold.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "world/JobDetail.h"
#include "world/VehicleCargoSetup.h"

namespace ov {

namespace {
// From an empty image, a step of 0.01 takes about 100 passes of the loop in OnJobCompleteCo.
constexpr float kParkingFillStep = 0.01f;
}  // namespace

// Checks the shared index on each call, so a bad value throws before the list is read: with 3
// entries, 0 to 2 pass, while -1 and 3 throw.
JobDetail& PlayController::currentJob() const {
  int32_t index = GameController::CurrentJobIndex;
  if (index < 0 || static_cast<size_t>(index) >= jobDetails.size())
    throw std::out_of_range("no job entry " + std::to_string(index));
  return *jobDetails[static_cast<size_t>(index)];
}

// Looked up on first use and kept. A failed search leaves the reference empty, so the next call
// searches again; callers must handle null.
VehicleCargoSetup* PlayController::findCargoSetup() {
  if (!vehicleCargoSetup) vehicleCargoSetup.reset(engine().findObjectOfType<VehicleCargoSetup>());
  return vehicleCargoSetup.get();
}

// The cargo preview camera replaces the main camera while the cargo is chosen.
void PlayController::setCargoCamera(bool cargoView) {
  VehicleCargoSetup* cargo = findCargoSetup();
  // Without a cargo setup there is no preview camera to switch to, so the main camera is left as
  // it is.
  if (!cargo) return;
  cargo->CargoSelectionCamera->setActive(cargoView);
  SceneObject* main = engine().findWithTag("MainCamera");
  Camera* camera = main ? main->get<Camera>() : nullptr;
  if (!camera) throw MissingReference("no camera tagged 'MainCamera'");
  // Only the Camera component is switched; the tagged object itself stays active.
  camera->setEnabled(!cargoView);
}

void PlayController::openJobCargoSelection() {
  JobCargoSelectionPanel->setActive(true);
  PlayPanel->setActive(false);
  setCargoCamera(true);
}

// Switches the outlines on the entry's first two children. Both must carry an Outline, and a
// missing child throws just as a missing component does.
void PlayController::setJobOutline(JobDetail& job, bool on) {
  Transform& entry = job.transform();
  for (size_t i = 0; i < 2; ++i) {
    Transform* child = entry.child(i);
    Outline* outline = child ? child->object().get<Outline>() : nullptr;
    if (!outline) throw MissingReference("the job entry '" + job.object().name() + "' lacks an outlined child");
    outline->setEnabled(on);
  }
}

void PlayController::SelectJobCargo(int jobindex) {
  click();
  // The old outline must go while CurrentJobIndex still names the old entry. Going from job 0 to
  // job 2 clears entry 0, moves the index, then lights entry 2; choosing the same job again ends
  // with it lit.
  setJobOutline(currentJob(), false);
  GameController::CurrentJobIndex = jobindex;
  JobDetail& job = currentJob();
  setJobOutline(job, true);
  if (VehicleCargoSetup* cargo = findCargoSetup()) cargo->ShowCargo(std::string(JobDetail::nameOf(job.cargoItems)));
  SceneObject* title = job.object().findChild("JobDetails/JobText");
  Text* text = title ? title->get<Text>() : nullptr;
  if (!text) throw MissingReference("the job entry '" + job.object().name() + "' has no 'JobDetails/JobText'");
  // The title comes from the entry's own label. letsPlay reports it and FillJobDetails shows it,
  // so a job has to be selected before either runs; the play button is switched on only after
  // this.
  GameController::JobTitle = text->text;
  LetsPlayBtn->setActive(true);
}

// Releases what the cargo zone's trigger in TruckPlayer froze: the truck's body and the time
// scale. The job is not yet taken here; that waits for chooseMode.
void PlayController::letsPlay() {
  requireVehicle().rigid->isKinematic = false;
  engine().setTimeScale(1);
  click();
  JobCargoSelectionPanel->setActive(false);
  ModeSelectionPanel->setActive(true);
  AnalyticsManager::Instance().MostPlayedCargo(GameController::JobTitle);
}

// Last step of the choice: stores the mode, fills in the job, then gives the view back to the main
// camera, which openJobCargoSelection had switched off.
void PlayController::chooseMode(const char* mode) {
  click();
  GameController::ToughOrEasyMode = mode;
  FillJobDetails();
  ModeSelectionPanel->setActive(false);
  PlayPanel->setActive(true);
  setCargoCamera(false);
}

// Reached from chooseMode and, on a restart, from handOver, which skips the panels and so relies
// on the job index and title kept in GameController. Without a cargo setup the reward and texts
// keep their values, yet the pause button still appears and the job counts as taken.
void PlayController::FillJobDetails() {
  if (VehicleCargoSetup* cargo = findCargoSetup()) {
    JobDetail& job = currentJob();
    cargo->SetupCargo(std::string(JobDetail::nameOf(job.cargoItems)));
    GameController::JobRewardAmount = job.JobReward;
    for (auto& t : JobTitleTexts) t->text = GameController::JobTitle;
    for (auto& t : FromCountryTexts) t->text = GameController::StartingLocation;
    for (auto& t : ToCountryTexts) t->text = GameController::DestinationLocation;
    for (auto& t : RewardAmountText) t->text = std::to_string(GameController::JobRewardAmount);
  }
  PauseBtn->setActive(true);
  jobTaken_ = true;
}

// False until start-up has placed the trailer, and also when that trailer has no
// TrailerScriptUpdated.
bool PlayController::trailerCoupled() const {
  const TrailerScriptUpdated* script = placedTrailer_ ? placedTrailer_->get<TrailerScriptUpdated>() : nullptr;
  return script && script->IsTrailerAttached;
}

// The bonus and total are read from the members, so TotalJobGold must be computed before this is
// called.
void PlayController::showResultTexts(int32_t reward, const std::string& deduction) {
  GoldRewardedText->text = std::to_string(reward);
  RecklessDeductionText->text = deduction;
  OnTimeBonusText->text = std::to_string(OnTimeBonus);
  TotalJobGoldText->text = std::to_string(TotalJobGold);
}

// The job's total is 32-bit arithmetic, wrapping as the run's integers do.
static int32_t wrappingTotal(int32_t checkPoint, int32_t reward, int32_t reckless, int32_t penalty, int32_t bonus) {
  using gold::wrappingAdd, gold::wrappingSubtract;
  // With checkpoint 50, reward 500, reckless 30, penalty 20 and bonus 25: 550, 520, 500, then 525.
  return wrappingAdd(wrappingSubtract(wrappingSubtract(wrappingAdd(checkPoint, reward), reckless), penalty), bonus);
}

// Started as a sequence when the truck enters the finish zone. Fuel is saved, the truck stopped
// and the gold paid before the first wait, so the payment does not depend on the animation and
// panels that follow.
Sequence PlayController::OnJobCompleteCo() {
  saveFuel();
  VehicleController& truck = requireVehicle();
  truck.KillEngine();
  truck.rigid->isKinematic = true;
  TotalJobGold = wrappingTotal(StoppedAtCheckPointReward, GameController::JobRewardAmount, RecklessDeduction,
                               NotStoppedAtCheckPointReward, OnTimeBonus);
  GameController& game = GameController::Instance();
  // The balance itself saturates: a total that wrapped still never wraps the gold.
  const int32_t total = gold::add(game.GetTotalCash(), TotalJobGold);
  game.SetTotalCash(total);
  engine().log().info("job paid: " + std::to_string(TotalJobGold) + " gold, total " + std::to_string(total) +
                      " gold");
  showResultTexts(wrappingTotal(StoppedAtCheckPointReward, GameController::JobRewardAmount, 0, 0, 0),
                  std::to_string(RecklessDeduction));
  PlayPanel->setActive(false);
  ParkingImage->setEnabled(true);
  // Repeated float steps need not land exactly on 1, so the loop tests for less than 1 rather than
  // equality. An image that is already full skips the loop.
  while (ParkingImage->fillAmount < 1) {
    co_await waitRealSeconds(0.0001);
    ParkingImage->fillAmount += kParkingFillStep;  // the image reads its fill clamped
  }
  co_await waitRealSeconds(1);
  ParkingImage->setEnabled(false);
  LoadingPanel->setActive(true);
  co_await waitRealSeconds(0.5);
  co_await waitFrame();
  co_await waitRealSeconds(1.5);
  CompletePanel->setActive(true);
  LoadingPanel->setActive(false);
  // Replaces the figures written before the waits. The deduction now joins both parts: 30 reckless
  // and 20 for missed checkpoints read "-50".
  showResultTexts(GameController::JobRewardAmount,
                  "-" + std::to_string(wrappingTotal(RecklessDeduction, NotStoppedAtCheckPointReward, 0, 0, 0)));
}

}  // namespace ov
