// The finale's places through the real executable, with taps and drags only after each script's
// crafted start: the karate beetle's flies and key, and the whole chapter's walkthrough.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "script_fixture.h"

namespace fs = std::filesystem;

namespace {

class FinaleScripts : public ScriptFixture {};

TEST_F(FinaleScripts, TheKeyFliesChaseTheLadybugWhileTheKarateBeetleSleeps) {
  EXPECT_EQ(runScript("karate_beetle.txt"), 0) << file("err.txt");
  expectClean();
}

TEST_F(FinaleScripts, TheStoneWakesTheKarateBeetleWhoFightsTheFliesAndTheKeyIsTaken) {
  EXPECT_EQ(runScript("karate_beetle_stone.txt"), 0) << file("err.txt");
  expectClean();
}

TEST_F(FinaleScripts, TheAppleLaidOnTheStumpIsTakenBackWithATap) {
  EXPECT_EQ(runScript("stump_apple.txt"), 0) << file("err.txt");
  expectClean();
}

TEST_F(FinaleScripts, TheStartledStagBeetleAttacksTheLadybugWhoTakesItsApple) {
  EXPECT_EQ(runScript("stump_beetle.txt"), 0) << file("err.txt");
  expectClean();
}

TEST_F(FinaleScripts, TheStartledStagBeetleFliesBackToTheBananasTheCraneStillOffers) {
  EXPECT_EQ(runScript("stump_beetle_back.txt"), 0) << file("err.txt");
  expectClean();
}

TEST_F(FinaleScripts, TheGearDroppedOnItsPlaceIsFittedAndTheCatapultThrows) {
  EXPECT_EQ(runScript("catapult_gear.txt"), 0) << file("err.txt");
  expectClean();
}

TEST_F(FinaleScripts, TheEndingRunsToTheClosingTextWhoseButtonAsksTheParentalGate) {
  EXPECT_EQ(runScript("ending.txt"), 0) << file("err.txt");
  expectClean();
}

}  // namespace
