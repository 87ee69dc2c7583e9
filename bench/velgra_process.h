#pragma once
// The velgra binary run as a whole process by the benchmarks: standard input and output on
// /dev/null, an argument vector, its exit status.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

extern char** environ;

namespace velgra::bench {

class VelgraProcess {
 public:
  explicit VelgraProcess(std::vector<std::string> args) : args_(std::move(args)) {
    for (auto& a : args_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    posix_spawn_file_actions_init(&io_);
    posix_spawn_file_actions_addopen(&io_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&io_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  ~VelgraProcess() { posix_spawn_file_actions_destroy(&io_); }
  VelgraProcess(const VelgraProcess&) = delete;
  VelgraProcess& operator=(const VelgraProcess&) = delete;

  // The process started and left running, or -1.
  pid_t Start() {
    pid_t pid = 0;
    return posix_spawn(&pid, argv_[0], &io_, nullptr, argv_.data(), environ) == 0 ? pid : -1;
  }

  // The exit status, or -1 when it could not be started or did not exit.
  int Run() {
    const pid_t pid = Start();
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // One run per iteration; the benchmark stops with `wrongStatus` when a run ends otherwise than
  // with `wanted`.
  void RunEach(benchmark::State& state, int wanted, const char* wrongStatus) {
    for (auto _ : state) {
      const int status = Run();
      if (status < 0) return state.SkipWithError("velgra could not be started");
      if (status != wanted) return state.SkipWithError(wrongStatus);
    }
  }

 private:
  std::vector<std::string> args_;
  std::vector<char*> argv_;
  posix_spawn_file_actions_t io_;
};

}  // namespace velgra::bench
