// The opening through the real executable, with taps and drags only: a new game from the sleeping
// ladybug to the lady, the apple brought to the lady, the films resumed at their saved labels,
// and the whole chapter's walkthrough with its well-dones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "app/progress.h"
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

// It plays on to the end, and every milestone of the ladder has its well-done once on the way.
TEST_F(OpeningScripts, TheChapterWalkthroughPlaysThroughTheOpening) {
  EXPECT_EQ(runScript("chapter_walkthrough.txt"), 0) << file("err.txt");
  const std::string err = file("err.txt");
  for (mossglen::Attr m : mossglen::kMilestones) {
    const std::string line = std::string("Milestone reached: ") + mossglen::name(m) + "\n";
    int n = 0;
    for (size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1)) ++n;
    EXPECT_EQ(n, 1) << line;
  }
}

}  // namespace
