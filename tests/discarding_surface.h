// A Report window that keeps nothing: the rows a calculation writes are
// formatted and dropped, for the robustness harness and the benchmarks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/text_surface.h"

namespace kettle::testing {

class DiscardingSurface final : public TextSurface {
 public:
  void Clear() override {}
  void MoveCursor(int, int) override {}
  void WriteLine(std::string_view text) override { last_ = text.size(); }
  std::string ReadLine(std::string_view) override { return {}; }
  void WaitForKey() override {}
  // The length of the last line written (so that no writer is optimised away).
  std::size_t lastLength() const { return last_; }

 private:
  std::size_t last_ = 0;
};

}  // namespace kettle::testing
