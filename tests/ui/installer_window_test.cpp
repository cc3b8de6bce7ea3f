// The real installer program under test: started with a prepared profile folder and current
// directory, and driven by window messages only.

#include <gtest/gtest.h>
#include <windows.h>
// oleacc.h needs windows.h first
#include <oleacc.h>

#include <optional>
#include <string>
#include <vector>

#include "app/installer/control_ids.h"
#include "ui/installer_process.h"
#include "ui/scratch_folders.h"
#include "ui/window_driver.h"

namespace vi::ui {
namespace {

using Lines = std::vector<std::wstring>;

// The design at 96 dots per inch: a client area of 613 by 348 with a top panel of 121 and a
// bottom panel of 80; each control's bounds are given inside its parent.
constexpr int kTopPanel = 0;
constexpr int kBottomPanel = 348 - 80;
constexpr int kWindow = 0;

// Bounds inside the parent that starts `parentTop` pixels down the client area.
Box Designed(int parentTop, Box bounds) {
  return {bounds.left, parentTop + bounds.top, bounds.width, bounds.height};
}

const Box kSuchpathBtn = Designed(kTopPanel, {491, 83, 43, 38});
const Box kDirEd = Designed(kTopPanel, {26, 92, 461, 23});
const Box kLbox = Designed(kWindow, {26, 124, 584, 141});
const Box kStartBtn = Designed(kBottomPanel, {370, 10, 109, 35});

// What a screen reader hears as the control's name: its accessible object's name, or why none
// came.
std::wstring AccessibleName(HWND control) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object)))) {
    return L"(no accessible object)";
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  const HRESULT got = object->get_accName(self, &name);
  object->Release();
  if (got != S_OK || name == nullptr) return L"(no name)";
  std::wstring text(name, SysStringLen(name));
  SysFreeString(name);
  return text;
}

class InstallerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring base = folders_.Make(TemporaryFolderName(L"vi-ui-"));
    profile_ = folders_.Make(base + L"\\profile");
    dropbox_ = folders_.Make(profile_ + L"\\Dropbox");
    folders_.Make(L"C:\\temp");
    work_ = folders_.Make(base + L"\\work");
    installer_.emplace(ProgramBesideThisOne(L"VeltranoInst.exe"), work_,
                       std::map<std::wstring, std::wstring>{{L"USERPROFILE", profile_}});
    window_ = installer_->WaitForActivatedWindow();
    ASSERT_NE(window_, nullptr) << "no installer window with its folder list appeared";
  }

  HWND Control(int id) const { return GetDlgItem(window_, id); }

  void SelectLanguage(int position) {
    const HWND langbox = Control(ids::kLangbox);
    Send(langbox, CB_SETCURSEL, position);
    Notify(langbox, CBN_SELCHANGE);
  }

  ScratchFolders folders_;  // declared first: removed only after the program has ended
  std::wstring profile_, dropbox_, work_;
  std::optional<InstallerProcess> installer_;
  HWND window_{};
};

TEST_F(InstallerWindow, FirstActivationListsCandidatesAndProposesTheCurrentDirectory) {
  EXPECT_EQ(Text(window_), L"Veltrano Installer");
  EXPECT_EQ(ListLines(Control(ids::kLbox)), (Lines{dropbox_, L"C:\\temp", work_}));
  EXPECT_EQ(Text(Control(ids::kDirEd)), work_);
  EXPECT_EQ(Send(Control(ids::kLbox), LB_GETCURSEL), LB_ERR);
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kStartBtn)));
  EXPECT_EQ(FocusOf(window_), Control(ids::kSuchpathBtn));
}

TEST_F(InstallerWindow, ControlsSitAtTheirDesignedPlacesAndStartAsDesigned) {
  RECT client{};
  GetClientRect(window_, &client);
  EXPECT_EQ(client.right, Scaled(613));
  EXPECT_EQ(client.bottom, Scaled(348));
  const struct {
    int id;
    Box bounds;  // in the client area at 96 dots per inch
  } places[] = {
      {ids::kSuchpathBtn, kSuchpathBtn},
      {ids::kDirEd, kDirEd},
      {ids::kLbox, kLbox},
      {ids::kDesktopCb, Designed(kBottomPanel, {32, 10, 250, 17})},
      {ids::kCreateIconsBtn, Designed(kBottomPanel, {288, 9, 35, 35})},
      {ids::kStartBtn, kStartBtn},
      {ids::kAgreeBtn, Designed(kBottomPanel, {488, 10, 43, 35})},
      {ids::kLangbox, Designed(kBottomPanel, {45, 40, 92, 22})},
  };
  for (const auto& place : places) {
    EXPECT_EQ(BoundsInParent(Control(place.id)), ScaledBounds(place.bounds))
        << "control " << place.id;
  }
  EXPECT_EQ(Text(Control(ids::kStartBtn)), L"Installation");
  EXPECT_EQ(Send(Control(ids::kDesktopCb), BM_GETCHECK), BST_CHECKED);
  EXPECT_FALSE(IsShown(Control(ids::kCreateIconsBtn)));
  EXPECT_FALSE(IsShown(Control(ids::kAgreeBtn)));
  EXPECT_EQ(Text(Control(ids::kAgreeBtn)), L"agree");
  const HWND langbox = Control(ids::kLangbox);
  ASSERT_EQ(Send(langbox, CB_GETCOUNT), 3);
  const wchar_t* names[] = {L"Deutsch", L"Français", L"English"};
  for (int position = 0; position < 3; ++position) {
    std::wstring name(static_cast<std::size_t>(Send(langbox, CB_GETLBTEXTLEN, position)) + 1,
                      L'\0');
    name.resize(static_cast<std::size_t>(
        Send(langbox, CB_GETLBTEXT, position, reinterpret_cast<LPARAM>(name.data()))));
    EXPECT_EQ(name, names[position]);
  }
}

TEST_F(InstallerWindow, ResizingStretchesFolderFieldAndListAndKeepsBottomPanelAtTheBottom) {
  RECT frame{};
  GetWindowRect(window_, &frame);
  const Box infofBefore = BoundsInParent(Control(ids::kInfof));
  const int dw = Scaled(100), dh = Scaled(50);
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left + dw, frame.bottom - frame.top + dh,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Send(window_, WM_NULL);

  const Box dirEd = ScaledBounds(kDirEd);
  EXPECT_EQ(BoundsInParent(Control(ids::kDirEd)),
            (Box{dirEd.left, dirEd.top, dirEd.width + dw, dirEd.height}));
  const Box button = ScaledBounds(kSuchpathBtn);
  EXPECT_EQ(BoundsInParent(Control(ids::kSuchpathBtn)),
            (Box{button.left + dw, button.top, button.width, button.height}));
  const Box infof = BoundsInParent(Control(ids::kInfof));
  EXPECT_EQ(infof.left, infofBefore.left + dw);
  const Box list = ScaledBounds(kLbox);
  EXPECT_EQ(BoundsInParent(Control(ids::kLbox)),
            (Box{list.left, list.top, list.width + dw, list.height + dh}));
  const Box start = ScaledBounds(kStartBtn);
  EXPECT_EQ(BoundsInParent(Control(ids::kStartBtn)),
            (Box{start.left, start.top + dh, start.width, start.height}));
}

TEST_F(InstallerWindow, RefusesASizeSmallerThanItsLayout) {
  SetWindowPos(window_, nullptr, 0, 0, Scaled(200), Scaled(100),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Send(window_, WM_NULL);
  RECT client{};
  GetClientRect(window_, &client);
  EXPECT_EQ(client.right, Scaled(613));
  EXPECT_EQ(client.bottom, Scaled(348));
  EXPECT_EQ(BoundsInParent(Control(ids::kStartBtn)), ScaledBounds(kStartBtn));
}

TEST_F(InstallerWindow, TabKeyVisitsTheShownControlsInDesignedOrder) {
  const int order[] = {ids::kSuchpathBtn, ids::kDirEd,   ids::kLbox,       ids::kDesktopCb,
                       ids::kStartBtn,    ids::kLangbox, ids::kSuchpathBtn};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    EXPECT_EQ(GetNextDlgTabItem(window_, Control(order[i]), FALSE), Control(order[i + 1]))
        << "after control " << order[i];
  }
}

TEST_F(InstallerWindow, ScreenReadersHearTheNamesAUserExpectsInTheInterfaceLanguage) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  const struct {
    int language;
    const wchar_t *browse, *whereTo, *log;
  } rows[] = {
      {0, L"Durchsuchen\u2026", L"wohin", L"Protokoll"},
      {1, L"Parcourir\u2026", L"Installer o\u00F9", L"Journal"},
      {2, L"Browse\u2026", L"where to", L"Log"},
  };
  for (const auto& row : rows) {
    SelectLanguage(row.language);
    EXPECT_EQ(AccessibleName(Control(ids::kSuchpathBtn)), row.browse);
    EXPECT_EQ(AccessibleName(Control(ids::kDirEd)), row.whereTo);
    // Wine names no list box by its label: the label just before the list is what names it.
    EXPECT_EQ(Text(GetWindow(Control(ids::kLbox), GW_HWNDPREV)), row.log);
  }
  EXPECT_EQ(AccessibleName(Control(ids::kCreateIconsBtn)), L"create Icons");
  CoUninitialize();
}

TEST_F(InstallerWindow, EnterPressesTheFocusedButtonAndOtherwiseInstallation) {
  // The window answers the dialog manager's question for its default button.
  EXPECT_EQ(Send(window_, DM_GETDEFID), MAKELRESULT(ids::kSuchpathBtn, DC_HASDEFID))
      << "the focus is on the browse button";
  PostMessageW(FocusOf(window_), WM_KEYDOWN, VK_TAB, 0);
  ASSERT_TRUE(WaitUntil([&] { return FocusOf(window_) == Control(ids::kDirEd); }, 5000));
  EXPECT_EQ(Send(window_, DM_GETDEFID), MAKELRESULT(ids::kStartBtn, DC_HASDEFID));
}

TEST_F(InstallerWindow, DoubleClickOnWhereToLabelShowsAndHidesCreateIconsButton) {
  const HWND label = Control(ids::kLabel0);
  const HWND button = Control(ids::kCreateIconsBtn);
  Send(label, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_TRUE(IsShown(button));
  Send(label, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_FALSE(IsShown(button));
}

TEST_F(InstallerWindow, StartsInTheDetectedLanguageWithItsEntrySelected) {
  const LRESULT language = Send(Control(ids::kLangbox), CB_GETCURSEL);
  const wchar_t* whereTo[] = {L"wohin", L"Installer où", L"where to"};
  ASSERT_GE(language, 0);
  ASSERT_LE(language, 2);
  EXPECT_EQ(Text(Control(ids::kLabel0)), whereTo[language]);
}

TEST_F(InstallerWindow, LanguageBoxSwitchesTheTextsButNeverTheCaption) {
  const struct {
    int position;
    const wchar_t* whereTo;
    const wchar_t* desktopIcon;
  } rows[] = {
      {1, L"Installer où", L"Créer un raccourci sur le bureau"},
      {0, L"wohin", L"Desktop Link erstellen"},
      {2, L"where to", L"create Desktop Icon"},
      {1, L"Installer où", L"Créer un raccourci sur le bureau"},
  };
  for (const auto& row : rows) {
    SelectLanguage(row.position);
    EXPECT_EQ(Text(Control(ids::kLabel0)), row.whereTo);
    EXPECT_EQ(Text(Control(ids::kDesktopCb)), row.desktopIcon);
    EXPECT_EQ(Text(window_), L"Veltrano Installer");
  }
}

TEST_F(InstallerWindow, ClosingTheWindowEndsTheProgram) {
  PostMessageW(window_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(installer_->HasExited(10000));
}

}  // namespace
}  // namespace vi::ui
