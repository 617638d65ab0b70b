// GoogleTest under a QApplication: headless unless a platform is chosen, the
// report's typeface mapped as the program maps it.
#include <gtest/gtest.h>

#include <QApplication>

#include "print/printer.h"
#ifdef KETTLE_TEST_WITH_FORMS
#include "app/fonts.h"
#endif

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef KETTLE_TEST_WITHOUT_PRINTERS
  // A CUPS server that cannot be reached: the system has no printer at all.
  qputenv("CUPS_SERVER", "/nonexistent/kettle-test-cups.sock");
#endif
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
#ifdef KETTLE_TEST_WITH_FORMS
  kettle::InstallFontStandIns();  // as the program's start-up does
#endif
  kettle::InstallReportFaceSubstitution();
  return RUN_ALL_TESTS();
}
