#pragma once
// Operating system services. Failures throw RuntimeError with the classic codes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velgra {

// A text file read line by line; CR LF and LF both end a line.
class TextReader {
 public:
  virtual ~TextReader() = default;
  virtual bool AtEnd() = 0;
  // The next line without its line end, at most MaxLineLength characters (the rest of a longer
  // line is dropped); past the end throws RuntimeError 62.
  virtual std::string ReadLine() = 0;
  // As ReadLine into `line`, whose storage is reused; false at the end instead of throwing.
  virtual bool NextLine(std::string& line) {
    if (AtEnd()) return false;
    line = ReadLine();
    return true;
  }
  // As NextLine, the line seen through `line`: in the reader's own buffer where it lies there
  // whole, else in `spare`. Valid until the next read.
  virtual bool NextLineView(std::string_view& line, std::string& spare) {
    if (!NextLine(spare)) return false;
    line = spare;
    return true;
  }
  // The unread text the reader holds, for a caller that reads whole lines in place and then
  // gives back what it took with Take; empty where the reader holds none. Valid until the next read.
  virtual std::string_view Held() { return {}; }
  virtual void Take(std::size_t characters) { (void)characters; }
  static constexpr std::size_t MaxLineLength = 1 << 20;
};

// A text file written line by line with CR LF line ends.
class TextWriter {
 public:
  virtual ~TextWriter() = default;
  virtual void Write(const std::string& text) = 0;
  void WriteLine(const std::string& text) { Write(text + "\r\n"); }
  // Flushes and closes; a write error (a full disk) throws here at the latest.
  virtual void Close() = 0;
};

struct MemoryFigures {
  std::int64_t available = 0;  // bytes the system can still give the program
  std::int64_t freeStack = 0;  // bytes left under the stack limit
};

enum class FileType { Absent, Regular, Directory, Other };

class Os {
 public:
  virtual ~Os() = default;
  // Full path of the running program file, empty when the system cannot tell.
  virtual std::string ProgramPath() = 0;
  // The directory of the program's files, ending in "/": the program file's own directory when
  // they are there (a build tree), else ../share/velgra beside it (an installed program).
  std::string ProgramDir();
  // Where the user keeps own copies of the editable files, ending in "/": $XDG_CONFIG_HOME/velgra/,
  // by default ~/.config/velgra/; empty when neither variable gives a directory.
  std::string ConfigDir();
  // The user's copy of one of those files when there is one, else the one in programDir.
  std::string UserFile(const std::string& programDir, std::string_view name);
  virtual std::string CurrentDir() = 0;
  virtual bool FileExists(const std::string& path) = 0;
  virtual void DeleteFile(const std::string& path) = 0;
  // Renames over an existing file in one step.
  virtual void RenameFile(const std::string& from, const std::string& to) = 0;
  virtual std::unique_ptr<TextReader> OpenRead(const std::string& path) = 0;
  virtual std::unique_ptr<TextWriter> OpenWrite(const std::string& path, bool append = false) = 0;
  // What a name stands for, a symbolic link followed.
  virtual FileType TypeOf(const std::string& path) = 0;
  // A safe replacement of `path`: the text goes to a new temporary file beside the file (the one
  // a symbolic link leads to, so the link stays), which Close syncs and renames over it with the
  // old file's mode, group and owner (as far as permitted). A file with further hard links is
  // written over in place from the complete temporary copy instead, which keeps the links. The
  // old file stays as it was when anything fails before that, and the temporary file is removed;
  // so it is when the writer is dropped unclosed. A name that exists and is no regular file, or
  // a write-protected file, is refused before anything is opened (RuntimeError 75 or 70).
  virtual std::unique_ptr<TextWriter> OpenReplace(const std::string& path) = 0;
  // A file that does not exist yet, never through a symbolic link; nothing when the name is taken.
  virtual std::unique_ptr<TextWriter> CreateNew(const std::string& path) = 0;
  // A work file at a fixed name in a directory others may share, created or emptied; nothing when
  // the name is a symbolic link, has further hard links or is no regular file, so that a planted
  // name cannot send the text over another file.
  virtual std::unique_ptr<TextWriter> OpenWorkFile(const std::string& path) = 0;
  // Runs the user's shell ($SHELL, else /bin/sh) on the terminal; returns its exit status.
  virtual int RunInteractiveShell() = 0;
  // Runs a program with an argument vector (argv[0] is the program, found on PATH when it has no
  // "/", else exactly that file), never through a shell; output to the file when given (never
  // through a symbolic link). Returns the exit status,
  // 127 when it could not be started.
  virtual int Run(const std::vector<std::string>& argv,
                  const std::optional<std::string>& outputFile = std::nullopt) = 0;
  virtual std::optional<std::string> Environment(const std::string& name) = 0;
  virtual MemoryFigures Memory() = 0;
};

class PosixOs : public Os {
 public:
  std::string ProgramPath() override;
  std::string CurrentDir() override;
  bool FileExists(const std::string& path) override;
  void DeleteFile(const std::string& path) override;
  void RenameFile(const std::string& from, const std::string& to) override;
  std::unique_ptr<TextReader> OpenRead(const std::string& path) override;
  std::unique_ptr<TextWriter> OpenWrite(const std::string& path, bool append = false) override;
  FileType TypeOf(const std::string& path) override;
  std::unique_ptr<TextWriter> OpenReplace(const std::string& path) override;
  std::unique_ptr<TextWriter> CreateNew(const std::string& path) override;
  std::unique_ptr<TextWriter> OpenWorkFile(const std::string& path) override;
  int RunInteractiveShell() override;
  int Run(const std::vector<std::string>& argv,
          const std::optional<std::string>& outputFile = std::nullopt) override;
  std::optional<std::string> Environment(const std::string& name) override;
  MemoryFigures Memory() override;
};

}  // namespace velgra
