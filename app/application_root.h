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
#include "app/save_writer.h"
#include "app/session.h"
#include "platform/clip.h"
#include "platform/services.h"
#include "platform/settings_store.h"

namespace mossglen {

class GameController;
class Engagement;

class ApplicationRoot : public mg::Clip, public Session {
 public:
  static constexpr const char* kClassName = "application_root";
  static constexpr const char* kStoreName = "mossGlen";

  ApplicationRoot();
  ~ApplicationRoot() override;

  GameController* main() const;
  Engagement& engagement() const { return *engagement_; }

  // The session.
  void logEvent(const std::string& name, const mg::ServiceParams& params = {}) override;
  int currentUserNr() const override { return currentUserNr_; }
  void setCurrentUserNr(int slot) override { currentUserNr_ = slot; }
  const SaveDocument& currentUserDataXML() const override { return currentUserDataXML_; }
  void saveDataFast() override;
  void loadData(bool newData = false) override;
  // Writes the loaded document off the frame loop: the newest text of a slot is written once the
  // write before it is done. Made whenever play writes a resumable label or changes a milestone.
  void saveDataSoon();
  // The last save failed (a full disk, a folder that cannot be written): the start screen says
  // so until a save succeeds.
  bool saveFailing() const { return saveFailing_; }
  void exitApp() override;
  mg::SettingsStore& store() const override;
  mg::WeakHandle sessionHandle() const override { return handle(); }
  void setMenuFunctionTarget(mg::NodeRef target) override { menuFunctionTarget_ = target; }
  const std::vector<std::string>* sceneSounds(const std::string& sceneId) const override;
  int hintsUpdated() const override { return hintsUpdated_; }
  int hintID() const override { return hintID_; }
  ReminderDelays reminderDelays() const override { return reminderDelays_; }
  mg::NotificationClient* notificationManager() const override { return notificationManager_.get(); }
  mg::AdvertClient* adverts() const override { return adverts_.get(); }

  // What the start-up wires and what the fit and the frame-rate probe found.
  void setSceneSounds(const std::string& sceneId, std::vector<std::string> sounds);
  bool dataIsLoaded() const { return dataIsLoaded_; }
  // Lets go of the loaded document, as it is before the first load completes.
  void dropDocument() { currentUserDataXML_.reset(); }
  int FPS() const { return FPS_; }
  // The frames counted so far by the probe (a device may show fewer than the clock ticks).
  int framesCounted() const { return FPS_count_; }
  void setFramesCounted(int frames) { FPS_count_ = frames; }
  double w() const { return w_; }
  double h() const { return h_; }
  // The service clients the start-up made; the absent ones are null.
  mg::AnalyticsClient* analytics() const { return analytics_.get(); }
  const std::string& uniqueID() const { return uniqueID_; }
  mg::PushClient* pushClient() const { return pushClient_.get(); }
  mg::WebRequestLoader* webLoader() const { return webLoader_.get(); }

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
  // Every tick: a changed resumable label or milestone is saved.
  void watchProgress();
  // What a save of the progress holds that play must not lose: goTo and the milestones.
  std::string progressMarks() const;
  void saveOutcome(bool ok, const std::string& why);

  // The window's frame count and real time when the probe started.
  struct ProbeStart {
    long frames;
    double realMs;
  };
  std::optional<ProbeStart> probeFrames_;

  // State (the names the game uses).
  int currentUserNr_ = 1;
  SaveDocument currentUserDataXML_;
  bool dataIsLoaded_ = false;
  int FPS_ = 0;
  int FPS_count_ = 0;
  double w_ = 0, h_ = 0;
  mg::NodeRef menuFunctionTarget_;  // a NamedOperations node (the chapter's inventory), or none
  std::string menuFunctionName_ = "lbMenuTogle";
  // The sounds each scene loads when it starts, by scene id: decoded from the Play tap on.
  std::map<std::string, std::vector<std::string>> sceneSounds_;

  // Service clients; the absent ones stay null (see the start-up).
  std::shared_ptr<mg::AnalyticsClient> analytics_;
  std::shared_ptr<mg::AdvertClient> adverts_;
  std::shared_ptr<mg::NotificationClient> notificationManager_;
  std::string uniqueID_;
  std::shared_ptr<mg::PushClient> pushClient_;
  std::shared_ptr<mg::WebRequestLoader> webLoader_;

  ReminderDelays reminderDelays_;
  // Remembered at every completed load, for the reminders.
  int hintsUpdated_ = 0;
  int hintID_ = 1;

  std::unique_ptr<Engagement> engagement_;
  std::unique_ptr<SaveWriter> saveWriter_;
  std::string savedMarks_;  // progressMarks() when last saved or loaded
  bool saveFailing_ = false;
  bool analyticsFlushed_ = false;
  std::uint64_t latestLoad_ = 0;
};

}  // namespace mossglen
