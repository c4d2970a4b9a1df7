#include "platform/app_main.h"

#include <ctime>
#include <iostream>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/paths.h"
#include "platform/runtime.h"

namespace mg {

std::function<void(const LaunchOptions&)> headlessSetupHook;

namespace {

// "2026-12-23T10:30:00Z" (seconds and the zone optional; read as UTC) -> ms since 1970.
bool parseIso8601(const std::string& s, std::int64_t& ms) {
  std::tm tm{};
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double sec = 0;
  int n = std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &sec);
  if (n < 3) return false;
  if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
      !(sec >= 0 && sec < 61))
    return false;
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = static_cast<int>(sec);
  std::time_t t = timegm(&tm);
  ms = static_cast<std::int64_t>(t) * 1000 + static_cast<std::int64_t>((sec - tm.tm_sec) * 1000);
  return true;
}

}  // namespace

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
      try {
        o.seed = std::stoull(v);
      } catch (...) {
        error = "--seed needs a whole number";
        return false;
      }
    } else if (a == "--now") {
      if (!value(v)) return false;
      if (!parseIso8601(v, o.nowMs)) {
        error = "--now needs a time like 2026-12-23T10:00:00Z";
        return false;
      }
    } else if (a == "--help" || a == "-h") {
      error = "usage: mossglen [--headless] [--storage DIR] [--install DIR] [--device desktop|phone] "
              "[--size WxH] [--fullscreen] [--seed N] [--now ISO-8601] [--script FILE | --automation]";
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
