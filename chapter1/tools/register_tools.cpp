/*
 * Ties the C++ types of the tools to clip class names in the one shared library, which creates
 * clips by name. The types bring their name along as kClassName, except for ButtWhite, and the
 * list ends by handing over to registerLadybugPose().
 */
#include "chapter1/tools/register_tools.h"

#include "chapter1/tools/arrow_butt.h"
#include "chapter1/tools/boruze_levitate.h"
#include "chapter1/tools/dandelions.h"
#include "chapter1/tools/hints_box.h"
#include "chapter1/tools/ladybug_pose.h"
#include "chapter1/tools/lb_menu.h"
#include "chapter1/tools/lb_say.h"
#include "chapter1/tools/top_menu.h"
#include "chapter1/tools/well_done.h"
#include "menus/settings_menu.h"
#include "platform/library.h"

namespace mossglen {

void registerToolClasses() {
  auto& lib = mg::Library::instance();
  lib.registerClass<BoruzeLevitate>(BoruzeLevitate::kClassName);
  lib.registerClass<LbSay>(LbSay::kClassName);
  lib.registerClass<ArrowButt>(ArrowButt::kClassName);
  lib.registerClass<McGuide>(McGuide::kClassName);
  lib.registerClass<Piene2Big>(Piene2Big::kClassName);
  lib.registerClass<Piene3Big>(Piene3Big::kClassName);
  lib.registerClass<PieneJump>(PieneJump::kClassName);
  lib.registerClass<WellDone>(WellDone::kClassName);
  lib.registerClass<LbMenu>(LbMenu::kClassName);
  lib.registerClass<TopMenu>(TopMenu::kClassName);
  lib.registerClass<HintsBox>(HintsBox::kClassName);
  lib.registerClass<HintsBoxBgAnim>(HintsBoxBgAnim::kClassName);
  // The name comes from a constant outside the class, so whoever creates this button by name has
  // to use kHintButtonClass, not a kClassName.
  lib.registerClass<ButtWhite>(kHintButtonClass);
  registerLadybugPose();
}

}  // namespace mossglen
