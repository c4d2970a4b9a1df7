/*
 * Defines the fixed version text that main hands to the runtime.
 */
#include "app/build_info.h"

namespace mossglen {
const char* versionText() { return "Mossglen 1.0 (chapter 1)"; }
}  // namespace mossglen
