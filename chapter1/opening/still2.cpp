#include "chapter1/opening/still2.h"

#include "chapter1/frame/layer_main.h"

namespace mossglen {


Still2::Still2() {
  // She flies rightward all the way: the pose is part of the picture, set with the first cue.
  cue(1,   [this] { pose("r_fly"); sound(Snd::lb_fly_loop, kEndless); });
  cue(225, [this] { sound(Snd::lb_fly_shot); });
  cue(236, [this] { stopSound(Snd::lb_fly_loop); });
  cue(275, [this] {
    stop();
    if (auto* layer = layerMain()) layer->gotoScene("still3", this);
  });
  handsOverTo(275, "still3");
}

}  // namespace mossglen
