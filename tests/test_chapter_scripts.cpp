// The chapter through the real executable: automation scripts in tests/scripts/ run headless on
// a fresh storage folder, and the slot file they leave behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "script_fixture.h"

namespace fs = std::filesystem;

namespace {

class ChapterScripts : public ScriptFixture {
 protected:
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
};

TEST_F(ChapterScripts, ANewGameStartsAtTheOpeningAndTheBackButtonSaves) {
  EXPECT_EQ(runScript("chapter_new_game.txt"), 0) << file("err.txt");
  EXPECT_EQ(file("out.txt"), "") << "a script answers nothing on standard output";
  EXPECT_EQ(savedGoTo(), "still");
}

TEST_F(ChapterScripts, AResumedGameShowsTheStumpWithTheLadybugFlyingInFromTheRight) {
  writeSlot("still5_from_r");
  EXPECT_EQ(runScript("chapter_resume.txt"), 0) << file("err.txt");
  EXPECT_EQ(savedGoTo(), "still5_from_r");
}

// Arrow taps only: the whole row and up to the tree and back, each flight timed by its formula,
// with a picture of the ladybug leaning mid-flight; the resume point follows her.
TEST_F(ChapterScripts, TheLadybugRoamsTheRowAndTheTreeWithArrowTapsOnly) {
  ASSERT_EQ(runScript("chapter_roam.txt"), 0) << file("err.txt");
  EXPECT_EQ(file("err.txt").find("unknown"), std::string::npos) << file("err.txt");
  EXPECT_EQ(savedGoTo(), "still4");
  EXPECT_EQ(file("roam_mid_flight.png").substr(1, 3), "PNG");
}

TEST_F(ChapterScripts, AnAppleDroppedOnEmptyGroundIsAnsweredWhatAndTheBarOpensAgain) {
  EXPECT_EQ(runScript("inventory_drops.txt"), 0) << file("err.txt");
}

TEST_F(ChapterScripts, TheBarFollowsTheHeldCountsAndItsButtonShowsOnlyWhileSomethingIsHeld) {
  EXPECT_EQ(runScript("inventory_follows_counts.txt"), 0) << file("err.txt");
  EXPECT_EQ(file("inventory_counts.png").substr(1, 3), "PNG");
}

TEST_F(ChapterScripts, ADandelionTappedThreeTimesStopsAtEachStopAndSinksFourSecondsLater) {
  EXPECT_EQ(runScript("dandelion_taps.txt"), 0) << file("err.txt");
}

TEST_F(ChapterScripts, EveryPlaceOfTheChapterCanBeShownAndPictured) {
  ASSERT_EQ(runScript("chapter_screens.txt"), 0) << file("err.txt");
  std::ifstream script(std::string(MG_SOURCE_DIR) + "/tests/scripts/chapter_screens.txt");
  std::map<std::string, std::string> pictures;  // label -> PNG bytes
  std::string line;
  while (std::getline(script, line))
    if (line.rfind("screenshot ", 0) == 0) {
      std::string png = line.substr(11);
      pictures[png.substr(0, png.size() - 4)] = file(png);
    }
  EXPECT_EQ(pictures.size(), 37u);
  for (auto& [label, bytes] : pictures) {
    SCOPED_TRACE(label);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
  }
  // Different places look different: their backgrounds and place drawings differ.
  std::set<std::string> distinct;
  for (const char* label : {"still", "still2", "still3", "still4", "still5", "i_krepsi2", "krepsys_still",
                            "still6", "still7", "still8", "still9", "end_movie"})
    distinct.insert(pictures[label]);
  EXPECT_EQ(distinct.size(), 12u);
}

}  // namespace
