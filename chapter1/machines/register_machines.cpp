/*
 * Gathers the clip registrations of the machines into one call, two classes going straight into
 * the shared library and the others through register functions.
 */
#include "chapter1/machines/register_machines.h"

#include "chapter1/machines/ants.h"
#include "chapter1/machines/crane.h"
#include "chapter1/machines/flag_panels.h"
#include "chapter1/machines/still6.h"
#include "chapter1/machines/still7.h"
#include "chapter1/machines/still8.h"
#include "chapter1/machines/still9.h"
#include "chapter1/machines/stones.h"
#include "platform/library.h"

namespace mossglen {

void registerMachinesClasses() {
  auto& lib = mg::Library::instance();
  // still6.h declares no register function, so its two classes, this one and TakeGear below, are
  // registered here by hand.
  lib.registerClass<Still6>(Still6::kClassName);
  registerStill7();
  registerStill8();
  registerStill9();
  registerStones();
  registerFlagPanels();
  registerCrane();
  registerAnts();
  lib.registerClass<TakeGear>(TakeGear::kClassName);
}

}  // namespace mossglen
