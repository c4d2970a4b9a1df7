// The SDL media layer's side of the core's hooks (platform/media_hooks.h). Needs no SDL header:
// the programs that run the game include it to install the layer.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/app_main.h"
#include "platform/node.h"

namespace mg::sdl {

// Installs every hook below into mediaHooks(); call once at start-up, before anything runs.
void installMediaHooks();

std::string executableDir();
std::optional<std::string> readFileThroughSdl(const std::string& path);
std::string defaultStorageDir();
bool displayAvailable();
void openSoundDevice(bool realOutput);
bool installTextMeasurer(const std::string& installDir);
std::string takeScreenshot(const std::string& file);
std::shared_ptr<Picture> paintToPicture(Node& node, double scale, int w, int h);
std::string savePicturePng(const Picture& picture, const std::string& file);
int runWindow(const LaunchOptions& opts, RootFactory makeRoot);

}  // namespace mg::sdl
