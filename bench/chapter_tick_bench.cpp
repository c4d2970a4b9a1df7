// Cost of one tick of the whole game in the chapter, headless: the lady's place with the ladybug
// awake (its flies, dandelions, fluff and bars), and a flight between places, as the walkthrough
// spends most of its ticks. No rendering: this is the tick's own work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <unistd.h>

#include "app/game_setup.h"
#include "platform/app_main.h"
#include "platform/debug_log.h"
#include "platform/globals.h"
#include "platform/automation.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "platform/sound_device.h"

namespace {

namespace fs = std::filesystem;

// The game headless at the saved place, started with Play; false when it does not get there.
bool launchAt(const std::string& goTo) {
  fs::path dir = fs::temp_directory_path() / ("mossglen-tick-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "storage");
  pugi::xml_document doc;
  if (!doc.load_file((std::string(MG_BINARY_DIR) + "/defaultData.xml").c_str())) return false;
  doc.child("data").child("info").attribute("goTo").set_value(goTo.c_str());
  doc.child("data").child("scenes").find_child_by_attribute("sceneID", "1_intro").append_attribute("bug_awakened") = "1";
  if (!doc.save_file((dir / "storage" / "data1.xml").c_str())) return false;
  mg::LaunchOptions opts;
  opts.headless = true;
  opts.installDir = MG_BINARY_DIR;
  opts.storageDir = (dir / "storage").string();
  opts.nowMs = 1'800'000'000'000;
  mg::SettingsStore::closeAll();
  mg::prepareRuntime(opts);
  mg::Automation::instance().reset();
  mg::Globals::instance().reset();
  mg::openSoundDevice(false);
  mg::DebugLog::instance().setEcho(false);
  auto root = mossglen::createApplication(opts);
  if (!root) return false;
  mg::Runtime::instance().stage().addChild(root);
  auto& au = mg::Automation::instance();
  for (const char* line : {"wait 1s", "tap main/start_screen/butt_play", "until label @layer == " , "wait 2s"}) {
    std::string l = line;
    if (l.rfind("until", 0) == 0) l += goTo + " within 10s";
    std::string a = au.execute(l);
    if (a.rfind("ok", 0) != 0) {
      std::fprintf(stderr, "%s: %s\n", l.c_str(), a.c_str());
      return false;
    }
  }
  return true;
}

void BM_ChapterTickAtTheLady(benchmark::State& state) {
  if (!launchAt("still4")) {
    state.SkipWithError("the chapter did not start");
    return;
  }
  for (auto _ : state) mg::Runtime::instance().tick();
  state.counters["ticks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChapterTickAtTheLady);

void BM_ChapterTickFlying(benchmark::State& state) {
  if (!launchAt("still4")) {
    state.SkipWithError("the chapter did not start");
    return;
  }
  auto& au = mg::Automation::instance();
  long ticks = 0;
  for (auto _ : state) {
    // A flight left and back, again and again: the flight films and the places they pass.
    if (ticks % 300 == 0) {
      state.PauseTiming();
      au.execute(ticks % 600 == 0 ? "tap @loc/arr_l" : "tap @loc/arr_r");
      state.ResumeTiming();
    }
    mg::Runtime::instance().tick();
    ++ticks;
  }
  state.counters["ticks/s"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChapterTickFlying);

}  // namespace

BENCHMARK_MAIN();
