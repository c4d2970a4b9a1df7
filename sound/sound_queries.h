// The automation queries of the sound manager: `playing KEY`, `sounds` and `volume KEY`.
#pragma once

namespace mossglen {

class SoundManager;

// Registers the queries; they answer an error once the manager is gone.
//   playing KEY  -> "true" / "false"
//   sounds       -> the keys playing, sorted, separated by spaces ("" when none)
//   volume KEY   -> the player's effective volume (0 while muted), or an error for an unknown key
void addSoundQueries(const SoundManager& manager);

}  // namespace mossglen
