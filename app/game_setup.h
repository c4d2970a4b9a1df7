// Builds the game for a run: registers the clip classes, the automation queries, and makes the
// application root.
#pragma once
#include "platform/app_main.h"
#include "platform/node.h"

namespace mossglen {
// Registers every clip class of the game with the clip library.
void registerGameClasses();
mg::NodePtr createApplication(const mg::LaunchOptions& opts);
}  // namespace mossglen
