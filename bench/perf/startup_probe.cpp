// A probe preloaded (LD_PRELOAD) into an unchanged Qt Widgets program by the
// start-up benchmark, so that start-up is measured on the real executable,
// which has no options of its own to report it. It registers a Qt start-up
// function; once the event loop is about to wait for input with every
// window named in KETTLE_PROBE_SHOWN (object name or title, comma-separated)
// visible and exposed, and every window named in KETTLE_PROBE_MADE created,
// it writes CLOCK_MONOTONIC in nanoseconds to the file descriptor
// KETTLE_PROBE_FD and ends the process at once.
//
// "About to wait" is QAbstractEventDispatcher::aboutToBlock: every posted
// event (the paints of the newly shown windows included) has been handled
// and nothing more is pending, that is, the program is shown and idle.
// Without KETTLE_PROBE_FD the probe does nothing.
#include <time.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace {

QWidget* FindWindow(const QString& name) {
  const QList<QWidget*> windows = QApplication::topLevelWidgets();
  for (QWidget* w : windows) {
    if (w->objectName() == name || w->windowTitle() == name) return w;
  }
  return nullptr;
}

bool Ready(const QStringList& shown, const QStringList& made) {
  for (const QString& name : shown) {
    QWidget* w = FindWindow(name);
    if (!w || !w->isVisible() || !w->windowHandle() || !w->windowHandle()->isExposed())
      return false;
  }
  for (const QString& name : made) {
    if (!FindWindow(name)) return false;
  }
  return true;
}

[[noreturn]] void ReportAndEnd(int fd) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[64];
  const int n = std::snprintf(line, sizeof line, "%lld\n",
                              static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  if (n > 0) {
    ssize_t ignored = write(fd, line, static_cast<std::size_t>(n));
    (void)ignored;
  }
  _exit(0);
}

void ArmProbe() {
  bool ok = false;
  const int fd = qEnvironmentVariableIntValue("KETTLE_PROBE_FD", &ok);
  if (!ok) return;
  const QStringList shown =
      qEnvironmentVariable("KETTLE_PROBE_SHOWN").split(u',', Qt::SkipEmptyParts);
  const QStringList made =
      qEnvironmentVariable("KETTLE_PROBE_MADE").split(u',', Qt::SkipEmptyParts);
  // The dispatcher of the main thread exists once the application object
  // does; connect from the first turn of the event loop to be sure.
  QTimer::singleShot(0, [fd, shown, made] {
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [fd, shown, made] {
                       if (Ready(shown, made)) ReportAndEnd(fd);
                     });
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ArmProbe)
