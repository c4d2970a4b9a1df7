/*
 * Places a clip on the layer and ties its life to a tween on that same clip, whose completion
 * removes it, so callers may drop the returned reference.
 */
#include "platform/tap_ring.h"

#include "platform/globals.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace mg {

NodeRef showTapRing(Node& layer, Point at, const TapRing& ring) {
  auto clip = Library::instance().createClip(ring.className);
  clip->x = at.x;
  clip->y = at.y;
  clip->scaleX = clip->scaleY = ring.scale;
  clip->rotation = ring.rotation;
  layer.addChild(clip);
  NodeRef ref(clip.get());
  TweenOptions opts{.ease = ease::quintOut, .onComplete = [ref] {
                      if (ref) Globals::instance().removeDisplayObject(ref.get());
                    }};
  auto& tweens = Runtime::instance().tweens();
  // Without growTo the tween has no targets: it only counts the seconds and leaves scale and alpha
  // alone.
  if (ring.growTo)
    tweens.to(clip.get(), ring.seconds, {{Prop::ScaleX, *ring.growTo}, {Prop::ScaleY, *ring.growTo}, {Prop::Alpha, 0}},
              std::move(opts));
  else
    tweens.delay(clip.get(), ring.seconds, std::move(opts));
  return ref;
}

}  // namespace mg
