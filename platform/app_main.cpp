/*
 * Reads the command line into LaunchOptions and sets up the runtime, the folders and the clip
 * library from it. parseLaunchOptions() comes first and only records values; prepareRuntime() then
 * applies the seed, clock, device, stage size and folders. loadClipLibrary() comes last, as it
 * reads the install folder that prepareRuntime() sets.
 */
#include "platform/app_main.h"

#include <iostream>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/runtime.h"

namespace mg {

// Empty until something is assigned. Calling an empty std::function throws, so test it before use.
std::function<void(const LaunchOptions&)> headlessSetupHook;

std::string applicationVersion = "mossglen";

const char* launchUsage() {
  return "usage: mossglen [OPTIONS]\n"
         "  --headless               no window, a virtual clock; alone it reads automation commands on standard input\n"
         "  --storage DIR            where the save documents and the settings store live\n"
         "  --install DIR            where the game's files are (default: next to the executable)\n"
         "  --device desktop|phone   the device profile (default desktop)\n"
         "  --size WxH               window or headless screen size in pixels, 64 to 16384 a side (default 1280x720)\n"
         "  --fullscreen             a full-screen window\n"
         "  --seed N                 the seed of the random numbers (default 1)\n"
         "  --now TIME               the wall clock at start, e.g. 2026-12-23T10:00:00Z\n"
         "  --setting NAME=VALUE     replaces a value of the install's settings file for this run\n"
         "  --script FILE            runs automation commands from a file\n"
         "  --automation             reads automation commands on standard input\n"
         "  --help                   this text\n"
         "  --version                the game's version\n";
}

// Splits at the first 'x', so "1280x720" gives 1280 and 720. Gives nothing when the separator is
// missing, a side is not a whole number or a side is out of range.
std::optional<std::pair<int, int>> parseScreenSize(std::string_view text) {
  auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto w = parseWholeNumber(text.substr(0, x));
  auto h = parseWholeNumber(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  // Compared in 64 bits before the cast to int. 4294968576 would otherwise typically narrow to
  // 1280 and pass.
  auto inRange = [](std::uint64_t v) { return v >= std::uint64_t(kMinScreenSide) && v <= std::uint64_t(kMaxScreenSide); };
  if (!inRange(*w) || !inRange(*h)) return std::nullopt;
  return std::pair<int, int>{int(*w), int(*h)};
}

// An empty option means not given, so an empty argument on the command line also selects the
// default folder.
std::string resolvedInstallDir(const LaunchOptions& o) { return o.installDir.empty() ? executableDir() : o.installDir; }
std::string resolvedStorageDir(const LaunchOptions& o) { return o.storageDir.empty() ? defaultStorageDir() : o.storageDir; }

// Stops at the first bad option with false and a message in error; o may then be partly filled and
// should not be used. A repeated option overwrites the earlier value, except --setting, which adds
// to a list.
bool parseLaunchOptions(int argc, char** argv, LaunchOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the value and moves i on, so the loop does not read it as an
    // option. It is taken even when it begins with dashes: "--storage --headless" names a folder
    // "--headless".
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
      // Checked here because prepareRuntime() treats every name but "phone" as desktop, so a
      // misspelt device would pass unnoticed.
      if (o.device != "desktop" && o.device != "phone") {
        error = "--device is desktop or phone";
        return false;
      }
    } else if (a == "--size") {
      if (!value(v)) return false;
      auto size = parseScreenSize(v);
      if (!size) {
        error = "--size is WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinScreenSide) + " to " +
                std::to_string(kMaxScreenSide) + ", e.g. 1280x720; not " + v;
        return false;
      }
      o.width = size->first;
      o.height = size->second;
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
      // Zero is refused although it is a real moment, the start of 1970, because prepareRuntime()
      // reads nowMs 0 as "use the real clock".
      if (!now || *now == 0) {
        error = "--now needs a date that exists, from 1970 on, like 2026-12-23T10:00:00Z or "
                "2026-12-23T11:00:00+01:00, not " + v;
        return false;
      }
      o.nowMs = *now;
    } else if (a == "--setting") {
      if (!value(v)) return false;
      // Only the first '=' separates, so "a=b=c" sets a to "b=c". The value may be empty, the name
      // may not.
      auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--setting needs NAME=VALUE, e.g. parental_gate=off";
        return false;
      }
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after --help and --version, so a bad option later in the line still makes
      // the call fail.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else {
      error = "unknown option " + a + "\n" + launchUsage();
      return false;
    }
  }
  // Tested after the loop, so that the two options are caught in either order.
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
  Files::instance().setInstallDir(resolvedInstallDir(o));
  Files::instance().setStorageDir(resolvedStorageDir(o));
}

std::vector<std::string> loadClipLibrary() {
  // The library is emptied first, so a second call does not add to the clips of the first.
  auto& lib = Library::instance();
  lib.clear();
  auto errors = lib.load(Files::instance().installDir());
  // Problems found by load() and by check() go into one list, which is logged and returned. None
  // of them stops the loading here; the caller decides what they mean.
  for (auto& e : lib.check()) errors.push_back(e);
  for (auto& e : errors) debugLog("art: " + e);
  return errors;
}

}  // namespace mg
