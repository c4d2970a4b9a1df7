// tools/measure-sounds: the committed sounds meet their classes' targets, and a sound that breaks
// one of them (too thin for a small speaker, a peak over the ceiling, music as loud as the
// effects, a hissing voice, a file without a class) fails the run with its name and the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tool_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(MG_SOURCE_DIR) / "data" / "sounds";

std::string shellQuoted(const fs::path& p) { return "\"" + p.string() + "\""; }

ToolRun measureSounds(const std::string& args) {
  return runTool("python3 " + shellQuoted(fs::path(MG_SOURCE_DIR) / "tools" / "measure-sounds") + " " + args + " 2>&1");
}

TEST(MeasureSounds, EveryCommittedSoundIsWithinItsClassTargets) {
  ToolRun r = measureSounds("");
  EXPECT_EQ(r.code, 0) << r.out;
  for (auto& e : fs::directory_iterator(kSounds)) {
    if (e.path().extension() != ".mp3") continue;
    EXPECT_NE(r.out.find("\n" + e.path().stem().string() + " "), std::string::npos)
        << e.path().stem() << " is not in the report";
  }
  EXPECT_NE(r.out.find("all within their targets"), std::string::npos) << r.out;
}

// A scratch sound folder holding copies of a few committed sounds (effects, a voice, a music
// loop) and a class file for them; a case adds or replaces one sound.
struct Scratch {
  mgtest::TempFolder root;
  explicit Scratch(const std::string& name) {
    root.make("measure-" + name);
    for (const char* n : {"ok", "arrow_butt", "menu_take", "bum", "lb_hey", "karate_bug"})
      fs::copy_file(kSounds / (std::string(n) + ".mp3"), root / (std::string(n) + ".mp3"));
  }
  void classes(const std::string& extra) const {
    std::ofstream(root / "classes.txt") << "class effect momentary -16 2\n"
                                           "class voice momentary -16 2\n"
                                           "class music integrated -25 2\n"
                                           "ok effect\narrow_butt effect\nmenu_take effect\nbum effect\n"
                                           "lb_hey voice\nkarate_bug music\n"
                                        << extra;
  }
  // NAME.mp3 made from a sox command line that writes $OUT (a wav), encoded as the game's are.
  void make(const std::string& name, const std::string& sox) const {
    std::string wav = (root / (name + ".wav")).string();
    std::string cmd = "OUT=" + shellQuoted(wav) + " IN=" + shellQuoted(kSounds) + " sh -c '" + sox + "' && lame --quiet -m m --cbr -b 56 " +
                      shellQuoted(wav) + " " + shellQuoted(root / (name + ".mp3")) + " && rm " + shellQuoted(wav);
    ASSERT_EQ(runTool(cmd + " 2>&1").code, 0) << cmd;
  }
  ToolRun run() const { return measureSounds("--dir " + shellQuoted(root) + " --classes " + shellQuoted(root / "classes.txt")); }
};

TEST(MeasureSounds, ASoundOutsideItsClassTargetsFailsTheRunByNameAndReason) {
  struct Case {
    const char* what;
    const char* name;
    const char* classLine;  // added to the class file ("" when the case replaces a listed sound)
    const char* sox;        // makes $OUT
    const char* fault;      // what the report says about it
  };
  const Case cases[] = {
      {"a thump of sub-bass alone, which a small speaker does not play", "thud", "thud effect\n",
       "sox -n -r 44100 -c 1 -b 16 $OUT synth 0.3 sine 70:40 fade l 0 0.3 0.28 gain -3", "loses"},
      {"an effect whose peak is over the ceiling", "ok", "",
       "sox $IN/ok.mp3 -b 16 $OUT gain -n -0.1", "true peak"},
      {"music as loud as the effects", "karate_bug", "",
       "sox $IN/karate_bug.mp3 -b 16 $OUT gain 8", "under the effects"},
      {"a voice with a hiss above 4 kHz", "lb_hey", "",
       "sox -n -r 44100 -c 1 -b 16 /tmp/hiss$$.wav synth 0.5 whitenoise highpass 5000 gain -12 && "
       "sox -m $IN/lb_hey.mp3 /tmp/hiss$$.wav -b 16 $OUT && rm /tmp/hiss$$.wav",
       "above 4 kHz"},
      {"an effect far quieter than the others", "arrow_butt", "",
       "sox $IN/arrow_butt.mp3 -b 16 $OUT gain -9", "off the effect target"},
      {"a sound that has no class", "stray", "",
       "sox $IN/ok.mp3 -b 16 $OUT", "no class"},
  };
  {
    Scratch s("base");
    s.classes("");
    ToolRun r = s.run();
    ASSERT_EQ(r.code, 0) << "the copies of committed sounds should pass as they are\n" << r.out;
  }
  for (auto& c : cases) {
    Scratch s(c.name);
    s.classes(c.classLine);
    s.make(c.name, c.sox);
    ToolRun r = s.run();
    EXPECT_EQ(r.code, 1) << c.what << "\n" << r.out;
    bool named = false;
    std::string line = std::string("FAIL ") + c.name + ":";
    for (size_t at = r.out.find(line); at != std::string::npos; at = r.out.find(line, at + 1))
      named = named || r.out.substr(at, r.out.find('\n', at) - at).find(c.fault) != std::string::npos;
    EXPECT_TRUE(named) << c.what << ": no '" << line << " ..." << c.fault << "'\n" << r.out;
  }
}

TEST(MeasureSounds, AFaultyClassFileIsRefusedWithItsLine) {
  Scratch s("badclasses");
  s.classes("menu_take effect\nbum thumps\n");
  ToolRun r = s.run();
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("classes.txt:10: 'menu_take' has a class already"), std::string::npos) << r.out;
}

}  // namespace
