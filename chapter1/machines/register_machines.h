// The machines area's clip classes.
#pragma once

namespace mossglen {
void registerMachinesClasses();
}  // namespace mossglen
