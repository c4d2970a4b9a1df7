// The game's name and version, shown in debug output and on the information page.
#pragma once

namespace mossglen {
inline constexpr const char* kGameName = "Mossglen";
const char* versionText();
}  // namespace mossglen
