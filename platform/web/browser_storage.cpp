#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include <atomic>

#include "platform/files.h"

namespace mg {

namespace {

// What the page last learnt of the site's store (written by the page's script on the main thread,
// read by whichever thread writes a file).
std::atomic<bool> gFull{false};
std::atomic<double> gUsage{0}, gQuota{0};

bool inside(const std::string& path, const std::string& dir) {
  return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/';
}

}  // namespace

std::string browserStorageRefusal(bool lastWriteBackFull, double usageBytes, double quotaBytes, double bytes) {
  if (lastWriteBackFull) return "the browser's storage for this site is full";
  if (quotaBytes > 0 && usageBytes + bytes > quotaBytes) return "the browser's storage for this site is full";
  return "";
}

void keepStorageInBrowser(const std::string& storageDir) {
  Files::StorageKeeper k;
  k.refusal = [storageDir](const std::string& path, size_t bytes) -> std::string {
    if (!inside(path, storageDir)) return "";
    return browserStorageRefusal(gFull, gUsage, gQuota, double(bytes));
  };
  k.changed = [storageDir](const std::string& path) {
    if (!inside(path, storageDir)) return;
    // The page's script runs on the main thread, whichever thread wrote.
    MAIN_THREAD_ASYNC_EM_ASM({ Module.mossglenStorage.changed(); });
  };
  Files::setStorageKeeper(std::move(k));
}

}  // namespace mg

// What the page learnt of the site's store after a write-back or an estimate.
extern "C" EMSCRIPTEN_KEEPALIVE void mg_storage_state(int lastWriteBackFull, double usageBytes, double quotaBytes) {
  mg::gFull = lastWriteBackFull != 0;
  mg::gUsage = usageBytes;
  mg::gQuota = quotaBytes;
}
