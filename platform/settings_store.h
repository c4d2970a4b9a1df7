// The local settings store: a small persistent key-value store, flushed on every change.
// Values are numbers or texts; the file is "<name>.store" in the storage directory.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace mg {

class SettingsStore {
 public:
  using Value = std::variant<double, std::string>;

  // Opens the store of this name (one shared instance per name), reading it from storage.
  static SettingsStore& open(const std::string& name);
  static void closeAll();  // forgets open stores (tests, restart of the app)

  bool has(const std::string& key) const { return values_.count(key) > 0; }
  std::optional<Value> get(const std::string& key) const;
  std::optional<double> getNumber(const std::string& key) const;
  std::optional<std::string> getText(const std::string& key) const;
  void set(const std::string& key, Value v);  // stores and flushes
  void remove(const std::string& key);
  bool flush();
  const std::map<std::string, Value>& values() const { return values_; }
  std::string path() const;

 private:
  explicit SettingsStore(std::string name);
  void read();
  std::string name_;
  std::map<std::string, Value> values_;
};

}  // namespace mg
