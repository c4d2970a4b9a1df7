// Fuzz target save_document: any text as a slot file. It parses or is refused with a reason;
// what parses gives its progress reads, writes, and reads back to the same document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/progress.h"
#include "app/save_document.h"
#include "fuzz_support.h"

namespace {
std::string gDir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::quiet();
  gDir = fuzzing::scratchDir("save_document");
  mg::Runtime::instance().reset(1, 1'800'000'000'000);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mossglen;
  std::string text(reinterpret_cast<const char*>(data), size);
  ParsedDocument parsed = parseSaveDocument(text);
  if (!parsed.doc) {
    FUZZ_REQUIRE(!parsed.error.empty(), "a refused document says why");
    return 0;
  }
  // The reads the game makes of a loaded document.
  pugi::xml_node info = infoElement(*parsed.doc);
  for (const char* name : {"currentScene", "goTo", "playerName", "hintsUpdated", "hintID"})
    (void)looseNumber(attrText(info, name));
  for (pugi::xml_node scene : parsed.doc->document_element().child("scenes").children()) {
    Progress p(scene);
    for (Attr a : kAllAttributes) {
      (void)p.text(a);
      (void)p.done(a);
      (void)p.integer(a);
    }
    (void)p.hintPoint();
  }
  (void)sceneElement(*parsed.doc, attrText(info, "currentScene"));
  // Written and read back, it is the same document; written again, the same text.
  std::string written = saveDocumentText(*parsed.doc);
  ParsedDocument again = parseSaveDocument(written);
  FUZZ_REQUIRE(again.doc, "a document that loaded loads again after it is written");
  FUZZ_REQUIRE(saveDocumentText(*again.doc) == written, "writing is stable");
  FUZZ_REQUIRE(written.size() < 64 * size + 4096, "writing does not blow up");
  // The durable write takes it too.
  std::string path = gDir + "/data1.xml";
  FUZZ_REQUIRE(writeSaveDocument(path, *parsed.doc), "a loaded document can be saved");
  fuzzing::emptyDir(gDir);
  return 0;
}
