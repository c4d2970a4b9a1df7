/*
 * Adds three queries to the automation instance, each a lambda that reads the manager through a
 * raw pointer. The pointer does not keep the manager alive, so each lambda checks the weak handle
 * first and answers an error once it is dead. A failure is an error text plus an empty optional.
 */
#include "sound/sound_queries.h"

#include <sstream>

#include "platform/automation.h"
#include "sound/sound_manager.h"

namespace mossglen {

void addSoundQueries(const SoundManager& manager) {
  auto& automation = mg::Automation::instance();
  mg::WeakHandle alive(&manager);
  const SoundManager* m = &manager;
  auto gone = [](std::string& error) {
    error = "no sound manager";
    return std::nullopt;
  };
  automation.addQuery("playing", [=](const std::string& key, std::string& error) -> std::optional<std::string> {
    if (!alive.alive()) return gone(error);
    if (key.empty()) {
      error = "playing needs a sound key";
      return std::nullopt;
    }
    return std::string(m->isPlaying(key) ? "true" : "false");
  });
  automation.addQuery("sounds", [=](const std::string&, std::string& error) -> std::optional<std::string> {
    if (!alive.alive()) return gone(error);
    std::string out;
    // With a and b playing, the separator is empty before a and a space before b: "a b".
    for (auto& key : m->keysPlaying()) out += (out.empty() ? "" : " ") + key;
    return out;
  });
  automation.addQuery("volume", [=](const std::string& key, std::string& error) -> std::optional<std::string> {
    if (!alive.alive()) return gone(error);
    auto v = m->effectiveVolume(key);
    if (!v) {
      error = "no sound " + key;
      return std::nullopt;
    }
    // Stream formatting keeps the text short: 0.5 gives "0.5" and 1 gives "1".
    std::ostringstream s;
    s << *v;
    return s.str();
  });
}

}  // namespace mossglen
