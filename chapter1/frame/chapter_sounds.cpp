#include "chapter1/frame/chapter_sounds.h"

namespace mossglen {

const std::vector<std::string>& chapterSounds() {
  static const std::vector<std::string> names{
      // the meadow loop first: it is the chapter's background
      "pieva_loop_002",
      // the opening: dandelion, snoring, the ladybug waking and running
      "stretch_piene_001_1", "stretch_piene_002_1", "piene_click_001", "snoring_003",
      "move_fast_004", "move_fast_005", "rikosetas_005", "ladybird_run_003", "ladybird_run_005",
      // the ladybug
      "lb_fly_loop", "lb_start_and_lift_002", "lb_drag_hard", "lb_speak", "lb_speak_ji", "lb_click",
      "lb_hey", "lb_kiss", "lb_ok", "lb_scary", "lb_fly_in", "lb_fly_out", "lb_fly_shot", "lb_fly_by",
      "lb_stabdo", "lb_inlove", "lb_jehu", "lb_jehu2", "lb_jehu3",
      // flags, gears and the catapult
      "flag_take", "flag_put", "gear_002", "gear_wheel", "ant_flag", "katapultas_stone_001", "piene_bum",
      "katapultas_fire", "katapultas_fire_away", "unlock_door", "door_hit",
      // flies and spiders
      "fly_fly", "fly_fly_2", "fly_nervous", "fly_karate_out", "fly_laugh", "fly_laugh2",
      "spider_jump_up", "spider_jump_down", "spider_run", "spider_scary", "spider_catch", "spider_roll",
      "spider_fly_out", "spider_climb", "spider_put_fly",
      // the inventory, the stag beetle, the karate beetle, the ending
      "menu_take", "ok", "apple_put", "ev_eat", "ev_click", "ev_start_2", "ev_fly_in", "bum", "bum2",
      "karate_bug", "karate_bug_fight", "karate_bug_jump", "car_out", "car_doors_close",
      // the tap sounds
      "arrow_butt", "click_out",
  };
  return names;
}

}  // namespace mossglen
