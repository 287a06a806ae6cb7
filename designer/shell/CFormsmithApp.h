#pragma once
// The application object of Formsmith, the design platform, theApp. Its start-up asks Sitecard
// for the install folder, takes the mutex that tells the workstation a design platform runs, and
// builds the main frame, whose bill designer finds out whether a client is logged in.
#include <QPointer>
#include <memory>
#include <string>
#include <string_view>

#include "client/widgets/WaitingProgram.h"
#include "platform/ipc/NamedMutex.h"

namespace koval::designer {

class CMainFrame;

// What the program answers when it could not start (no middle tier, a design platform already
// running, no logged-in client): never 0, which would read as success.
inline constexpr int kFailedStartExitCode = 1;

class CFormsmithApp {
 public:
  CFormsmithApp() = default;
  CFormsmithApp(const CFormsmithApp&) = delete;
  CFormsmithApp& operator=(const CFormsmithApp&) = delete;

  // The start-up sequence; false ends the program before any window is shown, with
  // kFailedStartExitCode.
  bool InitInstance();
  // After the message loop (and between tests): every member as at program start.
  void ExitInstance();
  // SoftPath from Sitecard; false after telling the user that Sitecard cannot be created.
  bool FetchSoftPath();
  void OnAppAbout();

  // The waiting program "<install folder>/Pelmarix/等待" with "*" and the text.
  void StartSplash(std::string_view text);
  // Ends the waiting program when it still runs.
  void EndSplash();
  // Releases "Nadrel-2005" when this process holds it.
  void ReleaseDesignMutex();
  // The end of the program without a main window (no logged-in client): the waiting program
  // and the mutex go first. The code is never 0: the program did not do its work.
  [[noreturn]] void EndProcess(int exitCode);

  std::string SoftPath;
  std::unique_ptr<ipc::NamedMutex> DesignMutex;
  std::unique_ptr<client::WaitingProgram> SplashProcess;
  // The main window; it deletes itself when it closes.
  QPointer<CMainFrame> m_pMainWnd;
};

extern CFormsmithApp theApp;

// The program's message boxes, before its start-up: Qt's boxes for every message, and a question
// whose Yes destroys data offering No as its default answer.
void InstallMessageBoxes();

}  // namespace koval::designer
