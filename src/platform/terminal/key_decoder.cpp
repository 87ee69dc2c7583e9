#include "platform/terminal/key_decoder.h"

#include <array>
#include <vector>

#include "base/cp437.h"

namespace velgra::terminal {
namespace {

constexpr unsigned char kEsc = 0x1B;
// Longer than any key sequence; a terminal string may be longer but is of no use to us.
constexpr std::size_t kMaxSequence = 64;
constexpr std::size_t kMaxString = 512;

// PC scan codes beyond the named ones in keys.h.
using scan::F11, scan::F12, scan::ShiftF11, scan::ShiftF12, scan::CtrlF11, scan::CtrlF12,
    scan::AltF11, scan::AltF12, scan::ShiftTab, scan::CtrlAt, scan::AltBackspace, scan::AltEnter,
    scan::AltTab;

enum class Base { None, F, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Begin };

struct Mods {
  bool shift = false, alt = false, ctrl = false;
};

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
Mods ModsOf(int param) {
  Mods m;
  if (param < 2) return m;
  int bits = param - 1;
  m.shift = bits & 1;
  m.alt = (bits & 2) || (bits & 8);
  m.ctrl = bits & 4;
  return m;
}

struct NavCodes {
  int plain, ctrl, alt;
  int shiftChar;  // the PC keypad digit Shift gives, or 0 for the plain key
};

NavCodes NavOf(Base b) {
  switch (b) {
    case Base::Up: return {scan::Up, 141, 152, '8'};
    case Base::Down: return {scan::Down, 145, 160, '2'};
    case Base::Left: return {scan::Left, 115, 155, '4'};
    case Base::Right: return {scan::Right, 116, 157, '6'};
    case Base::Home: return {scan::Home, 119, 151, 0};
    case Base::End: return {scan::End, 117, 159, 0};
    case Base::PgUp: return {scan::PgUp, 132, 153, 0};
    case Base::PgDn: return {scan::PgDn, 118, 161, 0};
    case Base::Ins: return {scan::Ins, 146, 162, 0};
    case Base::Del: return {scan::Del, 147, 163, 0};
    default: return {0, 0, 0, 0};
  }
}

// The PC key for a terminal key and its modifiers. Alt wins over Ctrl, Ctrl over Shift, as the
// PC keyboard reports them.
std::optional<Key> PcKey(Base b, int fn, Mods m) {
  if (b == Base::None || b == Base::Begin) return std::nullopt;
  if (b == Base::F) {
    if (fn >= 1 && fn <= 10) {
      if (m.alt) return Key::Ext(scan::AltFn(fn));
      if (m.ctrl) return Key::Ext(scan::CtrlFn(fn));
      if (m.shift) return Key::Ext(scan::ShiftFn(fn));
      return Key::Ext(scan::Fn(fn));
    }
    if (fn == 11 || fn == 12) {
      int i = fn - 11;
      if (m.alt) return Key::Ext(AltF11 + i);
      if (m.ctrl) return Key::Ext(CtrlF11 + i);
      if (m.shift) return Key::Ext(ShiftF11 + i);
      return Key::Ext(F11 + i);
    }
    return std::nullopt;
  }
  NavCodes n = NavOf(b);
  if (m.alt) return Key::Ext(n.alt);
  if (m.ctrl) return Key::Ext(n.ctrl);
  if (m.shift && n.shiftChar) return Key::Char(n.shiftChar);
  return Key::Ext(n.plain);
}

// The key Alt and an ordinary key give.
std::optional<Key> AltOf(const Key& k) {
  if (k.extended) return std::nullopt;
  int c = k.code;
  if (int s = scan::AltOfPrintable(c)) return Key::Ext(s);
  switch (c) {
    case keychar::Enter: return Key::Ext(AltEnter);
    case keychar::Backspace: return Key::Ext(AltBackspace);
    case keychar::Tab: return Key::Ext(AltTab);
    default: return std::nullopt;
  }
}

// An ASCII byte on its own.
Key AsciiKey(unsigned char c) {
  switch (c) {
    case 0: return Key::Ext(CtrlAt);
    case 8:
    case 127: return Key::Char(keychar::Backspace);
    case 10:
    case 13: return Key::Char(keychar::Enter);
    default: return Key::Char(c);
  }
}

// A Unicode character typed: CP437 when the code page has it. A lone Latin-1 small letter
// U+00E1..U+00FA is what a terminal sending 8-bit meta makes of Alt and a letter.
std::optional<Key> UnicodeKey(char32_t cp, bool latin1Meta) {
  if (cp < 0x80) return AsciiKey(static_cast<unsigned char>(cp));
  if (latin1Meta && cp >= 0xE1 && cp <= 0xFA)
    return Key::Ext(scan::AltLetter(static_cast<char>(cp - 0x80)));
  int code = UnicodeToCp437(cp);
  if (code < 0) return std::nullopt;
  return Key::Char(code);
}

// A key sent as a character code with modifiers (CSI u, modifyOtherKeys).
std::optional<Key> CodepointKey(int cp, Mods m, bool latin1Meta) {
  if (cp < 0 || cp > 0x10FFFF) return std::nullopt;
  std::optional<Key> k;
  if (cp == 9 && m.shift && !m.alt) return Key::Ext(ShiftTab);
  if (cp >= 'a' && cp <= 'z' && m.ctrl && !m.alt) return Key::Char(cp - 'a' + 1);
  if (cp >= 'a' && cp <= 'z' && m.shift) cp -= 32;
  if (cp >= 0xE000 && cp <= 0xF8FF) return std::nullopt;  // kitty's private codes for keys
  k = UnicodeKey(static_cast<char32_t>(cp), latin1Meta);
  if (!k) return std::nullopt;
  if (m.alt) return AltOf(*k);
  return k;
}

struct Csi {
  char priv = 0;  // '<', '=', '>' or '?'
  std::vector<int> params;  // -1 where a parameter is empty
  std::string paramText;
  std::string inter;
  char final = 0;

  int Param(std::size_t i, int dflt) const {
    return i < params.size() && params[i] >= 0 ? params[i] : dflt;
  }
};

Csi SplitCsi(std::string_view body, char final) {
  Csi c;
  c.final = final;
  std::size_t i = 0;
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') c.priv = body[i++];
  std::size_t paramEnd = i;
  while (paramEnd < body.size() && body[paramEnd] >= 0x30 && body[paramEnd] <= 0x3F) ++paramEnd;
  c.paramText = std::string(body.substr(i, paramEnd - i));
  c.inter = std::string(body.substr(paramEnd));
  int value = -1;
  bool sub = false;  // after ':' the rest of a parameter is a sub-parameter
  for (char ch : c.paramText) {
    if (ch == ';') {
      c.params.push_back(value);
      value = -1;
      sub = false;
    } else if (ch == ':') {
      sub = true;
    } else if (ch >= '0' && ch <= '9' && !sub) {
      if (value < 0) value = 0;
      if (value < 1000000) value = value * 10 + (ch - '0');
    }
  }
  if (!c.paramText.empty() || value >= 0) c.params.push_back(value);
  return c;
}

// The key of "CSI n ~" (and rxvt's "CSI n $", "^", "@").
struct TildeKey {
  Base base = Base::None;
  int fn = 0;
  bool shift = false;
};

TildeKey TildeOf(int n) {
  switch (n) {
    case 1:
    case 7: return {Base::Home};
    case 2: return {Base::Ins};
    case 3: return {Base::Del};
    case 4:
    case 8: return {Base::End};
    case 5: return {Base::PgUp};
    case 6: return {Base::PgDn};
    case 11: case 12: case 13: case 14: case 15: return {Base::F, n - 10};
    case 17: case 18: case 19: case 20: case 21: return {Base::F, n - 11};
    case 23: return {Base::F, 11};
    case 24: return {Base::F, 12};
    // F13..F20: Shift-F3..Shift-F10 on the Linux console and rxvt.
    case 25: return {Base::F, 3, true};
    case 26: return {Base::F, 4, true};
    case 28: return {Base::F, 5, true};
    case 29: return {Base::F, 6, true};
    case 31: return {Base::F, 7, true};
    case 32: return {Base::F, 8, true};
    case 33: return {Base::F, 9, true};
    case 34: return {Base::F, 10, true};
    default: return {};
  }
}

struct Ctx {
  bool flush;       // the escape time is over: finish what is there
  bool latin1Meta;  // see KeyDecoder
};

struct Parsed {
  bool complete = false;  // false: more bytes are needed
  std::size_t length = 0;
  InputEvent event;
};

Parsed More() { return Parsed{}; }

Parsed Done(std::string_view b, std::size_t length, InputEvent::Kind kind, Key key = {},
            std::string text = {}) {
  Parsed p;
  p.complete = true;
  p.length = length;
  p.event.kind = kind;
  p.event.key = key;
  p.event.bytes = std::string(b.substr(0, length));
  p.event.text = std::move(text);
  return p;
}

Parsed KeyOrUnknown(std::string_view b, std::size_t length, std::optional<Key> key) {
  if (key) return Done(b, length, InputEvent::Kind::Key, *key);
  return Done(b, length, InputEvent::Kind::Unknown);
}

Parsed Parse(std::string_view b, const Ctx& cx);

// Modifier parameter of a cursor or F1-F4 key: "CSI 1 ; m X", or a lone "CSI m X".
int CursorMods(const Csi& c) {
  if (c.params.size() >= 2) return c.Param(1, 1);
  return c.Param(0, 1);
}

Parsed DecodeCsi(std::string_view b, std::size_t length, const Csi& c, const Ctx& cx) {
  using K = InputEvent::Kind;
  if (c.priv == '?' && c.final == 'c') return Done(b, length, K::DeviceAttributes, {}, c.paramText);
  if (c.priv) return Done(b, length, K::Reply);
  const bool rxvt = c.final == '$' || c.final == '^' || c.final == '@';
  if (!c.inter.empty() && !rxvt) return Done(b, length, K::Unknown);
  Mods m;
  Base base = Base::None;
  int fn = 0;
  switch (c.final) {
    case 'A': base = Base::Up; m = ModsOf(CursorMods(c)); break;
    case 'B': base = Base::Down; m = ModsOf(CursorMods(c)); break;
    case 'C': base = Base::Right; m = ModsOf(CursorMods(c)); break;
    case 'D': base = Base::Left; m = ModsOf(CursorMods(c)); break;
    case 'H': base = Base::Home; m = ModsOf(CursorMods(c)); break;
    case 'F': base = Base::End; m = ModsOf(CursorMods(c)); break;
    case 'E': base = Base::Begin; break;
    case 'P': case 'Q': case 'R': case 'S':
      base = Base::F;
      fn = c.final - 'P' + 1;
      m = ModsOf(CursorMods(c));
      break;
    case 'Z': return Done(b, length, K::Key, Key::Ext(ShiftTab));
    // rxvt: Shift with the cursor keys.
    case 'a': base = Base::Up; m.shift = true; break;
    case 'b': base = Base::Down; m.shift = true; break;
    case 'c':
      if (c.params.empty()) {
        base = Base::Right;
        m.shift = true;
        break;
      }
      return Done(b, length, K::Reply);
    case 'd': base = Base::Left; m.shift = true; break;
    case 'u': return KeyOrUnknown(b, length, CodepointKey(c.Param(0, -1), ModsOf(c.Param(1, 1)), cx.latin1Meta));
    case 'I': case 'O': return Done(b, length, K::Reply);  // focus in and out
    case '~': case '$': case '^': case '@': {
      int n = c.Param(0, -1);
      if (c.final == '~' && n == 27 && c.params.size() >= 3)  // xterm modifyOtherKeys
        return KeyOrUnknown(b, length, CodepointKey(c.Param(2, -1), ModsOf(c.Param(1, 1)), cx.latin1Meta));
      if (n == 200 || n == 201) return Done(b, length, K::Reply);  // paste brackets
      TildeKey t = TildeOf(n);
      base = t.base;
      fn = t.fn;
      if (c.final == '~') m = ModsOf(c.Param(1, 1));
      m.shift = m.shift || t.shift || c.final == '$' || c.final == '@';
      m.ctrl = m.ctrl || c.final == '^' || c.final == '@';
      break;
    }
    default: break;
  }
  return KeyOrUnknown(b, length, PcKey(base, fn, m));
}

// ESC [ ...
Parsed ParseCsi(std::string_view b, const Ctx& cx) {
  if (b.size() == 2) return cx.flush ? KeyOrUnknown(b, 2, AltOf(Key::Char('['))) : More();
  if (b[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
    if (b.size() == 3) return cx.flush ? Done(b, 3, InputEvent::Kind::Unknown) : More();
    unsigned char f = b[3];
    if (f >= 'A' && f <= 'E') return Done(b, 4, InputEvent::Kind::Key, Key::Ext(scan::Fn(f - 'A' + 1)));
    if (f >= 0x20 && f < 0x7F) return Done(b, 4, InputEvent::Kind::Unknown);
    return Done(b, 3, InputEvent::Kind::Unknown);
  }
  bool digitsOnly = true;
  for (std::size_t i = 2; i < b.size(); ++i) {
    unsigned char ch = b[i];
    if (ch >= 0x30 && ch <= 0x3F) {
      if (ch > '9') digitsOnly = false;
      continue;
    }
    if (ch == '$' && digitsOnly && i > 2) {  // rxvt Shift: ESC [ 2 3 $
      return DecodeCsi(b, i + 1, SplitCsi(b.substr(2, i - 2), '$'), cx);
    }
    if (ch >= 0x20 && ch <= 0x2F) {
      digitsOnly = false;
      continue;
    }
    if (ch >= 0x40 && ch <= 0x7E) return DecodeCsi(b, i + 1, SplitCsi(b.substr(2, i - 2), ch), cx);
    // A control or non-ASCII byte breaks the sequence: what came before is not a key.
    if (i == 2) return KeyOrUnknown(b, 2, AltOf(Key::Char('[')));
    return Done(b, i, InputEvent::Kind::Unknown);
  }
  if (cx.flush || b.size() >= kMaxSequence) return Done(b, b.size(), InputEvent::Kind::Unknown);
  return More();
}

// ESC O ...: SS3 keys, optionally with a modifier digit ("ESC O 5 P", "ESC O 1 ; 5 P").
Parsed ParseSs3(std::string_view b, const Ctx& cx) {
  if (b.size() == 2) return cx.flush ? KeyOrUnknown(b, 2, AltOf(Key::Char('O'))) : More();
  std::size_t i = 2;
  while (i < b.size() && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';')) ++i;
  if (i == b.size()) {
    if (cx.flush || b.size() >= kMaxSequence) return Done(b, b.size(), InputEvent::Kind::Unknown);
    return More();
  }
  unsigned char f = b[i];
  if (f < 0x40 || f > 0x7E) {
    if (i == 2) return KeyOrUnknown(b, 2, AltOf(Key::Char('O')));
    return Done(b, i, InputEvent::Kind::Unknown);
  }
  Csi c = SplitCsi(b.substr(2, i - 2), static_cast<char>(f));
  Mods m = ModsOf(c.params.size() >= 2 ? c.Param(1, 1) : c.Param(0, 1));
  const std::size_t len = i + 1;
  Base base = Base::None;
  int fn = 0;
  switch (f) {
    case 'A': base = Base::Up; break;
    case 'B': base = Base::Down; break;
    case 'C': base = Base::Right; break;
    case 'D': base = Base::Left; break;
    case 'H': base = Base::Home; break;
    case 'F': base = Base::End; break;
    case 'E': base = Base::Begin; break;
    case 'P': case 'Q': case 'R': case 'S': base = Base::F; fn = f - 'P' + 1; break;
    // rxvt: Ctrl with the cursor keys.
    case 'a': base = Base::Up; m.ctrl = true; break;
    case 'b': base = Base::Down; m.ctrl = true; break;
    case 'c': base = Base::Right; m.ctrl = true; break;
    case 'd': base = Base::Left; m.ctrl = true; break;
    // The keypad in application mode.
    case 'M': return Done(b, len, InputEvent::Kind::Key, Key::Char(keychar::Enter));
    case 'I': return Done(b, len, InputEvent::Kind::Key, Key::Char(keychar::Tab));
    case 'X': return Done(b, len, InputEvent::Kind::Key, Key::Char('='));
    case 'j': case 'k': case 'l': case 'm': case 'n': case 'o':
      return Done(b, len, InputEvent::Kind::Key, Key::Char("*+,-./"[f - 'j']));
    case 'p': case 'q': case 'r': case 's': case 't': case 'u': case 'v': case 'w': case 'x':
    case 'y':
      return Done(b, len, InputEvent::Kind::Key, Key::Char('0' + (f - 'p')));
    default: break;
  }
  return KeyOrUnknown(b, len, PcKey(base, fn, m));
}

// ESC ] ... (BEL or ESC \), ESC _ ... ESC \ : strings from the terminal.
Parsed ParseString(std::string_view b, const Ctx& cx) {
  for (std::size_t i = 2; i < b.size(); ++i) {
    if (b[i] == 0x07 && b[1] == ']') return Done(b, i + 1, InputEvent::Kind::Reply);
    if (static_cast<unsigned char>(b[i]) == kEsc && i + 1 < b.size()) {
      if (b[i + 1] == '\\') return Done(b, i + 2, InputEvent::Kind::Reply);
      return Done(b, i, InputEvent::Kind::Unknown);
    }
  }
  if (b.size() == 2 && cx.flush) {
    Key k = Key::Char(static_cast<unsigned char>(b[1]));
    return KeyOrUnknown(b, 2, AltOf(k));
  }
  if (cx.flush || b.size() >= kMaxString) return Done(b, b.size(), InputEvent::Kind::Unknown);
  return More();
}

// Length of a UTF-8 sequence from its first byte, 0 for a byte that cannot start one.
std::size_t Utf8Length(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

Parsed ParseUtf8(std::string_view b, const Ctx& cx) {
  unsigned char lead = b[0];
  std::size_t n = Utf8Length(lead);
  // A byte that is not UTF-8: a terminal sending Latin-1 (8-bit meta among them).
  auto latin1 = [&] { return KeyOrUnknown(b, 1, UnicodeKey(lead, cx.latin1Meta)); };
  if (n == 0) return latin1();
  for (std::size_t i = 1; i < n; ++i) {
    if (i >= b.size()) return cx.flush ? latin1() : More();
    if ((static_cast<unsigned char>(b[i]) & 0xC0) != 0x80) return latin1();
  }
  char32_t cp = lead & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(b[i]) & 0x3F);
  const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return Done(b, n, InputEvent::Kind::Unknown);
  return KeyOrUnknown(b, n, UnicodeKey(cp, cx.latin1Meta));
}

Parsed Parse(std::string_view b, const Ctx& cx) {
  unsigned char c = b[0];
  if (c != kEsc) {
    if (c < 0x80) return Done(b, 1, InputEvent::Kind::Key, AsciiKey(c));
    return ParseUtf8(b, cx);
  }
  if (b.size() == 1) return cx.flush ? Done(b, 1, InputEvent::Kind::Key, Key::Char(keychar::Esc)) : More();
  switch (b[1]) {
    case '[': return ParseCsi(b, cx);
    case 'O': return ParseSs3(b, cx);
    case ']':
    case '_': return ParseString(b, cx);
    default: break;
  }
  // ESC and a key: Alt with that key. ESC ESC is Alt with a sequence, or two lone Escs.
  if (b[1] == kEsc && b.size() >= 3 && static_cast<unsigned char>(b[2]) == kEsc)
    return Done(b, 1, InputEvent::Kind::Key, Key::Char(keychar::Esc));
  Parsed rest = Parse(b.substr(1), cx);
  if (!rest.complete) return rest;
  const bool restIsSequence = b[1] == kEsc && rest.length > 1;
  if (rest.event.kind == InputEvent::Kind::Key && (b[1] != kEsc || restIsSequence)) {
    std::optional<Key> alt;
    if (restIsSequence) {
      // Re-decode the sequence with Alt added.
      Key k = rest.event.key;
      if (k.extended) {
        int s = k.code;
        if (s >= scan::F1 && s <= scan::F10) alt = Key::Ext(scan::AltFn(s - scan::F1 + 1));
        else if (s >= scan::ShiftF1 && s < scan::ShiftF1 + 10) alt = Key::Ext(scan::AltFn(s - scan::ShiftF1 + 1));
        else if (s >= scan::CtrlF1 && s < scan::CtrlF1 + 10) alt = Key::Ext(scan::AltFn(s - scan::CtrlF1 + 1));
        else if (s >= scan::AltF1 && s < scan::AltF1 + 10) alt = k;
        else if (s == F11 || s == ShiftF11 || s == CtrlF11) alt = Key::Ext(AltF11);
        else if (s == F12 || s == ShiftF12 || s == CtrlF12) alt = Key::Ext(AltF12);
        else {
          for (Base nav : {Base::Up, Base::Down, Base::Left, Base::Right, Base::Home, Base::End,
                           Base::PgUp, Base::PgDn, Base::Ins, Base::Del}) {
            NavCodes n = NavOf(nav);
            if (s == n.plain || s == n.ctrl || s == n.alt) alt = Key::Ext(n.alt);
          }
          if (!alt) alt = k;
        }
      } else {
        // Shift+cursor keys came as keypad digits; Alt with them is Alt with the arrow.
        switch (k.code) {
          case '8': alt = Key::Ext(NavOf(Base::Up).alt); break;
          case '2': alt = Key::Ext(NavOf(Base::Down).alt); break;
          case '4': alt = Key::Ext(NavOf(Base::Left).alt); break;
          case '6': alt = Key::Ext(NavOf(Base::Right).alt); break;
          default: alt = AltOf(k); break;
        }
      }
    } else {
      alt = AltOf(rest.event.key);
    }
    return KeyOrUnknown(b, rest.length + 1, alt);
  }
  if (rest.event.kind != InputEvent::Kind::Key && b[1] != kEsc)
    return Done(b, rest.length + 1, InputEvent::Kind::Unknown);
  return Done(b, 1, InputEvent::Kind::Key, Key::Char(keychar::Esc));
}

int FunctionNumber(const Key& k) {
  if (!k.extended) {
    if (k.code >= '1' && k.code <= '9') return k.code - '0';
    if (k.code == '0') return 10;
    return 0;
  }
  for (int base : {scan::F1, scan::ShiftF1, scan::CtrlF1, scan::AltF1})
    if (k.code >= base && k.code < base + 10) return k.code - base + 1;
  return 0;
}

}  // namespace

void KeyDecoder::Add(unsigned char byte) {
  buffer_ += static_cast<char>(byte);
  waited_ = 0;
  Drain(false);
}

void KeyDecoder::Timeout(int elapsedMs) {
  if (buffer_.empty()) return;
  waited_ += elapsedMs;
  if (waited_ < escapeMs_) return;
  waited_ = 0;
  Drain(true);
}

void KeyDecoder::Drain(bool flush) {
  while (!buffer_.empty()) {
    Parsed p = Parse(buffer_, Ctx{flush, latin1Meta_});
    if (!p.complete) return;
    if (p.length == 0 || p.length > buffer_.size()) p.length = buffer_.size();  // never stall
    buffer_.erase(0, p.length);
    Emit(std::move(p.event));
  }
}

void KeyDecoder::Emit(InputEvent event) {
  if (event.kind != InputEvent::Kind::Key) {
    events_.push_back(std::move(event));
    return;
  }
  Key& k = event.key;
  if (k.extended && (k.code == F11 || k.code == F12)) {
    // F11 steps Ctrl, Alt, off; F12 steps Alt, Ctrl, off: either key reaches both.
    const Sticky first = k.code == F11 ? Sticky::Ctrl : Sticky::Alt;
    const Sticky second = k.code == F11 ? Sticky::Alt : Sticky::Ctrl;
    sticky_ = sticky_ == Sticky::None ? first : sticky_ == first ? second : Sticky::None;
    event.kind = InputEvent::Kind::Prefix;
    event.text = sticky_ == Sticky::Ctrl ? "Ctrl" : sticky_ == Sticky::Alt ? "Alt" : "";
    events_.push_back(std::move(event));
    return;
  }
  if (sticky_ != Sticky::None) {
    if (int n = FunctionNumber(k)) {
      k = Key::Ext(sticky_ == Sticky::Ctrl ? scan::CtrlFn(n) : scan::AltFn(n));
    } else if (sticky_ == Sticky::Alt && !k.extended) {
      if (auto alt = AltOf(k)) k = *alt;
    }
    sticky_ = Sticky::None;
  }
  events_.push_back(std::move(event));
}

std::optional<InputEvent> KeyDecoder::Next() {
  if (events_.empty()) return std::nullopt;
  InputEvent e = std::move(events_.front());
  events_.pop_front();
  return e;
}

bool AnnouncesSixel(std::string_view params) {
  int value = -1;
  for (std::size_t i = 0; i <= params.size(); ++i) {
    if (i == params.size() || params[i] == ';') {
      if (value == 4) return true;
      value = -1;
    } else if (params[i] >= '0' && params[i] <= '9' && value != -2) {
      value = (value < 0 ? 0 : value * 10) + (params[i] - '0');
      if (value > 100000) value = 100000;
    } else {
      value = -2;
    }
  }
  return false;
}

}  // namespace velgra::terminal
