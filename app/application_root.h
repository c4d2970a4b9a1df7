// The application root: the outermost clip. It starts the app, fits the design canvas to the
// screen, owns the current slot's save document and the local settings store, follows the app's
// lifecycle and the hardware keys, measures the frame rate once, and ends the app.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/save_document.h"
#include "platform/clip.h"
#include "platform/services.h"
#include "platform/settings_store.h"

namespace mossglen {

class GameController;
class Engagement;

class ApplicationRoot : public mg::Clip {
 public:
  static constexpr const char* kClassName = "application_root";
  static constexpr const char* kStoreName = "mossGlen";

  ApplicationRoot();
  ~ApplicationRoot() override;

  // State (the names the game uses).
  int currentUserNr = 1;
  SaveDocument currentUserDataXML;
  bool dataIsLoaded = false;
  int FPS = 0;
  int FPS_count = 0;
  double w = 0, h = 0;
  mg::NodeRef menuFunctionTarget;  // a NamedOperations node (the chapter's inventory), or none
  std::string menuFunctionName = "lbMenuTogle";
  // The sounds each scene loads when it starts, by scene id: decoded from the Play tap on.
  std::map<std::string, std::vector<std::string>> sceneSounds;

  // Service clients; the absent ones stay null (see the start-up).
  std::shared_ptr<mg::AnalyticsClient> analytics;
  std::shared_ptr<mg::AdvertClient> adverts;
  std::shared_ptr<mg::NotificationClient> notificationManager;
  std::string uniqueID;
  std::shared_ptr<mg::PushClient> pushClient;
  std::shared_ptr<mg::WebRequestLoader> webLoader;

  // Reminder delays, in milliseconds.
  double notif1_delay = 0, notif2_delay = 0, notif3_delay = 0;
  // Remembered at every completed load, for the reminders.
  int hintsUpdated = 0;
  int hintID = 1;

  GameController* main() const;
  mg::SettingsStore& store() const;
  Engagement& engagement() const { return *engagement_; }

  // Start-up, second half: fit, show, load the slot, probe the frame rate.
  void init();
  // Fits `main` to the stage: scale by width, centred, halves rounded up.
  void formatStage();
  // The frame-rate probe: counts frames for 3 s, then onTimer() may lower the render quality.
  void setQuality();
  void onTimer();

  void onActivate();
  void onDeactivate();
  // The exit notification: ends the analytics session and sends the queue.
  void onExit();
  void onKey(mg::Event& e);
  // Ends the application at once (saves nothing).
  void exitApp();

  // Loads the current slot's document (newData: the default document instead); completes later
  // with the game controller's setWhenDataLoaded.
  void loadData(bool newData = false);
  // Writes the loaded document to the current slot's file, synchronously.
  void saveDataFast();

  // Writes the debug line "logEvent" with the name and sends the event to analytics.
  void logEvent(const std::string& name, const mg::ServiceParams& params = {});

  // The path of a slot's file in the storage directory.
  static std::string slotPath(int slot);

 private:
  void startUp();
  // The start screen's drawings are rasterised during the start-up delay, off the frame loop, at
  // the scale the fit will give them.
  void prepareStartScreen();
  void onFrameCounted();
  void onNotificationAction();
  void completeLoad(std::uint64_t load, bool newData, const std::string& path, std::optional<std::string> text);
  void applyDocument(SaveDocument doc, bool newData);
  // A load that ends without a document.
  void loadStopped();

  void flushAnalytics();  // once per run, at the end

  // The window's frame count and real time when the probe started.
  struct ProbeStart {
    long frames;
    double realMs;
  };
  std::optional<ProbeStart> probeFrames_;

  std::unique_ptr<Engagement> engagement_;
  bool analyticsFlushed_ = false;
  std::uint64_t latestLoad_ = 0;
};

}  // namespace mossglen
