// Timing of the terminal console on the real clock:
//   PauseOvershoot  how far 1000 ms pauses run past their end
//   IdleMenu        what the game costs while a menu waits for a key
//
// Run with --benchmark_counters_tabular=true for a readable table.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "console/terminal_console.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Standard input replaced by an empty pipe that stays open, as a terminal
// on which no key is pressed: every pause step looks for keys and finds none.
class QuietInput {
 public:
  QuietInput() {
    saved_ = ::dup(STDIN_FILENO);
    if (::pipe(pipe_) == 0) ::dup2(pipe_[0], STDIN_FILENO);
  }
  ~QuietInput() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
    ::close(pipe_[0]);
    ::close(pipe_[1]);
  }

 private:
  int saved_ = -1;
  int pipe_[2] = {-1, -1};
};

void PauseOvershoot(benchmark::State& state) {
  QuietInput input;
  nerok::TerminalConsole console;
  double total = 0;
  double worst = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    console.pause(1000);
    const double overshoot =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count() - 1000.0;
    total += overshoot;
    worst = std::max(worst, overshoot);
  }
  state.counters["mean_overshoot_ms"] = total / static_cast<double>(state.iterations());
  state.counters["max_overshoot_ms"] = worst;
}
BENCHMARK(PauseOvershoot)->Iterations(25)->Unit(benchmark::kMillisecond);

std::filesystem::path gameBinary() {
  if (const char* path = std::getenv("NEROK_BINARY"); path != nullptr && *path != '\0') {
    return path;
  }
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "nerok";
}

// CPU time in nanoseconds and voluntary context switches (each one a
// wakeup after the process went to sleep) of a process.
struct Usage {
  double cpuNs = 0;
  double wakeups = 0;
};

Usage usageOf(pid_t pid) {
  Usage usage;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream schedstat(proc + "/schedstat");
  schedstat >> usage.cpuNs;
  std::ifstream status(proc + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
      std::istringstream(line.substr(line.find(':') + 1)) >> usage.wakeups;
    }
  }
  return usage;
}

// Reads the pseudo-terminal until text shows up or the deadline passes.
bool waitForText(int fd, const std::string& text, Clock::time_point deadline) {
  std::string output;
  while (output.find(text) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= 0ms) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// True once the process is blocked in poll, i.e. waiting for a key.
bool waitUntilReading(pid_t pid, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    if (!file.is_open()) {
      std::this_thread::sleep_for(100ms);  // no view into the process
      return true;
    }
    long number = -1;
    if (file >> number) {
#ifdef SYS_poll
      if (number == SYS_poll) return true;
#endif
      if (number == SYS_ppoll) return true;
    }
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// The game in a pseudo-terminal, waiting in its start menu for 5 seconds.
void IdleMenu(benchmark::State& state) {
  const std::filesystem::path binary = gameBinary();
  if (!std::filesystem::exists(binary)) {
    state.SkipWithError(("no game binary at " + binary.string()).c_str());
    return;
  }
  const auto folder = std::filesystem::temp_directory_path() / "nerok-bench";
  std::filesystem::create_directories(folder);
  Usage idle;
  double seconds = 0;
  for (auto _ : state) {
    int master = -1;
    winsize size{24, 80, 0, 0};
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      ::setenv("NEROK_PAUSE_SCALE", "0", 1);
      ::setenv("TERM", "xterm-256color", 1);
      ::execl(binary.c_str(), "nerok", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto deadline = Clock::now() + 10s;
    if (pid < 0 || !waitForText(master, "Tastatur drueckst.", deadline) ||
        !waitUntilReading(pid, deadline)) {
      state.SkipWithError("the game did not reach its start menu");
    } else {
      const Usage before = usageOf(pid);
      const auto start = Clock::now();
      std::this_thread::sleep_for(5s);
      const Usage after = usageOf(pid);
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      idle.cpuNs = after.cpuNs - before.cpuNs;
      idle.wakeups = after.wakeups - before.wakeups;
    }
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    if (master >= 0) ::close(master);
  }
  std::filesystem::remove_all(folder);
  state.counters["idle_s"] = seconds;
  state.counters["cpu_ms"] = idle.cpuNs / 1e6;
  state.counters["wakeups_per_s"] = seconds > 0 ? idle.wakeups / seconds : 0;
}
BENCHMARK(IdleMenu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
