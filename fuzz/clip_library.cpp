// Fuzz target clip_library: any text as a clip file. It parses (with its errors named by line)
// or not; a definition is checked, and its clip is put on the stage and taken through its
// frames, every label, played on, and painted small.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/clip.h"
#include "platform/library.h"
#include "platform/render_service.h"

namespace {
// Enough frames to pass every key of a file this size; jumps reach the labels beyond.
constexpr int kFramesWalked = 400;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::quiet();
  mg::Runtime::instance().reset(1, 1'800'000'000'000);
  auto& lib = mg::Library::instance();
  lib.clear();
  lib.setDrawingSize("fz_drawing", {40, 30});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  auto& lib = mg::Library::instance();
  // Two classes, so that a file may place itself or the other (and so make a cycle).
  auto def = mg::Library::parse("fz_clip", text, "art/clips/fz_clip.clip", errors);
  for (auto& e : errors) FUZZ_REQUIRE(e.rfind("art/clips/fz_clip.clip:", 0) == 0, "errors name the file and line");
  if (!def) return 0;
  FUZZ_REQUIRE(def->frames >= 1, "a definition has a frame");
  lib.addDefinition(def);
  std::vector<std::string> ignore;
  lib.addDefinition(mg::Library::parse("fz_other", "frames 2\nplace back clip fz_clip 1 2\n", "fz_other.clip", ignore));
  (void)lib.check();
  auto& rt = mg::Runtime::instance();
  rt.reset(1, 1'800'000'000'000);
  for (const char* cls : {"fz_clip", "fz_other"}) {
    auto clip = lib.createClip(cls);
    rt.stage().addChild(clip);
    int frames = std::min(clip->totalFrames(), kFramesWalked);
    for (int f = 1; f <= frames; ++f) clip->gotoAndStop(f);
    for (auto& [label, frame] : def->labels) {
      clip->gotoAndPlay(label);
      rt.runTicks(2);
    }
    clip->gotoAndPlay(1);
    rt.runTicks(5);
    (void)mg::paintToPicture(*clip, 0.25, 16, 16);
    rt.stage().removeChild(clip.get());
  }
  rt.reset(1, 1'800'000'000'000);
  return 0;
}
