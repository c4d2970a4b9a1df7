#include "chapter1/tools/hints_box.h"

namespace mossglen {

HintsBox::HintsBox() {
  script(1, [this] {
    dialogVisible = false;
    visible = false;
  });
}

void HintsBox::hideHB() {
  dialogVisible = false;
  visible = false;
}

}  // namespace mossglen
