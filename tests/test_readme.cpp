// The README against the game it describes: every file a run leaves in the storage folder is in
// its list of them, and its automation examples run as written on a fresh folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using gameprocess::readAll;

std::string readme() { return readAll(fs::path(MG_SOURCE_DIR) / "README.md"); }

// The rows of the README's table of storage files, each turned into a pattern: digits and the
// upper-case place-holders (NAME, TIME, PID, XXXXXX) stand for any text.
std::vector<std::regex> storageFilePatterns() {
  std::string text = readme();
  auto at = text.find("Every file the game writes in the storage folder:");
  if (at == std::string::npos) return {};
  std::istringstream rows(text.substr(at));
  std::vector<std::regex> patterns;
  std::string line;
  bool inTable = false;
  while (std::getline(rows, line)) {
    if (line.rfind("|", 0) != 0) {
      if (inTable) break;
      continue;
    }
    inTable = true;
    if (line.rfind("| `", 0) != 0) continue;  // the head and the rule
    std::string cell = line.substr(2, line.find(" |", 2) - 2);
    std::regex tick("`([^`]+)`");
    for (std::sregex_iterator it(cell.begin(), cell.end(), tick), end; it != end; ++it) {
      std::string name = (*it)[1];
      std::string re;
      for (size_t i = 0; i < name.size();) {
        auto upperRun = [&] {
          size_t j = i;
          while (j < name.size() && std::isupper(static_cast<unsigned char>(name[j]))) ++j;
          return j - i;
        };
        if (std::isdigit(static_cast<unsigned char>(name[i]))) {
          re += "[0-9]+";
          while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
        } else if (size_t n = upperRun(); n >= 3) {
          re += ".+";
          i += n;
        } else {
          if (std::string(".+*?()[]{}|^$\\").find(name[i]) != std::string::npos) re += '\\';
          re += name[i++];
        }
      }
      patterns.emplace_back(re);
    }
  }
  return patterns;
}

class Readme : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.make("readme");
  }
  mgtest::TempFolder dir_;
};

TEST_F(Readme, ListsEveryFileTheGameWritesInTheStorageFolder) {
  auto patterns = storageFilePatterns();
  ASSERT_GE(patterns.size(), 5u) << "the README lists the storage files in a table";
  fs::path storage = dir_ / "storage";
  fs::create_directories(storage);
  // A slot that cannot be read (kept aside), a temporary left by a crash (removed at start),
  // a second slot, a chapter played and an exit: every kind of write the game makes.
  std::ofstream(storage / "data1.xml") << "<data><info";
  std::ofstream(storage / "data3.xml.tmp-a1B2c3") << "half";
  auto r = gameprocess::runGame(dir_, "",
                                "wait 30\ntap main/start_screen/butt_player_right\nwait 30\n"
                                "tap main/start_screen/butt_play\nwait 90\napp deactivate\napp activate\n"
                                "wait 10\napp exit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> seen;
  for (auto& entry : fs::directory_iterator(storage)) {
    std::string name = entry.path().filename().string();
    seen.push_back(name);
    bool listed = false;
    for (auto& p : patterns) listed = listed || std::regex_match(name, p);
    EXPECT_TRUE(listed) << name << " is not in the README's list of storage files";
  }
  // The run made what the list is for.
  for (const char* made : {"data1.xml", "data2.xml", "mossGlen.store"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), made), seen.end()) << made;
  EXPECT_NE(std::find_if(seen.begin(), seen.end(), [](auto& n) { return n.rfind("data1.xml.broken-", 0) == 0; }),
            seen.end());
  EXPECT_EQ(std::find(seen.begin(), seen.end(), "data3.xml.tmp-a1B2c3"), seen.end()) << "a crash's temporary goes";
}

// `printf '...' | ./run.sh --headless --storage "$(mktemp -d)"`: the commands are run against the
// built game with a folder of their own, and every one of them is answered "ok".
TEST_F(Readme, ItsAutomationExamplesRunOnAFreshStorageFolder) {
  std::istringstream lines(readme());
  std::string line;
  int examples = 0;
  while (std::getline(lines, line)) {
    if (line.find("| ./run.sh") == std::string::npos) continue;
    SCOPED_TRACE(line);
    ++examples;
    EXPECT_NE(line.find("--storage \"$(mktemp -d)\""), std::string::npos) << "an example needs a fresh folder";
    auto open = line.find("printf '");
    ASSERT_NE(open, std::string::npos);
    auto close = line.find('\'', open + 8);
    ASSERT_NE(close, std::string::npos);
    std::string commands = line.substr(open + 8, close - open - 8);
    std::string input;
    for (size_t i = 0; i < commands.size(); ++i) {
      if (commands.compare(i, 2, "\\n") == 0) {
        input += '\n';
        ++i;
      } else {
        input += commands[i];
      }
    }
    std::string options = line.substr(line.find("| ./run.sh") + 10);
    options = options.substr(0, options.find("--storage"));
    fs::remove_all(dir_);
    auto r = gameprocess::runGame(dir_, options, input);
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream answers(r.out);
    std::string answer;
    int count = 0;
    while (std::getline(answers, answer)) {
      ++count;
      EXPECT_EQ(answer.rfind("ok", 0), 0u) << answer;
    }
    EXPECT_EQ(count, std::count(input.begin(), input.end(), '\n'));
  }
  EXPECT_GE(examples, 1);
}

}  // namespace
