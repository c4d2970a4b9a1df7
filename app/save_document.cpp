/*
 * Reads, checks and writes a slot's XML. Both directions meet in parseSaveDocument: loaded text
 * must pass it, and writeSaveText runs outgoing text through it again before the atomic write
 * replaces the file. writeSaveDocument only turns the tree into text and hands it on, so a caller
 * holding text made earlier can write without touching the tree. Lookups return pugixml handles
 * into the document, empty when nothing matches, and setAttr refuses an empty one.
 */
#include "app/save_document.h"

#include <cmath>
#include <sstream>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/utf8_text.h"

namespace mossglen {

std::string slotFileName(int slot) { return "data" + std::to_string(slot) + ".xml"; }

std::optional<int> validSlot(double stored) {
  // The checks come before the cast because converting NaN, infinity or a double outside int's
  // range is undefined; 3.0 gives 3, while 2.5 and 5 give none.
  if (!std::isfinite(stored) || stored != std::floor(stored) || stored < 1 || stored > kSlots) return std::nullopt;
  return static_cast<int>(stored);
}

namespace {
// Line and column (from 1) of a byte offset.
std::string whereIn(const std::string& text, std::ptrdiff_t offset) {
  int line = 1, col = 1;
  for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i) {
    if (text[static_cast<size_t>(i)] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}
}  // namespace

namespace {
// Deeper than any element of `data` and the first depth beyond the limit, or 0 when within it.
// Walks without recursion: the document may be nested far deeper than a stack could follow.
int depthBeyond(const pugi::xml_node& root, int limit) {
  // The root counts as 1, so data/scenes/scene is depth 3, and with a limit of 8 the walk stops at
  // 9. Text nodes count as a level too.
  int depth = 1;
  pugi::xml_node n = root;
  while (n) {
    if (pugi::xml_node first = n.first_child()) {
      n = first;
      if (++depth > limit) return depth;
      continue;
    }
    // Climbs from a finished branch to the nearest ancestor with a next sibling, taking one level
    // off per step; stopping at root keeps the walk inside its subtree.
    while (n && n != root && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (!n || n == root) break;
    n = n.next_sibling();
  }
  return 0;
}
}  // namespace

bool isXmlName(const std::string& name) {
  if (name.empty()) return false;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
  return true;
}

ParsedDocument parseSaveDocument(const std::string& text) {
  // Checked before parsing, so an oversized text costs no parse.
  if (text.size() > kMaxDocumentBytes)
    return {nullptr, std::to_string(text.size()) + " bytes, more than a save document ever holds (" +
                         std::to_string(kMaxDocumentBytes) + ")"};
  auto doc = std::make_shared<pugi::xml_document>();
  // load_buffer copies the text, so the document does not depend on the caller's string
  // afterwards.
  pugi::xml_parse_result r = doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) return {nullptr, std::string(r.description()) + " at " + whereIn(text, r.offset)};
  pugi::xml_node root = doc->document_element();
  if (std::string(root.name()) != "data") return {nullptr, "the root element is not <data>"};
  if (!root.child("info")) return {nullptr, "<data> has no <info>"};
  if (!root.child("scenes")) return {nullptr, "<data> has no <scenes>"};
  // Nesting far beyond data/scenes/scene is no save of this game, and writing it back indented
  // would grow with the square of its depth.
  if (int deep = depthBeyond(root, kMaxDocumentDepth))
    return {nullptr, "elements nested " + std::to_string(deep) + " deep, deeper than a save document ever is (" +
                         std::to_string(kMaxDocumentDepth) + ")"};
  return {doc, ""};
}

std::string saveDocumentText(const pugi::xml_document& doc) {
  std::ostringstream o;
  doc.save(o, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return o.str();
}

bool writeSaveDocument(const std::string& path, const pugi::xml_document& doc) {
  return writeSaveText(path, saveDocumentText(doc));
}

bool writeSaveText(const std::string& path, const std::string& text, std::string* failure) {
  auto fail = [failure](const std::string& why) {
    // Reasons pile up joined by "; ", so a failed write can give its detail first and then the
    // line naming the path.
    if (failure) *failure = failure->empty() ? why : *failure + "; " + why;
    else mg::debugLog(why);
    return false;
  };
  // Only a text that loads again replaces a slot file: one the game cannot read would reset the
  // slot at the next start.
  ParsedDocument check = parseSaveDocument(text);
  if (!check.doc)
    return fail("save document not written: " + path + " would not load again (" + check.error +
                "); the old file is kept");
  std::string why;
  if (mg::Files::writeAtomic(path, text, failure ? &why : nullptr)) return true;
  if (!why.empty()) fail(why);
  return fail("save document not written: " + path);
}

std::string keepBrokenAside(const std::string& path) {
  return mg::Files::keepAside(path, ".broken-" + std::to_string(mg::Runtime::instance().wallNow()));
}

pugi::xml_node infoElement(const pugi::xml_document& doc) { return doc.document_element().child("info"); }

pugi::xml_node sceneElement(const pugi::xml_document& doc, const std::string& sceneId) {
  pugi::xml_node scenes = doc.document_element().child("scenes");
  for (pugi::xml_node s : scenes.children())
    if (sceneId == s.attribute("sceneID").value()) return s;
  return {};
}

bool setAttr(pugi::xml_node n, const char* name, const std::string& value) {
  if (!n) return false;
  // pugixml escapes values on saving but writes names as they are, so a name such as "a b" would
  // make text that fails the check in writeSaveText.
  if (!isXmlName(name)) {
    mg::debugLog(std::string("attribute name \"") + name + "\" is not an XML name; not set");
    return false;
  }
  auto a = n.attribute(name);
  if (!a) a = n.append_attribute(name);
  a.set_value(mg::cleanUtf8(value, true).c_str());
  return true;
}

}  // namespace mossglen
