// The hint bar `top_menu` along the top of the chapter: the back button, the hint button and
// counter, the touch indicator, and the hints dialog `hb`. It works out the hint point from the
// progress attributes, keeps the hint allowance with its wall-clock refill, and writes the
// current point's reminder texts for the notifications of the background.
#pragma once
#include <pugixml.hpp>

#include "chapter1/frame/chapter_bars.h"
#include "platform/runtime.h"

namespace mossglen {

class HintsBox;
class HintDemo;

class TopMenu : public HintBar {
 public:
  static constexpr const char* kClassName = "top_menu";
  TopMenu();

  double hintsCurrently = 5;   // the allowance
  double lastDeficitTime;      // start of the refill interval, ms since 1970; NaN when unset
  mg::TimerId hintsTimeout = 0;
  int hbCurrentID = 0;         // the point whose texts the dialog holds

  // Loads the stored allowance and starts the refill.
  void init() override;
  // Works out the hint point, gives the dialog its texts and marks, writes the reminder fields.
  void update_hint() override;
  // Spends one hint of the allowance.
  void removeHint();
  // The refill step; re-arms itself once a second while the allowance is below the ceiling.
  void initHintsCounter();
  void updateHintsView();
  void updateHintsXML();
  void butt_hintClick();

  HintsBox* box() const;
  // The hint hand `hint_demo`, made with the bar.
  HintDemo* demo() const;

 private:
  pugi::xml_node info() const;
  pugi::xml_node scene() const;
  void logEvent(const std::string& name, const std::map<std::string, std::string>& params = {});
};

}  // namespace mossglen
