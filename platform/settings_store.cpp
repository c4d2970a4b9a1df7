/*
 * Keeps named sets of numbers and texts in memory and mirrors them to text files. open() reads a
 * store's file when the name is first asked for; after that the getters answer from values_ alone.
 * set(), and remove() when it erased something, rewrite the whole file through flush(). read()
 * takes a file completely or not at all: one malformed line leaves the store empty and has the
 * file kept aside.
 */
#include "platform/settings_store.h"

#include <map>
#include <memory>
#include <sstream>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/runtime.h"

namespace mg {

// On storage: one "key<TAB>n<TAB>number" or "key<TAB>t<TAB>text" line per key. Tabs and line
// breaks inside texts are escaped as \t and \n (and backslash as \\).
namespace {
std::map<std::string, std::unique_ptr<SettingsStore>>& stores() {
  static std::map<std::string, std::unique_ptr<SettingsStore>> s;
  return s;
}

// The backslash is escaped too; otherwise a text holding a backslash followed by a t would come
// back as a tab.
std::string escape(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == '\\') o += "\\\\";
    else if (c == '\t') o += "\\t";
    else if (c == '\n') o += "\\n";
    else o += c;
  }
  return o;
}

std::string unescape(const std::string& s) {
  std::string o;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      // Any other escaped character stands for itself, which also turns a double backslash into
      // one. A lone backslash at the end is kept by the branch below.
      o += n == 't' ? '\t' : n == 'n' ? '\n' : n;
    } else {
      o += s[i];
    }
  }
  return o;
}
}  // namespace

SettingsStore& SettingsStore::open(const std::string& name) {
  auto& s = stores();
  auto it = s.find(name);
  if (it == s.end()) {
    // Written with new because the constructor is private and make_unique could not call it.
    it = s.emplace(name, std::unique_ptr<SettingsStore>(new SettingsStore(name))).first;
    it->second->read();
  }
  return *it->second;
}

// Destroys the stores, so references handed out by open() must not be used afterwards. The next
// open() reads the file again.
void SettingsStore::closeAll() { stores().clear(); }

SettingsStore::SettingsStore(std::string name) : name_(std::move(name)) {}

std::string SettingsStore::path() const { return Files::instance().storagePath(name_ + ".store"); }

void SettingsStore::read() {
  auto text = Files::read(path());
  if (!text) {
    // A file that is there but cannot be read is kept, so that the first change does not
    // replace it with a store that has lost its other keys.
    if (Files::exists(path())) {
      std::string aside = Files::keepAside(path(), ".broken-" + std::to_string(Runtime::instance().wallNow()));
      debugLog("settings store " + path() + " cannot be read; kept as " + aside + ", starting empty");
    }
    return;
  }
  std::istringstream in(*text);
  std::string line;
  int lineNo = 0;
  bool broken = false;
  // Filled apart from values_, so that the lines before a broken one do not end up in the store.
  std::map<std::string, Value> vals;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty()) continue;
    auto t1 = line.find('\t');
    auto t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    // The missing-tab test comes first, because the substr calls need both positions to be real.
    if (t2 == std::string::npos || (line.substr(t1 + 1, t2 - t1 - 1) != "n" && line.substr(t1 + 1, t2 - t1 - 1) != "t")) {
      broken = true;
      break;
    }
    std::string key = unescape(line.substr(0, t1)), val = line.substr(t2 + 1);
    if (line[t1 + 1] == 'n') {
      try {
        size_t used = 0;
        double d = std::stod(val, &used);
        // stod stops at the first character it cannot use: "12x" uses 2 of 3 and counts as broken.
        // The throw joins stod's own failures in the catch below.
        if (used != val.size()) throw 0;
        vals[key] = d;
      } catch (...) {
        broken = true;
        break;
      }
    } else {
      vals[key] = unescape(val);
    }
  }
  if (broken) {
    // Keep the unreadable file for inspection and start empty.
    std::string aside = Files::keepAside(path(), ".broken-" + std::to_string(Runtime::instance().wallNow()));
    debugLog("settings store " + path() + " unreadable at line " + std::to_string(lineNo) + "; kept as " +
             aside + ", starting empty");
    return;
  }
  values_ = std::move(vals);
}

std::optional<SettingsStore::Value> SettingsStore::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::optional<double> SettingsStore::getNumber(const std::string& key) const {
  auto v = get(key);
  if (!v) return std::nullopt;
  // A stored text is converted if it starts with a number; text that cannot be converted gives
  // nullopt, as a missing key does.
  if (auto* d = std::get_if<double>(&*v)) return *d;
  try {
    return std::stod(std::get<std::string>(*v));
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::string> SettingsStore::getText(const std::string& key) const {
  auto v = get(key);
  if (!v) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&*v)) return *s;
  std::ostringstream o;
  o << std::get<double>(*v);
  return o.str();
}

void SettingsStore::set(const std::string& key, Value v) {
  values_[key] = std::move(v);
  flush();
}

void SettingsStore::remove(const std::string& key) {
  if (values_.erase(key)) flush();
}

bool SettingsStore::flush() {
  std::ostringstream o;
  // 17 significant digits are enough for a double to be read back as exactly the same value.
  o.precision(17);
  for (auto& [k, v] : values_) {
    if (auto* d = std::get_if<double>(&v)) o << escape(k) << "\tn\t" << *d << "\n";
    else o << escape(k) << "\tt\t" << escape(std::get<std::string>(v)) << "\n";
  }
  return Files::writeAtomic(path(), o.str());
}

}  // namespace mg
