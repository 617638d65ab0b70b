#include "calc/sample_case.h"

#include <initializer_list>
#include <span>
#include <string_view>

namespace kettle {

namespace {

// Texts of the fields that do not apply: blanks, ideographic spaces and a
// full-width minus, which read as 0.
constexpr const char* kDash1 = " \u3000 \u3000－";
constexpr const char* kDash2 = " \u3000\u3000 －";
constexpr const char* kDash4 = "   －";

struct SampleText {
  int edit;
  const char* engineering;
  const char* si;
};

// Every sample text the same in both unit systems unless the SI column
// differs; the SI texts hold the same physical case.
// clang-format off
constexpr SampleText kCommon[] = {
    {1, " 2000", " 2000"},          {2, " 15", " 15"},
    {3, " 17", " 17"},              {4, " 100", " 100"},
    {5, " 1.25", " 1.25"},          {6, " 340", " 395.42"},
    {7, " 60", " 60"},              {9, " 60", " 333"},
    {10, " 60", " 333"},            {11, " 1", " 0.1"},
    {12, " 1", " 1"},               {13, " 1", " 4.1863"},
    {14, " 0.562", " 0.653606"},    {15, " 0.0067", " 0.0067"},
    {16, " 983", " 983"},           {17, " 0.3", " 0.3"},
    {18, " 563", " 2356.89"},       {19, " 100", " 373"},
    {26, " 0.001", " 0.000859845"}, {27, " 0.001", " 0.000859845"},
    {32, " 2", " 2"},               {33, " 0.00173", " 4.80556E-07"},
    {34, " 0.54", " 0.54"},
};
// clang-format on

// clang-format off
constexpr SampleText kSteam[] = {
    {20, " 1", " 4.1863"},   {21, " 0.58", " 0.67454"},   {22, " 965", " 965"},
    {23, " 0.5", " 0.5"},    {24, " 540", " 2260.6"},     {25, " 0.001", " 2.77778E-07"},
};
// clang-format on

// clang-format off
constexpr SampleText kSensible[] = {
    {20, " 1.04", " 4.35375"},  {21, " 0.585", " 0.680355"}, {22, " 907", " 907"},
    {23, " 50", " 50"},         {24, kDash4, kDash4},        {25, " 0.0007", " 1.94444E-07"},
};
// clang-format on

}  // namespace

FormTexts SampleFormTexts(bool steam, bool fin, bool si) {
  const SampleText modes[] = {
      {8, "1", "1"},
      {28, steam ? "1" : "2", steam ? "1" : "2"},
      {38, fin ? "      2" : "      1", fin ? "      2" : "      1"},
      {35, fin ? " 1.5" : kDash1, fin ? " 1.5" : kDash1},
      {36, fin ? " 0.4" : kDash2, fin ? " 0.4" : kDash2},
      {37, fin ? " 19" : kDash2, fin ? " 19" : kDash2},
      {89, "      1", "      1"},
      {92, "1", "2"},
  };
  FormTexts texts;
  for (std::span<const SampleText> table :
       {std::span<const SampleText>(kCommon),
        steam ? std::span<const SampleText>(kSteam) : std::span<const SampleText>(kSensible),
        std::span<const SampleText>(modes)}) {
    for (const SampleText& t : table) {
      texts.edit[static_cast<std::size_t>(t.edit)] = std::string_view(si ? t.si : t.engineering);
    }
  }
  return texts;
}

}  // namespace kettle
