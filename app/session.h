// The session: what the game's folders below the application root need of the running
// application (the current slot and its document, saving and loading, the analytics events, the
// local store, the Menu key's target, a scene's sounds, leaving the game, and the bookkeeping the
// reminders read). The application root implements it; scenes, the game controller and the
// engagement rules receive it when they are made, so that none of them reaches up to the root and
// each can be driven by a small stand-in in a test.
#pragma once
#include <string>
#include <vector>

#include "app/save_document.h"
#include "platform/lifetime.h"
#include "platform/node.h"
#include "platform/services.h"
#include "platform/settings_store.h"

namespace mossglen {

// The reminders' delays after going to the background, in milliseconds.
struct ReminderDelays {
  double first = 0, second = 0, third = 0;
};

class Session {
 public:
  virtual ~Session() = default;

  // Writes the debug line "logEvent" with the name and sends the event to analytics.
  virtual void logEvent(const std::string& name, const mg::ServiceParams& params = {}) = 0;

  // The current player slot, 1 to 4, and the document loaded for it (null while none is).
  virtual int currentUserNr() const = 0;
  virtual void setCurrentUserNr(int slot) = 0;
  virtual const SaveDocument& currentUserDataXML() const = 0;
  // Writes the loaded document to the current slot's file, synchronously.
  virtual void saveDataFast() = 0;
  // Loads the current slot's document (newData: the default document instead); completes later
  // with the game controller's setWhenDataLoaded.
  virtual void loadData(bool newData = false) = 0;
  // Ends the application at once (saves nothing).
  virtual void exitApp() = 0;

  // The app's local settings store.
  virtual mg::SettingsStore& store() const = 0;
  // Alive as long as the session: the owner of listeners and answers that call back into it.
  virtual mg::WeakHandle sessionHandle() const = 0;

  // The object whose operation the Menu key calls (a NamedOperations node), or none.
  virtual void setMenuFunctionTarget(mg::NodeRef target) = 0;
  // The sounds a scene loads when it starts (decoded from the Play tap on); null for a scene
  // without a list.
  virtual const std::vector<std::string>* sceneSounds(const std::string& sceneId) const = 0;

  // The reminders' bookkeeping: the hint-bar counters remembered at the last completed load, the
  // delays, and the service clients (null where the device has none).
  virtual int hintsUpdated() const = 0;
  virtual int hintID() const = 0;
  virtual ReminderDelays reminderDelays() const = 0;
  virtual mg::NotificationClient* notificationManager() const = 0;
  virtual mg::AdvertClient* adverts() const = 0;
};

}  // namespace mossglen
