// Every clip library file and drawing of the game loads, and agrees with the code.
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "platform/library.h"
#include "platform/runtime.h"

TEST(ArtFiles, EveryClipFileLoadsAndMatchesTheCode) {
  mg::Runtime::instance().reset();
  mossglen::registerGameClasses();
  auto& lib = mg::Library::instance();
  lib.clear();
  auto errors = lib.load(MG_SOURCE_DIR);
  for (auto& e : lib.check()) errors.push_back(e);
  std::string all;
  for (auto& e : errors) all += e + "\n";
  EXPECT_TRUE(errors.empty()) << all;
  // The shared characters are there and sized from their own headers.
  auto lb = lib.drawingSize("lb_side");
  ASSERT_TRUE(lb.has_value());
  EXPECT_GT(lb->x, 0);
  EXPECT_GT(lb->y, 0);
}
