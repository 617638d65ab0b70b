#include "app/text_grid.h"

#include <algorithm>

#include "text/numtext.h"

namespace kettle {

namespace {

const std::string kNoCharacter;

}  // namespace

TextGrid::TextGrid() : cells_(static_cast<std::size_t>(kColumns * kRows)) {}

void TextGrid::Clear() {
  std::fill(cells_.begin(), cells_.end(), Cell{});
  column_ = 0;
  row_ = 0;
}

void TextGrid::MoveCursor(int column, int row) {
  column_ = std::clamp(column, 0, kColumns - 1);
  row_ = std::clamp(row, 0, kRows - 1);
}

void TextGrid::Write(std::string_view text) {
  for (std::string_view character : SplitCharacters(text)) {
    if (character == "\n") {
      EndLine();
    } else if (character != "\r") {
      Put(character);
    }
  }
}

void TextGrid::EndLine() { NextRow(); }

void TextGrid::NextRow() {
  column_ = 0;
  if (row_ < kRows - 1) {
    ++row_;
    return;
  }
  std::move(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), Cell{});
  ++scrolled_;
}

void TextGrid::BlankCharacterAt(int column, int row) {
  Cell& cell = At(column, row);
  if (cell.covered) {
    // The second half of a wide character: the whole character goes.
    At(column - 1, row) = Cell{};
    cell = Cell{};
    return;
  }
  if (cell.width == 2 && column + 1 < kColumns) At(column + 1, row) = Cell{};
  cell = Cell{};
}

TextGrid::Placed TextGrid::Put(std::string_view character) {
  const int width = TextColumns(character) >= 2 ? 2 : 1;
  if (column_ + width > kColumns) NextRow();
  for (int c = column_; c < column_ + width; ++c) BlankCharacterAt(c, row_);
  Cell& first = At(column_, row_);
  first.character = std::string(character);
  first.width = width;
  if (width == 2) At(column_ + 1, row_).covered = true;
  const Placed placed{column_, row_ + scrolled_, width};
  column_ += width;
  return placed;
}

void TextGrid::Erase(const Placed& placed) {
  const long row = placed.absoluteRow - scrolled_;
  if (row < 0 || row >= kRows) return;
  const int r = static_cast<int>(row);
  for (int c = placed.column; c < placed.column + placed.width && c < kColumns; ++c) {
    BlankCharacterAt(c, r);
  }
  column_ = placed.column;
  row_ = r;
}

const std::string& TextGrid::CharacterAt(int column, int row) const {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return kNoCharacter;
  return At(column, row).character;
}

int TextGrid::WidthAt(int column, int row) const {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return 0;
  return At(column, row).width;
}

std::string TextGrid::RowText(int row) const {
  int last = -1;
  for (int c = 0; c < kColumns; ++c) {
    const Cell& cell = At(c, row);
    if (cell.width > 0 || cell.covered) last = c;
  }
  std::string text;
  for (int c = 0; c <= last; ++c) {
    const Cell& cell = At(c, row);
    if (cell.width > 0) {
      text += cell.character;
    } else if (!cell.covered) {
      text += ' ';
    }
  }
  return text;
}

std::vector<std::string> TextGrid::Lines() const {
  int end = column_ > 0 ? row_ + 1 : row_;
  for (int r = kRows - 1; r >= end; --r) {
    if (!RowText(r).empty()) {
      end = r + 1;
      break;
    }
  }
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(end));
  for (int r = 0; r < end; ++r) lines.push_back(RowText(r));
  return lines;
}

std::string TextGrid::Text() const {
  std::string text;
  for (const std::string& line : Lines()) {
    text += line;
    text += '\n';
  }
  return text;
}

std::vector<std::string> WrapToColumns(std::string_view text, int columns) {
  std::vector<std::string> lines;
  std::string line;
  int width = 0;
  // Bytes of `line` up to and with its last blank after a non-blank: where
  // the line may be broken at a word boundary.
  std::size_t wordBreak = 0;
  bool nonBlank = false;
  // A double-width character since that blank: Japanese text, which may be
  // broken anywhere, so the line is filled rather than broken at the blank.
  bool wideSinceBreak = false;
  const auto trimRight = [](std::string cut) {
    cut.erase(cut.find_last_not_of(' ') + 1);
    return cut;
  };
  for (std::string_view character : SplitCharacters(text)) {
    const int characterWidth = TextColumns(character);
    if (width + characterWidth > columns && !line.empty()) {
      if (character == " ") {
        lines.push_back(trimRight(line));
        line.clear();
        width = 0;
        wordBreak = 0;
        continue;
      }
      if (wordBreak > 0 && !wideSinceBreak) {
        lines.push_back(trimRight(line.substr(0, wordBreak)));
        line.erase(0, line.find_first_not_of(' ', wordBreak));
      } else {
        lines.push_back(line);
        line.clear();
      }
      width = TextColumns(line);
      wordBreak = 0;
      wideSinceBreak = false;
    }
    if (line.empty() && character == " " && !lines.empty()) continue;
    line += character;
    width += characterWidth;
    if (character != " ") nonBlank = true;
    if (characterWidth > 1) wideSinceBreak = true;
    if (character == " " && nonBlank) {
      wordBreak = line.size();
      wideSinceBreak = false;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace kettle
