// Save documents on their own: what counts as one, how it is written, and that a failed or
// interrupted write leaves the old file exactly as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/save_document.h"
#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "support/temp_folder.h"

namespace mossglen {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte, so comparisons are byte for byte. A file that cannot be opened
// gives an empty string, which makes a missing file fail the comparisons with old text.
std::string readAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Gives each test a folder of its own and a fresh mark in the log. The log is one instance shared
// by the whole process, so the echo turned off here is turned on again in TearDown for whatever
// tests follow.
class SaveDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.make("save");
    mg::DebugLog::instance().setEcho(false);
    // sinceMark() in a test then returns only what that test logged, not lines left by an earlier
    // one.
    mg::DebugLog::instance().mark();
  }
  void TearDown() override {
    mg::DebugLog::instance().setEcho(true);
  }
  mgtest::TempFolder dir_;
};

const char* kGood = "<data><info playerName=\"Mia\"/><scenes><scene sceneID=\"1_intro\"/></scenes></data>";

TEST_F(SaveDocumentTest, OnlyADataRootWithInfoAndScenesIsASaveDocument) {
  struct Case {
    const char* text;
    bool ok;
    const char* why;  // part of the error
  };
  const Case cases[] = {
      {kGood, true, ""},
      {"<data>\n  <info playerName=\"Mia\"/>\n  <scenes><scene sceneID=\"1_intro\"></scenes>\n</data>", false,
       "line 3"},
      {"", false, "line 1"},
      {"<data><info/><scenes/></data><extra/>", true, ""},  // XML allows no second root, pugixml keeps the first
      {"<save><info/><scenes/></save>", false, "not <data>"},
      {"<data><scenes/></data>", false, "no <info>"},
      {"<data><info/></data>", false, "no <scenes>"},
      {"\xef\xbb\xbf<data><info playerName=\"J\xc3\xbcrgen\"/><scenes/></data>", true, ""},
  };
  for (const auto& c : cases) {
    auto r = parseSaveDocument(c.text);
    EXPECT_EQ(bool(r.doc), c.ok) << c.text << " -> " << r.error;
    if (!c.ok) {
      EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
    }
  }
}

TEST_F(SaveDocumentTest, WritesUtf8WithoutADeclarationAndReadsBackTheSame) {
  auto doc = parseSaveDocument(kGood).doc;
  ASSERT_TRUE(doc);
  setAttr(infoElement(*doc), "playerName", "Mia \xe2\x98\x80 <b>&\"");  // a sun, and markup that stays text
  fs::path file = dir_ / slotFileName(2);
  EXPECT_EQ(file.filename(), "data2.xml");
  ASSERT_TRUE(writeSaveDocument(file.string(), *doc));
  std::string text = readAll(file);
  // rfind with position 0 matches only at the very start, so a byte order mark or any other
  // leading text would fail here.
  EXPECT_EQ(text.rfind("<data", 0), 0u) << text;
  EXPECT_EQ(text.find("<?xml"), std::string::npos);
  // Searches for the raw UTF-8 bytes: a sun written as a numeric character reference would fail.
  // The search stops before <b>, which is escaped in the file.
  EXPECT_NE(text.find("Mia \xe2\x98\x80"), std::string::npos);
  auto again = parseSaveDocument(text);
  ASSERT_TRUE(again.doc);
  EXPECT_EQ(attrText(infoElement(*again.doc), "playerName"), "Mia \xe2\x98\x80 <b>&\"");
  EXPECT_EQ(attrText(sceneElement(*again.doc, "1_intro"), "sceneID"), "1_intro");
  EXPECT_FALSE(sceneElement(*again.doc, "2_outro"));
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(SaveDocumentTest, AnInterruptedOrRefusedWriteKeepsTheOldFileByteForByte) {
  fs::path file = dir_ / "data1.xml";
  const std::string old = "<data>\n<info playerName=\"Old\"/><scenes/></data>\n";
  std::ofstream(file, std::ios::binary) << old;
  auto doc = parseSaveDocument(kGood).doc;

  // Nothing here switches this off again, yet the last write of the test has to succeed.
  mg::Files::failNextWriteAfterTemp(true);
  EXPECT_FALSE(writeSaveDocument(file.string(), *doc));
  EXPECT_EQ(readAll(file), old);
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  EXPECT_NE(mg::DebugLog::instance().sinceMark().find("data1.xml"), std::string::npos);

  // A folder that cannot be written: nothing changes either.
  fs::path locked = dir_ / "locked";
  fs::create_directories(locked);
  std::ofstream(locked / "data1.xml", std::ios::binary) << old;
  // Read and execute stay, so the old file can still be opened and compared; without write
  // permission no file can be created or renamed in the folder.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(locked.c_str(), W_OK) != 0) {  // root may write anyway
    EXPECT_FALSE(writeSaveDocument((locked / "data1.xml").string(), *doc));
    EXPECT_EQ(readAll(locked / "data1.xml"), old);
  }
  // Removing the file inside needs write permission on the folder, so it is given back before any
  // clean-up.
  fs::permissions(locked, fs::perms::owner_all);

  EXPECT_TRUE(writeSaveDocument(file.string(), *doc));
  EXPECT_NE(readAll(file).find("Mia"), std::string::npos);
}

TEST_F(SaveDocumentTest, ABrokenFileIsKeptAsideUnderTheTimeItWasFound) {
  // The second argument is the time in milliseconds that the expected file name ends with, which
  // makes the name predictable.
  mg::Runtime::instance().reset(1, 1'700'000'000'123);
  fs::path file = dir_ / "data3.xml";
  std::ofstream(file, std::ios::binary) << "<data><info";
  std::string aside = keepBrokenAside(file.string());
  EXPECT_EQ(aside, file.string() + ".broken-1700000000123");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(readAll(aside), "<data><info");
}

TEST_F(SaveDocumentTest, OnlyWholeSlotNumbersOneToFourAreSlots) {
  struct Case {
    double stored;
    std::optional<int> slot;
  };
  // 2.5 must be refused, not rounded to 2 or 3. NaN is false in every comparison with a bound, so
  // a check written as "below 1 or above 4" would let it through.
  const Case cases[] = {{1, 1}, {4, 4}, {0, std::nullopt}, {5, std::nullopt}, {2.5, std::nullopt},
                        {-1, std::nullopt}, {std::nan(""), std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(validSlot(c.stored), c.slot) << c.stored;
}

}  // namespace
}  // namespace mossglen
