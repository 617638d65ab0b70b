// The name of an edit field of the forms by its number.
#pragma once

#include <string>

namespace kettle {

// 7 -> "EDIT7"
inline std::string EditName(int number) { return "EDIT" + std::to_string(number); }

}  // namespace kettle
