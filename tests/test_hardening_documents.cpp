// Save documents that are damaged, hostile or reach the edges: a scene without an id across
// slot changes, documents far deeper or larger than a save, names that are no XML names and
// text that is not valid UTF-8. None of them crashes the game, resets a slot or writes a file
// the game cannot read again.
#include <string>

#include "app/save_document.h"
#include "platform/utf8_text.h"
#include "test_app_support.h"

namespace mossglen {
namespace {

using apptest::AppFixture;
using apptest::readFile;
using apptest::writeFile;

class HardeningTest : public AppFixture {
 protected:
  // The files kept aside for a slot ("data2.xml.broken-...").
  std::vector<fs::path> keptAside(int slot) const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(storage_))
      if (e.path().filename().string().rfind("data" + std::to_string(slot) + ".xml.broken-", 0) == 0)
        out.push_back(e.path());
    return out;
  }
  // Play, then back to the start screen.
  void playAndBack() {
    ok("tap main/start_screen/butt_play");
    runFor(1500);
    key(mg::Key::Back);
    runFor(500);
  }
};

// A document nested `levels` deep inside its scene.
std::string nested(int levels) {
  std::string s = "<data><info playerName=\"Kid\"/><scenes><scene sceneID=\"1_intro\">";
  for (int i = 0; i < levels; ++i) s += "<a>";
  for (int i = 0; i < levels; ++i) s += "</a>";
  return s + "</scene></scenes></data>";
}

TEST_F(HardeningTest, ASceneWithoutAnIdIsFollowedAcrossEverySlotChange) {
  // The scene handle was moved to a new document only when its id was not empty: after two
  // slot changes it pointed into a freed document (heap-use-after-free under the sanitizer).
  struct Case { std::string document; const char* afterPlay; };
  const Case cases[] = {
      {"<data><info currentScene=\"\" goTo=\"still\" playerName=\"Kid\" /><scenes>"
       "<scene sceneURL=\"data/scene1_1.clip\" /></scenes></data>", nullptr},
      {"<data><info currentScene=\"1_intro\" goTo=\"still\" playerName=\"Kid\" /><scenes>"
       "<scene sceneID=\"1_intro\" sceneURL=\"data/scene1_intro.clip\" /></scenes></data>",
       "set attr sceneID \"\""},  // the handle's own element loses its id
  };
  for (auto& c : cases) {
    writeFile(slotFile(1), c.document);
    startLoaded();
    playAndBack();
    if (c.afterPlay) ok(c.afterPlay);
    game().nextSlot();
    tick(2);
    game().previousSlot();
    tick(2);
    ASSERT_TRUE(root().dataIsLoaded());
    EXPECT_EQ(get("info playerName"), "Kid");
    // The handle, where there is one, lies in the document now loaded.
    if (game().currentSceneNode) {
      EXPECT_EQ(game().currentSceneNode.root(), root().currentUserDataXML()->root());
    }
    playAndBack();
    ok("set attr seen 1");
    EXPECT_EQ(get("attr seen"), "1");
  }
}

TEST_F(HardeningTest, DocumentsDeeperOrLargerThanASaveAreRefused) {
  struct Case { std::string text; bool loads; const char* why; };
  const Case cases[] = {
      {nested(kMaxDocumentDepth - 3), true, ""},  // data/scenes/scene and then five more
      {nested(kMaxDocumentDepth - 2), false, "nested"},
      {nested(10000), false, "nested"},
      {nested(100000), false, "nested"},
      {"<data><info a=\"" + std::string(kMaxDocumentBytes, 'x') + "\"/><scenes/></data>", false, "bytes"},
  };
  for (auto& c : cases) {
    ParsedDocument p = parseSaveDocument(c.text);
    EXPECT_EQ(bool(p.doc), c.loads) << c.text.substr(0, 80);
    EXPECT_NE(p.error.find(c.why), std::string::npos) << p.error;
    // What loads is written back in a size of the same order, never with growing indentation.
    if (p.doc) {
      EXPECT_LT(saveDocumentText(*p.doc).size(), 4 * c.text.size());
    }
  }
}

TEST_F(HardeningTest, ADeepSlotFileIsKeptAsideAndTheSlotPlaysFromTheDefault) {
  const std::string deep = nested(100000);
  writeFile(slotFile(2), deep);
  startLoaded();
  game().nextSlot();
  tick(2);
  ASSERT_TRUE(root().dataIsLoaded());
  EXPECT_EQ(get("info playerName"), "Player 2");
  auto aside = keptAside(2);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), deep);
  EXPECT_TRUE(logged("nested 9 deep"));
  EXPECT_LT(slotText(2).size(), 1000u);
}

TEST_F(HardeningTest, NamesThatAreNotXmlNamesAreRefusedAndNeverWritten) {
  startLoaded();
  for (const char* line : {"set info \"a b\" c", "set attr <x> y", "set attr 1st y", "set info \"\" y",
                           "set attr a=\"1\" y", "set info x:y z"}) {
    std::string a = run(line);
    EXPECT_EQ(a.rfind("error", 0), 0u) << line << " -> " << a;
  }
  game().pauseGame();  // saves
  EXPECT_TRUE(parseSaveDocument(slotText(1)).doc) << slotText(1);
  // A document that somehow holds such a name is not written over a readable slot file.
  infoElement(*root().currentUserDataXML()).append_attribute("a b") = "c";
  mark();
  root().saveDataFast();
  EXPECT_TRUE(logged("would not load again"));
  EXPECT_TRUE(parseSaveDocument(slotText(1)).doc);
  // The next start finds the slot as it was, not reset.
  ok("set attr keep_me 1");
  infoElement(*root().currentUserDataXML()).remove_attribute("a b");
  root().saveDataFast();
  startLoaded();
  EXPECT_EQ(get("attr keep_me"), "1");
}

TEST_F(HardeningTest, TypedAndSetNamesAreValidUtf8WithoutNonCharacters) {
  startLoaded();
  ok("tap main/start_screen/butt_player_settings");
  runFor(500);
  ok("tap main/settings_menu/inner/txt_name");
  auto* field = dynamic_cast<mg::Text*>(node("main/settings_menu/inner/txt_name"));
  ASSERT_TRUE(field);
  for (int i = 0; i < 64 && !field->text().empty(); ++i) ok("key backspace");
  // A stray continuation byte, a cut-off sequence, U+FFFE, U+FFFF and a bell.
  ok("type Mi\x80" "a\xef\xbf\xbe\xef\xbf\xbf\x07\xe2\x98");
  ok("tap main/settings_menu/inner/butt_ok");
  EXPECT_EQ(get("info playerName"), "Mi\xef\xbf\xbd" "a\xef\xbf\xbd\xef\xbf\xbd");  // one U+FFFD a stray byte
  ok("set info playerName \"Li\xef\xbf\xbe\xc0\xafo\"");  // U+FFFE and an overlong '/'
  EXPECT_EQ(get("info playerName"), "Li\xef\xbf\xbd\xef\xbf\xbdo");
  game().pauseGame();
  // A strict reader takes the file: well-formed UTF-8 throughout.
  EXPECT_EQ(mg::cleanUtf8(slotText(1), true), slotText(1));
}

TEST(Utf8Text, InvalidBytesAreReplacedAndNonCharactersDropped) {
  struct Case { const char* in; bool lines; const char* out; };
  const Case cases[] = {
      {"Mia", false, "Mia"},
      {"R\xc5\xabta \xe2\x98\x80 \xf0\x9f\x90\x9e", false, "R\xc5\xabta \xe2\x98\x80 \xf0\x9f\x90\x9e"},
      {"a\x80z", false, "a\xef\xbf\xbdz"},
      {"a\xc3", false, "a\xef\xbf\xbd"},                               // cut off
      {"\xc0\xaf", false, "\xef\xbf\xbd\xef\xbf\xbd"},                 // overlong
      {"\xed\xa0\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
      {"\xf4\x90\x80\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // beyond U+10FFFF
      {"a\xef\xbf\xbe\xef\xbf\xbfz", false, "az"},
      {"a\xef\xb7\x90z\xf0\x9f\xbf\xbf", false, "az"},  // U+FDD0, U+1FFFF
      {"a\tb\nc\x01\x7f", false, "abc"},
      {"a\tb\nc\r\x01", true, "a\tb\nc\r"},
  };
  for (auto& c : cases) EXPECT_EQ(mg::cleanUtf8(c.in, c.lines), c.out) << c.in;
}

}  // namespace
}  // namespace mossglen
