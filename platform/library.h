// The clip library: clip classes by name (C++ factories), their definitions read from
// art/clips/<class>.clip, and the sizes of the drawings in art/drawings/.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clip.h"

namespace mg {

class Library {
 public:
  using Factory = std::function<std::shared_ptr<Clip>()>;

  static Library& instance();

  template <class T>
  void registerClass(const std::string& name) {
    factories_[name] = [] { return std::make_shared<T>(); };
  }
  bool hasClass(const std::string& name) const;

  // Reads every definition under installDir/art/clips and every drawing size under
  // installDir/art/drawings, subfolders included, as the install's index names them, through the
  // install reader (platform/install_files.h). Returns the errors found (file:line: why).
  std::vector<std::string> load(const std::string& installDir);
  // Checks the definitions against the code: unknown classes or drawings, labels the code uses
  // that a file lacks. Returns the errors.
  std::vector<std::string> check() const;
  // Classes that place themselves, directly or through others (file:line: why).
  std::vector<std::string> cycles() const;
  // Parses one definition text (used by load and by tests).
  static std::shared_ptr<ClipDef> parse(const std::string& className, const std::string& text,
                                        const std::string& file, std::vector<std::string>& errors);
  void addDefinition(std::shared_ptr<ClipDef> def);
  std::shared_ptr<const ClipDef> definition(const std::string& className) const;

  // A new clip of the class: the registered C++ class with its definition, or a plain clip
  // when only a definition exists. Unknown names give a plain empty clip and a debug line.
  std::shared_ptr<Clip> createClip(const std::string& className) const;
  template <class T>
  std::shared_ptr<T> create(const std::string& className) const {
    return std::dynamic_pointer_cast<T>(createClip(className));
  }
  std::shared_ptr<class Drawing> createDrawing(const std::string& drawing) const;
  NodePtr createPlacement(const Placement& p) const;

  std::optional<Point> drawingSize(const std::string& name) const;
  void setDrawingSize(const std::string& name, Point size) { drawingSizes_[name] = size; }
  // Reads width/height (or the viewBox) of an SVG file's root element without rasterising it;
  // when there is none, says why in `why`.
  static std::optional<Point> readSvgSize(const std::string& path, std::string* why = nullptr);
  // The same of an SVG file's text.
  static std::optional<Point> svgSize(const std::string& text, std::string* why = nullptr);
  const std::string& installDir() const { return installDir_; }
  // The file of a drawing: where load found it, else installDir/art/drawings/NAME.svg.
  std::string drawingPath(const std::string& name) const;

  void clear();

 private:
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::shared_ptr<const ClipDef>> defs_;
  std::map<std::string, Point> drawingSizes_;
  std::map<std::string, std::string> drawingPaths_;  // name -> file, for drawings in subfolders
  std::string installDir_ = ".";
};

unsigned parseColor(const std::string& s, unsigned fallback = 0);

}  // namespace mg
