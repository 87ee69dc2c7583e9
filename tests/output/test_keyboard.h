#pragma once
// A keyboard for the plot tests: keys for the prompts, and keys that are found waiting at given
// checkpoints of the plot (Poll), counted from 1.
#include <deque>
#include <map>
#include <optional>

#include "base/runtime_error.h"
#include "platform/keyboard.h"

namespace velgra::outputtest {

class TestKeyboard : public Keyboard {
 public:
  std::deque<Key> keys;
  std::map<int, Key> waiting;  // poll number -> the key found then
  int polls = 0;

  void Type(std::string_view text) {
    for (unsigned char c : text) keys.push_back(Key::Char(c));
  }
  void Push(Key k) { keys.push_back(k); }

  std::optional<Key> Poll() override {
    ++polls;
    if (auto it = waiting.find(polls); it != waiting.end()) return it->second;
    return std::nullopt;
  }
  Key Wait() override {
    if (keys.empty()) throw ProgramExit{3};
    const Key k = keys.front();
    keys.pop_front();
    return k;
  }
  std::optional<Key> WaitUntil(double) override { return std::nullopt; }
  void Discard() override {}
};

inline constexpr Key Enter = Key::Char(keychar::Enter);
inline constexpr Key Esc = Key::Char(keychar::Esc);
inline constexpr Key F2 = Key::Ext(scan::F2);
inline constexpr Key F10 = Key::Ext(scan::F10);

}  // namespace velgra::outputtest
