// The opening through the real executable, with taps and drags only: a new game from the sleeping
// ladybug to the lady, the apple brought to the lady, the films resumed at their saved labels,
// and the start of the whole chapter's walkthrough.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "script_fixture.h"

namespace fs = std::filesystem;

namespace {

class OpeningScripts : public ScriptFixture {};

TEST_F(OpeningScripts, ANewPlayerWakesTheLadybugFliesToTheLadyAndMeetsHer) {
  for (const char* device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    EXPECT_EQ(runScript("opening_new_game.txt", device), 0) << file("err.txt");
    EXPECT_EQ(file("err.txt").find("unknown"), std::string::npos) << file("err.txt");
    fs::remove_all(dir_ / "storage");
    fs::create_directories(dir_ / "storage");
  }
}

TEST_F(OpeningScripts, TheAppleBroughtToTheLadyMakesHerAskForAPineapple) {
  EXPECT_EQ(runScript("lady_apple.txt"), 0) << file("err.txt");
}

TEST_F(OpeningScripts, FilmsLeftHalfWayResumeAtTheirSavedLabelsAndGoOnAsTheTableSays) {
  EXPECT_EQ(runScript("opening_resume.txt"), 0) << file("err.txt");
}

TEST_F(OpeningScripts, TheChapterWalkthroughPlaysThroughTheOpening) {
  EXPECT_EQ(runScript("chapter_walkthrough.txt"), 0) << file("err.txt");
}

}  // namespace
