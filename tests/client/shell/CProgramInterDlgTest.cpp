// The other-programs dialog: its notice, the program paths and the AutoCAD path file.
#include "client/shell/CProgramInterDlg.h"

#include <gtest/gtest.h>

#include <QFileDialog>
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
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/ControlNames.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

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

  Lines Texts() const { return boxes_.Texts(); }
  // The path chosen in the file dialog the browse button opens.
  void Choose(CProgramInterDlg& dialog, const std::filesystem::path& file) {
    test::WhenModal<QFileDialog>([file](QFileDialog& files) {
      test::AwaitActive(files);
      test::ReplaceText(*files.findChild<QLineEdit*>("fileNameEdit"),
                        QString::fromStdString(file.string()));
      // The first Enter may only close the list the name's completion opened.
      test::Press(Qt::Key_Return);
      if (files.isVisible()) test::Press(Qt::Key_Return);
    });
    test::Click(dialog.BrowseButton);
  }
  // A file of the test's folder, made empty.
  std::filesystem::path Made(const std::string& name) const {
    const std::filesystem::path file = install_.path() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream{file};
    return file;
  }
  std::string SavedPath() const {
    std::ifstream file(CProgramInterDlg::AutoCadPathFile(theApp.SoftPath), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

  test::TempFolder install_;
  std::string previousSoftPath_;
  test::MessageBoxes boxes_;
};

// Opened as any caller runs it (no command of the menus opens it), the dialog says each time
// that no program is brought in; its path and the path's button are heard by the caption beside
// them.
TEST_F(CProgramInterDlgTest, OpeningTheDialogAlwaysSaysThatNoProgramIsBroughtIn) {
  for (int i = 0; i < 2; ++i) {
    CProgramInterDlg dialog;
    bool ran = false;
    test::WhenModal<CProgramInterDlg>([&](CProgramInterDlg& d) {
      ran = true;
      test::AwaitActive(d);
      EXPECT_EQ(test::UnnamedControls(d), Lines{});
      EXPECT_EQ(test::AccessibleName(d.PathEdit), "AUTO CAD路径");
      EXPECT_EQ(test::AccessibleName(d.BrowseButton), "AUTO CAD路径 选择");
      test::GrabFitting(d, "CProgramInterDlg_names");
      test::Press(Qt::Key_Escape);
    });
    dialog.exec();
    EXPECT_TRUE(ran);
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
  test::ShowOnDesktop(dialog);
  test::GrabFitting(dialog, "CProgramInterDlg");
  boxes_.Clear();
  test::Click(test::Button(dialog, "条码称通讯程序"));
  test::Click(test::Button(dialog, "收银称执行程序"));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(CProgramInterDlgTest, ThePathIsSavedAloneInTheSystemCodePageAndOnlyTheLastOneStays) {
  CProgramInterDlg dialog;
  test::ShowOnDesktop(dialog);
  boxes_.Clear();
  test::Click(test::Button(dialog, "保存"));
  EXPECT_EQ(Texts(), Lines{"请选择auto cad 安装路径!"});
  EXPECT_FALSE(std::filesystem::exists(CProgramInterDlg::AutoCadPathFile(theApp.SoftPath)));

  const std::filesystem::path chinese = Made("制图/autocad/acad.exe");
  Choose(dialog, chinese);
  test::Click(test::Button(dialog, "保存"));
  const std::filesystem::path cad = Made("cad.exe");
  Choose(dialog, cad);
  test::Click(test::Button(dialog, "保存"));
  EXPECT_EQ(SavedPath(), cad.string());
  Choose(dialog, chinese);
  test::Click(test::Button(dialog, "保存"));
  EXPECT_EQ(SavedPath(), text::Utf8ToGbk(chinese.string()));
  EXPECT_EQ(Texts(), (Lines{"请选择auto cad 安装路径!", "保存成功!", "保存成功!", "保存成功!"}));

  // A dialog whose path is still empty leaves the file as it was.
  CProgramInterDlg again;
  test::ShowOnDesktop(again);
  test::Click(test::Button(again, "保存"));
  EXPECT_EQ(SavedPath(), text::Utf8ToGbk(chinese.string()));
}

TEST_F(CProgramInterDlgTest, AFileThatCannotBeMadeIsTold) {
  const std::filesystem::path cad = Made("cad.exe");
  std::filesystem::remove_all(install_.path() / "Pelmarix");
  CProgramInterDlg dialog;
  test::ShowOnDesktop(dialog);
  Choose(dialog, cad);
  boxes_.Clear();
  test::Click(test::Button(dialog, "保存"));
  EXPECT_EQ(Texts(), Lines{"创建文件失败或文件正被使用!"});
}

}  // namespace
}  // namespace koval::client
