#include "print/batch_gui.h"

#include <cstdio>

namespace kettle {
namespace {

void ErrorsOnly(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

}  // namespace

BatchGui::BatchGui() : previous_(qInstallMessageHandler(&ErrorsOnly)) {
  if (!QCoreApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
}

BatchGui::~BatchGui() {
  app_.reset();
  qInstallMessageHandler(previous_);
}

}  // namespace kettle
