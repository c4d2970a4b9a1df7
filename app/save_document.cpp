#include "app/save_document.h"

#include <cmath>
#include <sstream>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/runtime.h"

namespace mossglen {

std::string slotFileName(int slot) { return "data" + std::to_string(slot) + ".xml"; }

std::optional<int> validSlot(double stored) {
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

ParsedDocument parseSaveDocument(const std::string& text) {
  auto doc = std::make_shared<pugi::xml_document>();
  pugi::xml_parse_result r = doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) return {nullptr, std::string(r.description()) + " at " + whereIn(text, r.offset)};
  pugi::xml_node root = doc->document_element();
  if (std::string(root.name()) != "data") return {nullptr, "the root element is not <data>"};
  if (!root.child("info")) return {nullptr, "<data> has no <info>"};
  if (!root.child("scenes")) return {nullptr, "<data> has no <scenes>"};
  return {doc, ""};
}

std::string saveDocumentText(const pugi::xml_document& doc) {
  std::ostringstream o;
  doc.save(o, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return o.str();
}

bool writeSaveDocument(const std::string& path, const pugi::xml_document& doc) {
  if (mg::Files::writeAtomic(path, saveDocumentText(doc))) return true;
  mg::debugLog("save document not written: " + path);
  return false;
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

void setAttr(pugi::xml_node n, const char* name, const std::string& value) {
  if (!n) return;
  auto a = n.attribute(name);
  if (!a) a = n.append_attribute(name);
  a.set_value(value.c_str());
}

}  // namespace mossglen
