// Save documents: the XML of one player slot ("data" + N + ".xml"), parsed, checked, found in,
// written durably, and kept aside when it cannot be read.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

namespace mossglen {

using SaveDocument = std::shared_ptr<pugi::xml_document>;

inline constexpr int kSlots = 4;
inline constexpr const char* kDefaultDocument = "defaultData.xml";
// What a save document never exceeds: the format is data/info and data/scenes/scene with a few
// dozen attributes; anything beyond is damage (or an attack) and is kept aside, not played.
inline constexpr size_t kMaxDocumentBytes = 1 << 20;
inline constexpr int kMaxDocumentDepth = 8;

// "data3.xml" for slot 3.
std::string slotFileName(int slot);
// A slot number read from storage: 1 to 4, whole; anything else is none.
std::optional<int> validSlot(double stored);

struct ParsedDocument {
  SaveDocument doc;   // null when the text is not a save document
  std::string error;  // why, with the line and column where reading stopped
};
// Parses a save document: well-formed XML whose root `data` holds `info` and `scenes`, within
// the size and depth above.
ParsedDocument parseSaveDocument(const std::string& text);

// The document as UTF-8 text without an XML declaration.
std::string saveDocumentText(const pugi::xml_document& doc);
// Writes it durably and atomically; false (old file intact, a debug line) when the write fails
// or when the text would not load again.
bool writeSaveDocument(const std::string& path, const pugi::xml_document& doc);
// The same for a document already made text; with `failure`, the reasons go there instead of the
// debug output (for writes off the main thread).
bool writeSaveText(const std::string& path, const std::string& text, std::string* failure = nullptr);
// Moves an unreadable slot file aside as "<file>.broken-<ms since 1970>"; returns the new path.
std::string keepBrokenAside(const std::string& path);

// The first `info` element; the first `scene` of the first `scenes` whose sceneID is the id.
pugi::xml_node infoElement(const pugi::xml_document& doc);
pugi::xml_node sceneElement(const pugi::xml_document& doc, const std::string& sceneId);

// The text of an attribute, "" when missing.
inline std::string attrText(pugi::xml_node n, const char* name) { return n.attribute(name).value(); }
// Sets an attribute; refuses (false, a debug line) a name that is not an XML name. The value is
// kept valid UTF-8 without control characters or non-characters.
bool setAttr(pugi::xml_node n, const char* name, const std::string& value);
// Letters, digits, '_', '-' and '.', not starting with a digit, '-' or '.' (no namespaces).
bool isXmlName(const std::string& name);

}  // namespace mossglen
