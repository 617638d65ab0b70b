// kettle-calc: see cli/kettle_calc.h, or run kettle-calc --help.
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/kettle_calc.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return kettle::RunKettleCalc(args, std::cout, std::cerr, kettle::TodayYyMmDd());
}
