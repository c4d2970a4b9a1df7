// The chapter's progress record: the attributes of the chapter's scene element, read and written
// through Progress with the loose rules of the save document ("1" counts as done, a missing
// attribute is not done and reads as 0), the milestones in ladder order and the defaults.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace mossglen {

// The milestones, in the order in which the chapter's puzzles are meant to be solved: the hint
// ladder takes the first one that is not done as the current hint point.
inline constexpr std::array<const char*, 15> kMilestones = {
    "bug_awakened",      "meet_lb",       "found_apple",  "muse2_pagauta",      "spider_scene2",
    "obuolys",           "still4_ji_obuolys", "tree_cargo", "gear",             "found_key",
    "still8_muses_out",  "tree_box_key",  "still5_apple", "still5_elniavabalis", "end_movie",
};
// The hint point reached when every milestone is done.
inline constexpr int kLastHintPoint = 16;

struct AttributeDefault {
  const char* name;
  const char* value;
};
// The only attributes a new slot starts with.
inline constexpr std::array<AttributeDefault, 3> kProgressDefaults = {{
    {"katapultas_box_flag2", "1"},
    {"intro", "0"},
    {"tree_kablys", "2"},
}};

struct CountRange {
  const char* name;
  int min, max;
};
// The inventory counts and the range each is cut back to when the inventory is rebuilt.
inline constexpr std::array<CountRange, 4> kInventoryCounts = {{
    {"menu_apple", 0, 1},
    {"menu_gear", 0, 1},
    {"menu_flag", 0, 2},
    {"menu_key", 0, 1},
}};

// A text read as a number the loose way: blank is 0, anything that is not a number is NaN.
double looseNumber(std::string_view text);
// The loose "equals 1" of a progress flag.
bool looseIsOne(std::string_view text);

// The current hint point: the ladder position (1 to 15) of the first milestone that is not done,
// or 16 when all are.
int hintPoint(const std::function<bool(const char* milestone)>& isDone);

// The progress record on one scene element. A record on no element reads as empty and ignores
// writes (with a debug line).
class Progress {
 public:
  Progress() = default;
  explicit Progress(pugi::xml_node scene) : node_(scene) {}
  explicit operator bool() const { return bool(node_); }
  pugi::xml_node node() const { return node_; }

  bool has(const char* name) const;
  // The stored text; "" when missing.
  std::string text(const char* name) const;
  // True when the value equals 1 loosely ("1", 1, "1.0").
  bool done(const char* name) const;
  // The value as a number: missing gives 0; a value that is not a number gives 0 and a debug line.
  double number(const char* name) const;
  int integer(const char* name) const;
  void set(const char* name, const std::string& value);
  void set(const char* name, const char* value) { set(name, std::string(value)); }
  void set(const char* name, double value);
  void set(const char* name, int value) { set(name, static_cast<double>(value)); }
  void set(const char* name, bool) = delete;  // write 1 or 0

  int hintPoint() const;

 private:
  pugi::xml_node node_;
};

// Writes the decimal text of a number the way the save document stores it ("2", "0.5").
std::string numberText(double v);

}  // namespace mossglen
