// The outside-service clients' guards and the plain file reads they and the saves rely on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs tables of addresses through the address functions and then through Services::openUrl, with
// the runtime's openUrl hook replaced by one that records what it is handed. Both the recorded
// address and the debug log written since the last mark are compared with the row. The runtime is
// reset before the hook is set, and the hook is cleared at the end. The file-read test works on
// real files in a temporary folder and separates an empty text from no result.
TEST(Services, OnlyWebAndMailAddressesAreOpened) {
  struct Case {
    const char* address;
    bool opens;
  };
  const Case cases[] = {
      {"https://mossglen.example/", true},
      {"HTTP://mossglen.example/a?b=c", true},
      {"mailto:hello@mossglen.example", true},
      {"", false},                           // a link setting that is missing
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"javascript:alert(1)", false},
      {"https://mossglen.example/ --help", false},  // no spaces: one address, not arguments
      {"https://mossglen.example/\n", false},
  };
  mg::Runtime::instance().reset();
  auto& services = mg::Services::instance();
  services.reset();
  std::string opened;
  mg::Runtime::instance().hooks().openUrl = [&](const std::string& a) { opened = a; };
  for (const auto& c : cases) {
    EXPECT_EQ(mg::isOpenableAddress(c.address), c.opens) << c.address;
    // A marker no row uses: a refused address leaves it in place, and the address of the row
    // before cannot pass for this one's.
    opened = "-";
    mg::DebugLog::instance().mark();
    services.openUrl(c.address);
    EXPECT_EQ(opened, c.opens ? std::string(c.address) : "-") << c.address;
    if (!c.opens) {
      EXPECT_NE(mg::DebugLog::instance().sinceMark().find("not opening"), std::string::npos);
    }
  }
  // The lambda holds a reference to the local string, and the runtime outlives this test.
  mg::Runtime::instance().hooks().openUrl = nullptr;
}

// What reaches the system's opener is a plain URL: a link setting holding shell metacharacters,
// quotes or bidirectional controls goes as percent-escapes, and a plain one goes as it is.
TEST(Services, AnAddressGoesToTheOpenerAsAPlainUrl) {
  struct Case {
    const char* address;
    const char* handed;
  };
  // Escapes already present stay single: %20 does not become %2520. Text outside ASCII is escaped
  // byte by byte in UTF-8, so U+202E gives %E2%80%AE.
  const Case cases[] = {
      {"https://mossglen.example/a/b?c=1&d=%20e#f", "https://mossglen.example/a/b?c=1&d=%20e#f"},
      {"mailto:hello@mossglen.example?subject=Hi+there", "mailto:hello@mossglen.example?subject=Hi+there"},
      {"https://mossglen.example/$(reboot)`id`;ls|sh", "https://mossglen.example/%24%28reboot%29%60id%60%3Bls%7Csh"},
      {"https://mossglen.example/'\"<>\\{}^!*", "https://mossglen.example/%27%22%3C%3E%5C%7B%7D%5E%21%2A"},
      {"https://mossglen.example/\u202Egpj.exe", "https://mossglen.example/%E2%80%AEgpj.exe"},  // right-to-left override
      {"https://m\u00f6ssglen.example/", "https://m%C3%B6ssglen.example/"},
  };
  mg::Runtime::instance().reset();
  auto& services = mg::Services::instance();
  services.reset();
  std::string opened;
  mg::Runtime::instance().hooks().openUrl = [&](const std::string& a) { opened = a; };
  for (const auto& c : cases) {
    EXPECT_EQ(mg::plainUrl(c.address), c.handed) << c.address;
    mg::DebugLog::instance().mark();
    services.openUrl(c.address);
    EXPECT_EQ(opened, c.handed) << c.address;
    // The log must show the escaped form too, not the raw address.
    EXPECT_NE(mg::DebugLog::instance().sinceMark().find(std::string("open URL ") + c.handed), std::string::npos);
  }
  mg::Runtime::instance().hooks().openUrl = nullptr;
}

TEST(Files, AReadGivesTheWholeFileOrNothing) {
  mgtest::TempFolder dir("files");
  fs::create_directories(dir / "a folder");
  std::string big(200000, 'x');
  // One differing byte deep inside shows up a read that is cut short or puts its pieces together
  // wrongly.
  big[123456] = 'y';
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read.
  std::ofstream(dir / "big.txt", std::ios::binary) << big;
  std::ofstream(dir / "empty.txt", std::ios::binary);
  EXPECT_EQ(mg::Files::read((dir / "big.txt").string()), big);
  // An empty optional does not equal "", so this passes only when the read succeeded.
  EXPECT_EQ(mg::Files::read((dir / "empty.txt").string()), "");
  EXPECT_FALSE(mg::Files::read((dir / "a folder").string()));  // not an empty text
  EXPECT_FALSE(mg::Files::read((dir / "missing.txt").string()));
}

}  // namespace
