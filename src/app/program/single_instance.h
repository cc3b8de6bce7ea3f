#pragma once
// One installer at a time for each user: a second start finds the first one's lock.

#include "platform/win32/handles.h"

namespace vi {

class SingleInstance {
 public:
  // Takes this user's installer lock unless another installer holds it.
  SingleInstance();
  bool First() const { return first_; }

 private:
  FileHandle lock_;
  bool first_ = true;
};

// Brings the running installer's window to the front, when it shows one.
void BringRunningInstallerToFront();

}  // namespace vi
