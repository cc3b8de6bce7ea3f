#pragma once
// One installer at a time for each user, across the user's sessions: a lock file in the user's
// own local application-data folder, which no other user can create first, opened without
// sharing and held while the process lives.

#include <string>

#include "platform/win32/handles.h"

namespace vi {

class SingleInstance {
 public:
  // Takes this user's installer lock unless another installer holds it.
  SingleInstance();
  bool First() const { return static_cast<bool>(lock_); }
  // Another installer of this user holds the lock.
  bool HeldElsewhere() const { return heldElsewhere_; }
  // Why the lock could not be taken when no other installer holds it.
  std::u16string Failure() const;

 private:
  FileHandle lock_;
  bool heldElsewhere_ = false;
  DWORD error_ = 0;
};

// Brings the running installer's window to the front, when it shows one.
void BringRunningInstallerToFront();

}  // namespace vi
