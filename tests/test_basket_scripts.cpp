// The picnic basket through the real executable, with taps only: from the lady ladybug's place
// over the meadow into the basket, the lure, the catch, the scare, the apple pulls and out again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "script_fixture.h"

namespace fs = std::filesystem;

namespace {

class BasketScripts : public ScriptFixture {};

TEST_F(BasketScripts, TheLadybugFliesIntoTheBasketWinsTheAppleAndFliesBackToTheMeadow) {
  for (const char* device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    EXPECT_EQ(runScript("basket.txt", device), 0) << file("err.txt");
    std::string err = file("err.txt");
    for (const char* bad : {"unknown", ": no "})
      EXPECT_EQ(err.find(bad), std::string::npos) << bad << " in\n" << err;
    fs::remove_all(dir_ / "storage");
    fs::create_directories(dir_ / "storage");
  }
}

TEST_F(BasketScripts, LeftInTheMiddleOfEachFilmTheRoomComesBackAtRestWithWhatWasWon) {
  EXPECT_EQ(runScript("basket_resume.txt"), 0) << file("err.txt");
}

}  // namespace
