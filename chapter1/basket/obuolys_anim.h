// The apple pull (`obuolys`, class `obuolys_anim`): the ladybug tries to pull the loose apple out,
// the flies burst out and dart about, and the web spider (`spider_mc3`) catches each fly that
// touches its body. With the first and the third fly caught, the apple is won.
#pragma once

#include "chapter1/frame/chapter_clip.h"

namespace mossglen {

class ObuolysAnim : public ChapterClip {
 public:
  static constexpr const char* kClassName = "obuolys_anim";
  ObuolysAnim();

  // The per-tick hunt: a fly whose box overlaps the web spider's body is caught.
  void vorasHunt();
  bool hunting() const { return hunting_; }

  static constexpr int kWinTest = 370;

 private:
  void startHunt();
  void stopHunt();
  bool hunting_ = false;
};

// The web spider: patrols the web, carries the caught flies up and hangs them.
class SpiderMc3 : public ChapterClip {
 public:
  static constexpr const char* kClassName = "spider_mc3";
  SpiderMc3();
  bool muse_pagauta = false;  // holds a caught fly in this patrol
  mg::Node* body() const;     // `kunas` of its pose clip: the catching area
  void holdFly(bool holding);
};

void registerObuolysAnim();

}  // namespace mossglen
