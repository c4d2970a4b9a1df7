// The storage folder under pressure: writers that race on one file, names blocked by folders,
// leftovers of writes cut short, and a second game process on the same folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "game_process.h"
#include "platform/debug_log.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using gameprocess::readAll;

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.make("storage");
    mg::DebugLog::instance().setEcho(false);
    mg::DebugLog::instance().mark();
  }
  void TearDown() override {
    mg::DebugLog::instance().setEcho(true);
  }
  // Names in the folder that start with `prefix`, other than `except`.
  int namesStartingWith(const std::string& prefix, const std::string& except = "") const {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir_)) {
      std::string name = e.path().filename().string();
      n += name.rfind(prefix, 0) == 0 && name != except;
    }
    return n;
  }
  static bool logged(const std::string& text) {
    return mg::DebugLog::instance().sinceMark().find(text) != std::string::npos;
  }
  mgtest::TempFolder dir_;
};

TEST_F(StorageTest, TwoWritersOfOneFileNeverLeaveItEmptyTornOrReportAFalseFailure) {
  // Two processes saving one slot shared the fixed temporary name: one emptied the other's
  // temporary before its rename, so the file was empty for a moment and a rename "failed".
  const std::string file = (dir_ / "data1.xml").string();
  const std::string a(8192, 'a'), b(8192, 'b');
  ASSERT_TRUE(mg::Files::writeAtomic(file, a));
  std::atomic<bool> done{false};
  std::atomic<int> failures{0}, bad{0}, reads{0};
  auto writer = [&](const std::string& text) {
    for (int i = 0; i < 300; ++i)
      if (!mg::Files::writeAtomic(file, text)) ++failures;
  };
  std::thread reader([&] {
    while (!done) {
      std::ifstream in(file, std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      std::string got = ss.str();
      if (got != a && got != b) ++bad;
      ++reads;
    }
  });
  std::thread w1(writer, a), w2(writer, b);
  w1.join();
  w2.join();
  done = true;
  reader.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(bad, 0) << "of " << reads << " reads";
  EXPECT_EQ(namesStartingWith("data1.xml", "data1.xml"), 0);  // no temporary left behind
}

TEST_F(StorageTest, AFolderOnTheOldTemporaryNameBlocksNoSaveAndFailuresNameTheirCause) {
  const fs::path file = dir_ / "data1.xml";
  fs::create_directories(dir_ / "data1.xml.tmp");
  EXPECT_TRUE(mg::Files::writeAtomic(file.string(), "<data/>"));
  EXPECT_EQ(readAll(file), "<data/>");
  EXPECT_TRUE(mg::Files::writeAtomic(file.string(), "<data>2</data>"));
  EXPECT_EQ(readAll(file), "<data>2</data>");
  // A temporary that cannot be made says so, with the folder's own reason.
  EXPECT_FALSE(mg::Files::writeAtomic((dir_ / "no-such-folder" / "data1.xml").string(), "x"));
  EXPECT_TRUE(logged("cannot create a temporary file beside it"));
  EXPECT_TRUE(logged("No such file or directory"));
  // A folder where the file itself should be: the rename fails and names both names.
  fs::create_directories(dir_ / "data2.xml" / "inside");
  mg::DebugLog::instance().mark();
  EXPECT_FALSE(mg::Files::writeAtomic((dir_ / "data2.xml").string(), "x"));
  EXPECT_TRUE(logged("cannot replace " + (dir_ / "data2.xml").string() + " with " + (dir_ / "data2.xml.tmp-").string()));
  EXPECT_EQ(namesStartingWith("data2.xml.tmp-"), 0);
}

TEST_F(StorageTest, TheLeftoversOfCutShortWritesAreRemovedAndNothingElse) {
  for (const char* name : {"data1.xml.tmp-a1B2c3", "mossGlen.store.tmp-zzzzzz", "data1.xml", "data1.xml.tmp",
                           "data1.xml.tmp-toolongname", "data2.xml.broken-1700000000000"})
    std::ofstream(dir_ / name) << "x";
  fs::create_directories(dir_ / "data3.xml.tmp-folder");
  mg::Files::removeStaleTemporaries(dir_.string());
  for (const char* gone : {"data1.xml.tmp-a1B2c3", "mossGlen.store.tmp-zzzzzz"}) EXPECT_FALSE(fs::exists(dir_ / gone)) << gone;
  for (const char* kept : {"data1.xml", "data1.xml.tmp", "data1.xml.tmp-toolongname", "data2.xml.broken-1700000000000",
                           "data3.xml.tmp-folder"})
    EXPECT_TRUE(fs::exists(dir_ / kept)) << kept;
}

TEST_F(StorageTest, OneFolderIsHeldByOneProcessAtATime) {
  std::string error;
  int first = mg::Files::lockFolder(dir_.string(), error);
  ASSERT_GE(first, 0) << error;
  int second = mg::Files::lockFolder(dir_.string(), error);
  EXPECT_LT(second, 0);
  EXPECT_NE(error.find("in use by another Mossglen"), std::string::npos) << error;
  // Nothing removed from the folder frees it: the lock is not on a file in it.
  std::ofstream(dir_ / "mossglen.lock") << "";
  for (auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
  int emptied = mg::Files::lockFolder(dir_.string(), error);
  EXPECT_LT(emptied, 0) << "the emptied folder was taken by a second holder";
  mg::Files::unlockFolder(emptied);
  mg::Files::unlockFolder(first);
  int again = mg::Files::lockFolder(dir_.string(), error);
  EXPECT_GE(again, 0) << error;
  mg::Files::unlockFolder(again);
}

TEST_F(StorageTest, ASecondGameOnTheSameFolderStopsWithAMessageAndTouchesNothing) {
  // The first game reads its commands from a pipe that this test holds open: it runs until the
  // pipe is closed.
  const fs::path first = dir_ / "first";
  fs::create_directories(first / "storage");
  const fs::path in = first / "in.fifo", out = first / "out.txt";
  ASSERT_EQ(::mkfifo(in.c_str(), 0600), 0);
  std::string cmd = "(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(MG_BINARY_DIR) +
                    "/mossglen --headless --automation --install " + MG_BINARY_DIR + " --storage " +
                    (first / "storage").string() + " < " + in.string() + " > " + out.string() +
                    " 2>/dev/null; echo done > " + (first / "ended").string() + ") &";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Bounded waits for what the other process does, never a guess at how long it takes.
  auto waitFor = [](const std::function<bool()>& done) {
    for (int i = 0; i < 1500; ++i, ::usleep(10000))
      if (done()) return true;
    return false;
  };
  int feed = -1;
  ASSERT_TRUE(waitFor([&] { return (feed = ::open(in.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; }));
  ASSERT_EQ(::write(feed, "wait 1\n", 7), 7);
  // Once it has answered a command, it holds the folder and has made its start.
  ASSERT_TRUE(waitFor([&] { return gameprocess::readAll(out).rfind("ok", 0) == 0; }));
  auto held = [&] {
    std::string error;
    int probe = mg::Files::lockFolder((first / "storage").string(), error);
    mg::Files::unlockFolder(probe);
    return probe < 0;
  };
  ASSERT_TRUE(held());
  // Whatever is removed from the folder meanwhile, it stays the first game's.
  for (auto& entry : fs::directory_iterator(first / "storage")) fs::remove_all(entry.path());
  std::string script = (dir_ / "second.txt").string();
  std::ofstream(script) << "wait 60\n";
  gameprocess::GameRun second = gameprocess::runGame(first, "--script " + script);
  EXPECT_EQ(second.status, 3);
  EXPECT_NE(second.err.find("in use by another Mossglen"), std::string::npos) << second.err;
  ::close(feed);  // the first game's input ends, and with it the game
  EXPECT_TRUE(waitFor([&] { return fs::exists(first / "ended"); }));
  // Once the first has ended, the folder is free again.
  gameprocess::GameRun third = gameprocess::runGame(first, "--script " + script);
  EXPECT_EQ(third.status, 0) << third.err;
}

}  // namespace
