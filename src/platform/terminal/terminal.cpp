// The only file that sees curses.h: ncursesw draws the text screen and the cell pictures; keys are
// read as raw bytes and decoded by KeyDecoder; sixel and kitty pictures are written directly.
// Signals, the colour tables and the key-test screen live in files of their own.
#define NCURSES_NOMACROS
#ifndef NCURSES_WIDECHAR
// Must be set before curses.h is read: the wide-character calls that PutCell needs, setcchar and
// mvadd_wch among them, are declared only then.
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/cp437_narrow.h"
#include "base/runtime_error.h"
#include "platform/terminal/graph_render.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_test_screen.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_signals.h"

namespace velgra::terminal {
namespace {

std::string Capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  // tigetstr answers null for a capability the terminal lacks and -1 for a name that is no string
  // capability. Both become an empty string, so callers need only test empty() or append the
  // result.
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  // substr stops at the end of s, so a text shorter than the prefix simply compares unequal.
  return s.substr(0, prefix.size()) == prefix;
}

// The spellings are those ParseGraphView accepts; Start hands them on through VELGRA_GRAPH.
const char* ViewName(GraphView v) {
  switch (v) {
    case GraphView::Auto: return "auto";
    case GraphView::Braille: return "braille";
    case GraphView::Quadrant: return "quadrant";
    case GraphView::Sixel: return "sixel";
    case GraphView::Kitty: return "kitty";
  }
  return "?";
}

// ---------------------------------------------------------------------------------------------
// The terminal session: set up in the constructor, restored in the destructor.

class Terminal {
 public:
  // Neither screen is owned, and both must outlive this object. graphics is null in the key test,
  // where Present then shows the text screen only.
  Terminal(const Options& options, TextScreen* text, GraphicsScreen* graphics);
  ~Terminal();
  // Asks the terminal what it can show; may read input, so it runs once the object stands.
  void Start();
  // The destructor deletes the curses screen and closes the pipe, so a copy would release both
  // twice.
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Shows the screens if anything changed. While the text screen shows and the terminal is
  // smaller than 80x25 it waits, with a message, until it is large enough.
  void Present();
  // Reads input until an event is waiting, a resize happened or timeoutMs passed (-1: no limit).
  void Pump(int timeoutMs);
  std::optional<Key> TakeKey();
  std::optional<InputEvent> TakeEvent();
  void DropEvents() { events_.clear(); }

  void Suspend();
  void Resume();
  void Bell() { beep(); }
  bool HasColour() const { return mode_ != ColourMode::None; }
  GraphView View() const { return view_; }
  std::string Describe() const;

 private:
  void SetUpColours();
  void ProbeDeviceAttributes();
  // A resize or a return from a stop since the last call: the screen is repainted next time.
  bool HandleSignals();
  void UpdateSize();
  bool TooSmall() const { return rows_ < TextScreen::Rows || cols_ < TextScreen::Cols; }
  void ShowTooSmall();
  void PresentText();
  void PresentGraph();
  void LeaveGraph();
  void PutCell(int row, int col, char32_t ch, int fg, int bg);
  void SetCursor(bool visible, bool insert);
  void WriteStart();
  std::string EndSequences() const;
  double CellAspect() const;

  TextScreen* text_;
  GraphicsScreen* graphics_;
  SCREEN* screen_ = nullptr;
  std::string oldLocale_;
  std::string term_;
  bool utf8_ = true;  // else one ASCII or line-drawing character a cell
  // May stay Auto after the constructor; once Start has returned it names a real view.
  GraphView view_;
  ColourMode mode_ = ColourMode::None;
  KeyDecoder decoder_;
  // Events decoded but not yet taken, oldest first. Pump does not wait while this holds anything.
  std::deque<InputEvent> events_;
  // Pump polls the read end together with the input, so a byte written to the other end, published
  // as gSignals.wakeFd, ends even a wait without limit.
  int wakePipe_[2] = {-1, -1};
  SignalHandlers signals_;

  // Size in character cells and in pixels. The pixel sizes stay 0 on a terminal that does not
  // report them, so code dividing by or scaling with them tests for that first.
  int rows_ = 0, cols_ = 0, xPixels_ = 0, yPixels_ = 0;
  bool metaMode_ = false;      // we switched xterm's metaSendsEscape on
  bool cursorShapes_ = false;  // the terminal takes DECSCUSR
  bool hasAltScreen_ = false;

  // What the terminal shows now.
  bool dirty_ = true;
  bool showingGraph_ = false;
  // Versions of the screens at their last drawing; Present compares them to skip work when nothing
  // changed.
  std::uint64_t textVersion_ = 0, graphVersion_ = 0;
  Palette shownPalette_{};
  // -1 stands for unknown and equals no wanted state, which forces the next SetCursor to send its
  // sequences.
  int cursorState_ = -1;  // 0 hidden, 1 overwrite, 2 insert
  int cursorRow_ = -1, cursorCol_ = -1;
};

Terminal::Terminal(const Options& options, TextScreen* text, GraphicsScreen* graphics)
    : text_(text), graphics_(graphics), view_(options.view) {
  // The signal state is one global, so two sessions cannot stand at the same time.
  if (gSignals.active) throw std::logic_error("the terminal is already in use");
  const char* termEnv = std::getenv("TERM");
  term_ = termEnv ? termEnv : "";

  // The user's character type decides what the terminal is sent: UTF-8, or else ASCII and the
  // terminal's line-drawing characters. Numbers keep the C locale.
  if (const char* l = std::setlocale(LC_CTYPE, nullptr)) oldLocale_ = l;
  // Has to come before newterm, because ncurses takes the character encoding of its output from
  // the locale.
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  // Runs before newterm, since ncurses installs signal handlers of its own there.
  signals_.Save();

  // A terminal type without a terminfo entry here (xterm-kitty often) still speaks xterm.
  for (const char* name : {term_.c_str(), "xterm-256color", "xterm", "vt100"}) {
    // An unset TERM gives an empty name, which goes straight on to xterm-256color.
    if (!*name) continue;
    screen_ = newterm(name, stdout, stdin);
    if (screen_) break;
  }
  if (!screen_) {
    // A constructor that throws gets no destructor call, so each failing way out puts the locale
    // back itself.
    std::setlocale(LC_CTYPE, oldLocale_.c_str());
    throw std::runtime_error("cannot use this terminal (TERM=" + term_ + ")");
  }
  set_term(screen_);
  if (Capability("cup").empty()) {
    // Menus and forms are drawn at fixed places: a terminal that cannot go there shows nothing.
    endwin();
    delscreen(screen_);
    std::setlocale(LC_CTYPE, oldLocale_.c_str());
    throw std::runtime_error("this terminal cannot move the cursor (TERM=" + term_ +
                             "); VELGRA needs one that can, such as xterm");
  }
  // Raw mode turns off the terminal driver's signal keys: Ctrl-C arrives as byte 3 and is handled
  // as a key.
  raw();
  noecho();
  nonl();
  // Curses never reads the keys here, so it must not switch the keypad into another mode and
  // change the sequences KeyDecoder gets.
  keypad(stdscr, FALSE);
  // Otherwise curses looks for waiting input during a refresh and may put off the rest of the
  // drawing when keys are typed ahead.
  typeahead(-1);
  SetUpColours();
  hasAltScreen_ = !Capability("smcup").empty();

  if (pipe(wakePipe_) == 0) {
    for (int fd : wakePipe_) {
      // Non-blocking at both ends: the draining loop in Pump stops when the pipe is empty, and a
      // full pipe cannot hold up a writer. The close-on-exec flag below keeps the pipe out of
      // programs started from here.
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    gSignals.wakeFd = wakePipe_[1];
  }

  // These tests use the TERM of the user, not the entry newterm settled on, so xterm-kitty counts
  // as an xterm even when a fallback entry was loaded.
  metaMode_ = StartsWith(term_, "xterm");
  cursorShapes_ = StartsWith(term_, "xterm") || StartsWith(term_, "tmux") ||
                  StartsWith(term_, "rxvt") || StartsWith(term_, "foot") ||
                  StartsWith(term_, "alacritty");
  if (view_ == GraphView::Auto && term_ == "xterm-kitty") view_ = GraphView::Kitty;

  // Built after view_, cursorShapes_ and metaMode_ are settled, because EndSequences reads all
  // three, and ahead of need, because a signal handler must not allocate memory. Start can still
  // turn Auto into Sixel or Braille, but neither adds anything to this string.
  std::string restore = EndSequences() + Capability("sgr0") + Capability("cnorm") +
                        Capability("rmcup");
  signals_.Install(restore);

  WriteStart();
  UpdateSize();
}

void Terminal::Start() {
  // Pump runs inside the probe and can throw EndSignal or ProgramExit, so callers keep Start
  // within the try block that handles these.
  if (view_ == GraphView::Auto) ProbeDeviceAttributes();
  // Still Auto here means no answer came in time or the answer announced no sixel.
  if (view_ == GraphView::Auto) view_ = GraphView::Braille;
  // printgl's preview (F9) shows its picture the same way.
  ::setenv("VELGRA_GRAPH", ViewName(view_), 1);
}

Terminal::~Terminal() {
  // After Suspend the terminal is already handed back; only the curses screen, the signals, the
  // pipe and the locale are left to release.
  if (!gSignals.suspended) {
    if (showingGraph_ && view_ == GraphView::Kitty) WriteRaw(gSignals.outFd, KittyDeleteAll());
    if (!hasAltScreen_) {
      // Nothing of ours stays on a terminal that has no screen of its own to leave.
      bkgdset(' ' | A_NORMAL);
      ::erase();
      ::refresh();
    }
    WriteRaw(gSignals.outFd, EndSequences());
    curs_set(1);
    endwin();
  }
  delscreen(screen_);
  // Comes before the pipe is closed, as gSignals.wakeFd was given its write end.
  signals_.Restore();
  for (int fd : wakePipe_)
    if (fd >= 0) close(fd);
  std::setlocale(LC_CTYPE, oldLocale_.c_str());
}

void Terminal::SetUpColours() {
  // COLORS and COLOR_PAIRS have values only after start_color, so the mode is worked out after
  // this line.
  const bool started = has_colors() && start_color() != ERR;
  mode_ = ColourModeFor(started, COLORS, COLOR_PAIRS);
  for (const ColourPair& p : ColourPairs(mode_)) init_pair(p.pair, p.fg, p.bg);
}

std::string Terminal::EndSequences() const {
  std::string s;
  if (view_ == GraphView::Kitty) s += KittyDeleteAll();
  if (cursorShapes_) s += "\x1b[0 q";
  // The r form brings back the setting that the s form saved in WriteStart, instead of forcing it
  // off for a user who had it on.
  if (metaMode_) s += "\x1b[?1036r";
  return s;
}

void Terminal::WriteStart() {
  std::string s;
  // xterm's Alt sends ESC and the key (instead of 8-bit meta) while VELGRA runs.
  if (metaMode_) s += "\x1b[?1036s\x1b[?1036h";
  // WriteRaw goes past curses and its buffer. Refreshing first sends what curses still holds, so
  // the two streams reach the terminal in order; the other raw writes made while drawing follow
  // the same rule.
  if (!s.empty()) {
    ::refresh();
    WriteRaw(gSignals.outFd, s);
  }
}

std::string Terminal::Describe() const {
  const char* colours = ColourModeName(mode_);
  return "TERM=" + (term_.empty() ? std::string("(unset)") : term_) + "  colours: " + colours +
         "  graph screen: " + ViewName(view_);
}

void Terminal::ProbeDeviceAttributes() {
  // Primary device attributes; a 4 in the answer means sixel graphics. Terminals that do not
  // answer cost the wait and no more.
  ::refresh();
  WriteRaw(gSignals.outFd, std::string("\x1b[c"));
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    // Only the answer is taken out of the queue. Keys typed during the probe stay there in order
    // for the program.
    for (auto it = events_.begin(); it != events_.end(); ++it) {
      if (it->kind == InputEvent::Kind::DeviceAttributes) {
        if (AnnouncesSixel(it->text)) view_ = GraphView::Sixel;
        events_.erase(it);
        return;
      }
    }
    int elapsed = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - start)
                                       .count());
    // The limit covers the whole probe, not each wait: after 30 ms the next Pump gets 70.
    if (elapsed >= 100) return;
    Pump(100 - elapsed);
  }
}

void Terminal::UpdateSize() {
  winsize ws{};
  // If the call fails or reports no cells, the size curses knows is used and the pixel sizes keep
  // their last values.
  if (ioctl(gSignals.outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    if (ws.ws_row != LINES || ws.ws_col != COLS) resizeterm(ws.ws_row, ws.ws_col);
    xPixels_ = ws.ws_xpixel;
    yPixels_ = ws.ws_ypixel;
  }
  rows_ = LINES;
  cols_ = COLS;
}

bool Terminal::HandleSignals() {
  if (!gSignals.resized && !gSignals.continued) return false;
  // The flags are cleared before the size is read. A signal arriving in between sets them again
  // and is seen next time; clearing afterwards would lose it.
  gSignals.resized = 0;
  gSignals.continued = 0;
  UpdateSize();
  // Makes the next refresh repaint everything, as what curses believes to be on the terminal may
  // no longer be there.
  clearok(curscr, TRUE);
  dirty_ = true;
  return true;
}

// Each round tests the signals first, then the queue, and only then waits. A pending end signal
// therefore wins over keys already queued, and leaves as an EndSignal exception.
void Terminal::Pump(int timeoutMs) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (gSignals.endSignal) throw EndSignal{gSignals.endSignal};
    if (HandleSignals() || !events_.empty()) return;
    int wait;
    if (decoder_.Pending()) {
      // An unfinished sequence, such as a lone ESC byte, sets its own short wait whatever the
      // caller asked for, so even Pump(0) can take that long.
      wait = KeyDecoder::kEscapeMs;
    } else if (timeoutMs < 0) {
      wait = -1;
    } else {
      auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();
      // Held at 0 because poll takes a negative time as no limit: 50 ms asked and 60 gone would
      // otherwise wait for ever.
      wait = static_cast<int>(std::max<long long>(0, timeoutMs - elapsed));
    }
    // Without a pipe only the first entry is polled, and revents of the second keeps its 0, so the
    // test below stays false.
    pollfd fds[2] = {{gSignals.inFd, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    const auto before = std::chrono::steady_clock::now();
    int r = poll(fds, wakePipe_[0] >= 0 ? 2 : 1, wait);
    if (r < 0) {
      // A signal cut the wait short; going round again tests its flag at the top.
      if (errno == EINTR) continue;
      throw RuntimeError(errc::DiskNotReady, std::string("reading the terminal: ") + std::strerror(errno));
    }
    if (r > 0 && (fds[1].revents & POLLIN)) {
      char drain[64];
      // Emptied completely, since one byte left behind would end every later poll at once.
      while (read(wakePipe_[0], drain, sizeof drain) > 0) {
      }
    }
    // Hang-up and error count as readable, so that the read below finds out the terminal is gone.
    if (r > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      unsigned char buf[4096];
      ssize_t n = read(gSignals.inFd, buf, sizeof buf);
      if (n > 0) {
        // One read may bring several keys or part of one. All complete events are queued; a
        // remainder stays in the decoder, and the next round either returns or waits for the rest.
        for (ssize_t i = 0; i < n; ++i) decoder_.Add(buf[i]);
        while (auto e = decoder_.Next()) events_.push_back(std::move(*e));
        continue;
      }
      if (n == 0 || (errno != EINTR && errno != EAGAIN)) throw ProgramExit{1};  // the terminal went away
      continue;
    }
    if (r == 0 && decoder_.Pending()) {
      auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - before)
                        .count();
      // The decoder learns how long it really waited, and at least 1 ms, so a wait rounded down to
      // 0 still moves it on.
      decoder_.Timeout(static_cast<int>(std::max<long long>(waited, 1)));
      while (auto e = decoder_.Next()) events_.push_back(std::move(*e));
      continue;
    }
    if (r == 0 && timeoutMs >= 0) {
      auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();
      // If the time is not quite up, the loop waits for the remainder.
      if (elapsed >= timeoutMs) return;
    }
  }
}

// Prefix, unknown and report events in front of the first key are thrown away here; TakeEvent
// hands out every kind, which the key test needs.
std::optional<Key> Terminal::TakeKey() {
  while (!events_.empty()) {
    InputEvent e = std::move(events_.front());
    events_.pop_front();
    if (e.kind == InputEvent::Kind::Key) return e.key;
  }
  return std::nullopt;
}

std::optional<InputEvent> Terminal::TakeEvent() {
  if (events_.empty()) return std::nullopt;
  InputEvent e = std::move(events_.front());
  events_.pop_front();
  return e;
}

double Terminal::CellAspect() const {
  // Width of a cell divided by its height: 800x600 pixels on 80x25 cells make 10 by 24, about
  // 0.42. Without pixel sizes a cell counts as twice as high as wide.
  if (xPixels_ > 0 && yPixels_ > 0 && cols_ > 0 && rows_ > 0)
    return (static_cast<double>(xPixels_) / cols_) / (static_cast<double>(yPixels_) / rows_);
  return 0.5;
}

void Terminal::PutCell(int row, int col, char32_t ch, int fg, int bg) {
  CellLook look = LookOf(mode_, fg, bg);
  // Sized for getcchar below, which may write CCHARW_MAX characters and the closing null.
  wchar_t wch[CCHARW_MAX + 1] = {look.blank ? L' ' : static_cast<wchar_t>(ch), L'\0'};
  cchar_t cc;
  attr_t attrs = (look.bold ? A_BOLD : A_NORMAL) | (look.reverse ? A_REVERSE : A_NORMAL);
  // Outside UTF-8 a character beyond plain ASCII goes through its PC code to a substitute: a
  // line-drawing character where there is one, else an ASCII one.
  if (!utf8_ && static_cast<char32_t>(wch[0]) > 0x7E) {
    const int code = UnicodeToCp437(ch);
    // Cell pictures outside the PC set: an empty braille cell stays empty, any other shows ink.
    const NarrowGlyph narrow = code >= 0 ? Cp437Narrow(static_cast<std::uint8_t>(code))
                                         : NarrowGlyph{ch == U'\u2800' ? ' ' : '#', 0};
    wch[0] = static_cast<wchar_t>(narrow.ascii);
    if (narrow.line) {
      attr_t lineAttrs = 0;
      short linePair = 0;
      // Curses marks its line characters with an attribute. It has to be merged into attrs, or the
      // terminal would show the letter that stands for the line; if the unpacking fails, the ASCII
      // substitute is used.
      if (getcchar(NCURSES_WACS(narrow.line), wch, &lineAttrs, &linePair, nullptr) == OK)
        attrs |= lineAttrs;
      else
        wch[0] = static_cast<wchar_t>(narrow.ascii);
    }
  }
  setcchar(&cc, wch, attrs, look.pair, nullptr);
  mvadd_wch(row, col, &cc);
}

void Terminal::SetCursor(bool visible, bool insert) {
  // The numbers are those curs_set takes: 0 invisible, 1 normal, 2 very visible.
  int state = visible ? (insert ? 2 : 1) : 0;
  if (state == cursorState_) return;
  cursorState_ = state;
  curs_set(state);
  if (cursorShapes_ && state) {
    ::refresh();
    // The PC cursor blinks: an underline to overwrite, a block to insert.
    WriteRaw(gSignals.outFd, std::string(state == 2 ? "\x1b[1 q" : "\x1b[3 q"));
  }
}

void Terminal::ShowTooSmall() {
  bkgdset(' ' | A_NORMAL);
  ::erase();
  std::vector<std::string> words;
  std::string text = "VELGRA needs a terminal of at least 80 columns and 25 rows. This one has " +
                     std::to_string(cols_) + " columns and " + std::to_string(rows_) +
                     " rows: please resize to at least 80x25. F10 or Ctrl-C leaves VELGRA.";
  std::string line;
  int row = 0;
  std::size_t pos = 0;
  // The last word sets pos one past the end of the text, which ends the loop; text that finds no
  // row left is not shown.
  while (pos <= text.size() && row < rows_) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    // The 1 is the space between words. At 20 columns "VELGRA needs a" is 14 long and "terminal"
    // would make it 23, so that word starts the next row.
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > cols_) {
      mvaddnstr(row++, 0, line.c_str(), cols_);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    pos = end + 1;
  }
  if (!line.empty() && row < rows_) mvaddnstr(row, 0, line.c_str(), cols_);
  curs_set(0);
  // The cursor was hidden without SetCursor, so the remembered state no longer holds.
  cursorState_ = -1;
  ::refresh();
}

void Terminal::LeaveGraph() {
  if (view_ == GraphView::Kitty) {
    ::refresh();
    WriteRaw(gSignals.outFd, KittyDeleteAll());
  }
  showingGraph_ = false;
  // Sixel and kitty pictures were written past curses, which takes those cells for blank; only a
  // full repaint is sure to bring the text back.
  clearok(curscr, TRUE);
  dirty_ = true;
}

void Terminal::Present() {
  // Comes first so that both ways of drawing use the current size and a resize marks the screen
  // for repainting.
  HandleSignals();
  if (graphics_ && graphics_->Showing())
    PresentGraph();
  else
    PresentText();
}

void Terminal::PresentText() {
  if (showingGraph_) LeaveGraph();
  if (TooSmall()) {
    while (TooSmall()) {
      ShowTooSmall();
      dirty_ = false;
      // Returns on a resize, with rows_ and cols_ already updated, or on input; either way the
      // message is wrapped anew if the terminal is still too small.
      Pump(-1);
      // Other keys typed at a screen nobody can see are dropped. Leaving goes the way of an
      // interrupt, so that an unsaved graph is kept.
      while (std::optional<Key> k = TakeKey())
        if (*k == Key::Ext(scan::F10) || *k == Key::Char(3)) throw EndSignal{SIGINT};
      HandleSignals();
    }
    // The message has overwritten the screen, so everything is drawn again even if the text did
    // not change.
    dirty_ = true;
  }
  if (!text_) return;
  const bool visible = text_->CursorVisible();
  const bool insert = text_->CursorEnd() - text_->CursorStart() > 1;
  // A larger terminal shows the screen in its middle.
  const int top = (rows_ - TextScreen::Rows) / 2, left = (cols_ - TextScreen::Cols) / 2;
  // Screen rows and columns count from 1, those of curses from 0. On 30 rows top is 2, so row 1
  // lands on curses row 2. A column beyond the last is held at the last.
  const int crow = top + text_->CursorRow() - 1;
  const int ccol = left + std::min(text_->CursorCol(), TextScreen::Cols) - 1;
  const int wantCursor = visible ? (insert ? 2 : 1) : 0;
  if (!dirty_ && text_->Version() == textVersion_ && wantCursor == cursorState_ &&
      crow == cursorRow_ && ccol == cursorCol_)
    return;
  if (dirty_) {
    bkgdset(' ' | A_NORMAL);
    ::erase();
  }
  // All cells are handed over each time; curses compares them with what is shown and sends only
  // the differences.
  for (int r = 1; r <= TextScreen::Rows; ++r)
    for (int c = 1; c <= TextScreen::Cols; ++c) {
      TextScreen::Cell cell = text_->At(r, c);
      char32_t ch = cell.ch == 0 ? U' ' : Cp437ToUnicode(cell.ch);
      // The low four bits are the foreground and the rest the background: 0x1F is 15 on 1.
      PutCell(top + r - 1, left + c - 1, ch, cell.attr & 15, cell.attr >> 4);
    }
  textVersion_ = text_->Version();
  dirty_ = false;
  cursorRow_ = crow;
  cursorCol_ = ccol;
  ::move(crow, ccol);
  ::refresh();
  SetCursor(visible, insert);
}

void Terminal::PresentGraph() {
  Palette palette;
  for (int i = 0; i < 16; ++i) palette[i] = graphics_->RgbOf(i);
  const bool entering = !showingGraph_;
  // A changed palette is reason enough to draw again, since the pixels hold colour numbers and
  // every view below looks them up in it.
  if (!entering && !dirty_ && graphics_->Version() == graphVersion_ && palette == shownPalette_) return;
  if (entering || dirty_) {
    bkgdset(' ' | A_NORMAL);
    ::erase();
  }
  // Recorded before drawing, because the sixel and kitty branches return on their own.
  showingGraph_ = true;
  dirty_ = false;
  graphVersion_ = graphics_->Version();
  shownPalette_ = palette;
  SetCursor(false, false);
  PixelView image{graphics_->Pixels().data(), graphics_->Width(), graphics_->Height()};
  constexpr double kScreenShape = 4.0 / 3.0;  // the PC screen, whatever the mode

  if (view_ == GraphView::Sixel) {
    double cellW = xPixels_ > 0 ? static_cast<double>(xPixels_) / cols_ : 0;
    double cellH = yPixels_ > 0 ? static_cast<double>(yPixels_) / rows_ : 0;
    // For a terminal that does not tell its pixel size: the image's own width at 4:3, so 640 wide
    // becomes 480 high, placed in the top left corner.
    Box box{0, 0, image.width, image.width * 3 / 4};
    int row = 0, col = 0;
    if (cellW > 0 && cellH > 0) {
      // Keep the last row free: an image reaching it would scroll the screen.
      box = FitBox(xPixels_, static_cast<int>((rows_ - 1) * cellH), 1.0, kScreenShape);
      if (box.width > 1000) {  // xterm's largest graphic by default
        // The height goes first, as it needs the old width: 1200x900 becomes 1000x750.
        box.height = box.height * 1000 / box.width;
        box.width = 1000;
      }
      // Half the spare pixels, turned into whole cells: 1200 pixels with a 1000 wide box and 10
      // pixel cells start at column 10.
      col = static_cast<int>((xPixels_ - box.width) / 2 / cellW);
      row = static_cast<int>(((rows_ - 1) * cellH - box.height) / 2 / cellH);
    }
    ::refresh();
    // Sent after the refresh above, so that the blanks curses writes do not land on the picture.
    // Cursor positions count from 1, hence the + 1.
    std::string out = "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
    out += EncodeSixel(image, palette, box.width, box.height);
    WriteRaw(gSignals.outFd, out);
    return;
  }
  if (view_ == GraphView::Kitty) {
    // This box is measured in cells, unlike the sixel one, which is in pixels.
    Box box = FitBox(cols_, rows_, CellAspect(), kScreenShape);
    // Smaller than the screen: reduce it here, keeping thin lines the terminal would drop.
    std::vector<std::uint8_t> reduced;
    // The box in pixels: 60 of 80 columns on 800 pixels are 600. Without a reported size it is 0
    // and the image goes out unreduced.
    const int w = xPixels_ > 0 ? xPixels_ * box.width / cols_ : 0;
    const int h = yPixels_ > 0 ? yPixels_ * box.height / rows_ : 0;
    if (w > 0 && h > 0 && (w < image.width || h < image.height)) {
      // Each direction is only ever reduced; one that already fits keeps its size.
      const int rw = std::min(w, image.width), rh = std::min(h, image.height);
      reduced = ScaleKeepingInk(image, palette, rw, rh);
      // image now points into reduced, which is declared outside this block to live until
      // EncodeKitty has read it.
      image = PixelView{reduced.data(), rw, rh};
    }
    ::refresh();
    std::string out = "\x1b[" + std::to_string(box.y + 1) + ";" + std::to_string(box.x + 1) + "H";
    out += EncodeKitty(image, palette, box.width, box.height);
    WriteRaw(gSignals.outFd, out);
    return;
  }
  std::array<std::uint8_t, 16> colourOf{};
  // Cells are drawn with the sixteen PC text colours, so each palette entry is replaced by its
  // nearest one.
  for (int i = 0; i < 16; ++i) colourOf[i] = static_cast<std::uint8_t>(NearestPcColour(palette[i]));
  Box box = FitBox(cols_, rows_, CellAspect(), kScreenShape);
  CellStyle style = view_ == GraphView::Quadrant ? CellStyle::Quadrant : CellStyle::Braille;
  std::vector<GraphCell> cells =
      RenderCellsWithText(image, graphics_->TextRuns(), colourOf, style, box.width, box.height);
  for (int r = 0; r < box.height; ++r)
    for (int c = 0; c < box.width; ++c) {
      // The cells lie row after row, box.width to a row.
      const GraphCell& cell = cells[static_cast<std::size_t>(r) * box.width + c];
      PutCell(box.y + r, box.x + c, cell.glyph, cell.fg, cell.bg);
    }
  ::refresh();
}

void Terminal::Suspend() {
  // Calls do not nest: a second Suspend does nothing, and one Resume ends the pause.
  if (gSignals.suspended) return;
  if (showingGraph_ && view_ == GraphView::Kitty) {
    ::refresh();
    WriteRaw(gSignals.outFd, KittyDeleteAll());
  }
  if (showingGraph_ && !hasAltScreen_) {
    // No screen of our own to leave: take the picture off before the shell writes over it.
    bkgdset(' ' | A_NORMAL);
    ::erase();
    clearok(curscr, TRUE);
  }
  dirty_ = true;
  ::refresh();
  WriteRaw(gSignals.outFd, EndSequences());
  // Saves the terminal modes in use now, raw input among them, for reset_prog_mode in Resume; it
  // has to run before endwin switches to the shell's modes.
  def_prog_mode();
  endwin();
  gSignals.suspended = 1;
}

void Terminal::Resume() {
  if (!gSignals.suspended) return;
  gSignals.suspended = 0;
  reset_prog_mode();
  WriteStart();
  UpdateSize();
  // Others may have written on the terminal meanwhile, so curses must not rely on its memory of
  // the screen.
  clearok(curscr, TRUE);
  ::refresh();
  cursorState_ = -1;
  dirty_ = true;
  Present();
}

// ---------------------------------------------------------------------------------------------
// The devices of the machine.

class TerminalKeyboard : public Keyboard {
 public:
  TerminalKeyboard(Terminal& t, Clock& clock) : t_(t), clock_(clock) {}

  std::optional<Key> Poll() override {
    t_.Present();
    t_.Pump(0);
    // The second call shows a resize that Pump has just noticed.
    t_.Present();
    return t_.TakeKey();
  }

  Key Wait() override {
    for (;;) {
      t_.Present();
      // Keys already queued are taken before any wait. Pump may also leave this loop by throwing
      // EndSignal, which is how an interrupt ends a program waiting for a key.
      if (auto k = t_.TakeKey()) return *k;
      t_.Pump(-1);
    }
  }

  std::optional<Key> WaitUntil(double deadline) override {
    for (;;) {
      t_.Present();
      if (auto k = t_.TakeKey()) return k;
      double left = deadline - clock_.Now();
      // The clock counts seconds since midnight. A deadline of 10 seen at 86395 gives -86385,
      // which becomes 15 seconds left; less than half a day behind counts as simply past.
      if (left < -43200) left += 86400;  // the deadline lies past midnight
      if (left <= 0) return std::nullopt;
      // Rounded up, so that a last fraction of a millisecond is waited for instead of spinning
      // with a timeout of 0.
      t_.Pump(static_cast<int>(std::ceil(left * 1000)));
    }
  }

  void Discard() override {
    t_.Pump(0);
    t_.DropEvents();
  }

 private:
  Terminal& t_;
  Clock& clock_;
};

class BellSound : public Sound {
 public:
  explicit BellSound(Terminal& t) : t_(t) {}
  void Beep() override { t_.Bell(); }
  void Play(const std::vector<Note>&) override {}  // a terminal has no tones

 private:
  Terminal& t_;
};

class TerminalFrontEnd : public FrontEnd {
 public:
  explicit TerminalFrontEnd(Terminal& t) : t_(t) {}
  // NO_COLOR (https://no-color.org) asks for what NOCO gives.
  DisplayInfo Display() override {
    const char* noColour = std::getenv("NO_COLOR");
    // NO_COLOR counts only when it is set to something; an empty value leaves colour on.
    return DisplayInfo{true, t_.HasColour() && !(noColour && *noColour), true};
  }
  void Suspend() override { t_.Suspend(); }
  void Resume() override { t_.Resume(); }
  void Present() override { t_.Present(); }
  bool Interactive() override { return true; }
  void Farewell(std::string_view text) override { farewell = text; }
  std::string farewell;  // printed once the terminal is restored

 private:
  Terminal& t_;
};

}  // namespace

std::optional<GraphView> ParseGraphView(std::string_view text) {
  if (text == "auto") return GraphView::Auto;
  if (text == "braille") return GraphView::Braille;
  if (text == "quadrant") return GraphView::Quadrant;
  if (text == "sixel") return GraphView::Sixel;
  if (text == "kitty") return GraphView::Kitty;
  return std::nullopt;
}

int RunOnTerminal(const Options& options, const std::function<int(Machine&)>& program) {
  TextScreen text;
  GraphicsScreen graphics;
  SystemClock clock;
  PosixOs os;
  // Declared after the screens it points to, and optional so that it can be ended by hand before
  // the farewell is printed.
  std::optional<Terminal> term;
  try {
    term.emplace(options, &text, &graphics);
  } catch (const std::runtime_error& e) {
    std::cerr << "velgra: " << e.what() << "\n";
    return 1;
  }
  TerminalKeyboard keyboard(*term, clock);
  BellSound sound(*term);
  TerminalFrontEnd front(*term);
  text.SetBeepHandler([&t = *term] { t.Bell(); });
  PosixSerialPorts ports;
  Machine machine{text, graphics, keyboard, clock, os, sound, front, ports};
  int status = 0;
  try {
    // Inside the try block because the probe can already meet an end signal or a lost terminal. An
    // exception of another type passes on, and unwinding then destroys term, which restores the
    // terminal.
    term->Start();
    status = program(machine);
  } catch (const ProgramExit& e) {
    status = e.status;
  } catch (const EndSignal& e) {
    // The shell's convention for a death by signal: SIGINT, number 2, gives 130.
    status = 128 + e.signal;
  }
  term.reset();  // back on the user's own screen
  if (!front.farewell.empty()) std::cout << front.farewell << '\n' << std::flush;
  return status;
}

int RunKeyTest(const Options& options) {
  TextScreen text;
  std::optional<Terminal> term;
  try {
    term.emplace(options, &text, nullptr);
  } catch (const std::runtime_error& e) {
    std::cerr << "velgra: " << e.what() << "\n";
    return 1;
  }
  try {
    term->Start();
    // Made after Start, when the graph view that Describe names is settled.
    KeyTestScreen screen(term->Describe());
    screen.Draw(text);
    for (;;) {
      term->Present();
      std::optional<InputEvent> e = term->TakeEvent();
      if (!e) {
        // Waits only once the queue is empty; a return without an event, as after a resize, goes
        // round to Present again.
        term->Pump(-1);
        continue;
      }
      // Returning destroys term, which gives the terminal back.
      if (screen.Take(*e)) return 0;
      screen.Draw(text);
    }
  } catch (const ProgramExit& e) {
    return e.status;
  } catch (const EndSignal& e) {
    return 128 + e.signal;
  }
}

}  // namespace velgra::terminal
