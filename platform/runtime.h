// The runtime: the clock and the tick, one-shot timers, per-tick handlers, random numbers,
// the input queue, the stage, the device profile and the application's lifecycle events.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/loop_passes.h"
#include "platform/node.h"

namespace mg {

class Tweens;
class Input;
class Clip;

struct DeviceProfile {
  std::string name = "desktop";
  std::string cpuArchitecture = "x86";  // "ARM" on a phone
  bool supportsTouchEvents = false;
  bool isDebugger = true;  // a debugging build of the runtime
  bool supportsLocalNotifications = false;

  static DeviceProfile desktop();
  static DeviceProfile phone();
};

enum class IdleMode { Normal, KeepAwake };
enum class RenderQuality { High, Low };

// Hooks through which the platform's window (or the headless runner) acts for the game.
struct PlatformHooks {
  std::function<void()> exitApp;
  std::function<void(IdleMode)> setIdleMode;
  std::function<void(RenderQuality)> setQuality;
  std::function<void()> collectMemory;
  std::function<void(const std::string&)> openUrl;
  std::function<void(bool)> textInput;  // start or stop taking typed text
  std::function<void()> onResize;       // set by the game: the stage size changed, fit again
  // The window's real clocks; headless has none and keeps its virtual time.
  std::function<std::int64_t()> wallClock;  // ms since 1970, as the machine's clock says
  std::function<double()> realMs;            // a steady clock in ms, for measuring
  std::function<long()> framesDrawn;         // frames shown on the screen so far
  // Rasterising ahead, off the frame loop (the window sets them; headless runs draw only on
  // request and leave them empty): a subtree, shown or hidden, as toPixels will draw it; a clip
  // of a class not built yet, at frame 1 or at the label in classes that have it (moving: it
  // arrives scaled on its way in, as a place a flight goes to; childLabels: the labels its own
  // child clips go to, by instance name, where they differ).
  std::function<void(const Node&, const Matrix&)> prepareDrawings;
  std::function<void(const std::string& className, const Matrix&, const std::string& label, bool moving,
                     const std::map<std::string, std::string>& childLabels)>
      prepareClip;
};

// The wall clock of a window: the machine's own time, or when the run was given a start time
// (--now), that time moved on by the machine's clock. Sleeps and stalls of the machine count.
std::function<std::int64_t()> realWallClock(std::int64_t startMs, std::function<std::int64_t()> machineClock);

using TimerId = std::uint64_t;

class Runtime {
 public:
  static Runtime& instance();
  // Starts afresh: empty stage, clock at 0, given seed and wall-clock start. Tests call this.
  void reset(std::uint64_t seed = 1, std::int64_t wallStartMs = 0,
             DeviceProfile profile = DeviceProfile::desktop());

  // Time.
  double frameRate() const { return frameRate_; }
  double frameMs() const { return 1000.0 / frameRate_; }
  double now() const { return nowMs_; }          // ms since start
  // ms since 1970: the window's real wall clock when it has one, else the start plus the ticks;
  // either way plus what advanceWallClock added.
  std::int64_t wallNow() const;
  void advanceWallClock(double ms) { wallOffsetMs_ += ms; }
  long tickCount() const { return tickCount_; }
  double random();                               // uniform in [0, 1)

  // One-shot timers: fn runs once after ms, unless cancelled or its owner is gone.
  TimerId setTimeout(double ms, WeakHandle owner, std::function<void()> fn);
  TimerId setTimeout(double ms, std::function<void()> fn);
  void clearTimeout(TimerId id);
  bool timerPending(TimerId id) const;

  // Per-tick handlers ("enterFrame" listeners of nodes) are kept here in registration order.
  void registerTickHandler(EventSource* src, const HandlerId& id);

  // One tick: input, timers, tweens, per-tick handlers, timelines, render.
  void tick();
  void runTicks(int n);
  void runFor(double ms);

  Node& stage() { return *stage_; }
  NodePtr stagePtr() { return stage_; }
  bool onStage(const Node* n) const;
  Point stageSize() const { return stageSize_; }  // in screen pixels
  void setStageSize(Point p) { stageSize_ = p; }

  Tweens& tweens() { return *tweens_; }
  Input& input() { return *input_; }
  const DeviceProfile& device() const { return device_; }
  void setDevice(DeviceProfile d) { device_ = std::move(d); }

  // Application-level events: "activate", "deactivate", "exiting", "keyDown".
  EventSource& app() { return *app_; }
  PlatformHooks& hooks() { return hooks_; }
  void exitApp();
  bool exitRequested() const { return exitRequested_; }

  // Runs fn on the main thread at the start of the next tick (callable from any thread).
  void post(std::function<void()> fn);

  // Rendering is done by the window (every frame) or on request (headless screenshots).
  std::function<void()> renderHook;
  // Devices (sound) poll here at the start of every tick, before posted tasks; reset() keeps it.
  std::function<void()> pollHook;
  // The run's own check at the start of every tick, before input (a headless run's stop signal).
  std::function<void()> stopHook;

  // The main loop's passes. Headless each tick is one pass (its wait for sound loads included);
  // the window times its own passes (events, ticks and drawing) and turns that off.
  LoopPasses& passes() { return passes_; }
  void setTicksArePasses(bool on) { ticksArePasses_ = on; }

 private:
  Runtime();
  void runTimers();
  void runTickHandlers();
  void runTimelines();

  double frameRate_ = 30;
  double nowMs_ = 0;
  double wallOffsetMs_ = 0;
  std::int64_t wallStartMs_ = 0;
  long tickCount_ = 0;
  std::mt19937_64 rng_;
  NodePtr stage_;
  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<EventSource> app_;
  DeviceProfile device_;
  PlatformHooks hooks_;
  bool exitRequested_ = false;
  Point stageSize_{1280, 720};
  LoopPasses passes_;
  bool ticksArePasses_ = true;

  struct Timer {
    TimerId id;
    double due;
    WeakHandle owner;
    bool hasOwner;
    std::function<void()> fn;
  };
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  std::map<std::pair<double, TimerId>, Timer> timers_;
  std::map<TimerId, double> timerDue_;
  TimerId nextTimer_ = 1;
  struct TickHandler {
    WeakHandle source;
    EventSource* ptr;
    Node* node;            // the source as a node (the event's target), or null
    HandlerId id;
    std::weak_ptr<EventSource::Entry> entry;  // its registration, resolved once
    bool replaced = false;  // registered again later: goes at the next prune
  };
  // A deque: registering during the handlers' pass appends without moving the others.
  std::deque<TickHandler> tickHandlers_;
  // The clips in tree order, kept while the tree keeps its shape.
  struct ClipOrder {
    std::uint64_t shape = ~std::uint64_t(0);
    std::vector<Clip*> clips;
    std::vector<std::weak_ptr<Node>> refs;
  } clipOrder_;
};

}  // namespace mg
