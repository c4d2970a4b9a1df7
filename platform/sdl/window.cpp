// The desktop (and phone) window: SDL's window and accelerated renderer, the fixed-step loop,
// SDL events as runtime input and lifecycle events, and the platform hooks.
#include <SDL.h>

#include <cstdlib>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/app_main.h"
#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/automation.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/render_service.h"
#include "platform/runtime.h"
#include "platform/sound_device.h"
#include "platform/sdl/event_translator.h"
#include "platform/sdl/freed_memory.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_media.h"
#include "platform/startup_checks.h"

namespace mg {

namespace {

// Ticks run in one loop at most; beyond that the game slows down rather than freezing.
constexpr int kMaxCatchUpTicks = 5;

// Lines for the automation in the window, read from standard input off the main thread. The
// reading thread may outlive the window (it blocks on input), so what it fills is shared.
class LineReader {
 public:
  void start() {
    std::thread([q = queue_] {
      std::string line;
      while (std::getline(std::cin, line)) {
        std::lock_guard<std::mutex> lock(q->m);
        q->lines.push_back(line);
      }
      std::lock_guard<std::mutex> lock(q->m);
      q->ended = true;
    }).detach();
  }
  // Standard input has ended and every line of it has been taken.
  bool finished() const {
    std::lock_guard<std::mutex> lock(queue_->m);
    return queue_->ended && queue_->lines.empty();
  }
  std::optional<std::string> next() {
    std::lock_guard<std::mutex> lock(queue_->m);
    if (queue_->lines.empty()) return std::nullopt;
    std::string l = std::move(queue_->lines.front());
    queue_->lines.pop_front();
    return l;
  }

 private:
  struct Queue {
    std::mutex m;
    std::deque<std::string> lines;
    bool ended = false;
  };
  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
};

class Window {
 public:
  ~Window() { close(); }

  bool open(const LaunchOptions& opts) {
    // Before any of the window's threads (the GL driver's, the raster workers) starts.
    keepBigBlocksMapped();
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");    // mouse presses (xdotool too) also make touches
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the Back key reaches the game
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::cerr << "mossglen: cannot start SDL video: " << SDL_GetError() << "\n";
      return false;
    }
    sdlStarted_ = true;
    // A display that does not answer makes SDL fall back to a driver that shows nothing: the
    // game would run on with no window, for ever.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (auto refusal = windowDriverRefusal(driver ? driver : "", std::getenv("DISPLAY"))) {
      std::cerr << "mossglen: " << *refusal << "\n";
      return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) debugLog(std::string("no audio: ") + SDL_GetError());
    // The sound device is opened here, once SDL's audio is up (by the sound code).

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = opts.width, h = opts.height;
    SDL_Rect display;
    if (opts.fullscreen && SDL_GetDisplayBounds(0, &display) == 0) {
      // Made at the display's size, so that it fills the screen even where no window manager
      // carries out the fullscreen request (a bare X server).
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
      x = display.x;
      y = display.y;
      w = display.w;
      h = display.h;
    }
#ifdef __EMSCRIPTEN__
    // The page's canvas is as large as the browser's window (its style says so): asked for at a
    // size it never has, SDL takes the canvas's own size and follows it from then on.
    w = h = 1;
#endif
    window_ = SDL_CreateWindow("Mossglen", x, y, w, h, flags);
    if (!window_) {
      std::cerr << "mossglen: cannot open a window: " << SDL_GetError() << "\n";
      return false;
    }
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_) {
      debugLog(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
      sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl_) {
      std::cerr << "mossglen: cannot create a renderer: " << SDL_GetError() << "\n";
      return false;
    }
    renderer_ = std::make_unique<Renderer>(sdl_);
    renderer_->setRasterAhead(true);
    SDL_StopTextInput();  // typed text is taken only while a text field has the focus
    translator_.setTouchDevice(Runtime::instance().device().supportsTouchEvents);
    updateSize(false);
    return true;
  }

  void close() {
    auto& rt = Runtime::instance();
    Automation::instance().windowPixelsPerStagePixel = nullptr;
    rt.renderHook = nullptr;
    rt.hooks() = {};
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    sdl_ = nullptr;
    window_ = nullptr;
    // The sound device is closed before this, by the sound code.
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
  }

  void installHooks(const LaunchOptions& opts) {
    auto& h = Runtime::instance().hooks();
    h.wallClock = realWallClock(opts.nowMs, &realWallClockMs);
    h.realMs = [] { return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency()); };
    h.framesDrawn = [this] { return framesDrawn_; };
    h.exitApp = [this] { running_ = false; };
    h.setIdleMode = [](IdleMode m) {
      if (m == IdleMode::KeepAwake) SDL_DisableScreenSaver();
      else SDL_EnableScreenSaver();
    };
    h.setQuality = [this](RenderQuality q) {
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, q == RenderQuality::High ? "linear" : "nearest");
      renderer_->setSmoothing(q == RenderQuality::High);
    };
    h.collectMemory = [this] {
      debugLog("memory collection requested");
      renderer_->collect();
    };
#ifdef __EMSCRIPTEN__
    // A browser opens another window only inside a tap (the one that passed the parental gate);
    // elsewhere it would block it, so the page does not ask.
    h.openUrl = [](const std::string& url) {
      int opened = EM_ASM_INT({
        var url = UTF8ToString($0);
        if (!/^https?:/i.test(url)) return -1;
        if (navigator.userActivation && !navigator.userActivation.isActive) return 0;
        window.open(url, '_blank', 'noopener');
        return 1;
      }, url.c_str());
      if (opened == -1) debugLog("not opened: " + url + " is not an http or https address");
      else if (opened == 0) debugLog("not opened: " + url + " was not asked for by a tap");
    };
#else
    h.openUrl = [](const std::string& url) {
      if (SDL_OpenURL(url.c_str()) != 0) debugLog("cannot open " + url + ": " + SDL_GetError());
    };
#endif
    h.textInput = [](bool on) {
      if (on) SDL_StartTextInput();
      else SDL_StopTextInput();
    };
    h.prepareDrawings = [this](const Node& n, const Matrix& m) { renderer_->prepare(n, m); };
    h.prepareClip = [this](const std::string& c, const Matrix& m, const std::string& label, bool moving,
                           const std::map<std::string, std::string>& childLabels) {
      renderer_->prepareClass(c, m, label, moving, childLabels);
    };
  }

  // What the drawing costs, for measuring: texture memory and the fill of the last frame.
  void addRenderQueries() {
    Automation::instance().windowPixelsPerStagePixel = [this] { return windowPerStage_; };
    auto fixed = [](double v) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.3f", v);
      return std::string(buf);
    };
    Automation::instance().addQuery("textures", [this, fixed](const std::string&, std::string&) {
      return std::optional<std::string>(fixed(double(renderer_->textureBytes()) / (1024.0 * 1024.0)));
    });
    Automation::instance().addQuery("fill", [this, fixed](const std::string&, std::string&) {
      return std::optional<std::string>(fixed(renderer_->stats().lastFill));
    });
    // The most of any frame since it was last asked (a measuring tool's segments).
    Automation::instance().addQuery("most", [this, fixed](const std::string& arg, std::string& error) {
      std::optional<std::string> answer;
      if (arg == "fill") answer = fixed(renderer_->stats().mostFill);
      else if (arg == "textures") answer = fixed(double(renderer_->stats().mostTextureBytes) / (1024.0 * 1024.0));
      else error = "most takes fill or textures";
      if (answer) renderer_->resetMost(arg == "fill", arg == "textures");
      return answer;
    });
  }

  int run(const LaunchOptions& opts, RootFactory makeRoot) {
    auto& rt = Runtime::instance();
    installTextMeasurer(Files::instance().installDir());
    installHeadlessScreenshots();
    installHooks(opts);
    // The window plays through the machine's audio device (silence when it has none).
    openSoundDevice(true);
    if (NodePtr root = makeRoot(opts)) rt.stage().addChild(root);
    addRenderQueries();
    if (!opts.scriptFile.empty() && !loadScript(opts.scriptFile)) return 1;
    automation_ = opts.automation;
    if (automation_) reader_.start();

    // A pass is the work from waking up to the next sleep: events, ticks, drawing.
    rt.setTicksArePasses(false);
    last_ = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    return runInPage();
#else
    while (pass()) {
    }
    rt.passes().end();
    return status_;
#endif
  }

 private:
  // One pass of the loop: events, an automation line, the ticks due, drawing; then, when nothing
  // changes until the next tick, the sleep till then or an event (only where the loop may sleep:
  // the page's frame callback returns instead). False when the run is to end.
  bool pass(bool maySleep = true) {
    auto& rt = Runtime::instance();
    if (!running_ || rt.exitRequested()) return false;
    const double step = rt.frameMs();
    const double perMs = 1000.0 / double(SDL_GetPerformanceFrequency());
    rt.passes().begin();
    pumpEvents();
    bool ranCommand = false;
    if (!runAutomationLine(ranCommand)) return false;
    Uint64 now = SDL_GetPerformanceCounter();
    if (ranCommand) last_ = now;  // the command ran its own ticks in real time
    int ticks = 0;
    if (realClock_) {
      backlog_ += double(now - last_) * perMs;
      last_ = now;
      while (backlog_ >= step && ticks < kMaxCatchUpTicks && running_) {
        rt.tick();
        backlog_ -= step;
        ++ticks;
        exitAfterTick();
      }
      // Far behind (a breakpoint, a dragged window): drop the backlog instead of racing it.
      if (backlog_ > step * kMaxCatchUpTicks) backlog_ = 0;
    } else if (rt.tickCount() != drawnTick_) {
      ticks = 1;  // the commands ran ticks since the last drawing
    }
    if (!running_) return false;
    if (ticks > 0 || redraw_) {
      render();
      rt.passes().end();
    } else {
      // Nothing changes between ticks: sleep until the next one or an event.
      rt.passes().end();
      if (maySleep) SDL_WaitEventTimeout(nullptr, std::max(1, int(step - backlog_)));
    }
    return true;
  }

#ifdef __EMSCRIPTEN__
  // In the page the loop is the browser's frame callback: each call is one pass, and the call
  // returns instead of sleeping. The window lives on (it is never destroyed: the page ends with it).
  int runInPage() {
    realClock_ = EM_ASM_INT({ return Module.mossglenVirtualClock ? 0 : 1; }) != 0;
    if (!realClock_) {
      // As headless: the wall clock moves with the ticks only, and each tick is a pass.
      Runtime::instance().hooks().wallClock = nullptr;
      Runtime::instance().setTicksArePasses(true);
      // The sounds come as headless: each tick waits for the loads asked for before it. (The
      // page's files are read for the decoder on the main thread, which a waiting tick serves.)
      SoundDevice::instance().setWaitForLoads(true);
    }
    page_ = this;
    EM_ASM({ if (Module.mossglenStarted) Module.mossglenStarted(); });
    emscripten_set_main_loop_arg(
        [](void* w) {
          auto* self = static_cast<Window*>(w);
          if (self->pass(false)) return;
          Runtime::instance().passes().end();
          emscripten_cancel_main_loop();
          EM_ASM({ Module.mossglenEnded($0); }, self->status_);
        },
        this, 0, true);
    return 0;  // not reached: the call above unwinds to the browser
  }

 public:
  static Window* page_;

  // A line of the page's automation: answered at once; on the real clock its ticks run at once
  // too (the page cannot sleep inside a call), and the loop takes up real time after them.
  // The page hidden or shown again (the phone's home button, another tab): the phone's
  // deactivate and activate. Hidden, the browser stops the frame callbacks, so on the real clock
  // the tick that handles it (and saves) runs now.
  void pageVisible(bool visible) {
    setActive(visible);
    if (!visible && realClock_ && running_ && !Runtime::instance().exitRequested()) {
      Runtime::instance().tick();
      exitAfterTick();
      last_ = SDL_GetPerformanceCounter();
    }
  }

  // The browser gave the canvas's WebGL context back after losing it (a phone reclaiming the GPU
  // of a hidden page): every texture went with it, so the renderer is made anew and draws all again.
  void pageContextRestored() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_) {
      debugLog(std::string("no renderer after the context came back: ") + SDL_GetError());
      running_ = false;
      return;
    }
    renderer_ = std::make_unique<Renderer>(sdl_);
    renderer_->setRasterAhead(true);
    debugLog("the drawing context came back: drawing afresh");
    updateSize(false);
    redraw_ = true;
  }

  std::string pageCommand(const std::string& line) {
    auto& rt = Runtime::instance();
    auto& au = Automation::instance();
    if (au.ended() || rt.exitRequested()) return "error the game has ended";
    rt.renderHook = [this] { exitAfterTick(); };
    std::string answer = au.execute(line);
    rt.renderHook = nullptr;
    last_ = SDL_GetPerformanceCounter();
    redraw_ = true;
    if (au.ended()) running_ = false;
    return answer;
  }

 private:
#endif

  void render() {
    renderer_->renderStage(Runtime::instance().stage());
    SDL_RenderPresent(sdl_);
    ++framesDrawn_;
    drawnTick_ = Runtime::instance().tickCount();
    redraw_ = false;
    updateCursor();
  }

  // The hand over anything in button mode, as a desktop shows it.
  void updateCursor() {
    Node* n = Runtime::instance().input().hitTest(translator_.mouse());
    while (n && !n->buttonMode) n = n->parent();
    bool hand = n != nullptr;
    if (hand == handShown_) return;
    handShown_ = hand;
    static SDL_Cursor* handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    static SDL_Cursor* arrowCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    SDL_SetCursor(hand ? handCursor : arrowCursor);
  }

  void updateSize(bool notify) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(sdl_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
      pw = ww;
      ph = wh;
    }
    translator_.setSizes(ww, wh, pw, ph);
    windowPerStage_ = double(ww) / double(pw);
    auto& rt = Runtime::instance();
    Point size{double(pw), double(ph)};
    redraw_ = true;
    if (size.x == rt.stageSize().x && size.y == rt.stageSize().y) return;
    rt.setStageSize(size);
    if (notify && rt.hooks().onResize) rt.hooks().onResize();
  }

  void setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    Runtime::instance().input().post(InputEvent(active ? InputEvent::Kind::Activate : InputEvent::Kind::Deactivate));
  }

  // Closing the window ends the app as a phone does: the exit event first, then the exit.
  void requestExit() {
    if (exitPostedAt_ >= 0) return;
    auto& rt = Runtime::instance();
    rt.input().post(InputEvent(InputEvent::Kind::Exit));
    exitPostedAt_ = rt.tickCount();
  }
  void exitAfterTick() {
    auto& rt = Runtime::instance();
    if (exitPostedAt_ >= 0 && rt.tickCount() > exitPostedAt_ && !rt.exitRequested()) rt.exitApp();
  }

  void pumpEvents() {
    auto& rt = Runtime::instance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: requestExit(); break;
        case SDL_APP_WILLENTERBACKGROUND: setActive(false); break;
        case SDL_APP_DIDENTERFOREGROUND: setActive(true); break;
        case SDL_APP_LOWMEMORY: renderer_->dropCaches(); break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: setActive(false); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: setActive(true); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: updateSize(true); break;
            case SDL_WINDOWEVENT_EXPOSED: redraw_ = true; break;
            default: break;
          }
          break;
        default:
          for (auto& in : translator_.translate(e)) rt.input().post(std::move(in));
          break;
      }
    }
  }

  bool loadScript(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
      std::cerr << "cannot read script " << file << "\n";
      return false;
    }
    scriptFile_ = file;
    std::string line;
    while (std::getline(in, line)) script_.push_back(line);
    return true;
  }

  // Runs one automation command, if one is waiting; its waits are shown in real time. Returns
  // false when the run is to end.
  bool runAutomationLine(bool& ran) {
    std::optional<std::string> line;
    // As headless: a script that has run to its end, or the end of standard input under
    // --automation, ends the run.
    if (!scriptFile_.empty() && nextScriptLine_ >= script_.size()) return false;
    bool fromScript = nextScriptLine_ < script_.size();
    if (fromScript) line = script_[nextScriptLine_++];
    else line = reader_.next();
    if (!line) return !(automation_ && reader_.finished());
    auto first = line->find_first_not_of(" \t\r");
    if (first == std::string::npos || (*line)[first] == '#') return true;
    ran = true;
    auto& rt = Runtime::instance();
    auto& au = Automation::instance();
    Uint64 paceStart = SDL_GetPerformanceCounter();
    long paceTicks = 0;
    rt.renderHook = [&] {
      exitAfterTick();
      pumpEvents();
      render();
      // Each paced tick of a command is a pass of its own; the pacing is the sleep between.
      rt.passes().end();
      ++paceTicks;
      double due = paceTicks * rt.frameMs();
      double spent = double(SDL_GetPerformanceCounter() - paceStart) * 1000.0 / double(SDL_GetPerformanceFrequency());
      if (due > spent) SDL_Delay(static_cast<Uint32>(due - spent));
      rt.passes().begin();
    };
    std::string answer = au.execute(*line);
    rt.renderHook = nullptr;
    if (fromScript) {
      if (answer.rfind("error", 0) == 0) {
        std::cerr << scriptFile_ << ":" << nextScriptLine_ << ": " << answer << "\n";
        status_ = 1;
        return false;
      }
    } else {
      std::cout << answer << "\n" << std::flush;
    }
    return !au.ended();
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  EventTranslator translator_;
  bool sdlStarted_ = false;
  bool running_ = true;
  bool redraw_ = true;
  bool active_ = true;
  bool handShown_ = false;
  long exitPostedAt_ = -1;
  long framesDrawn_ = 0;
  long drawnTick_ = -1;
  double windowPerStage_ = 1;
  // The loop's clock: real time (ticks as time passes), or the virtual clock of the page's
  // automation (ticks only as its commands run them, as headless).
  bool realClock_ = true;
  Uint64 last_ = 0;
  double backlog_ = 0;
  int status_ = 0;
  std::vector<std::string> script_;
  size_t nextScriptLine_ = 0;
  std::string scriptFile_;
  bool automation_ = false;
  LineReader reader_;
};

}  // namespace

#ifdef __EMSCRIPTEN__
Window* Window::page_ = nullptr;

int sdl::runWindow(const LaunchOptions& opts, RootFactory makeRoot) {
  // The page's loop outlives this call, and the window with it.
  auto* w = new Window;
  if (!w->open(opts)) return 1;
  return w->run(opts, std::move(makeRoot));
}
#else
int sdl::runWindow(const LaunchOptions& opts, RootFactory makeRoot) {
  Window w;
  if (!w.open(opts)) return 1;
  return w.run(opts, std::move(makeRoot));
}
#endif

}  // namespace mg

#ifdef __EMSCRIPTEN__
// window.mossglen.command(LINE) of the page: the answer line, or an error before the game runs.
// The answer stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE void mg_page_visible(int visible) {
  if (mg::Window::page_) mg::Window::page_->pageVisible(visible != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void mg_page_context_restored() {
  if (mg::Window::page_) mg::Window::page_->pageContextRestored();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* mg_page_command(const char* line) {
  static std::string answer;
  answer = mg::Window::page_ ? mg::Window::page_->pageCommand(line) : "error the game has not started";
  return answer.c_str();
}
#endif
