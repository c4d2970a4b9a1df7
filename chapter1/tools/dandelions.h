// The tall dandelions (`piene2_big` in the lady ladybug's location, `piene3_big` in the later
// ones) and the small jumping one (`piene_jump`). A tall dandelion's shown frame is its height:
// a tap springs it to the next of its grow stops, and 4 s after the last tap it sinks back.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace mossglen {

// The grow stops (frames) of the dandelion with this instance name; empty when it has none.
std::span<const int> dandelionStops(const std::string& instance, bool later);

// Where a frame tween may show a frame: the springy ease overshoots past both ends of the clip.
int clampFrame(double frame, int totalFrames);

class Dandelion : public mg::Clip {
 public:
  mg::TweenPtr pieneTween;  // moves the shown frame toward a grow stop
  std::vector<int> stops;   // the grow stops
  size_t currentPos = 0;    // index into stops
  mg::TimerId timeout = 0;  // the pending sink, 4 s after the last tap
  std::string pieneSound;   // the key under which the last tap sound plays
  mg::TweenPtr bumTween1, bumTween2;

  // Sinks back to the first stop (back ease-out, 3 s).
  void pieneReset();
  // Sways as if hit and springs back.
  virtual void bum() = 0;

 protected:
  explicit Dandelion(bool later);
  // The tap that grows: the next stop (wrapping), the sink rearmed, the tap ring and sound.
  void grow();
  virtual void afterMove() {}
  // The set-up of each kind, once, at the end of the first frame.
  virtual void setUp() {}
  void bump(double dx, double dy, double turn, double outSeconds);
  mg::Node* head() const { return child("piene"); }

 private:
  void firstFrame();
  void runTo(int frame, mg::Ease ease);
  bool later_;
  bool started_ = false;
  bool bumping_ = false;
  double restX_ = 0, restY_ = 0;
};

class Piene2Big : public Dandelion {
 public:
  static constexpr const char* kClassName = "piene2_big";
  Piene2Big();
  bool arrowFix = false;  // the location's right arrow dips while this dandelion is grown

  void b1click();
  // The right arrow at its place (first stop) or 150 lower (grown), over 1 s.
  void arrFix();
  // A tap on the lady: she asks for the apple (or the pineapple) 2 s after the ladybug's heart.
  void pieneClick();
  void bum() override { bump(50, -2, 1, 0.3); }

 protected:
  void afterMove() override { arrFix(); }
  void setUp() override;

 private:
  mg::TweenPtr arrowTween_;
};

class Piene3Big : public Dandelion {
 public:
  static constexpr const char* kClassName = "piene3_big";
  Piene3Big();
  std::string pieneBum;  // the key under which the bump sound plays

  void pieneClick() { grow(); }
  void bum() override;

 protected:
  void setUp() override;
};

class PieneJump : public mg::Clip {
 public:
  static constexpr const char* kClassName = "piene_jump";
  PieneJump();
  void b1click();
};

}  // namespace mossglen
