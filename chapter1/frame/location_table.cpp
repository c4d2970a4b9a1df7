/*
 * Holds constant rows that tie a label of layer_main to what should happen there, and a linear
 * search by label. Nothing is carried out here: a caller finds a row and acts on its fields. The
 * rows also form chains through goNext, whose target is again a label of this table: i_krepsi
 * leads to i_krepsi2 and then to krepsys_fly_in, where the chain ends because that row names no
 * successor. A renamed label must therefore be changed in each row that hands over to it as well.
 */
#include "chapter1/frame/location_table.h"

namespace mossglen {

namespace {
// Short names keep the five flag columns aligned. They are plain bools, so two flags swapped
// within a row still compile.
constexpr bool Y = true, n = false;
// To and Plays take their target from the child label, so each row that uses them fills that
// column. PlaysStart goes to frame 1 and None moves nothing, so their rows leave it empty.
constexpr auto None = ChildJump::None, To = ChildJump::To, Plays = ChildJump::PlaysFrom,
               PlaysStart = ChildJump::PlaysFromStart;
}  // namespace

// Built on the first call and kept until the program ends, so pointers into it stay valid and
// callers share one copy. Rows are filled by position and must follow the field order of
// LocationEntry. For example, is_krepsio turns layer dragging off, plays krepsys_outside from
// "out", hands over to is_krepsio2, arms skip and is saved; is_krepsio_end plays the same clip
// from "end2" with neither skip nor save. Frame numbers rise with gaps, so an index is not a
// frame: still5 has index 8 but frame 13.
const std::vector<LocationEntry>& locationTable() {
  // clang-format off
  static const std::vector<LocationEntry> table{
    // frame label              background drag off  child              jump        child label goNext            half skip saved end
    {2,  "still",               "still",   n,        "",                None,       "",         "",               n,   n,   Y,    n},
    {3,  "still2",              "still2",  Y,        "",                None,       "",         "",               n,   n,   n,    n},
    {4,  "still3",              "",        n,        "pieva",           None,       "",         "still4_intro",   n,   n,   n,    n},
    {5,  "still4_intro",        "still4",  n,        "still4",          To,         "intro",    "",               n,   n,   Y,    n},
    {6,  "still4",              "still4",  n,        "still4",          To,         "still",    "",               n,   n,   Y,    n},
    {8,  "still4_from_l",       "still4",  n,        "still4",          To,         "from_l",   "",               n,   n,   Y,    n},
    {10, "still4_from_r",       "still4",  n,        "still4",          To,         "from_r",   "",               n,   n,   Y,    n},
    {11, "still4_ev",           "still4",  n,        "still4",          To,         "ev",       "",               n,   n,   Y,    n},
    {13, "still5",              "still",   n,        "still5",          To,         "still",    "",               n,   n,   Y,    n},
    {14, "still5_from_r",       "still",   n,        "still5",          To,         "from_r",   "",               n,   n,   Y,    n},
    {15, "still5_from_l",       "still",   n,        "still5",          To,         "from_l",   "",               n,   n,   Y,    n},
    {19, "i_krepsi",            "",        Y,        "pieva",           None,       "",         "i_krepsi2",      Y,   Y,   Y,    n},
    {20, "i_krepsi_end",        "",        Y,        "pieva",           Plays,      "end",      "i_krepsi2_end",  n,   n,   Y,    n},
    {21, "i_krepsi2",           "",        n,        "krepsys_outside", PlaysStart, "",         "krepsys_fly_in", n,   Y,   Y,    n},
    {22, "i_krepsi2_end",       "",        n,        "krepsys_outside", Plays,      "end",      "krepsys_end",    n,   n,   Y,    n},
    {23, "krepsys_still",       "",        n,        "krepsys",         To,         "still",    "",               n,   n,   Y,    n},
    {24, "krepsys_end",         "",        n,        "krepsys",         To,         "end",      "",               n,   n,   Y,    Y},
    {25, "krepsys_fly_in",      "",        n,        "krepsys",         To,         "fly_in",   "",               n,   n,   Y,    n},
    {26, "krepsys_fly_out",     "",        n,        "krepsys",         To,         "fly_out",  "",               n,   n,   n,    n},
    {27, "is_krepsio",          "",        Y,        "krepsys_outside", Plays,      "out",      "is_krepsio2",    n,   Y,   Y,    n},
    {28, "is_krepsio_end",      "",        Y,        "krepsys_outside", Plays,      "end2",     "is_krepsio2_end", n,  n,   n,    n},
    {29, "is_krepsio2",         "",        n,        "pieva",           Plays,      "left",     "still4_from_r",  n,   Y,   Y,    n},
    {30, "is_krepsio2_end",     "",        n,        "pieva",           Plays,      "end2",     "end_movie",      n,   n,   n,    n},
    {35, "still6",              "still4",  n,        "still6",          To,         "still",    "",               n,   n,   Y,    n},
    {36, "still6_from_l",       "still4",  n,        "still6",          To,         "from_l",   "",               n,   n,   Y,    n},
    {37, "still6_from_r",       "still4",  n,        "still6",          To,         "from_r",   "",               n,   n,   Y,    n},
    {38, "still6_from_t",       "still4",  n,        "still6",          To,         "from_t",   "",               n,   n,   Y,    n},
    {42, "still7",              "still4",  n,        "",                None,       "",         "",               n,   n,   Y,    n},
    {43, "still7_from_b",       "still4",  n,        "still7",          To,         "from_b",   "",               n,   n,   Y,    n},
    {47, "still8",              "still",   n,        "",                None,       "",         "",               n,   n,   Y,    n},
    {48, "still8_from_l",       "still",   n,        "still8",          To,         "from_l",   "",               n,   n,   Y,    n},
    {49, "still8_from_r",       "still",   n,        "still8",          To,         "from_r",   "",               n,   n,   Y,    n},
    {52, "still9",              "still4",  n,        "",                None,       "",         "",               n,   n,   Y,    n},
    {53, "still9_from_r",       "still4",  n,        "still9",          To,         "from_r",   "",               n,   n,   Y,    n},
    {57, "end_movie",           "",        n,        "",                None,       "",         "",               n,   n,   n,    n},
    {58, "end_movie2",          "",        n,        "",                None,       "",         "",               n,   n,   n,    n},
    {59, "end_movie3",          "",        n,        "",                None,       "",         "",               n,   n,   n,    n},
  };
  // clang-format on
  return table;
}

// The whole text must match, including case. Labels in the table are unique, so at most one row
// fits: "still4" gives the row of frame 6, although several other labels begin with it.
const LocationEntry* findLocation(const std::string& label) {
  for (auto& e : locationTable())
    if (label == e.label) return &e;
  // Reached for an unknown label, and also for an empty one, since each row has a label. Callers
  // must test the result before reading a field.
  return nullptr;
}

}  // namespace mossglen
