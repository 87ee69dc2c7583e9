#pragma once
// The keyboard of every test: queued keys, handed out one at a time. Before each key it notes what
// the user saw (the cursor and a copy of the text screen, when given one, and whatever
// `beforeWait` looks at), and it counts the polls, timed waits and discards the code under test
// makes. Waiting with no key left throws ProgramExit{3}, so a test that runs out of keys ends
// instead of hanging.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "support/keys.h"

namespace velgra {

class RecordingKeyboard : public Keyboard {
 public:
  RecordingKeyboard() = default;
  // Notes the cursor and a copy of screen before each key.
  explicit RecordingKeyboard(const TextScreen& screen) : screen_(&screen) {}

  void Push(Key key, int times = 1) {
    for (int i = 0; i < times; ++i) keys_.Push(key);
  }
  void Type(std::string_view text) { keys_.PushText(text); }
  // Blanks the field, types a new entry and leaves the field with `end`.
  void Enter(std::string_view text, Key end = testkeys::Enter) {
    Push(testkeys::Esc);
    Type(text);
    Push(end);
  }
  // Types a line as it is and ends it with `end`.
  void Line(std::string_view text, Key end = testkeys::Enter) {
    Type(text);
    Push(end);
  }
  std::size_t Pending() const { return keys_.Pending(); }
  // Drops the keys left and what was noted.
  void Reset() {
    keys_ = QueueKeyboard();
    cursors.clear();
    screens.clear();
  }

  // A key found waiting only at the given polls (counted from 1); queued keys are never ahead.
  std::optional<Key> Poll() override {
    ++polls;
    if (auto it = waiting.find(polls); it != waiting.end()) return it->second;
    return std::nullopt;
  }
  Key Wait() override {
    if (screen_ && record) {
      cursors.emplace_back(screen_->CursorRow(), screen_->CursorCol());
      screens.push_back(*screen_);
    }
    if (beforeWait) beforeWait();
    return keys_.Wait();
  }
  // Time is up at once, unless keyBeforeDeadline lets a queued key arrive in time.
  std::optional<Key> WaitUntil(double deadline) override {
    deadlines.push_back(deadline);
    if (keyBeforeDeadline && Pending() > 0) return Wait();
    return std::nullopt;
  }
  void Discard() override { ++discards; }

  // What each wait saw, when made with a screen and while record is set.
  bool record = true;
  std::vector<std::pair<int, int>> cursors;
  std::vector<TextScreen> screens;
  // Runs before each key is handed out.
  std::function<void()> beforeWait;

  std::map<int, Key> waiting;  // poll number -> the key found then
  int polls = 0;
  bool keyBeforeDeadline = false;
  std::vector<double> deadlines;  // of every timed wait
  int discards = 0;

 private:
  const TextScreen* screen_ = nullptr;
  QueueKeyboard keys_;
};

}  // namespace velgra
