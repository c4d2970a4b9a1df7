// The sound names of chapter 1: the one list, in the order the chapter hands them to the sound
// manager. Code names a sound as `Snd::lb_click`, so a misspelt name fails to compile instead of
// playing nothing.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace mossglen {

class SoundManager;

#define MOSSGLEN_CHAPTER_SOUNDS(X)                                                                  \
  /* the meadow loop first: it is the chapter's background */                                       \
  X(pieva_loop_002)                                                                                 \
  /* the opening: dandelion, snoring, the ladybug waking and running */                             \
  X(stretch_piene_001_1) X(stretch_piene_002_1) X(piene_click_001) X(snoring_003)                   \
  X(move_fast_004) X(move_fast_005) X(rikosetas_005) X(ladybird_run_003) X(ladybird_run_005)        \
  /* the ladybug */                                                                                 \
  X(lb_fly_loop) X(lb_start_and_lift_002) X(lb_drag_hard) X(lb_speak) X(lb_speak_ji) X(lb_click)    \
  X(lb_hey) X(lb_kiss) X(lb_ok) X(lb_scary) X(lb_fly_in) X(lb_fly_out) X(lb_fly_shot) X(lb_fly_by)  \
  X(lb_stabdo) X(lb_inlove) X(lb_jehu) X(lb_jehu2) X(lb_jehu3)                                      \
  /* flags, gears and the catapult */                                                               \
  X(flag_take) X(flag_put) X(gear_002) X(gear_wheel) X(ant_flag) X(katapultas_stone_001)            \
  X(piene_bum)                                                                                      \
  X(katapultas_fire) X(katapultas_fire_away) X(unlock_door) X(door_hit)                             \
  /* flies and spiders */                                                                           \
  X(fly_fly) X(fly_fly_2) X(fly_nervous) X(fly_karate_out) X(fly_laugh) X(fly_laugh2)               \
  X(spider_jump_up) X(spider_jump_down) X(spider_run) X(spider_scary) X(spider_catch)               \
  X(spider_roll)                                                                                    \
  X(spider_fly_out) X(spider_climb) X(spider_put_fly)                                               \
  /* the inventory, the stag beetle, the karate beetle, the ending */                               \
  X(menu_take) X(ok) X(apple_put) X(ev_eat) X(ev_click) X(ev_start_2) X(ev_fly_in) X(bum) X(bum2)   \
  X(karate_bug) X(karate_bug_fight) X(karate_bug_jump) X(car_out) X(car_doors_close)                \
  /* the well-done of a milestone */                                                                \
  X(milestone_chime)                                                                                \
  /* the tap sounds */                                                                              \
  X(arrow_butt) X(click_out)

enum class Snd {
#define MOSSGLEN_SND_ENUM(n) n,
  MOSSGLEN_CHAPTER_SOUNDS(MOSSGLEN_SND_ENUM)
#undef MOSSGLEN_SND_ENUM
};

// The sound's name: its file is data/sounds/<name>.mp3.
constexpr const char* name(Snd s) {
  constexpr const char* names[] = {
#define MOSSGLEN_SND_NAME(n) #n,
      MOSSGLEN_CHAPTER_SOUNDS(MOSSGLEN_SND_NAME)
#undef MOSSGLEN_SND_NAME
  };
  return names[static_cast<int>(s)];
}

// Every name of the list, in its order (the meadow loop first: it is the chapter's background).
const std::vector<std::string>& chapterSounds();

// SoundManager::playSound and playSoundByPriority for a chapter sound; nothing without a manager.
std::optional<std::string> playSound(SoundManager* sounds, Snd s, int loops = 1, bool duplicates = false,
                                     std::optional<std::string> duplicateKey = std::nullopt);
void playSoundByPriority(SoundManager* sounds, Snd s, int priority = 1);

}  // namespace mossglen
