// The yardstick for the program's start-up: the smallest Qt Widgets program
// that shows a window with something in it (one label), as a hello-world
// does. It runs until its window is closed; the start-up benchmark ends it
// through its probe once the window is shown and the event loop is idle.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QLabel window(QStringLiteral("Hello"));
  window.setObjectName(QStringLiteral("MinimalWindow"));
  window.setWindowTitle(QStringLiteral("MinimalWindow"));
  window.resize(400, 300);
  window.show();
  return QApplication::exec();
}
