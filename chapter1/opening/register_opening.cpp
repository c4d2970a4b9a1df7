/*
 * Registers the opening's clip classes by name; the meadow film, still4 and the beetle bring
 * helper classes along, so each has its own registering function.
 */
#include "chapter1/opening/register_opening.h"

#include "chapter1/opening/k1.h"
#include "chapter1/opening/stag_beetle.h"
#include "chapter1/opening/still2.h"
#include "chapter1/opening/still3.h"
#include "chapter1/opening/still4.h"
#include "platform/library.h"

namespace mossglen {

void registerOpeningClasses() {
  auto& lib = mg::Library::instance();
  lib.registerClass<K1>(K1::kClassName);
  lib.registerClass<Still2>(Still2::kClassName);
  registerMeadowFilm();
  registerStill4();
  registerStagBeetle();
}

}  // namespace mossglen
