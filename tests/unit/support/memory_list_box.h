#pragma once
// A list box held in memory, for tests of code that fills or searches one.

#include <string>
#include <vector>

#include "core/ui/list_box.h"

namespace vi {

class MemoryListBox : public ListBox {
 public:
  MemoryListBox() = default;
  explicit MemoryListBox(std::vector<std::u16string> lines) : lines(std::move(lines)) {}

  int Count() const override { return static_cast<int>(lines.size()); }
  std::u16string Item(int index) const override { return lines.at(index); }
  void Append(std::u16string_view text) override { lines.emplace_back(text); }
  void Select(int index) override { selected = index; }
  int Selected() const override { return selected; }

  std::vector<std::u16string> lines;
  int selected = -1;
};

}  // namespace vi
