#pragma once
// A small launcher for outside device programs some installations bring along: three tools of a
// barcode scale (in Pelmarix/hardinformation), a cash-register scale program, and the file that
// records where AutoCAD is installed. No command of the client opens it; any caller may run it.
#include <QDialog>
#include <filesystem>
#include <string>

class QLineEdit;
class QPushButton;

namespace koval::client {

class CXPButton;

class CProgramInterDlg : public QDialog {
  Q_OBJECT

 public:
  enum class Program { ScaleLink, ScalePlu, ScaleLabel, CashScale };

  explicit CProgramInterDlg(QWidget* parent = nullptr);

  // Each time the dialog opens.
  void OnInitDialog();
  void OnScaleLink();   // 1004 "条码称通讯程序"
  void OnScalePlu();    // 1016 "条码称信息下载程序"
  void OnScaleLabel();  // 1005 "条码称标签下载程序"
  void OnCashScale();   // 1035 "收银称执行程序"
  void OnBrowseAutoCadPath();
  void OnSaveAutoCadPath();

  static std::string ProgramPath(const std::string& softPath, Program program);
  static std::filesystem::path AutoCadPathFile(const std::string& softPath);

  CXPButton* ScaleLinkButton;
  CXPButton* ScalePluButton;
  CXPButton* ScaleLabelButton;
  CXPButton* CashScaleButton;
  QLineEdit* PathEdit;  // 1002, read-only
  QPushButton* BrowseButton;
  CXPButton* SaveButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Start(Program program);
};

}  // namespace koval::client
