// What a screen reader is told while a bill is typed, heard as a reader hears it: on the
// accessibility bus, which this program has of its own (tests/support/qt/ReaderBus.h).
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <string>

#include "tests/client/bill/BillDesk.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/ReaderBus.h"

namespace koval::client {
namespace {

const test::ListensAsAReader kReader;

class BillReaderTest : public BillViewTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Waits until the reader's last word is `expected`; false after the deadline.
  static bool LastHeard(const test::HeardByReader& reader, const std::string& expected) {
    return QTest::qWaitFor([&] { return reader.Last() == expected; }, 10000);
  }
  static std::string Told(const test::HeardByReader& reader) {
    std::string all;
    for (const std::string& heard : reader.All()) all += "\n  " + heard;
    return all;
  }
};

// The product cell's list, opened by what is typed (letters, or a word from the input method),
// is heard by the cell's name; Escape closes it and the reader is told the keyboard is back in
// the cell's editor, or it would stay on a list no longer shown.
TEST_P(BillReaderTest, EscapeOnTheOpenProductListTellsAReaderTheKeyboardIsBackInTheCell) {
  test::HeardByReader reader;
  ASSERT_TRUE(reader.Listening()) << reader.Problem();
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  QComboBox& combo = *dlg_->m_cellCombo;
  if (test::OpenAt(dlg_->InPlace()) != std::pair(1, kProduct)) ClickCell(1, kProduct);
  ASSERT_TRUE(combo.isVisible());
  const QString typed = QString::fromUtf8(GetParam());
  test::Type(typed);
  ASSERT_TRUE(QTest::qWaitFor([&combo] { return combo.view()->isVisible(); }));
  ASSERT_TRUE(LastHeard(reader, "list: 产品 第1行")) << Told(reader);
  reader.Clear();
  test::Press(Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&combo] { return !combo.view()->isVisible(); }));
  EXPECT_TRUE(LastHeard(reader, "combo box: 产品 第1行")) << Told(reader);
  EXPECT_EQ(combo.currentText(), typed);
  test::GrabScreen(*dlg_, typed.at(0).unicode() < 0x80 ? "bill_reader_list_closed_letters"
                                                       : "bill_reader_list_closed_word");
}

INSTANTIATE_TEST_SUITE_P(Typed, BillReaderTest, ::testing::Values("001", "螺"));

}  // namespace
}  // namespace koval::client
