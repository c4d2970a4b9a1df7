// The machines played through the real executable with taps and drags only, each from its own
// crafted start: the stones that strike the stag beetle on the bananas, the flag in the tree cabinet
// that sends the crane, the gear taken from the hook, the key that opens the cabinet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "script_fixture.h"

namespace fs = std::filesystem;

namespace {

class MachineScripts : public ScriptFixture {
 protected:
  // Each script starts from its own crafted save, in an empty storage folder.
  int runScript(const std::string& script, const std::string& device = "desktop") {
    freshStorage();
    return ScriptFixture::runScript(script, device);
  }
};

TEST_F(MachineScripts, TheWeakStoneStrikesTheBeetleOnTheBananasWhileTheDandelionsStayLow) {
  EXPECT_EQ(runScript("crane_stone_weak.txt"), 0) << file("err.txt");
  expectClean();
}

TEST_F(MachineScripts, TheStrongStoneGlancedOffTheFirstDandelionSendsTheBeetleToTheAppleOnTheStump) {
  EXPECT_EQ(runScript("crane_stone_strong.txt"), 0) << file("err.txt");
  expectClean();
}

// With the mouse and with a finger: the flag, the key and the cabinet's door are dragged.
TEST_F(MachineScripts, AFlagInTheCabinetSendsTheCraneDownAndTheGearIsTakenFromItsHook) {
  for (const char* device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    EXPECT_EQ(runScript("tree_flag_crane.txt", device), 0) << file("err.txt");
    expectClean();
  }
}

TEST_F(MachineScripts, TheKeyOpensTheCabinetAndTheSpareFlagIsTaken) {
  for (const char* device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    EXPECT_EQ(runScript("tree_key.txt", device), 0) << file("err.txt");
    expectClean();
  }
}

}  // namespace
