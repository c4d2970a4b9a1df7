// tools/show-art: frame lists, and contact sheets of a drawing and of a clip's frames written by
// the real tool from real art, with frames past a clip's end refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/contact_sheet.h"

#include "tool_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

ToolRun showArt(const std::string& args) {
  return runTool(std::string("MOSSGLEN_ART=\"") + MG_BINARY_DIR + "/mossglen-art\" sh \"" + MG_SOURCE_DIR +
                 "/tools/show-art\" " + args + " 2>&1");
}

// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<int, int> pngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  if (in.gcount() != 24 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

TEST(ShowArt, FrameLists) {
  struct Case {
    const char* list;
    std::vector<int> frames;  // empty: refused
    const char* why;
  };
  const Case cases[] = {
      {"1,10,20", {1, 10, 20}, ""},
      {"1-5", {1, 2, 3, 4, 5}, ""},
      {"1-40/10", {1, 11, 21, 31}, ""},
      {"3-3", {3}, ""},
      {"30,1-3,12-20/4", {30, 1, 2, 3, 12, 16, 20}, ""},
      {"40", {40}, ""},
      {"41", {}, "frame 41 is outside the clip's frames 1-40"},
      {"1-400/10", {}, "frame 400 is outside"},
      {"0-5", {}, "frame 0 is outside"},
      {"5-1", {}, "names no frames"},
      {"1-9/0", {}, "names no frames"},
      {"", {}, "no frames"},
      {"1,,2", {}, "\"\" is not a frame"},
      {"1-", {}, "is not a frame"},
      {"ten", {}, "is not a frame"},
      {"-3", {}, "is not a frame"},
      {"5/2", {}, "is not a frame"},
      {"1.5", {}, "is not a frame"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto got = mg::parseFrameList(c.list, 40, error);
    if (c.frames.empty()) {
      EXPECT_FALSE(got) << c.list;
      EXPECT_NE(error.find(c.why), std::string::npos) << c.list << ": " << error;
    } else {
      ASSERT_TRUE(got) << c.list << ": " << error;
      EXPECT_EQ(*got, c.frames) << c.list;
    }
  }
}

class ShowArtTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.make("show-art");
  }
  std::string out(const std::string& name) const { return "\"" + (dir_ / name).string() + "\""; }
  mgtest::TempFolder dir_;
};

TEST_F(ShowArtTool, MakesSheetsOfADrawingAndOfAClipsFrames) {
  ToolRun a = showArt("arrow_right -o " + out("a.png"));
  ASSERT_EQ(a.code, 0) << a.out;
  auto [aw, ah] = pngSize(dir_ / "a.png");
  EXPECT_GT(aw, 90);  // the 90 x 90 arrow at twice its size with its name beneath
  EXPECT_GT(ah, 180);

  ToolRun b = showArt("click_butt_anim2 1-40/5 -o " + out("b.png"));
  ASSERT_EQ(b.code, 0) << b.out;
  auto [bw, bh] = pngSize(dir_ / "b.png");
  EXPECT_GT(bw, 0);
  EXPECT_GT(bh, bw / 2);  // eight cells: three rows of three at most

  // Frames past the clip's end, a drawing given frames, and a name that is nothing are refused
  // without writing a sheet.
  struct Bad {
    std::string args;
    const char* why;
  };
  const Bad bad[] = {
      {"click_butt_anim2 1-400/10 -o " + out("c.png"), "frame 400 is outside the clip's frames 1-40"},
      {"click_butt_anim2 41 -o " + out("c.png"), "frame 41 is outside"},
      {"arrow_right 1-3 -o " + out("c.png"), "is a drawing"},
      {"no_such_art -o " + out("c.png"), "no drawing or clip class named \"no_such_art\""},
      {"click_butt_anim2 1-5", "-o FILE.png"},
  };
  for (const auto& c : bad) {
    ToolRun r = showArt(c.args);
    EXPECT_NE(r.code, 0) << c.args;
    EXPECT_NE(r.out.find(c.why), std::string::npos) << c.args << ":\n" << r.out;
  }
  EXPECT_FALSE(fs::exists(dir_ / "c.png"));
}

}  // namespace
