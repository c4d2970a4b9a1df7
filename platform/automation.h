// The automation interface: one command per line, one answer line ("ok ..." or "error ...").
// Commands and queries are one table each: the runtime's own rows, then those the game adds
// (a row the game adds under a name that is there already replaces it).
#pragma once
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/words.h"  // splitWords: command lines are split by the one tokenizer

namespace mg {

class Automation {
 public:
  static Automation& instance();
  void reset();  // drops game-registered queries, shortcuts and commands, keeping the runtime's own

  // A query answers a value, or nullopt with `error` set.
  using Query = std::function<std::optional<std::string>(const std::string& arg, std::string& error)>;
  void addQuery(const std::string& name, Query q);
  // "@name" paths: the node the shortcut names now (nullptr when it does not exist).
  void addShortcut(const std::string& name, std::function<Node*()> resolve);
  // A command answers its whole line ("ok ..." or "error ...").
  using Command = std::function<std::string(const std::vector<std::string>& args)>;
  void addCommand(const std::string& name, Command c);

  // Runs one line; returns the answer line. Sets ended() after quit or when the app ended.
  std::string execute(const std::string& line);
  bool ended() const { return ended_; }
  // How many of the window's pixels one pixel of the stage covers (the window sets it: a window
  // drawn at a high pixel density has more stage pixels than window pixels); 1 when empty.
  std::function<double()> windowPixelsPerStagePixel;
  // Where screenshots come from (the renderer installs it): writes a PNG, returns an error or "".
  std::function<std::string(const std::string& file)> screenshot;

  // The node that paths start from (the application root).
  Node* root() const;
  Node* resolve(const std::string& path) const;
  std::optional<std::string> query(const std::string& q, std::string& error) const;

 private:
  Automation();
  void addBuiltInQueries();
  void addBuiltInCommands();
  // The point a pointer command names (a path or design units x y); an error answer, or "".
  std::string pointAt(const std::vector<std::string>& w, Point& p) const;
  std::string waitTicks(int ticks);
  void pointer(const std::string& what, Point p);
  std::optional<Point> center(const std::string& path, std::string& error) const;
  std::string compare(const std::vector<std::string>& w, size_t from, bool until);
  Point designToStage(Point p) const;
  Node* designSpace() const;  // the node whose coordinates are design units

  std::map<std::string, Query> queries_;
  std::map<std::string, std::function<Node*()>> shortcuts_;
  std::map<std::string, Command> commands_;
  bool ended_ = false;
  bool pressed_ = false;
};

// "30" frames, "2.5s", "300ms", "+30m"/"1h"/"2d": milliseconds (frames need the frame time).
std::optional<double> parseDuration(const std::string& s, double frameMs, bool framesAllowed);

}  // namespace mg
