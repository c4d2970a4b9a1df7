// The mossglen executable: the runtime's entry with the game's application root.
#include "app/build_info.h"
#include "app/game_setup.h"
#include "platform/app_main.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
  mg::applicationVersion = mossglen::versionText();
  int status = mg::runApplication(argc, argv, &mossglen::createApplication);
  // The game's tree goes while the runtime it calls on is still whole.
  mg::Runtime::instance().reset();
  return status;
}
