#include "chapter1/frame/film_clip.h"

#include "chapter1/frame/chapter_root.h"

namespace mossglen {

void FilmClip::initSkipScene() {
  if (auto* root = ChapterRoot::of(this)) root->touchEnabled(true);
}

}  // namespace mossglen
