// The texts the start button's handler writes around a stop: the
// interruption notice and the request for a key.
#pragma once

#include <string_view>

namespace kettle {

inline constexpr std::string_view kInterrupted = "中断しました";
inline constexpr std::string_view kPressAnyKey = "任意のキーを押してください";

}  // namespace kettle
