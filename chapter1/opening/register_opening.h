// The opening's clip classes: the opening film, the flights, the lady ladybug's location and its
// films, and the stag beetle that later locations share.
#pragma once

namespace mossglen {
void registerOpeningClasses();
}  // namespace mossglen
