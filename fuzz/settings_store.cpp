// Fuzz target settings_store: any bytes as the store file. It opens (or is kept aside and the
// store starts empty), every value reads as a number and a text, and what it holds is written
// and read back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/settings_store.h"

namespace {
std::string gDir;

bool sameValue(const mg::SettingsStore::Value& a, const mg::SettingsStore::Value& b) {
  if (a.index() != b.index()) return false;
  if (auto* x = std::get_if<double>(&a)) {
    double y = std::get<double>(b);
    return (std::isnan(*x) && std::isnan(y)) || std::memcmp(x, &y, sizeof y) == 0;
  }
  return a == b;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::quiet();
  gDir = fuzzing::scratchDir("settings_store");
  mg::Runtime::instance().reset(1, 1'800'000'000'000);
  mg::Files::instance().setStorageDir(gDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::emptyDir(gDir);
  std::ofstream(gDir + "/fz.store", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  mg::SettingsStore::closeAll();
  auto& store = mg::SettingsStore::open("fz");
  auto before = store.values();
  for (auto& [key, value] : before) {
    (void)store.getNumber(key);
    (void)store.getText(key);
  }
  // A change flushes the whole store; reopened, it holds the same values.
  store.set("fuzz_marker", 1.5);
  before["fuzz_marker"] = 1.5;
  mg::SettingsStore::closeAll();
  auto& again = mg::SettingsStore::open("fz");
  FUZZ_REQUIRE(again.values().size() == before.size(), "the store reads back every key it wrote");
  for (auto& [key, value] : before) {
    auto v = again.get(key);
    FUZZ_REQUIRE(v && sameValue(*v, value), "the store reads back each value it wrote");
  }
  mg::SettingsStore::closeAll();
  return 0;
}
