// The basket room (`krepsys`, class `krepsys_inside`): the pile of apples with the loose apple, the
// pineapple, the idle flies, the ground spider and later the web spider. Every interaction is a
// film that plays while the room stands on "hide"; each ends by jumping the room back to "still",
// whose set-up arms the buttons from the saved progress.
#pragma once

#include "chapter1/frame/location_clip.h"
#include "platform/tween.h"

namespace mossglen {

class BoruzeLevitate;
class Muses;

class KrepsysInside : public LocationClip {
 public:
  static constexpr const char* kClassName = "krepsys_inside";
  KrepsysInside();

  // The room above a film or character clip (its parent), or nullptr.
  static KrepsysInside* of(const mg::Node* n);

  BoruzeLevitate* avatar() const;
  Muses* idleFlies() const;
  mg::Clip* part(const char* name) const { return childAs<mg::Clip>(name); }

  // The taps.
  void obuolys_buttClick();
  void obuoliai_buttClick();
  void spider_butt1Click();
  void spider_butt2Click();
  void muses_buttClick();
  void ananasas_buttClick();

 private:
  void still();
  void arm(const char* button, void (KrepsysInside::*handler)());
  void hideButton(const char* button);
  void unarmAll();
  void tapFx() const;
  void saySpider() const;
};

// The idle flies (`muses`): three fly clips `m1`, `m2`, `m3` that buzz about on their paths.
class Muses : public ChapterClip {
 public:
  static constexpr const char* kClassName = "muses";
  Muses();

  double rot = 180;               // the turn a fly takes when it rushes back
  mg::TimerId timeoutas = 0;      // the pending silence after a rush

  // Every fly clip to "hide".
  void musesHide();
  // The flies not caught play their paths from frame 1.
  void musesPlay();
  // The flies not caught break off their paths and rush back to their start, buzzing nervously
  // for one second.
  void goToStart();
  void soundStop();
  // The start of fly n's rush (fly 3 waits higher up, clear of the others).
  static mg::Point startOf(int n) { return n == 3 ? mg::Point{-95, -80} : mg::Point{0, 0}; }
  static void flipHorizontal(mg::Node* n);

 private:
  mg::Clip* fly(int n) const;
  std::vector<mg::TweenPtr> rush_;
};

// A film of the room that brings on its own three flies `muse1`..`muse3`: a fly the spider
// caught stays hidden; each free one buzzes nervously under its key "fly1Nervous".."fly3Nervous",
// the first at once, the second and third after their delays (ms).
void buzzFreeFlies(ChapterClip& film, double secondMs, double thirdMs);

void registerKrepsysInside();

}  // namespace mossglen
