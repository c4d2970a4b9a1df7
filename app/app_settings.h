// The app's fixed configuration, read from settings.ini in the install directory: service keys
// and ids, the device-id salt, the registration endpoint and the link addresses.
#pragma once
#include <map>
#include <string>

namespace mossglen {

class AppSettings {
 public:
  // Reads installDir/settings.ini once; later calls answer from memory.
  static const AppSettings& instance();
  // Parses "name = value" lines ('#' starts a comment line); bad lines get a debug line.
  static AppSettings parse(const std::string& text, const std::string& file);
  // The value, or "" with a debug line when the file does not have it.
  std::string get(const std::string& name) const;
  bool has(const std::string& name) const { return values_.count(name) > 0; }
  static void reload();  // reads the file again (tests, a new install directory)
  // Replaces one value for this run (--setting); false with a debug line when the file has no
  // such setting, so that a typing error is not taken silently.
  static bool override(const std::string& name, const std::string& value);

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace mossglen
