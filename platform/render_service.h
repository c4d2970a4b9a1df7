// Drawing services for the runners and the game that need no SDL types: text measurement with
// the shipped fonts, headless screenshots and painting a node into an off-screen picture. Each
// goes through the media layer's hook (platform/media_hooks.h).
#pragma once
#include <memory>
#include <string>

#include "platform/node.h"

namespace mg {

// Measures text with installDir/fonts/DejaVuSans.ttf and DejaVuSans-Bold.ttf from now on;
// returns false (keeping the built-in estimate, with a debug line) when the fonts cannot be read.
bool installTextMeasurer(const std::string& installDir);

// Makes the automation's screenshot command render the stage at the runtime's stage size with
// the software renderer and write a PNG. Nothing is rendered until a screenshot is asked for.
void installHeadlessScreenshots();

// Paints the node's content and children in its own coordinates times `scale` into a new
// transparent w x h picture; the node's own pose, alpha and visibility are not applied.
std::shared_ptr<Picture> paintToPicture(Node& node, double scale, int w, int h);

// Whether anything may look at the pictures the game paints: a drawn frame or a screenshot. On
// unless a run says otherwise (a headless script that takes no screenshot); while it is off, a
// picture that only something looking would need may be left unpainted.
void setPicturesWatched(bool watched);
bool picturesWatched();

// Writes a picture as a PNG file; returns "" or why it failed.
std::string savePicturePng(const Picture& picture, const std::string& file);

}  // namespace mg
