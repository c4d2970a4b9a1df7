// Where things live on this machine: the executable's folder, the per-user data folder, the
// real wall clock for a start without --now, and whether a display can be opened. The folders and
// the display come from the media layer (platform/media_hooks.h).
#pragma once
#include <cstdint>
#include <string>

namespace mg {
std::string executableDir();
std::string defaultStorageDir();
std::int64_t realWallClockMs();
bool displayAvailable();
}  // namespace mg
