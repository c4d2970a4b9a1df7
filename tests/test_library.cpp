// The clip library: reading clip files, checking them against the code, making placements,
// and reading drawing sizes from SVG headers.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/debug_log.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/text.h"
#include "debug_watch.h"
#include "support/temp_folder.h"

namespace {

using mg::Library;

// One row of bad clip text and what the parser must say about it. The fields are plain pointers to
// string literals, so rows own nothing.
struct ParseError {
  const char* name;
  const char* text;
  int line;
  const char* why;  // a piece of the message
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ParseError. Without it a row would be printed as raw bytes.
void PrintTo(const ParseError& c, std::ostream* os) { *os << c.name; }

class LibraryParseErrors : public ::testing::TestWithParam<ParseError> {};

// Every row must give exactly one error, so a parser that reports the right mistake and then a
// follow-on one fails here too.
TEST_P(LibraryParseErrors, NameTheFileAndTheLine) {
  const ParseError& c = GetParam();
  std::vector<std::string> errors;
  Library::parse("lb_bad", c.text, "art/clips/lb_bad.clip", errors);
  // The check also fails on an empty list, where errors[0] would be out of range, hence the
  // conditional. ASSERT rather than EXPECT, because the lines below index the list.
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
  std::string where = "art/clips/lb_bad.clip:" + std::to_string(c.line) + ": ";
  EXPECT_EQ(errors[0].rfind(where, 0), 0u) << errors[0];
  // Only a piece of the wording is compared, so the rest of the message can change without
  // touching the table.
  EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
}

// A definition with a bad frame count keeps one frame, so that jumps on its clips stay in range.
TEST(Library, ABadFrameCountLeavesOneFrame) {
  // Zero, a negative count and exponent notation are all refused as counts. This test looks only
  // at what is left in the definition; the messages for "frames 0" and "frames 1e10" are checked
  // in the table below.
  for (const char* text : {"frames 0\n", "frames -3\n", "frames 1e10\n"}) {
    std::vector<std::string> errors;
    auto def = Library::parse("lb_bad", text, "art/clips/lb_bad.clip", errors);
    // parse hands back a definition even when it has reported errors, so callers have to look at
    // the error list and not at the pointer to know whether the text was good.
    ASSERT_TRUE(def) << text;
    EXPECT_EQ(def->frames, 1) << text;
  }
}

// The lambda at the end turns a row's name into the test's name, so names must be unique and made
// of letters, digits or underscores. Several rows sit on a boundary: 1000001 is one past the
// limit, 2147483648 is one past the largest 32-bit int and must be refused by range and not wrap,
// and with a placement on 2-3 the keys at 1 and 4 are just outside it. Placements named "a" on 1-3
// and 3-5 clash because both hold frame 3.
INSTANTIATE_TEST_SUITE_P(
    Library, LibraryParseErrors,
    ::testing::Values(
        ParseError{"UnknownKind", "frames 3\nplace a sprite d 1 3\n", 2, "unknown kind \"sprite\""},
        ParseError{"DuplicateLabel", "frames 3\nlabel a 1\n# a comment\nlabel a 2\n", 4, "duplicate label \"a\""},
        ParseError{"DuplicateInstanceOnOverlappingFrames",
                   "frames 5\nplace a drawing d 1 3\nplace b drawing d 1 5\nplace a drawing d 3 5\n", 4,
                   "duplicate instance name \"a\""},
        ParseError{"PlacementBeyondTheLastFrame", "frames 3\nplace a drawing d 2 4\n", 2, "outside 1-3"},
        ParseError{"PlacementEndingBeforeItStarts", "frames 3\nplace a drawing d 3 2\n", 2, "outside 1-3"},
        ParseError{"PlacementFromFrameZero", "frames 3\n\nplace a drawing d 0 2\n", 3, "outside 1-3"},
        ParseError{"KeyAfterThePlacement", "frames 5\nplace a drawing d 2 3\nkey 4 x=1\n", 3, "key frame 4"},
        ParseError{"KeyBeforeThePlacement", "frames 5\nplace a drawing d 2 3\nkey 1 x=1\n", 3, "key frame 1"},
        ParseError{"KeyWithoutPlacement", "frames 5\nkey 1 x=1\n", 2, "without a placement"},
        ParseError{"LabelBeyondTheLastFrame", "frames 2\nlabel end 3\n", 2, "beyond the last frame"},
        ParseError{"BadFrameCount", "frames three\n", 1, "frames"},
        ParseError{"NoFrames", "frames 0\n", 1, "frames needs a count of 1 or more"},
        ParseError{"FrameCountInExponentNotation", "frames 1e10\n", 1, "frames needs a whole count of 1 or more, got \"1e10\""},
        ParseError{"FrameCountNotANumber", "frames nan\n", 1, "frames needs a whole count of 1 or more, got \"nan\""},
        ParseError{"FrameCountBeyondAnInt", "frames 2147483648\n", 1, "frames is out of range (at most 1000000), got \"2147483648\""},
        ParseError{"FrameCountBeyondTheLimit", "frames 1000001\n", 1, "frames is out of range (at most 1000000)"},
        ParseError{"ExponentInAPose", "frames 3\nplace a drawing d 1 3 x=1e2\n", 2, "\"x\" needs a number, got \"1e2\""},
        ParseError{"ExponentInAnAlpha", "frames 3\nplace a drawing d 1 3 alpha=5e-1\n", 2, "\"alpha\" needs a number"},
        ParseError{"BadPlacementFrame", "frames 3\nplace a drawing d 1 x\n", 2, "place needs"},
        ParseError{"BadPoseNumber", "frames 3\nplace a drawing d 1 3 x=ten\n", 2, "\"x\" needs a number"},
        ParseError{"BadKeyNumber", "frames 3\nplace a drawing d 1 3\nkey 2 alpha=half\n", 3,
                   "\"alpha\" needs a number"},
        ParseError{"BadHitNumber", "frames 1\nhit 0 0 ten 10\n", 2, "hit needs"},
        ParseError{"UnknownLine", "frames 1\nplay 1\n", 2, "unknown line"},
        ParseError{"UnknownEase", "frames 9\nplace a drawing d 1 9\nkey 9 x=1 ease=wobbly\n", 3,
                   "unknown ease \"wobbly\""},
        ParseError{"EaseOnAPlacement", "frames 9\nplace a drawing d 1 9 ease=sineIn\n", 2, "ease belongs on a key"},
        ParseError{"PivotWithoutAComma", "frames 9\nplace a drawing d 1 9 pivot=5\n", 2, "\"pivot\" needs X,Y"},
        ParseError{"PivotNotNumbers", "frames 9\nplace a drawing d 1 9 pivot=left,top\n", 2, "\"pivot\" needs X,Y"},
        ParseError{"StopBeyondTheLastFrame", "frames 20\nstop 30\n", 2, "stop on frame 30 beyond the last frame 20"},
        ParseError{"StopTwice", "frames 40\nstop 30\n\nstop 30\n", 4, "stop 30 given twice"},
        ParseError{"StopWithoutAFrame", "frames 40\nstop\n", 2, "stop needs a frame"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Library, ParsesFramesLabelsHitAreaPlacementsAndKeys) {
  std::vector<std::string> errors;
  // The key lines belong to the placement above them and are given out of order, 5 before 3, to
  // show that the parser sorts them. The two "eye" placements cover 1-5 and 6-10, so the shared
  // name is no duplicate.
  auto def = Library::parse("lb_good",
                            "# a whole clip\n"
                            "frames 10\n"
                            "label still 1\n"
                            "label hide 6\n"
                            "hit -5 0 90 120\n"
                            "stop 5\n"
                            "place eye drawing lb_eye 1 5 x=3 scale=2 w=40 pivot=20,-4.5\n"
                            "key 5 alpha=0.5 rotation=-10 ease=backOut\n"
                            "key 3 y=4 visible=0\n"
                            "place - text - 1 10 color=#ff8800 text=\"two words\"\n"
                            "place eye drawing lb_eye 6 10\n",
                            "lb_good.clip", errors);
  // The message part is evaluated only when the check fails, which means the list has an entry, so
  // errors[0] is in range.
  ASSERT_TRUE(errors.empty()) << errors[0];
  EXPECT_EQ(def->className, "lb_good");
  EXPECT_EQ(def->file, "lb_good.clip");
  EXPECT_EQ(def->frames, 10);
  EXPECT_EQ(def->labels, (std::map<std::string, int>{{"still", 1}, {"hide", 6}}));
  ASSERT_TRUE(def->hitArea);
  EXPECT_DOUBLE_EQ(def->hitArea->x, -5);
  EXPECT_DOUBLE_EQ(def->hitArea->h, 120);
  // Both "eye" spans are kept as separate placements, in file order, with the text between them.
  ASSERT_EQ(def->placements.size(), 3u);

  const mg::Placement& eye = def->placements[0];
  EXPECT_EQ(eye.instance, "eye");
  EXPECT_EQ(eye.kind, "drawing");
  EXPECT_EQ(eye.ref, "lb_eye");
  EXPECT_EQ(eye.first, 1);
  EXPECT_EQ(eye.last, 5);
  EXPECT_EQ(eye.line, 7);
  // Attributes that are not part of a pose stay as the text that was written, here "40" and not a
  // number. The pivot is parsed into its own field and left out of attrs.
  EXPECT_EQ(eye.attrs.at("w"), "40");
  EXPECT_FALSE(eye.attrs.count("pivot"));
  ASSERT_TRUE(eye.pivot);
  EXPECT_DOUBLE_EQ(eye.pivot->x, 20);
  EXPECT_DOUBLE_EQ(eye.pivot->y, -4.5);
  EXPECT_EQ(def->stops, (std::set<int>{5}));
  // Two key lines give three keys: the pose written on the place line itself (x=3 scale=2) becomes
  // a key at the placement's first frame, 1, followed by 3 and 5.
  ASSERT_EQ(eye.keys.size(), 3u);  // in frame order
  EXPECT_EQ(eye.keys[0].frame, 1);
  EXPECT_EQ(eye.keys[0].x, 3);
  // A single scale value sets both axes.
  EXPECT_EQ(eye.keys[0].scaleX, 2);
  EXPECT_EQ(eye.keys[0].scaleY, 2);
  // A key holds only what its own line gave. Alpha is first written at frame 5, so the key at
  // frame 1 has none and is not filled in with a default.
  EXPECT_FALSE(eye.keys[0].alpha);
  EXPECT_EQ(eye.keys[1].frame, 3);
  EXPECT_EQ(eye.keys[1].visible, false);
  EXPECT_EQ(eye.keys[2].frame, 5);
  EXPECT_EQ(eye.keys[2].rotation, -10);
  // Eases are compared by address: the name in the file is resolved to the function itself, and a
  // key without an ease holds a null pointer.
  EXPECT_EQ(eye.keys[2].ease, &mg::ease::backOut);
  EXPECT_EQ(eye.keys[0].ease, nullptr);

  const mg::Placement& label = def->placements[1];
  // A dash in the file means no name and no reference, and both arrive as empty strings.
  EXPECT_EQ(label.instance, "");
  EXPECT_EQ(label.ref, "");
  EXPECT_EQ(label.attrs.at("color"), "#ff8800");
  // The quotes keep the space inside one value and are themselves dropped.
  EXPECT_EQ(label.attrs.at("text"), "two words");
}

// Fills the one shared Library with a small set of good and bad references. SetUp runs before each
// test of the fixture and nothing is taken out afterwards, so the names start with lb_ and the
// files with lb/ to tell them from other content.
class LibraryCheck : public ::testing::Test {
 protected:
  // A class whose code names a label its file lacks.
  class UsesLabels : public mg::Clip {
   public:
    // "still" is in the file made in SetUp and "open" is not, so exactly one of these two cues
    // should be reported.
    UsesLabels() {
      script("open", [] {});
      script("still", [] {});
    }
  };

  void SetUp() override {
    Library& lib = Library::instance();
    lib.registerClass<UsesLabels>("lb_uses_labels");
    // Setting a size is enough to make a drawing known; no SVG file is needed.
    lib.setDrawingSize("lb_known", {50, 40});
    std::vector<std::string> errors;
    lib.addDefinition(Library::parse("lb_uses_labels", "frames 2\nlabel still 1\n", "lb/lb_uses_labels.clip", errors));
    lib.addDefinition(Library::parse("lb_host",
                                     "frames 2\n"
                                     "place a clip lb_uses_labels 1 2\n"
                                     "place b clip lb_nobody 1 2\n"
                                     "place c drawing lb_known 1 2\n"
                                     "place d drawing lb_nodrawing 1 1\n"
                                     "place e button lb_nodrawing 2 2\n"
                                     "place f clip lb_defined_only 1 2\n",
                                     "lb/lb_host.clip", errors));
    lib.addDefinition(Library::parse("lb_defined_only", "frames 1\n", "lb/lb_defined_only.clip", errors));
    // One list collects the errors of all three parses. Unknown references are not parse errors,
    // so it must be empty; if it is not, the fatal failure keeps the test body from running.
    ASSERT_TRUE(errors.empty()) << errors[0];
  }
};

// check() goes over the whole shared library, which may hold definitions from other tests, so only
// messages about files under lb/ are kept.
TEST_F(LibraryCheck, ReportsUnknownClassesAndDrawingsAndLabelsTheCodeUses) {
  std::vector<std::string> mine;
  for (auto& e : Library::instance().check())
    if (e.rfind("lb/", 0) == 0) mine.push_back(e);
  // Sorting frees the test from the order in which check() reports. Text order suits line numbers
  // here because they are single digits.
  std::sort(mine.begin(), mine.end());
  // Placements b, d and e and the label "open". lb_defined_only has a definition but no registered
  // class, and placing it is not an error.
  ASSERT_EQ(mine.size(), 4u);
  EXPECT_EQ(mine[0], "lb/lb_host.clip:3: unknown class \"lb_nobody\"");
  EXPECT_EQ(mine[1], "lb/lb_host.clip:5: unknown drawing \"lb_nodrawing\"");
  EXPECT_EQ(mine[2], "lb/lb_host.clip:6: unknown drawing \"lb_nodrawing\"");
  // The line number is left open; only the file and the label are fixed.
  EXPECT_EQ(mine[3].rfind("lb/lb_uses_labels.clip:", 0), 0u) << mine[3];
  EXPECT_NE(mine[3].find("\"open\""), std::string::npos) << mine[3];
}

// A cue past the clip's last frame never runs, and a cue on a label the file lacks never runs
// either: the check at load reports both, a clip made of the class says so in a debug line, and
// such a line fails the test that wrote it.
TEST(LibraryCues, CuesTheFileCannotReachAreReportedAtLoadAndFailATest) {
  // Cues on both sides of each limit. Frame 300 is the last frame of the file below and so is
  // allowed, while 400 is past it; "still" is in the file and "wave" is not.
  class LateCue : public mg::Clip {
   public:
    LateCue() {
      script(1, [] {});
      script(300, [] {});
      script(400, [] {});
      script("still", [] {});
      script("wave", [] {});
    }
  };
  Library& lib = Library::instance();
  lib.registerClass<LateCue>("lb_late_cue");
  std::vector<std::string> errors;
  lib.addDefinition(Library::parse("lb_late_cue", "frames 300\nlabel still 1\n", "lb/lb_late_cue.clip", errors));
  ASSERT_TRUE(errors.empty()) << errors[0];
  std::vector<std::string> mine;
  for (auto& e : lib.check())
    if (e.rfind("lb/lb_late_cue.clip", 0) == 0) mine.push_back(e);
  // The two messages are alike up to the class name, so "has" sorts before "uses" and the order
  // below is fixed.
  std::sort(mine.begin(), mine.end());
  ASSERT_EQ(mine.size(), 2u) << ::testing::PrintToString(mine);
  EXPECT_EQ(mine[0], "lb/lb_late_cue.clip:1: class lb_late_cue has a cue at frame 400, past its last frame 300");
  EXPECT_EQ(mine[1], "lb/lb_late_cue.clip:1: class lb_late_cue uses label \"wave\" that the file lacks");

  {
    // Allows the mistake lines that creating the clip is about to write. The braces end its life
    // before the checks further down, which need the same kind of line to fail a test.
    debugwatch::ExpectMistakeLines expected;
    // Sets the point from which sinceMark() reads, so lines from earlier work do not count.
    mg::DebugLog::instance().mark();
    // The clip itself is not used: making it is enough to write the lines.
    lib.createClip("lb_late_cue");
    const std::string& log = mg::DebugLog::instance().sinceMark();
    EXPECT_NE(log.find("unknown frame 400 in lb_late_cue"), std::string::npos) << log;
    EXPECT_NE(log.find("unknown label \"wave\" in lb_late_cue"), std::string::npos) << log;
    // The last frame is a valid place for a cue, so a check that is off by one shows up here.
    EXPECT_EQ(log.find("unknown frame 300"), std::string::npos) << log;
  }
  // Outside an expected stretch the same line is a failure of the running test.
  EXPECT_NONFATAL_FAILURE(mg::debugLog("unknown frame 400 in lb_late_cue"), "a debug line names a mistake: unknown frame 400");
  // The macro catches the failure and passes only if there is exactly one and its text contains
  // the given piece. These two show that the watch covers unknown clip classes and sounds as well
  // as frames.
  EXPECT_NONFATAL_FAILURE(mg::debugLog("unknown clip class \"lb_x\""), "names a mistake");
  EXPECT_NONFATAL_FAILURE(mg::debugLog("unknown sound \"lb_x\""), "names a mistake");
}

TEST_F(LibraryCheck, CreatesRegisteredClassesWithTheirDefinitionAndPlainClipsOtherwise) {
  Library& lib = Library::instance();
  // It lasts to the end of the test, so it also covers what is logged for lb_no_such_class below.
  debugwatch::ExpectMistakeLines expected;  // lb_uses_labels has a cue its file lacks, on purpose
  auto coded = lib.create<UsesLabels>("lb_uses_labels");
  ASSERT_TRUE(coded);
  EXPECT_EQ(coded->className, "lb_uses_labels");
  EXPECT_EQ(coded->labelFrame("still"), 1);

  // With a definition and no registered class, the result is a plain clip that still carries the
  // name and frame count of its file.
  auto plain = lib.createClip("lb_defined_only");
  EXPECT_EQ(plain->className, "lb_defined_only");
  EXPECT_EQ(plain->totalFrames(), 1);

  mg::DebugLog::instance().mark();
  auto unknown = lib.createClip("lb_no_such_class");
  // A name the library does not have gives a one-frame clip and a debug line, not a null pointer,
  // so a caller can go on with the result.
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->totalFrames(), 1);
  EXPECT_NE(mg::DebugLog::instance().sinceMark().find("lb_no_such_class"), std::string::npos);
}

TEST_F(LibraryCheck, PlacementsMakeNodesOfTheirKind) {
  // The runtime is one shared instance, so it is reset before this test puts a host on its stage.
  mg::Runtime::instance().reset();
  Library& lib = Library::instance();
  std::vector<std::string> errors;
  // One line for each kind of node, plus a second drawing with its own width. Shape and text refer
  // to nothing in the library, hence the dash.
  auto def = Library::parse("lb_kinds",
                            "frames 1\n"
                            "place pic drawing lb_known 1 1 pivot=25,20\n"
                            "place big drawing lb_known 1 1 w=100\n"
                            "place box shape - 1 1 w=30 h=20 fill=#102030 mouseEnabled=0\n"
                            "place txt text - 1 1 text=\"Hi there\" size=18 bold=1\n"
                            "place btn button lb_known 1 1 hitX=1 hitY=2 hitW=3 hitH=4\n"
                            "place kid clip lb_defined_only 1 1\n",
                            "lb/lb_kinds.clip", errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  lib.addDefinition(def);
  auto host = lib.createClip("lb_kinds");
  mg::Runtime::instance().stage().addChild(host);

  ASSERT_TRUE(lib.drawingSize("lb_known"));
  EXPECT_DOUBLE_EQ(lib.drawingSize("lb_known")->x, 50);
  // An unknown drawing has no size at all, as opposed to a size of 0 by 0.
  EXPECT_FALSE(lib.drawingSize("lb_nodrawing"));
  auto* pic = host->childAs<mg::Drawing>("pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->drawing, "lb_known");
  // The placement gives no w or h, so the size comes from the library: 50 by 40. The "big"
  // placement of the same drawing has w=100, which wins over the 50.
  EXPECT_DOUBLE_EQ(pic->w, 50);
  EXPECT_DOUBLE_EQ(pic->h, 40);
  EXPECT_DOUBLE_EQ(pic->pivotX, 25);
  EXPECT_DOUBLE_EQ(pic->pivotY, 20);
  EXPECT_DOUBLE_EQ(host->childAs<mg::Drawing>("big")->w, 100);

  auto* box = host->childAs<mg::Shape>("box");
  ASSERT_NE(box, nullptr);
  EXPECT_DOUBLE_EQ(box->w, 30);
  // The digits after the # are read as one hexadecimal number, red in the highest byte.
  EXPECT_EQ(box->fill, 0x102030u);
  EXPECT_FALSE(box->mouseEnabled);

  auto* txt = host->childAs<mg::Text>("txt");
  ASSERT_NE(txt, nullptr);
  EXPECT_EQ(txt->text(), "Hi there");
  // Text from a placement forms a single run, and bold is kept on the run and not on the node.
  ASSERT_EQ(txt->runs().size(), 1u);
  EXPECT_TRUE(txt->runs()[0].bold);

  auto* btn = host->childAs<mg::Button>("btn");
  ASSERT_NE(btn, nullptr);
  // A button takes the mouse as a whole and does not pass it to the one child it holds.
  EXPECT_FALSE(btn->mouseChildren);
  EXPECT_EQ(btn->numChildren(), 1);
  ASSERT_TRUE(btn->hitArea);
  // The four hitX, hitY, hitW and hitH attributes together make the hit area, so w is 3 from hitW.
  EXPECT_DOUBLE_EQ(btn->hitArea->w, 3);

  auto* kid = host->childAs<mg::Clip>("kid");
  ASSERT_NE(kid, nullptr);
  EXPECT_EQ(kid->className, "lb_defined_only");
  // One direct child for each place line; what the button holds inside it is not counted.
  EXPECT_EQ(host->numChildren(), 6);
}

// One SVG text and the size to be read from it. When found is false, w and h are not looked at.
struct SvgCase {
  const char* name;
  const char* text;  // nullptr: no file
  bool found;
  double w, h;
};

void PrintTo(const SvgCase& c, std::ostream* os) { *os << c.name; }

class LibrarySvgSize : public ::testing::TestWithParam<SvgCase> {};

TEST_P(LibrarySvgSize, ComesFromWidthAndHeightOrTheViewBox) {
  const SvgCase& c = GetParam();
  // The folder is made anew for each case, so in the NoFile row the path really leads to nothing.
  mgtest::TempFolder dir("svg-size");
  auto path = dir / (std::string(c.name) + ".svg");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before readSvgSize opens the file.
  if (c.text) std::ofstream(path) << c.text;
  auto size = Library::readSvgSize(path.string());
  // Fatal, because the size is dereferenced below; rows that expect none stop at the return.
  ASSERT_EQ(size.has_value(), c.found);
  if (!c.found) return;
  EXPECT_DOUBLE_EQ(size->x, c.w);
  EXPECT_DOUBLE_EQ(size->y, c.h);
}

// Some rows guard against a simple text search. PixelUnits puts stroke-width first, so the
// attribute name must match as a whole. AfterALongComment puts a few thousand characters before
// the root, so reading only a short start of the file would miss it. NotWellFormed has both
// numbers but leaves its root open, and gives no size. A percentage is no size by itself, so there
// the viewBox decides: "0 0 64 32" gives 64 by 32.
INSTANTIATE_TEST_SUITE_P(
    Library, LibrarySvgSize,
    ::testing::Values(
        SvgCase{"WidthAndHeight", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"150\" height=\"130\"/>", true, 150,
                130},
        SvgCase{"WidthAndHeightWinOverTheViewBox",
                "<?xml version=\"1.0\"?>\n<svg width=\"150.5\" height=\"130\" viewBox=\"0 0 300 260\"></svg>", true,
                150.5, 130},
        SvgCase{"PixelUnits", "<svg stroke-width=\"3\" width=\"80px\" height=\"60px\"/>", true, 80, 60},
        SvgCase{"SingleQuotes", "<svg width='80' height='60'/>", true, 80, 60},
        SvgCase{"ViewBoxOnly", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 32\"/>", true, 64, 32},
        SvgCase{"ViewBoxWithCommas", "<svg viewBox=\"0,0,64,32\"/>", true, 64, 32},
        SvgCase{"PercentSizeFallsBackToTheViewBox", "<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 64 32\"/>",
                true, 64, 32},
        SvgCase{"TagOverSeveralLines", "<svg\n  xmlns=\"http://www.w3.org/2000/svg\"\n  width=\"20\"\n  height=\"10\">\n</svg>",
                true, 20, 10},
        // The size is read from the root element wherever it starts, not from the file's first bytes.
        SvgCase{"AfterALongComment",
                "<?xml version=\"1.0\"?>\n<!-- " "................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                "................................................................................................"
                " -->\n<svg width=\"33\" height=\"44\"/>",
                true, 33, 44},
        // Only the root element counts: a width on a child says nothing of the drawing's size.
        SvgCase{"NoSize", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>", false,
                0, 0},
        SvgCase{"NotAnSvg", "<html width=\"5\" height=\"5\"/>", false, 0, 0},
        SvgCase{"NotWellFormed", "<svg width=\"5\" height=\"5\">", false, 0, 0},
        SvgCase{"NoFile", nullptr, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Art in subfolders (art/clips/<area>/, art/drawings/<area>/) loads by its name alone; a name
// used by two files is an error naming both, and the first in path order is kept.
TEST(Library, LoadsArtFromSubfoldersAndRefusesTheSameNameTwice) {
  namespace fs = std::filesystem;
  mgtest::TempFolder dir("lb-folders");
  auto write = [&](const std::string& rel, const std::string& text) {
    // An ofstream does not create missing folders, so they come first; create_directories accepts
    // ones that are already there.
    fs::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel) << text;
  };
  // This drawing is 30 by 20 and its rival under still6 is 1 by 1, so the size found later tells
  // which file was kept.
  const std::string leaf = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\" viewBox=\"0 0 30 20\"/>";
  write("art/drawings/lb_top.svg", leaf);
  write("art/drawings/still5/lb_apple.svg", leaf);
  write("art/drawings/still5/deeper/lb_stem.svg", leaf);
  write("art/drawings/still6/lb_apple.svg", "<svg width=\"1\" height=\"1\"/>");
  // The kept clip has 3 frames and its rival 9, for the same reason.
  write("art/clips/still5/lb_still5_stand.clip", "frames 3\nlabel still 1\nplace a drawing lb_apple 1 3\n");
  write("art/clips/still6/lb_still5_stand.clip", "frames 9\n");
  write("art/clips/lb_top_clip.clip", "frames 2\nplace s drawing lb_stem 1 2\n");
  Library& lib = Library::instance();
  // Other tests leave content in the shared library, and a name left there could count as taken or
  // add messages to check().
  lib.clear();
  // load is given the folder that holds art/, not art/ itself.
  auto errors = lib.load(dir.string());
  std::sort(errors.begin(), errors.end());
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], (dir / "art/clips/still6/lb_still5_stand.clip").string() +
                           ":1: clip class \"lb_still5_stand\" is taken by " +
                           (dir / "art/clips/still5/lb_still5_stand.clip").string());
  EXPECT_EQ(errors[1], (dir / "art/drawings/still6/lb_apple.svg").string() +
                           ":1: drawing name \"lb_apple\" is taken by " +
                           (dir / "art/drawings/still5/lb_apple.svg").string());
  ASSERT_TRUE(lib.drawingSize("lb_apple"));
  EXPECT_DOUBLE_EQ(lib.drawingSize("lb_apple")->x, 30);
  // The stored path is that of the kept file, matching the size checked above.
  EXPECT_EQ(lib.drawingPath("lb_apple"), (dir / "art/drawings/still5/lb_apple.svg").string());
  // Two folders down, so the search goes deeper than one level of areas.
  EXPECT_EQ(lib.drawingPath("lb_stem"), (dir / "art/drawings/still5/deeper/lb_stem.svg").string());
  EXPECT_EQ(lib.drawingPath("lb_top"), (dir / "art/drawings/lb_top.svg").string());
  auto stand = lib.definition("lb_still5_stand");
  ASSERT_TRUE(stand);
  EXPECT_EQ(stand->frames, 3);
  EXPECT_EQ(stand->labels.at("still"), 1);
  EXPECT_TRUE(lib.definition("lb_top_clip"));
  // The name is looked for anywhere in the message, since the paths here begin with the temp
  // folder and not with a fixed prefix.
  for (auto& e : lib.check())
    EXPECT_EQ(e.find("lb_"), std::string::npos) << e;  // the drawings named across folders are found
  // Loading the same folder again finds each file where it was, not a second one of its name.
  EXPECT_EQ(lib.load(dir.string()).size(), 2u);
  // The library still holds paths into the temp folder, which goes away with this test, so they
  // are dropped before other tests use the shared instance.
  lib.clear();
}

}  // namespace
