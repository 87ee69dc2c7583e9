#include "platform/headless/headless.h"

#include <cctype>
#include <cstdio>
#include <sys/stat.h>

#include "base/cp437.h"
#include "base/runtime_error.h"
#include "platform/png.h"

namespace velgra::headless {
namespace {

void WriteTextFile(const std::string& path, const std::string& text) {
  WriteBinaryFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool ValidSnapName(std::string_view name) {
  if (name.empty() || name[0] == '.') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
      return false;
  return true;
}

// Fixed figures, so that a script gives the same screens on every machine.
class HeadlessOs : public PosixOs {
 public:
  MemoryFigures Memory() override { return MemoryFigures{536870912, 8126464}; }
  int RunInteractiveShell() override { return 0; }
};

class HeadlessFrontEnd : public FrontEnd {
 public:
  DisplayInfo Display() override { return DisplayInfo{true, true, true}; }
  void Suspend() override {}
  void Resume() override {}
  void Present() override {}
  bool Interactive() override { return false; }
};

}  // namespace

std::optional<Key> KeyFromName(std::string_view n) {
  auto fnumber = [](std::string_view rest) -> int {
    // F1 to F10: at most two digits, so a long number cannot overflow.
    if (rest.size() < 2 || rest.size() > 3 || rest[0] != 'F') return 0;
    int v = 0;
    for (char c : rest.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
      v = v * 10 + (c - '0');
    }
    return (v >= 1 && v <= 10) ? v : 0;
  };
  if (int f = fnumber(n)) return Key::Ext(scan::Fn(f));
  if (n.size() > 2 && n[1] == '-') {
    std::string_view rest = n.substr(2);
    if (int f = fnumber(rest)) {
      switch (n[0]) {
        case 'S': return Key::Ext(scan::ShiftFn(f));
        case 'C': return Key::Ext(scan::CtrlFn(f));
        case 'M': return Key::Ext(scan::AltFn(f));
        default: return std::nullopt;
      }
    }
    if (n[0] == 'M' && rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z')
      return Key::Ext(scan::AltLetter(rest[0]));
    if (n[0] == 'S') {
      // The PC keypad gives digits for shifted cursor keys.
      if (rest == "Up") return Key::Char('8');
      if (rest == "Down") return Key::Char('2');
      if (rest == "Left") return Key::Char('4');
      if (rest == "Right") return Key::Char('6');
    }
    return std::nullopt;
  }
  static const std::pair<std::string_view, Key> named[] = {
      {"Enter", Key::Char(keychar::Enter)}, {"Esc", Key::Char(keychar::Esc)},
      {"BSpace", Key::Char(keychar::Backspace)}, {"Tab", Key::Char(keychar::Tab)},
      {"Up", Key::Ext(scan::Up)}, {"Down", Key::Ext(scan::Down)},
      {"Left", Key::Ext(scan::Left)}, {"Right", Key::Ext(scan::Right)},
      {"Home", Key::Ext(scan::Home)}, {"End", Key::Ext(scan::End)},
      {"PgUp", Key::Ext(scan::PgUp)}, {"PgDn", Key::Ext(scan::PgDn)},
      {"Ins", Key::Ext(scan::Ins)}, {"Del", Key::Ext(scan::Del)},
  };
  for (const auto& [name, key] : named)
    if (name == n) return key;
  return std::nullopt;
}

std::vector<ScriptToken> ParseScript(std::string_view text) {
  std::vector<ScriptToken> tokens;
  int line = 1;
  std::size_t i = 0;
  bool expectSnapName = false;
  int snapLine = 0;
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (isSpace(c)) {
      ++i;
      continue;
    }
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == '"') {
      if (expectSnapName) throw ScriptError(snapLine, "snap needs a name");
      int start = line;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        char d = text[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\' && i < text.size() && (text[i] == '"' || text[i] == '\\')) d = text[i++];
        if (d == '\n') ++line;
        unsigned char u = static_cast<unsigned char>(d);
        if (u >= 0x80) throw ScriptError(line, "only ASCII characters can be typed in a string");
        tokens.push_back(ScriptToken{ScriptToken::Press, Key::Char(u), {}, line});
      }
      if (!closed) throw ScriptError(start, "string without its closing quote");
      continue;
    }
    std::size_t start = i;
    while (i < text.size() && !isSpace(text[i])) ++i;
    std::string_view word = text.substr(start, i - start);
    if (expectSnapName) {
      if (!ValidSnapName(word))
        throw ScriptError(line, "bad snapshot name \"" + std::string(word) +
                                    "\" (letters, digits, '-', '_', '.')");
      tokens.push_back(ScriptToken{ScriptToken::Snap, {}, std::string(word), line});
      expectSnapName = false;
      continue;
    }
    if (word == "snap") {
      expectSnapName = true;
      snapLine = line;
      continue;
    }
    auto key = KeyFromName(word);
    if (!key) throw ScriptError(line, "unknown token \"" + std::string(word) + "\"");
    tokens.push_back(ScriptToken{ScriptToken::Press, *key, {}, line});
  }
  if (expectSnapName) throw ScriptError(snapLine, "snap needs a name");
  return tokens;
}

std::string TextSnapshot(const TextScreen& screen) {
  std::string out;
  for (int r = 1; r <= TextScreen::Rows; ++r) {
    for (int c = 1; c <= TextScreen::Cols; ++c) out += Cp437ToUtf8(screen.At(r, c).ch);
    out += '\n';
  }
  return out;
}

std::string AttrSnapshot(const TextScreen& screen) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (int r = 1; r <= TextScreen::Rows; ++r) {
    for (int c = 1; c <= TextScreen::Cols; ++c) {
      auto a = screen.At(r, c).attr;
      out += hex[a >> 4];
      out += hex[a & 15];
    }
    out += '\n';
  }
  return out;
}

void WriteSnapshot(const std::string& dir, const std::string& name, const TextScreen& text,
                   const GraphicsScreen& graphics) {
  std::string base = dir.empty() ? name : (dir.back() == '/' ? dir : dir + "/") + name;
  WriteTextFile(base + ".txt", TextSnapshot(text));
  WriteTextFile(base + ".attr", AttrSnapshot(text));
  std::string png = base + ".png";
  if (graphics.Showing())
    WriteBinaryFile(png, EncodeScreenPng(graphics));
  else
    std::remove(png.c_str());  // a picture from an earlier run would tell a wrong story
}

ScriptKeyboard::ScriptKeyboard(std::vector<ScriptToken> tokens, VirtualClock& clock,
                               std::function<void(const std::string&)> snapshot)
    : tokens_(std::move(tokens)), clock_(clock), snapshot_(std::move(snapshot)) {}

void ScriptKeyboard::TakeSnapshots() {
  while (next_ < tokens_.size() && tokens_[next_].kind == ScriptToken::Snap)
    snapshot_(tokens_[next_++].name);
}

std::optional<Key> ScriptKeyboard::Poll() { return std::nullopt; }

Key ScriptKeyboard::Wait() {
  TakeSnapshots();
  if (next_ >= tokens_.size()) {
    snapshot_("end");
    throw ProgramExit{3};
  }
  clock_.Advance(0.05);  // a key press takes a moment, so time still moves forward
  return tokens_[next_++].key;
}

std::optional<Key> ScriptKeyboard::WaitUntil(double deadline) {
  // One snapshot only: the screen after a timed wait can then be taken by the next one.
  if (next_ < tokens_.size() && tokens_[next_].kind == ScriptToken::Snap)
    snapshot_(tokens_[next_++].name);
  if (deadline > clock_.Now()) clock_.Set(deadline);
  return std::nullopt;
}

int RunScript(std::vector<ScriptToken> tokens, const std::string& snapDir,
              const std::function<int(Machine&)>& program) {
  struct stat st {};
  if (stat(snapDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw RuntimeError(errc::PathFileAccess, "snapshot directory " + snapDir + " does not exist");
  TextScreen text;
  GraphicsScreen graphics;
  VirtualClock clock;
  HeadlessOs os;
  SilentSound sound;
  HeadlessFrontEnd front;
  text.SetBeepHandler([&sound] { sound.Beep(); });
  ScriptKeyboard keyboard(std::move(tokens), clock, [&](const std::string& name) {
    WriteSnapshot(snapDir, name, text, graphics);
  });
  PosixSerialPorts ports;
  Machine machine{text, graphics, keyboard, clock, os, sound, front, ports};
  try {
    return program(machine);
  } catch (const ProgramExit& e) {
    return e.status;
  }
}

}  // namespace velgra::headless
