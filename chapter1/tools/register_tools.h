// The player's tools: the ladybug avatar with its poses and bubble, the arrows and guides.
#pragma once

namespace mossglen {
void registerToolClasses();
}  // namespace mossglen
