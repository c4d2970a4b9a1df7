// mossglen-art: the art tools that go through the game's own code. `show` paints a contact sheet
// of a drawing or of a clip class's frames with the game's renderer; tools/show-art runs it.
#include <iostream>
#include <string>
#include <vector>

#include "platform/contact_sheet.h"
#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/paths.h"
#include "platform/render_service.h"
#include "platform/runtime.h"

namespace {

const char* kUsage =
    "usage: mossglen-art show [--art DIR] NAME [FRAMES] -o FILE.png [--scale S]\n"
    "  NAME    a drawing (art/drawings/**/NAME.svg) or a clip class (art/clips/**/NAME.clip)\n"
    "  FRAMES  for a clip: 1,10,20 or 1-60 or 1-300/10 (mixed with commas); default: every frame,\n"
    "          at most 60 spread evenly\n"
    "  --art   the folder that holds art/ (default: next to this program)\n";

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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  mg::Runtime::instance().reset();
  if (args.empty()) return usage("");
  std::string cmd = args[0];
  args.erase(args.begin());
  int status = cmd == "show" ? show(args) : usage("unknown command " + cmd);
  mg::Runtime::instance().reset();
  return status;
}
