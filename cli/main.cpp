// kettle-calc: see cli/kettle_calc.h, or run kettle-calc --help.
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/kettle_calc.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  kettle::FileOutput out(stdout);
  kettle::FileOutput err(stderr);
  return kettle::RunKettleCalc(args, out, err, kettle::TodayYyMmDd());
}
