#include "platform/window/key_map.h"

#include <gtest/gtest.h>

namespace velgra::window {
namespace {

std::int32_t Fn(int n) { return sdlk::F1 + n - 1; }

struct PressCase {
  const char* what;
  KeyDown down;
  std::optional<Key> key;
  bool dropsText;
};

TEST(WindowKeyMap, KeyPressesGiveTheTerminalsKeys) {
  using namespace kmod;
  const PressCase cases[] = {
      {"F1", {Fn(1), 0}, Key::Ext(scan::F1), false},
      {"F10", {Fn(10), 0}, Key::Ext(scan::F10), false},
      {"Shift-F3", {Fn(3), LShift}, Key::Ext(scan::ShiftFn(3)), false},
      {"Ctrl-F1", {Fn(1), LCtrl}, Key::Ext(scan::CtrlFn(1)), false},
      {"Ctrl-F10", {Fn(10), RCtrl}, Key::Ext(scan::CtrlFn(10)), false},
      {"Alt-F1", {Fn(1), LAlt}, Key::Ext(scan::AltFn(1)), false},
      {"Alt-F10", {Fn(10), RAlt}, Key::Ext(scan::AltFn(10)), false},
      {"Alt wins over Ctrl", {Fn(2), LAlt | LCtrl}, Key::Ext(scan::AltFn(2)), false},
      {"F11", {sdlk::F11, 0}, Key::Ext(scan::F11), false},
      {"Alt-F12", {sdlk::F12, LAlt}, Key::Ext(scan::AltF12), false},
      {"Up", {sdlk::Up, 0}, Key::Ext(scan::Up), false},
      {"Shift-Up is 8", {sdlk::Up, LShift}, Key::Char('8'), false},
      {"Shift-Down is 2", {sdlk::Down, RShift}, Key::Char('2'), false},
      {"Shift-Left is 4", {sdlk::Left, LShift}, Key::Char('4'), false},
      {"Shift-Right is 6", {sdlk::Right, LShift}, Key::Char('6'), false},
      {"Shift-Home stays Home", {sdlk::Home, LShift}, Key::Ext(scan::Home), false},
      {"Ctrl-Left", {sdlk::Left, LCtrl}, Key::Ext(115), false},
      {"Alt-PgDn", {sdlk::PageDown, LAlt}, Key::Ext(161), false},
      {"Ins", {sdlk::Insert, 0}, Key::Ext(scan::Ins), false},
      {"Del", {sdlk::Delete, 0}, Key::Ext(scan::Del), false},
      {"keypad 8 without Num Lock", {sdlk::Kp1 + 7, 0}, Key::Ext(scan::Up), false},
      {"keypad 0 without Num Lock", {sdlk::Kp0, 0}, Key::Ext(scan::Ins), false},
      {"keypad 8 with Num Lock is text", {sdlk::Kp1 + 7, Num}, std::nullopt, false},
      {"Enter", {sdlk::Return, 0}, Key::Char(keychar::Enter), false},
      {"keypad Enter", {sdlk::KpEnter, Num}, Key::Char(keychar::Enter), false},
      {"Alt-Enter", {sdlk::Return, LAlt}, Key::Ext(scan::AltEnter), false},
      {"Esc", {sdlk::Escape, 0}, Key::Char(keychar::Esc), false},
      {"BSpace", {sdlk::Backspace, 0}, Key::Char(keychar::Backspace), false},
      {"Tab", {sdlk::Tab, 0}, Key::Char(keychar::Tab), false},
      {"Shift-Tab", {sdlk::Tab, LShift}, Key::Ext(scan::ShiftTab), false},
      {"Alt-m", {'m', LAlt}, Key::Ext(scan::AltM), true},
      {"Alt-Shift-h is still Alt-h", {'h', LAlt | LShift}, Key::Ext(scan::AltH), true},
      {"Alt-3 is Alt-F3", {'3', LAlt}, Key::Ext(scan::AltFn(3)), true},
      {"Alt-0 is Alt-F10", {'0', LAlt}, Key::Ext(scan::AltFn(10)), true},
      {"Alt-comma", {',', LAlt}, Key::Ext(scan::AltComma), true},
      {"Ctrl-c", {'c', LCtrl}, Key::Char(3), true},
      {"Ctrl-2 is Ctrl-@", {'2', RCtrl}, Key::Ext(scan::CtrlAt), true},
      {"a plain letter is text", {'a', 0}, std::nullopt, false},
      {"Shift-a is text", {'a', LShift}, std::nullopt, false},
      {"AltGr-q is text", {'q', RAlt | Mode}, std::nullopt, false},
      {"Ctrl-5 has no key and no text", {'5', LCtrl}, std::nullopt, true},
      {"a lone Shift", {sdlk::LShift, LShift}, std::nullopt, false},
  };
  for (const PressCase& c : cases) {
    EXPECT_EQ(KeyOfPress(c.down), c.key) << c.what;
    EXPECT_EQ(PressConsumesText(c.down), c.dropsText) << c.what;
  }
}

TEST(WindowKeyMap, TextInCp437) {
  EXPECT_EQ(KeysOfText("aZ"), (std::vector<Key>{Key::Char('a'), Key::Char('Z')}));
  EXPECT_EQ(KeysOfText("\xc3\xa9"), std::vector<Key>{Key::Char(0x82)});  // é
  EXPECT_EQ(KeysOfText("\xc2\xb5"), std::vector<Key>{Key::Char(0xE6)});  // µ
  EXPECT_TRUE(KeysOfText("\xe2\x82\xac").empty());                        // € is not in CP437
  EXPECT_TRUE(KeysOfText("\r\t").empty());                                // keys, not text
  EXPECT_EQ(KeysOfText("x\xc3"), std::vector<Key>{Key::Char('x')});      // cut short
}

TEST(WindowKeyMap, CtrlAndAltTogetherReleaseTheGrab) {
  EXPECT_TRUE(ReleasesGrab({sdlk::LAlt, kmod::LAlt | kmod::LCtrl}));
  EXPECT_TRUE(ReleasesGrab({sdlk::RCtrl, kmod::RCtrl | kmod::LAlt}));
  EXPECT_FALSE(ReleasesGrab({sdlk::LAlt, kmod::LAlt}));
  EXPECT_FALSE(ReleasesGrab({'a', kmod::LAlt | kmod::LCtrl}));
}

}  // namespace
}  // namespace velgra::window
