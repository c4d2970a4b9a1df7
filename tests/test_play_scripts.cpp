// The chapter played through the real executable by the automation scripts of tests/scripts/,
// with taps and drags only after each script's crafted start: the opening, the row of places, the
// basket, the machines, the finale and the whole walkthrough. One row a script: where it starts,
// on which devices, and what is checked beyond its own `expect` lines. Each run starts on an
// empty storage folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "app/progress.h"
#include "script_fixture.h"

namespace fs = std::filesystem;

namespace {

class PlayScripts;

struct PlayScript {
  const char* name;    // the test's name
  const char* script;  // in tests/scripts/
  const char* shows;   // what a passing run shows
  std::vector<const char*> devices = {"desktop"};
  bool clean = false;     // nothing in the debug output that a sanitizer or a broken reference wrote
  bool mustPass = false;  // the checks after the run need it to have played to its end
  std::function<void(PlayScripts&)> before = {};
  std::function<void(PlayScripts&)> after = {};
};

class PlayScripts : public ScriptFixture, public ::testing::WithParamInterface<PlayScript> {
 public:
  // A slot file as a player who left at this location would have it.
  void writeSlot(const std::string& goTo) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((std::string(MG_BINARY_DIR) + "/defaultData.xml").c_str()));
    doc.child("data").child("info").attribute("goTo").set_value(goTo.c_str());
    ASSERT_TRUE(doc.save_file((dir_ / "storage" / "data1.xml").c_str()));
  }
  std::string savedGoTo() {
    pugi::xml_document doc;
    if (!doc.load_file((dir_ / "storage" / "data1.xml").c_str())) return "<no slot file>";
    return doc.child("data").child("info").attribute("goTo").value();
  }
  void expectNotIn(const char* what) {
    const std::string err = file("err.txt");
    EXPECT_EQ(err.find(what), std::string::npos) << what << " in\n" << err;
  }
  using ScriptFixture::expectClean;
  using ScriptFixture::file;
};

void PrintTo(const PlayScript& s, std::ostream* os) { *os << s.script; }

// Every picture a script takes is a PNG, and different places look different.
void chapterScreensArePictures(PlayScripts& t) {
  std::ifstream script(std::string(MG_SOURCE_DIR) + "/tests/scripts/chapter_screens.txt");
  std::map<std::string, std::string> pictures;  // label -> PNG bytes
  std::string line;
  while (std::getline(script, line))
    if (line.rfind("screenshot ", 0) == 0) {
      std::string png = line.substr(11);
      pictures[png.substr(0, png.size() - 4)] = t.file(png);
    }
  EXPECT_EQ(pictures.size(), 37u);
  for (auto& [label, bytes] : pictures) {
    SCOPED_TRACE(label);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
  }
  // Their backgrounds and place drawings differ.
  std::set<std::string> distinct;
  for (const char* label : {"still", "still2", "still3", "still4", "still5", "i_krepsi2", "krepsys_still", "still6",
                            "still7", "still8", "still9", "end_movie"})
    distinct.insert(pictures[label]);
  EXPECT_EQ(distinct.size(), 12u);
}

// Every milestone of the ladder has its well-done once on the way.
void everyMilestoneIsCelebratedOnce(PlayScripts& t) {
  const std::string err = t.file("err.txt");
  for (mossglen::Attr m : mossglen::kMilestones) {
    const std::string line = std::string("Milestone reached: ") + mossglen::name(m) + "\n";
    int n = 0;
    for (size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1)) ++n;
    EXPECT_EQ(n, 1) << line;
  }
}

const std::vector<const char*> kBoth = {"desktop", "phone"};

// clang-format off
const PlayScript kScripts[] = {
  // The opening.
  {"OpeningNewGame", "opening_new_game.txt", "a new player wakes the ladybug, flies to the lady and meets her",
   kBoth, false, false, {}, [](PlayScripts& t) { t.expectNotIn("unknown"); }},
  {"LadyApple", "lady_apple.txt", "the apple brought to the lady makes her ask for a pineapple"},
  {"OpeningResume", "opening_resume.txt", "films left half-way resume at their saved labels and go on as the table says"},
  {"ChapterWalkthrough", "chapter_walkthrough.txt", "the whole chapter plays to the end",
   {"desktop"}, false, false, {}, everyMilestoneIsCelebratedOnce},
  // The row of places and the bars.
  {"ChapterNewGame", "chapter_new_game.txt", "a new game starts at the opening and the Back button saves",
   {"desktop"}, false, false, {}, [](PlayScripts& t) {
     EXPECT_EQ(t.file("out.txt"), "") << "a script answers nothing on standard output";
     EXPECT_EQ(t.savedGoTo(), "still");
   }},
  {"ChapterResume", "chapter_resume.txt", "a resumed game shows the stump with the ladybug flying in from the right",
   {"desktop"}, false, false, [](PlayScripts& t) { t.writeSlot("still5_from_r"); },
   [](PlayScripts& t) { EXPECT_EQ(t.savedGoTo(), "still5_from_r"); }},
  {"ChapterRoam", "chapter_roam.txt",
   "arrow taps only: the whole row, up to the tree and back, each flight timed by its formula, a picture mid-flight; "
   "the resume point follows her",
   {"desktop"}, false, true, {}, [](PlayScripts& t) {
     t.expectNotIn("unknown");
     EXPECT_EQ(t.savedGoTo(), "still4");
     EXPECT_EQ(t.file("roam_mid_flight.png").substr(1, 3), "PNG");
   }},
  {"InventoryDrops", "inventory_drops.txt", "an apple dropped on empty ground is answered \"what\" and the bar opens again"},
  {"InventoryFollowsCounts", "inventory_follows_counts.txt",
   "the bar follows the held counts and its button shows only while something is held",
   {"desktop"}, false, false, {}, [](PlayScripts& t) { EXPECT_EQ(t.file("inventory_counts.png").substr(1, 3), "PNG"); }},
  {"DandelionTaps", "dandelion_taps.txt", "a dandelion tapped three times stops at each stop and sinks four seconds later"},
  {"ChapterScreens", "chapter_screens.txt", "every place of the chapter can be shown and pictured",
   {"desktop"}, false, true, {}, chapterScreensArePictures},
  // The basket.
  {"Basket", "basket.txt", "the ladybug flies into the basket, wins the apple and flies back to the meadow",
   kBoth, false, false, {}, [](PlayScripts& t) { t.expectNotIn("unknown"); t.expectNotIn(": no "); }},
  {"BasketResume", "basket_resume.txt", "left in the middle of each film the room comes back at rest with what was won"},
  // The machines.
  {"CraneStoneWeak", "crane_stone_weak.txt", "the weak stone strikes the beetle on the bananas while the dandelions stay low",
   {"desktop"}, true},
  {"CraneStoneStrong", "crane_stone_strong.txt",
   "the strong stone glanced off the first dandelion sends the beetle to the apple on the stump", {"desktop"}, true},
  {"TreeFlagCrane", "tree_flag_crane.txt",
   "a flag in the cabinet sends the crane down and the gear is taken from its hook (dragged with the mouse and a finger)",
   kBoth, true},
  {"TreeKey", "tree_key.txt", "the key opens the cabinet and the spare flag is taken", kBoth, true},
  // The finale.
  {"KarateBeetle", "karate_beetle.txt", "the key flies chase the ladybug while the karate beetle sleeps", {"desktop"}, true},
  {"KarateBeetleStone", "karate_beetle_stone.txt",
   "the stone wakes the karate beetle, who fights the flies, and the key is taken", {"desktop"}, true},
  {"StumpApple", "stump_apple.txt", "the apple laid on the stump is taken back with a tap", {"desktop"}, true},
  {"StumpBeetle", "stump_beetle.txt", "the startled stag beetle attacks the ladybug, who takes its apple", {"desktop"}, true},
  {"StumpBeetleBack", "stump_beetle_back.txt", "the startled stag beetle flies back to the bananas the crane still offers",
   {"desktop"}, true},
  {"CatapultGear", "catapult_gear.txt", "the gear dropped on its place is fitted and the catapult throws", {"desktop"}, true},
  {"Ending", "ending.txt", "the ending runs to the closing text, whose button asks the parental gate", {"desktop"}, true},
};
// clang-format on

TEST_P(PlayScripts, PlaysToItsEnd) {
  const PlayScript& s = GetParam();
  SCOPED_TRACE(s.shows);
  for (const char* device : s.devices) {
    SCOPED_TRACE(device);
    freshStorage();
    if (s.before) s.before(*this);
    int status = runScript(s.script, device);
    EXPECT_EQ(status, 0) << file("err.txt");
    if (s.mustPass && status != 0) return;
    if (s.clean) expectClean();
    if (s.after) s.after(*this);
  }
}

INSTANTIATE_TEST_SUITE_P(Chapter, PlayScripts, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<PlayScript>& info) { return std::string(info.param.name); });

// Every script of the chapter has its row (the shell's scripts are run by test_scripts.cpp and
// test_reminders.cpp).
TEST(PlayScriptTable, EveryChapterScriptHasARow) {
  std::set<std::string> rows;
  for (const PlayScript& s : kScripts) rows.insert(s.script);
  const std::set<std::string> elsewhere = {"hints_allowance.txt", "hints_reminders.txt", "parental_gate.txt",
                                           "start_screen_tour.txt"};
  for (auto& e : fs::directory_iterator(fs::path(MG_SOURCE_DIR) / "tests" / "scripts")) {
    std::string name = e.path().filename().string();
    if (name.rfind("shell_", 0) == 0 || elsewhere.count(name)) continue;
    EXPECT_TRUE(rows.count(name)) << name << " is run by no test";
  }
}

}  // namespace
