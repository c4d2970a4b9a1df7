// The install is read only through its reader and listed only by its index, as a phone's package
// must be: the game plays its start screen and enters the chapter from an install that is no
// folder at all, served from memory by a reader that knows only what the index names.
#include <mutex>
#include <set>

#include "platform/install_files.h"
#include "platform/library.h"
#include "platform/media_hooks.h"
#include "platform/render_service.h"
#include "test_chapter_support.h"
#include "support/temp_folder.h"

namespace mossglen {
namespace {

namespace fs = std::filesystem;
using chaptertest::ChapterFixture;
using chaptertest::Launch;

// Where the install seems to be: no such folder exists, so a folder scan finds nothing there and
// a plain read of any of its files fails.
const std::string kNowhere = "/nonexistent/mossglen-install-in-memory";

std::string plainRead(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class MemoryInstall : public ChapterFixture {
 protected:
  void SetUp() override {
    ASSERT_FALSE(fs::exists(kNowhere));
    fs::path built = MG_BINARY_DIR;
    ASSERT_TRUE(fs::is_regular_file(built / mg::kInstallIndex)) << "the copy step writes the index";
    std::string indexText = plainRead(built / mg::kInstallIndex);
    index_ = mg::InstallIndex::parse(indexText);
    files_[kNowhere + "/" + mg::kInstallIndex] = indexText;
    for (const std::string& rel : index_.files()) files_[kNowhere + "/" + rel] = plainRead(built / rel);
    saved_ = mg::mediaHooks().readInstallFile;
    // The reads come from the sound and drawing workers too.
    mg::mediaHooks().readInstallFile = [this](const std::string& path) -> std::optional<std::string> {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = files_.find(path);
      if (it == files_.end()) {
        missed_.insert(path);
        return std::nullopt;
      }
      served_.insert(path.substr(kNowhere.size() + 1));
      return it->second;
    };
  }
  void TearDown() override {
    mg::mediaHooks().readInstallFile = saved_;
    ChapterFixture::TearDown();
    // The next test of this process finds the built install's fonts and art again.
    mg::installTextMeasurer(MG_BINARY_DIR);
  }

  std::set<std::string> served() {
    std::lock_guard<std::mutex> lock(mutex_);
    return served_;
  }
  std::set<std::string> missed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return missed_;
  }
  size_t servedUnder(const std::string& folder, const std::string& ext) {
    size_t n = 0;
    for (auto& p : served()) n += p.rfind(folder + "/", 0) == 0 && p.size() > ext.size() && p.ends_with(ext);
    return n;
  }

  mg::InstallIndex index_;
  std::map<std::string, std::string> files_;
  std::function<std::optional<std::string>(const std::string&)> saved_;
  std::mutex mutex_;
  std::set<std::string> served_, missed_;
};

TEST_F(MemoryInstall, TheStartScreenAndTheChapterPlayFromAnInstallThatIsNoFolder) {
  ASSERT_TRUE(mg::installTextMeasurer(kNowhere)) << "the fonts come through the reader";
  mg::installHeadlessScreenshots();
  Launch l;
  l.installDir = kNowhere;
  launch(l);
  EXPECT_TRUE(mg::Library::instance().check().empty());
  EXPECT_EQ(get("exists main/start_screen/butt_play"), "true");
  fs::path shots = dir_ / "shots";
  fs::create_directories(shots);
  ok("screenshot " + (shots / "start.png").string());

  play();
  EXPECT_EQ(get("label @layer"), "still");
  EXPECT_EQ(get("paused"), "false");
  ok("screenshot " + (shots / "chapter.png").string());

  EXPECT_TRUE(missed().empty()) << "asked for what the index does not name: " << *missed().begin();
  // Every definition and every drawing's size came through the reader, and the rest of what the
  // run needs: the fonts, the settings, the new player's document, the sounds.
  EXPECT_EQ(servedUnder("art/clips", ".clip"), index_.under("art/clips", ".clip").size());
  EXPECT_EQ(servedUnder("art/drawings", ".svg"), index_.under("art/drawings", ".svg").size());
  EXPECT_GE(servedUnder("data/sounds", ".mp3"), 71u) << "the chapter's sounds";
  for (const char* file : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf", "settings.ini", "defaultData.xml"})
    EXPECT_TRUE(served().count(file)) << file;
  for (const char* fault : {"not found", "cannot read", "file not exist", "cannot decode"})
    EXPECT_EQ(logged().find(fault), std::string::npos) << logged();
  // The pictures were drawn: the start screen is not one plain colour.
  std::string png = plainRead(shots / "start.png");
  EXPECT_GT(png.size(), 20000u);
}

// The index the copy step writes names every file the built install holds, and nothing else.
TEST(InstallIndex, TheBuiltIndexNamesEveryFileOfTheInstall) {
  fs::path built = MG_BINARY_DIR;
  mg::InstallIndex index = mg::InstallIndex::parse(plainRead(built / mg::kInstallIndex));
  std::set<std::string> onDisk;
  for (const char* folder : {"art", "data", "fonts", "pushres"})
    for (auto& e : fs::recursive_directory_iterator(built / folder))
      if (e.is_regular_file()) onDisk.insert(fs::relative(e.path(), built).generic_string());
  for (const char* file : {"defaultData.xml", "settings.ini"}) onDisk.insert(file);
  EXPECT_EQ(std::set<std::string>(index.files().begin(), index.files().end()), onDisk);
}

// What the index's text may hold, and what the lists of it give.
TEST(InstallIndex, ParsesPathsSkipsCommentsAndListsAFolderInPathOrder) {
  mg::InstallIndex index = mg::InstallIndex::parse(
      "# head\n"
      "art/clips/b.clip\r\n"
      "\n"
      "art/clips/a-b/c.clip\n"
      "art/clips/a/d.clip\n"
      "art/clips/notes.txt\n"
      "art/clipsx/e.clip\n"
      "art/clips/b.clip\n"
      "defaultData.xml\n");
  EXPECT_EQ(index.under("art/clips", ".clip"),
            (std::vector<std::string>{"art/clips/a/d.clip", "art/clips/a-b/c.clip", "art/clips/b.clip"}));
  EXPECT_TRUE(index.has("defaultData.xml"));
  EXPECT_FALSE(index.has("# head"));
  EXPECT_FALSE(index.has("art/clips"));
  EXPECT_EQ(index.files().size(), 6u) << "the twice-named file once";
}

// A folder without an index (a checkout, a test's own folder) is listed by what it holds.
TEST(InstallIndex, AFolderWithoutAnIndexIsListedByWhatItHolds) {
  mgtest::TempFolder dir("index");
  fs::create_directories(dir / "art/clips/sub");
  std::ofstream(dir / "art/clips/sub/x.clip") << "x";
  std::ofstream(dir / "defaultData.xml") << "<data/>";
  mg::InstallIndex index = mg::InstallIndex::of(dir.string());
  EXPECT_EQ(index.files(), (std::vector<std::string>{"art/clips/sub/x.clip", "defaultData.xml"}));
  std::ofstream(dir / mg::kInstallIndex) << "defaultData.xml\n";
  EXPECT_EQ(mg::InstallIndex::of(dir.string()).files(), (std::vector<std::string>{"defaultData.xml"}))
      << "an index, where there is one, is the list";
}

}  // namespace
}  // namespace mossglen
