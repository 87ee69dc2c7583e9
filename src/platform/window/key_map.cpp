#include "platform/window/key_map.h"

#include "base/cp437.h"

namespace velgra::window {
namespace {

struct Nav {
  std::int32_t sym;
  int plain, ctrl, alt;
  int shiftChar;  // the PC keypad digit Shift gives, or 0 for the plain key
};

// The PC codes of the cursor block, as the terminal front end gives them.
constexpr Nav kNav[] = {
    {sdlk::Up, scan::Up, 141, 152, '8'},       {sdlk::Down, scan::Down, 145, 160, '2'},
    {sdlk::Left, scan::Left, 115, 155, '4'},   {sdlk::Right, scan::Right, 116, 157, '6'},
    {sdlk::Home, scan::Home, 119, 151, 0},     {sdlk::End, scan::End, 117, 159, 0},
    {sdlk::PageUp, scan::PgUp, 132, 153, 0},   {sdlk::PageDown, scan::PgDn, 118, 161, 0},
    {sdlk::Insert, scan::Ins, 146, 162, 0},    {sdlk::Delete, scan::Del, 147, 163, 0},
};

// The keypad without Num Lock: its cursor keys, in the order 1..9, 0, '.'.
std::int32_t KeypadNav(std::int32_t sym) {
  static constexpr std::int32_t kPad[] = {sdlk::End,  sdlk::Down, sdlk::PageDown, sdlk::Left, 0,
                                          sdlk::Right, sdlk::Home, sdlk::Up,      sdlk::PageUp};
  if (sym >= sdlk::Kp1 && sym <= sdlk::Kp9) return kPad[sym - sdlk::Kp1];
  if (sym == sdlk::Kp0) return sdlk::Insert;
  if (sym == sdlk::KpPeriod) return sdlk::Delete;
  return 0;
}

bool AltHeld(std::uint16_t mod) {
  // AltGr types characters; only a plain Alt is the PC's Alt.
  return (mod & kmod::Alt) && !(mod & kmod::Mode);
}

std::optional<Key> AltOfChar(std::int32_t c) {
  if (int s = scan::AltOfPrintable(c)) return Key::Ext(s);
  return std::nullopt;
}

}  // namespace

std::optional<Key> KeyOfPress(KeyDown d) {
  const bool shift = d.mod & kmod::Shift, ctrl = d.mod & kmod::Ctrl, alt = AltHeld(d.mod);
  std::int32_t sym = d.sym;
  if (d.sym >= sdlk::F1 && d.sym <= sdlk::F10) {
    const int n = d.sym - sdlk::F1 + 1;
    if (alt) return Key::Ext(scan::AltFn(n));
    if (ctrl) return Key::Ext(scan::CtrlFn(n));
    if (shift) return Key::Ext(scan::ShiftFn(n));
    return Key::Ext(scan::Fn(n));
  }
  if (d.sym == sdlk::F11 || d.sym == sdlk::F12) {
    const int i = d.sym - sdlk::F11;
    if (alt) return Key::Ext(scan::AltF11 + i);
    if (ctrl) return Key::Ext(scan::CtrlF11 + i);
    if (shift) return Key::Ext(scan::ShiftF11 + i);
    return Key::Ext(scan::F11 + i);
  }
  if (!(d.mod & kmod::Num))
    if (std::int32_t nav = KeypadNav(sym)) sym = nav;
  for (const Nav& n : kNav)
    if (n.sym == sym) {
      if (alt) return Key::Ext(n.alt);
      if (ctrl) return Key::Ext(n.ctrl);
      if (shift && n.shiftChar) return Key::Char(n.shiftChar);
      return Key::Ext(n.plain);
    }
  switch (sym) {
    case sdlk::Return:
    case sdlk::KpEnter: return alt ? Key::Ext(scan::AltEnter) : Key::Char(keychar::Enter);
    case sdlk::Escape: return Key::Char(keychar::Esc);
    case sdlk::Backspace: return alt ? Key::Ext(scan::AltBackspace) : Key::Char(keychar::Backspace);
    case sdlk::Tab:
      if (alt) return Key::Ext(scan::AltTab);
      return shift ? Key::Ext(scan::ShiftTab) : Key::Char(keychar::Tab);
    default: break;
  }
  if (sym < 32 || sym > 126) return std::nullopt;
  if (alt) return AltOfChar(sym);
  if (ctrl) {
    if (sym >= 'a' && sym <= 'z') return Key::Char(sym - 'a' + 1);
    if (sym == '2' || sym == ' ') return Key::Ext(scan::CtrlAt);
  }
  return std::nullopt;  // ordinary text, which the text event brings
}

bool PressConsumesText(KeyDown d) {
  if (d.sym < 32 || d.sym > 126) return false;
  return KeyOfPress(d).has_value() || AltHeld(d.mod) || (d.mod & kmod::Ctrl);
}

std::vector<Key> KeysOfText(std::string_view utf8) {
  std::vector<Key> keys;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > utf8.size()) break;  // not UTF-8: nothing more to trust
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += len;
    if (cp < 32 || cp == 127) continue;  // control keys come as key presses
    int code = cp < 0x80 ? static_cast<int>(cp) : UnicodeToCp437(cp);
    if (code >= 0) keys.push_back(Key::Char(code));
  }
  return keys;
}

bool ReleasesGrab(KeyDown d) {
  const bool ctrlKey = d.sym == sdlk::LCtrl || d.sym == sdlk::RCtrl;
  const bool altKey = d.sym == sdlk::LAlt || d.sym == sdlk::RAlt;
  return (ctrlKey && (d.mod & kmod::Alt)) || (altKey && (d.mod & kmod::Ctrl));
}

}  // namespace velgra::window
