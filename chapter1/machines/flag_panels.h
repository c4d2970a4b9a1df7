// The two flag panels: the tree cabinet (`spintele`, class `spintele_popup`, with its board `box`
// and the picture `spintele_draw` in the trunk) and the catapult's panel (`katapultas_box`, board
// `lenta`, picture `spintele_draw`). A panel is a popup that opens its board full size from the
// picture and closes it again; the board shows a flag in each hole whose attribute is 1, a tap
// takes a flag into the inventory, and the inventory's drop stands one in a free hole. The picture
// is a painted copy of the board, so that a closed panel shows what stands in it.
#pragma once
#include <string>
#include <vector>

#include "app/progress.h"
#include "chapter1/frame/chapter_clip.h"
#include "chapter1/frame/open_panel.h"
#include "chapter1/tools/flag_board.h"
#include "platform/tween.h"

namespace mossglen {

class FlagPanelThumb;
class FlagPanelBoard;

// The popup: frame 1 closed (the board small over the picture), frame 50 open. The close button
// `butt_close` shows once the board is open; a board on its way out takes no taps.
class FlagPanelPopup : public ChapterClip, public OpenPanel {
 public:
  mg::TweenPtr openTween;   // tweens this clip's own frame
  bool boxVisible = false;  // open or opening

  void showBox();
  void hideBox();
  void bgClick();
  void buttClick() { showBox(); }
  bool panelOpen() const override { return boxVisible; }
  void closePanel() override { hideBox(); }
  FlagPanelBoard* board() const;
  FlagPanelThumb* thumb() const;

 protected:
  FlagPanelPopup(const char* boardName);

 private:
  void setUp();
  // The backdrop and the board take taps (open) or let them through (closing, closed).
  void takeTaps(bool on);
  const char* boardName_;
  bool notFirstTime_ = false;
};

class SpintelePopup : public FlagPanelPopup {
 public:
  static constexpr const char* kClassName = "spintele_popup";
  SpintelePopup() : FlagPanelPopup("box") {}
};

class KatapultasBox : public FlagPanelPopup {
 public:
  static constexpr const char* kClassName = "katapultas_box";
  KatapultasBox() : FlagPanelPopup("lenta") {}
};

// One hole of a board: its name for formatBox ("1" ... "p2"), its attribute, its flag's name.
struct FlagHole {
  const char* which;
  Attr attr;
  const char* flag;
};

class FlagPanelBoard : public ChapterClip, public FlagBoard {
 public:
  void formatBox(const std::string& which = "") override;
  // A tap on a standing flag: it goes into the inventory and fades out of its hole.
  void takeFlag(mg::Event& e);
  FlagPanelPopup* popup() const { return dynamic_cast<FlagPanelPopup*>(parent()); }
  FlagPanelThumb* thumb() const;

 protected:
  FlagPanelBoard(std::vector<FlagHole> holes) : holes_(std::move(holes)) {}
  // The board's own part of formatBox, before and after the holes.
  virtual void formatBefore() {}
  virtual void formatAfter(const std::string& /*which*/) {}
  // The name of the attribute a tapped flag frees, and what else its taking writes.
  virtual void taken(mg::Node& flag);
  void armFlags(std::vector<const char*> extra = {});
  const std::vector<FlagHole>& holes() const { return holes_; }

 private:
  std::vector<FlagHole> holes_;
  std::vector<mg::TweenPtr> fades_;
};

// The tree cabinet's board: three holes, the doors over the cupboard with the spare flag.
class MedisSpintele : public FlagPanelBoard {
 public:
  static constexpr const char* kClassName = "medis_spintele";
  MedisSpintele();
  int flags_sk = 0;         // the flags counted on the first frame
  double old_pos = 0;       // the doors' x at the previous tick
  double rangeFrom = 237, rangeTo = 242;  // the doors' drag range

  void fl_MouseBeginHandler(mg::Event& e);
  void fl_MouseEndHandler();
  void eachFrame();
  mg::Node* doors() const { return child("dureles"); }

 protected:
  void formatBefore() override;
  void formatAfter(const std::string& which) override;
  void taken(mg::Node& flag) override;

 private:
  void setUp();
  bool dragging_ = false;
};

class KatapultasLenta : public FlagPanelBoard {
 public:
  static constexpr const char* kClassName = "katapultas_lenta";
  KatapultasLenta();
};

// The picture of a board: a transparent bitmap of the given size into which the board is painted.
class FlagPanelThumb : public ChapterClip {
 public:
  void redrawBox();
  double scale = 0;  // board units to picture pixels
  int width, height;
  mg::Bitmap* picture() const;

 protected:
  FlagPanelThumb(const char* boardPath, int w, int h);

 private:
  FlagPanelBoard* board() const;
  const char* boardPath_;
};

class MedisSpinteleDraw : public FlagPanelThumb {
 public:
  static constexpr const char* kClassName = "medis_spintele_draw";
  MedisSpinteleDraw() : FlagPanelThumb("spintele/box", 207, 162) {}
};

class KatapultasSpinteleDraw : public FlagPanelThumb {
 public:
  static constexpr const char* kClassName = "katapultas_spintele_draw";
  KatapultasSpinteleDraw() : FlagPanelThumb("katapultas_box/lenta", 201, 170) {}
};

void registerFlagPanels();

}  // namespace mossglen
