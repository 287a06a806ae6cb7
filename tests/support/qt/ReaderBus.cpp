#include "tests/support/qt/ReaderBus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "tests/support/qt/UserInput.h"

extern char** environ;

namespace koval::test {
namespace {

constexpr const char* kConnection = "koval-reader";
constexpr std::chrono::seconds kBusDeadline{20};
// Qt links up with a new reader's bus some seconds after the application starts, later on a
// loaded machine.
constexpr std::chrono::seconds kLinkDeadline{60};

bool& Wanted() {
  static bool wanted = false;
  return wanted;
}

pid_t busProcess = 0;
std::string busFolder;

void StopReaderBus() {
  // The reader's bus and its registry end with the session bus they were launched from.
  if (busProcess > 0) {
    ::kill(busProcess, SIGTERM);
    ::waitpid(busProcess, nullptr, 0);
    busProcess = 0;
  }
  std::error_code ignored;
  if (!busFolder.empty()) std::filesystem::remove_all(busFolder, ignored);
}

// The session bus's address as it prints it, or empty when it says nothing before the deadline.
std::string ReadAddress(int fd) {
  std::string address;
  const auto until = std::chrono::steady_clock::now() + kBusDeadline;
  while (address.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return {};
    address.append(buffer, static_cast<std::size_t>(n));
  }
  return address.substr(0, address.find('\n'));
}

}  // namespace

ListensAsAReader::ListensAsAReader() {
  Wanted() = true;
}

bool StartReaderBusWhereListened(int argc, char** argv) {
  if (!Wanted()) {
    // An address where no bus listens: the library launches one only when none is named.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/koval-no-session-bus", 0);
    return true;
  }
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]).starts_with("--gtest_list_tests")) return true;
  char folder[] = "/tmp/koval-reader-XXXXXX";
  if (!::mkdtemp(folder)) return false;
  busFolder = folder;
  std::atexit(StopReaderBus);
  // The buses live in a folder of this process's own, so that programs run side by side never
  // meet on one; the reader's bus is told to no X display, where a later program would find it
  // gone.
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    if (variable.starts_with("DISPLAY=") || variable.starts_with("XDG_RUNTIME_DIR=") ||
        variable.starts_with("DBUS_SESSION_BUS_ADDRESS=") ||
        variable.starts_with("AT_SPI_BUS_ADDRESS="))
      continue;
    environment.emplace_back(variable);
  }
  environment.push_back("XDG_RUNTIME_DIR=" + busFolder);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  constexpr int kAddressFd = 3;
  std::string printTo = "--print-address=" + std::to_string(kAddressFd);
  std::string config = "--address=unix:dir=" + busFolder;
  char* args[] = {const_cast<char*>("dbus-daemon"),
                  const_cast<char*>("--session"),
                  const_cast<char*>("--nofork"),
                  config.data(),
                  printTo.data(),
                  nullptr};
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    // The bus ends with this program, however it ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(fds[1], kAddressFd);
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
    }
    ::execvpe("dbus-daemon", args, envp.data());
    ::_exit(127);
  }
  busProcess = child;
  ::close(fds[1]);
  const std::string address = ReadAddress(fds[0]);
  ::close(fds[0]);
  if (address.empty()) {
    std::fprintf(stderr, "the reader's session bus (dbus-daemon) did not start\n");
    return false;
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  ::unsetenv("AT_SPI_BUS_ADDRESS");
  // Qt links up with a reader's bus only when asked to at its start.
  ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
  return true;
}

namespace {

// The reader's bus, joined once per process: false with why when it cannot be.
bool JoinReaderBus(std::string& problem) {
  if (QDBusConnection(QString::fromLatin1(kConnection)).isConnected()) return true;
  if (!Wanted()) {
    problem = "the program does not listen as a reader (test::ListensAsAReader)";
    return false;
  }
  // Asking for the reader's bus launches it (and Qt, which waits for it, links up).
  QDBusMessage ask = QDBusMessage::createMethodCall(
      QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
  QDBusPendingCall asked = QDBusConnection::sessionBus().asyncCall(ask);
  if (!QTest::qWaitFor([&asked] { return asked.isFinished(); },
                       std::chrono::milliseconds(kBusDeadline).count()) ||
      asked.isError() || asked.reply().arguments().isEmpty()) {
    problem = "no reader's bus: " + asked.error().message().toStdString();
    return false;
  }
  const QString address = asked.reply().arguments().first().toString();
  QDBusConnection bus = QDBusConnection::connectToBus(address, QString::fromLatin1(kConnection));
  if (!bus.isConnected()) {
    problem = "cannot join the reader's bus at " + address.toStdString();
    return false;
  }
  // Qt tells the bus of a change only when a reader asked the registry for it.
  for (const char* event : {"object:state-changed:focused", "focus:"}) {
    QDBusMessage registration = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
    registration << QString::fromLatin1(event) << QStringList() << QString();
    QDBusPendingCall registered = bus.asyncCall(registration);
    QTest::qWaitFor([&registered] { return registered.isFinished(); },
                    std::chrono::milliseconds(kBusDeadline).count());
    if (!registered.isFinished() || registered.isError()) {
      problem = std::string("the registry did not take ") + event + ": " +
                registered.error().message().toStdString();
      return false;
    }
  }
  return true;
}

}  // namespace

HeardByReader::HeardByReader() = default;

HeardByReader::~HeardByReader() {
  QDBusConnection bus(QString::fromLatin1(kConnection));
  if (bus.isConnected())
    bus.disconnect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                   QStringLiteral("StateChanged"), this, SLOT(Hear(QDBusMessage)));
}

bool HeardByReader::Listening() {
  static bool linked = false;
  if (!JoinReaderBus(problem_)) return false;
  QDBusConnection bus(QString::fromLatin1(kConnection));
  if (!bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                   QStringLiteral("StateChanged"), this, SLOT(Hear(QDBusMessage)))) {
    problem_ = "cannot listen on the reader's bus";
    return false;
  }
  if (linked) return true;
  // The program is heard once a control of its own is: one window's two fields take the keyboard
  // in turn until a reader is told.
  QWidget probe;
  auto* layout = new QVBoxLayout(&probe);
  QLineEdit* fields[] = {new QLineEdit(&probe), new QLineEdit(&probe)};
  for (QLineEdit* field : fields) layout->addWidget(field);
  ShowOnDesktop(probe);
  const auto until = std::chrono::steady_clock::now() + kLinkDeadline;
  for (int turn = 0; !linked && std::chrono::steady_clock::now() < until; ++turn) {
    fields[turn % 2]->setFocus();
    linked = QTest::qWaitFor([this] { return !Last().empty(); }, 1000);
  }
  probe.close();
  Clear();
  if (!linked) problem_ = "Qt never linked up with the reader's bus";
  return linked;
}

void HeardByReader::Hear(const QDBusMessage& message) {
  const QList<QVariant> arguments = message.arguments();
  if (arguments.size() < 2 || arguments[0].toString() != QLatin1String("focused") ||
      arguments[1].toInt() != 1)
    return;
  // A reader asks the object told of what it is and how it is called.
  auto told = std::make_shared<Told>();
  told_.push_back(told);
  QDBusConnection bus(QString::fromLatin1(kConnection));
  const auto ask = [&](const QString& interface, const QString& method, const QVariantList& args,
                       auto take) {
    QDBusMessage question =
        QDBusMessage::createMethodCall(message.service(), message.path(), interface, method);
    question.setArguments(args);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(question), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [told, watcher, take] {
      watcher->deleteLater();
      const QList<QVariant> answer = watcher->reply().arguments();
      if (watcher->isError())
        // Gone before it could be asked: a reader hears nothing of it.
        told->gone = true;
      else
        take(*told, answer.isEmpty() ? QVariant() : answer.first());
      ++told->answers;
    });
  };
  ask(QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRoleName"), {},
      [](Told& t, const QVariant& v) { t.role = v.toString(); });
  ask(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
      {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")},
      [](Told& t, const QVariant& v) { t.name = v.value<QDBusVariant>().variant().toString(); });
}

std::string HeardByReader::Said(const Told& told) {
  if (told.gone) return "(gone)";
  return (told.role + QStringLiteral(": ") + told.name).toStdString();
}

std::vector<std::string> HeardByReader::All() const {
  std::vector<std::string> heard;
  for (const auto& told : told_)
    if (told->answers == 2) heard.push_back(Said(*told));
  return heard;
}

std::string HeardByReader::Last() const {
  return told_.empty() || told_.back()->answers < 2 ? std::string() : Said(*told_.back());
}

void HeardByReader::Clear() {
  told_.clear();
}

}  // namespace koval::test
