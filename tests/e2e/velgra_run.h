#pragma once
// Runs the real velgra binary with a key script in a scratch directory.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velgra::e2e {

// The text of one of the example files shipped with the program.
inline std::string Example(const std::string& name) {
  std::ifstream in(std::string(VELGRA_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class VelgraRun {
 public:
  VelgraRun() {
    char tmpl[] = "/tmp/velgra-e2e-XXXXXX";
    dir_ = mkdtemp(tmpl);
    dir_ += "/";
  }
  ~VelgraRun() { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  const std::string& Dir() const { return dir_; }

  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ + name, std::ios::binary) << text;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(dir_ + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Exists(const std::string& name) const { return std::ifstream(dir_ + name).good(); }

  // Runs velgra in the scratch directory with the words, the script and --snap there;
  // returns the exit status, and keeps stderr.
  int Run(const std::string& script, const std::vector<std::string>& words = {}) {
    WriteFile("script.keys", script);
    std::string cmd = "cd '" + dir_ + "' && '" VELGRA_BINARY "'";
    for (const auto& w : words) cmd += " '" + w + "'";
    cmd += " --keys script.keys --snap . 2>stderr.txt </dev/null";
    int status = std::system(cmd.c_str());
    stderr_ = ReadFile("stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& Stderr() const { return stderr_; }

  // Runs velgra in the scratch directory with the words and no key script; stdout goes to
  // stdout.txt unless `tail` redirects it (it is appended to the command as it stands).
  int RunWords(const std::vector<std::string>& words, const std::string& tail = ">stdout.txt") {
    std::string cmd = "cd '" + dir_ + "' && '" VELGRA_BINARY "'";
    for (const auto& w : words) cmd += " '" + w + "'";
    cmd += " 2>stderr.txt </dev/null " + tail;
    int status = std::system(cmd.c_str());
    stderr_ = ReadFile("stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Row r (from 1) of a text snapshot.
  std::string Row(const std::string& snap, int r) const {
    std::istringstream in(ReadFile(snap + ".txt"));
    std::string line;
    for (int i = 0; i < r && std::getline(in, line); ++i) {
    }
    return line;
  }

 private:
  std::string dir_;
  std::string stderr_;
};

}  // namespace velgra::e2e
