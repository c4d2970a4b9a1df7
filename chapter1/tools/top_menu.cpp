#include "chapter1/tools/top_menu.h"

namespace mossglen {

// The bar shows no hint point yet: neither the set-up nor the update has anything to do.
void TopMenu::init() {}
void TopMenu::update_hint() {}

}  // namespace mossglen
