#pragma once
// Every sound of the game, made in code the first time it is asked for and
// kept for the rest of the process.
//
//   Effects:  "BtnClick", "Transition", "Achievement", "Error",
//             "TrailerAttach", "Alert"
//   Truck:    "Horn1" .. "Horn4", "SeatBeltChime" (loops), "SeatBeltClick",
//             "IndicatorTick", "IndicatorTock", "HandbrakeSqueal",
//             "AirRelease", "ReversingBeeper" (loops), "EngineLoop" (loops,
//             recorded at kEngineLoopRpm: set the source's pitch with
//             enginePitchForRpm)
//   World:    "WeatherAnnouncement"
//   Music:    "HomeMusic1", "HomeMusic2" (stereo, loop seamlessly)
#include <string>
#include <vector>

#include "platform/audio.h"

namespace ov::sounds {

// The clip of that name; throws std::out_of_range for a name that is not one
// of the game's sounds.
AudioClipPtr clip(const std::string& name);
bool has(const std::string& name);
// Makes these clips, in order, on a worker of their own; a caller that asks
// for one of them meanwhile waits only for that one. The process waits for
// its workers before it ends.
void makeAhead(std::vector<std::string> names);
std::vector<std::string> names();

// Sounds meant to be played with the source's loop flag set.
bool loops(const std::string& name);

inline constexpr float kEngineLoopRpm = 900;
// The pitch that makes "EngineLoop" sound like an engine at `rpm`.
float enginePitchForRpm(float rpm);

}  // namespace ov::sounds
