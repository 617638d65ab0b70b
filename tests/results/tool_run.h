// kettle-calc run in-process for the tests: the status and both streams,
// a case file in the test's temporary folder, the lines of an output.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/kettle_calc.h"

namespace kettle {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

inline ToolRun RunTool(std::vector<std::string_view> args, std::string_view today = "99/12/31") {
  StringOutput out, err;
  const int status = RunKettleCalc(args, out, err, today);
  return {status, out.str(), err.str()};
}

// A case file in the test's temporary folder, removed again at the end.
class CaseFile {
 public:
  CaseFile(std::string_view name, std::string_view content)
      // CTest runs the cases of one suite as parallel processes: the process
      // id keeps their files apart.
      : path_(::testing::TempDir() + std::to_string(::getpid()) + "_" + std::string(name)) {
    std::ofstream(path_, std::ios::binary) << content;
  }
  ~CaseFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace kettle
