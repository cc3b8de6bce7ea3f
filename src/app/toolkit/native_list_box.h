#pragma once
// The core's view of a native list box with strings.

#include <windows.h>

#include "core/ui/list_box.h"

namespace vi {

class NativeListBox : public ListBox {
 public:
  explicit NativeListBox(HWND list = nullptr) : list_(list) {}

  int Count() const override;
  std::u16string Item(int index) const override;
  void Append(std::u16string_view text) override;
  void Select(int index) override;
  int Selected() const override;

 private:
  HWND list_;
};

}  // namespace vi
