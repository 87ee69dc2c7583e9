// velgra --window on a virtual X display (Xvfb): keys sent with xdotool, the screen read back
// with xwd, and both compared with the key-script snapshots of the same session, pixel for pixel.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/headless/headless.h"
#include "platform/terminal/key_test_screen.h"
#include "platform/graphics_screen.h"
#include "platform/window/key_map.h"
#include "platform/window/square_wave.h"
#include "shell/display_setup.h"
#include "shell/music.h"
#include "support/png_decode.h"

#ifdef VELGRA_HAVE_X11
#include <X11/Xlib.h>
#undef Status  // Xlib's macros, against names of the program's own
#undef None
#endif

namespace velgra::window {
namespace {

#ifdef VELGRA_BINARY
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;  // matches nothing
    return rgb[static_cast<std::size_t>(y) * width + x];
  }
};

// A binary PPM as xwdtopnm writes it (8 or 16 bits a sample).
Image ReadPpm(const std::string& bytes) {
  Image im;
  std::istringstream in(bytes);
  std::string magic;
  int maxval = 0;
  in >> magic >> im.width >> im.height >> maxval;
  in.get();
  if (magic != "P6" || (maxval != 255 && maxval != 65535) || im.width <= 0 || im.height <= 0)
    return Image{};
  const int size = maxval == 255 ? 1 : 2;
  im.rgb.resize(static_cast<std::size_t>(im.width) * im.height);
  for (std::uint32_t& p : im.rgb) {
    unsigned char c[6] = {0, 0, 0, 0, 0, 0};
    in.read(reinterpret_cast<char*>(c), 3 * size);
    // A 16-bit sample of an 8-bit colour is that byte twice over; its high byte is the colour.
    p = std::uint32_t{c[0]} << 16 | std::uint32_t{c[size]} << 8 | c[2 * size];
  }
  return im;
}

// The text screen of a snapshot as the window draws it: 8x19 cells, the screen font, PC colours.
Image RenderText(const std::string& txt, const std::string& attr, int* badLines) {
  Image im{640, 475, std::vector<std::uint32_t>(640 * 475)};
  const BitmapFont& font = FontForCell(19);
  std::istringstream t(txt), a(attr);
  std::string tl, al;
  *badLines = 0;
  for (int r = 0; r < 25 && std::getline(t, tl) && std::getline(a, al); ++r) {
    std::vector<Key> cells = KeysOfText(tl);
    if (cells.size() != 80 || al.size() != 160) {
      ++*badLines;
      continue;
    }
    for (int c = 0; c < 80; ++c) {
      const int at = std::stoi(al.substr(c * 2, 2), nullptr, 16);
      const std::uint32_t fg = PcColour(at & 15), bg = PcColour(at >> 4);
      const std::uint8_t* glyph = font.Glyph(static_cast<std::uint8_t>(cells[c].code));
      for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 8; ++x)
          im.rgb[(r * 19 + y) * 640 + c * 8 + x] = (glyph[y] & (0x80 >> x)) ? fg : bg;
    }
  }
  return im;
}

class WindowOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "xwdtopnm"})
      if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
    char pattern[] = "/tmp/velgra-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // Nothing of it holds the test's output open, and it cannot outlive a test that dies.
    Sh("timeout 300 Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>'" + dir_ +
       "/dpy' </dev/null >/dev/null 2>&1 & echo $! >'" + dir_ + "/xvfb.pid'");
    for (int i = 0; i < 100 && display_.empty(); ++i) {
      usleep(100000);
      std::string n = Slurp(dir_ + "/dpy");
      if (!n.empty() && n.back() == '\n') display_ = ":" + n.substr(0, n.size() - 1);
    }
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
  }
  void TearDown() override {
    for (const char* pid : {"/velgra.pid", "/xvfb.pid"}) {
      std::string p = Slurp(dir_ + pid);
      if (!p.empty()) kill(std::stoi(p), SIGTERM);
    }
    if (!dir_.empty()) Sh("rm -rf '" + dir_ + "'");
  }
  int Sh(const std::string& command) { return std::system(command.c_str()); }
  // velgra with these words in the background, its sound (if any) to audio.raw, its exit status
  // to the file status once it ends. In a sanitizer build, what SDL's libraries keep to the end
  // (some of it in libraries SDL has unloaded again, so no suppression can name them) would
  // change the status: leaks are not looked for here.
  void Start(const std::string& words, const std::string& environment = "") {
    // SIGINT as a program started from a terminal has it, not ignored as a shell's background job.
    Sh("(cd '" + dir_ + "' && rm -f status && { env --default-signal=INT " + environment + " " +
       X("HOME='" + dir_ + "' LSAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk " +
         "SDL_DISKAUDIOFILE='" + dir_ + "/audio.raw' '" VELGRA_BINARY "' " + words +
         " </dev/null >out 2>&1 & echo $! >velgra.pid; wait $!; echo $? >status; }) >/dev/null 2>&1 &"));
    for (int i = 0; i < 50 && Slurp(dir_ + "/velgra.pid").empty(); ++i) usleep(20000);
  }
  // The exit status once velgra has ended (waiting up to 10 s), or -1.
  int Ended() {
    for (int i = 0; i < 100; ++i) {
      const std::string s = Slurp(dir_ + "/status");
      if (!s.empty() && s.back() == '\n') return std::stoi(s);
      usleep(100000);
    }
    return -1;
  }
  // Key script words as xdotool sends them: a key by its X name, a quoted text typed.
  void Press(const std::string& keys) {
    std::istringstream words(keys);
    for (std::string w; words >> w;) {
      std::string command;
      if (w.front() == '"') {
        command = "type '" + w.substr(1, w.size() - 2) + "'";
      } else {
        command = "key " + (w == "Enter" ? std::string("Return") : w == "Esc" ? "Escape" : w);
      }
      Sh(X("xdotool search --name '^VELGRA' " + command));
    }
  }
  std::string X(const std::string& command) {
    return "DISPLAY=" + display_ + " " + command;
  }
  // The window's picture and where the screen's image sits in it (scale 1 in a 1024x768 display).
  bool Shot(Image& screen, int& left, int& top, int imageW, int imageH) {
    if (Sh(X("xdotool search --name '^VELGRA' getwindowgeometry --shell >'" + dir_ +
             "/geo' 2>/dev/null")) != 0)
      return false;
    int x = 0, y = 0, w = 0, h = 0;
    std::istringstream geo(Slurp(dir_ + "/geo"));
    for (std::string line; std::getline(geo, line);) {
      if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
      if (line.rfind("WIDTH=", 0) == 0) w = std::stoi(line.substr(6));
      if (line.rfind("HEIGHT=", 0) == 0) h = std::stoi(line.substr(7));
    }
    if (Sh(X("xwd -root -silent | xwdtopnm 2>/dev/null >'" + dir_ + "/shot.ppm' 2>/dev/null")) != 0)
      return false;
    screen = ReadPpm(Slurp(dir_ + "/shot.ppm"));
    left = x + (w - imageW) / 2;
    top = y + (h - imageH) / 2;
    return screen.width > 0;
  }
  // Cells of 8x19 (or whole rows of pixels for a picture) where the window differs from want,
  // taken again until they agree or the tries run out.
  int Mismatches(const Image& want, int cellH, int tries) {
    int bad = -1;
    for (int i = 0; i < tries; ++i) {
      usleep(100000);
      Image screen;
      int left = 0, top = 0;
      if (!Shot(screen, left, top, want.width, want.height)) continue;
      bad = 0;
      for (int cy = 0; cy < want.height; cy += cellH)
        for (int cx = 0; cx < want.width; cx += 8) {
          bool same = true;
          for (int y = cy; y < std::min(cy + cellH, want.height) && same; ++y)
            for (int x = cx; x < cx + 8 && same; ++x)
              same = screen.At(left + x, top + y) == want.At(x, y);
          bad += !same;
        }
      if (bad <= 1) return bad;
    }
    return bad;
  }
  std::string dir_, display_;
};

TEST_F(WindowOnXvfb, ShowsTheGraphAndTheMenuAsTheKeyScriptSnapshots) {
  const std::string graph = std::string(VELGRA_SOURCE_DIR) + "/examples/decay.grf";
  std::ofstream(dir_ + "/keys") << "snap title snap graph Esc snap menu";
  ASSERT_EQ(Sh("cd '" + dir_ + "' && HOME='" + dir_ + "' '" VELGRA_BINARY "' '" + graph +
               "' --keys keys --snap . >/dev/null 2>&1") >> 8, 3);
  Decoded png = Decode([&] {
    std::string s = Slurp(dir_ + "/graph.png");
    return std::vector<std::uint8_t>(s.begin(), s.end());
  }());
  ASSERT_EQ(png.width, 640);
  Image graphWant{png.width, png.height, {}};
  for (std::uint8_t i : png.indices) graphWant.rgb.push_back(png.palette.at(i));
  int badLines = 0;
  Image menuWant = RenderText(Slurp(dir_ + "/menu.txt"), Slurp(dir_ + "/menu.attr"), &badLines);
  ASSERT_EQ(badLines, 0);

  Start("'" + graph + "' --window --quiet");
  // The title goes by itself; then the graph read from the file shows until a key.
  EXPECT_EQ(Mismatches(graphWant, 8, 150), 0) << "the graph screen differs (8x8 blocks; -1: no picture)";
  Sh(X("xdotool search --name '^VELGRA' key Escape"));
  // The menu's cursor may blink in one cell.
  const int menuBad = Mismatches(menuWant, 19, 50);
  EXPECT_TRUE(menuBad == 0 || menuBad == 1) << menuBad << " cells of the options menu differ";
  EXPECT_TRUE(Slurp(dir_ + "/audio.raw").empty()) << "--quiet opened the sound";
}

// One key script through the window and headless: at each of its snapshots the window shows what
// the headless run wrote (the title, the menu, the graph settings form as it is filled in, an empty
// graph, the data set form, the graph with the data set), the keys between them sent with xdotool.
TEST_F(WindowOnXvfb, AKeyScriptGivesTheHeadlessScreensAtEverySnapshot) {
  std::ofstream(dir_ + "/bars.dat") << "1(.2,.2) 2(10%,10%)\r\n2(-.1,.1), 4(-.5,.5)\r\n3 3\r\n";
  // Keys before each snapshot, in the key script's words; the title passes by itself.
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"", "title"},
      {"", "menu"},
      {"F5", "form"},
      {"Down Down Down Down Down Down Down \"0\" Down \"5\" Down \"1\" Down \"0\" Down \"6\" "
       "Down \"1\"", "filled"},
      {"F1", "axes"},
      {"Enter", "menu2"},
      {"F1 Down \"c\" Down Esc \"2%\" Down Esc \"0\" Down Esc \"bars.dat\" Down Esc \"+-xy\"",
       "dataform"},
      {"F1", "graph"},
      {"Enter", "menu3"},
  };
  std::string script;
  for (const auto& [keys, snap] : steps) script += keys + " snap " + snap + "\n";
  std::ofstream(dir_ + "/keys") << script;
  ASSERT_EQ(Sh("cd '" + dir_ + "' && mkdir snaps && HOME='" + dir_ + "' '" VELGRA_BINARY
               "' --keys keys --snap snaps >/dev/null 2>&1") >> 8, 3);

  Start("--window --quiet");
  for (const auto& [keys, snap] : steps) {
    Press(keys);
    const std::string base = dir_ + "/snaps/" + snap;
    const std::string png = Slurp(base + ".png");
    Image want;
    int cellH = 19;
    if (!png.empty()) {
      Decoded d = Decode(std::vector<std::uint8_t>(png.begin(), png.end()));
      want = Image{d.width, d.height, {}};
      for (std::uint8_t i : d.indices) want.rgb.push_back(d.palette.at(i));
      cellH = 8;
    } else {
      int badLines = 0;
      want = RenderText(Slurp(base + ".txt"), Slurp(base + ".attr"), &badLines);
      ASSERT_EQ(badLines, 0) << snap;
    }
    // A text screen's cursor may blink in one cell.
    const int bad = Mismatches(want, cellH, 50);
    ASSERT_TRUE(bad == 0 || (bad == 1 && png.empty())) << bad << " blocks differ at " << snap;
  }
}

#ifdef VELGRA_HAVE_X11
// What a window manager sends when the user closes a window: WM_DELETE_WINDOW to the top-level
// window named VELGRA (with no window manager, a child of the root).
bool AskToClose(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  bool sent = false;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n && !sent; ++i) {
      char* name = nullptr;
      if (XFetchName(x, children[i], &name) && name && std::strncmp(name, "VELGRA", 6) == 0) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = children[i];
        e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        sent = XSendEvent(x, children[i], False, NoEventMask, &e) != 0;
      }
      if (name) XFree(name);
    }
    if (children) XFree(children);
  }
  XCloseDisplay(x);
  return sent;
}

// The window closed by the user, or SIGHUP, SIGTERM or SIGINT from outside, with a graph never
// saved at the options menu: the program ends, keeps the graph and says where, as on a terminal.
TEST_F(WindowOnXvfb, ClosedOrSignalledWithAnUnsavedGraphKeepsIt) {
  const std::string keys = "F5 Down Down Down Down Down Down Down \"0\" Down \"5\" Down \"1\" Down "
                           "\"0\" Down \"6\" Down \"1\" F1 Enter";
  std::ofstream(dir_ + "/keys") << "snap title snap menu " << keys << " snap unsaved";
  ASSERT_EQ(Sh("cd '" + dir_ + "' && mkdir snaps && HOME='" + dir_ + "' '" VELGRA_BINARY
               "' --keys keys --snap snaps >/dev/null 2>&1") >> 8, 3);
  int badLines = 0;
  Image menu = RenderText(Slurp(dir_ + "/snaps/unsaved.txt"), Slurp(dir_ + "/snaps/unsaved.attr"),
                          &badLines);
  ASSERT_EQ(badLines, 0);
  const struct {
    const char* how;
    int signal;  // 0: closed as the window manager does
    int status;
  } cases[] = {{"closed", 0, 129}, {"SIGHUP", SIGHUP, 129}, {"SIGTERM", SIGTERM, 143},
               {"SIGINT", SIGINT, 130}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Sh("rm -f '" + dir_ + "'/VELGRA.save*");
    Start("--window --quiet");
    Sh(X("xdotool search --sync --name '^VELGRA' >/dev/null"));
    const int title = Mismatches(RenderText(Slurp(dir_ + "/snaps/title.txt"),
                                            Slurp(dir_ + "/snaps/title.attr"), &badLines), 19, 50);
    ASSERT_LE(title, 1) << "no title";
    Sh(X("xdotool search --name '^VELGRA' key Return"));  // the menu at once
    Press(keys);
    const int bad = Mismatches(menu, 19, 50);
    ASSERT_TRUE(bad == 0 || bad == 1) << "not at the menu: " << bad;
    if (c.signal)
      kill(std::stoi(Slurp(dir_ + "/velgra.pid")), c.signal);
    else
      ASSERT_TRUE(AskToClose(display_));
    EXPECT_EQ(Ended(), c.status) << Slurp(dir_ + "/out");
    const std::string said = Slurp(dir_ + "/out");
    EXPECT_NE(said.find("the unsaved graph is in VELGRA.save.GRF"), std::string::npos) << said;
    EXPECT_EQ(said.find("the window was closed;") != std::string::npos, c.signal == 0) << said;
    // The axes as the form set them: x 0 to 5, y 0 to 6.
    EXPECT_NE(Slurp(dir_ + "/VELGRA.save.GRF").find("\"0\",\"5\",\"0\",\"6\""), std::string::npos)
        << "no graph kept";
  }
}

// Closed while the title tune plays: the rest of the tune is dropped, not played to its end first.
TEST_F(WindowOnXvfb, ClosedDuringTheTitleTuneEndsWithoutIt) {
  const std::size_t tune = SquareWave(ParseMusic(TitleTune), 44100).size();
  Start("QWD --window");
  std::size_t heard = 0;
  for (int i = 0; i < 100 && heard == 0; ++i) {
    usleep(50000);
    const std::string raw = Slurp(dir_ + "/audio.raw");
    for (std::size_t j = 0; j + 1 < raw.size() && heard == 0; j += 2) heard = raw[j] || raw[j + 1];
  }
  ASSERT_TRUE(heard) << "the tune did not start";
  ASSERT_TRUE(AskToClose(display_));
  EXPECT_EQ(Ended(), 129) << Slurp(dir_ + "/out");
  EXPECT_LT(Slurp(dir_ + "/audio.raw").size() / 2, tune / 2) << "the tune played on";
}
#endif

// F8 runs the shell in $TERMINAL (here a script that notes its arguments) and waits for it; a
// terminal that cannot be started is named on the screen.
TEST_F(WindowOnXvfb, F8RunsTheShellInTheTerminalEmulator) {
  std::ofstream(dir_ + "/keys") << "snap title snap menu";
  ASSERT_EQ(Sh("cd '" + dir_ + "' && HOME='" + dir_ + "' '" VELGRA_BINARY
               "' --keys keys --snap . >/dev/null 2>&1") >> 8, 3);
  int badLines = 0;
  Image menuWant = RenderText(Slurp(dir_ + "/menu.txt"), Slurp(dir_ + "/menu.attr"), &badLines);
  ASSERT_EQ(badLines, 0);
  std::ofstream(dir_ + "/term.sh") << "#!/bin/sh\necho \"$@\" >\"$(dirname \"$0\")/ran\"\n";
  ASSERT_EQ(Sh("chmod +x '" + dir_ + "/term.sh'"), 0);
  Start("--window --quiet", "TERMINAL='" + dir_ + "/term.sh' SHELL=/bin/sh");
  Sh(X("xdotool search --sync --name '^VELGRA' key Return"));  // past the title
  const int before = Mismatches(menuWant, 19, 50);
  ASSERT_TRUE(before == 0 || before == 1) << "no menu before F8: " << before;
  Sh(X("xdotool search --name '^VELGRA' key F8"));
  for (int i = 0; i < 50 && Slurp(dir_ + "/ran").empty(); ++i) usleep(100000);
  EXPECT_EQ(Slurp(dir_ + "/ran"), "-e /bin/sh\n");
  const int bad = Mismatches(menuWant, 19, 50);
  EXPECT_TRUE(bad == 0 || bad == 1) << "the menu is not back after the shell: " << bad;
}

// The key test in the window logs the keys as the terminal's key test screen does, and three
// Esc leave it.
TEST_F(WindowOnXvfb, KeyTestShowsTheDecodedKeys) {
  terminal::KeyTestScreen screen("in a window (SDL2)");
  for (Key k : {Key::Ext(scan::F1), Key::Ext(scan::AltFn(2)), Key::Char('8'),
                Key::Ext(scan::CtrlFn(7)), Key::Ext(scan::AltM), Key::Char('x')}) {
    terminal::InputEvent e;
    e.key = k;
    screen.Take(e);
  }
  TextScreen text;
  screen.Draw(text);
  int badLines = 0;
  Image want = RenderText(headless::TextSnapshot(text), headless::AttrSnapshot(text), &badLines);
  ASSERT_EQ(badLines, 0);
  Start("--window --key-test");
  Sh(X("xdotool search --sync --name '^VELGRA' key F1 alt+F2 shift+Up ctrl+F7 alt+m x"));
  const int bad = Mismatches(want, 19, 50);
  EXPECT_TRUE(bad == 0 || bad == 1) << bad << " cells of the key test differ";
  Sh(X("xdotool search --name '^VELGRA' key Escape Escape Escape"));
  const pid_t pid = std::stoi(Slurp(dir_ + "/velgra.pid"));
  bool ended = false;
  for (int i = 0; i < 100 && !ended; ++i) {
    usleep(100000);
    ended = kill(pid, 0) != 0;
  }
  EXPECT_TRUE(ended) << "three Esc did not leave the key test";
}

// SDL's disk driver writes what the speaker would play: the site's title tune, sample for sample,
// between the silence before and after it.
TEST_F(WindowOnXvfb, PlaysTheTitleTuneAsSquareWaves) {
  std::vector<std::int16_t> want = SquareWave(ParseMusic(TitleTune), 44100);
  while (!want.empty() && want.back() == 0) want.pop_back();
  ASSERT_GT(want.size(), 44100u);
  Start("QWD --window");
  std::vector<std::int16_t> got;
  for (int i = 0; i < 200; ++i) {  // the driver writes as fast as the sound plays
    usleep(100000);
    std::string raw = Slurp(dir_ + "/audio.raw");
    got.assign(raw.size() / 2, 0);
    if (!got.empty()) std::memcpy(got.data(), raw.data(), got.size() * 2);
    std::size_t start = 0;
    while (start < got.size() && got[start] == 0) ++start;
    if (got.size() - start >= want.size() + 44100) {
      got.erase(got.begin(), got.begin() + static_cast<long>(start));
      break;
    }
  }
  ASSERT_GE(got.size(), want.size() + 44100) << "the tune did not come";
  EXPECT_TRUE(std::equal(want.begin(), want.end(), got.begin())) << "not the tune's samples";
  for (std::size_t i = want.size(); i < got.size(); ++i)
    ASSERT_EQ(got[i], 0) << "sound after the tune, sample " << i;
}
#endif

}  // namespace
}  // namespace velgra::window
