// What a screen reader is told while a bill is typed, heard as a reader hears it: on the
// accessibility bus, which this program has of its own (tests/support/qt/ReaderBus.h).
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/client/bill/BillDesk.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/ReaderBus.h"

namespace koval::client {
namespace {

const test::ListensAsAReader kReader;

class BillReaderTest : public BillViewTest {
 protected:
  // Waits until the reader's last word is `expected`; false after the deadline.
  static bool LastHeard(const test::HeardByReader& reader, const std::string& expected) {
    return QTest::qWaitFor([&] { return reader.Last() == expected; }, 10000);
  }
  // Waits until the reader has been told `expected` since it was last cleared.
  static bool Heard(const test::HeardByReader& reader, const std::string& expected) {
    return QTest::qWaitFor(
        [&] {
          const std::vector<std::string> all = reader.All();
          return std::find(all.begin(), all.end(), expected) != all.end();
        },
        10000);
  }
  static std::string Told(const test::HeardByReader& reader) {
    std::string all;
    for (const std::string& heard : reader.All()) all += "\n  " + heard;
    return all;
  }
};

// The product cell's list, opened by what is typed, is heard by the cell's name; Escape closes it
// and the reader is told the keyboard is back in the cell's editor, or it would stay on a list no
// longer shown. Typed again in the same window (letters, then a word from the input method), the
// list opens again as it did the first time, while the reader listens.
TEST_F(BillReaderTest, EscapeOnTheOpenProductListTellsAReaderTheKeyboardIsBackInTheCell) {
  test::HeardByReader reader;
  ASSERT_TRUE(reader.Listening()) << reader.Problem();
  ASSERT_TRUE(OpenWindow());
  Tool("新建");
  QComboBox& combo = *dlg_->m_cellCombo;
  ClickCell(1, kProduct);
  for (const char* word : {"001", "螺"}) {
    const QString typed = QString::fromUtf8(word);
    SCOPED_TRACE(word);
    ASSERT_TRUE(combo.isVisible());
    reader.Clear();
    test::Type(typed);
    ASSERT_TRUE(QTest::qWaitFor([&combo] { return combo.view()->isVisible(); }))
        << "the list did not open; the cell holds " << combo.currentText().toStdString()
        << Told(reader);
    // The entry Enter would take is told too: before the list as the list first takes the
    // keyboard (its view marks its first entry then), after it on a later opening (the editor
    // marks the best match once the list is open).
    ASSERT_TRUE(Heard(reader, "list: 产品 第1行")) << Told(reader);
    EXPECT_TRUE(Heard(reader, "list item: A01  螺丝")) << Told(reader);
    reader.Clear();
    test::Press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&combo] { return !combo.view()->isVisible(); }));
    EXPECT_TRUE(LastHeard(reader, "combo box: 产品 第1行")) << Told(reader);
    EXPECT_EQ(combo.currentText(), typed);
    EXPECT_EQ(test::OpenAt(dlg_->InPlace()), std::pair(1, kProduct));
    test::GrabScreen(*dlg_, typed.at(0).unicode() < 0x80 ? "bill_reader_list_closed_letters"
                                                         : "bill_reader_list_closed_word");
    // The typing thrown away, the editor closed, and the cell clicked for the next word, one
    // after the other as a person does them.
    test::Press(Qt::Key_Escape);
    test::Press(Qt::Key_Escape);
    ClickCell(1, kProduct);
  }
}

}  // namespace
}  // namespace koval::client
