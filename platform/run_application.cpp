#include <iostream>

#include "platform/app_main.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/startup_checks.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser_storage.h"
#endif

namespace mg {

int runApplication(int argc, char** argv, RootFactory makeRoot) {
  LaunchOptions o;
  std::string error;
  if (!parseLaunchOptions(argc, argv, o, error)) {
    std::cerr << "mossglen: " << error << "\n";
    return 2;
  }
  if (o.help) {
    std::cout << launchUsage();
    return 0;
  }
  if (o.version) {
    std::cout << applicationVersion << "\n";
    return 0;
  }
  // Nothing starts that could not keep its saves or find its files.
  if (auto problem = startUpProblem(o)) {
    std::cerr << "mossglen: " << *problem << "\n";
    return 1;
  }
  if (!o.headless && !displayAvailable()) {
    std::cerr << "mossglen: no display found, running headless\n";
    o.headless = true;
  }
  prepareRuntime(o);
#ifdef __EMSCRIPTEN__
  // The page keeps the storage folder in the browser's IndexedDB: every change goes back there.
  keepStorageInBrowser(Files::instance().storageDir());
#endif
  // Two games on one storage folder would overwrite each other's saves: the second one stops.
  std::string lockError;
  int lock = Files::lockFolder(Files::instance().storageDir(), lockError);
  if (lock < 0) {
    std::cerr << "mossglen: " << lockError << "\n";
    return 3;
  }
  // The lock stays held until the process ends: its descriptor is never closed.
  Files::removeStaleTemporaries(Files::instance().storageDir());
  return o.headless ? runHeadless(o, std::move(makeRoot)) : runWindow(o, std::move(makeRoot));
}

}  // namespace mg
