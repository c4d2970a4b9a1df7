#include <iostream>

#include "platform/app_main.h"
#include "platform/paths.h"

namespace mg {

int runApplication(int argc, char** argv, RootFactory makeRoot) {
  LaunchOptions o;
  std::string error;
  if (!parseLaunchOptions(argc, argv, o, error)) {
    std::cerr << error << "\n";
    return error.rfind("usage", 0) == 0 ? 0 : 2;
  }
  if (!o.headless && !displayAvailable()) {
    std::cerr << "mossglen: no display found, running headless\n";
    o.headless = true;
  }
  prepareRuntime(o);
  return o.headless ? runHeadless(o, std::move(makeRoot)) : runWindow(o, std::move(makeRoot));
}

}  // namespace mg
