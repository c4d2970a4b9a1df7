// The chapter's automation: the shortcuts @chapter, @layer, @loc, @menu, @top and the query
// "touch" (the touch gate).
#pragma once

namespace mg {
class Node;
}

namespace mossglen {

class ChapterRoot;

// The chapter root of the chapter being played, or nullptr.
ChapterRoot* playingChapter();
void addChapterAutomation();

}  // namespace mossglen
