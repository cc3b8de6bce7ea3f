// The target folder through the real installer window: typing into the folder field and the
// free-space label and Installation button that follow it, clicks on the list, and the folder
// picker behind the browse button.

#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h needs windows.h first
#include <commctrl.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/installer/control_ids.h"
#include "ui/installer_process.h"
#include "ui/process_windows.h"
#include "ui/scratch_folders.h"
#include "ui/window_driver.h"

namespace vi::ui {
namespace {

using Lines = std::vector<std::wstring>;

constexpr wchar_t kNotEnough[] = L"Not enough free space !";

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "X: <GB>.<MB> GB free space  -10 MB required" for the drive letter X as typed.
bool IsFreeSpaceLabel(const std::wstring& label, wchar_t drive) {
  const std::wstring end = L" GB free space  -10 MB required";
  if (label.size() < 4 || label.substr(0, 3) != std::wstring{drive, L':', L' '}) return false;
  if (!EndsWith(label, end)) return false;
  const std::wstring figures = label.substr(3, label.size() - 3 - end.size());
  const std::size_t point = figures.find(L'.');
  return point > 0 && point != std::wstring::npos && point + 1 < figures.size() &&
         figures.find_first_not_of(L"0123456789", 0) == point &&
         figures.find_first_not_of(L"0123456789", point + 1) == std::wstring::npos;
}

// A drive letter that names no drive of this system: its space cannot be asked for.
wchar_t MissingDriveLetter() {
  for (wchar_t letter = L'Q'; letter <= L'Z'; ++letter) {
    const std::wstring root{letter, L':', L'\\'};
    if (!GetDiskFreeSpaceExW(root.c_str(), nullptr, nullptr, nullptr)) return letter;
  }
  return 0;
}

// A drive small enough that 10 MB cannot fit (at most 16 MB in all), if this system has one.
std::optional<wchar_t> SmallDriveLetter() {
  for (wchar_t letter = L'D'; letter <= L'Z'; ++letter) {
    const std::wstring root{letter, L':', L'\\'};
    ULARGE_INTEGER available{}, total{};
    if (GetDiskFreeSpaceExW(root.c_str(), &available, &total, nullptr) &&
        total.QuadPart <= 16u << 20 && available.QuadPart <= 10u << 20) {
      return letter;
    }
  }
  return std::nullopt;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM context) {
  reinterpret_cast<std::vector<HWND>*>(context)->push_back(child);
  return TRUE;
}

std::vector<HWND> Descendants(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(window, &CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

bool HasChild(HWND window, const std::function<bool(HWND)>& matches) {
  for (const HWND child : Descendants(window)) {
    if (matches(child)) return true;
  }
  return false;
}

bool IsClass(HWND window, const wchar_t* name) {
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  return std::wstring(className) == name;
}

// The text of the selected item of another process's tree view; the item is read through memory
// lent in that process.
std::wstring SelectedTreeItem(HWND tree) {
  const auto item =
      static_cast<HTREEITEM>(reinterpret_cast<void*>(Send(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)));
  if (item == nullptr) return {};
  DWORD processId = 0;
  GetWindowThreadProcessId(tree, &processId);
  const HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
  if (process == nullptr) return {};
  constexpr int kLength = MAX_PATH;
  struct Loan {
    TVITEMW item;
    wchar_t text[kLength];
  };
  auto* remote = static_cast<Loan*>(
      VirtualAllocEx(process, nullptr, sizeof(Loan), MEM_COMMIT, PAGE_READWRITE));
  Loan loan{};
  loan.item.mask = TVIF_TEXT;
  loan.item.hItem = item;
  loan.item.pszText = remote->text;
  loan.item.cchTextMax = kLength;
  std::wstring text;
  if (remote != nullptr && WriteProcessMemory(process, remote, &loan, sizeof loan, nullptr) &&
      Send(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&remote->item)) &&
      ReadProcessMemory(process, remote, &loan, sizeof loan, nullptr)) {
    text.assign(loan.text, wcsnlen(loan.text, kLength));
  }
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return text;
}

std::wstring LastName(const std::wstring& path) { return path.substr(path.rfind(L'\\') + 1); }

class TargetFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Not under the temporary folder: the picker's tree does not show that folder's contents.
    base_ = folders_.Make(L"C:\\vi-folder-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                          std::to_wstring(GetTickCount()));
    const std::wstring profile = folders_.Make(base_ + L"\\profile");
    folders_.Make(profile + L"\\Dropbox");
    folders_.Make(profile + L"\\OneDrive");
    work_ = folders_.Make(base_ + L"\\work");
    installer_.emplace(ProgramBesideThisOne(L"VeltranoInst.exe"), work_,
                       std::map<std::wstring, std::wstring>{{L"USERPROFILE", profile}});
    window_ = installer_->WaitForActivatedWindow();
    ASSERT_NE(window_, nullptr) << "no installer window with its folder list appeared";
  }

  HWND Control(int id) const { return GetDlgItem(window_, id); }

  // What the field reports to the window when the user changes its text.
  void Type(const std::wstring& text) {
    const HWND field = Control(ids::kDirEd);
    Send(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    Notify(field, EN_CHANGE);
  }

  void ClickLine(int index) {
    const HWND list = Control(ids::kLbox);
    Send(list, LB_SETCURSEL, index);
    Notify(list, LBN_SELCHANGE);
  }

  // A dialog box of the installer that `matches` accepts, waited for at most `milliseconds`.
  HWND WaitForDialog(const std::function<bool(HWND)>& matches, DWORD milliseconds = 10000) {
    return WaitForProcessWindow(installer_->ProcessId(), kMessageBoxClass, milliseconds, matches);
  }

  HWND WaitForPicker() {
    return WaitForDialog([](HWND dialog) { return PickerTree(dialog) != nullptr; });
  }

  static HWND PickerTree(HWND dialog) {
    for (const HWND child : Descendants(dialog)) {
      if (IsClass(child, L"SysTreeView32")) return child;
    }
    return nullptr;
  }

  // The installer's message box with the text, if one is open or opens within `milliseconds`.
  HWND MessageBoxWith(const std::wstring& text, DWORD milliseconds = 10000) {
    return WaitForDialog(
        [&](HWND dialog) { return HasChild(dialog, [&](HWND c) { return Text(c) == text; }); },
        milliseconds);
  }

  // Opens the picker as a click on the browse button does; the click returns only when the
  // picker closes, so it is posted.
  HWND OpenPicker() {
    PostMessageW(Control(ids::kSuchpathBtn), BM_CLICK, 0, 0);
    return WaitForPicker();
  }

  // The picker opened with `folder` selected. Under Wine the picker now and then drops the
  // selection it was given and shows its top, so a picker without it is cancelled (which changes
  // nothing) and opened again, a few times at most.
  HWND OpenPickerOn(const std::wstring& folder) {
    for (int attempt = 0; attempt < 4; ++attempt) {
      const HWND picker = OpenPicker();
      if (picker == nullptr) return nullptr;
      if (WaitUntil([&] { return SelectedTreeItem(PickerTree(picker)) == LastName(folder); },
                    3000)) {
        return picker;
      }
      PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
      if (!Closed(picker)) return nullptr;
      Send(window_, WM_NULL);
    }
    return nullptr;
  }

  bool Closed(HWND dialog) {
    return WaitUntil([&] { return !IsWindow(dialog); });
  }

  ScratchFolders folders_;  // declared first: removed only after the program has ended
  std::wstring base_, work_;
  std::optional<InstallerProcess> installer_;
  HWND window_{};
};

TEST_F(TargetFolder, FirstActivationShowsTheFreeSpaceOfTheCurrentDirectorysDrive) {
  EXPECT_TRUE(IsFreeSpaceLabel(Text(Control(ids::kInfof)), work_[0])) << Text(Control(ids::kInfof));
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kStartBtn)));
}

TEST_F(TargetFolder, TypingAPathShowsItsDrivesFreeSpaceWithTheLetterAsTyped) {
  const HWND infof = Control(ids::kInfof), start = Control(ids::kStartBtn);
  const wchar_t missing = MissingDriveLetter();
  ASSERT_NE(missing, 0) << "every drive letter is in use";
  const struct {
    std::wstring path;
    wchar_t letter;  // of the label with figures; 0: "drive not avail."
  } rows[] = {
      {L"c:\\Programs", L'c'},
      {std::wstring{missing} + L":\\Veltrano", 0},
      {L"C:\\Veltrano", L'C'},
      {std::wstring{static_cast<wchar_t>(missing + 32)} + L"X", 0},
      {L"C", L'C'},
  };
  // Sized once for its widest line, the label keeps its place whatever it shows.
  const Box place = BoundsInParent(infof);
  EXPECT_EQ(place.left + place.width, Scaled(460 + 24)) << "the designed right edge";
  for (const auto& row : rows) {
    Type(row.path);
    EXPECT_EQ(BoundsInParent(infof), place);
    const std::wstring label = Text(infof);
    if (row.letter != 0) {
      EXPECT_TRUE(IsFreeSpaceLabel(label, row.letter)) << label;
      EXPECT_TRUE(IsWindowEnabled(start))
          << "for " << std::string(row.path.begin(), row.path.end());
    } else {
      EXPECT_EQ(label, L"drive not avail.");
      EXPECT_FALSE(IsWindowEnabled(start));
    }
    EXPECT_EQ(MessageBoxWith(kNotEnough, 0), nullptr);
  }
}

TEST_F(TargetFolder, APathWithoutDriveLetterKeepsTheLabelAndDisablesInstallation) {
  const HWND infof = Control(ids::kInfof), start = Control(ids::kStartBtn);
  for (const wchar_t* path : {L"\\\\server\\share\\Veltrano", L"", L"1:\\x", L"\u00e9:\\x"}) {
    Type(L"C:\\Veltrano");
    const std::wstring before = Text(infof);
    ASSERT_TRUE(IsWindowEnabled(start));
    Type(path);
    EXPECT_EQ(Text(infof), before);
    EXPECT_FALSE(IsWindowEnabled(start));
  }
}

TEST_F(TargetFolder, AClickOnAFolderLineTakesItAndAnEmptyClickTakesNothing) {
  const HWND list = Control(ids::kLbox), field = Control(ids::kDirEd);
  const Lines lines = ListLines(list);
  ASSERT_GE(lines.size(), 3u);
  ClickLine(0);
  EXPECT_EQ(Text(field), lines[0]);
  ClickLine(1);
  EXPECT_EQ(Text(field), lines[1]);
  ClickLine(-1);
  EXPECT_EQ(Text(field), lines[1]);
}

TEST_F(TargetFolder, ThePickerOpensOnTheFieldsFolderAndConfirmingRecordsIt) {
  const std::wstring chosen = folders_.Make(base_ + L"\\chosen");
  const HWND list = Control(ids::kLbox), field = Control(ids::kDirEd);
  const HWND start = Control(ids::kStartBtn);
  Type(chosen);
  const Lines before = ListLines(list);
  EnableWindow(start, FALSE);  // as a check that found too little space would leave it

  const HWND picker = OpenPickerOn(chosen);
  ASSERT_NE(picker, nullptr) << "no folder picker with the field's folder selected appeared";
  EXPECT_EQ(GetWindow(picker, GW_OWNER), window_) << "the installer window does not own the picker";
  EXPECT_FALSE(IsWindowEnabled(window_)) << "the installer window takes input beside the picker";
  PostMessageW(picker, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(Closed(picker));
  ASSERT_TRUE(WaitUntil([&] { return ListLines(list).size() == before.size() + 1; }))
      << "the chosen folder was not added to the list";

  Lines expected = before;
  expected.push_back(chosen);
  EXPECT_EQ(ListLines(list), expected);
  EXPECT_EQ(Send(list, LB_GETCURSEL), static_cast<LRESULT>(before.size()));
  EXPECT_EQ(Text(field), chosen);
  EXPECT_TRUE(IsWindowEnabled(start));
  EXPECT_EQ(FocusOf(window_), Control(ids::kSuchpathBtn));
}

TEST_F(TargetFolder, ConfirmingAListedFolderSelectsItsLine) {
  const HWND list = Control(ids::kLbox), field = Control(ids::kDirEd);
  const Lines before = ListLines(list);
  ASSERT_EQ(before.back(), work_);
  const HWND picker = OpenPickerOn(work_);
  ASSERT_NE(picker, nullptr) << "no folder picker with the field's folder selected appeared";
  PostMessageW(picker, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(Closed(picker));
  ASSERT_TRUE(WaitUntil([&] { return Send(list, LB_GETCURSEL) != LB_ERR; }));
  EXPECT_EQ(Send(list, LB_GETCURSEL), static_cast<LRESULT>(before.size() - 1));
  EXPECT_EQ(ListLines(list), before);
  EXPECT_EQ(Text(field), work_);
}

TEST_F(TargetFolder, CancellingThePickerChangesNothing) {
  const HWND list = Control(ids::kLbox), field = Control(ids::kDirEd);
  const HWND start = Control(ids::kStartBtn);
  const std::wstring chosen = folders_.Make(base_ + L"\\kept");
  Type(chosen);
  EnableWindow(start, FALSE);
  const Lines lines = ListLines(list);
  const std::wstring label = Text(Control(ids::kInfof));

  const HWND picker = OpenPickerOn(chosen);
  ASSERT_NE(picker, nullptr) << "no folder picker with the field's folder selected appeared";
  PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(Closed(picker));
  Send(window_, WM_NULL);  // the click has been handled once the window answers again

  EXPECT_EQ(Text(field), chosen);
  EXPECT_EQ(ListLines(list), lines);
  EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR);
  EXPECT_EQ(Text(Control(ids::kInfof)), label);
  EXPECT_FALSE(IsWindowEnabled(start));
}

TEST_F(TargetFolder, ASmallDriveIsReportedAndDisablesInstallation) {
  const std::optional<wchar_t> drive = SmallDriveLetter();
  if (!drive) GTEST_SKIP() << "no drive with 10 MB or less free is mapped";
  const std::wstring path{*drive, L':', L'\\', L'V'};
  // The check waits for the box to be closed, so the text is set from another thread.
  std::thread typing([&] {
    const HWND field = Control(ids::kDirEd);
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  });
  const HWND box = MessageBoxWith(kNotEnough);
  EXPECT_NE(box, nullptr) << "no message box";
  if (box != nullptr) {
    EXPECT_EQ(Text(box), L"VeltranoInst");
    EXPECT_TRUE(IsWindowEnabled(Control(ids::kStartBtn))) << "disabled before the box closed";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  typing.join();
  EXPECT_TRUE(IsFreeSpaceLabel(Text(Control(ids::kInfof)), *drive));
  EXPECT_FALSE(IsWindowEnabled(Control(ids::kStartBtn)));
}

}  // namespace
}  // namespace vi::ui
