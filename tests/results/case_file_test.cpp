// The case-file reader and writer of kettle-calc.
#include "cases/case_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "calc/check_inputs.h"
#include "calc/input_fields.h"
#include "calc/sample_case.h"
#include "cases/case_conversion.h"

namespace kettle {
namespace {

FormTexts Parsed(std::string_view content) {
  CaseFileOutcome outcome = ParseCaseFile(content, "case.txt");
  if (auto* error = std::get_if<CaseFileError>(&outcome)) {
    ADD_FAILURE() << error->Text();
    return {};
  }
  return std::get<FormTexts>(outcome);
}

std::string ErrorOf(std::string_view content) {
  CaseFileOutcome outcome = ParseCaseFile(content, "case.txt");
  if (auto* error = std::get_if<CaseFileError>(&outcome)) return error->Text();
  return "(no error)";
}

TEST(CaseFileKeys, EveryKeyFillsItsControl) {
  struct Row {
    const char* line;
    int control;
  };
  const Row rows[] = {
      {"TL = x", 1},
      {"Di = x", 2},
      {"Do = x", 3},
      {"Nt = x", 4},
      {"Pz = x", 5},
      {"Km = x", 6},
      {"Deg = x", 7},
      {"Tso = x", 9},
      {"Tsi = x", 10},
      {"Ps = x", 11},
      {"Ms = x", 12},
      {"Cs = x", 13},
      {"Ks = x", 14},
      {"Be = x", 15},
      {"Ds = x", 16},
      {"Dvs = x", 17},
      {"Hfs = x", 18},
      {"Tti = x", 19},
      {"Ct = x", 20},
      {"Kt = x", 21},
      {"Dt = x", 22},
      {"Dvt = x", 23},
      {"Win = x", 23},
      {"Hft = x", 24},
      {"Vt = x", 25},
      {"Rt = x", 26},
      {"Rs = x", 27},
      {"HeatMode = x", 28},
      {"Pn = x", 32},
      {"Vs = x", 33},
      {"Bv = x", 34},
      {"Fh = x", 35},
      {"Ft = x", 36},
      {"Fp = x", 37},
      {"TubeType = x", 38},
      {"Layout = x", 89},
      {"TubeFluidName = x", 90},
      {"ShellFluidName = x", 91},
      {"UnitSys = x", 92},
  };
  for (const Row& row : rows) {
    FormTexts expected;
    expected.edit[static_cast<std::size_t>(row.control)] = "x";
    EXPECT_EQ(Parsed(row.line).edit, expected.edit) << row.line;
  }
  EXPECT_EQ(CaseFileKeys().size(), std::size(rows));
}

TEST(CaseFileText, TheTextIsKeptAsTypedAfterOneBlank) {
  struct Row {
    const char* line;
    std::size_t control;
    const char* text;
  };
  const Row rows[] = {
      {"TL =  2000", 1, " 2000"},
      {"TL = 2000", 1, "2000"},
      {"TL=2000", 1, "2000"},
      {"  TL\t =  2000  ", 1, " 2000  "},
      {"TL =", 1, ""},
      {"TL = ", 1, ""},
      {"TL =  ", 1, " "},
      {"TL =\t2000", 1, "\t2000"},
      {"TL =  2000\r", 1, " 2000"},
      {"Fh =  　 　－", 35, " 　 　－"},
      {"Fp =  　　 － ", 37, " 　　 － "},
      {"TubeType =       1", 38, "      1"},
      {"TubeFluidName = 温水 #2 = hot", 90, "温水 #2 = hot"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Parsed(row.line).edit[row.control], row.text) << "[" << row.line << "]";
  }
}

TEST(CaseFileText, CommentsBlankLinesAndAByteOrderMarkAreSkipped) {
  const FormTexts texts = Parsed(
      "\xEF\xBB\xBF# a sample\n"
      "\n"
      "   \t\n"
      "  # TL = 1\n"
      "TL =  2000\r\n"
      "Nt =  100");
  FormTexts expected;
  expected.edit[1] = " 2000";
  expected.edit[4] = " 100";
  EXPECT_EQ(texts.edit, expected.edit);
}

TEST(CaseFileText, AnEmptyFileLeavesEveryFieldEmpty) {
  EXPECT_EQ(Parsed("").edit, FormTexts{}.edit);
}

TEST(CaseFileErrors, NameTheFileTheLineAndTheFault) {
  struct Row {
    std::string_view content;
    const char* error;
  };
  using namespace std::string_view_literals;
  const Row rows[] = {
      {"TL = 1\nFoo = 2\n", "case.txt:2: unknown key \"Foo\""},
      {"tl = 1\n", "case.txt:1: unknown key \"tl\""},
      {"# x\nTL = 1\n\nTL = 2\n", "case.txt:4: key \"TL\" repeated (first given on line 2)"},
      {"Dvt = 0.5\nWin = 50\n",
       "case.txt:2: key \"Win\" repeated (first given on line 1 as \"Dvt\")"},
      {"TL 2000\n", "case.txt:1: expected \"Key = text\""},
      {"TL = 1\n = 2\n", "case.txt:2: no key before \"=\""},
      {"TL = 1\nTubeFluidName = \xff\xfe\n", "case.txt:2: not UTF-8 text"},
      {"TubeFluidName = \xc0\xaf\n", "case.txt:1: not UTF-8 text"},
      {"TubeFluidName = \xed\xa0\x80\n", "case.txt:1: not UTF-8 text"},
      {"TubeFluidName = \xe6\xb0\n", "case.txt:1: not UTF-8 text"},
      // Well-formed, but invisible in the field.
      {"TL = 1\nKm = \0\0\0"
       "340\n"sv,
       "case.txt:2: NUL byte in the text"},
      {"Km = 340\0\n"sv, "case.txt:1: NUL byte in the text"},
      {"# \0\n"sv, "case.txt:1: NUL byte in the text"},
      {"T\x1b[2JL = 1\n", "case.txt:1: unknown key \"T\\x1B[2JL\""},
      {"TL\x7f = 1\n", "case.txt:1: unknown key \"TL\\x7F\""},
      {"熱\tTL = 1\n", "case.txt:1: unknown key \"熱\\x09TL\""},
      // The keys of the checks beside the results.
      {"Dshell = -5\n", "case.txt:1: Dshell wants a positive number (mm)"},
      {"Dshell = 600mm\n", "case.txt:1: Dshell wants a positive number (mm)"},
      {"Pc = 0\n", "case.txt:1: Pc wants a positive number (kg/cm2 | MPa)"},
      {"TL = 1\nShellFluid = oil\n",
       "case.txt:2: ShellFluid wants water, a component of the library or a mixture of them: "
       "\"oil\" is not a component of the library (kettle-calc --properties --list names them)"},
      {"Rp = 1\nRp = 2\n", "case.txt:2: key \"Rp\" repeated (first given on line 1)"},
      {"TubeFluid = propane 0.3, n-butane 0.6\n",
       "case.txt:1: TubeFluid wants water, a component of the library or a mixture of them: the "
       "fractions sum to 0.9, not 1 (within 1e-6): correct them or have them normalised"},
      {"ShellFluid = propane -0.3, n-butane 1.3\n",
       "case.txt:1: ShellFluid wants water, a component of the library or a mixture of them: the "
       "fraction of component 1 is negative (-0.3)"},
      // The boiling liquid named twice, differently: the later line is refused.
      {"ShellMixture = propane 0.3, n-butane 0.7\nTL = 1\nShellFluid = toluene\n",
       "case.txt:3: ShellFluid = toluene and ShellMixture = propane 0.3, n-butane 0.7 name "
       "different boiling liquids: give one of them"},
      {"ShellFluid = propane 0.3, n-butane 0.7\nShellMixture = propane 0.2, n-butane 0.8\n",
       "case.txt:2: ShellFluid = propane 0.3, n-butane 0.7 and ShellMixture = propane 0.2, "
       "n-butane 0.8 name different boiling liquids: give one of them"},
  };
  for (const Row& row : rows) EXPECT_EQ(ErrorOf(row.content), row.error) << row.content;
}

TEST(CaseFileErrors, ALineOver64KiBIsRefused) {
  const std::string fits = "# " + std::string(kMaxCaseLineBytes - 2, 'x') + "\r\n";
  EXPECT_EQ(Parsed(fits + "TL = 1\n").edit[1], "1");
  EXPECT_EQ(ErrorOf("TL = 1\n# " + std::string(kMaxCaseLineBytes - 1, 'x')),
            "case.txt:2: line longer than 64 KiB");
}

TEST(CaseFileErrors, AFileOver16MiBIsRefusedWithoutReadingItAll) {
  // /dev/zero never ends: the reader must stop at the limit.
  CaseFileOutcome endless = ReadCaseFile("/dev/zero");
  ASSERT_TRUE(std::holds_alternative<CaseFileError>(endless));
  EXPECT_EQ(std::get<CaseFileError>(endless).Text(), "/dev/zero: larger than 16 MiB");
}

TEST(CaseFileErrors, ATableOfCasesIsReadWholeFromARegularFileOnly) {
  // A table of cases over the case files' limit: a regular file is read
  // whole, what may never end is still refused at the limit.
  const std::string path = ::testing::TempDir() + "case_file_test_table.csv";
  const std::string row = "1000.5\n";
  const std::size_t rows = kMaxCaseFileBytes / row.size() + 2;
  {
    std::ofstream file(path, std::ios::binary);
    file << "TL\n";
    for (std::size_t i = 0; i < rows; ++i) file << row;
  }
  const std::variant<std::string, CaseFileError> table =
      ReadCaseFileBytes(path, ByteLimit::CaseTable);
  const std::variant<std::string, CaseFileError> asCase = ReadCaseFileBytes(path);
  std::remove(path.c_str());
  ASSERT_TRUE(std::holds_alternative<std::string>(table));
  EXPECT_EQ(std::get<std::string>(table).size(), 3 + rows * row.size());
  EXPECT_TRUE(std::get<std::string>(table).ends_with("\n1000.5\n"));
  ASSERT_TRUE(std::holds_alternative<CaseFileError>(asCase));
  EXPECT_EQ(std::get<CaseFileError>(asCase).Text(), path + ": larger than 16 MiB");
  const std::pair<const char*, const char*> refused[] = {
      {"/dev/zero", "/dev/zero: larger than 16 MiB"},
      {"/dev/full", "/dev/full: larger than 16 MiB"},
      {"/", "/: cannot read: Is a directory"},
      {"/nonexistent/t.csv", "/nonexistent/t.csv: cannot read: No such file or directory"},
  };
  for (const auto& [file, error] : refused) {
    const std::variant<std::string, CaseFileError> read =
        ReadCaseFileBytes(file, ByteLimit::CaseTable);
    ASSERT_TRUE(std::holds_alternative<CaseFileError>(read)) << file;
    EXPECT_EQ(std::get<CaseFileError>(read).Text(), error);
  }
}

TEST(EscapedText, ShowsControlCharactersAndStrayBytes) {
  struct Row {
    std::string_view text;
    const char* shown;
  };
  const Row rows[] = {
      {"熱流束 TL", "熱流束 TL"},
      {"T\tL", "T\\x09L"},
      {std::string_view("a\0b", 3), "a\\x00b"},
      {"\x1b[31m", "\\x1B[31m"},
      {"\xff熱", "\\xFF熱"},
      {"\xe6\xb0", "\\xE6\\xB0"},
      {"\xc0\xaf", "\\xC0\\xAF"},
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"x\x7f", "x\\x7F"},
  };
  for (const Row& row : rows) EXPECT_EQ(EscapedText(row.text), row.shown) << row.shown;
}

TEST(CaseFileErrors, AFileThatCannotBeReadIsNamed) {
  CaseFileOutcome missing = ReadCaseFile("/nonexistent/case.txt");
  ASSERT_TRUE(std::holds_alternative<CaseFileError>(missing));
  EXPECT_EQ(std::get<CaseFileError>(missing).Text(),
            "/nonexistent/case.txt: cannot read: No such file or directory");

  CaseFileOutcome directory = ReadCaseFile("/");
  ASSERT_TRUE(std::holds_alternative<CaseFileError>(directory));
  EXPECT_EQ(std::get<CaseFileError>(directory).Text(), "/: cannot read: Is a directory");
}

TEST(CaseFileRead, ReadsAFileFromDisk) {
  const std::string path = ::testing::TempDir() + "case_file_test.txt";
  {
    std::ofstream file(path, std::ios::binary);
    file << "TL =  2000\nNt = 100\nTL = 3\n";
  }
  CaseFileOutcome outcome = ReadCaseFile(path);
  std::remove(path.c_str());
  ASSERT_TRUE(std::holds_alternative<CaseFileError>(outcome));
  EXPECT_EQ(std::get<CaseFileError>(outcome).Text(),
            path + ":3: key \"TL\" repeated (first given on line 1)");
}

FormTexts Filled(const char* heatMode) {
  FormTexts texts;
  for (const CaseFileKey& k : CaseFileKeys()) {
    texts.edit[static_cast<std::size_t>(k.control)] = " " + std::string(k.key) + " 　－ ";
  }
  texts.edit[28] = heatMode;
  texts.edit[7] = "90";
  texts.edit[35] = "";
  texts.edit[90] = "温水 = hot # 1";
  return texts;
}

TEST(CaseFileWrite, ReadingBackGivesTheSameTexts) {
  for (const char* heatMode : {"1", "2"}) {
    const FormTexts texts = Filled(heatMode);
    EXPECT_EQ(Parsed(WriteCaseFile(texts, "a heading\n\nof two lines")).edit, texts.edit)
        << heatMode;
  }
}

TEST(CaseFileText, TheChecksKeysFillNoField) {
  const FormTexts texts =
      Parsed("TL = 2000\nDshell = 600\nShellFluid = water\nPc =  37.96\nM = 58.12\nRp = 0.4\n");
  EXPECT_EQ(texts.check, (CheckTexts{"600", "water", " 37.96", "58.12", "0.4"}));
  FormTexts only;
  only.edit[1] = "2000";
  EXPECT_EQ(texts.edit, only.edit);
  // They are written only where given, after the fields, and read back.
  const std::string written = WriteCaseFile(texts, "");
  EXPECT_LT(written.find("\nShellFluidName ="), written.find("\nDshell"));
  EXPECT_NE(written.find("\nDshell = 600\nShellFluid = water\nPc =  37.96\n"), std::string::npos);
  EXPECT_EQ(Parsed(written).check, texts.check);
  EXPECT_EQ(WriteCaseFile(only, "").find("Dshell"), std::string::npos);
}

TEST(CaseFileWrite, NamesTheHeatingFieldByTheHeatingMode) {
  FormTexts texts;
  texts.edit[23] = " 50";
  texts.edit[28] = "2";
  const std::string sensible = WriteCaseFile(texts, "sample");
  EXPECT_NE(sensible.find("\nWin =  50\n"), std::string::npos);
  EXPECT_EQ(sensible.find("Dvt"), std::string::npos);

  texts.edit[28] = "1";
  const std::string steam = WriteCaseFile(texts, "sample");
  EXPECT_NE(steam.find("\nDvt =  50\n"), std::string::npos);
  EXPECT_EQ(steam.find("Win"), std::string::npos);
  EXPECT_EQ(steam.substr(0, 9), "# sample\n");
  EXPECT_NE(steam.find("\nTL =\n"), std::string::npos);
}

TEST(CaseFileWrite, RefusesTextsNoLineCouldHold) {
  FormTexts texts;
  texts.edit[90] = "two\nlines";
  EXPECT_THROW(WriteCaseFile(texts, ""), std::invalid_argument);
  texts.edit[90] = "\xff";
  EXPECT_THROW(WriteCaseFile(texts, ""), std::invalid_argument);
  texts.edit[90] = std::string("a\0b", 3);
  EXPECT_THROW(WriteCaseFile(texts, ""), std::invalid_argument);
}

}  // namespace
}  // namespace kettle

namespace kettle {
namespace {

// The conversion's header examples: the engineering sample to SI and back,
// the fields that read alike left as typed, Pc with Ps.
TEST(CaseConversion, TheHeadersExamples) {
  FormTexts sample = SampleFormTexts({});
  sample.check[*FindCheckKey("Pc")] = "221.2";
  const FormTexts si = ConvertedCase(sample, true);
  const auto text = [](const FormTexts& t, const char* key) -> std::string {
    const InputField* f = FindInputField(key);
    return f == nullptr ? "(no field)" : t.edit[static_cast<std::size_t>(f->edit)];
  };
  struct Row {
    const char* key;
    const char* engineering;
    const char* si;
  };
  const Row rows[] = {
      {"Tso", " 60", "333"}, {"Ps", " 1", "0.1"},   {"Km", " 340", "395.41998"},
      {"Do", " 17", " 17"},  {"UnitSys", "1", "2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(text(sample, r.key), r.engineering);
    EXPECT_EQ(text(si, r.key), r.si);
  }
  EXPECT_EQ(si.check[*FindCheckKey("Pc")], "21.69231");
  EXPECT_FALSE(CaseTypedInSi(sample));
  EXPECT_TRUE(CaseTypedInSi(si));
  // The names, and the texts without a number, as typed.
  EXPECT_EQ(si.edit[kTubeFluidNameEdit], sample.edit[kTubeFluidNameEdit]);
  FormTexts dashed = sample;
  constexpr const InputField* kTso = FindInputField("Tso");
  dashed.edit[static_cast<std::size_t>(kTso->edit)] = "―";
  EXPECT_EQ(text(ConvertedCase(dashed, true), "Tso"), "―");
  // Back: the SI texts read as engineering units give the sample's numbers.
  const FormTexts back = ConvertedCase(si, false);
  EXPECT_EQ(text(back, "Tso"), "60");
  EXPECT_EQ(text(back, "Ps"), "1");
  EXPECT_FALSE(CaseTypedInSi(back));
}

TEST(CaseConversion, TheUnitSystemOfTheTexts) {
  const std::pair<const char*, bool> rows[] = {{"2", true}, {"２", true}, {"1", false},
                                               {"", false}, {" 2", true}, {"3", false}};
  for (const auto& [unitSys, si] : rows) {
    FormTexts t;
    t.edit[kUnitSysEdit] = unitSys;
    EXPECT_EQ(CaseTypedInSi(t), si) << unitSys;
  }
}

}  // namespace
}  // namespace kettle
