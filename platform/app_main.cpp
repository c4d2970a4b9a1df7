#include "platform/app_main.h"

#include <iostream>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/runtime.h"

namespace mg {

std::function<void(const LaunchOptions&)> headlessSetupHook;

bool parseLaunchOptions(int argc, char** argv, LaunchOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--automation") o.automation = true;
    else if (a == "--storage") { if (!value(o.storageDir)) return false; }
    else if (a == "--install") { if (!value(o.installDir)) return false; }
    else if (a == "--script") { if (!value(o.scriptFile)) return false; }
    else if (a == "--device") {
      if (!value(o.device)) return false;
      if (o.device != "desktop" && o.device != "phone") {
        error = "--device is desktop or phone";
        return false;
      }
    } else if (a == "--size") {
      if (!value(v)) return false;
      if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64 ||
          o.width > 16384 || o.height > 16384) {
        error = "--size is WIDTHxHEIGHT, e.g. 1280x720";
        return false;
      }
    } else if (a == "--seed") {
      if (!value(v)) return false;
      auto seed = parseWholeNumber(v);
      if (!seed) {
        error = "--seed needs a whole number in decimal digits, not " + v;
        return false;
      }
      o.seed = *seed;
    } else if (a == "--now") {
      if (!value(v)) return false;
      auto now = parseIsoTime(v);
      if (!now || *now == 0) {
        error = "--now needs a date that exists, from 1970 on, like 2026-12-23T10:00:00Z or "
                "2026-12-23T11:00:00+01:00, not " + v;
        return false;
      }
      o.nowMs = *now;
    } else if (a == "--setting") {
      if (!value(v)) return false;
      auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--setting needs NAME=VALUE, e.g. parental_gate=off";
        return false;
      }
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--help" || a == "-h") {
      error = "usage: mossglen [--headless] [--storage DIR] [--install DIR] [--device desktop|phone] "
              "[--size WxH] [--fullscreen] [--seed N] [--now ISO-8601] [--setting NAME=VALUE] "
              "[--script FILE | --automation]";
      return false;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  if (!o.scriptFile.empty() && o.automation) {
    error = "--script and --automation exclude each other";
    return false;
  }
  if ((!o.scriptFile.empty() || o.automation) && !o.headless) {
    // Automation also drives the window (demos); nothing more to check.
  }
  return true;
}

void prepareRuntime(const LaunchOptions& o) {
  DeviceProfile profile = o.device == "phone" ? DeviceProfile::phone() : DeviceProfile::desktop();
  std::int64_t now = o.nowMs ? o.nowMs : realWallClockMs();
  Runtime::instance().reset(o.seed, now, profile);
  Runtime::instance().setStageSize({double(o.width), double(o.height)});
  std::string install = o.installDir.empty() ? executableDir() : o.installDir;
  std::string storage = o.storageDir.empty() ? defaultStorageDir() : o.storageDir;
  Files::instance().setInstallDir(install);
  Files::instance().setStorageDir(storage);
}

std::vector<std::string> loadClipLibrary() {
  auto& lib = Library::instance();
  lib.clear();
  auto errors = lib.load(Files::instance().installDir());
  for (auto& e : lib.check()) errors.push_back(e);
  for (auto& e : errors) debugLog("art: " + e);
  return errors;
}

}  // namespace mg
