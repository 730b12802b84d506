#pragma once
// The whole game as a player goes round it, written as a `--script` of
// waiting lines: the boot's about-us, every tutorial panel, the home scene's
// main screen, garage and settings, a job set up by clicks on the maps, the
// run handed to the autopilot, the complete panel and back home. Later jobs
// start from home; one of them buys the next truck first. With a shot
// folder, a screenshot is taken of every screen on the way (window runs).
#include <sstream>
#include <string>
#include <vector>

#include "content/tables/tutorial_table.h"

namespace ov::testing {

struct LoopJob {
  std::string from, to;
  int trailerSteps = 0;     // presses of the next-trailer arrow before choosing
  bool buyNextTruck = false;  // in the garage first: the next truck, bought with gold
};

class LoopScript {
 public:
  explicit LoopScript(std::string shotDir = {}) : shots_(std::move(shotDir)) {}

  // Boot to the home scene's main screen: about-us, then each tutorial panel.
  LoopScript& firstStart() {
    waitClick("BootCanvas/AboutUsPanel/LetsGo", 30, "about-us");
    const auto& panels = content::tutorialTable().panels;
    for (size_t i = 0; i < panels.size(); ++i)
      waitClick("TutorialCanvas/TempInstructionsHolder/" + panels[i].name + "Instruction/Next", 30,
                "tutorial-" + std::to_string(i + 1) + "-" + panels[i].name);
    waitClick("HUD/PlayPanel/LetsGo", 10, "tutorial-done");
    wait("interactable", "GarageBtn", 60);  // the very first intro has no skip button
    shot("home-main", 0.5);
    return *this;
  }

  // From the home main screen: a look at the garage (buying if asked) and
  // the settings, the job set up on the maps, the run driven by the
  // autopilot to its complete panel, then back to the home main screen.
  LoopScript& job(const LoopJob& j) {
    int n = ++jobs_;
    std::string tag = "job" + std::to_string(n) + "-";
    waitClick("GarageBtn", 10);
    wait("shown", "HomeCanvas/TruckUpgradePanel", 5);
    shot(tag + "garage", 0.5);
    if (j.buyNextTruck) {
      waitClick("ChangeTruckBtn", 5);
      waitClick("NextTruckBtn", 5);
      waitClick("BuyWithCashBtn", 5);
      shot(tag + "garage-bought", 0.5);
      waitClick("HomeCanvas/TruckUpgradePanel/BackBtn", 5);
    }
    waitClick("HomeCanvas/TruckUpgradePanel/BackBtn", 5);
    if (n == 1) {
      waitClick("SettingsBtn", 10);
      wait("shown", "HomeCanvas/SettingsPanel", 5);
      shot(tag + "settings", 0.6);
      waitClick("HomeCanvas/SettingsPanel/Card/BackBtn", 5);
    }
    waitClick("NextBtn", 10);
    for (int i = 0; i < j.trailerSteps; ++i) waitClick("NextTrailerBtn", 5);
    wait("interactable", "SelectTrailerBtn", 5);
    shot(tag + "map-trailer", 0.5);
    click("SelectTrailerBtn");
    waitClick("HomeCanvas/LocationPanel/Map/Buttons/" + j.from, 5);
    wait("interactable", "LocationSelectedBtn", 5);
    shot(tag + "map-start", 0.3);
    click("LocationSelectedBtn");
    waitClick("HomeCanvas/DestinationPanel/Map/Buttons/" + j.to, 5);
    wait("interactable", "DestinationSelectedBtn", 5);
    shot(tag + "map-destination", 0.3);
    click("DestinationSelectedBtn");
    shot(tag + "job-search", 1.0);
    wait("interactable", "LetsPlayBtn", 30);
    shot(tag + "job-found", 0.3);
    click("LetsPlayBtn");
    shot(tag + "run-loading", 0.3);
    // The run: its start-up, then the autopilot from the starting point.
    wait("shown", "PlayPanel", 60);
    line("+0 autopilot");
    shot(tag + "driving", 3);
    wait("shown", "JobCargoSelectionPanel", 120);
    shot(tag + "cargo-choice", 0.5);
    wait("shown", "Markers/FinishPoints/" + j.to, 240);  // the trailer is coupled: the way there opens
    shot(tag + "coupling", 0.2);
    wait("shown", "CompletePanel", 1500);
    shot(tag + "complete", 0.5);
    waitClick("CompleteHome", 10);
    wait("interactable", "GarageBtn", 60);
    shot(tag + "home-again", 0.5);
    return *this;
  }

  std::string text() const { return out_.str() + "+0.5 quit\n"; }
  // Every screenshot taken, by name, in order.
  const std::vector<std::string>& shots() const { return names_; }

 private:
  void line(const std::string& l) { out_ << l << "\n"; }
  void wait(const std::string& what, const std::string& path, double timeout) {
    line("+0 wait " + std::to_string(timeout) + " " + what + " " + path);
  }
  void click(const std::string& path) { line("+0.05 click " + path); }
  // Waits for the button, takes the screen's picture when named, then clicks.
  void waitClick(const std::string& path, double timeout, const std::string& shotName = {}) {
    wait("interactable", path, timeout);
    if (!shotName.empty()) shot(shotName, 0.4);
    click(path);
  }
  void shot(const std::string& name, double after) {
    if (shots_.empty()) return;
    names_.push_back(name);
    std::ostringstream s;
    s << "+" << after << " screenshot " << shots_ << "/" << name << ".png";
    line(s.str());
  }

  std::string shots_;
  std::ostringstream out_;
  std::vector<std::string> names_;
  int jobs_ = 0;
};

}  // namespace ov::testing
