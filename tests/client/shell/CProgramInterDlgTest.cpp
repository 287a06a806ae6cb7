// The other-programs dialog: its notice, the program paths and the AutoCAD path file.
#include "client/shell/CProgramInterDlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/shell/CTradedeskApp.h"
#include "platform/text/Gbk.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/TempFolder.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

class CProgramInterDlgTest : public ::testing::Test {
 protected:
  CProgramInterDlgTest() {
    previousSoftPath_ = theApp.SoftPath;
    theApp.SoftPath = install_.path().string();
    std::filesystem::create_directories(install_.path() / "Pelmarix");
  }
  ~CProgramInterDlgTest() override { theApp.SoftPath = previousSoftPath_; }

  Lines Texts() const {
    Lines texts;
    for (const ui::Message& m : messages_.Messages()) texts.push_back(m.text);
    return texts;
  }
  std::string SavedPath() const {
    std::ifstream file(CProgramInterDlg::AutoCadPathFile(theApp.SoftPath), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

  test::TempFolder install_;
  std::string previousSoftPath_;
  ui::MessageRecorder messages_;
};

TEST_F(CProgramInterDlgTest, OpeningTheDialogAlwaysSaysThatNoProgramIsBroughtIn) {
  for (int i = 0; i < 2; ++i) {
    CProgramInterDlg dialog;
    test::WhenModal<CProgramInterDlg>([](CProgramInterDlg& d) { d.reject(); });
    dialog.exec();
  }
  EXPECT_EQ(Texts(), (Lines{"当前系统内并未引入其他程序!", "当前系统内并未引入其他程序!"}));
}

TEST_F(CProgramInterDlgTest, TheProgramsLieInTheInstallFolder) {
  using Program = CProgramInterDlg::Program;
  EXPECT_EQ(CProgramInterDlg::ProgramPath("/k", Program::ScaleLink),
            "/k/Pelmarix/hardinformation/link32.exe");
  EXPECT_EQ(CProgramInterDlg::ProgramPath("/k", Program::ScalePlu),
            "/k/Pelmarix/hardinformation/plu.exe");
  EXPECT_EQ(CProgramInterDlg::ProgramPath("/k", Program::ScaleLabel),
            "/k/Pelmarix/hardinformation/lab.exe");
  EXPECT_EQ(CProgramInterDlg::ProgramPath("/k", Program::CashScale), "/k/Pelmarix/SE86.exe");
  // A program that is not there starts nothing and says nothing.
  CProgramInterDlg dialog;
  dialog.adjustSize();
  test::GrabScreen(dialog, "CProgramInterDlg");
  dialog.OnScaleLink();
  dialog.OnCashScale();
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CProgramInterDlgTest, ThePathIsSavedAloneInTheSystemCodePageAndOnlyTheLastOneStays) {
  CProgramInterDlg dialog;
  dialog.OnSaveAutoCadPath();
  EXPECT_EQ(Texts(), Lines{"请选择auto cad 安装路径!"});
  EXPECT_FALSE(std::filesystem::exists(CProgramInterDlg::AutoCadPathFile(theApp.SoftPath)));

  dialog.PathEdit->setText("/opt/制图/autocad/acad.exe");
  dialog.OnSaveAutoCadPath();
  dialog.PathEdit->setText("/opt/cad.exe");
  dialog.OnSaveAutoCadPath();
  EXPECT_EQ(SavedPath(), "/opt/cad.exe");
  dialog.PathEdit->setText("/opt/制图");
  dialog.OnSaveAutoCadPath();
  EXPECT_EQ(SavedPath(), text::Utf8ToGbk("/opt/制图"));
  EXPECT_EQ(Texts(), (Lines{"请选择auto cad 安装路径!", "保存成功!", "保存成功!", "保存成功!"}));

  // An empty path leaves the file as it was.
  dialog.PathEdit->clear();
  dialog.OnSaveAutoCadPath();
  EXPECT_EQ(SavedPath(), text::Utf8ToGbk("/opt/制图"));
}

TEST_F(CProgramInterDlgTest, AFileThatCannotBeMadeIsTold) {
  std::filesystem::remove_all(install_.path() / "Pelmarix");
  CProgramInterDlg dialog;
  dialog.PathEdit->setText("/opt/cad.exe");
  dialog.OnSaveAutoCadPath();
  EXPECT_EQ(Texts(), Lines{"创建文件失败或文件正被使用!"});
}

}  // namespace
}  // namespace koval::client
