// The storage folder in the browser: a folder of the page's memory file system, read from the
// site's IndexedDB before the game starts (by the page) and written back after every change the
// game makes in it, so that a tab closed right after a save loses nothing. The write-backs are
// asynchronous; one asked for while another runs is merged into one more after it, never dropped.
#pragma once
#include <string>

namespace mg {

// Hangs the write-back on the one path every write of the storage folder takes
// (Files::setStorageKeeper), and refuses writes the site's storage quota cannot hold.
void keepStorageInBrowser(const std::string& storageDir);

// Why a write of `bytes` more into the storage folder cannot be kept, from what the page last
// learnt of the site's store ("" when it can): the last write-back failed for want of room, or
// the store's use and the write together pass its quota (quota 0: not known).
std::string browserStorageRefusal(bool lastWriteBackFull, double usageBytes, double quotaBytes, double bytes);

}  // namespace mg
