// The character-cell text surface of the Report window, as the handlers see
// it. The window program implements it on MAINFORM's client area; tests and
// the command-line tool implement it on strings.
#pragma once

#include <string>
#include <string_view>

namespace kettle {

// Thrown out of a wait (ReadLine, WaitForKey) when the program is ending,
// e.g. because MAINFORM was closed: handlers unwind and the program exits.
struct ProgramEndRequested {};

class TextSurface {
 public:
  virtual ~TextSurface() = default;
  virtual void Clear() = 0;  // all text, cursor to 0, 0
  virtual void MoveCursor(int column, int row) = 0;
  virtual void WriteLine(std::string_view text) = 0;  // at the cursor, then end the line
  // Writes the prompt followed by "? " at the cursor and returns the typed
  // line (without its end) once Enter is pressed.
  virtual std::string ReadLine(std::string_view prompt) = 0;
  virtual void WaitForKey() = 0;
  // A message of the program's own (a fault line, a printer or file
  // message, a note), as distinct from the fixed texts of the forms and
  // reports, which keep their columns. A surface may place it where it can
  // be read; here it is one line at the cursor.
  virtual void WriteMessage(std::string_view text) { WriteLine(text); }
};

}  // namespace kettle
