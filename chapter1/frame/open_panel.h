// A board a place opens over itself (the flag panels): Back closes it first, as it closes the
// inventory and the hints dialog, instead of leaving the chapter behind the open board.
#pragma once

#include "platform/node.h"

namespace mossglen {

class OpenPanel {
 public:
  virtual ~OpenPanel() = default;
  // Open or opening.
  virtual bool panelOpen() const = 0;
  virtual void closePanel() = 0;
};

// The first panel of the subtree of `n` that is open, or null.
inline OpenPanel* openPanelIn(mg::Node* n) {
  if (!n) return nullptr;
  if (auto* p = dynamic_cast<OpenPanel*>(n); p && p->panelOpen()) return p;
  for (auto& c : n->children())
    if (OpenPanel* p = openPanelIn(c.get())) return p;
  return nullptr;
}

}  // namespace mossglen
