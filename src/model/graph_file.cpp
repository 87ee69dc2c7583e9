#include "model/graph_file.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

#include "base/chars.h"
#include "base/checked.h"
#include "base/fixed_text.h"
#include "base/number_format.h"
#include "base/runtime_error.h"
#include "base/zeroed_allocator.h"

namespace velgra {

GraphFileError::GraphFileError(Kind k, int l, const std::string& reason)
    : std::runtime_error(reason), kind(k), line(l) {}

namespace {

// ---- numbers ----

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The classic number syntax (sign, digits with at most one point, an exponent with E or D) in
// the form from_chars takes: no "+" in front, "e" or "E" for the exponent letter. The text itself
// where it can be, so a number costs no string; `spare` holds it where the letter is D. Empty
// when it is none.
std::string_view NumberForm(std::string_view s, std::string& spare) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t mantissa = i;
  while (i < n && IsDigit(s[i])) ++i;
  std::size_t digits = i - mantissa;
  if (i < n && s[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < n && IsDigit(s[i])) ++i;
    digits += i - fraction;
  }
  if (digits == 0) return {};
  std::size_t letter = std::string_view::npos;
  if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    letter = i++;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t exponent = i;
    while (i < n && IsDigit(s[i])) ++i;
    if (i == exponent) return {};
  }
  if (i != n) return {};
  if (s.front() == '+') {
    s.remove_prefix(1);
    if (letter != std::string_view::npos) --letter;
  }
  if (letter != std::string_view::npos && (s[letter] == 'D' || s[letter] == 'd')) {
    spare.assign(s);
    spare[letter] = 'e';
    return spare;
  }
  return s;
}

// The common short numbers the exact quick way: digits that a single's mantissa holds and a power
// of ten a single holds, so one rounded multiply or divide is the correctly rounded value. False
// where the general way must decide, a text that is no number among them.
static_assert(FLT_EVAL_METHOD == 0, "single arithmetic must round as single");
// The number starting at p and ending at the first character that cannot continue it (or at end):
// the position after it, or nullptr where the general way must decide.
const char* QuickSingleAt(const char* p, const char* const end, float& v) {
  static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint64_t mantissa = 0;
  // Past 18 digits the number is refused below, so a mantissa that wraps is never used.
  auto digitsFrom = [&](const char* q) {
    for (; q != end; ++q) {
      const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(*q)) - '0';
      if (d > 9) break;
      mantissa = mantissa * 10 + d;
    }
    return q;
  };
  const char* const whole = p;
  p = digitsFrom(p);
  int digits = static_cast<int>(p - whole), scale = 0;
  if (p != end && *p == '.') {
    const char* const fraction = ++p;
    p = digitsFrom(p);
    digits += static_cast<int>(p - fraction);
    scale -= static_cast<int>(p - fraction);
  }
  if (digits == 0 || digits > 18) return nullptr;
  if (p != end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
    ++p;
    bool down = false;
    if (p != end && (*p == '+' || *p == '-')) down = *p++ == '-';
    const char* const first = p;
    int exponent = 0;
    for (; p != end && IsDigit(*p); ++p)
      if (exponent < 10000) exponent = exponent * 10 + (*p - '0');
    if (p == first) return nullptr;
    scale += down ? -exponent : exponent;
  }
  if (mantissa > (1u << 24) || scale < -10 || scale > 10) return nullptr;
  const float m = static_cast<float>(mantissa);
  const float f = scale < 0 ? m / kPowers[-scale] : m * kPowers[scale];
  v = negative ? -f : f;
  return p;
}

// The leading digits of eight bytes (the first byte lowest), at most eight: their count and value.
// A byte's top bit is set above '9' (first term) or below '0' (second term); carries and borrows
// run only from a non-digit into the bytes after it, so the first flagged byte is right.
inline int LeadingDigits(std::uint64_t w, std::uint64_t& value) {
  constexpr std::uint64_t kZeros = 0x3030303030303030, kTops = 0x8080808080808080;
  const std::uint64_t flagged = ((w + 0x4646464646464646) | (w - kZeros)) & kTops;
  const int n = flagged == 0 ? 8 : std::countr_zero(flagged) / 8;
  // The digits as byte values, the first in the top byte used and zeros before it.
  const int shift = 8 * (8 - n);
  std::uint64_t d = shift < 64 ? (w - kZeros) << shift : 0;
  d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FF;
  d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFF;
  value = (d * 10000 + (d >> 32)) & 0xFFFFFFFF;
  return n;
}

inline std::uint64_t Load8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native != std::endian::little) w = __builtin_bswap64(w);
  return w;
}

// QuickSingleAt for a number with at least 17 characters of text from its start: the usual
// "d.ddd" eight digits at a time. Longer parts, exponents and short texts go the character way.
const char* QuickSingleWide(const char* const start, const char* const end, float& v) {
  static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
  static constexpr std::uint32_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
  if (end - start < 17) return QuickSingleAt(start, end, v);
  const char* p = start;
  const bool negative = *p == '-';
  p += negative || *p == '+';
  std::uint64_t whole = 0, fraction = 0;
  const int wholeDigits = LeadingDigits(Load8(p), whole);
  if (wholeDigits == 8) return QuickSingleAt(start, end, v);
  p += wholeDigits;
  int fractionDigits = 0;
  if (*p == '.') {
    fractionDigits = LeadingDigits(Load8(++p), fraction);
    if (fractionDigits == 8) return QuickSingleAt(start, end, v);
    p += fractionDigits;
  }
  if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') return QuickSingleAt(start, end, v);
  if (wholeDigits + fractionDigits == 0) return nullptr;
  const std::uint64_t mantissa = whole * kTens[fractionDigits] + fraction;
  if (mantissa > (1u << 24)) return nullptr;
  const float m = static_cast<float>(mantissa);
  const float f = fractionDigits > 0 ? m / kPowers[fractionDigits] : m * kPowers[0];
  v = negative ? -f : f;
  return p;
}

bool QuickSingle(std::string_view s, float& v) {
  return QuickSingleAt(s.data(), s.data() + s.size(), v) == s.data() + s.size();
}

// A point line "x,y" without blanks, in the quick forms; false where Items must read the line.
bool QuickPoint(std::string_view line, float& x, float& y) {
  const char* const end = line.data() + line.size();
  const char* const comma = QuickSingleAt(line.data(), end, x);
  if (comma == nullptr || comma == end || *comma != ',') return false;
  return QuickSingleAt(comma + 1, end, y) == end;
}

// A single, correctly rounded from the text; values too small for a single read as 0, values too
// large for one are refused.
bool GeneralSingle(std::string_view text, float& v);
bool ParseSingle(std::string_view text, float& v) { return QuickSingle(text, v) || GeneralSingle(text, v); }

[[gnu::noinline]] bool GeneralSingle(std::string_view text, float& v) {
  std::string spare;
  const std::string_view n = NumberForm(text, spare);
  if (n.empty()) return false;
  float f = 0;
  const auto r = std::from_chars(n.data(), n.data() + n.size(), f);
  if (r.ec == std::errc::result_out_of_range) {
    const double d = std::strtod(std::string(n).c_str(), nullptr);
    if (!(std::fabs(d) < 1)) return false;
    f = n.front() == '-' ? -0.0f : 0.0f;
  } else if (r.ec != std::errc{} || r.ptr != n.data() + n.size()) {
    return false;
  }
  v = f;
  return true;
}

// A record integer; a real text is rounded (halves to even) as the classic input does.
bool ParseInt16(std::string_view text, std::int16_t& v) {
  std::string spare;
  const std::string_view n = NumberForm(text, spare);
  if (n.empty()) return false;
  double d = 0;
  const auto r = std::from_chars(n.data(), n.data() + n.size(), d);
  if (r.ec != std::errc{} || !std::isfinite(d)) return false;
  const double rounded = std::nearbyint(d);
  if (rounded < -32768 || rounded > 32767) return false;
  v = static_cast<std::int16_t>(rounded);
  return true;
}

// ---- writing ----

std::string QuotedText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) out += c == '"' ? FileQuote : c;
  out += '"';
  return out;
}

// One line of items; the lines go out in chunks so a large store is not a write per line.
class LineSink {
 public:
  explicit LineSink(TextWriter& out) : out_(out) { buffer_.reserve(kChunk + 256); }

  LineSink& Int(long v) { return Item(IntegerText(v)); }
  LineSink& Real(float v) { return Item(FileReal(v)); }
  LineSink& Text(std::string_view t) { return Item(QuotedText(t)); }
  void End() {
    buffer_ += "\r\n";
    first_ = true;
    if (buffer_.size() >= kChunk) Flush();
  }
  void Flush() {
    if (!buffer_.empty()) out_.Write(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  LineSink& Item(const std::string& text) {
    if (!first_) buffer_ += ',';
    first_ = false;
    buffer_ += text;
    return *this;
  }
  TextWriter& out_;
  std::string buffer_;
  bool first_ = true;
};

// Index of the last point of the last data set: the point lines cover 1 .. P.
int LastPointIndex(const Graph& g) {
  if (g.DataSetCount == 0) return 0;
  const DataSet& last = g.dataSet(g.DataSetCount);
  return last.firstPoint + last.pointCount - 1;
}

// ---- reading ----

using Kind = GraphFileError::Kind;

// The lines of the file, counted; the end of the file is a file cut short, never input past end.
// A line stays valid until the next one is read (or the end is looked for).
class LineSource {
 public:
  explicit LineSource(TextReader& in) : in_(in) {}
  std::string_view Next() {
    bool got = false;
    try {
      got = in_.NextLineView(view_, line_);
    } catch (const RuntimeError& e) {
      if (e.code() != errc::InputPastEnd) throw;
    }
    if (!got) throw GraphFileError(Kind::CutShort, number_ + 1, CutShortReason());
    ++number_;
    return view_;
  }
  bool AtEnd() { return in_.AtEnd(); }
  int number() const { return number_; }
  // Whole lines read in place from what the reader holds: `characters` of it, `count` lines.
  std::string_view Held() { return in_.Held(); }
  void Took(std::size_t characters, int count) {
    in_.Take(characters);
    number_ += count;
  }

 private:
  std::string CutShortReason() const {
    return "The file ends after line " + std::to_string(number_) + ", before the graph is complete";
  }
  TextReader& in_;
  std::string line_;
  std::string_view view_;
  int number_ = 0;
};

// The comma-separated items of one line, read in order.
class Items {
 public:
  Items(std::string_view line, int number) : line_(line), number_(number) {}

  [[noreturn]] void Fail(const std::string& reason) const {
    throw GraphFileError(Kind::Damaged, number_, "Line " + std::to_string(number_) + ": " + reason);
  }

  std::string Text() {
    Expect();
    while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
    // Texts are always written in quotes, so a missing quote means a damaged line.
    if (pos_ >= line_.size() || line_[pos_] != '"') Fail("a text in quotes was expected");
    const std::size_t close = line_.find('"', pos_ + 1);
    if (close == std::string::npos) Fail("a text has no closing quote");
    std::string text(line_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
    if (pos_ == line_.size()) {
      more_ = false;
    } else if (line_[pos_] == ',') {
      ++pos_;
    } else {
      Fail("a text in quotes is followed by more than a comma");
    }
    for (char& c : text)
      if (c == FileQuote) c = '"';
    return text;
  }

  float Real() {
    const std::string_view item = Raw();
    float v = 0;
    if (!ParseSingle(item, v)) Fail(item.empty() ? "a number is missing" : "a number was expected");
    return v;
  }

  std::int16_t Int() {
    const std::string_view item = Raw();
    std::int16_t v = 0;
    if (!ParseInt16(item, v)) Fail(item.empty() ? "a number is missing" : "a whole number was expected");
    return v;
  }

  void End() const {
    if (more_) Fail("the line holds more items than it should");
  }

 private:
  void Expect() const {
    if (!more_) Fail("the line holds fewer items than it should");
  }
  // The next item up to its comma, blanks trimmed.
  std::string_view Raw() {
    Expect();
    const std::size_t comma = line_.find(',', pos_);
    std::string_view item = line_.substr(pos_, comma == std::string_view::npos ? std::string_view::npos : comma - pos_);
    if (comma == std::string_view::npos) {
      pos_ = line_.size();
      more_ = false;
    } else {
      pos_ = comma + 1;
    }
    return Trim(item);
  }

  std::string_view line_;
  int number_;
  std::size_t pos_ = 0;
  bool more_ = true;  // an item is due (the line start, or after a comma)
};

// The next line of the file, ready to be taken apart.
Items NextItems(LineSource& lines) {
  const std::string_view line = lines.Next();
  return Items(line, lines.number());
}

[[noreturn]] void Refuse(Kind kind, int line, const std::string& reason) {
  throw GraphFileError(kind, line, reason);
}

// The settings of one line as the settings form and check would take them.
void CheckSetup(const GraphSetup& s, SetupLine line, int maxPen, const Items& items) {
  if (const std::string fault = SetupFault(s, line, maxPen); !fault.empty()) items.Fail(fault);
}

void CheckWindow(const AxisWindow& w, const Items& items) {
  if (!(w.xLo < w.xHi) || !(w.yLo < w.yHi)) items.Fail("the axis window is empty");
}

// A file's spare lines at the end: blanks, or the DOS end-of-file mark.
bool IsSpareLine(std::string_view line) {
  for (char c : line)
    if (!IsBlank(c) && c != '\x1A') return false;
  return true;
}

}  // namespace

std::string FileReal(float v) {
  std::string text = RealText(v);
  float back = 0;
  if (ParseSingle(text, back) && back == v) return text;
  return ShortestSingle(v);
}

// ---- the writer ----

void WriteGraphFile(TextWriter& out, const Graph& g) {
  const GraphSetup& s = g.setup;
  const int P = LastPointIndex(g);
  const int L = g.DataSetCount == 0 ? 0 : g.LimitCount;
  if (P < 0 || P > g.MaxPoints + 2 || L < 0 || L > g.MaxLimits)
    throw RuntimeError(errc::SubscriptOutOfRange, "graph stores out of order");

  LineSink line(out);
  line.Text(GraphFileHeader).End();
  const FrameCorners& f = s.screenFrame;
  line.Int(f.frameLeft).Int(f.frameRight).Int(f.frameTop).Int(f.frameBottom);
  line.Real(s.axisWindow.xLo).Real(s.axisWindow.xHi).Real(s.axisWindow.yLo).Real(s.axisWindow.yHi).End();
  line.Real(s.frameWidth).Real(s.frameHeight).Int(s.xAxisType).Int(s.yAxisType);
  line.Int(s.xTicFigures).Int(s.yTicFigures).Int(s.xLabelStep).Int(s.yLabelStep).End();
  line.Real(s.xMin).Real(s.xMax).Real(s.yMin).Real(s.yMax).Real(s.xInc).Real(s.yInc);
  line.Real(s.axisCharWidth).Real(s.axisCharHeight).Real(s.topCharWidth).Real(s.topCharHeight);
  line.Real(s.bottomCharWidth).Real(s.bottomCharHeight).End();
  const UserWindowRect& u = s.UserWindow;
  line.Real(s.UnitScaleX).Real(s.UnitScaleY).Real(u.uxMin).Real(u.uxMax).Real(u.uyMin).Real(u.uyMax);
  line.Real(s.pickWindow.xLo).Real(s.pickWindow.xHi).Real(s.pickWindow.yLo).Real(s.pickWindow.yHi).End();
  line.Text(s.xMinText).Text(s.xMaxText).Text(s.yMinText).Text(s.yMaxText).Text(s.xIncText);
  line.Text(s.yIncText).Text(s.axisSizeText).Text(s.topSizeText).Text(s.bottomSizeText).End();
  line.Text(s.labelChoice).Text(s.xLabel).Text(s.yLabel).Text(s.topTitle).Text(s.bottomTitle).End();
  // The grid choice travels as the sign of the frame pen.
  const bool grid = TrimRight(s.gridChoice) == "Y";
  line.Int(grid ? -s.pens[pen_role::Frame] : s.pens[pen_role::Frame]);
  for (int role = pen_role::Tics; role <= pen_role::BottomTitle; ++role) line.Int(s.pens[static_cast<std::size_t>(role)]);
  line.End();
  line.Real(s.scaleCharWidth).Real(s.scaleCharHeight).Text(s.scaleSizeText).End();
  line.Int(g.FreePoints).Int(g.DataSetCount).Int(L).Int(g.FreeLimits).Int(g.CaptionCount).Int(P).End();

  for (std::size_t k = 1; k <= static_cast<std::size_t>(P); ++k) line.Real(g.points.X[k]).Real(g.points.Y[k]).End();
  const LimitStore& lim = g.limits;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(L); ++k)
    line.Real(lim.lowerX[k]).Real(lim.upperX[k]).Real(lim.lowerY[k]).Real(lim.upperY[k]).End();
  for (int k = 1; k <= g.DataSetCount; ++k) {
    const DataSet& d = g.dataSet(k);
    line.Int(d.source).Int(d.pen).Int(d.lineCode).Int(d.xColumn).Int(d.yColumn).Int(d.pointCount);
    line.Int(d.firstPoint).Int(d.curveCode).Int(d.firstLimit).End();
    line.Real(d.sizeA).Real(d.sizeB).Text(d.sizeText.str()).Text(d.structureText.str()).Text(d.fileName.str()).End();
  }
  for (int k = 1; k <= g.CaptionCount; ++k) {
    const Caption& c = g.caption(k);
    line.Int(c.pen).Real(c.charWidth).Real(c.charHeight).Real(c.anchorX).Real(c.anchorY);
    line.Text(c.widthText.str()).Text(c.heightText.str()).Text(c.text.str()).Text(c.justification.str()).End();
  }
  line.Flush();
}

// ---- the reader ----

std::string FirstItem(std::string_view line) {
  std::string_view s = line;
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  if (!s.empty() && s.front() == '"') {
    s.remove_prefix(1);
    return std::string(s.substr(0, s.find('"')));
  }
  return std::string(Trim(s.substr(0, s.find(','))));
}

bool HasGraphHeader(std::string_view firstLine) {
  return FirstItem(firstLine).find("VELGRA") != std::string::npos;
}

GraphFileRead ReadGraphFile(TextReader& in, Graph& g) {
  GraphFileRead read;
  LineSource lines(in);
  GraphSetup& s = g.setup;

  std::string_view text = lines.Next();
  if (HasGraphHeader(text)) text = lines.Next();
  {
    Items it(text, lines.number());
    FrameCorners& f = s.screenFrame;
    f.frameLeft = it.Int();
    f.frameRight = it.Int();
    f.frameTop = it.Int();
    f.frameBottom = it.Int();
    s.axisWindow = AxisWindow{it.Real(), it.Real(), it.Real(), it.Real()};
    it.End();
    CheckWindow(s.axisWindow, it);
  }
  {
    Items it = NextItems(lines);
    s.frameWidth = it.Real();
    s.frameHeight = it.Real();
    s.xAxisType = it.Int();
    s.yAxisType = it.Int();
    s.xTicFigures = it.Int();
    s.yTicFigures = it.Int();
    s.xLabelStep = it.Int();
    s.yLabelStep = it.Int();
    it.End();
    CheckSetup(s, SetupLine::Sizes, g.MaxPen, it);
  }
  {
    Items it = NextItems(lines);
    for (float* v : {&s.xMin, &s.xMax, &s.yMin, &s.yMax, &s.xInc, &s.yInc, &s.axisCharWidth,
                     &s.axisCharHeight, &s.topCharWidth, &s.topCharHeight, &s.bottomCharWidth,
                     &s.bottomCharHeight})
      *v = it.Real();
    it.End();
    CheckSetup(s, SetupLine::Ranges, g.MaxPen, it);
  }
  {
    Items it = NextItems(lines);
    UserWindowRect& u = s.UserWindow;
    for (float* v : {&s.UnitScaleX, &s.UnitScaleY, &u.uxMin, &u.uxMax, &u.uyMin, &u.uyMax})
      *v = it.Real();
    s.pickWindow = AxisWindow{it.Real(), it.Real(), it.Real(), it.Real()};
    it.End();
    CheckWindow(s.pickWindow, it);
  }
  {
    Items it = NextItems(lines);
    for (std::string* t : {&s.xMinText, &s.xMaxText, &s.yMinText, &s.yMaxText, &s.xIncText,
                           &s.yIncText, &s.axisSizeText, &s.topSizeText, &s.bottomSizeText})
      *t = it.Text();
    it.End();
  }
  {
    Items it = NextItems(lines);
    for (std::string* t : {&s.labelChoice, &s.xLabel, &s.yLabel, &s.topTitle, &s.bottomTitle})
      *t = it.Text();
    it.End();
    CheckSetup(s, SetupLine::Labels, g.MaxPen, it);
    for (const LabelWidth& label : LabelWidths(s))
      if (!label.fits) it.Fail(std::string(label.message));
  }
  {
    Items it = NextItems(lines);
    for (int role = pen_role::Frame; role <= pen_role::BottomTitle; ++role) s.pens[static_cast<std::size_t>(role)] = it.Int();
    it.End();
    std::int16_t& frame = s.pens[pen_role::Frame];
    s.gridChoice = frame < 0 ? "Y" : "N";
    if (frame < 0) frame = static_cast<std::int16_t>(-frame);
    CheckSetup(s, SetupLine::Pens, g.MaxPen, it);
  }
  {
    Items it = NextItems(lines);
    s.scaleCharWidth = it.Real();
    s.scaleCharHeight = it.Real();
    s.scaleSizeText = it.Text();
    it.End();
    CheckSetup(s, SetupLine::ScaleSize, g.MaxPen, it);
  }

  // Line 10: the counts. Nothing is stored beyond the present limits.
  const int countLine = lines.number() + 1;
  int sets = 0, L = 0, captions = 0, P = 0;
  {
    Items it = NextItems(lines);
    (void)it.Int();  // the free counts are recomputed from the records
    sets = it.Int();
    L = it.Int();
    (void)it.Int();
    captions = it.Int();
    P = it.Int();
    it.End();
    if (sets < 0 || L < 0 || captions < 0 || P < 0) it.Fail("a count is negative");
    const auto n = [](int v) { return std::to_string(v); };
    if (sets > g.MaxDataSets)
      Refuse(Kind::TooLarge, countLine, "It holds " + n(sets) + " data sets -- at most " + n(g.MaxDataSets) + " are possible");
    if (captions > g.MaxCaptions)
      Refuse(Kind::TooLarge, countLine, "It holds " + n(captions) + " captions -- at most " + n(g.MaxCaptions) + " are possible");
    if (sets == 0 && (P != 0 || L != 0)) it.Fail("points or error bars without a data set");
    // A graph whose point lines end at P has taken P + 2 entries of the store. Files move
    // between set-ups with other limits, so a store too small grows to fit, as far as it can.
    const int pointRoom = sets > 0 ? P + 2 : 0;
    for (const bool points : {true, false}) {
      const int need = points ? pointRoom : L;
      const int have = points ? g.MaxPoints : g.MaxLimits;
      if (need <= have) continue;
      const std::string what = points ? " points" : " error-bar points";
      if (need > MaxStoreSize)
        Refuse(Kind::TooLarge, countLine, "It needs room for " + n(need) + what + " -- the largest limit is " + n(MaxStoreSize));
      try {
        if (points)
          g.ResizePoints(need);
        else
          g.ResizeLimits(need);
      } catch (const RuntimeError& e) {
        if (e.code() != errc::OutOfMemory) throw;
        Refuse(Kind::TooLarge, countLine, "It needs room for " + n(need) + what + " -- there is not enough memory");
      }
      read.storesEnlarged = true;
    }
  }

  MapPages(g.points.X.data() + 1, static_cast<std::size_t>(P) * sizeof(float));
  MapPages(g.points.Y.data() + 1, static_cast<std::size_t>(P) * sizeof(float));
  for (std::size_t k = 1; k <= static_cast<std::size_t>(P);) {
    // Point lines straight from the reader's buffer, "x,y" in the quick forms at once, up to a
    // line that the buffer holds only in part, which is read the usual way.
    const std::string_view held = lines.Held();
    const char* p = held.data();
    const char* const end = p + held.size();
    const std::size_t first = k;
    for (;;) {
      for (; k <= static_cast<std::size_t>(P); ++k) {
        float x, y;
        const char* q = QuickSingleWide(p, end, x);
        if (q == nullptr || q == end || *q != ',') break;
        q = QuickSingleWide(q + 1, end, y);
        if (q == nullptr || q == end) break;
        if (*q == '\r' && ++q == end) break;
        if (*q != '\n') break;
        g.points.X[k] = x;
        g.points.Y[k] = y;
        p = q + 1;
      }
      if (k > static_cast<std::size_t>(P)) break;
      // Another form (the quick reading above would have taken a quick one): the line read in
      // full as the reader would give it, where it holds the line whole.
      if (p == end) break;  // nothing held (an empty view may have no storage at all)
      const char* const lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (lf == nullptr || static_cast<std::size_t>(lf - p) > TextReader::MaxLineLength) break;
      std::string_view line(p, static_cast<std::size_t>(lf - p));
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      Items it(line, lines.number() + static_cast<int>(k - first) + 1);
      g.points.X[k] = it.Real();
      g.points.Y[k] = it.Real();
      it.End();
      p = lf + 1;
      ++k;
    }
    lines.Took(static_cast<std::size_t>(p - held.data()), static_cast<int>(k - first));
    if (k > static_cast<std::size_t>(P)) break;
    const std::string_view line = lines.Next();
    if (!QuickPoint(line, g.points.X[k], g.points.Y[k])) {
      Items it(line, lines.number());
      g.points.X[k] = it.Real();
      g.points.Y[k] = it.Real();
      it.End();
    }
    ++k;
  }
  LimitStore& lim = g.limits;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(L); ++k) {
    Items it = NextItems(lines);
    lim.lowerX[k] = it.Real();
    lim.upperX[k] = it.Real();
    lim.lowerY[k] = it.Real();
    lim.upperY[k] = it.Real();
    it.End();
  }

  // The sets lie one after the other as CommitDataSet lays them, so the free counts and the next
  // set's place follow from the records.
  int nextPoint = 1, nextLimit = 1;
  for (int k = 1; k <= sets; ++k) {
    DataSet& d = g.dataSet(k);
    const std::string which = "data set " + std::to_string(k);
    {
      Items it = NextItems(lines);
      for (std::int16_t* v : {&d.source, &d.pen, &d.lineCode, &d.xColumn, &d.yColumn, &d.pointCount,
                              &d.firstPoint, &d.curveCode, &d.firstLimit})
        *v = it.Int();
      it.End();
      if (d.pointCount < 0) it.Fail(which + " has a negative number of points");
      if (d.firstPoint != nextPoint) it.Fail(which + " does not start where the one before ends");
      if (d.firstPoint + d.pointCount - 1 > P) it.Fail(which + " has points beyond the point lines");
      if (d.curveCode == curve_code::OldBSpline) d.curveCode = curve_code::CubicSpline;
      if (const std::string fault = DataSetCodeFault(d, g.MaxPen); !fault.empty()) it.Fail(which + ": " + fault);
    }
    {
      Items it = NextItems(lines);
      d.sizeA = it.Real();
      d.sizeB = it.Real();
      d.sizeText = it.Text();
      d.structureText = it.Text();
      d.fileName = it.Text();
      it.End();
      if (const std::string fault = DataSetSizeFault(d); !fault.empty()) it.Fail(which + ": " + fault);
      if (HasErrorBars(d)) {
        if (d.firstLimit != nextLimit || d.firstLimit + d.pointCount - 1 > L)
          it.Fail(which + " has error bars beyond the error-bar lines");
        nextLimit += d.pointCount;
      }
    }
    nextPoint += d.pointCount + 2;
  }
  if (sets > 0 && nextPoint - 3 != P)
    Refuse(Kind::Damaged, countLine, "Line " + std::to_string(countLine) + ": the number of point lines does not fit the data sets");
  if (nextLimit - 1 != L)
    Refuse(Kind::Damaged, countLine, "Line " + std::to_string(countLine) + ": the number of error-bar lines does not fit the data sets");

  for (int k = 1; k <= captions; ++k) {
    Caption& c = g.caption(k);
    Items it = NextItems(lines);
    c.pen = it.Int();
    c.charWidth = it.Real();
    c.charHeight = it.Real();
    c.anchorX = it.Real();
    c.anchorY = it.Real();
    c.widthText = it.Text();
    c.heightText = it.Text();
    c.text = it.Text();
    c.justification = it.Text();
    it.End();
    if (const std::string fault = CaptionFault(c, g.MaxPen); !fault.empty())
      it.Fail("caption " + std::to_string(k) + ": " + fault);
  }
  while (!lines.AtEnd()) {
    const std::string_view rest = lines.Next();
    if (!IsSpareLine(rest))
      Items(rest, lines.number()).Fail("the file goes on after the last caption");
  }

  g.DataSetCount = sets;
  g.LimitCount = L;
  g.CaptionCount = captions;
  g.RecountFreeSpace();
  return read;
}

GraphFileRead RetrieveGraphFile(Os& os, const std::string& path, Graph& graph) {
  Graph staging = graph;
  GraphFileRead read;
  {
    const std::unique_ptr<TextReader> in = os.OpenRead(path);
    read = ReadGraphFile(*in, staging);
  }
  graph = std::move(staging);
  return read;
}

void SaveGraphFile(Os& os, const std::string& path, const Graph& graph) {
  const std::unique_ptr<TextWriter> out = os.OpenReplace(path);
  WriteGraphFile(*out, graph);
  out->Close();
}

}  // namespace velgra
