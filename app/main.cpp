// The mossglen executable: the runtime's entry with the game's application root.
#include "app/game_setup.h"
#include "platform/app_main.h"

int main(int argc, char** argv) { return mg::runApplication(argc, argv, &mossglen::createApplication); }
