// Local notifications on a Linux desktop: the pending ones wait in the game; once a second the
// due ones go to the session's freedesktop notification service through libnotify. All libnotify
// calls run on one worker thread with its own GLib main loop (they block on D-Bus, and the
// "OK" action arrives as a signal on that loop); the game's side only queues work for it.
#include <libnotify/notify.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/debug_log.h"
#include "platform/notifications.h"
#include "platform/runtime.h"

namespace mg {

namespace {

constexpr double kCheckMs = 1000;
// How long supported() waits for the first answer of the notification service.
constexpr auto kProbeWait = std::chrono::seconds(3);

// What the worker and the game share. The worker owns every libnotify object.
struct Worker {
  std::mutex m;
  std::condition_variable probed;
  enum class Support { Unknown, Yes, No } support = Support::Unknown;
  std::string server;  // the service's name, for the debug line
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;
  std::map<std::string, NotifyNotification*> shown;  // worker thread only
  std::function<void(std::string id)> onAction;  // posts to the game; guarded by m
};

struct Job {
  std::shared_ptr<Worker> worker;
  std::function<void(const std::shared_ptr<Worker>&)> fn;
};

gboolean runJob(gpointer data) {
  auto* job = static_cast<Job*>(data);
  job->fn(job->worker);
  return G_SOURCE_REMOVE;
}

void dropJob(gpointer data) { delete static_cast<Job*>(data); }

void workerMain(std::shared_ptr<Worker> w) {
  g_main_context_push_thread_default(w->context);
  bool ok = notify_init("Mossglen");
  char *name = nullptr, *vendor = nullptr, *version = nullptr, *protocol = nullptr;
  ok = ok && notify_get_server_info(&name, &vendor, &version, &protocol);
  {
    std::lock_guard<std::mutex> lock(w->m);
    w->support = ok ? Worker::Support::Yes : Worker::Support::No;
    if (name) w->server = name;
  }
  g_free(name);
  g_free(vendor);
  g_free(version);
  g_free(protocol);
  w->probed.notify_all();
  if (ok) g_main_loop_run(w->loop);
  for (auto& [id, n] : w->shown) g_object_unref(n);
  w->shown.clear();
  if (notify_is_initted()) notify_uninit();
  g_main_context_pop_thread_default(w->context);
}

struct ActionData {
  std::shared_ptr<Worker> worker;
  std::string id;
};

void onActionInvoked(NotifyNotification*, char*, gpointer user) {
  auto* a = static_cast<ActionData*>(user);
  std::function<void(std::string)> action;
  {
    std::lock_guard<std::mutex> lock(a->worker->m);
    action = a->worker->onAction;
  }
  if (action) action(a->id);
}

void freeActionData(gpointer user) { delete static_cast<ActionData*>(user); }

class DesktopNotifications : public NotificationClient {
 public:
  DesktopNotifications() : worker_(std::make_shared<Worker>()) {
    worker_->context = g_main_context_new();
    worker_->loop = g_main_loop_new(worker_->context, FALSE);
    WeakHandle self = handle();
    // Acting on a reminder reaches the game on its own thread, as an event of this client.
    worker_->onAction = [this, self](std::string id) {
      Runtime::instance().post([this, self, id] {
        if (!self.alive()) return;
        debugLog("notification " + id + " acted on");
        Event e;
        e.type = ActionEvent;
        notify(e);
      });
    };
    thread_ = std::thread(workerMain, worker_);
    armCheck();
  }

  ~DesktopNotifications() override {
    {
      std::lock_guard<std::mutex> lock(worker_->m);
      worker_->onAction = nullptr;
    }
    // Queued behind whatever is still to do; a worker that found no service has already ended.
    post([](const std::shared_ptr<Worker>& w) { g_main_loop_quit(w->loop); });
    if (thread_.joinable()) thread_.join();
    g_main_loop_unref(worker_->loop);
    g_main_context_unref(worker_->context);
  }

  bool supported() const override {
    bool yes;
    std::string server;
    {
      std::unique_lock<std::mutex> lock(worker_->m);
      worker_->probed.wait_for(lock, kProbeWait, [&] { return worker_->support != Worker::Support::Unknown; });
      yes = worker_->support == Worker::Support::Yes;
      server = worker_->server;
    }
    if (!told_) {
      told_ = true;
      debugLog(yes ? "local notifications through " + server
                   : std::string("local notifications not supported: the desktop session has no notification service"));
    }
    return yes;
  }

  void schedule(const LocalNotification& n) override {
    if (!supported()) return;
    NotificationClient::schedule(n);
    debugLog("notification " + n.id + " scheduled for " + std::to_string(n.fireAtMs));
  }

  void cancel(const std::string& id) override {
    NotificationClient::cancel(id);
    if (!supported()) return;
    post([id](const std::shared_ptr<Worker>& w) {
      auto it = w->shown.find(id);
      if (it == w->shown.end()) return;
      notify_notification_close(it->second, nullptr);
      g_object_unref(it->second);
      w->shown.erase(it);
    });
  }

 private:
  void post(std::function<void(const std::shared_ptr<Worker>&)> fn) {
    g_main_context_invoke_full(worker_->context, G_PRIORITY_DEFAULT, runJob, new Job{worker_, std::move(fn)}, dropJob);
  }

  // Once a second on the game's clock: the due ones go to the desktop.
  void armCheck() {
    Runtime::instance().setTimeout(kCheckMs, handle(), [this] {
      deliverDue();
      armCheck();
    });
  }

  void deliverDue() {
    for (LocalNotification& n : takeDue(Runtime::instance().wallNow())) {
      debugLog("notification " + n.id + " delivered: " + n.body);
      post([n = std::move(n)](const std::shared_ptr<Worker>& w) {
        if (auto it = w->shown.find(n.id); it != w->shown.end()) {
          g_object_unref(it->second);
          w->shown.erase(it);
        }
        NotifyNotification* shown =
            notify_notification_new(n.title.c_str(), n.body.c_str(), n.iconKind == "message" ? "dialog-information" : nullptr);
        if (!n.actionLabel.empty())
          notify_notification_add_action(shown, "default", n.actionLabel.c_str(), onActionInvoked,
                                         new ActionData{w, n.id}, freeActionData);
        GError* error = nullptr;
        if (!notify_notification_show(shown, &error)) {
          debugLog(std::string("notification ") + n.id + " not shown: " + (error ? error->message : "no reason given"));
          if (error) g_error_free(error);
          g_object_unref(shown);
          return;
        }
        w->shown[n.id] = shown;
      });
    }
  }

  std::shared_ptr<Worker> worker_;
  std::thread thread_;
  mutable bool told_ = false;  // the answer of supported() has been written to the debug output
};

}  // namespace

std::shared_ptr<NotificationClient> createDesktopNotifications() { return std::make_shared<DesktopNotifications>(); }

}  // namespace mg
