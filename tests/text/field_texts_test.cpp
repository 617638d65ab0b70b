// The fixed field texts mean what the number reader makes of them: a dash
// text reads as 0, a mode code as its number.
#include "text/field_texts.h"

#include <gtest/gtest.h>

#include "text/numtext.h"

namespace kettle {
namespace {

TEST(FieldTexts, DashTextsReadAsZeroAndModeCodesAsTheirNumber) {
  const struct {
    std::string_view text;
    float value;
  } cases[] = {{kDashText1, 0}, {kDashText2, 0}, {kDashText3, 0}, {kDashText4, 0},
               {kModeCode1, 1}, {kModeCode2, 2}, {kCode1, 1},     {kCode2, 2}};
  for (const auto& c : cases) {
    const ReadResult read = ReadNumber(c.text);
    EXPECT_EQ(read.value, c.value) << "\"" << c.text << "\"";
    EXPECT_FALSE(read.overflow) << "\"" << c.text << "\"";
  }
  // A dash text is not empty: it shows that the field does not apply.
  for (std::string_view dash : {kDashText1, kDashText2, kDashText3, kDashText4}) {
    EXPECT_NE(dash.find("－"), std::string_view::npos) << "\"" << dash << "\"";
  }
}

}  // namespace
}  // namespace kettle
