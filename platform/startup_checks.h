// What must hold before the game starts, so that bad options end with one clear message instead
// of a black screen or saves that are lost without a word.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/app_main.h"

namespace mg {

// Why the script file cannot be run (missing, a folder, unreadable), or nothing.
std::optional<std::string> scriptProblem(const std::string& file);
// Why the install folder does not hold the game's files, or nothing.
std::optional<std::string> installProblem(const std::string& dir);
// Why the storage folder cannot keep saves: it cannot be made or written to. Makes the folder
// when it is missing, as the first save would.
std::optional<std::string> storageProblem(const std::string& dir);
// The first of the three for these options.
std::optional<std::string> startUpProblem(const LaunchOptions& o);

// The window build refuses SDL's video drivers that show nothing (SDL falls back to them when
// the display does not answer): the message for this driver and DISPLAY, or nothing.
std::optional<std::string> windowDriverRefusal(std::string_view driver, const char* display);

}  // namespace mg
