// The player's tools: the ladybug avatar with its poses and bubble, the arrows and guides, the
// inventory menu, the top bar and its hints box.
#pragma once

namespace mossglen {
void registerToolClasses();
}  // namespace mossglen
