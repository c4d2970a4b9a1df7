// The sound names of chapter 1, in the order the chapter hands them to the sound manager.
#pragma once
#include <string>
#include <vector>

namespace mossglen {
const std::vector<std::string>& chapterSounds();
}  // namespace mossglen
