// The device id of this install: a random id made once and kept in the settings store, hashed
// with a salt. It is never taken from the machine or its hardware, so that nothing leaves the
// device that could follow a child across apps or installs.
#pragma once
#include <string>

namespace mg {

class SettingsStore;

// SHA-256 of the bytes, as 64 lower-case hex digits.
std::string sha256Hex(const std::string& bytes);
// 32 hex digits from the system's source of randomness (not the game's seeded generator).
std::string newInstallId();
// The store's "install_id" (made and kept on first use), salted and hashed.
std::string installDeviceId(const std::string& salt, SettingsStore& store);

}  // namespace mg
