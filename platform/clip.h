// Clips: frames from 1, labels, entry scripts per frame, and timeline children.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ease.h"
#include "platform/node.h"

namespace mg {

// A pose of a timeline child at one key frame; unset fields keep the previous key's value.
struct KeyPose {
  int frame = 1;
  std::optional<double> x, y, rotation, scaleX, scaleY, alpha;
  std::optional<bool> visible;
  Ease ease = nullptr;  // eases the segments that end at this key (nullptr: a straight line)
};

// What a placement makes: a clip class, a drawing, a shape, a text or a button.
struct Placement {
  std::string instance;  // instance name ("" for an unnamed child)
  std::string kind;      // "clip", "drawing", "shape", "text", "button", "node"
  std::string ref;       // class name or drawing name
  int first = 1, last = 1;
  std::vector<KeyPose> keys;  // sorted by frame, first key at `first`
  std::map<std::string, std::string> attrs;  // kind-specific: w, h, fill, size, text...
  std::optional<Point> pivot;                // the point rotation and scale turn about
  int line = 0;                              // line in the library file
};

struct ClipDef {
  std::string className;
  std::string file;  // where it was read from ("" for code-made definitions)
  int frames = 1;
  std::map<std::string, int> labels;
  std::set<int> stops;  // frames on which the clip stops itself
  std::vector<Placement> placements;
  std::optional<Rect> hitArea;
};

class Clip : public Node {
 public:
  Clip();
  NodeKind kind() const override { return NodeKind::Clip; }
  std::optional<Rect> contentBounds() const override;

  // Playback.
  int currentFrame() const { return frame_; }
  int totalFrames() const { return def_ ? def_->frames : 1; }
  std::string currentLabel() const;   // the nearest label at or before the current frame
  std::string frameLabel() const;     // the label on exactly this frame, or ""
  bool isPlaying() const { return playing_; }
  int labelFrame(const std::string& label) const;  // 0 when unknown
  bool hasLabel(const std::string& label) const { return labelFrame(label) > 0; }
  void play();
  void stop();
  void gotoAndPlay(int frame);
  void gotoAndStop(int frame);
  void gotoAndPlay(const std::string& label);
  void gotoAndStop(const std::string& label);
  void nextFrame();
  void prevFrame();

  const ClipDef* definition() const { return def_.get(); }
  void setDefinition(std::shared_ptr<const ClipDef> def);

  // Enters frame 1 (children, then scripts) if that has not happened yet.
  void initialize();
  bool initialized() const { return initialized_; }

  // Advances one frame if playing (the runtime calls this once per tick).
  void advance();
  long bornTick = -1;  // the tick in which the clip was created or first shown

  // Sets a placed node's pose to the placement's keys at the frame (what a timeline child gets).
  static void applyPose(Node& n, const Placement& p, int frame);

  // Labels and numbered frames that the code of this class has cues for; the library check
  // compares them with the file.
  const std::vector<std::string>& labelsUsed() const { return labelsUsed_; }
  std::vector<int> framesUsed() const;

 protected:
  // Entry script for a frame number or a label; classes register them in their constructor.
  void script(int frame, std::function<void()> fn);
  void script(const std::string& label, std::function<void()> fn);
  // Called once the clip is in its parent (before its frame-1 script). Default: nothing.
  void onAttached() override;

 private:
  void jump(int frame, bool play);
  void enterFrame(int frame, bool jumped);
  std::vector<std::shared_ptr<Clip>> syncChildren(int frame, bool jumped);
  // This clip or one it lies inside is of the class (its definition's).
  bool insideClass(const std::string& className) const;
  void runScript(int frame);
  int resolve(const std::string& label) const;
  void checkCue(int frame) const;
  void checkCue(const std::string& label) const;

  std::shared_ptr<const ClipDef> def_;
  int frame_ = 1;
  bool playing_ = true;
  bool initialized_ = false;
  int scriptDepth_ = 0;
  int entries_ = 0;  // frame entries so far: tells an entry that a later one overtook it
  std::optional<std::pair<int, bool>> deferred_;
  std::map<int, std::vector<std::function<void()>>> frameScripts_;
  std::map<std::string, std::vector<std::function<void()>>> labelScripts_;
  std::vector<std::string> labelsUsed_;
  // Live timeline children by placement index.
  std::map<size_t, std::weak_ptr<Node>> placed_;
  std::set<size_t> spawned_;
  std::set<size_t> refused_;  // placements of a class this clip is inside of (said once)
  int prevFrame_ = 0;
  bool deferInit_ = false;
};

}  // namespace mg
