// The chapter's progress record: the attributes of the chapter's scene element, read and written
// through Progress with the loose rules of the save document ("1" counts as done, a missing
// attribute is not done and reads as 0), the milestones in ladder order and the defaults.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace mossglen {

// The one list of the progress record's attributes. A name is written once, here; code names
// an attribute as `Attr::meet_lb`, so a misspelt name fails to compile instead of reading 0.
// Groups: milestones (in ladder order), story state, flag holes, inventory counts, hint state,
// identity.
#define MOSSGLEN_PROGRESS_ATTRIBUTES(X)                                                          \
  X(bug_awakened) X(meet_lb) X(found_apple) X(muse2_pagauta) X(spider_scene2) X(obuolys)         \
  X(still4_ji_obuolys) X(tree_cargo) X(gear) X(found_key) X(still8_muses_out) X(tree_box_key)     \
  X(still5_apple) X(still5_elniavabalis) X(end_movie)                                            \
  X(intro) X(muse1_pagauta) X(muse3_pagauta) X(still8_raktas) X(tree_kablys) X(cargo_nr)         \
  X(medis_veliava2) X(tree_box_doors)                                                            \
  X(tree_box_flag1) X(tree_box_flag2) X(tree_box_flag3)                                          \
  X(katapultas_box_flag1) X(katapultas_box_flag2) X(katapultas_box_flag3)                        \
  X(katapultas_box_flagp1) X(katapultas_box_flagp2)                                              \
  X(menu_apple) X(menu_gear) X(menu_flag) X(menu_key)                                            \
  X(hbCurrentID) X(hintsUsed)                                                                    \
  X(sceneID) X(sceneURL)

enum class Attr {
#define MOSSGLEN_ATTR_ENUM(n) n,
  MOSSGLEN_PROGRESS_ATTRIBUTES(MOSSGLEN_ATTR_ENUM)
#undef MOSSGLEN_ATTR_ENUM
};

// Every attribute, in the order of the list.
inline constexpr Attr kAllAttributes[] = {
#define MOSSGLEN_ATTR_ALL(n) Attr::n,
    MOSSGLEN_PROGRESS_ATTRIBUTES(MOSSGLEN_ATTR_ALL)
#undef MOSSGLEN_ATTR_ALL
};

// The attribute's name in the save document ("meet_lb").
constexpr const char* name(Attr a) {
  constexpr const char* names[] = {
#define MOSSGLEN_ATTR_NAME(n) #n,
      MOSSGLEN_PROGRESS_ATTRIBUTES(MOSSGLEN_ATTR_NAME)
#undef MOSSGLEN_ATTR_NAME
  };
  return names[static_cast<int>(a)];
}
// The attribute of that name, if the record has one (for names that come from outside: the
// automation's `attr NAME`).
std::optional<Attr> attributeNamed(std::string_view name);

// The milestones, in the order in which the chapter's puzzles are meant to be solved: the hint
// ladder takes the first one that is not done as the current hint point.
inline constexpr std::array<Attr, 15> kMilestones = {
    Attr::bug_awakened,     Attr::meet_lb,          Attr::found_apple,  Attr::muse2_pagauta,
    Attr::spider_scene2,    Attr::obuolys,          Attr::still4_ji_obuolys, Attr::tree_cargo,
    Attr::gear,             Attr::found_key,        Attr::still8_muses_out,  Attr::tree_box_key,
    Attr::still5_apple,     Attr::still5_elniavabalis, Attr::end_movie,
};
// The hint point reached when every milestone is done.
inline constexpr int kLastHintPoint = 16;

struct AttributeDefault {
  Attr attr;
  const char* value;
};
// The only attributes a new slot starts with.
inline constexpr std::array<AttributeDefault, 3> kProgressDefaults = {{
    {Attr::katapultas_box_flag2, "1"},
    {Attr::intro, "0"},
    {Attr::tree_kablys, "2"},
}};

struct CountRange {
  Attr attr;
  int min, max;
};
// The inventory counts and the range each is cut back to when the inventory is rebuilt.
inline constexpr std::array<CountRange, 4> kInventoryCounts = {{
    {Attr::menu_apple, 0, 1},
    {Attr::menu_gear, 0, 1},
    {Attr::menu_flag, 0, 2},
    {Attr::menu_key, 0, 1},
}};

// A text read as a number the loose way: blank is 0, anything that is not a number is NaN.
double looseNumber(std::string_view text);
// The loose "equals 1" of a progress flag.
bool looseIsOne(std::string_view text);

// Whether the ladder counts a milestone as passed: done, or no longer needed (the lady's apple
// once the apple lies on the stump or the ending has played).
bool milestonePassed(Attr milestone, const std::function<bool(Attr milestone)>& isDone);
// The current hint point: the ladder position (1 to 15) of the first milestone not passed, or 16
// when all are.
int hintPoint(const std::function<bool(Attr milestone)>& isDone);

// The progress record on one scene element. A record on no element reads as empty and ignores
// writes (with a debug line).
class Progress {
 public:
  Progress() = default;
  explicit Progress(pugi::xml_node scene) : node_(scene) {}
  explicit operator bool() const { return bool(node_); }
  pugi::xml_node node() const { return node_; }

  bool has(Attr a) const;
  // The stored text; "" when missing.
  std::string text(Attr a) const;
  // True when the value equals 1 loosely ("1", 1, "1.0").
  bool done(Attr a) const;
  // The value as a number: missing gives 0; a value that is not a number gives 0 and a debug line.
  double number(Attr a) const;
  int integer(Attr a) const;
  void set(Attr a, const std::string& value);
  void set(Attr a, const char* value) { set(a, std::string(value)); }
  void set(Attr a, double value);
  void set(Attr a, int value) { set(a, static_cast<double>(value)); }
  void set(Attr a, bool) = delete;  // write 1 or 0

  int hintPoint() const;

 private:
  pugi::xml_node node_;
};

// Writes the decimal text of a number the way the save document stores it ("2", "0.5").
std::string numberText(double v);

}  // namespace mossglen
