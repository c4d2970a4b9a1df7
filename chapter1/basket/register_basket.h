// The basket area's clip classes.
#pragma once

namespace mossglen {
void registerBasketClasses();
}  // namespace mossglen
