#pragma once
// SDL key events to PC keys, with no SDL: the codes below are SDL2's own values, so the glue
// hands event fields over as they are and this part can be tested without a display.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace velgra::window {

namespace sdlk {
// Keycodes of printable keys are their ASCII characters; the others are scan codes | 1 << 30.
constexpr std::int32_t FromScan(int scancode) { return scancode | (1 << 30); }
inline constexpr std::int32_t Return = '\r', Escape = 27, Backspace = 8, Tab = 9, Space = ' ';
inline constexpr std::int32_t F1 = FromScan(58), F10 = FromScan(67), F11 = FromScan(68),
                              F12 = FromScan(69);  // F2..F9 lie between
inline constexpr std::int32_t Insert = FromScan(73), Home = FromScan(74), PageUp = FromScan(75),
                              Delete = 127, End = FromScan(77), PageDown = FromScan(78),
                              Right = FromScan(79), Left = FromScan(80), Down = FromScan(81),
                              Up = FromScan(82);
inline constexpr std::int32_t KpEnter = FromScan(88), Kp1 = FromScan(89), Kp9 = FromScan(97),
                              Kp0 = FromScan(98), KpPeriod = FromScan(99);  // Kp2..Kp8 between
inline constexpr std::int32_t LCtrl = FromScan(224), LShift = FromScan(225), LAlt = FromScan(226),
                              RCtrl = FromScan(228), RShift = FromScan(229), RAlt = FromScan(230);
}  // namespace sdlk

namespace kmod {
inline constexpr std::uint16_t LShift = 0x0001, RShift = 0x0002, LCtrl = 0x0040, RCtrl = 0x0080,
                               LAlt = 0x0100, RAlt = 0x0200, Num = 0x1000, Mode = 0x4000;
inline constexpr std::uint16_t Shift = LShift | RShift, Ctrl = LCtrl | RCtrl, Alt = LAlt | RAlt;
}  // namespace kmod

struct KeyDown {
  std::int32_t sym = 0;   // SDL_Keycode
  std::uint16_t mod = 0;  // SDL_Keymod
};

// The key a key press gives by itself, or nothing when the key is ordinary text (which comes as a
// text event) or a key the program has no use for. Alt (not AltGr) and Ctrl with a letter, digit
// or punctuation give their PC keys here; the text event that may follow them is to be dropped.
std::optional<Key> KeyOfPress(KeyDown down);
// Whether the key press gave a key that a following text event would repeat.
bool PressConsumesText(KeyDown down);
// The keys of a text event (UTF-8): each character in CP437, those it lacks left out.
std::vector<Key> KeysOfText(std::string_view utf8);
// Ctrl and Alt held together (either one pressed while the other is down): the way out of the
// keyboard grab.
bool ReleasesGrab(KeyDown down);

}  // namespace velgra::window
