/*
 * Points the core's shared hook table at the SDL layer's functions, so that core code can call
 * them through it.
 */
#include "platform/sdl/sdl_media.h"

#include "platform/media_hooks.h"

namespace mg::sdl {

void installMediaHooks() {
  // Held by reference so the assignments below change the shared table; a copy would be lost on
  // return.
  MediaHooks& h = mediaHooks();
  h.executableDir = executableDir;
  h.readInstallFile = readFileThroughSdl;
  h.defaultStorageDir = defaultStorageDir;
  h.displayAvailable = displayAvailable;
  h.openSoundDevice = openSoundDevice;
  h.installTextMeasurer = installTextMeasurer;
  h.screenshot = takeScreenshot;
  h.paintToPicture = paintToPicture;
  h.savePicturePng = savePicturePng;
  h.runWindow = runWindow;
}

}  // namespace mg::sdl
