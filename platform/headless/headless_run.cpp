#include <fstream>
#include <iostream>
#include <string>

#include "platform/app_main.h"
#include "platform/debug_log.h"
#include "platform/headless/automation.h"
#include "platform/files.h"
#include "platform/render_service.h"
#include "platform/runtime.h"

namespace mg {

int runHeadless(const LaunchOptions& opts, RootFactory makeRoot) {
  auto& rt = Runtime::instance();
  auto& au = Automation::instance();
  // Text is measured with the shipped fonts and screenshots render on request, as in the window.
  installTextMeasurer(Files::instance().installDir());
  installHeadlessScreenshots();
  if (headlessSetupHook) headlessSetupHook(opts);
  NodePtr root = makeRoot(opts);
  if (root) rt.stage().addChild(root);

  if (!opts.scriptFile.empty()) {
    std::ifstream in(opts.scriptFile);
    if (!in) {
      std::cerr << "cannot read script " << opts.scriptFile << "\n";
      return 1;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      auto first = line.find_first_not_of(" \t\r");
      if (first == std::string::npos || line[first] == '#') continue;
      std::string answer = au.execute(line);
      if (answer.rfind("error", 0) == 0) {
        std::cerr << opts.scriptFile << ":" << n << ": " << answer << "\n";
        return 1;
      }
      if (au.ended()) return 0;
    }
    return 0;
  }
  // Automation: one answer line per command; debug output goes to standard error only.
  std::string line;
  while (std::getline(std::cin, line)) {
    std::string answer = au.execute(line);
    std::cout << answer << "\n" << std::flush;
    if (au.ended()) break;
  }
  return 0;
}

}  // namespace mg
