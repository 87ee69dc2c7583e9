#include "forms/field_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "support/keys.h"
#include "support/recording_keyboard.h"

namespace velgra {
namespace {

using namespace testkeys;


class FieldEditorTest : public ::testing::Test {
 protected:
  // Field colours that differ from the defaults, so the roles are seen to be used.
  ColourRoles colours = [] {
    ColourRoles c;
    c.field = 3;
    c.input = 14;
    return c;
  }();
  // The text screen and queued keys of a test machine; the functions need no other device.
  TextScreen screen;
  QueueKeyboard keys;

  void Type(std::initializer_list<Key> list) {
    for (Key k : list) keys.Push(k);
  }
  FieldEdit Edit(int row, int column, int width, int mode = TextMode) {
    return EditField(screen, keys, colours, row, column, width, mode);
  }
  // Shows `value` in a field at (5, 10) and edits it with the keys given.
  FieldEdit EditShown(const std::string& value, int width, std::initializer_list<Key> list,
                      int mode = TextMode) {
    screen.PrintAt(5, 10, value);
    Type(list);
    return Edit(5, 10, width, mode);
  }
};

TEST_F(FieldEditorTest, WidthZeroOnlyWaitsForAnExitKey) {
  screen.PrintAt(20, 1, "Q");
  keys.PushText("a1 ");
  Type({Backspace, Left, Right, Del, Esc, Enter});
  const FieldEdit e = Edit(20, 1, 0, NumericMode);
  EXPECT_EQ(e.endKey, 0);
  EXPECT_EQ(e.text, "");
  // "a" is not numeric; "1", " ", Backspace, Left, Right and Del find no room.
  EXPECT_EQ(screen.BeepCount(), 7);
  EXPECT_FALSE(screen.CursorVisible());
  EXPECT_EQ(screen.At(20, 1).ch, 'Q');

  Type({Key::Ext(scan::CtrlF1)});
  EXPECT_EQ(Edit(20, 1, 0, NumericMode).endKey, scan::CtrlF1);
}

TEST_F(FieldEditorTest, ReturnsWhatTheScreenShowsWithoutTrailingBlanks) {
  screen.PrintAt(5, 9, "[  12  ]");
  Type({Enter});
  const FieldEdit e = Edit(5, 10, 6, NumericMode);
  EXPECT_EQ(e.text, "  12");
  EXPECT_EQ(e.endKey, 0);
  const NumberCheck n = CheckNumber(e.text);
  EXPECT_EQ(n.status, 2);
  EXPECT_FLOAT_EQ(n.value, 12);
  EXPECT_EQ(screen.ReadText(5, 9, 8), "[  12  ]");
}

TEST_F(FieldEditorTest, OverwriteStopsJustPastTheField) {
  const FieldEdit e = EditShown("ab|", 2, {Key::Char('x'), Key::Char('y'), Key::Char('z'), Right,
                                          Enter});
  EXPECT_EQ(e.text, "xy");
  EXPECT_EQ(screen.ReadText(5, 10, 3), "xy|");
  EXPECT_EQ(screen.BeepCount(), 2);  // "z" and Right past the end
}

TEST_F(FieldEditorTest, InsertShiftsRightAndDropsTheLastCharacter) {
  const FieldEdit e = EditShown("abcd|", 4, {Ins, Right, Key::Char('X'), Key::Char('Y'), Enter});
  EXPECT_EQ(e.text, "aXYb");
  EXPECT_EQ(screen.ReadText(5, 10, 5), "aXYb|");
  EXPECT_EQ(screen.BeepCount(), 0);
}

TEST_F(FieldEditorTest, InsertPastTheFieldBeeps) {
  const FieldEdit e = EditShown("abcd", 4, {Right, Right, Right, Right, Ins, Key::Char('X'), Enter});
  EXPECT_EQ(e.text, "abcd");
  EXPECT_EQ(screen.BeepCount(), 1);
}

TEST_F(FieldEditorTest, InsThenInsAgainOverwrites) {
  const FieldEdit e = EditShown("abcd", 4, {Ins, Ins, Key::Char('X'), Enter});
  EXPECT_EQ(e.text, "Xbcd");
}

TEST_F(FieldEditorTest, BackspaceBlanksWithoutShifting) {
  const FieldEdit e = EditShown("abcd", 4, {Right, Right, Backspace, Key::Char('Z'), Enter});
  EXPECT_EQ(e.text, "aZcd");
  const FieldEdit f = EditShown("abcd", 4, {Right, Right, Backspace, Backspace, Backspace, Enter});
  EXPECT_EQ(f.text, "  cd");
  EXPECT_EQ(screen.BeepCount(), 1);  // the third Backspace, at the first column
}

TEST_F(FieldEditorTest, DelShiftsTheRestLeft) {
  const FieldEdit e = EditShown("abcd|", 4, {Right, Del, Enter});
  EXPECT_EQ(e.text, "acd");
  EXPECT_EQ(screen.ReadText(5, 10, 5), "acd |");
  const FieldEdit f = EditShown("abcd", 4, {Right, Right, Right, Right, Del, Enter});
  EXPECT_EQ(f.text, "abcd");
  EXPECT_EQ(screen.BeepCount(), 1);  // Del just past the field
}

TEST_F(FieldEditorTest, EscBlanksTheFieldAndGoesToItsStart) {
  const FieldEdit e = EditShown("abcd|", 4, {Right, Right, Esc, Key::Char('x'), Enter});
  EXPECT_EQ(e.text, "x");
  EXPECT_EQ(screen.ReadText(5, 10, 5), "x   |");
}

TEST_F(FieldEditorTest, ModesFilterAndUpperCase) {
  struct Case {
    int mode;
    std::string typed, text;
    int beeps;
  };
  const std::vector<Case> cases = {
      {NumericMode, "1e5", "1E5", 0},
      {NumericMode, "-1.5E+3", "-1.5E+3", 0},
      {NumericMode, "1x,2", "12", 2},
      {NumericMode, "12\b3", "13", 0},  // Backspace and ESC pass the numeric filter
      {NumericMode, "12\x1b" "5", "5", 0},
      {UpperMode, "ab,c1", "AB,C1", 0},
      {TextMode, "ab,C1", "ab,C1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    screen.Clear();
    const int before = screen.BeepCount();
    keys.PushText(c.typed);
    keys.Push(Enter);
    EXPECT_EQ(Edit(5, 10, 8, c.mode).text, c.text);
    EXPECT_EQ(screen.BeepCount() - before, c.beeps);
  }
}

// Every scan code: those of the exit set end the edit with that code, Left and Right move, Ins
// and Del edit, anything else beeps and the field stays open until Enter.
TEST_F(FieldEditorTest, ExitSetAcrossAllScanCodes) {
  const std::set<int> exitSet = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 72, 80,
                                 94, 95, 99, 100, 104, 105, 50, 35};
  const std::set<int> editing = {scan::Left, scan::Right, scan::Ins, scan::Del};
  for (int s = 0; s < 256; ++s) {
    SCOPED_TRACE("scan code " + std::to_string(s));
    for (int mode : {TextMode, NumericMode, UpperMode}) {
      screen.Clear();
      const int before = screen.BeepCount();
      Type({Key::Ext(s), Enter});
      const FieldEdit e = Edit(5, 10, 4, mode);
      if (exitSet.count(s)) {
        EXPECT_EQ(e.endKey, s);
        EXPECT_EQ(keys.Pending(), 1u);
        while (keys.Pending()) keys.Wait();
      } else {
        EXPECT_EQ(e.endKey, 0);
        // Left at the first column beeps as well.
        const int beeps = (editing.count(s) && s != scan::Left) ? 0 : 1;
        EXPECT_EQ(screen.BeepCount() - before, beeps);
      }
    }
  }
}

TEST_F(FieldEditorTest, LeftAndRightMoveUpAndDownEnd) {
  EXPECT_EQ(EditShown("abc", 3, {Right, Right, Left, Key::Char('X'), Up}).endKey, scan::Up);
  EXPECT_EQ(screen.ReadText(5, 10, 3), "aXc");
  EXPECT_EQ(EditShown("abc", 3, {Right, Down}).endKey, scan::Down);
  EXPECT_EQ(screen.BeepCount(), 0);
}

// Alt-F1 is "h" and Ctrl-F6 is "c" in the exit set: an extended key is never taken for a letter.
TEST_F(FieldEditorTest, ExtendedKeysAreNeverUpperCasedOrFiltered) {
  for (int mode : {TextMode, NumericMode, UpperMode}) {
    SCOPED_TRACE(mode);
    for (int s : {scan::AltH, scan::AltFn(1), scan::AltFn(2), scan::CtrlFn(6), scan::CtrlFn(7),
                  scan::AltM}) {
      Type({Key::Ext(s)});
      EXPECT_EQ(Edit(5, 10, 4, mode).endKey, s);
    }
  }
  EXPECT_EQ(screen.BeepCount(), 0);
}

TEST_F(FieldEditorTest, ColoursCursorAndDiscardsWhileEditing) {
  RecordingKeyboard kb;
  screen.PrintAt(5, 10, "ab");
  struct Seen {
    std::uint8_t attr;
    bool visible;
    int start, end, col;
  };
  std::vector<Seen> seen;
  kb.beforeWait = [&] {
    seen.push_back({screen.At(5, 11).attr, screen.CursorVisible(), screen.CursorStart(),
                    screen.CursorEnd(), screen.CursorCol()});
  };
  for (Key k : {Right, Ins, Left, Backspace, Right, Right, Right, Right, Enter}) kb.Push(k);
  screen.SetCursorShape(0, 13);
  const FieldEdit e = EditField(screen, kb, colours, 5, 10, 3, TextMode);
  EXPECT_EQ(e.text, "ab");

  const std::uint8_t editing = static_cast<std::uint8_t>(colours.field * 16 + 0);
  const std::vector<int> columns = {10, 11, 11, 10, 10, 11, 12, 13, 13};
  ASSERT_EQ(seen.size(), columns.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].attr, editing);
    EXPECT_TRUE(seen[i].visible);
    EXPECT_EQ(seen[i].start, 7);
    EXPECT_EQ(seen[i].end, i >= 2 ? 10 : 8);  // insert from the Ins on
    EXPECT_EQ(seen[i].col, columns[i]);
  }
  // Backspace at the first column, Right past the end, and the end of the edit.
  EXPECT_EQ(kb.discards, 3);
  EXPECT_EQ(screen.BeepCount(), 2);

  for (int c = 10; c <= 12; ++c) EXPECT_EQ(screen.At(5, c).attr, colours.input);
  EXPECT_EQ(screen.Foreground(), colours.input);
  EXPECT_EQ(screen.Background(), 0);
  EXPECT_EQ(screen.CursorStart(), 7);
  EXPECT_EQ(screen.CursorEnd(), 8);
}

TEST_F(FieldEditorTest, FieldUpToTheLastColumnStaysOnItsRow) {
  screen.PrintAt(10, 2, std::string(79, 'a'));
  screen.PrintAt(11, 1, "M");
  Type({Ins, Key::Char('b'), Enter});
  const FieldEdit e = Edit(10, 2, 79);
  EXPECT_EQ(e.text, "b" + std::string(78, 'a'));
  EXPECT_EQ(screen.ReadText(10, 1, 3), " ba");
  EXPECT_EQ(screen.At(11, 1).ch, 'M');
}

// --- AskYesNo

TEST_F(FieldEditorTest, AskYesNoPrintsTheAnswerWhereTheCursorWas) {
  const std::vector<std::pair<char, char>> cases = {{'y', 'Y'}, {'Y', 'Y'}, {'n', 'N'}, {'N', 'N'}};
  for (auto [typed, answer] : cases) {
    SCOPED_TRACE(typed);
    screen.Clear();
    screen.SetColour(14, 1);
    screen.Locate(17, 68);
    const int before = screen.BeepCount();
    keys.PushText("x ");
    Type({F1, Enter, Key::Ext(0x15 /* Alt-Y */), Key::Char(typed)});
    EXPECT_EQ(AskYesNo(screen, keys), answer);
    EXPECT_EQ(screen.BeepCount() - before, 5);
    EXPECT_EQ(screen.At(17, 68).ch, answer);
    EXPECT_EQ(screen.At(17, 68).attr, 1 * 16 + 14);
    EXPECT_EQ(screen.At(17, 67).ch, ' ');
  }
}

// --- The field loop

class FieldLoopTest : public FieldEditorTest {
 protected:
  // Three numeric fields of width 3 at rows 3, 4, 5, column 10; field 1 takes a pen 1 to 8.
  std::vector<std::pair<int, std::string>> checks;
  std::vector<int> entered, helped;
  FieldLoop loop;

  void SetUp() override {
    screen.PrintAt(3, 10, "5");
    screen.PrintAt(4, 10, "20");
    screen.PrintAt(5, 10, "30");
    loop.count = 3;
    loop.field = [](int n) { return FormField{2 + n, 10, 3, NumericMode}; };
    loop.enter = [this](int n) {
      entered.push_back(n);
      return n;
    };
    loop.check = [this](int n, const std::string& text) {
      checks.emplace_back(n, text);
      if (n != 1) return true;
      const NumberCheck c = CheckNumber(text);
      return c.status == 2 && c.whole >= 1 && c.whole <= 8;
    };
    loop.help = [this](int n) { helped.push_back(n); };
  }
  FieldLoopResult Run(int first = 1) { return RunFieldLoop(screen, keys, colours, loop, first); }
};

TEST_F(FieldLoopTest, InvalidFieldIsBlankedAndStays) {
  keys.PushText("9");
  Type({Enter});  // overwrites "5": refused
  keys.PushText("3");
  Type({Enter, F10});
  const FieldLoopResult r = Run();
  EXPECT_EQ(r.endKey, scan::F10);
  EXPECT_EQ(r.lastField, 2);
  EXPECT_TRUE(r.lastFieldValid);
  const std::vector<std::pair<int, std::string>> expected = {{1, "9"}, {1, "3"}, {2, "20"}};
  EXPECT_EQ(checks, expected);
  EXPECT_EQ(entered, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(screen.BeepCount(), 1);
  EXPECT_EQ(screen.ReadText(3, 10, 3), "3  ");
}

TEST_F(FieldLoopTest, UpAndDownWrapRound) {
  Type({Up, Up, Down, Down, Enter, F1});
  const FieldLoopResult r = Run();
  EXPECT_EQ(entered, (std::vector<int>{1, 3, 2, 3, 1, 2}));
  EXPECT_EQ(r.endKey, scan::F1);
  EXPECT_EQ(r.lastField, 2);
}

TEST_F(FieldLoopTest, F1EndsAfterTheCheckEvenWhenInvalid) {
  keys.PushText("0");
  Type({F1});
  const FieldLoopResult r = Run();
  EXPECT_EQ(r.endKey, scan::F1);
  EXPECT_EQ(r.lastField, 1);
  EXPECT_FALSE(r.lastFieldValid);
  EXPECT_EQ(checks, (std::vector<std::pair<int, std::string>>{{1, "0"}}));
  EXPECT_EQ(screen.ReadText(3, 10, 3), "   ");
  EXPECT_EQ(screen.BeepCount(), 1);
}

TEST_F(FieldLoopTest, AltHHelpsAndOtherKeysBeepWithoutLeavingTheField) {
  Type({AltH, F3, Key::Ext(scan::CtrlF1), F2, Down, AltH, F1});
  const FieldLoopResult r = Run();
  EXPECT_EQ(helped, (std::vector<int>{1, 2}));
  EXPECT_EQ(screen.BeepCount(), 3);
  EXPECT_EQ(checks, (std::vector<std::pair<int, std::string>>{{1, "5"}, {2, "20"}}));
  EXPECT_EQ(r.lastField, 2);

  loop.help = nullptr;  // a form without help
  Type({AltH, F10});
  Run();
  EXPECT_EQ(screen.BeepCount(), 4);
}

TEST_F(FieldLoopTest, ExtraEndKeyCheckedOrAtOnce) {
  loop.extraEndKey = [](int n, int k) { return k == scan::F2 && n == 2; };
  Type({F2, Enter, F2});  // F2 on field 1 only beeps
  FieldLoopResult r = Run();
  EXPECT_EQ(r.endKey, scan::F2);
  EXPECT_EQ(r.lastField, 2);
  EXPECT_EQ(checks.size(), 2u);
  EXPECT_EQ(screen.BeepCount(), 1);

  checks.clear();
  loop.checkBeforeExtraEnd = false;
  Type({F2});
  r = Run(2);
  EXPECT_EQ(r.endKey, scan::F2);
  EXPECT_TRUE(checks.empty());
}

TEST_F(FieldLoopTest, EnterMaySendToAnotherFieldAndLeaveFollowsEachEdit) {
  std::vector<int> left;
  loop.enter = [this](int n) {
    entered.push_back(n);
    return n == 3 ? 1 : n;
  };
  loop.leave = [&](int n) { left.push_back(n); };
  Type({Up, F10});
  Run();
  EXPECT_EQ(entered, (std::vector<int>{1, 3, 1}));
  EXPECT_EQ(left, (std::vector<int>{1, 1}));
}

TEST_F(FieldLoopTest, FieldThatKeepsItsInvalidText) {
  loop.field = [](int n) { return FormField{2 + n, 10, 3, NumericMode, false}; };
  keys.PushText("9");
  Type({Down, F10});
  const FieldLoopResult r = Run();
  EXPECT_EQ(screen.ReadText(3, 10, 3), "9  ");
  EXPECT_EQ(entered, (std::vector<int>{1, 1}));
  EXPECT_EQ(screen.BeepCount(), 2);  // after Down, and after F10 checks it again
  EXPECT_EQ(r.lastField, 1);
  EXPECT_FALSE(r.lastFieldValid);
}

TEST_F(FieldLoopTest, FormsOwnOrder) {
  loop.next = [](int n, int direction) { return direction > 0 ? (n == 1 ? 3 : 1) : 2; };
  Type({Enter, Up, Enter, F10});
  Run();
  EXPECT_EQ(entered, (std::vector<int>{1, 3, 2, 1}));
}

}  // namespace
}  // namespace velgra
