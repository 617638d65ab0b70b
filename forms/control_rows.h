// Row makers for the form tables: one call per control, in the columns the
// form descriptions use (name, position, size, text, colours, font).
#pragma once

#include "forms/form_table.h"

namespace kettle::rows {

constexpr ControlDesc Edit(std::string_view name, int x, int y, int w, int h, Colour fg, Colour bg,
                           std::string_view text = {}, int points = 0, unsigned flags = 0) {
  return {name, ControlKind::EditField, x, y, w, h, text, points, {}, fg, bg, flags};
}

constexpr ControlDesc Label(std::string_view name, int x, int y, int w, int h,
                            std::string_view text, Colour fg, Colour bg, int points = 0,
                            std::string_view face = {}, unsigned flags = 0) {
  return {name, ControlKind::Label, x, y, w, h, text, points, face, fg, bg, flags};
}

constexpr ControlDesc Button(std::string_view name, int x, int y, int w, int h,
                             std::string_view text, int points = 0, unsigned flags = 0) {
  return {
      name, ControlKind::PushButton, x, y, w, h, text, points, {}, Colour::Default, Colour::Default,
      flags};
}

constexpr ControlDesc Group(std::string_view name, int x, int y, int w, int h,
                            std::string_view caption, int points = 0) {
  return {name,          ControlKind::GroupFrame, x, y, w, h, caption, points, {},
          Colour::Black, Colour::Default,         0};
}

inline constexpr Colour Black = Colour::Black;
inline constexpr Colour White = Colour::White;
inline constexpr Colour Silver = Colour::Silver;
inline constexpr Colour Grey = Colour::Grey;
inline constexpr Colour Red = Colour::Red;
inline constexpr Colour Blue = Colour::Blue;
inline constexpr Colour Yellow = Colour::Yellow;

}  // namespace kettle::rows
