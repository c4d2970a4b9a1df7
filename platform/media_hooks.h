// What the core asks of the media layer (platform/sdl: window, audio, fonts, software drawing,
// the machine's folders), as hooks: the core never links against that layer. The program that
// runs the game installs them at start-up (mg::sdl::installMediaHooks()); without them the core
// still runs, silent, with estimated text and no pictures.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/app_main.h"
#include "platform/node.h"

namespace mg {

struct MediaHooks {
  std::function<std::string()> executableDir;
  // Reads a file of the install whole (platform/install_files.h): SDL's file layer, which also
  // reads a phone package's assets. Called from worker threads too.
  std::function<std::optional<std::string>(const std::string& path)> readInstallFile;
  std::function<std::string()> defaultStorageDir;
  std::function<bool()> displayAvailable;
  // Opens the sound device's output (see openSoundDevice in sound_device.h).
  std::function<void(bool realOutput)> openSoundDevice;
  // Measures text with the fonts of installDir from now on; false when they cannot be read.
  std::function<bool(const std::string& installDir)> installTextMeasurer;
  // Renders the stage into a PNG file; "" or why not.
  std::function<std::string(const std::string& file)> screenshot;
  std::function<std::shared_ptr<Picture>(Node& node, double scale, int w, int h)> paintToPicture;
  std::function<std::string(const Picture& picture, const std::string& file)> savePicturePng;
  std::function<int(const LaunchOptions& opts, RootFactory makeRoot)> runWindow;
};

// The hooks of this process.
MediaHooks& mediaHooks();

}  // namespace mg
