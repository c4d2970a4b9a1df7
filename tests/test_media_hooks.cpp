// The core reaches the media layer only through the hooks a program installs; without them it
// still answers, silent and without pictures, instead of crashing on an empty hook.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app_main.h"
#include "platform/media_hooks.h"
#include "platform/node.h"
#include "platform/paths.h"
#include "platform/render_service.h"
#include "platform/runtime.h"
#include "platform/sound_device.h"

namespace {

// Takes the hooks away for one test and gives them back after it.
class WithoutMediaLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    mg::Runtime::instance().reset();
    saved_ = mg::mediaHooks();
    mg::mediaHooks() = {};
  }
  void TearDown() override {
    mg::mediaHooks() = saved_;
    mg::openSoundDevice(false);
  }
  mg::MediaHooks saved_;
};

TEST_F(WithoutMediaLayer, TheCoreAnswersSilentlyAndWithoutPictures) {
  EXPECT_FALSE(mg::displayAvailable());
  // The program's folder from the system, as the media layer would give it.
  EXPECT_TRUE(std::filesystem::equivalent(mg::executableDir(), MG_BINARY_DIR)) << mg::executableDir();
  EXPECT_FALSE(mg::defaultStorageDir().empty());
  EXPECT_GT(mg::realWallClockMs(), 0);
  EXPECT_FALSE(mg::installTextMeasurer(MG_BINARY_DIR));

  mg::openSoundDevice(true);
  EXPECT_TRUE(mg::SoundDevice::instance().isOpen());
  EXPECT_EQ(mg::SoundDevice::instance().outputName(), "none");

  mg::Node node;
  EXPECT_EQ(mg::paintToPicture(node, 1, 10, 10), nullptr);
  mg::Picture picture;
  EXPECT_NE(mg::savePicturePng(picture, "unused.png").find("no media layer"), std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(mg::runWindow({}, [](const mg::LaunchOptions&) { return mg::NodePtr(); }), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no window"), std::string::npos);
}

TEST_F(WithoutMediaLayer, EachEntryGoesThroughItsHook) {
  int windows = 0;
  mg::mediaHooks().displayAvailable = [] { return true; };
  mg::mediaHooks().executableDir = [] { return std::string("/opt/mossglen"); };
  mg::mediaHooks().runWindow = [&](const mg::LaunchOptions& o, mg::RootFactory) { return ++windows + o.width; };
  EXPECT_TRUE(mg::displayAvailable());
  EXPECT_EQ(mg::executableDir(), "/opt/mossglen");
  mg::LaunchOptions o;
  o.width = 100;
  EXPECT_EQ(mg::runWindow(o, {}), 101);
  EXPECT_EQ(windows, 1);
}

}  // namespace
