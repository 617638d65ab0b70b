#include "cases/case_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "calc/check_inputs.h"
#include "calc/fluid_key.h"
#include "text/numtext.h"

namespace kettle {
namespace {

// The keys of the input fields, in the table's order, then the fluid names.
constexpr auto kKeys = [] {
  std::array<CaseFileKey, kInputFieldCount + 2> keys{};
  std::size_t i = 0;
  for (const InputField& f : kInputFields) keys[i++] = {f.key, f.edit, f.meaning, f.unit};
  keys[i++] = {"TubeFluidName", kTubeFluidNameEdit, "name of the heating (tube-side) fluid",
               nullptr};
  keys[i++] = {"ShellFluidName", kShellFluidNameEdit, "name of the boiling (shell-side) fluid",
               nullptr};
  return keys;
}();

constexpr auto kAllKeys = [] {
  std::array<CaseFileKey, kKeys.size() + kCheckKeyCount> keys{};
  std::size_t i = 0;
  for (const CaseFileKey& k : kKeys) keys[i++] = k;
  for (std::size_t n = 0; n < kCheckKeyCount; ++n) {
    keys[i++] = {kCheckKeys[n].key, kFirstCheckControl + static_cast<int>(n), kCheckKeys[n].meaning,
                 nullptr};
  }
  return keys;
}();

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

const CaseFileKey* FindKey(std::string_view key) {
  for (const CaseFileKey& k : kKeys) {
    if (k.key == key) return &k;
  }
  return nullptr;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanksAndTabs(std::string_view s) {
  while (!s.empty() && IsBlankOrTab(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrTab(s.back())) s.remove_suffix(1);
  return s;
}

std::string Quoted(std::string_view s) {
  std::string quoted(1, '"');
  quoted += EscapedText(s);
  quoted += '"';
  return quoted;
}

}  // namespace

std::string EscapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Printable ASCII, most of any text, is copied a run at a time.
    const std::size_t run = i;
    while (i < text.size() && text[i] >= 0x20 && text[i] < 0x7F) ++i;
    out.append(text.substr(run, i - run));
    if (i == text.size()) break;
    const auto b = static_cast<unsigned char>(text[i]);
    // A well-formed sequence is kept whole.
    std::size_t length = CharacterLength(text, i);
    if (length == 1 && (b >= 0x80 || b < 0x20 || b == 0x7F)) length = 0;
    if (length == 0) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::span<const CaseFileKey> CaseFileKeys() { return kKeys; }

std::span<const CaseFileKey> AllCaseKeys() { return kAllKeys; }

const CaseFileKey* FindCaseKey(std::string_view key) {
  for (const CaseFileKey& k : kAllKeys) {
    if (k.key == key) return &k;
  }
  return nullptr;
}

std::string& CaseText(FormTexts& texts, int control) {
  return control >= kFirstCheckControl
             ? texts.check.at(static_cast<std::size_t>(control - kFirstCheckControl))
             : texts.edit.at(static_cast<std::size_t>(control));
}

const std::string& CaseText(const FormTexts& texts, int control) {
  return control >= kFirstCheckControl
             ? texts.check.at(static_cast<std::size_t>(control - kFirstCheckControl))
             : texts.edit.at(static_cast<std::size_t>(control));
}

std::optional<std::string> CaseTextError(int control, std::string_view text) {
  if (control < kFirstCheckControl) return std::nullopt;
  return CheckKeyTextError(static_cast<std::size_t>(control - kFirstCheckControl), text);
}

std::string CaseFileError::Text() const {
  if (line == 0) return EscapedText(file) + ": " + message;
  return EscapedText(file) + ":" + std::to_string(line) + ": " + message;
}

CaseFileOutcome ParseCaseFile(std::string_view content, std::string_view fileName) {
  const auto fail = [&](int line, std::string message) -> CaseFileOutcome {
    return CaseFileError{std::string(fileName), line, std::move(message)};
  };
  if (content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());

  FormTexts texts;
  // Where each control was given, to name the first line of a repeat.
  struct Given {
    int line;
    std::string_view key;
  };
  std::array<std::optional<Given>, std::tuple_size_v<decltype(texts.edit)>> given{};
  std::array<std::optional<int>, kCheckKeyCount> givenCheck{};

  int lineNumber = 0;
  while (!content.empty()) {
    ++lineNumber;
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() > kMaxCaseLineBytes) return fail(lineNumber, "line longer than 64 KiB");

    if (!IsUtf8(line)) return fail(lineNumber, "not UTF-8 text");
    // A NUL is well-formed UTF-8, but no field shows it: "Km = \0340" would
    // read as 340 with nothing on the screen to say why.
    if (line.find('\0') != std::string_view::npos) return fail(lineNumber, "NUL byte in the text");
    const std::string_view trimmed = TrimBlanksAndTabs(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;

    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return fail(lineNumber, "expected \"Key = text\"");
    const std::string_view key = TrimBlanksAndTabs(line.substr(0, equals));
    if (key.empty()) return fail(lineNumber, "no key before \"=\"");
    const CaseFileKey* known = FindKey(key);
    if (known == nullptr) {
      const std::optional<std::size_t> check = FindCheckKey(key);
      if (!check) return fail(lineNumber, "unknown key " + Quoted(key));
      auto& firstCheck = givenCheck[*check];
      if (firstCheck) {
        return fail(lineNumber, "key " + Quoted(key) + " repeated (first given on line " +
                                    std::to_string(*firstCheck) + ")");
      }
      firstCheck = lineNumber;
      std::string_view text = line.substr(equals + 1);
      if (text.starts_with(' ')) text.remove_prefix(1);
      if (auto error = CheckKeyTextError(*check, text)) {
        return fail(lineNumber, std::string(key) + " " + *error);
      }
      texts.check[*check] = std::string(text);
      continue;
    }

    auto& first = given[static_cast<std::size_t>(known->control)];
    if (first) {
      std::string where = "first given on line " + std::to_string(first->line);
      if (first->key != key) where += " as " + Quoted(first->key);
      return fail(lineNumber, "key " + Quoted(key) + " repeated (" + where + ")");
    }
    first = Given{lineNumber, known->key};

    std::string_view text = line.substr(equals + 1);
    if (text.starts_with(' ')) text.remove_prefix(1);
    texts.edit[static_cast<std::size_t>(known->control)] = std::string(text);
  }
  if (auto contradiction = BoilingLiquidContradiction(texts.check)) {
    return fail(std::max(*givenCheck[kShellFluidKeyIndex], *givenCheck[kShellMixtureKeyIndex]),
                std::move(*contradiction));
  }
  return texts;
}

std::variant<std::string, CaseFileError> ReadCaseFileBytes(const std::string& path,
                                                           ByteLimit limit) {
  const auto fail = [&](int error) -> std::variant<std::string, CaseFileError> {
    return CaseFileError{path, 0, "cannot read: " + std::generic_category().message(error)};
  };
  const bool standardInput = path == "-";
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      standardInput ? stdin : std::fopen(path.c_str(), "rb"),
      standardInput ? [](std::FILE*) { return 0; } : &std::fclose);
  if (!file) return fail(errno);
  std::string content;
  // A regular file ends where its size says; a table of cases in one is
  // read whole, its bytes reserved at once.
  bool bounded = true;
  if (struct stat info{}; limit == ByteLimit::CaseTable &&
                          ::fstat(::fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode)) {
    bounded = false;
    content.reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[65536];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    content.append(buffer, got);
    // One byte over the limit is enough to refuse; the rest is never read.
    if (bounded && content.size() > kMaxCaseFileBytes) {
      return CaseFileError{path, 0, "larger than 16 MiB"};
    }
    if (got < sizeof buffer) break;
  }
  if (std::ferror(file.get())) return fail(errno != 0 ? errno : EIO);
  return content;
}

CaseFileOutcome ReadCaseFile(const std::string& path) {
  std::variant<std::string, CaseFileError> content = ReadCaseFileBytes(path);
  if (auto* error = std::get_if<CaseFileError>(&content)) return *error;
  return ParseCaseFile(std::get<std::string>(content), path);
}

std::string WriteCaseFile(const FormTexts& texts, std::string_view heading) {
  std::string out;
  while (!heading.empty()) {
    const std::size_t end = heading.find('\n');
    const std::string_view line = heading.substr(0, end);
    heading.remove_prefix(end == std::string_view::npos ? heading.size() : end + 1);
    out += line.empty() ? "#" : "# " + std::string(line);
    out += '\n';
  }

  constexpr const InputField* kFlow = FindInputField("Win");
  const bool sensible = ReadNumber(texts.edit[kHeatModeEdit]).value == 2.0f;
  for (const CaseFileKey& k : kKeys) {
    // The shared control under the key of its meaning in the case's mode.
    if (k.control == kFlow->edit && (k.key == kFlow->key) != sensible) continue;
    const std::string& text = texts.edit[static_cast<std::size_t>(k.control)];
    if (text.find_first_of("\r\n") != std::string::npos) {
      throw std::invalid_argument("the text of " + std::string(k.key) + " holds a line break");
    }
    if (!IsUtf8(text)) {
      throw std::invalid_argument("the text of " + std::string(k.key) + " is not UTF-8");
    }
    if (text.find('\0') != std::string::npos) {
      throw std::invalid_argument("the text of " + std::string(k.key) + " holds a NUL byte");
    }
    out += k.key;
    out += text.empty() ? " =" : " = " + text;
    out += '\n';
  }
  // The checks' keys only where given, so that a case of the form alone
  // reads as it always did.
  for (std::size_t i = 0; i < kCheckKeys.size(); ++i) {
    const std::string& text = texts.check[i];
    if (text.empty()) continue;
    if (CheckKeyTextError(i, text)) {
      throw std::invalid_argument("the text of " + std::string(kCheckKeys[i].key) +
                                  " is not one it takes");
    }
    out += std::string(kCheckKeys[i].key) + " = " + text + '\n';
  }
  return out;
}

}  // namespace kettle
