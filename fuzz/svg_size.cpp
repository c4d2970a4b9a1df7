// Fuzz target svg_size: any bytes as a drawing file. Its size is read from the root element,
// or refused with a reason; a size is positive and finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/library.h"

namespace {
std::string gFile;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::quiet();
  gFile = fuzzing::scratchDir("svg_size") + "/drawing.svg";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(gFile, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  std::string why;
  auto s = mg::Library::readSvgSize(gFile, &why);
  if (s) {
    FUZZ_REQUIRE(std::isfinite(s->x) && std::isfinite(s->y) && s->x > 0 && s->y > 0, "a drawing size is positive");
  } else {
    FUZZ_REQUIRE(!why.empty(), "a refused drawing says why");
  }
  return 0;
}
