/*
 * Interprets HP-GL text and turns it into strokes in sheet units. Run takes commands from the
 * reader one by one; Execute handles the pen movements and ExecuteOther the rest. Lines pass
 * through Segment, which clips them and joins those that follow on into one stroke; points become
 * dots. Ink is stored in the Drawing or goes straight to a sink, in which case the Drawing keeps
 * just a two-point extent for each pen used. A change of pen, line type, window or rotation ends
 * the open stroke, because joining looks at position alone.
 */
#include "plotter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <numbers>

#include "hpgl_reader.h"
#include "stroke_font.h"

namespace printgl {
namespace {

struct Vec {
  double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
// Exact comparison is intended: Segment uses it to see whether a point was carried over unchanged
// or moved by clipping.
bool operator==(Vec a, Vec b) { return a.x == b.x && a.y == b.y; }

// Default P1 and P2 of the sheet in each rotation: a quarter inch in from the edges.
constexpr double kMargin = 254;
// A plot cannot hold more ink than this; a file that asks for more is treated as damaged rather
// than allowed to exhaust the memory.
constexpr std::size_t kMaxPoints = 100'000'000;

// The numbers in a plot: about the coordinates its moves put down, so the points of a large plot
// are stored without growing into twice their room. A plot below kCountFrom is not counted, as
// the pass costs more than it saves: it gets room for a number in every two bytes, address space
// that is never touched beyond what the points fill.
constexpr std::size_t kCountFrom = std::size_t{4} << 20;
// Counts the starts of runs of digits and points, so "12.5,-3" gives 2. The result is just a
// reservation; a wrong guess costs memory or a reallocation, not correctness.
std::size_t Numbers(std::string_view text) {
  if (text.size() < kCountFrom) return text.size() / 2;
  std::size_t n = 0;
  unsigned inNumber = 0;
  for (const char c : text) {
    const unsigned part = (static_cast<unsigned char>(c - '0') < 10) | (c == '.');
    // Adds 1 on the first character of a run alone: part is 1 there and inNumber still 0.
    n += part & ~inNumber;
    inNumber = part;
  }
  // Two coordinates for each point that Stored lets through.
  return std::min(n, 2 * kMaxPoints);
}

// Commands that change nothing a converter can show; they are accepted without a warning.
bool IsQuietCommand(const Command& c) {
  return c.Is("VS") || c.Is("CS") || c.Is("CA") || c.Is("SS") || c.Is("SA") || c.Is("DT");
}

// The state of the plotter while one plot runs. Positions, P1, P2 and the window are kept in the
// plot's own, unrotated plotter units; Sheet turns a point only when it is stored. An instance
// serves one Run, which moves its result out.
class Plotter {
 public:
  // Reset derives P1 and P2 from the sheet, which the member initialisers leave at zero. The
  // reader is held by reference and must outlive the plotter.
  explicit Plotter(HpglReader& reader, InkSink* ink = nullptr) : reader_(reader), ink_(ink) { Reset(true); }

  Drawing Run(std::string_view text, const std::function<void(std::size_t)>& passed = {}) {
    if (ink_ == nullptr) out_.xy.reserve(Numbers(text));
    constexpr std::size_t kPassStep = 1 << 20;
    // Progress is reported between commands, at least 1 MiB of text apart, so a callback does not
    // slow down short commands.
    std::size_t nextPass = kPassStep;
    Command c;
    while (reader_.Next(c)) {
      // A long command can arrive in several parts; before counts the parameters already
      // delivered, so only the first part is counted as a command.
      if (c.before == 0) ++out_.commands;
      offset_ = c.offset;
      Execute(c);
      if (passed && reader_.position() >= nextPass) {
        passed(reader_.position());
        nextPass = reader_.position() + kPassStep;
      }
    }
    EndStroke();
    // The sink has the ink itself; the Drawing gets the lower and upper corner of each used pen's
    // extent as a stroke of two points.
    if (ink_ != nullptr) {
      for (std::size_t pen = 1; pen < extent_.size(); ++pen) {
        if (!out_.pensUsed[pen]) continue;
        Stroke s;
        // Strokes index points, not floats, hence the division by two.
        s.first = static_cast<std::uint32_t>(out_.xy.size() / 2);
        s.count = 2;
        s.pen = static_cast<std::uint8_t>(pen);
        out_.strokes.push_back(s);
        out_.xy.insert(out_.xy.end(), extent_[pen].begin(), extent_[pen].end());
      }
    }
    // The first ink decides the rotation, so an RO after the drawing does not turn the page. A
    // plot without ink takes the last rotation set.
    out_.rotation = first_ink_rotation_ >= 0 ? first_ink_rotation_ : rotation_;
    // One warning for each command name, at the place where it first occurred.
    for (const auto& [name, s] : skipped_) {
      const auto [line, column] = reader_.Position(s.first);
      out_.warnings.push_back("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                              name + " skipped (not supported)" +
                              (s.count > 1 ? ", " + std::to_string(s.count) + " times" : ""));
    }
    if (reader_.deviceControls() > 0)
      out_.warnings.push_back(std::to_string(reader_.deviceControls()) + " device control sequence(s) (ESC .) passed over");
    return std::move(out_);
  }

 private:
  // ---- state ----
  void Reset(bool all) {
    // IN passes true, DF false. DF leaves rotation, P1 and P2, scaling, window and pen position up
    // or down as they are; neither touches the selected pen or pos_.
    EndStroke();
    if (all) {
      rotation_ = 0;
      DefaultPoints();
      scaled_ = false;
      clip_min_ = {-HardLimit, -HardLimit};
      clip_max_ = {HardLimit, HardLimit};
      down_ = false;
    }
    relative_ = false;
    line_type_ = SolidLine;
    pattern_percent_ = 4;
    relative_size_ = true;
    size_w_ = 0.75;
    size_h_ = 1.5;
    direction_relative_ = false;
    run_ = 1;
    rise_ = 0;
    slant_ = 0;
    tick_plus_ = 0.5;
    tick_minus_ = 0.5;
    symbol_ = 0;
    cr_ = pos_;
  }

  void DefaultPoints() {
    // Depends on rotation_, so a caller that changes the rotation has to set it first. A quarter
    // turn swaps width and height.
    const bool turned = rotation_ == 90 || rotation_ == 270;
    const double w = turned ? SheetShort : SheetLong, h = turned ? SheetLong : SheetShort;
    p1_ = {kMargin, kMargin};
    p2_ = {w - kMargin, h - kMargin};
  }

  // ---- coordinates ----
  static constexpr double kAbsurd = 1e8;  // plotter units: 2.5 km
  Vec Sheet(Vec p) const {
    // At 90 the plot's origin lands at (SheetLong, 0) and its x axis runs up the sheet's y.
    // rotation_ holds only 0, 90, 180 or 270, as RO rounds to these.
    switch (rotation_) {
      case 90: return {SheetLong - p.y, p.x};
      case 180: return {SheetLong - p.x, SheetShort - p.y};
      case 270: return {p.y, SheetShort - p.x};
      default: return p;
    }
  }
  Vec Absolute(double u, double v) const {
    // Maps the SC range linearly onto P1 to P2. With SC 0 to 100, P1.x 254 and P2.x 1254, u = 50
    // gives 254 + 50 * 1000 / 100 = 754. The divisors cannot be zero, as SC refuses an empty
    // range.
    if (!scaled_) return {u, v};
    return Sane({p1_.x + (u - sx0_) * (p2_.x - p1_.x) / (sx1_ - sx0_),
                 p1_.y + (v - sy0_) * (p2_.y - p1_.y) / (sy1_ - sy0_)});
  }
  Vec Relative(double du, double dv) const {
    // A distance takes the scale but not the origin, so neither P1 nor the start of the range is
    // added.
    if (!scaled_) return {du, dv};
    return Sane({du * (p2_.x - p1_.x) / (sx1_ - sx0_), dv * (p2_.y - p1_.y) / (sy1_ - sy0_)});
  }
  // A scaled point far off any sheet (or not a number) comes from a broken SC: there is no
  // picture to make of it, and clipping would hide the fault.
  Vec Sane(Vec p) const {
    // Written as a negated "at most" because a NaN fails every comparison and so lands in the
    // throw.
    if (!(std::abs(p.x) <= kAbsurd && std::abs(p.y) <= kAbsurd))
      throw HpglError("a coordinate beyond any page after scaling (check SC and IP)", offset_);
    return p;
  }
  bool Inside(Vec p) const {
    return p.x >= clip_min_.x && p.x <= clip_max_.x && p.y >= clip_min_.y && p.y <= clip_max_.y;
  }
  // Liang-Barsky: the part of a-b inside the window, false when none is.
  [[gnu::always_inline]] bool Clip(Vec& a, Vec& b) const { return (Inside(a) && Inside(b)) || ClipPart(a, b); }
  // t0 and t1 bound the part of the line still visible. For each edge, p < 0 means the line enters
  // there and may raise t0, p > 0 that it leaves and may lower t1, and p == 0 that it runs
  // parallel and q alone decides. A horizontal line from x = 0 to 100 with the right edge at 40
  // gives r = 0.4, so b ends at x = 40.
  [[gnu::noinline]] bool ClipPart(Vec& a, Vec& b) const {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    auto edge = [&](double p, double q) {
      if (p == 0) return q >= 0;
      const double r = q / p;
      if (p < 0) {
        if (r > t1) return false;
        t0 = std::max(t0, r);
      } else {
        if (r < t0) return false;
        t1 = std::min(t1, r);
      }
      return true;
    };
    if (!edge(-dx, a.x - clip_min_.x) || !edge(dx, clip_max_.x - a.x) || !edge(-dy, a.y - clip_min_.y) ||
        !edge(dy, clip_max_.y - a.y))
      return false;
    const Vec start = a;
    // An end that needs no cut is left untouched to the last bit; Segment compares it exactly.
    if (t1 < 1) b = start + t1 * Vec{dx, dy};
    if (t0 > 0) a = start + t0 * Vec{dx, dy};
    return true;
  }

  // ---- ink ----
  bool HasPen() const { return pen_ >= 1 && pen_ <= 8; }
  // The point in sheet units as stored.
  std::array<float, 2> Stored(Vec p) {
    // Each point passes here once, with or without a sink, so the limit holds in both modes. The
    // count also keeps point indices well within 32 bits.
    if (++points_ > kMaxPoints) throw HpglError("the plot draws more than 100 million points", offset_);
    const Vec s = Sheet(p);
    return {static_cast<float>(s.x), static_cast<float>(s.y)};
  }
  [[gnu::always_inline]] void AddPoint(Vec p) {
    const auto [x, y] = Stored(p);
    if (ink_ != nullptr) {
      Extend(x, y);
      ink_->AddPoint(x, y);
      return;
    }
    out_.xy.push_back(x);
    out_.xy.push_back(y);
  }
  // The corners of what the current pen drew.
  void Extend(float x, float y) {
    // Callers have checked HasPen, so the index is 1 to 8.
    auto& e = extent_[static_cast<std::size_t>(pen_)];
    e[0] = std::min(e[0], x), e[1] = std::min(e[1], y), e[2] = std::max(e[2], x), e[3] = std::max(e[3], y);
  }
  // Checks neither pen nor window; callers do both beforehand.
  void BeginStroke(Vec p, std::int8_t type) {
    Stroke s;
    // Taken before AddPoint appends, so that it is the index of the stroke's own first point.
    s.first = static_cast<std::uint32_t>(out_.xy.size() / 2);
    s.pen = static_cast<std::uint8_t>(pen_);
    s.lineType = type;
    // The pattern is a percentage of the distance from P1 to P2: with the two 3000 by 4000 units
    // apart, 4 percent of 5000 is 200 units.
    if (type != SolidLine) s.patternLength = static_cast<float>(pattern_percent_ / 100 * std::hypot(p2_.x - p1_.x, p2_.y - p1_.y));
    if (ink_ != nullptr) {
      const auto [x, y] = Stored(p);
      Extend(x, y);
      s.count = 1;
      ink_->BeginStroke(s, x, y);
    } else {
      out_.strokes.push_back(s);
      AddPoint(p);
      out_.strokes.back().count = 1;
    }
    open_ = true;
    last_ = p;
    out_.pensUsed[static_cast<std::size_t>(pen_)] = true;
    // Only the first stroke gets here with a negative value; Run reads the result at the end.
    if (first_ink_rotation_ < 0) first_ink_rotation_ = rotation_;
  }
  // Nothing is stored or sent; the flag merely makes the next Segment begin a new stroke.
  void EndStroke() { open_ = false; }
  void Segment(Vec a, Vec b, std::int8_t type) {
    if (!HasPen()) return;
    // Clipping works on copies, as the original b is needed at the end to tell whether it was cut.
    Vec ca = a, cb = b;
    if (!Clip(ca, cb)) {
      EndStroke();
      return;
    }
    // Continues the open stroke only if this line starts exactly where the last one ended. The
    // type is not compared, so whoever changes it must end the stroke.
    if (!open_ || !(last_ == ca)) {
      EndStroke();
      BeginStroke(ca, type);
    }
    AddPoint(cb);
    if (ink_ == nullptr) ++out_.strokes.back().count;
    last_ = cb;
    // A cut end means the pen left the window; whatever follows is a new stroke, even if it comes
    // back in at the same point.
    if (!(cb == b)) EndStroke();
  }
  void Dot(Vec p) {
    if (!HasPen() || !Inside(p)) return;
    // A dot is a stroke of one point, closed at once so that no later line is joined to it.
    EndStroke();
    BeginStroke(p, SolidLine);
    EndStroke();
  }
  std::int8_t PenLine() const { return line_type_ == 0 ? SolidLine : line_type_; }

  // ---- pen movement ----
  void MoveTo(Vec target) {
    // Line type 0 marks just the end of each move with a dot and draws no line between.
    if (down_) {
      if (line_type_ == 0)
        Dot(target);
      else
        Segment(pos_, target, PenLine());
    }
    pos_ = target;
    // A later carriage return in a label goes back to the last place moved to.
    cr_ = target;
  }
  void PenDown() {
    // A repeated PD leaves the stroke open and adds no second dot.
    if (down_) return;
    down_ = true;
    if (line_type_ == 0) {
      Dot(pos_);
    } else if (HasPen() && Inside(pos_)) {
      EndStroke();
      BeginStroke(pos_, PenLine());
    }
  }
  void PenUp() {
    EndStroke();
    down_ = false;
  }

  // ---- characters ----
  Vec Direction() const {
    double run = run_, rise = rise_;
    // DR gives run and rise as percentages of P1 to P2. With these 1000 by 500 apart, DR 1,1
    // becomes (10, 5), or about (0.89, 0.45) at unit length.
    if (direction_relative_) {
      run *= (p2_.x - p1_.x) / 100;
      rise *= (p2_.y - p1_.y) / 100;
    }
    const double n = std::hypot(run, rise);
    // Possible for DR when P1 and P2 share a coordinate; text then runs horizontally.
    if (n == 0) return {1, 0};
    return {run / n, rise / n};
  }
  // The character width and height in plotter units.
  Vec CharSize() const {
    // Relative sizes are percentages of P1 to P2, so they follow a later IP and turn negative,
    // mirroring the text, when P2 lies left of or below P1. Absolute sizes are centimetres at 400
    // units each: 0.19 gives 76.
    if (relative_size_) return {size_w_ / 100 * (p2_.x - p1_.x), size_h_ / 100 * (p2_.y - p1_.y)};
    return {size_w_ * 400, size_h_ * 400};
  }
  // Draws a glyph with its font origin (x = 0, y = 0 before the bearing) at `origin`.
  void DrawGlyph(const Glyph& g, Vec origin, double shift) {
    const Vec size = CharSize();
    const Vec dir = Direction(), up{-dir.y, dir.x};
    const double ux = size.x / FontUnitsPerWidth, uy = size.y / FontUnitsPerHeight;
    auto place = [&](FontPoint p) {
      // Slant shifts a point along the text in proportion to its height, so the base line stays
      // where it is.
      const double along = (p.x + shift) * ux + p.y * uy * slant_;
      return origin + along * dir + (p.y * uy) * up;
    };
    // Ink drawn before may end exactly where the glyph starts and must not be joined to it. Glyph
    // lines are solid whatever LT says.
    EndStroke();
    for (const auto& stroke : g.strokes) {
      if (stroke.size() == 1) {
        Dot(place(stroke[0]));
        continue;
      }
      for (std::size_t i = 1; i < stroke.size(); ++i) Segment(place(stroke[i - 1]), place(stroke[i]), SolidLine);
      EndStroke();
    }
  }
  void Label(std::string_view text) {
    EndStroke();
    // Size and direction can be worked out once, as nothing in a label changes them. The pen being
    // up or down is not looked at: text is drawn either way.
    const Vec size = CharSize();
    const Vec dir = Direction(), up{-dir.y, dir.x};
    for (const char ch : text) {
      const auto c = static_cast<unsigned char>(ch);
      if (c == '\r') {
        pos_ = cr_;
      } else if (c == '\n') {
        // A line feed moves two character heights down and takes the return point along, so a
        // later carriage return stays on the new line.
        const Vec down = (-2 * size.y) * up;
        pos_ = pos_ + down;
        cr_ = cr_ + down;
      } else if (c == '\b') {
        // Goes back a fixed 1.5 character widths, regardless of the advance of the character
        // before.
        pos_ = pos_ - (1.5 * size.x) * dir;
      } else if (c >= 32 && c != 127) {
        DrawGlyph(GlyphOf(c), pos_, FontBearing);
        pos_ = pos_ + (AdvanceOf(c) * size.x) * dir;
      }
    }
  }
  void Symbol() {
    const Glyph& g = GlyphOf(static_cast<unsigned char>(symbol_));
    const Vec size = CharSize();
    const Vec dir = Direction(), up{-dir.y, dir.x};
    // Half the sum of the extremes is the middle of the glyph's box; drawing from pos_ minus that
    // offset centres the symbol on the point. pos_ itself does not move.
    const double cx = (g.minX + g.maxX) / 2 * size.x / FontUnitsPerWidth;
    const double cy = (g.minY + g.maxY) / 2 * size.y / FontUnitsPerHeight;
    DrawGlyph(g, pos_ - cx * dir - cy * up, 0);
  }

  // ---- commands ----
  void Count(const Command& c, std::initializer_list<std::size_t> allowed) {
    // The lengths listed are the only ones accepted: IP allows 0, 2 or 4, so three parameters
    // throw.
    for (std::size_t n : allowed)
      if (c.params.size() == n) return;
    throw HpglError(std::string("wrong number of parameters for ") + c.name + ": " + std::to_string(c.params.size()),
                    c.offset);
  }
  void Pairs(const Command& c) {
    // Checked for each part, so x and y of a pair never fall into different parts. The message
    // adds before to give the count for the whole command so far.
    if (c.params.size() % 2 != 0) [[unlikely]]
      throw HpglError(std::string("an odd number of coordinates for ") + c.name + ": " +
                          std::to_string(c.before + c.params.size()),
                      c.offset);
  }
  void Warn(const Command& c, const std::string& what) {
    const auto [line, column] = reader_.Position(c.offset);
    // The cap keeps a badly damaged plot from flooding the report.
    if (out_.warnings.size() < 100)
      out_.warnings.push_back("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what);
  }
  void Moves(const Command& c) {
    const auto& p = c.params;
    for (std::size_t i = 0; i + 1 < p.size(); i += 2) {
      // pos_ is read anew for each pair, so relative steps add up: PR 10,0,10,0 ends 20 to the
      // right. PU and PD use whichever mode PA or PR set last.
      MoveTo(relative_ ? pos_ + Relative(p[i], p[i + 1]) : Absolute(p[i], p[i + 1]));
      if (symbol_) Symbol();
    }
  }
  void Circle(const Command& c) {
    Count(c, {1, 2});
    double r = c.params[0];
    // The radius follows the x scale alone, so the figure stays a circle under unequal scaling.
    if (scaled_) r *= (p2_.x - p1_.x) / (sx1_ - sx0_);
    // The chord angle in degrees. The limits give between 2 and 1000 segments; the default of 5
    // gives 72.
    const double chord = c.params.size() > 1 ? std::clamp(std::fabs(c.params[1]), 0.36, 180.0) : 5.0;
    const int n = static_cast<int>(std::ceil(360.0 / chord));
    EndStroke();
    // pos_ stays at the centre throughout, and the circle is drawn whether the pen is up or down.
    const Vec centre = pos_;
    auto at = [&](int i) {
      const double a = 2 * std::numbers::pi * i / n;
      return centre + Vec{r * std::cos(a), r * std::sin(a)};
    };
    for (int i = 1; i <= n; ++i) {
      if (line_type_ == 0)
        Dot(at(i));
      else
        Segment(at(i - 1), at(i), PenLine());
    }
    EndStroke();
  }
  void Arc(const Command& c, bool relative) {
    Count(c, {3, 4});
    const Vec centre = relative ? pos_ + Relative(c.params[0], c.params[1]) : Absolute(c.params[0], c.params[1]);
    // Beyond a whole turn an arc only goes round again.
    const double degrees = std::clamp(c.params[2], -360.0, 360.0);
    // A positive angle turns anticlockwise in the plot's coordinates.
    const double sweep = degrees * std::numbers::pi / 180;
    const double chord = c.params.size() > 3 ? std::clamp(std::fabs(c.params[3]), 0.36, 180.0) : 5.0;
    const Vec d = pos_ - centre;
    const double r = std::hypot(d.x, d.y);
    // Without a radius or an angle there is nothing to follow, and the pen stays where it is.
    if (r == 0 || sweep == 0) return;
    const double a0 = std::atan2(d.y, d.x);
    // Rounded up so that no chord exceeds the angle asked for: 90 degrees at 5 gives 18 steps, 92
    // gives 19.
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(degrees) / chord)));
    for (int i = 1; i <= n; ++i) {
      const double a = a0 + sweep * i / n;
      // Going through MoveTo draws only with the pen down, and leaves pos_ at the end of the arc.
      MoveTo(centre + Vec{r * std::cos(a), r * std::sin(a)});
    }
  }
  void Tick(const Command& c, bool vertical) {
    Count(c, {0});
    EndStroke();
    if (!HasPen()) return;
    // Tick lengths are percentages of P1 to P2 along the tick: an XT with TL 2 and a height of
    // 5000 reaches 100 units up. It is drawn with the pen up as well.
    const double span = vertical ? p2_.y - p1_.y : p2_.x - p1_.x;
    const Vec axis = vertical ? Vec{0, 1} : Vec{1, 0};
    Segment(pos_ - (tick_minus_ / 100 * span) * axis, pos_ + (tick_plus_ / 100 * span) * axis, SolidLine);
    EndStroke();
  }

  // The pen movements, nearly every command of a plot, without the frame of the rest.
  [[gnu::always_inline]] void Execute(const Command& c) {
    if (c.name[0] == 'P') {
      switch (c.name[1]) {
        case 'A':
          Pairs(c);
          // Set before Moves, which reads it for this command's own coordinates.
          relative_ = false;
          Moves(c);
          return;
        case 'R':
          Pairs(c);
          relative_ = true;
          Moves(c);
          return;
        case 'U':
          Pairs(c);
          // Only the first part changes the pen, and before the moves, so they already run with it
          // up.
          if (c.before == 0) PenUp();
          Moves(c);
          return;
        case 'D':
          Pairs(c);
          // Must come before Moves, so that the first move draws from the present position.
          if (c.before == 0) PenDown();
          Moves(c);
          return;
        default: break;
      }
    }
    ExecuteOther(c);
  }
  [[gnu::noinline]] void ExecuteOther(const Command& c) {
    const auto& p = c.params;
    // Packs the two letters into one integer, so that the names can serve as case labels.
    const int key = (c.name[0] << 8) | c.name[1];
    switch (key) {
      case ('I' << 8) | 'N':
        Count(c, {0, 1});
        Reset(true);
        return;
      case ('D' << 8) | 'F':
        Count(c, {0});
        Reset(false);
        return;
      case ('I' << 8) | 'P':
        Count(c, {0, 2, 4});
        if (p.empty()) {
          DefaultPoints();
        } else {
          // With two parameters P2 moves along and the size stays: P1 going from 254,254 to
          // 1000,1000 shifts P2 by 746 each way.
          const Vec old = p1_;
          p1_ = {p[0], p[1]};
          p2_ = p.size() == 4 ? Vec{p[2], p[3]} : p2_ + (p1_ - old);
        }
        return;
      case ('S' << 8) | 'C':
        Count(c, {0, 4});
        // Switched off first, so that an empty range leaves it off; Absolute and Relative would
        // otherwise divide by zero.
        scaled_ = false;
        if (p.size() == 4) {
          if (p[0] == p[1] || p[2] == p[3]) {
            Warn(c, "SC with an empty range; scaling is off");
            return;
          }
          sx0_ = p[0], sx1_ = p[1], sy0_ = p[2], sy1_ = p[3];
          scaled_ = true;
        }
        return;
      case ('I' << 8) | 'W':
        Count(c, {0, 4});
        clip_min_ = {-HardLimit, -HardLimit};
        clip_max_ = {HardLimit, HardLimit};
        if (p.size() == 4) {
          // The corners may come in any order and are held within the hard limit. They are taken
          // as plotter units even while SC is on.
          clip_min_ = {std::max(-HardLimit, std::min(p[0], p[2])), std::max(-HardLimit, std::min(p[1], p[3]))};
          clip_max_ = {std::min(HardLimit, std::max(p[0], p[2])), std::min(HardLimit, std::max(p[1], p[3]))};
        }
        EndStroke();
        return;
      case ('R' << 8) | 'O': {
        Count(c, {0, 1});
        double r = p.empty() ? 0 : p[0];
        // The double remainder brings negative angles into 0 to 360: -90 becomes 270.
        double turned = std::fmod(std::fmod(r, 360) + 360, 360);
        // The outer remainder turns a rounded 360 back into 0, as for 350.
        const double q = std::fmod(std::round(turned / 90) * 90, 360);
        if (q != turned) Warn(c, "RO " + std::to_string(static_cast<long>(r)) + " taken as the nearest quarter turn");
        EndStroke();
        rotation_ = static_cast<int>(q);
        // Needs the new rotation_. P1 and P2 set by IP and the window set by IW are lost; SC
        // scaling stays on.
        DefaultPoints();
        clip_min_ = {-HardLimit, -HardLimit};
        clip_max_ = {HardLimit, HardLimit};
        return;
      }
      case ('S' << 8) | 'P': {
        Count(c, {0, 1});
        EndStroke();
        // Pen 0 means no pen: moves are still followed, but HasPen keeps them from leaving ink.
        double n = p.empty() ? 0 : std::trunc(p[0]);
        if (n < 0) throw HpglError("a pen number below 0 for SP", c.offset);
        if (n > 8) {
          // Pens above 8 wrap round: 9 becomes 1, 16 becomes 8 and 17 becomes 1 again. This keeps
          // pen_ a valid index for the per-pen arrays.
          const int mapped = static_cast<int>(std::fmod(n - 1, 8)) + 1;
          Warn(c, "SP " + std::to_string(static_cast<long>(n)) + " drawn with pen " + std::to_string(mapped));
          n = mapped;
        }
        pen_ = static_cast<int>(n);
        return;
      }
      case ('L' << 8) | 'T': {
        Count(c, {0, 1, 2});
        EndStroke();
        if (p.empty()) {
          line_type_ = SolidLine;
          return;
        }
        // The sign is dropped, so -2 acts as 2. Type 0 is kept as it is and selects dots at the
        // points.
        const double n = std::fabs(std::trunc(p[0]));
        if (p.size() > 1) {
          if (p[1] > 0)
            pattern_percent_ = p[1];
          else
            Warn(c, "LT with a pattern length that is not above 0; the length stays");
        }
        if (n > 6) {
          Warn(c, "LT " + std::to_string(static_cast<long>(n)) + " is no line type; drawn solid");
          line_type_ = SolidLine;
          return;
        }
        line_type_ = static_cast<std::int8_t>(n);
        return;
      }
      case ('T' << 8) | 'L':
        Count(c, {0, 1, 2});
        tick_plus_ = p.empty() ? 0.5 : p[0];
        // A single parameter sets the positive half and makes the negative half zero; none
        // restores both to 0.5.
        tick_minus_ = p.empty() ? 0.5 : p.size() > 1 ? p[1] : 0;
        return;
      case ('X' << 8) | 'T': Tick(c, true); return;
      case ('Y' << 8) | 'T': Tick(c, false); return;
      case ('S' << 8) | 'R':
        Count(c, {0, 2});
        relative_size_ = true;
        size_w_ = p.empty() ? 0.75 : p[0];
        size_h_ = p.empty() ? 1.5 : p[1];
        return;
      case ('S' << 8) | 'I':
        Count(c, {0, 2});
        relative_size_ = false;
        size_w_ = p.empty() ? 0.19 : p[0];
        size_h_ = p.empty() ? 0.27 : p[1];
        return;
      case ('S' << 8) | 'L':
        Count(c, {0, 1});
        slant_ = p.empty() ? 0 : p[0];
        return;
      case ('D' << 8) | 'I':
      case ('D' << 8) | 'R':
        Count(c, {0, 2});
        // Refused before anything is stored, so the old direction and its mode both stay.
        if (!p.empty() && p[0] == 0 && p[1] == 0) {
          Warn(c, std::string(c.name) + " 0,0 gives no direction; the direction stays");
          return;
        }
        direction_relative_ = c.Is("DR");
        run_ = p.empty() ? 1 : p[0];
        rise_ = p.empty() ? 0 : p[1];
        return;
      case ('C' << 8) | 'P': {
        Count(c, {0, 2});
        EndStroke();
        const Vec size = CharSize();
        const Vec dir = Direction(), up{-dir.y, dir.x};
        if (p.empty()) {
          // A bare CP acts as carriage return and line feed together: two heights below the return
          // point, which moves there too.
          pos_ = cr_ + (-2 * size.y) * up;
          cr_ = pos_;
        } else {
          // Counts in cells of 1.5 widths by 2 heights, positive upwards, so CP 0,-1 goes one line
          // down. The return point stays.
          pos_ = pos_ + (p[0] * 1.5 * size.x) * dir + (p[1] * 2 * size.y) * up;
        }
        return;
      }
      case ('L' << 8) | 'B': Label(c.text); return;
      // Only the first character counts; an empty text switches symbols off.
      case ('S' << 8) | 'M': symbol_ = c.text.empty() ? 0 : c.text[0]; return;
      case ('C' << 8) | 'I': Circle(c); return;
      case ('A' << 8) | 'A': Arc(c, false); return;
      case ('A' << 8) | 'R': Arc(c, true); return;
      default: break;
    }
    if (IsQuietCommand(c)) return;
    ++out_.skipped;
    // A name seen for the first time gets an entry with count 0, so its offset is recorded just
    // that once.
    auto& s = skipped_[c.name];
    if (s.count++ == 0) s.first = c.offset;
  }

  HpglReader& reader_;
  Drawing out_;
  // Lets Sane and Stored name the place of an error, as they do not get the command.
  std::size_t offset_ = 0;  // of the command being run
  // cr_ is where a carriage return goes; last_ is the end of the open stroke and means something
  // only while open_ is set.
  Vec pos_, cr_, last_;
  bool down_ = false, relative_ = false, open_ = false;
  int pen_ = 1;
  Vec p1_, p2_;
  bool scaled_ = false;
  double sx0_ = 0, sx1_ = 1, sy0_ = 0, sy1_ = 1;
  Vec clip_min_, clip_max_;
  // A negative first_ink_rotation_ stands for no ink yet.
  int rotation_ = 0, first_ink_rotation_ = -1;
  std::int8_t line_type_ = SolidLine;
  double pattern_percent_ = 4;
  bool relative_size_ = true;
  double size_w_ = 0.75, size_h_ = 1.5;
  bool direction_relative_ = false;
  double run_ = 1, rise_ = 0, slant_ = 0;
  double tick_plus_ = 0.5, tick_minus_ = 0.5;
  char symbol_ = 0;
  struct Skip {
    std::size_t first = 0;
    long count = 0;
  };
  std::map<std::string, Skip> skipped_;
  InkSink* ink_ = nullptr;
  std::size_t points_ = 0;
  // Of each pen, with ink going to ink_: x0, y0, x1, y1.
  std::array<std::array<float, 4>, 9> extent_ = [] {
    std::array<std::array<float, 4>, 9> e{};
    // Inverted bounds, so that the first point replaces all four. Entry 0 stays unused, as pen 0
    // draws nothing.
    for (auto& b : e) b = {HUGE_VALF, HUGE_VALF, -HUGE_VALF, -HUGE_VALF};
    return e;
  }();
};

}  // namespace

Drawing RunPlot(std::string_view text) {
  HpglReader reader(text);
  Plotter plotter(reader);
  return plotter.Run(text);
}

// The strokes go to `ink`; the returned Drawing carries the warnings, counts, rotation and pen
// extents. `passed` may be empty.
Drawing RunPlot(std::string_view text, InkSink& ink, const std::function<void(std::size_t)>& passed) {
  HpglReader reader(text);
  Plotter plotter(reader, &ink);
  return plotter.Run(text, passed);
}

}  // namespace printgl
