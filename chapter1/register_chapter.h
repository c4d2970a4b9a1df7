// The chapter's clip classes and its automation shortcuts, registered once at start.
#pragma once

namespace mossglen {
// Registers every clip class of chapter 1 with the clip library, and the chapter's automation
// shortcuts (@chapter, @layer, @loc, @menu, @top) and the query "touch".
void registerChapterClasses();
}  // namespace mossglen
