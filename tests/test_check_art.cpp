// tools/check-art: the real art passes, and each feature the renderer cannot draw is rejected.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tool_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs tools/check-art with the given arguments, stdout and stderr together.
ToolRun checkArt(const std::string& args) {
  // The arguments are pasted into the shell line as they stand, so one call can pass several, or
  // none with "". Paths therefore go through quoted() first. Because 2>&1 joins both streams, the
  // tests can look for a message in r.out without knowing which stream the tool wrote it to.
  return runTool(std::string("MOSSGLEN_ART=\"") + MG_BINARY_DIR + "/mossglen-art\" python3 \"" + MG_SOURCE_DIR +
                 "/tools/check-art\" " + args + " 2>&1");
}

// Keeps a path that contains spaces together as one shell argument.
std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// A scratch art folder (art/drawings and art/clips) removed afterwards.
struct Scratch {
  // A member initialiser runs before the constructor body, so the folder already exists when the
  // two subfolders are made in it.
  mgtest::TempFolder root{"check-art"};
  Scratch() {
    fs::create_directories(root / "art" / "drawings");
    fs::create_directories(root / "art" / "clips");
  }
  // sub may name a deeper folder such as "drawings/still5": missing parents are created and
  // existing ones left alone. The stream is a temporary, closed at the end of its statement, so
  // the whole text is on disk before a later checkArt() run reads it. A second write to the same
  // path replaces the first.
  fs::path write(const std::string& sub, const std::string& file, const std::string& text) const {
    fs::path p = root / "art" / sub / file;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p;
  }
};

// Width and height agree with the viewBox, so a drawing built on this head is not rejected for its
// size. The cases that test the size rules bring their own root element instead.
const std::string kHead = R"~(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="80" viewBox="0 0 100 80">)~";

std::string svg(const std::string& inside) { return kHead + "\n" + inside + "\n</svg>\n"; }

}  // namespace

TEST(CheckArt, RealArtPasses) {
  // With no path given, the tool itself chooses what to check.
  ToolRun r = checkArt("");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("all good"), std::string::npos) << r.out;
}

TEST(CheckArt, GoodDrawingPasses) {
  Scratch s;
  // Holds the accepted neighbours of forms rejected in the next test: gradients in percentages or
  // in userSpaceOnUse units rather than plain fractions, the names white, black and none beside
  // three- and six-digit hex colours, and a style attribute rather than a style block.
  auto p = s.write("drawings", "good.svg", svg(R"~(
<defs>
  <linearGradient id="a" x1="0%" y1="0%" x2="0%" y2="100%">
    <stop offset="0%" stop-color="#ffffff"/><stop offset="100%" stop-color="#2d7dd2"/>
  </linearGradient>
  <radialGradient id="b" gradientUnits="userSpaceOnUse" cx="50" cy="40" r="30">
    <stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#000000"/>
  </radialGradient>
</defs>
<g transform="translate(2,3) rotate(5) scale(0.9)" opacity="0.8">
  <rect x="4" y="4" width="90" height="70" rx="10" fill="url(#a)" stroke="#2b1d14" stroke-width="4"/>
  <circle cx="50" cy="40" r="20" style="fill: url(#b); stroke:#2b1d14; stroke-width:3; fill-opacity:0.5"/>
  <path d="M10,10 L30,30 A5,5 0 0 1 40,40 Z" fill="white" stroke="black"/>
  <ellipse cx="20" cy="60" rx="8" ry="4" fill="none" stroke="#abc"/>
  <line x1="0" y1="0" x2="10" y2="10" stroke="#7cc84a" stroke-linecap="round"/>
  <polyline points="1,1 5,5 9,1" fill="none" stroke="#4e9a2e"/>
  <polygon points="1,1 5,5 9,1" fill="#e23b2e"/>
</g>)~"));
  ToolRun r = checkArt(quoted(p));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("1 drawings, 0 clips, all good"), std::string::npos) << r.out;
}

TEST(CheckArt, UnsupportedDrawingsAreRejected) {
  struct Case {
    const char* name;
    std::string text;
  };
  // A rectangle filled from the gradient "g". Placed after a definition, it makes that gradient a
  // used one; on its own, in missing_gradient, it points at an id that nothing defines.
  const std::string grad = R"~(<rect width="9" height="9" fill="url(#g)"/>)~";
  const Case cases[] = {
      {"use", svg(R"~(<rect id="r" width="9" height="9" fill="#ffffff"/><use href="#r" x="20"/>)~")},
      {"text", svg(R"~(<text x="5" y="20" fill="#000000">Hi</text>)~")},
      {"tspan", svg(R"~(<g><tspan fill="#000000">Hi</tspan></g>)~")},
      {"clippath", svg(R"~(<clipPath id="c"><rect width="9" height="9"/></clipPath>)~"
                       R"~(<rect width="20" height="20" fill="#ffffff" clip-path="url(#c)"/>)~")},
      {"mask", svg(R"~(<mask id="m"><rect width="9" height="9" fill="#ffffff"/></mask>)~")},
      {"filter", svg(R"~(<filter id="f"><feGaussianBlur stdDeviation="2"/></filter>)~")},
      {"class", svg(R"~(<rect class="leaf" width="9" height="9" fill="#7cc84a"/>)~")},
      {"style_block", svg(R"~(<style>rect { fill: #ff0000; }</style><rect width="9" height="9"/>)~")},
      {"image", svg(R"~(<image href="leaf.png" width="9" height="9"/>)~")},
      {"rgba", svg(R"~(<rect width="9" height="9" fill="rgba(0,0,0,0.5)"/>)~")},
      {"rgba_in_style", svg(R"~(<rect width="9" height="9" style="stroke:rgba(0,0,0,0.5)"/>)~")},
      {"hsl", svg(R"~(<rect width="9" height="9" fill="hsl(120,50%,50%)"/>)~")},
      {"colour_name", svg(R"~(<rect width="9" height="9" fill="red"/>)~")},
      {"stop_colour_name", svg(R"~(<linearGradient id="g" x1="0%" x2="100%"><stop offset="0" stop-color="green"/>)~"
                               R"~(</linearGradient>)~" + grad)},
      {"fraction_gradient", svg(R"~(<linearGradient id="g" x1="0" y1="0" x2="1" y2="0">)~"
                                R"~(<stop offset="0" stop-color="#ffffff"/></linearGradient>)~" + grad)},
      {"fraction_radial", svg(R"~(<radialGradient id="g" cx="0.5" cy="0.5" r="0.5">)~"
                              R"~(<stop offset="0" stop-color="#ffffff"/></radialGradient>)~" + grad)},
      {"missing_gradient", svg(grad)},
      {"no_width", R"~(<svg xmlns="http://www.w3.org/2000/svg" height="80" viewBox="0 0 100 80"></svg>)~"},
      {"width_in_px", R"~(<svg xmlns="http://www.w3.org/2000/svg" width="100px" height="80" viewBox="0 0 100 80"></svg>)~"},
      {"viewbox_mismatch", R"~(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="80" viewBox="0 0 50 40"></svg>)~"},
      {"not_xml", svg(R"~(<rect width="9" height="9" fill="#ffffff">)~")},
      {"percent_opacity", svg(R"~(<rect width="9" height="9" fill="#ffffff" opacity="50%"/>)~")},
  };
  // One run over the folder: a file is named in the output only when it has a problem.
  Scratch s;
  // The case name becomes the file name, so two cases with the same name would overwrite each
  // other and one of them would go untested.
  for (const auto& c : cases) s.write("drawings", std::string(c.name) + ".svg", c.text);
  ToolRun r = checkArt(quoted(s.root / "art" / "drawings"));
  // The exit code shows only that something in the folder was rejected; the loop below proves it
  // for each case.
  EXPECT_EQ(r.code, 1) << r.out;
  // The slash before the name and the ".svg:" after it pin the match to one file. Without the
  // slash, "colour_name.svg:" would also be found inside "stop_colour_name.svg:", and a missed
  // rejection would go unnoticed.
  for (const auto& c : cases)
    EXPECT_NE(r.out.find("/" + std::string(c.name) + ".svg:"), std::string::npos) << c.name << " not rejected:\n" << r.out;
}

TEST(CheckArt, ClipFiles) {
  Scratch s;
  // The clips below name "leaf" both as a drawing and as a button look, so it has to exist.
  // "acorn" is never written, which is what the two missing_ cases rely on.
  s.write("drawings", "leaf.svg", svg(R"~(<rect width="9" height="9" fill="#7cc84a"/>)~"));
  const std::string good =
      "# a leaf that sways\n"
      "frames 20\n"
      "label still 1\n"
      "label sway 2\n"
      "stop 20\n"
      "hit 0 0 120 120\n"
      "place leaf drawing leaf 1 20 x=10 y=20 rotation=-5 pivot=4.5,9\n"
      "key 10 rotation=5 alpha=0.5 ease=sineInOut\n"
      "key 20 rotation=-5\n"
      "place - shape - 1 20 w=40 h=20 fill=#ffd23f stroke=#2b1d14 strokeWidth=3 radius=6 form=ellipse\n"
      "place title text - 1 20 w=200 h=40 size=28 color=#ffffff align=center bold=1 text=\"Two words\"\n"
      "place ok button leaf 1 20 x=5 hitX=0 hitY=0 hitW=90 hitH=90\n"
      "place box node - 1 20 mouseChildren=0\n"
      "place - clip SomeClass 1 5 scale=0.5 visible=0\n";
  struct Case {
    const char* name;
    std::string text;
  };
  // The limits are tested just past their edge where possible: label 11 and stop 11 in a clip of
  // 10 frames. In key_outside_frames, key 8 lies within the clip's 10 frames but outside its
  // placement, which lasts from 1 to 5.
  const Case bad[] = {
      {"unknown_line", "frames 10\njump 3\n"},
      {"frames_not_number", "frames ten\n"},
      {"label_beyond_end", "frames 10\nlabel end 11\n"},
      {"duplicate_label", "frames 10\nlabel a 1\nlabel a 2\n"},
      {"hit_not_number", "hit 0 0 wide 10\n"},
      {"place_first_not_number", "frames 10\nplace a drawing leaf one 10\n"},
      {"place_beyond_end", "frames 10\nplace a drawing leaf 1 12\n"},
      {"unknown_kind", "frames 10\nplace a picture leaf 1 10\n"},
      {"missing_drawing", "frames 10\nplace a drawing acorn 1 10\n"},
      {"missing_button_look", "frames 10\nplace a button acorn 1 10\n"},
      {"pose_not_number", "frames 10\nplace a drawing leaf 1 10 x=left\n"},
      {"colour_not_hex", "frames 10\nplace - shape - 1 10 w=5 h=5 fill=red\n"},
      {"unknown_word", "frames 10\nplace - shape - 1 10 width=5\n"},
      {"key_outside_frames", "frames 10\nplace a drawing leaf 1 5\nkey 8 x=1\n"},
      {"key_not_a_pose", "frames 10\nplace a drawing leaf 1 10\nkey 5 fill=#ffffff\n"},
      {"key_without_place", "frames 10\nkey 5 x=1\n"},
      {"open_quote", "frames 10\nplace - text - 1 10 text=\"no end\n"},
      {"unknown_ease", "frames 10\nplace a drawing leaf 1 10\nkey 5 x=1 ease=wobble\n"},
      {"bad_pivot", "frames 10\nplace a drawing leaf 1 10 pivot=3\n"},
      {"stop_beyond_end", "frames 10\nstop 11\n"},
      {"stop_twice", "frames 10\nstop 5\nstop 5\n"},
  };
  // Good.clip places this class, so its file must be there before the first run.
  s.write("clips", "SomeClass.clip", "frames 5\n");
  auto p = s.write("clips", "Good.clip", good);
  ToolRun r = checkArt(quoted(p));
  EXPECT_EQ(r.code, 0) << r.out;
  // Only the file passed in is counted, although leaf.svg and SomeClass.clip lie in the same art
  // folder and are used to resolve its names.
  EXPECT_NE(r.out.find("0 drawings, 1 clips, all good"), std::string::npos) << r.out;
  // Written only after the good run, into the same folder, so the second run meets good and bad
  // clips side by side.
  for (const auto& c : bad) s.write("clips", std::string(c.name) + ".clip", c.text);
  ToolRun b = checkArt(quoted(s.root / "art" / "clips"));
  EXPECT_EQ(b.code, 1) << b.out;
  for (const auto& c : bad)
    EXPECT_NE(b.out.find("/" + std::string(c.name) + ".clip:"), std::string::npos) << c.name << " not rejected:\n" << b.out;
  // A sound clip must not be named just because its neighbours fail.
  EXPECT_EQ(b.out.find("/Good.clip:"), std::string::npos) << b.out;
}

// Art in subfolders is checked, drawings are found by name in any subfolder, and a name used
// twice is refused.
TEST(CheckArt, SubfoldersAndNamesUniqueAcrossThem) {
  Scratch s;
  s.write("drawings/still5", "apple.svg", svg(R"~(<rect width="9" height="9" fill="#e23b2e"/>)~"));
  s.write("clips/still5", "still5_stand.clip", "frames 10\nplace a drawing apple 1 10\n");
  // This clip lies outside still5 yet uses the apple drawn there, so the lookup cannot depend on
  // matching subfolders.
  s.write("clips", "top.clip", "frames 10\nplace a drawing apple 1 10\n");
  ToolRun good = checkArt(quoted(s.root / "art"));
  EXPECT_EQ(good.code, 0) << good.out;
  EXPECT_NE(good.out.find("1 drawings, 2 clips, all good"), std::string::npos) << good.out;

  // These three files join the set that has just passed, so the failures of the second run come
  // from them.
  s.write("drawings/still5", "broken.svg", svg(R"~(<text>hi</text>)~"));
  s.write("drawings/still6", "apple.svg", svg(R"~(<rect width="9" height="9" fill="#e23b2e"/>)~"));
  s.write("clips/still6", "still5_stand.clip", "frames 10\n");
  ToolRun bad = checkArt(quoted(s.root / "art"));
  EXPECT_EQ(bad.code, 1) << bad.out;
  EXPECT_NE(bad.out.find("still5/broken.svg:2: <text>"), std::string::npos) << bad.out;
  // The still6 copy is the one reported and the still5 one keeps the name. The same holds for the
  // clip class below, even though the two clip files differ in content.
  EXPECT_NE(bad.out.find("still6/apple.svg:1: drawing name \"apple\" is taken by"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("still6/still5_stand.clip:1: clip class \"still5_stand\" is taken by"), std::string::npos)
      << bad.out;
}

TEST(CheckArt, ClipCyclesAndHugeNumbersAreRejected) {
  Scratch s;
  s.write("drawings", "dot.svg", svg(R"~(<rect x="0" y="0" width="10" height="10" fill="#000000"/>)~"));
  // ring_a and ring_b place each other, a cycle no single file shows; mirror is the shortest case,
  // a clip that places itself.
  s.write("clips", "ring_a.clip", "frames 1\nplace b clip ring_b 1 1\n");
  s.write("clips", "ring_b.clip", "frames 1\nplace a clip ring_a 1 1\n");
  s.write("clips", "mirror.clip", "frames 2\nplace - drawing dot 1 2\nplace me clip mirror 2 2\n");
  // Placing the same class twice side by side is no cycle. This guards against a check that
  // rejects any class it has met before instead of one that is still being followed.
  s.write("clips", "twins.clip", "frames 1\nplace l clip leaf 1 1\nplace r clip leaf 1 1\n");
  s.write("clips", "leaf.clip", "frames 1\n");
  // These values are well-formed numbers, so they must fail on their size and not on their
  // spelling.
  s.write("clips", "huge.clip", "frames 1\nplace s shape - 1 1 w=1000000000000000000000000000000 h=10 radius=1000000000000000000000000000000\nhit 0 0 1000000000 1\n");
  ToolRun r = checkArt(quoted(s.root / "art" / "clips"));
  EXPECT_EQ(r.code, 1) << r.out;
  for (const char* want : {"mirror.clip:3: class \"mirror\" places itself (mirror -> mirror)",
                           "ring_b.clip:2: class \"ring_a\" places itself (ring_a -> ring_b -> ring_a)",
                           "huge.clip:2: \"w\" is out of range", "huge.clip:2: \"radius\" is out of range",
                           "huge.clip:3: hit needs"})
    EXPECT_NE(r.out.find(want), std::string::npos) << want << "\n" << r.out;
  // No cycle may be reported for leaf, and twins.clip may not be named for any reason.
  EXPECT_EQ(r.out.find("leaf\" places"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("twins.clip"), std::string::npos) << r.out;
}
