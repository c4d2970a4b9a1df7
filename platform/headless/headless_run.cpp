#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/app_main.h"
#include "platform/debug_log.h"
#include "platform/automation.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/render_service.h"
#include "platform/runtime.h"
#include "platform/sound_device.h"
#include "platform/stop_signals.h"
#include "platform/words.h"

namespace mg {

int runHeadless(const LaunchOptions& opts, RootFactory makeRoot) {
  auto& rt = Runtime::instance();
  auto& au = Automation::instance();
  // A script is read whole first: one that takes no screenshot has nothing look at a picture.
  std::vector<std::string> lines;
  if (!opts.scriptFile.empty()) {
    std::ifstream in(opts.scriptFile);
    if (!in) {
      std::cerr << "cannot read script " << opts.scriptFile << "\n";
      return 1;
    }
    bool screenshots = false;
    for (std::string line; std::getline(in, line);) {
      auto words = splitWords(line);
      if (!words.empty() && words[0] == "screenshot") screenshots = true;
      lines.push_back(std::move(line));
    }
    setPicturesWatched(screenshots);
  }
  // Text is measured with the shipped fonts and screenshots render on request, as in the window.
  installTextMeasurer(Files::instance().installDir());
  installHeadlessScreenshots();
  // Nothing is heard headless: a sound's length is all the game's clock needs.
  SoundDevice::instance().setSamplesWanted(false);
  if (headlessSetupHook) headlessSetupHook(opts);
  NodePtr root = makeRoot(opts);
  if (root) rt.stage().addChild(root);

  // A stop signal during a command's ticks: the exit event on the next tick, the end on the one
  // after, so the game handles its exit before the run stops.
  installStopSignals();
  bool exitPosted = false;
  rt.stopHook = [&rt, &exitPosted] {
    if (!stopSignal() || rt.exitRequested()) return;
    if (exitPosted) rt.exitApp();
    else rt.input().post(InputEvent(InputEvent::Kind::Exit));
    exitPosted = true;
  };
  // A stop signal while waiting for the next command: the exit event, one tick, the end.
  auto stopped = [&]() -> bool {
    if (!stopSignal()) return false;
    if (!exitPosted && !rt.exitRequested()) rt.runTicks(2);
    std::cerr << "mossglen: stopped by signal " << stopSignal() << "\n";
    return true;
  };

  if (!opts.scriptFile.empty()) {
    int n = 0;
    for (const std::string& line : lines) {
      if (stopped()) return 128 + stopSignal();
      ++n;
      auto first = line.find_first_not_of(" \t\r");
      if (first == std::string::npos || line[first] == '#') continue;
      std::string answer = au.execute(line);
      if (answer.rfind("error", 0) == 0) {
        std::cerr << opts.scriptFile << ":" << n << ": " << answer << "\n";
        return 1;
      }
      if (au.ended()) return stopSignal() ? 128 + stopSignal() : 0;
    }
    return 0;
  }
  // Automation: one answer line per command; debug output goes to standard error only.
  std::string line;
  while (!stopped() && std::getline(std::cin, line)) {
    std::string answer = au.execute(line);
    std::cout << answer << "\n" << std::flush;
    if (au.ended()) break;
  }
  if (stopped()) return 128 + stopSignal();
  return 0;
}

}  // namespace mg
