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
#include <iterator>
#include <memory>

#include "base/runtime_error.h"

extern char** environ;

namespace velgra {
namespace {

// Reads in blocks: a getc a character made long files slow.
class FileReader : public TextReader {
 public:
  FileReader(std::FILE* f, std::string path)
      : f_(f), path_(std::move(path)), block_(std::make_unique_for_overwrite<char[]>(BlockSize)) {}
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

  bool NextLineView(std::string_view& line, std::string& spare) override {
    if (!Fill()) return false;
    const char* const from = block_.get() + pos_;
    const char* const lf = static_cast<const char*>(std::memchr(from, '\n', end_ - pos_));
    if (lf == nullptr) {
      if (!NextLine(spare)) return false;
      line = spare;
      return true;
    }
    const std::size_t take = static_cast<std::size_t>(lf - from);
    pos_ += take + 1;
    line = std::string_view(from, std::min(take, MaxLineLength));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }

  std::string_view Held() override {
    if (!Fill()) return {};
    return {block_.get() + pos_, end_ - pos_};
  }
  void Take(std::size_t characters) override { pos_ += std::min(characters, end_ - pos_); }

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
  // Texts are gathered and go out a block at a time (for regular files: a device such as a
  // plotter gets each text as it comes).
  void GatherBlocks() { pending_.reserve(kBlock); gather_ = true; }
  ~FileWriter() override {
    if (!f_) return;
    if (!pending_.empty()) std::fwrite(pending_.data(), 1, pending_.size(), f_);
    std::fclose(f_);
  }
  void Write(const std::string& text) override {
    if (!f_) throw RuntimeError(errc::PathFileAccess, path_ + " is closed");
    if (gather_ && pending_.size() + text.size() <= kBlock) {
      pending_ += text;
      return;
    }
    WritePending();
    if (gather_ && text.size() < kBlock) {
      pending_ = text;
      return;
    }
    if (std::fwrite(text.data(), 1, text.size(), f_) != text.size()) Fail();
  }
  void Close() override {
    if (!f_) return;
    WritePending();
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
  static constexpr std::size_t kBlock = 1 << 16;
  void WritePending() {
    if (pending_.empty()) return;
    const bool whole = std::fwrite(pending_.data(), 1, pending_.size(), f_) == pending_.size();
    pending_.clear();
    if (!whole) Fail();
  }
  [[noreturn]] void Fail() {
    int err = errno ? errno : EIO;
    std::fclose(f_);
    f_ = nullptr;
    ThrowErrno(err, path_);
  }
  std::FILE* f_;
  std::string path_;
  std::string pending_;  // gathered texts not yet handed to stdio
  bool gather_ = false;
};

void CheckName(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos)
    throw RuntimeError(errc::BadFileName, "empty or invalid file name");
}

void CloseQuietly(int fd) {
  if (fd >= 0) close(fd);
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// The file the name stands for once every symbolic link on its end is followed; it may not exist.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
    if (n <= 0) ThrowErrno(errno ? errno : EINVAL, path);
    std::string to(buf, static_cast<std::size_t>(n));
    if (to.front() != '/' && path.find('/') != std::string::npos) to = DirectoryOf(path) + to;
    path = std::move(to);
  }
  ThrowErrno(ELOOP, path);
}

bool WriteAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// The new file's mode when there is no old one: what the umask leaves of rw-rw-rw-.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes a temporary file and puts it in the target's place on Close.
class ReplaceWriter : public TextWriter {
 public:
  struct Old {
    bool exists = false;
    struct stat st {};
    int fd = -1;  // open for writing when the file has further hard links
  };
  ReplaceWriter(int fd, std::string temporary, std::string target, Old old)
      : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)), old_(old) {}
  ~ReplaceWriter() override {
    CloseQuietly(fd_);
    CloseQuietly(old_.fd);
    if (!committed_ && !keepTemporary_) unlink(temporary_.c_str());
  }
  void Write(const std::string& text) override {
    if (fd_ < 0) throw RuntimeError(errc::PathFileAccess, target_ + " is closed");
    buffer_ += text;
    if (buffer_.size() >= (1 << 16)) Flush();
  }
  void Close() override {
    if (fd_ < 0) return;
    Flush();
    if (old_.exists) {
      // Root may hand the file back to its owner; anyone else keeps at least the group if they
      // belong to it. Before the mode, as a change of owner clears set-id bits.
      if (fchown(fd_, old_.st.st_uid, old_.st.st_gid) != 0 &&
          fchown(fd_, static_cast<uid_t>(-1), old_.st.st_gid) != 0) {
        // Another's group: the file becomes the saver's, as any new file would.
      }
    }
    const mode_t mode = old_.exists ? (old_.st.st_mode & 07777) : NewFileMode();
    if (fchmod(fd_, mode) != 0) Fail(errno);
    if (fsync(fd_) != 0) Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) Fail(errno);
    if (old_.fd >= 0)
      CopyInPlace();
    else if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
      Fail(errno);
    committed_ = true;
    // The rename itself is only on the disk once the directory is.
    const int dir = open(DirectoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
  }

 private:
  void Flush() {
    if (!WriteAll(fd_, buffer_.data(), buffer_.size())) Fail(errno);
    buffer_.clear();
  }
  [[noreturn]] void Fail(int err) {
    CloseQuietly(fd_);
    fd_ = -1;
    ThrowErrno(err ? err : EIO, target_);
  }
  // The other names of the file see the new text; a failure half-way leaves the complete copy.
  void CopyInPlace() {
    std::string text;
    {
      std::ifstream in(temporary_, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (!in.good() && !in.eof()) Fail(EIO);
    }
    if (lseek(old_.fd, 0, SEEK_SET) != 0 || !WriteAll(old_.fd, text.data(), text.size()) ||
        ftruncate(old_.fd, static_cast<off_t>(text.size())) != 0 || fsync(old_.fd) != 0) {
      const int err = errno ? errno : EIO;
      keepTemporary_ = true;
      throw RuntimeError(ErrorCodeFromErrno(err), target_ + ": " + std::strerror(err) +
                                                      "; the complete text is in " + temporary_);
    }
    unlink(temporary_.c_str());
  }

  int fd_;
  std::string temporary_, target_;
  Old old_;
  std::string buffer_;
  bool committed_ = false, keepTemporary_ = false;
};

// A FILE for a descriptor the caller opened; the descriptor is closed on failure.
std::unique_ptr<TextWriter> WriterOnFd(int fd, const std::string& path) {
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    const int err = errno;
    close(fd);
    ThrowErrno(err, path);
  }
  // Plot files run to megabytes of short lines: they go out in blocks of 64 KiB. Devices keep
  // stdio's buffer, so a plotter gets its lines as soon as before.
  auto writer = std::make_unique<FileWriter>(f, path);
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) writer->GatherBlocks();
  return writer;
}

}  // namespace

std::string Os::ProgramDir() {
  std::string path = ProgramPath();
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return CurrentDir();
  const std::string own = path.substr(0, slash + 1);
  if (FileExists(own + "sgreek.xy") || FileExists(own + "VELGRAWD.PEN")) return own;
  // bin/velgra and share/velgra/: the link followed to the program file has no ".." left.
  const auto parent = own.rfind('/', own.size() - 2);
  if (parent == std::string::npos) return own;
  const std::string shared = own.substr(0, parent + 1) + "share/velgra/";
  return TypeOf(shared) == FileType::Directory ? shared : own;
}

std::string Os::ConfigDir() {
  // A relative XDG_CONFIG_HOME is to be ignored, as an empty one.
  std::optional<std::string> base = Environment("XDG_CONFIG_HOME");
  if (!base || base->empty() || base->front() != '/') {
    const std::optional<std::string> home = Environment("HOME");
    if (!home || home->empty()) return {};
    base = *home + "/.config";
  }
  if (base->back() != '/') *base += '/';
  return *base + "velgra/";
}

std::string Os::UserFile(const std::string& programDir, std::string_view name) {
  const std::string config = ConfigDir();
  if (!config.empty() && FileExists(config + std::string(name))) return config + std::string(name);
  return programDir + std::string(name);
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

FileType PosixOs::TypeOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return FileType::Absent;
  if (S_ISREG(st.st_mode)) return FileType::Regular;
  if (S_ISDIR(st.st_mode)) return FileType::Directory;
  return FileType::Other;
}

std::unique_ptr<TextWriter> PosixOs::OpenReplace(const std::string& path) {
  CheckName(path);
  const std::string target = FollowLinks(path);
  ReplaceWriter::Old old;
  if (lstat(target.c_str(), &old.st) == 0) {
    // A pipe would block the open for ever, and a device must not become a plain file.
    if (!S_ISREG(old.st.st_mode))
      throw RuntimeError(errc::PathFileAccess, target + " is not a regular file");
    // Renaming would replace a write-protected file; opening it for writing fails as writing would.
    const int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) ThrowErrno(errno, target);
    if (fstat(fd, &old.st) != 0 || !S_ISREG(old.st.st_mode)) {
      close(fd);
      throw RuntimeError(errc::PathFileAccess, target + " is not a regular file");
    }
    old.exists = true;
    if (old.st.st_nlink > 1)
      old.fd = fd;
    else
      close(fd);
  } else if (errno != ENOENT) {
    ThrowErrno(errno, target);
  }
  // Created exclusively: nothing planted at the name is followed or overwritten.
  std::string temporary;
  int fd = -1;
  for (int k = 0; fd < 0; ++k) {
    temporary = target + ".velgra-tmp" + (k ? std::to_string(k) : std::string());
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && (errno != EEXIST || k >= 1000)) {
      const int err = errno;
      CloseQuietly(old.fd);
      ThrowErrno(err, temporary);
    }
  }
  return std::make_unique<ReplaceWriter>(fd, temporary, target, old);
}

std::unique_ptr<TextWriter> PosixOs::CreateNew(const std::string& path) {
  CheckName(path);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return nullptr;
    ThrowErrno(errno, path);
  }
  return WriterOnFd(fd, path);
}

namespace {

// A file opened without blocking, made ready to write from its start: a regular file that holds
// something emptied (an empty one is left alone: ext4 writes a file out at its close once it has
// been truncated to nothing, which cost each plot a write to the disk), writes blocking again.
bool EmptiedForWriting(int fd, const struct stat& st) {
  if (S_ISREG(st.st_mode) && st.st_size != 0 && ftruncate(fd, 0) != 0) return false;
  return fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
}

}  // namespace

std::unique_ptr<TextWriter> PosixOs::OpenWorkFile(const std::string& path) {
  CheckName(path);
  // Not emptied by the open: what is at the name is checked first.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENXIO) return nullptr;  // a link; a pipe nobody reads
    ThrowErrno(errno, path);
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1) {
    close(fd);
    return nullptr;
  }
  if (!EmptiedForWriting(fd, st)) {
    const int err = errno;
    close(fd);
    ThrowErrno(err, path);
  }
  return WriterOnFd(fd, path);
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

  // The output is opened here, not in the child, so that a file already empty is not truncated
  // (see EmptiedForWriting).
  int output = -1;
  if (outputFile) {
    // Not blocking on a pipe nobody reads.
    output = open(outputFile->c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (output < 0) return 127;
    struct stat st {};
    if (fstat(output, &st) != 0 || !EmptiedForWriting(output, st)) {
      close(output);
      return 127;
    }
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output >= 0) {
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
  }
  pid_t pid = 0;
  // A name with a directory is that very file, which the caller may have checked: no PATH search.
  const bool byPath = argv[0].find('/') != std::string::npos;
  int rc = byPath ? posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ)
                  : posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (output >= 0) close(output);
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
