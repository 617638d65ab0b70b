// The windows' icon: the package's SVG, drawn at build time into the sizes
// window managers show (kettle_render_icon), so that no SVG engine loads at
// start-up.
#pragma once

#include <cstdint>
#include <span>

class QIcon;

namespace kettle {

// One drawn size: `size` x `size` premultiplied ARGB words, row by row.
struct IconPixels {
  int size;
  const std::uint32_t* argb;
};
std::span<const IconPixels> WindowIconPixels();

// The icon of every size drawn.
QIcon WindowIcon();

}  // namespace kettle
