// The ladybug's speech bubble `lb_say`: its inner clip `say_inner` shows one message picture per
// label; `say` pops it up from the ladybug, plays the message's sound, and hides it again.
#pragma once
#include <string>

#include "chapter1/frame/chapter_clip.h"
#include "platform/tween.h"

namespace mossglen {

// The sound of a message: the sound, loops, whether duplicates may play.
struct MessageSound {
  const char* message;
  Snd sound;
  int loops;
  bool duplicates;
};
// The sound a message plays, or nullptr for messages without one.
const MessageSound* messageSound(const std::string& message);

class LbSay : public ChapterClip {
 public:
  static constexpr const char* kClassName = "lb_say";
  LbSay();

  double base_x = 0, base_y = 0;  // the authored place of say_inner
  mg::TweenPtr sayTween;
  mg::TimerId timeout = 0;  // the pending hide

  // With a message: shows its picture after `delay` s, with its sound unless noSound, and hides
  // it (delay + duration) s after the call. Without one: hides now.
  void say(const std::string& message = "", double delay = 0, double duration = 1.8, bool noSound = false);

  mg::Clip* inner() const { return childAs<mg::Clip>("say_inner"); }

 private:
  void firstFrame();
  void hide();
};

}  // namespace mossglen
