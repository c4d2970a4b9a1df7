/*
 * Runs one tween at a time on the bubble's inner clip: showing and hiding each kill the tween
 * before theirs, so two never pull at the same properties. Frame 1 records the authored place and
 * moves the clip to its hidden pose, offset and at a fifth of its size. A message tweens it back
 * to that place and sets a timer that calls say without a message, which leads to hide. The
 * recorded place is 0, 0 until frame 1 has run, so messages must come after it.
 */
#include "chapter1/tools/lb_say.h"

#include <array>

#include "sound/sound_manager.h"

namespace mossglen {

namespace {
// clang-format off
constexpr std::array<MessageSound, 11> kMessageSounds = {{
  // message       sound             loops duplicates
  {"what",        Snd::lb_click,    1,    true},
  {"idea",        Snd::lb_ok,       1,    true},
  {"hey",         Snd::lb_hey,      1,    true},
  {"spider",      Snd::lb_scary,    1,    true},
  {"ev",          Snd::lb_scary,    1,    true},
  {"apple",       Snd::lb_speak_ji, 1,    false},
  {"pineapple",   Snd::lb_speak_ji, 1,    false},
  {"heart_ji",    Snd::lb_speak_ji, 1,    false},
  {"pineapple2",  Snd::lb_speak,    1,    false},
  {"heart",       Snd::lb_speak,    1,    false},
  {"kg",          Snd::lb_speak,    1,    false},
}};
// clang-format on
constexpr double kHiddenDx = 120, kHiddenDy = 210, kHiddenScale = 0.2;
}  // namespace

// The result points into a constant table, so it stays valid for the whole run and say can keep it
// for a delayed sound.
const MessageSound* messageSound(const std::string& message) {
  for (const auto& m : kMessageSounds)
    if (message == m.message) return &m;
  return nullptr;
}

LbSay::LbSay() {
  cue(1, [this] { firstFrame(); });
}

void LbSay::firstFrame() {
  auto* in = inner();
  if (!in) return missing("say_inner");
  base_x = in->x;
  base_y = in->y;
  in->x = base_x + kHiddenDx;
  in->y = base_y + kHiddenDy;
  in->scaleX = in->scaleY = kHiddenScale;
  in->alpha = 0;
  in->gotoAndStop("none");
  sayTween = mg::Runtime::instance().tweens().to(in, 0.5, {});
}

void LbSay::say(const std::string& message, double delay, double duration, bool noSound) {
  auto* in = inner();
  if (!in) return missing("say_inner");
  if (message.empty()) return hide();
  auto& rt = mg::Runtime::instance();
  in->gotoAndStop(message);
  if (sayTween) sayTween->kill();
  sayTween = rt.tweens().to(in, 0.3,
                            {{mg::Prop::Alpha, 1}, {mg::Prop::X, base_x}, {mg::Prop::Y, base_y},
                             {mg::Prop::ScaleX, 1}, {mg::Prop::ScaleY, 1}},
                            {.delay = delay, .ease = mg::ease::sineOut});
  // The earlier hide is cancelled first, or a message following close on another would be closed
  // by the old timer. With a delay of 0.5 and the default duration of 1.8, the new one fires after
  // 2300 ms.
  rt.clearTimeout(timeout);
  timeout = later((duration + delay) * 1000, [this] { say(); });
  if (noSound) return;
  if (const MessageSound* m = messageSound(message)) {
    auto play = [this, m] {
      sound(m->sound, m->loops, m->duplicates);
    };
    if (delay > 0) later(delay * 1000, play);
    else play();
  }
}

void LbSay::hide() {
  auto* in = inner();
  if (!in) return;
  if (sayTween) sayTween->kill();
  mg::NodeRef ref(in);
  sayTween = mg::Runtime::instance().tweens().to(
      in, 0.5,
      {{mg::Prop::Alpha, 0}, {mg::Prop::X, base_x + kHiddenDx}, {mg::Prop::Y, base_y + kHiddenDy},
       {mg::Prop::ScaleX, kHiddenScale}, {mg::Prop::ScaleY, kHiddenScale}},
      {.ease = mg::ease::sineIn, .onComplete = [ref] {
         // The picture is cleared only when the tween is complete; cleared earlier, there would be
         // nothing to see shrinking.
         if (auto* c = ref.as<mg::Clip>()) c->gotoAndStop("none");
       }});
}

}  // namespace mossglen
