/*
 * Gives automation short names for parts of the running chapter and two queries about its state.
 * Everything starts from playingChapter, which is called anew for each request, so no pointer to a
 * chapter is kept between requests. With no chapter playing, shortcuts give null and queries set
 * an error.
 */
#include "chapter1/frame/chapter_automation.h"

#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/film_clip.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/frame/scene1_intro.h"
#include "platform/automation.h"

namespace mossglen {

// Walks the container from its last child back, so of several living chapter scenes the one added
// last wins; scenes that are no longer alive are passed over.
ChapterRoot* playingChapter() {
  mg::Node* app = mg::Automation::instance().root();
  mg::Node* container = app ? app->find("main/game_container") : nullptr;
  if (!container) return nullptr;
  auto& scenes = container->children();
  for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
    if (auto* scene = dynamic_cast<Scene1Intro*>(it->get()); scene && scene->alive()) return scene->chapterRoot();
  return nullptr;
}

void addChapterAutomation() {
  auto& au = mg::Automation::instance();
  au.addShortcut("@chapter", []() -> mg::Node* { return playingChapter(); });
  au.addShortcut("@layer", []() -> mg::Node* {
    auto* root = playingChapter();
    return root ? root->layerMain() : nullptr;
  });
  // Each step may be null, for instance a chapter without its layer, and the null is passed on.
  au.addShortcut("@loc", []() -> mg::Node* {
    auto* root = playingChapter();
    auto* layer = root ? root->layerMain() : nullptr;
    return layer ? layer->shownClip() : nullptr;
  });
  au.addShortcut("@menu", []() -> mg::Node* {
    auto* root = playingChapter();
    return root ? root->child("lb_menu") : nullptr;
  });
  au.addShortcut("@top", []() -> mg::Node* {
    auto* root = playingChapter();
    return root ? root->child("top_menu") : nullptr;
  });
  au.addQuery("touch", [](const std::string&, std::string& error) -> std::optional<std::string> {
    auto* root = playingChapter();
    if (!root) {
      error = "no chapter is being played";
      return std::nullopt;
    }
    return std::string(root->isTouchEnabled ? "true" : "false");
  });
  // The class of the film that layer_main shows and plays, or "" when no film plays.
  au.addQuery("film", [](const std::string&, std::string& error) -> std::optional<std::string> {
    auto* root = playingChapter();
    if (!root) {
      error = "no chapter is being played";
      return std::nullopt;
    }
    auto* layer = root->layerMain();
    auto* film = layer ? dynamic_cast<FilmClip*>(layer->shownClip()) : nullptr;
    return std::string(film && film->isPlaying() ? film->className : "");
  });
}

}  // namespace mossglen
