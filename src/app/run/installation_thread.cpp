#include "app/run/installation_thread.h"

#include <optional>

#include "app/installer/install_form.h"
#include "app/program/environment.h"
#include "app/program/internet_settings.h"
#include "app/program/session.h"
#include "core/install/ftp_remote_files.h"
#include "core/net/http_proxy.h"
#include "core/text/convert.h"
#include "platform/network.h"
#include "platform/system_crypto.h"

namespace vi {

InstallationThread::InstallationThread(TinstallForm& form, InstallerSettings settings)
    : form_(form),
      window_(form.Handle()),
      view_(form),
      recorded_(view_, form.RunSession().Log(), form.Files(), form.RunSession().Recording()),
      files_(form.Files()),
      settings_(std::move(settings)) {}

Result<std::unique_ptr<InstallationThread>> InstallationThread::Start(TinstallForm& form,
                                                                      InstallerSettings settings) {
  std::unique_ptr<InstallationThread> run(new InstallationThread(form, std::move(settings)));
  run->thread_.reset(CreateThread(nullptr, 0, &InstallationThread::Entry, run.get(), 0, nullptr));
  if (!run->thread_) return InstallerError("Die Installation kann nicht gestartet werden."_w);
  return run;
}

InstallationThread::~InstallationThread() {
  if (!thread_) return;
  Cancel();
  Wait();
}

DWORD WINAPI InstallationThread::Entry(void* self) {
  auto& thread = *static_cast<InstallationThread*>(self);
  thread.outcome_ = thread.Run();
  PostMessageW(thread.window_, kRunEndedMessage, 0, 0);
  return 0;
}

Result<RunOutcome> InstallationThread::Run() {
  const std::unique_ptr<Network> system = MakeSystemNetwork();
  const Result<std::unique_ptr<Crypto>> crypto = CreateSystemCrypto();
  if (!crypto) return crypto.error();
  Session& session = form_.RunSession();
  const ProxySettings proxy =
      ChooseProxy(session.Options(), settings_.proxy, ReadInternetSettings());
  if (!proxy.address.empty()) session.Log().Write(u"Proxy: " + Utf8ToUtf16(proxy.address));
  // Declining the question stops the run.
  const auto ask = [&](std::u16string_view answer, std::string& user, std::string& password) {
    const bool given = view_.AskProxyLogin(answer, user, password);
    if (given) {
      session.Log().Conceal(Utf8ToUtf16(password));
    } else {
      cancel_.Cancel();
    }
    return given;
  };
  const ProxyLogin login = ask;
  ProxyNetwork network(*system, proxy, session.Unattended() ? nullptr : &login);
  FtpRemoteFiles remote(network, {.cancel = &cancel_}, [this](const RetryNotice& notice) {
    recorded_.AddLogLine(view_.RetryLineFor(notice));
  });
  InstallationRun run(recorded_, files_, remote, settings_, **crypto, cancel_, ProgramPath(),
                      session.Options().uninstall);
  return run.Execute();
}

void InstallationThread::Wait() {
  const HANDLE thread = thread_.get();
  std::optional<int> quit;  // a quit request seen meanwhile, passed on after the wait
  DWORD wake = QS_ALLINPUT;
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, wake) == WAIT_OBJECT_0 + 1) {
    MSG message{};
    if (quit) {
      // Only the run's calls are served now; the loop that asked to quit sees nothing else.
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
      continue;
    }
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit = static_cast<int>(message.wParam);
        wake = QS_SENDMESSAGE;
        break;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  if (quit) PostQuitMessage(*quit);
}

}  // namespace vi
