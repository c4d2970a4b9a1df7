// mossglen-art: the art tools that go through the game's own code. `show` paints a contact sheet
// of a drawing or of a clip class's frames with the game's renderer (tools/show-art runs it);
// `check` loads the art as the game does and reports what the game would (tools/check-art runs
// it next to its check of the SVG subset).
#include <filesystem>
#include <iostream>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "platform/contact_sheet.h"
#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/paths.h"
#include "platform/render_service.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_media.h"

namespace {

const char* kUsage =
    "usage: mossglen-art show [--art DIR] NAME [FRAMES] -o FILE.png [--scale S]\n"
    "  NAME    a drawing (art/drawings/**/NAME.svg) or a clip class (art/clips/**/NAME.clip)\n"
    "  FRAMES  for a clip: 1,10,20 or 1-60 or 1-300/10 (mixed with commas); default: every frame,\n"
    "          at most 60 spread evenly\n"
    "  --art   the folder that holds art/ (default: next to this program)\n"
    "       mossglen-art check PATH ...\n"
    "  PATH    .clip and .svg files, or folders of them, inside an art/ folder: each art/ folder\n"
    "          is loaded as the game loads it and the problems of the given files are printed\n"
    "          as file:line: why (exit status 1 when there are any)\n";

int usage(const std::string& why) {
  if (!why.empty()) std::cerr << "show-art: " << why << "\n";
  std::cerr << kUsage;
  return 2;
}

int show(const std::vector<std::string>& args) {
  std::string artDir = mg::executableDir(), out;
  mg::SheetOptions o;
  std::vector<std::string> plain;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    if (a == "-o" || a == "--output") {
      if (!value(out)) return usage(a + " needs a file");
    } else if (a == "--art") {
      if (!value(artDir)) return usage("--art needs a folder");
    } else if (a == "--scale") {
      std::string v;
      if (!value(v)) return usage("--scale needs a number");
      try {
        size_t used = 0;
        o.scale = std::stod(v, &used);
        if (used != v.size() || !(o.scale > 0) || o.scale > 16) return usage("--scale is a number from 0 to 16");
      } catch (...) {
        return usage("--scale is a number from 0 to 16");
      }
    } else if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (!a.empty() && a[0] == '-' && a.size() > 1 && !std::isdigit(static_cast<unsigned char>(a[1]))) {
      return usage("unknown option " + a);
    } else {
      plain.push_back(a);
    }
  }
  if (plain.empty() || plain.size() > 2) return usage("give a drawing or clip class, and for a clip the frames");
  if (out.empty()) return usage("give the PNG to write with -o FILE.png");
  o.name = plain[0];
  if (plain.size() == 2) o.frames = plain[1];

  // The program's own folder has the fonts; the art comes from --art.
  mg::Files::instance().setInstallDir(mg::executableDir());
  mg::installTextMeasurer(mg::executableDir());
  auto& lib = mg::Library::instance();
  for (auto& e : lib.load(artDir)) std::cerr << "show-art: note: " << e << "\n";
  std::string err = mg::writeContactSheet(o, out);
  if (!err.empty()) {
    std::cerr << "show-art: " << err << "\n";
    return 1;
  }
  std::cout << out << "\n";
  return 0;
}

namespace fs = std::filesystem;

// The folder that holds the art/ folder a path lies in ("" for art/ here), or nullopt.
std::optional<fs::path> installOf(const fs::path& path) {
  fs::path p = path.lexically_normal();
  for (fs::path d = p; !d.empty() && d != d.root_path(); d = d.parent_path()) {
    if (d.filename() == "art") return d.parent_path();
    if (d.parent_path() == d) break;
  }
  return std::nullopt;
}

// The file an error "file:line: why" is about.
std::string errorFile(const std::string& e) {
  auto colon = e.find(':');
  while (colon != std::string::npos) {
    auto next = e.find(':', colon + 1);
    if (next == std::string::npos) break;
    std::string line = e.substr(colon + 1, next - colon - 1);
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) return e.substr(0, colon);
    colon = next;
  }
  return e;
}

bool under(const fs::path& file, const fs::path& folder) {
  auto f = file.lexically_normal().string(), d = folder.lexically_normal().string();
  if (!d.empty() && d.back() == '/') d.pop_back();
  return f == d || f.rfind(d + "/", 0) == 0;
}

int check(const std::vector<std::string>& args) {
  if (args.empty()) return usage("give the files or folders to check");
  mg::DebugLog::instance().setEcho(false);
  mossglen::registerGameClasses();
  auto& lib = mg::Library::instance();
  std::vector<std::string> problems;
  std::map<std::string, std::vector<fs::path>> byInstall;  // install folder -> the paths in it
  std::vector<std::string> loose;                          // clip files in no art/ folder
  for (const auto& a : args) {
    std::error_code ec;
    if (!fs::exists(a, ec)) {
      problems.push_back(a + ":0: no such file or folder");
      continue;
    }
    if (auto install = installOf(a)) byInstall[install->string()].push_back(fs::path(a));
    else if (fs::path(a).extension() == ".clip") loose.push_back(a);
  }
  for (auto& [install, paths] : byInstall) {
    lib.clear();
    // As the game starts: every file of the art folder, then the check against the code.
    std::vector<std::string> errors = lib.load(install.empty() ? "." : install);
    for (auto& e : lib.check()) errors.push_back(e);
    for (auto& e : errors) {
      // load() names files from "./art/..." when the install folder is here.
      std::string shown = install.empty() && e.rfind("./", 0) == 0 ? e.substr(2) : e;
      fs::path file = errorFile(shown);
      bool wanted = false;
      for (auto& p : paths) wanted = wanted || under(file, p);
      // A drawing's content is the SVG check's part; of drawings this reports only names taken twice.
      if (file.extension() == ".svg" && shown.find("is taken by") == std::string::npos) wanted = false;
      // A class of the game's code with no file in this art folder is the game's test's business
      // (the game's own art lacks nothing; a scratch folder lacks every class).
      std::error_code ec;
      if (!fs::exists(file, ec)) wanted = false;
      if (wanted) problems.push_back(shown);
    }
  }
  for (auto& file : loose) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    mg::Library::parse(fs::path(file).stem().string(), text.str(), file, problems);
  }
  for (auto& p : problems) std::cout << p << "\n";
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  mg::sdl::installMediaHooks();
  std::vector<std::string> args(argv + 1, argv + argc);
  mg::Runtime::instance().reset();
  if (args.empty()) return usage("");
  std::string cmd = args[0];
  args.erase(args.begin());
  int status = cmd == "show" ? show(args) : cmd == "check" ? check(args) : usage("unknown command " + cmd);
  mg::Runtime::instance().reset();
  return status;
}
