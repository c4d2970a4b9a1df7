/*
 * Keeps the name and value pairs of settings.ini in one object that is built on demand. The first
 * instance() call, or the first after reload(), reads and parses the file; later calls return the
 * same object. An override changes only the copy in memory, so the next reload() drops it.
 */
#include "app/app_settings.h"

#include <memory>
#include <sstream>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/install_files.h"

namespace mossglen {

namespace {
std::unique_ptr<AppSettings>& loaded() {
  static std::unique_ptr<AppSettings> s;
  return s;
}

std::string trim(const std::string& s) {
  auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}
}  // namespace

const AppSettings& AppSettings::instance() {
  auto& s = loaded();
  if (!s) {
    std::string path = mg::Files::instance().installPath("settings.ini");
    auto text = mg::readInstallFile(path);
    if (!text) mg::debugLog("file not exist: " + path);
    s = std::make_unique<AppSettings>(parse(text.value_or(""), path));
  }
  return *s;
}

// Destroys the held object, so a reference obtained from instance() before this call must not be
// used after it.
void AppSettings::reload() { loaded().reset(); }

bool AppSettings::override(const std::string& name, const std::string& value) {
  // Makes sure the object exists, because loaded() holds null until the first read and is
  // dereferenced next.
  instance();
  auto& values = loaded()->values_;
  if (!values.count(name)) {
    mg::debugLog("--setting " + name + ": settings.ini has no such setting");
    return false;
  }
  values[name] = value;
  return true;
}

AppSettings AppSettings::parse(const std::string& text, const std::string& file) {
  AppSettings out;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    auto eq = t.find('=');
    std::string name = eq == std::string::npos ? "" : trim(t.substr(0, eq));
    if (name.empty()) {
      mg::debugLog(file + ":" + std::to_string(n) + ": expected name = value");
      continue;
    }
    // The split is at the first '=', so "a = b=c" stores "b=c" under "a"; a repeated name keeps
    // its last value.
    out.values_[name] = trim(t.substr(eq + 1));
  }
  return out;
}

std::string AppSettings::get(const std::string& name) const {
  auto it = values_.find(name);
  if (it != values_.end()) return it->second;
  mg::debugLog("setting " + name + " missing from settings.ini");
  return "";
}

}  // namespace mossglen
