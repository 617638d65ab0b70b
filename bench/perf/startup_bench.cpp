// Start-up of kettle-reboiler against a minimal Qt Widgets program: the
// wall time from starting the executable until its windows are shown and
// its event loop is idle, and the process's peak resident memory, each the
// median of repeated runs, and their ratios.
//
// Both programs run unchanged, as executables, under the platform of the
// environment (QT_QPA_PLATFORM, or DISPLAY under Xvfb). A probe library
// preloaded into each (startup_probe.cpp) reports the moment the windows
// are shown and the loop is about to wait, and ends the process; the peak
// memory is the kernel's account of the child (wait4).
//
//   kettle_startup_bench [--runs N]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The budgets against the minimal program: start-up 1.25 times under a real
// X server, 1.6 times offscreen (where the minimal program draws nothing
// and so the fixed costs weigh more), peak memory 1.3 times on both.
constexpr double kStartupBudgetX11 = 1.25;
constexpr double kStartupBudgetOffscreen = 1.6;
constexpr double kMemoryBudget = 1.3;
constexpr int kTimeoutMs = 60000;

struct Program {
  const char* label;
  const char* path;
  const char* shown;  // windows that must be visible and exposed
  const char* made;   // windows that must exist (may be hidden)
};

struct Sample {
  double milliseconds;
  double peakMegabytes;
};

long long MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::optional<Sample> RunOnce(const Program& program) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) env.emplace_back(*e);
  }
  env.push_back(std::string("LD_PRELOAD=") + KETTLE_PROBE_LIBRARY);
  env.push_back("KETTLE_PROBE_FD=" + std::to_string(fds[1]));
  env.push_back(std::string("KETTLE_PROBE_SHOWN=") + program.shown);
  env.push_back(std::string("KETTLE_PROBE_MADE=") + program.made);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string path = program.path;
  char* argv[] = {path.data(), nullptr};

  const long long started = MonotonicNanoseconds();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.path, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    std::fprintf(stderr, "cannot start %s: %s\n", program.path, std::strerror(spawned));
    return std::nullopt;
  }

  std::string line;
  pollfd p{fds[0], POLLIN, 0};
  char buf[64];
  while (poll(&p, 1, kTimeoutMs) > 0) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<std::size_t>(n));
    if (line.find('\n') != std::string::npos) break;
  }
  close(fds[0]);
  if (line.find('\n') == std::string::npos) kill(pid, SIGKILL);

  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (line.find('\n') == std::string::npos) {
    std::fprintf(stderr, "%s did not report shown and idle (status %d)\n", program.path, status);
    return std::nullopt;
  }
  const long long ready = std::atoll(line.c_str());
  return Sample{static_cast<double>(ready - started) / 1e6,
                static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const char* Verdict(double ratio, double budget) {
  return ratio <= budget ? "within budget" : "OVER BUDGET";
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 15;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--runs N]\n", argv[0]);
      return 1;
    }
  }
  const Program programs[] = {
      {"minimal Qt Widgets program", KETTLE_MINIMAL_PROGRAM, "MinimalWindow", ""},
      // FORM2 is made on the first result, so the program is idle with its two
      // windows shown.
      {"kettle-reboiler", KETTLE_PROGRAM, "MAINFORM,FORM3", ""},
  };

  // One run each to warm the file cache; then the two alternate, so that a
  // slow moment of the machine falls on both alike.
  for (const Program& p : programs) {
    if (!RunOnce(p)) return 1;
  }
  std::vector<double> times[2], memory[2];
  for (int r = 0; r < runs; ++r) {
    for (int i = 0; i < 2; ++i) {
      std::optional<Sample> s = RunOnce(programs[i]);
      if (!s) return 1;
      times[i].push_back(s->milliseconds);
      memory[i].push_back(s->peakMegabytes);
    }
  }

  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::printf("start-up to shown and idle (%s, %d runs each, medians)\n",
              platform ? platform : (std::getenv("DISPLAY") ? "X11" : "default platform"), runs);
  double t[2], m[2];
  for (int i = 0; i < 2; ++i) {
    t[i] = Median(times[i]);
    m[i] = Median(memory[i]);
    std::printf("  %-28s %8.1f ms   peak RSS %7.1f MB\n", programs[i].label, t[i], m[i]);
  }
  const bool offscreen = platform != nullptr && std::strcmp(platform, "offscreen") == 0;
  const double startupBudget = offscreen ? kStartupBudgetOffscreen : kStartupBudgetX11;
  std::printf("  %-28s %8.2f x    (budget %.2f x, %s)\n", "start-up ratio", t[1] / t[0],
              startupBudget, Verdict(t[1] / t[0], startupBudget));
  std::printf("  %-28s %8.2f x    (budget %.2f x, %s)\n", "peak memory ratio", m[1] / m[0],
              kMemoryBudget, Verdict(m[1] / m[0], kMemoryBudget));
  return 0;
}
