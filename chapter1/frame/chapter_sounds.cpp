/*
 * Builds the list of sound names once, on first use, and passes typed sound requests on to the
 * sound manager by name. Without a manager both requests do nothing, and playSound returns an
 * empty optional.
 */
#include "chapter1/frame/chapter_sounds.h"

#include "sound/sound_manager.h"

namespace mossglen {

const std::vector<std::string>& chapterSounds() {
  static const std::vector<std::string> names{
#define MOSSGLEN_SND_TEXT(n) #n,
      MOSSGLEN_CHAPTER_SOUNDS(MOSSGLEN_SND_TEXT)
#undef MOSSGLEN_SND_TEXT
  };
  return names;
}

std::optional<std::string> playSound(SoundManager* sounds, Snd s, int loops, bool duplicates,
                                     std::optional<std::string> duplicateKey) {
  if (!sounds) return std::nullopt;
  return sounds->playSound(name(s), loops, duplicates, std::move(duplicateKey));
}

void playSoundByPriority(SoundManager* sounds, Snd s, int priority) {
  if (sounds) sounds->playSoundByPriority(name(s), priority);
}

}  // namespace mossglen
