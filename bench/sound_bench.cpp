// Loading the chapter's 71 sounds from cold (nothing decoded yet) through the sound device, and
// the memory their decoded samples take. Run with SDL_AUDIODRIVER=dummy on a machine without audio.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sound_device.h"

namespace {

const std::vector<std::string> kChapterSounds = {
    "pieva_loop_002", "stretch_piene_001_1", "stretch_piene_002_1", "piene_click_001", "snoring_003",
    "move_fast_004", "move_fast_005", "rikosetas_005", "ladybird_run_003", "ladybird_run_005", "lb_fly_loop",
    "lb_start_and_lift_002", "lb_drag_hard", "lb_speak", "lb_speak_ji", "lb_click", "lb_hey", "lb_kiss", "lb_ok",
    "lb_scary", "lb_fly_in", "lb_fly_out", "lb_fly_shot", "lb_fly_by", "lb_stabdo", "lb_inlove", "lb_jehu",
    "lb_jehu2", "lb_jehu3", "flag_take", "flag_put", "gear_002", "gear_wheel", "ant_flag",
    "katapultas_stone_001", "piene_bum", "katapultas_fire", "katapultas_fire_away", "unlock_door", "door_hit",
    "fly_fly", "fly_fly_2", "fly_nervous", "fly_karate_out", "fly_laugh", "fly_laugh2", "spider_jump_up",
    "spider_jump_down", "spider_run", "spider_scary", "spider_catch", "spider_roll", "spider_fly_out",
    "spider_climb", "spider_put_fly", "menu_take", "ok", "apple_put", "ev_eat", "ev_click", "ev_start_2",
    "ev_fly_in", "bum", "bum2", "karate_bug", "karate_bug_fight", "karate_bug_jump", "car_out",
    "car_doors_close", "arrow_butt", "click_out"};

// From the requests to the tick that delivers the last completion, as a scene's soundsLoaded()
// would see it. Each iteration decodes every file anew.
void BM_LoadChapterSoundsFromCold(benchmark::State& state) {
  mg::Runtime::instance().reset();
  mg::Files::instance().setInstallDir(MG_SOURCE_DIR);
  mg::openSoundDevice(false);
  double bytes = 0, lengthMs = 0, failed = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<mg::Sound>> sounds;
    for (auto& n : kChapterSounds) {
      sounds.push_back(std::make_unique<mg::Sound>());
      sounds.back()->load(mg::Files::instance().installPath("data/sounds/" + n + ".mp3"));
    }
    mg::Runtime::instance().tick();
    bytes = lengthMs = failed = 0;
    for (auto& s : sounds) {
      bytes += static_cast<double>(s->decodedBytes());
      lengthMs += s->length();
      failed += s->failed() ? 1 : 0;
    }
  }
  state.counters["decoded_MiB"] = bytes / (1024.0 * 1024.0);
  state.counters["audio_s"] = lengthMs / 1000.0;
  state.counters["failed"] = failed;
}
BENCHMARK(BM_LoadChapterSoundsFromCold)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
