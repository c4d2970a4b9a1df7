#include "chapter1/basket/krepsys_out.h"

#include "chapter1/frame/layer_main.h"

namespace mossglen {

KrepsysOut::KrepsysOut() {
  constexpr bool dup = true;
  // "in": flying away over the rim, seen from behind.
  cue(1,   [this] { pose("galas_fly"); sound(Snd::lb_fly_out, 1, dup); });
  cue(118, [this] { intoBasket(); });
  handsOverAt(118);
  cue(130, [this] { stop(); });
  // "out": out over the rim towards the player.
  cue(131, [this] { pose("priekis_fly"); sound(Snd::lb_fly_in, 1, dup); });
  exitAt(260);
  // "end": into the basket at the chapter's end.
  cue(280, [this] { pose("priekis_fly"); sound(Snd::lb_fly_out, 1, dup); });
  exitAt(500);
  // "end2": out with the hearts.
  cue(505, [this] { pose("priekis_fly"); startStars(); sound(Snd::lb_fly_in, 1, dup); });
  cue(542, [this] { sound(Snd::lb_jehu3, 1, dup); });
  cue(565, [this] { endStars(); });
  exitAt(600);
}

void KrepsysOut::intoBasket() {
  auto* layer = layerMain();
  if (!layer) return missing("layer_main");
  if (goNext.empty()) {
    layer->nextFrame();
    return;
  }
  // The jump takes this film off layer_main's frame: keep it alive until its script returns.
  mg::NodePtr keep = weak_from_this().lock();
  layer->gotoAndStop(goNext);
}

}  // namespace mossglen
