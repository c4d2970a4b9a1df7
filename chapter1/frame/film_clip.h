// Film clips of layer_main: long animations that hand over to the next location label.
// layer_main sets the hand-over fields on the label that shows the film.
#pragma once
#include <string>

#include "chapter1/frame/chapter_clip.h"

namespace mossglen {

class FilmClip : public ChapterClip {
 public:
  std::string goNext;   // the location label to go to when the film (or its segment) ends
  bool goHalf = false;  // end at the film's half-way exit frame instead of playing on

  // Arms the skip control: touch opens so that the skip button can be pressed.
  virtual void initSkipScene();
};

}  // namespace mossglen
