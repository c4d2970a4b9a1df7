// The ending: the end scene in the basket room (its frame "end"), the three end films of
// layer_main and the closing text, whose button opens the maker's web site behind the parental
// gate.
#pragma once

#include "chapter1/frame/film_clip.h"

namespace mossglen {

// The two ladybugs meet in the basket, kiss among hearts, and the ladybug flies off; then the
// game goes on to the basket seen from outside ("is_krepsio_end").
class KrepsysInsideEnd : public FilmClip {
 public:
  static constexpr const char* kClassName = "krepsys_inside_end";
  KrepsysInsideEnd();

 private:
  void lady(const char* pose);
  void says(const char* who, const char* message);
};

class EndMc : public FilmClip {
 public:
  static constexpr const char* kClassName = "end_mc";
  EndMc();
};

class EndMc2 : public FilmClip {
 public:
  static constexpr const char* kClassName = "end_mc2";
  EndMc2();
};

// The last film rests on the closing text; touch opens again at its frame 880.
class EndMc3 : public FilmClip {
 public:
  static constexpr const char* kClassName = "end_mc3";
  static constexpr int kTouchBack = 880;
  EndMc3();
};

class EndText : public ChapterClip {
 public:
  static constexpr const char* kClassName = "end_text";
  EndText();
  void btn1Click();
};

void registerKrepsysEnd();

}  // namespace mossglen
