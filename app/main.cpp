// kettle-reboiler: rates a kettle-type reboiler from the Input form.
#include <QApplication>
#include <QDate>
#include <QIcon>
#include <QStyleFactory>
#include <QTranslator>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/fonts.h"
#include "app/kettle_app.h"
#include "app/outside_end.h"
#include "app/toolkit_language.h"
#include "app/window_frame.h"
#include "app/window_icon.h"

namespace {

constexpr const char* kUsage =
    "Usage: kettle-reboiler [FILE.case]\n"
    "       kettle-reboiler --help | --version\n"
    "\n"
    "Rates a kettle-type reboiler from the Japanese input form. FILE.case, a case\n"
    "file of kettle-calc (Key = text lines), opens once the unit dialog's OK is\n"
    "pressed. See kettle-reboiler(1) and kettle-calc --help.\n";

// Why the case file named on the command line cannot be opened, or nothing.
std::optional<std::string> UnreadableCaseFile(const char* path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error) return error.message();
  if (!std::filesystem::is_regular_file(status)) return "not a regular file";
  if (!std::ifstream(path, std::ios::binary)) return std::strerror(errno);
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window system is asked for, so they work anywhere.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("kettle-reboiler %s\n", KETTLE_VERSION);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2) {
    if (auto why = UnreadableCaseFile(argv[1])) {
      std::fprintf(stderr, "kettle-reboiler: cannot read the case file %s: %s\n", argv[1],
                   why->c_str());
      return 2;
    }
  }
  kettle::InstallFormFontConfiguration();
  QApplication application(argc, argv);
  // The toolkit sets the C library's locale from the user's; numbers the
  // program writes keep the point whatever the locale ("ω=0.5").
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setWindowIcon(kettle::WindowIcon());
  // The program ends only when MAINFORM is closed (or on the print menu's
  // end choice), never because some window was hidden.
  QApplication::setQuitOnLastWindowClosed(false);
  kettle::InstallFontStandIns();
  const kettle::StatedBaseSizes statedBaseSizes;
  QTranslator toolkitJapanese;
  kettle::InstallToolkitJapanese(toolkitJapanese);

  kettle::KettleAppSetup setup;
  setup.today = [] {
    const QDate date = QDate::currentDate();
    return kettle::CalendarDate{date.year(), date.month(), date.day()};
  };
  setup.stopEventLoop = [](int exitCode) { QCoreApplication::exit(exitCode); };
  // kettle-reboiler [FILE.case]: the case opens after the unit dialog's OK.
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 2) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  if (arguments.size() == 2) setup.caseFile = arguments[1].toStdString();

  kettle::KettleApp program(setup);
  // A signal or a lost display finishes the print job as the end choice does.
  const kettle::OutsideEnd outsideEnd(program.programEnd());
  if (auto message = program.Start()) {
    std::fprintf(stderr, "%s\n", message->c_str());
    return 1;
  }
  return QApplication::exec();
}
