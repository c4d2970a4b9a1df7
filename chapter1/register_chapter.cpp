// The chapter's composition: every clip class of chapter 1 by the name its clip file bears.
#include "chapter1/register_chapter.h"

#include "chapter1/basket/register_basket.h"
#include "chapter1/frame/chapter_automation.h"
#include "chapter1/frame/chapter_fluff.h"
#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/click_ring.h"
#include "chapter1/frame/film_clip.h"
#include "chapter1/frame/layer_bg.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/frame/location_clip.h"
#include "chapter1/frame/scene1_intro.h"
#include "chapter1/machines/register_machines.h"
#include "chapter1/opening/register_opening.h"
#include "chapter1/tools/register_tools.h"
#include "platform/library.h"

namespace mossglen {

void registerChapterClasses() {
  auto& lib = mg::Library::instance();
  lib.registerClass<Scene1Intro>(Scene1Intro::kClassName);
  lib.registerClass<ChapterRoot>(ChapterRoot::kClassName);
  lib.registerClass<LayerBg>(LayerBg::kClassName);
  lib.registerClass<LayerMain>(LayerMain::kClassName);
  lib.registerClass<ClickRing>(ClickRing::kClassName);
  lib.registerClass<Pukeliai>(Pukeliai::kClassName);
  lib.registerClass<Pukelis>(Pukelis::kClassName);

  registerToolClasses();
  // The places of layer_main: each follows the location pattern, except the basket room, which
  // is entered and left by its own films. The end films come with the basket's end scene.
  registerOpeningClasses();
  registerBasketClasses();
  registerMachinesClasses();

  addChapterAutomation();
}

}  // namespace mossglen
