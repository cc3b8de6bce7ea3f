#pragma once
// The installer window: its native controls, the event handlers bound to them, and the few
// operations those handlers share.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/toolkit/gdi_canvas.h"
#include "app/toolkit/gdi_handles.h"
#include "app/toolkit/native_list_box.h"
#include "app/toolkit/window_base.h"
#include "core/fs/file_system.h"
#include "core/language/language.h"

namespace vi {

class InstallationThread;
class Session;

class TinstallForm : public WindowBase {
 public:
  // Creates the window with its controls and runs FormCreate; the window is not shown yet.
  TinstallForm(FileSystem& files, Session& session);
  ~TinstallForm() override;
  // The machine's file system, for the handlers.
  FileSystem& Files() const { return files_; }
  // This start of the installer: its command line, log and exit code.
  Session& RunSession() const { return session_; }
  // Shows the window centred on the screen; its first activation runs FormActivate.
  void Show(int showCommand);
  // Language, desktop box and start folder as the command line gives them (command_line_start).
  void ApplyStartOptions();
  // Runs FormActivate unless it ran, and starts the run without waiting for the user.
  void StartUnattended();

  // The controls, children of the window. Panel1 and Panel2 are areas of the layout, not windows.
  HWND Label0{};
  HWND suchpathBtn{};
  HWND infof{};
  HWND dirEd{};
  HWND lboxLabel{};  // never shown: the log list's name for screen readers
  HWND lbox{};
  HWND desktopCb{};
  HWND createIconsBtn{};
  HWND startBtn{};
  HWND agreeBtn{};
  HWND langbox{};
  HWND ActivityIndicator1{};
  // Shown while a run works: the current file's progress and its number and name.
  HWND progressBar{};
  HWND progressText{};

  // The log list as the core sees it.
  NativeListBox lboxList;

  // Event handlers, bound in install_form.cpp.
  void FormCreate();
  void FormActivate();
  void FormClose();
  void Label0DblClick();
  void suchpathBtnClick();
  void dirEdChange();
  void lboxClick();
  void lboxDrawItem(GdiCanvas& canvas, int index, const RECT& rect);
  void createIconsBtnClick();
  void startBtnClick();
  // Loads the settings and starts the run on its thread.
  Status StartRun();
  void agreeBtnClick();
  void langboxClick();

  // The uninstaller's window: the folder it stands in, fixed, and the line naming what it
  // removes; the button only when the installed release's record verifies.
  void ShowRemoval();
  // Enables startBtn and puts the keyboard focus on suchpathBtn.
  void EnableStart();
  // The interface language; the texts the window or its run shows from now on follow it.
  Language CurrentLanguage() const { return language_; }
  // Makes the language current and sets the window's texts of that language.
  void ApplyLanguage(Language language);
  // Sets a label's caption and sizes the label to it, with a little room to spare; infof keeps
  // its right edge, Label0 its left.
  void SetLabelCaption(HWND label, std::u16string_view caption);
  // Sizes infof once for the widest free-space line.
  void SizeFreeSpaceLabel();
  // Puts the keyboard focus on the control, now or when the window is active again.
  void MoveFocus(HWND control);
  // Starts or stops the busy indicator, a ring drawn by the window; it shows only while it turns,
  // and so does the run's progress change.
  void Animate(bool on);
  // Sets the state startBtn returns to when the run ends; it shows it until the controls are
  // locked for the run, and takes no input during the run all the same.
  void SetStartEnabledAfterRun(bool enabled);
  // Takes the folder controls from the user for a run, or gives them back after it, with the
  // progress shown only while locked.
  void LockForRun(bool locked);
  // Sets the folder field during a run; its change handling sets startBtn's state for after it.
  void SetFolderTextDuringRun(const std::u16string& text);
  // While held, the window refuses the end of the session and tells Windows why.
  void HoldSessionEnd(bool held);

 private:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void CreateFormControls();

  // Message handlers; nothing means the default handling.
  std::optional<LRESULT> OnSize(WPARAM, LPARAM);
  std::optional<LRESULT> OnGetMinMaxInfo(WPARAM, LPARAM);
  std::optional<LRESULT> OnGetDefaultId(WPARAM, LPARAM);
  std::optional<LRESULT> OnTimer(WPARAM, LPARAM);
  std::optional<LRESULT> OnActivate(WPARAM, LPARAM);
  std::optional<LRESULT> OnClose(WPARAM, LPARAM);
  std::optional<LRESULT> OnDestroy(WPARAM, LPARAM);
  std::optional<LRESULT> OnCommand(WPARAM, LPARAM);
  std::optional<LRESULT> OnDrawItem(WPARAM, LPARAM);
  std::optional<LRESULT> OnControlColor(WPARAM, LPARAM);
  void OnFolderTextChanged();
  void ActivateOnce();

  // The installation run on its own thread (installation_handler.cpp).
  std::optional<LRESULT> OnRunCall(WPARAM, LPARAM);
  std::optional<LRESULT> OnRunEnded(WPARAM, LPARAM);
  // The session ends: refused while files are replaced; otherwise a run stops as when closed.
  std::optional<LRESULT> OnQueryEndSession(WPARAM, LPARAM);
  void EndRun();
  // Asks whether to stop the run and stops it; true when the window may close now.
  bool StopRunBeforeClosing();
  void StopRun();

  struct CommandRoute;
  static const MessageRoute<TinstallForm> kMessageRoutes[];
  static const CommandRoute kCommandRoutes[];
  const CommandRoute* FindCommandRoute(int control, WORD notification) const;

  FileSystem& files_;
  Session& session_;
  Language language_ = Language::German;
  bool activated_ = false;
  std::optional<std::u16string> startFolder_;  // the folder field's text at start, if not the
                                               // current directory
  std::u16string dirEdText_;  // the folder field's text when its change handler last ran
  HWND focusBeforeDeactivation_{};
  SIZE designedFrame_{};  // the outer size of the designed client area, the smallest allowed
  FontHandle font_;       // the window's font
  FontHandle listFont_;   // dirEd and lbox
  ImageListHandle folderPicture_;
  ImageListHandle facePicture_;
  ImageListHandle bulbPicture_;
  std::unique_ptr<InstallationThread> run_;
  bool startEnabledAfterRun_ = false;
  bool askingToStop_ = false;
  bool stopping_ = false;
  bool sessionEndHeld_ = false;
  bool servingRunCall_ = false;  // the run waits for this thread to answer its call
  int busyStep_ = 0;             // where the busy ring's bright dot is
};

}  // namespace vi
