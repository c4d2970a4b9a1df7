// The local settings store: typed values that survive a restart, and files that cannot be read
// are kept rather than replaced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks the store through its file on disk, in a fresh temporary folder for each test. Reopening
// closes every store and opens this one again, so values have to come back from the file rather
// than from memory. The damaged-file test writes the file directly, opens it, and checks that the
// store is empty and the old bytes sit beside it under a "broken-" name. It then makes one change
// and reopens to see that the new store is written.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.make("store");
    mg::Runtime::instance().reset(1, 1'700'000'000'000);
    mg::Files::instance().setStorageDir(dir_.string());
    mg::SettingsStore::closeAll();
    mg::DebugLog::instance().setEcho(false);
  }
  void TearDown() override {
    // Comes before the temporary folder goes, as dir_ is destroyed after TearDown.
    mg::SettingsStore::closeAll();
    mg::DebugLog::instance().setEcho(true);
  }
  static mg::SettingsStore& reopen() {
    mg::SettingsStore::closeAll();  // the app ends and starts again
    return mg::SettingsStore::open("mossGlen");
  }
  fs::path file() const { return dir_ / "mossGlen.store"; }
  int keptAside() const {
    int n = 0;
    // rfind with position 0 matches only at the start of the name, and the comparison adds 1 or 0.
    for (auto& e : fs::directory_iterator(dir_)) n += e.path().filename().string().rfind("mossGlen.store.broken-", 0) == 0;
    return n;
  }
  mgtest::TempFolder dir_;
};

TEST_F(SettingsStoreTest, NumbersAndTextsComeBackAsTheyWereStored) {
  auto& st = mg::SettingsStore::open("mossGlen");
  st.set("currentUserNr", 3.0);
  st.set("ads_first_time", std::string("1700000000123"));
  // In the file a tab parts the fields and a newline ends the entry, so both must survive inside a
  // key or a value.
  st.set("odd key\tname", std::string("a\tb\nc\\d"));
  st.set("local_notification_1_used", std::string("true"));
  auto& again = reopen();
  EXPECT_EQ(again.getNumber("currentUserNr"), 3);
  EXPECT_TRUE(std::holds_alternative<double>(*again.get("currentUserNr")));  // a number stays a number
  EXPECT_EQ(again.getText("ads_first_time"), "1700000000123");
  EXPECT_EQ(again.getText("odd key\tname"), "a\tb\nc\\d");
  EXPECT_EQ(again.getText("local_notification_1_used"), "true");
  again.remove("ads_first_time");
  // Reopening shows that the removal reached the disk.
  EXPECT_FALSE(reopen().has("ads_first_time"));
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsKeptAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    const char* text;
    bool diskError;
  };
  // In the first row one bad line rejects the whole file, even the good line above it. The last
  // row's text is well formed, and only the forced read error makes it fail.
  const Case cases[] = {
      {"garbled", "currentUserNr\tn\t2\nthis is not a store line\n", false},
      {"a number that is not one", "currentUserNr\tn\ttwo\n", false},
      {"a read that fails", "currentUserNr\tn\t2\nsoundsVolume\tn\t0\n", true},
  };
  for (const auto& c : cases) {
    // Clears the files kept by the row before, so that a count of exactly 1 holds for this row.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(file(), std::ios::binary) << c.text;
    // Set before reopening, since opening the store is what reads the file.
    mg::Files::failNextRead(c.diskError);
    auto& st = reopen();
    EXPECT_FALSE(st.has("currentUserNr")) << c.name;
    EXPECT_EQ(keptAside(), 1) << c.name;
    st.set("bgSoundsVolume", 0.0);  // the first change writes a new store beside the kept one
    for (auto& e : fs::directory_iterator(dir_)) {
      if (e.path().filename().string().rfind("mossGlen.store.broken-", 0) != 0) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream kept;
      kept << in.rdbuf();
      EXPECT_EQ(kept.str(), c.text) << c.name;
    }
    EXPECT_EQ(reopen().getNumber("bgSoundsVolume"), 0) << c.name;
  }
  // The switch is static and would otherwise reach beyond this test.
  mg::Files::failNextRead(false);
}

}  // namespace
