#pragma once
// A screen reader's ears, for the view tests that check what a reader is told: the program gets
// a private session bus and accessibility bus of its own (one per process, however many cases
// it runs) and Qt's link to them is switched on before the application starts; a case then
// listens on that bus as a reader does, to the objects said to take the keyboard, and asks each
// its role and name over the bus.
//
//   // Once, at namespace scope in the test program's source: the program runs with the bus.
//   const test::ListensAsAReader kReader;
//
//   test::HeardByReader reader;
//   ASSERT_TRUE(reader.Listening());
//   test::Press(Qt::Key_Escape);
//   EXPECT_TRUE(QTest::qWaitFor([&] { return reader.Last() == "combo box: 产品 第1行"; }));
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

class QDBusMessage;

namespace koval::test {

// Made at namespace scope in a test program: its process that runs cases starts the buses.
struct ListensAsAReader {
  ListensAsAReader();
};

// Called by the widget tests' main before the application is made: in a program that listens as
// a reader (and not when it only lists its cases), starts the session bus the reader's bus is
// launched from and sets what Qt reads to link up with it. The bus ends with the process. False
// when it would not start. Any other program, unless it was given a session bus, is given none
// to reach: asked for one, the bus library would launch a session bus for the X display, which
// outlives the program.
bool StartReaderBusWhereListened(int argc, char** argv);

// What a reader hears while it lives: "<role>: <name>" of each object it is told now has the
// keyboard, in order, as the bus names them.
class HeardByReader : public QObject {
  Q_OBJECT

 public:
  HeardByReader();
  ~HeardByReader() override;
  HeardByReader(const HeardByReader&) = delete;
  HeardByReader& operator=(const HeardByReader&) = delete;

  // True once the program is heard on the reader's bus (the first case in a process waits for
  // Qt's link to come up, which takes seconds); false, with why in Problem(), when it never is.
  bool Listening();
  const std::string& Problem() const { return problem_; }

  // The objects heard taking the keyboard since this began or was cleared, each once its role and
  // name have been read back ("(gone)" for one gone before it could be asked); the last of them,
  // empty while it is still being read.
  std::vector<std::string> All() const;
  std::string Last() const;
  void Clear();

 private slots:
  void Hear(const QDBusMessage& message);

 private:
  struct Told {
    QString role;
    QString name;
    int answers = 0;
    bool gone = false;
  };
  static std::string Said(const Told& told);
  std::vector<std::shared_ptr<Told>> told_;
  std::string problem_;
};

}  // namespace koval::test
