// GoogleTest under a QApplication: headless unless a platform is chosen, the
// report's typeface mapped as the program maps it.
#include <gtest/gtest.h>

#include <QApplication>

#include "print/printer.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef KETTLE_TEST_WITHOUT_PRINTERS
  // A CUPS server that cannot be reached: the system has no printer at all.
  qputenv("CUPS_SERVER", "/nonexistent/kettle-test-cups.sock");
#endif
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  kettle::InstallReportFaceSubstitution();
  return RUN_ALL_TESTS();
}
