// The automation scripts in tests/scripts run through the real executable on a fresh storage
// folder; afterwards the files on disk are checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game_process.h"

namespace {

namespace fs = std::filesystem;

using gameprocess::GameRun;
using gameprocess::readAll;

class Scripts : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mossglen-scripts-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "storage");
  }
  void TearDown() override { fs::remove_all(dir_); }

  GameRun game(const std::string& args, const std::string& input = "") {
    return gameprocess::runGame(dir_, args, input);
  }
  GameRun script(const std::string& name) {
    return game("--script " + std::string(MG_SOURCE_DIR) + "/tests/scripts/" + name);
  }
  fs::path storage() const { return dir_ / "storage"; }
  std::string slot(int n) const { return readAll(storage() / ("data" + std::to_string(n) + ".xml")); }
  std::string store() const { return readAll(storage() / "mossGlen.store"); }

  fs::path dir_;
};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

TEST_F(Scripts, TheSecondBackEndsTheAppAndTheSlotsAreOnDisk) {
  GameRun r = script("shell_back_exits.txt");
  EXPECT_EQ(r.status, 0) << r.err;  // the line after the second Back would fail
  EXPECT_NE(slot(1).find("playerName=\"Player 1\""), std::string::npos);
  EXPECT_NE(slot(2).find("playerName=\"Player 2\""), std::string::npos);
  EXPECT_EQ(slot(2).find("<?xml"), std::string::npos);
  EXPECT_FALSE(fs::exists(storage() / "data3.xml"));
  EXPECT_NE(store().find("currentUserNr\tn\t2"), std::string::npos);
  EXPECT_EQ(r.err.find("ERROR: AddressSanitizer"), std::string::npos) << r.err;
}

TEST_F(Scripts, UnderAutomationTheEndingBackIsAnsweredOkEnded) {
  GameRun r = game("--automation", "wait 1s\nkey back\nkey back\nget slot\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines(r.out), (std::vector<std::string>{"ok", "ok", "ok ended"}));
}

TEST_F(Scripts, TheStartScreenTourRenamesRestartsTogglesAndExits) {
  GameRun r = script("start_screen_tour.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(slot(2).find("playerName=\"Mia\""), std::string::npos);
  std::string three = slot(3);
  EXPECT_NE(three.find("playerName=\"Player 3\""), std::string::npos);
  EXPECT_EQ(three.find("bug_awakened"), std::string::npos);  // restarted from the default document
  EXPECT_NE(three.find("tree_kablys=\"2\""), std::string::npos);
  EXPECT_NE(store().find("currentUserNr\tn\t3"), std::string::npos);
  EXPECT_NE(store().find("soundsVolume\tn\t1"), std::string::npos);
  EXPECT_NE(store().find("bgSoundsVolume\tn\t1"), std::string::npos);
  EXPECT_NE(r.err.find("open URL https://mossglen.example/"), std::string::npos);
}

}  // namespace
