// Shared by the sound tests: a fresh runtime and silent sound device, a temporary install folder
// with sound files made on the spot, and a temporary storage folder for the settings store.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "platform/sound_device.h"
#include "support/temp_folder.h"

namespace mg::soundtest {

// A 16-bit mono 44.1 kHz tone of the given length. The decoder goes by the data, not the name,
// so it may be written under a ".mp3" name for the sound manager to find.
inline void writeTone(const std::string& path, double ms, double hz = 440) {
  const int rate = 44100;
  auto frames = static_cast<std::uint32_t>(std::llround(ms * rate / 1000.0));
  std::vector<std::int16_t> pcm(frames);
  for (std::uint32_t i = 0; i < frames; ++i)
    pcm[i] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate));
  auto u32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary);
  std::uint32_t dataBytes = frames * 2;
  f.write("RIFF", 4);
  u32(f, 36 + dataBytes);
  f.write("WAVEfmt ", 8);
  u32(f, 16);
  u16(f, 1);  // PCM
  u16(f, 1);  // mono
  u32(f, rate);
  u32(f, rate * 2);
  u16(f, 2);
  u16(f, 16);
  f.write("data", 4);
  u32(f, dataBytes);
  f.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
}

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.make("sound");
    std::filesystem::create_directories(root_ / "install");
    oldInstall_ = Files::instance().installDir();
    oldStorage_ = Files::instance().storageDir();
    Files::instance().setInstallDir((root_ / "install").string());
    Files::instance().setStorageDir((root_ / "storage").string());
    SettingsStore::closeAll();
    Runtime::instance().reset();
    openSoundDevice(false);
    SoundDevice::instance().setSamplesWanted(true);
    DebugLog::instance().mark();
  }
  void TearDown() override {
    SoundDevice::instance().stopAll();
    SettingsStore::closeAll();
    Files::instance().setInstallDir(oldInstall_);
    Files::instance().setStorageDir(oldStorage_);
  }
  // A sound the manager finds by name: install/data/sounds/<name>.mp3.
  void makeSound(const std::string& name, double ms) {
    writeTone((root_ / "install" / "data" / "sounds" / (name + ".mp3")).string(), ms);
  }
  std::string soundPath(const std::string& name) const {
    return (root_ / "install" / "data" / "sounds" / (name + ".mp3")).string();
  }
  static void tick(int n = 1) { Runtime::instance().runTicks(n); }
  static double now() { return Runtime::instance().now(); }

  mgtest::TempFolder root_;
  std::string oldInstall_, oldStorage_;
};

}  // namespace mg::soundtest
