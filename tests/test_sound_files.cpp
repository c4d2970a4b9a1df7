// Every sound that the game's code names has its file in data/sounds/, and the file decodes to
// real sound. The names come from the calls in the code and from the scenes' sound lists.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chapter1/frame/chapter_sounds.h"
#include "test_sound_support.h"

namespace mg {
namespace {

namespace fs = std::filesystem;
using soundtest::SoundFixture;
using Names = std::set<std::string>;

// The start screen's sounds; the chapter keeps its own list.
const std::vector<std::string> kStartScreenSounds = {"start_screen_loop", "arrow_butt", "click_out"};

// Source text without comments; string literals are kept.
std::string withoutComments(const std::string& src) {
  std::string out;
  for (size_t i = 0; i < src.size(); ++i) {
    char c = src[i];
    if (c == '"' || c == '\'') {
      size_t j = i + 1;
      while (j < src.size() && src[j] != c) j += src[j] == '\\' ? 2 : 1;
      out.append(src, i, j - i + 1);
      i = j;
    } else if (src.compare(i, 2, "//") == 0) {
      while (i < src.size() && src[i] != '\n') ++i;
      // The loop above stops on the line break without copying it. It is put back here so that the
      // words of the two lines stay apart.
      out += '\n';
    } else if (src.compare(i, 2, "/*") == 0) {
      size_t end = src.find("*/", i + 2);
      // end + 1 is the slash that closes the comment, and the loop's ++i steps past it. An
      // unclosed comment swallows the rest of the text.
      i = end == std::string::npos ? src.size() : end + 1;
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// The text of the first argument of the call whose "(" is at `open`.
std::string firstArgument(const std::string& src, size_t open) {
  // Counts the brackets opened inside the argument. In ({"a", "b"}, true) the first comma is at
  // depth 1 and is passed over; the second is at depth 0, so the result is {"a", "b"}.
  int depth = 0;
  for (size_t i = open + 1; i < src.size(); ++i) {
    char c = src[i];
    if (c == '"') {
      // Commas and brackets inside a string do not count. The loop leaves i on the closing quote.
      ++i;
      while (i < src.size() && src[i] != '"') i += src[i] == '\\' ? 2 : 1;
    } else if (c == '(' || c == '{' || c == '[') {
      ++depth;
    } else if (c == ')' || c == '}' || c == ']') {
      // A closing bracket at depth 0 is the call's own, so this was its only argument; an empty
      // call gives an empty text.
      if (depth == 0) return src.substr(open + 1, i - open - 1);
      --depth;
    } else if (c == ',' && depth == 0) {
      return src.substr(open + 1, i - open - 1);
    }
  }
  // The call is never closed. The empty text matches none of the patterns in soundNamesIn, so no
  // name comes from it.
  return "";
}

// The contents of the string literals in a text, in order and without their quotes. Escapes stay
// as they are written in the source.
std::vector<std::string> literals(const std::string& text) {
  std::vector<std::string> out;
  static const std::regex lit(R"re("((?:[^"\\]|\\.)*)")re");
  for (std::sregex_iterator it(text.begin(), text.end(), lit), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

// The literals of a list given by name: `name = {...}` or `name{...}` anywhere in the sources.
std::vector<std::string> namedList(const std::string& all, const std::string& name) {
  std::vector<std::string> out;
  // Matches kList = {, kList{ and kList[] = {, always ending on the brace. The name goes into the
  // pattern unescaped, which works because soundNamesIn passes only plain identifiers.
  std::regex def("\\b" + name + R"(\s*(?:\[\s*\])?\s*(?:=\s*)?\{)");
  for (std::sregex_iterator it(all.begin(), all.end(), def), end; it != end; ++it) {
    size_t open = static_cast<size_t>(it->position() + it->length() - 1);
    // Without a closing brace this is npos, and substr below then takes everything up to the end.
    size_t close = all.find('}', open);
    for (auto& l : literals(all.substr(open, close - open))) out.push_back(l);
  }
  return out;
}

// The literals in the body of a function without parameters: `name() {...}` anywhere in the sources.
std::vector<std::string> functionList(const std::string& all, const std::string& name) {
  std::vector<std::string> out;
  // The brace must follow the brackets, so a call such as kept()) or a declaration ending in a
  // semicolon does not match; kept() { and kept() const { do.
  std::regex def("\\b" + name + R"(\s*\(\s*\)\s*(?:const\s*)?\{)");
  for (std::sregex_iterator it(all.begin(), all.end(), def), end; it != end; ++it) {
    size_t open = static_cast<size_t>(it->position() + it->length() - 1);
    int depth = 0;
    size_t close = open;
    // Braces are counted because the body usually has inner ones: in kept() the list l = {"p",
    // "q"} closes at depth 1, and only the function's own brace brings the depth to 0.
    for (; close < all.size(); ++close) {
      if (all[close] == '{') ++depth;
      if (all[close] == '}' && --depth == 0) break;
    }
    for (auto& l : literals(all.substr(open, close - open))) out.push_back(l);
  }
  return out;
}

// Sound names in the calls of a body of code: the first argument of the calls that play one
// sound, every name in the list given to the calls that take a list.
Names soundNamesIn(const std::string& code) {
  // Comments go first, so a call that is commented out gives no name.
  std::string src = withoutComments(code);
  Names names;
  // The bracket must follow the whole function name, so the short playSound does not match the
  // start of playSoundByPriority. The match ends on the bracket, which is the position
  // firstArgument expects.
  static const std::regex call(R"(\b(playSound|playSoundByPriority|playDuplicateSound|playBgSound|loadSounds)\s*\()");
  for (std::sregex_iterator it(src.begin(), src.end(), call), end; it != end; ++it) {
    std::string fn = (*it)[1];
    std::string arg = firstArgument(src, static_cast<size_t>(it->position() + it->length() - 1));
    // Decides which patterns below may apply: a single name or a choice of two for the calls that
    // play one sound, and braces, a named list or a getter for the others. An argument of any
    // other form gives nothing.
    bool list = fn == "playBgSound" || fn == "loadSounds";
    static const std::regex name(R"(^\s*("(?:[^"\\]|\\.)*")\s*$)");
    static const std::regex braced(R"(^\s*(?:[\w:<>]*\s*)?\{[\s\S]*\}\s*$)");
    // Either branch may play, so both names are taken: pick ? "a" : "b" gives a and b.
    static const std::regex choice(R"(^[^"]*\?\s*("(?:[^"\\]|\\.)*")\s*:\s*("(?:[^"\\]|\\.)*")\s*$)");
    static const std::regex ident(R"(^\s*([A-Za-z_]\w*)\s*$)");
    static const std::regex getter(R"(^\s*([A-Za-z_]\w*)\s*\(\s*\)\s*$)");
    std::smatch m;
    std::vector<std::string> found;
    if (!list && std::regex_match(arg, m, name)) found = literals(m[1]);
    else if (!list && std::regex_match(arg, m, choice)) found = literals(m[1].str() + m[2].str());
    else if (list && std::regex_match(arg, braced)) found = literals(arg);
    else if (list && std::regex_match(arg, m, ident)) found = namedList(src, m[1]);
    else if (list && std::regex_match(arg, m, getter)) found = functionList(src, m[1]);
    for (auto& n : found)
      if (!n.empty()) names.insert(n);
  }
  return names;
}

// The cases with an empty set matter as much as the others: a default argument in a declaration, a
// computed name or a commented call must give nothing, or the test below would demand files for
// names that are not sounds.
TEST(SoundFileNames, AreTakenFromTheCallsAndTheListsTheyAreGiven) {
  struct Case {
    const char* code;
    Names names;
  };
  const Case cases[] = {
      {R"(playSound("fly_fly", 0, true, "fly1Sound");)", {"fly_fly"}},
      {R"(loaderReff->playSoundByPriority("arrow_butt", 1);)", {"arrow_butt"}},
      {R"(m.loadSounds({"a", "b"}, true); m.playBgSound({"c"}, 3);)", {"a", "b", "c"}},
      {"const std::vector<std::string> kList = {\"x\", \"y\"};\nloadSounds(kList);", {"x", "y"}},
      {"const std::vector<std::string>& kept() {\n  static const std::vector<std::string> l = {\"p\", \"q\"};\n"
       "  return l;\n}\nvoid Scene::init() { s->loadSounds(kept()); }",
       {"p", "q"}},
      {"// playSound(\"commented\");\n/* playSound(\"old\") */ playSound(name);", {}},
      {R"(void playSound(const std::string& name = "", int loops = 1);)", {}},
      {R"(void loadSounds(const std::vector<std::string>& names = {"x"});)", {}},
      {R"(playBgSound(std::vector<std::string>{"loop"}, 1); playSound(pick ? "a" : "b");)", {"loop", "a", "b"}},
      {R"(playSound(base + "_x"); playSound(name, 1, true, "key");)", {}},
  };
  for (auto& c : cases) EXPECT_EQ(soundNamesIn(c.code), c.names) << c.code;
}

class SoundFilesTest : public SoundFixture {};

TEST_F(SoundFilesTest, EveryNameTheCodePlaysHasAFileThatDecodes) {
  Names names(kStartScreenSounds.begin(), kStartScreenSounds.end());
  const auto& chapter = mossglen::chapterSounds();
  names.insert(chapter.begin(), chapter.end());
  ASSERT_EQ(chapter.size(), 72u);
  std::string all;
  for (const char* dir : {"sound", "menus", "app", "chapter1"}) {
    fs::path root = fs::path(MG_SOURCE_DIR) / dir;
    if (!fs::exists(root)) continue;
    for (auto& e : fs::recursive_directory_iterator(root)) {
      auto ext = e.path().extension();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream f(e.path());
      std::stringstream ss;
      ss << f.rdbuf();
      all += ss.str() + "\n";
    }
  }
  auto inCode = soundNamesIn(all);
  names.insert(inCode.begin(), inCode.end());

  Files::instance().setInstallDir(MG_SOURCE_DIR);
  std::vector<std::pair<std::string, std::unique_ptr<Sound>>> sounds;
  for (auto& n : names) {
    std::string path = Files::instance().installPath("data/sounds/" + n + ".mp3");
    EXPECT_TRUE(Files::exists(path)) << "no file for the sound " << n << ": " << path;
    sounds.emplace_back(n, std::make_unique<Sound>());
    sounds.back().second->load(path);
  }
  tick();
  for (auto& [n, s] : sounds) {
    EXPECT_TRUE(s->loaded()) << n;
    EXPECT_FALSE(s->failed()) << n;
    EXPECT_GT(s->length(), 0) << n;
  }
}

// A headless run takes each sound's length without its samples: it must be the length the decode
// gives to the sample frame, or the sounds' ends (and what waits for them) would move.
TEST_F(SoundFilesTest, AMeasuredSoundHasTheLengthOfItsDecodeAndNoSamples) {
  std::vector<std::string> paths;
  for (auto& e : fs::directory_iterator(fs::path(MG_SOURCE_DIR) / "data" / "sounds"))
    if (e.path().extension() == ".mp3") paths.push_back(e.path().string());
  ASSERT_FALSE(paths.empty());
  // Not an MP3: measured by decoding it.
  makeSound("tone", 1234);
  paths.push_back(soundPath("tone"));
  auto loadAll = [&](bool samples) {
    SoundDevice::instance().setSamplesWanted(samples);
    std::vector<std::unique_ptr<Sound>> sounds;
    for (auto& p : paths) {
      sounds.push_back(std::make_unique<Sound>());
      sounds.back()->load(p);
    }
    tick();
    return sounds;
  };
  SoundDevice::instance().dropDecoded();  // no decoded copy from an earlier test serves the measure
  auto measured = loadAll(false);
  auto decoded = loadAll(true);
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    ASSERT_TRUE(measured[i]->loaded() && decoded[i]->loaded());
    EXPECT_FALSE(measured[i]->failed());
    EXPECT_GT(decoded[i]->length(), 0);
    EXPECT_EQ(measured[i]->length(), decoded[i]->length());
    EXPECT_GT(decoded[i]->decodedBytes(), 0u);
  }
  EXPECT_EQ(measured[0]->decodedBytes(), 0u);
  EXPECT_GT(measured.back()->decodedBytes(), 0u);  // the WAV tone was decoded
  // Played, a measured sound keeps the game's clock as a decoded one does.
  auto ch = measured[0]->play(0, 0, 1, 0);
  ASSERT_NE(ch, nullptr);
  EXPECT_TRUE(ch->playing());
}

}  // namespace
}  // namespace mg
