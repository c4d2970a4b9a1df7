/*
 * Gathers the registration of the basket area's clip classes in one call: KrepsysOut goes straight
 * into the shared library under its class name, and the other clips go through their own register
 * functions.
 */
#include "chapter1/basket/register_basket.h"

#include "chapter1/basket/krepsys_end.h"
#include "chapter1/basket/krepsys_inside.h"
#include "chapter1/basket/krepsys_out.h"
#include "chapter1/basket/obuolys_anim.h"
#include "chapter1/basket/still5.h"
#include "chapter1/basket/voras_mc1.h"
#include "platform/library.h"

namespace mossglen {

void registerBasketClasses() {
  auto& lib = mg::Library::instance();
  registerStill5();
  lib.registerClass<KrepsysOut>(KrepsysOut::kClassName);
  registerKrepsysInside();
  registerVorasMc1();
  registerObuolysAnim();
  registerKrepsysEnd();
}

}  // namespace mossglen
