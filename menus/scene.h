// The scene contract: a clip that the game controller builds into game_container and drives.
#pragma once
#include <string>

#include "platform/clip.h"

namespace mossglen {

class GameController;
class Session;

class Scene : public mg::Clip {
 public:
  GameController* loaderReff = nullptr;      // set right after creation
  Session* loaderMainReff = nullptr;          // the application, through the session
  std::string goTo = "still";                // the location label the scene was loaded with

  // 5 ms after the scene was added: hide, hand the sound list to the sound manager, set up.
  virtual void init() {}
  // Every sound in the registry has loaded: show and start the background loop.
  virtual void soundsLoaded() {}
  // True while a dialog shows that the Back key should close.
  virtual bool openedDialogs() { return false; }
  virtual void closeOpenedDialogs() {}
  // An attribute of the scene's progress was changed from outside its own code (the automation's
  // `set attr`): whatever shows that attribute follows it.
  virtual void progressChanged(const std::string& /*name*/) {}
};

// Objects whose operations the Menu key calls by name ("lbMenuTogle").
class NamedOperations {
 public:
  virtual ~NamedOperations() = default;
  // Calls the operation without arguments; false when there is none of that name.
  virtual bool callOperation(const std::string& name) = 0;
};

}  // namespace mossglen
