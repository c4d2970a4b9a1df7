#include "chapter1/basket/register_basket.h"

#include "chapter1/basket/still5.h"
#include "platform/library.h"

namespace mossglen {

void registerBasketClasses() {
  auto& lib = mg::Library::instance();
  lib.registerClass<Still5>(Still5::kClassName);
}

}  // namespace mossglen
