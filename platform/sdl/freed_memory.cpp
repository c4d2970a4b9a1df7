#include "platform/sdl/freed_memory.h"

#include <cstdlib>  // names the C library, so that __GLIBC__ is known

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mg {

void keepBigBlocksMapped() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace mg
