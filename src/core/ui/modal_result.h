#pragma once
// What ended a modal dialog.

namespace vi {

enum class ModalAnswer {
  Ok,
  No,
  Abort,
  Closed,  // close box, system menu or Alt+F4
};

}  // namespace vi
