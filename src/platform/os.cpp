#include "platform/os.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "base/runtime_error.h"

extern char** environ;

namespace velgra {
namespace {

// Reads in blocks: a getc a character made long files slow.
class FileReader : public TextReader {
 public:
  FileReader(std::FILE* f, std::string path)
      : f_(f), path_(std::move(path)), block_(std::make_unique<char[]>(BlockSize)) {}
  ~FileReader() override { std::fclose(f_); }

  bool AtEnd() override { return !Fill(); }

  std::string ReadLine() override {
    std::string line;
    if (!NextLine(line)) throw RuntimeError(errc::InputPastEnd, path_);
    return line;
  }

  bool NextLine(std::string& line) override {
    if (!Fill()) return false;
    line.clear();
    for (;;) {
      const char* const from = block_.get() + pos_;
      const std::size_t left = end_ - pos_;
      const char* const lf = static_cast<const char*>(std::memchr(from, '\n', left));
      const std::size_t take = lf ? static_cast<std::size_t>(lf - from) : left;
      // Past the cap the rest of the line is dropped, so a file without line ends cannot eat memory.
      if (line.size() < MaxLineLength) line.append(from, std::min(take, MaxLineLength - line.size()));
      pos_ += take;
      if (lf) {
        ++pos_;
        break;
      }
      if (!Fill()) break;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

 private:
  static constexpr std::size_t BlockSize = 1 << 16;

  // A block with unread characters, false at the end of the file.
  bool Fill() {
    if (pos_ < end_) return true;
    pos_ = 0;
    end_ = std::fread(block_.get(), 1, BlockSize, f_);
    if (end_ < BlockSize) CheckError();
    return end_ > 0;
  }
  void CheckError() {
    if (std::ferror(f_)) ThrowErrno(errno ? errno : EIO, path_);
  }
  std::FILE* f_;
  std::string path_;
  std::unique_ptr<char[]> block_;
  std::size_t pos_ = 0, end_ = 0;
};

class FileWriter : public TextWriter {
 public:
  FileWriter(std::FILE* f, std::string path) : f_(f), path_(std::move(path)) {}
  ~FileWriter() override {
    if (f_) std::fclose(f_);
  }
  void Write(const std::string& text) override {
    if (!f_) throw RuntimeError(errc::PathFileAccess, path_ + " is closed");
    if (std::fwrite(text.data(), 1, text.size(), f_) != text.size()) Fail();
  }
  void Close() override {
    if (!f_) return;
    std::FILE* f = f_;
    f_ = nullptr;
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    int err = errno ? errno : EIO;
    if (std::fclose(f) != 0 && ok) {
      ok = false;
      err = errno;
    }
    if (!ok) ThrowErrno(err, path_);
  }

 private:
  [[noreturn]] void Fail() {
    int err = errno ? errno : EIO;
    std::fclose(f_);
    f_ = nullptr;
    ThrowErrno(err, path_);
  }
  std::FILE* f_;
  std::string path_;
};

void CheckName(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos)
    throw RuntimeError(errc::BadFileName, "empty or invalid file name");
}

}  // namespace

std::string Os::ProgramDir() {
  std::string path = ProgramPath();
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return CurrentDir();
  return path.substr(0, slash + 1);
}

std::string PosixOs::ProgramPath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string PosixOs::CurrentDir() {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return "./";
  std::string dir = buf;
  if (dir.back() != '/') dir += '/';
  return dir;
}

bool PosixOs::FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void PosixOs::DeleteFile(const std::string& path) {
  CheckName(path);
  if (unlink(path.c_str()) != 0) ThrowErrno(errno, path);
}

void PosixOs::RenameFile(const std::string& from, const std::string& to) {
  CheckName(from);
  CheckName(to);
  if (std::rename(from.c_str(), to.c_str()) != 0) ThrowErrno(errno, to);
}

std::unique_ptr<TextReader> PosixOs::OpenRead(const std::string& path) {
  CheckName(path);
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    // A directory, a pipe or a device is no text file: reading would fail or never end.
    throw RuntimeError(errc::PathFileAccess, path + " is not a regular file");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) ThrowErrno(errno, path);
  return std::make_unique<FileReader>(f, path);
}

std::unique_ptr<TextWriter> PosixOs::OpenWrite(const std::string& path, bool append) {
  CheckName(path);
  std::FILE* f = std::fopen(path.c_str(), append ? "ab" : "wb");
  if (!f) ThrowErrno(errno, path);
  return std::make_unique<FileWriter>(f, path);
}

int PosixOs::RunInteractiveShell() {
  std::string shell = "/bin/sh";
  if (auto s = Environment("SHELL"); s && !s->empty()) shell = *s;
  return Run({shell});
}

int PosixOs::Run(const std::vector<std::string>& argv, const std::optional<std::string>& outputFile) {
  if (argv.empty()) return 127;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputFile) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile->c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return 127;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 127;
}

std::optional<std::string> PosixOs::Environment(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

MemoryFigures PosixOs::Memory() {
  MemoryFigures m;
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  long long kb = 0;
  std::string unit;
  while (meminfo >> key >> kb >> unit) {
    if (key == "MemAvailable:") {
      m.available = kb * 1024;
      break;
    }
  }
  // Stack left: the limit minus what lies between the stack's top and here.
  rlimit rl{};
  std::int64_t limit = 8 << 20;
  if (getrlimit(RLIMIT_STACK, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
    limit = static_cast<std::int64_t>(rl.rlim_cur);
  std::int64_t used = 0;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  volatile char here = 0;
  auto addr = reinterpret_cast<std::uintptr_t>(&here);
  while (std::getline(maps, line)) {
    if (line.find("[stack]") == std::string::npos) continue;
    std::uintptr_t lo = 0, hi = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx", &lo, &hi) == 2 && addr >= lo && addr < hi)
      used = static_cast<std::int64_t>(hi - addr);
    break;
  }
  m.freeStack = limit > used ? limit - used : 0;
  return m;
}

}  // namespace velgra
