// One grammar of clip files: each broken line is refused by the game's loader and by
// tools/check-art alike, with the same file:line and the same words; the art that is there loads.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/library.h"

#include "tool_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// One mistake and the message it must give. The name becomes both the file name, gr_<name>.clip,
// and the trace label, so it has to be unique in the table; two rows with one name would write the
// same file.
struct Broken {
  const char* name;
  const char* text;
  int line;
  // Searched for anywhere in the message, so it may stop short of the full wording. The whole
  // wording is compared only between the game and the tool.
  const char* why;  // a piece of the message
};

// One mistake a file, on the line given.
const Broken kBroken[] = {
    {"visible_yes", "frames 5\nplace a drawing leaf 1 5 visible=yes\n", 2, "\"visible\" is 0 or 1, got \"yes\""},
    {"typo_width", "frames 5\nplace - shape - 1 5 wdth=40\n", 2, "a shape placement has no \"wdth\""},
    {"frames_twice", "frames 5\nlabel a 1\nframes 6\n", 3, "frames given twice (first on line 1)"},
    {"unknown_kind", "frames 5\nplace a sprite leaf 1 5\n", 2, "unknown kind \"sprite\""},
    {"unknown_drawing", "frames 5\n\nplace a drawing acorn 1 5\n", 3, "unknown drawing \"acorn\""},
    {"unknown_button_look", "frames 5\nplace a button acorn 1 5\n", 2, "unknown drawing \"acorn\""},
    {"unknown_class", "frames 5\nplace a clip gr_nobody 1 5\n", 2, "unknown class \"gr_nobody\""},
    {"bad_flag", "frames 5\nplace t text - 1 5 bold=yes\n", 2, "\"bold\" is 0 or 1"},
    {"bad_colour", "frames 5\nplace - shape - 1 5 fill=red\n", 2, "\"fill\" needs a colour #rrggbb"},
    {"short_colour", "frames 5\nplace - shape - 1 5 fill=#fff\n", 2, "\"fill\" needs a colour #rrggbb"},
    {"bad_choice", "frames 5\nplace t text - 1 5 align=middle\n", 2, "\"align\" is one of left|center|right"},
    {"number_out_of_range", "frames 5\nplace a drawing leaf 1 5 x=2000000\n", 2, "\"x\" is out of range"},
    {"number_not_finite", "frames 5\nplace a drawing leaf 1 5 x=1e999\n", 2, "\"x\" needs a number"},
    {"hex_number", "frames 5\nplace a drawing leaf 1 5 y=0x10\n", 2, "\"y\" needs a number"},
    {"word_twice", "frames 5\nplace a drawing leaf 1 5 x=1 x=2\n", 2, "\"x\" given twice"},
    {"not_name_value", "frames 5\nplace a drawing leaf 1 5 big\n", 2, "expected name=value, got \"big\""},
    {"open_quote", "frames 5\nplace t text - 1 5 text=\"no end\n", 2, "a double quote is not closed"},
    {"name_on_a_shape", "frames 5\nplace - shape box 1 5\n", 2, "takes \"-\" where the name goes"},
    {"hit_without_height", "frames 5\nplace b button - 1 5 hitW=90\n", 2, "a hit area needs hitW and hitH"},
    {"max_chars_not_whole", "frames 5\nplace t text - 1 5 maxChars=2.5\n", 2, "\"maxChars\" needs a whole number"},
    {"key_not_a_pose", "frames 5\nplace a drawing leaf 1 5\nkey 3 w=9\n", 3, "a key pose has no \"w\""},
    {"key_twice_on_a_frame", "frames 5\nplace a drawing leaf 1 5\nkey 3 x=1\nkey 3 y=1\n", 4, "a second key on frame 3"},
    {"key_outside", "frames 5\nplace a drawing leaf 1 3\nkey 4 x=1\n", 3, "key frame 4 outside"},
    {"unknown_ease", "frames 5\nplace a drawing leaf 1 5\nkey 5 x=1 ease=bouncy\n", 3, "unknown ease \"bouncy\""},
    {"ease_on_place", "frames 5\nplace a drawing leaf 1 5 ease=sineIn\n", 2, "ease belongs on a key"},
    {"bad_pivot", "frames 5\nplace a drawing leaf 1 5 pivot=3;4\n", 2, "\"pivot\" needs X,Y"},
    {"stop_past_the_end", "frames 5\nstop 9\n", 2, "stop on frame 9 beyond the last frame 5"},
    {"label_past_the_end", "frames 5\n# the end\nlabel end 6\n", 3, "label \"end\" on frame 6 beyond"},
    {"labels_on_one_frame", "frames 5\nlabel a 2\nlabel b 2\n", 3, "labels \"a\" and \"b\" name the same frame"},
    {"frame_not_whole", "frames 5\nplace a drawing leaf 1.0 5\n", 2, "place needs"},
    {"unknown_line", "frames 5\nplay 3\n", 2, "unknown line \"play\""},
};

// Runs the tool through a shell with MOSSGLEN_ART set to the built mossglen-art program. The
// arguments are pasted in as they are, so a caller has to quote a path itself. Because of 2>&1 the
// error stream lands in the same output text that the tests split into lines.
ToolRun checkArt(const std::string& args) {
  return runTool(std::string("MOSSGLEN_ART=\"") + MG_BINARY_DIR + "/mossglen-art\" python3 \"" + MG_SOURCE_DIR +
                 "/tools/check-art\" " + args + " 2>&1");
}

// The lines of `all` about `file` ("file:LINE: why").
std::vector<std::string> about(const std::vector<std::string>& all, const std::string& file) {
  std::vector<std::string> out;
  // rfind with start position 0 can match only at the beginning, so this is a prefix test. The
  // colon ends the file name, which keeps a longer path with the same start from matching. The
  // messages stay in their order, which matters when two lists are compared.
  for (auto& e : all)
    if (e.rfind(file + ":", 0) == 0) out.push_back(e);
  return out;
}

TEST(ClipGrammar, TheGameAndCheckArtRefuseEachBrokenLineAtTheSameFileAndLine) {
  mgtest::TempFolder dir("grammar");
  fs::create_directories(dir / "art" / "drawings");
  fs::create_directories(dir / "art" / "clips" / "broken");
  // The one drawing in this folder: "leaf" resolves in the rows, while "acorn" is unknown. Each
  // stream here is a temporary, closed at the end of its statement, so the files are complete
  // before the game or the tool reads them.
  std::ofstream(dir / "art" / "drawings" / "leaf.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\">"
         "<rect width=\"20\" height=\"20\" fill=\"#7cc84a\"/></svg>\n";
  // A correct clip beside the broken ones. It uses a pivot, a stop on the last frame and an eased
  // key, forms that the rows break, and must draw no message from either side.
  std::ofstream(dir / "art" / "clips" / "gr_fine.clip")
      << "frames 5\nstop 5\nplace a drawing leaf 1 5 pivot=10,10\nkey 5 rotation=90 ease=sineOut\n";
  for (const auto& c : kBroken)
    std::ofstream(dir / "art" / "clips" / "broken" / (std::string("gr_") + c.name + ".clip")) << c.text;

  // The game: the loader, then the check against the code, as at start-up.
  auto& lib = mg::Library::instance();
  // The library is one instance for the whole process. It is emptied before the load so that the
  // messages concern this folder alone, and again afterwards so that the clips made here do not
  // stay for later tests.
  lib.clear();
  // The game is given the folder that contains art, whereas the tool further down is given the art
  // folder itself.
  std::vector<std::string> game = lib.load(dir.string());
  // Both passes go into one list, so a mistake reported by the load and again by the check would
  // count as two messages and fail the size test below.
  for (auto& e : lib.check()) game.push_back(e);
  lib.clear();

  ToolRun r = checkArt("\"" + (dir / "art").string() + "\"");
  // A plain 1 is expected for refused art, which tells a finished run with complaints from one
  // that ended with another code.
  EXPECT_EQ(r.code, 1) << r.out;
  std::vector<std::string> tool;
  // Splits the output into lines. With "a\nb" the first round takes "a" and moves to 2; the second
  // finds no line end, takes the rest, "b", and sets the position to the size, which ends the
  // loop.
  for (size_t at = 0; at < r.out.size();) {
    size_t end = r.out.find('\n', at);
    tool.push_back(r.out.substr(at, end - at));
    at = end == std::string::npos ? r.out.size() : end + 1;
  }

  for (const auto& c : kBroken) {
    SCOPED_TRACE(c.name);
    std::string file = (dir / "art" / "clips" / "broken" / (std::string("gr_") + c.name + ".clip")).string();
    auto g = about(game, file), t = about(tool, file);
    // Exactly one message a file: a parser that carries on after the mistake and complains again
    // fails here. It is an ASSERT because g[0] is read next, and it ends the whole test, so later
    // rows are not tried.
    ASSERT_EQ(g.size(), 1u) << ::testing::PrintToString(g);
    // Position 0 is required, so the message must open with the full path, the line and a colon,
    // for example "...gr_key_twice_on_a_frame.clip:4: ".
    EXPECT_EQ(g[0].rfind(file + ":" + std::to_string(c.line) + ": ", 0), 0u) << g[0];
    EXPECT_NE(g[0].find(c.why), std::string::npos) << g[0];
    // Compares the complete lists, so the tool must give the same single message, word for word.
    // Any change of wording has to be made on both sides.
    EXPECT_EQ(t, g);
  }
  std::string fine = (dir / "art" / "clips" / "gr_fine.clip").string();
  EXPECT_TRUE(about(game, fine).empty()) << ::testing::PrintToString(about(game, fine));
  EXPECT_TRUE(about(tool, fine).empty()) << r.out;
}

// The art of the game loads under the strict grammar with nothing to say.
TEST(ClipGrammar, TheGamesOwnArtPassesCheckArt) {
  ToolRun r = checkArt("");
  EXPECT_EQ(r.code, 0) << r.out;
  // The closing words are asked for as well as the exit code, so a run that ends with 0 without
  // reaching its verdict does not pass.
  EXPECT_NE(r.out.find("all good"), std::string::npos) << r.out;
}

}  // namespace
