#include "chapter1/opening/register_opening.h"

#include "chapter1/opening/stag_beetle.h"

namespace mossglen {

void registerOpeningClasses() {
  registerStagBeetle();
}

}  // namespace mossglen
