/*
 * Puts a library drawing over the source node, tweens it to the bag button, then removes it and
 * bounces the bag. Both ends of the path are measured in the chapter root's coordinates, because
 * the picture becomes a child of the root. The flight outlives the call, so its callbacks hold
 * NodeRefs and test them before touching a node.
 */
#include "chapter1/tools/into_bag.h"

#include "chapter1/frame/chapter_bars.h"
#include "chapter1/frame/chapter_root.h"
#include "platform/debug_log.h"
#include "platform/ease.h"
#include "platform/globals.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace mossglen {

namespace {
constexpr double kItemSize = 90;  // the item drawings are 90 x 90

// Two chained tweens; the second gets the bag from the NodeRef again, since it may be gone after
// 0.12 s.
void bounce(mg::Node* bag) {
  if (!bag) return;
  mg::NodeRef ref(bag);
  auto& tweens = mg::Runtime::instance().tweens();
  // The bag rests at its own size (scale 1): a bounce that meets another ends there too.
  tweens.to(bag, 0.12, {{mg::Prop::ScaleX, 1.25}, {mg::Prop::ScaleY, 1.25}},
            {.ease = mg::ease::quadOut, .onComplete = [ref] {
               if (auto* b = ref.get())
                 mg::Runtime::instance().tweens().to(b, 0.3, {{mg::Prop::ScaleX, 1}, {mg::Prop::ScaleY, 1}},
                                                     {.ease = mg::ease::backOut});
             }});
}
}  // namespace

mg::NodeRef flyIntoBag(const mg::Node& from, const std::string& drawing) {
  ChapterRoot* root = ChapterRoot::of(&from);
  InventoryBar* bar = root ? root->lbMenu() : nullptr;
  mg::Node* bag = bar ? bar->child("lb_menu_butt") : nullptr;
  if (!root || !bag) {
    mg::debugLog("into the bag: no chapter or no bag for " + drawing);
    return {};
  }
  auto picture = mg::Library::instance().createDrawing(drawing);
  if (!picture) return {};
  mg::Rect src = from.bounds(root);
  mg::Rect dst = bag->bounds(root);
  picture->name = "into_bag";
  picture->mouseEnabled = false;
  // The picture is placed by its top-left corner: keep its centre on the path.
  const double startScale = std::max(0.5, std::min(src.w, src.h) / kItemSize);
  // At this scale half the picture is 90 * 0.6 / 2 = 27, so its corner stops 27 units left of and
  // above the bag's centre.
  const double endScale = 0.6;
  // The source's shorter side sets the start: 180 x 120 gives 120 / 90 = 1.33, while 30 x 40 is
  // raised from 0.33 to 0.5.
  picture->scaleX = picture->scaleY = startScale;
  picture->x = src.x + src.w / 2 - kItemSize * startScale / 2;
  picture->y = src.y + src.h / 2 - kItemSize * startScale / 2;
  root->addChild(picture);
  mg::NodeRef ref(picture.get()), bagRef(bag);
  mg::Runtime::instance().tweens().to(
      picture.get(), kIntoBagSeconds,
      {{mg::Prop::X, dst.x + dst.w / 2 - kItemSize * endScale / 2},
       {mg::Prop::Y, dst.y + dst.h / 2 - kItemSize * endScale / 2},
       {mg::Prop::ScaleX, endScale},
       {mg::Prop::ScaleY, endScale}},
      {.ease = mg::ease::quadIn, .onComplete = [ref, bagRef] {
         if (ref) mg::Globals::instance().removeDisplayObject(ref.get());
         bounce(bagRef.get());
       }});
  return ref;
}

}  // namespace mossglen
