// The mossglen executable: the runtime's entry with the game's application root.
#include "app/build_info.h"
#include "app/game_setup.h"
#include "platform/app_main.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_media.h"

int main(int argc, char** argv) {
  // The window, the audio, the fonts and the pictures are SDL's.
  mg::sdl::installMediaHooks();
  mg::applicationVersion = mossglen::versionText();
  int status = mg::runApplication(argc, argv, &mossglen::createApplication);
  // The game's tree goes while the runtime it calls on is still whole.
  mg::Runtime::instance().reset();
  return status;
}
