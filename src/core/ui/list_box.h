#pragma once
// A list of text lines as the core sees a list box: the installer window's log list, the ask
// dialog's message list, or a plain list in tests.

#include <string>
#include <string_view>

namespace vi {

class ListBox {
 public:
  virtual ~ListBox() = default;
  virtual int Count() const = 0;
  virtual std::u16string Item(int index) const = 0;
  // Appends a line; the selection does not move.
  virtual void Append(std::u16string_view text) = 0;
  // Selects a line (-1: none) and scrolls it into view; raises no click event.
  virtual void Select(int index) = 0;
  virtual int Selected() const = 0;
};

}  // namespace vi
