#include "entry/data_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "base/chars.h"
#include "base/checked.h"
#include "base/runtime_error.h"
#include "forms/field_editor.h"

namespace velgra {

namespace {

// Tabs separate like blanks: data files written on Linux often use them.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsSeparator(char c) { return IsBlank(c) || c == ','; }

std::string_view TrimBlanks(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

// Titles, comments and blank lines are skipped; a data line starts with a sign, digit or point.
bool IsDataLine(std::string_view line) {
  for (char c : line) {
    if (IsBlank(c)) continue;
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  }
  return false;
}

bool CheckedNumber(std::string_view token, float& value) {
  const NumberCheck c = CheckNumber(token);
  value = c.value;
  return c.status > 0;
}

// The powers of ten a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Digits times 10^power as the correctly rounded double, when at most 15 digits and a power of
// ten within 22 make it one exact division or multiplication, rounded once: what from_chars
// gives. False when from_chars must decide.
bool QuickDouble(std::uint64_t digits, int count, int power, double& v) {
  if (count > 15 || power < -22 || power > 22) return false;
  const double m = static_cast<double>(digits);
  v = power < 0 ? m / kPowersOfTen[-power] : m * kPowersOfTen[power];
  return true;
}

// The usual form, [sign] digits [. digits] [E [sign] digits] with a digit in the mantissa, is read
// in place; everything else goes to CheckNumber. Both take the value as a double first and round
// that to float, and both refuse numbers of more than 37 or less than -38 decades.
bool IsNumber(std::string_view token, float& value) {
  const char* const end = token.data() + token.size();
  const char* q = token.data();
  bool negative = false;
  if (q != end && (*q == '+' || *q == '-')) negative = *q++ == '-';
  const char* const unsignedStart = q;
  // The mantissa's digits as one whole number; it may wrap past 19 digits, but is used only for
  // 15 or fewer.
  std::uint64_t digits = 0;
  auto digitsFrom = [&](const char* p) {
    for (; p != end; ++p) {
      const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
      if (d > 9) break;
      digits = digits * 10 + d;
    }
    return p;
  };
  q = digitsFrom(q);
  int mantissaDigits = static_cast<int>(q - unsignedStart), fractionDigits = 0;
  if (q != end && *q == '.') {
    const char* const fraction = ++q;
    q = digitsFrom(q);
    fractionDigits = static_cast<int>(q - fraction);
    mantissaDigits += fractionDigits;
  }
  if (mantissaDigits == 0) return CheckedNumber(token, value);
  const char* const mantissaEnd = q;
  bool exponent = false;
  int power = 0;
  if (q != end && (*q == 'e' || *q == 'E')) {
    exponent = true;
    ++q;
    bool negativePower = false;
    if (q != end && (*q == '+' || *q == '-')) negativePower = *q++ == '-';
    const char* const powerDigits = q;
    while (q != end && IsDigit(*q) && q - powerDigits < 6) power = power * 10 + (*q++ - '0');
    if (q == powerDigits) return CheckedNumber(token, value);
    if (negativePower) power = -power;
  }
  if (q != end) return CheckedNumber(token, value);

  double v = 0;
  if (exponent) {
    double m = 0;
    if (!QuickDouble(digits, mantissaDigits, -fractionDigits, m)) {
      const auto [mEnd, mError] = std::from_chars(unsignedStart, mantissaEnd, m);
      if (mError != std::errc{} || mEnd != mantissaEnd) return CheckedNumber(token, value);
    }
    const double decade = (m == 0 ? 0.0 : std::floor(std::log10(m))) + power;
    if (decade < -38 || decade > 37) {
      value = 0;
      return false;
    }
  }
  if (!QuickDouble(digits, mantissaDigits, power - fractionDigits, v)) {
    const auto [vEnd, vError] = std::from_chars(unsignedStart, end, v);
    if (vError != std::errc{} || vEnd != end) return CheckedNumber(token, value);
  }
  if (negative) v = -v;
  const float single = v == 0 ? 0.0f : static_cast<float>(v);  // "-0" is 0, not -0
  if (!std::isfinite(single)) {
    value = 0;
    return false;
  }
  value = single;
  return true;
}

// The plain number [sign] digits [. digits], with a digit and at most 15 of them, read from q:
// IsNumber's value for that token. The number's end, or nullptr when no number of that form
// starts at q (IsNumber must then decide).
inline const char* PlainNumber(const char* q, const char* const end, float& value) {
  bool negative = false;
  if (q != end && (*q == '+' || *q == '-')) negative = *q++ == '-';
  std::uint64_t digits = 0;
  const char* const first = q;
  for (; q != end; ++q) {
    const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(*q)) - '0';
    if (d > 9) break;
    digits = digits * 10 + d;
  }
  int count = static_cast<int>(q - first), fraction = 0;
  if (q != end && *q == '.') {
    const char* const after = ++q;
    for (; q != end; ++q) {
      const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(*q)) - '0';
      if (d > 9) break;
      digits = digits * 10 + d;
    }
    fraction = static_cast<int>(q - after);
    count += fraction;
  }
  // QuickDouble's value: with at most 15 digits the power of ten is always one it takes.
  if (count == 0 || count > 15) return nullptr;
  const double m = static_cast<double>(digits) / kPowersOfTen[fraction];
  value = static_cast<float>(negative && digits != 0 ? -m : m);  // "-0" is 0, not -0
  return q;
}

// The common token, a plain number ending at a separator or the end of the line, read in the
// same pass that finds its end. On success i is the token's end; false for any other token,
// which IsNumber then takes.
bool PlainDecimal(std::string_view line, std::size_t& i, float& value) {
  const char* const end = line.data() + line.size();
  const char* const q = PlainNumber(line.data() + i, end, value);
  if (q == nullptr || (q != end && !IsSeparator(*q))) return false;
  i = static_cast<std::size_t>(q - line.data());
  return true;
}

// The position of the first blank or "(" in text, npos when there is neither.
std::size_t TokenEnd(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == ' ' || text[i] == '(') return i;
  return std::string_view::npos;
}

// A deviation's magnitude, or that percentage of the value.
float DeviationOf(float value, float deviation, bool percent) {
  deviation = std::fabs(deviation);
  return percent ? std::fabs(value) * deviation / 100.0f : deviation;
}

// One deviation of a pair: its magnitude, or a percentage of the value when it ends in "%".
bool Deviation(std::string_view token, float value, float& deviation) {
  const bool percent = !token.empty() && token.back() == '%';
  if (percent) token.remove_suffix(1);
  float v = 0;
  if (!IsNumber(token, v)) return false;
  deviation = DeviationOf(value, v, percent);
  return true;
}

// A pair "(minus plus)" at the start of text: the ")" must stand at position 5 or later and the
// inside must hold two tokens. On success `after` is the text behind the ")".
bool DeviationPair(std::string_view text, float value, float& lower, float& upper,
                   std::string_view& after) {
  const std::size_t close = text.find(')');
  if (close == std::string_view::npos || close + 1 < 5) return false;
  const std::string_view inside = TrimBlanks(text.substr(1, close - 1));
  const std::size_t blank = inside.find(' ');
  if (blank == std::string_view::npos) return false;
  float minus = 0, plus = 0;
  if (!Deviation(inside.substr(0, blank), value, minus)) return false;
  if (!Deviation(TrimBlanks(inside.substr(blank)), value, plus)) return false;
  lower = value - minus;
  upper = value + plus;
  after = TrimBlanks(text.substr(close + 1));
  return true;
}

// The quick reading of error-bar lines goes from character to character, each step returning
// where it stopped, or nullptr for what it does not take.
const char* SkipSeparators(const char* q, const char* const end) {
  while (q != end && IsSeparator(*q)) ++q;
  return q;
}

// A plain number and an optional "%": DeviationOf it.
inline const char* QuickDeviation(const char* q, const char* const end, float value, float& deviation) {
  float v = 0;
  q = PlainNumber(q, end, v);
  if (q == nullptr) return nullptr;
  const bool percent = q != end && *q == '%';
  deviation = DeviationOf(value, v, percent);
  return q + percent;
}

// "(" minus blanks plus ")", from the "(" to behind the ")".
const char* QuickPair(const char* q, const char* const end, float value, float& lower, float& upper) {
  float minus = 0, plus = 0;
  q = QuickDeviation(SkipSeparators(q + 1, end), end, value, minus);
  if (q == nullptr || q == end || !IsSeparator(*q)) return nullptr;
  q = QuickDeviation(SkipSeparators(q, end), end, value, plus);
  if (q == nullptr) return nullptr;
  q = SkipSeparators(q, end);
  if (q == end || *q != ')') return nullptr;
  lower = value - minus;
  upper = value + plus;
  return q + 1;
}

// A plain number whose token ends at a blank, a "(" or the end of the line.
inline const char* QuickValue(const char* q, const char* const end, float& value) {
  q = PlainNumber(q, end, value);
  if (q == nullptr || (q != end && !IsSeparator(*q) && *q != '(')) return nullptr;
  return q;
}

// The usual error-bar line, plain numbers with or without their pairs, in one pass over the line
// as it stands (commas and tabs are blanks here too). False for any other line, good or bad,
// which the general reading then takes.
bool QuickErrorBarLine(std::string_view line, ErrorBarLine& p) {
  const char* const end = line.data() + line.size();
  const char* q = QuickValue(SkipSeparators(line.data(), end), end, p.x);
  if (q == nullptr) return false;
  p.lowerX = p.upperX = p.x;
  q = SkipSeparators(q, end);
  if (q != end && *q == '(') {
    q = QuickPair(q, end, p.x, p.lowerX, p.upperX);
    if (q == nullptr) return false;
    q = SkipSeparators(q, end);
  }
  q = QuickValue(q, end, p.y);
  if (q == nullptr) return false;
  p.lowerY = p.upperY = p.y;
  q = SkipSeparators(q, end);
  // Anything else after y is ignored.
  if (q != end && *q == '(' && QuickPair(q, end, p.y, p.lowerY, p.upperY) == nullptr) return false;
  p.code = 0;
  return true;
}

// Lines of the data file one at a time, refusing what is not a text file.
class DataLines {
 public:
  enum Result { Line, End, Unreadable };

  DataLines(std::unique_ptr<TextReader> reader, DataFileFault& fault)
      : reader_(std::move(reader)), fault_(fault) {}

  // The line is seen where the reader holds it, valid until the next call.
  Result Next(std::string_view& line) {
    ++number_;
    try {
      if (!reader_->NextLineView(line, spare_)) {
        --number_;
        return End;
      }
    } catch (const std::bad_alloc&) {
      return Refuse("the line is too long to be read");
    } catch (const std::length_error&) {
      return Refuse("the line is too long to be read");
    }
    if (line.size() > MaxDataLineLength)
      return Refuse("the line is longer than " + std::to_string(MaxDataLineLength) + " characters");
    if (line.find('\0') != std::string_view::npos) return Refuse("the line holds a NUL byte -- not a text file");
    return Line;
  }

  // The file as a whole is at fault.
  void Whole(const std::string& reason) {
    fault_.line = 0;
    fault_.reason = reason;
  }
  // The line just read is at fault.
  void Fault(const std::string& reason) {
    fault_.line = number_;
    fault_.reason = reason;
  }

 private:
  Result Refuse(const std::string& reason) {
    Fault(reason);
    return Result::Unreadable;
  }
  std::unique_ptr<TextReader> reader_;
  std::string spare_;
  DataFileFault& fault_;
  int number_ = 0;
};

// Why a data line does not split into numbers: the first token that is none.
std::string BadNumberReason(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSeparator(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsSeparator(line[i])) ++i;
    const std::string_view token = line.substr(start, i - start);
    float v = 0;
    if (!token.empty() && !IsNumber(token, v)) {
      const std::string shown(token.substr(0, 20));
      return "\"" + shown + (token.size() > 20 ? "..." : "") + "\" is not a number";
    }
  }
  return "a bad number";
}

// total: the points the file holds, -1 when reading stopped before the end.
std::string CutReason(std::int64_t total, int room) {
  std::string held = total >= 0 ? "its " + std::to_string(total) + " points" : "its points";
  return "no room for all " + held + " -- the first " + std::to_string(room) + " were kept";
}

// Points read and not yet stored; the model is touched only when the whole read succeeded.
struct Staged {
  std::vector<float> x, y;
  std::vector<float> lowerX, upperX, lowerY, upperY;
  bool withLimits = false;

  void Reserve(std::size_t n) {
    x.reserve(n);
    y.reserve(n);
    if (!withLimits) return;
    for (auto* v : {&lowerX, &upperX, &lowerY, &upperY}) v->reserve(n);
  }
  void Add(float px, float py, float lx, float ux, float ly, float uy) {
    x.push_back(px);
    y.push_back(py);
    if (!withLimits) return;
    lowerX.push_back(lx);
    upperX.push_back(ux);
    lowerY.push_back(ly);
    upperY.push_back(uy);
  }
  // A point without error bars.
  void Add(float px, float py) { Add(px, py, px, px, py, py); }
};

// X..X,Y..Y (0,0) or X,Y,X,Y (1,1): every number of every data line in one list.
int ReadListLayout(DataLines& lines, bool alternating, int room, Staged& staged) {
  const std::size_t keep = 2 * static_cast<std::size_t>(room);
  std::vector<float> numbers;
  numbers.reserve(std::min<std::size_t>(keep, 1 << 16));
  std::int64_t total = 0;
  LineNumbers work{};
  std::string_view line;
  for (;;) {
    const DataLines::Result r = lines.Next(line);
    if (r == DataLines::End) break;
    if (r == DataLines::Unreadable) return data_status::BadListLine;
    if (!IsDataLine(line)) continue;
    const SplitLine split = ParseNumberLine(line, 0, work);
    if (split.bad || split.tooMany) {
      lines.Fault(split.bad ? BadNumberReason(line)
                            : "more than " + std::to_string(MaxLineNumbers) + " numbers on the line");
      return data_status::BadListLine;
    }
    for (int i = 1; i <= split.count && numbers.size() < keep; ++i) numbers.push_back(work[i]);
    total += split.count;
  }
  if (total % 2 != 0) {
    lines.Whole("an odd count of numbers (" + std::to_string(total) + ") -- x and y values must pair up");
    return data_status::OddCount;
  }

  int status = data_status::Complete;
  std::int64_t n = total / 2;
  if (n > room) {
    n = room;
    status = data_status::Cut;
    lines.Whole(CutReason(total / 2, room));
  }
  staged.Reserve(static_cast<std::size_t>(n));
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
    if (alternating)
      staged.Add(numbers[2 * k], numbers[2 * k + 1]);
    else
      staged.Add(numbers[k], numbers[static_cast<std::size_t>(n) + k]);
  }
  return status;
}

// One point per data line, x and y from the given columns; or, with error bars, one
// "X(-xm,xp),Y(-ym,yp)" per line. Reading stops when the room is used and a data line is left.
int ReadLineLayout(DataLines& lines, const DataSet& record, bool errorBars, int room, Staged& staged) {
  const int xColumn = record.xColumn, yColumn = record.yColumn;
  const int wanted = std::max(xColumn, yColumn);
  auto column = [](const LineNumbers& work, int c) {
    return c >= 1 && c <= MaxLineNumbers ? work[static_cast<std::size_t>(c)] : 0.0f;
  };
  const int bad = errorBars ? data_status::BadErrorBarLine : data_status::BadColumnLine;

  staged.Reserve(static_cast<std::size_t>(std::min(room, 1 << 16)));
  LineNumbers work{};
  std::string_view line;
  int k = 0;
  for (;;) {
    const DataLines::Result r = lines.Next(line);
    if (r == DataLines::End) return data_status::Complete;
    if (r == DataLines::Unreadable) return bad;
    if (!IsDataLine(line)) continue;
    if (k == room) {
      lines.Fault(CutReason(-1, room));
      return data_status::Cut;
    }
    if (errorBars) {
      const ErrorBarLine p = ParseErrorBarLine(line);
      if (p.code != 0) {
        lines.Fault("a bad error-bar line -- X(-xm,xp),Y(-ym,yp) expected");
        return bad;
      }
      staged.Add(p.x, p.y, p.lowerX, p.upperX, p.lowerY, p.upperY);
    } else {
      if (ParseNumberLine(line, wanted, work).bad) {
        lines.Fault(BadNumberReason(line));
        return bad;
      }
      staged.Add(column(work, xColumn), column(work, yColumn));
    }
    ++k;
  }
}

}  // namespace

SplitLine ParseNumberLine(std::string_view line, int wanted, LineNumbers& values) {
  SplitLine result;
  const bool capped = wanted <= 0 || wanted > MaxLineNumbers;
  const int limit = capped ? MaxLineNumbers : wanted;
  const std::size_t size = line.size();
  std::size_t i = 0;
  auto skipSeparators = [&] {
    while (i < size && IsSeparator(line[i])) ++i;
  };
  skipSeparators();
  if (i == size) {
    result.bad = true;
    return result;
  }
  while (i < size) {
    if (result.count == limit) {
      result.tooMany = capped;
      break;
    }
    const std::size_t start = i;
    float value = 0;
    if (!PlainDecimal(line, i, value)) {
      i = start;
      while (i < size && !IsSeparator(line[i])) ++i;
      if (!IsNumber(line.substr(start, i - start), value)) {
        result.bad = true;
        return result;
      }
    }
    values[static_cast<std::size_t>(++result.count)] = value;
    skipSeparators();
  }
  return result;
}

ErrorBarLine ParseErrorBarLine(std::string_view line) {
  ErrorBarLine p;
  if (QuickErrorBarLine(line, p)) return p;
  return ParseErrorBarLineGeneral(line);
}

ErrorBarLine ParseErrorBarLineGeneral(std::string_view line) {
  ErrorBarLine p;
  p.code = 4;
  // Commas and tabs read as blanks, in a copy on the stack for the usual short line.
  char small[256];
  std::string large;
  char* clean = small;
  if (line.size() > sizeof small) {
    large.assign(line);
    clean = large.data();
  } else if (!line.empty()) {
    std::memcpy(small, line.data(), line.size());
  }
  for (std::size_t k = 0; k < line.size(); ++k)
    if (clean[k] == ',' || clean[k] == '\t') clean[k] = ' ';
  const std::string_view text = TrimBlanks(std::string_view(clean, line.size()));

  // x and its pair
  if (text.empty() || text.front() == '(') return p;
  const std::size_t xEnd = TokenEnd(text);
  if (xEnd == std::string_view::npos) return p;
  if (!IsNumber(text.substr(0, xEnd), p.x)) return p;
  std::string_view rest = TrimBlanks(text.substr(xEnd));
  p.lowerX = p.upperX = p.x;
  if (!rest.empty() && rest.front() == '(') {
    if (!DeviationPair(rest, p.x, p.lowerX, p.upperX, rest)) return p;
    if (rest.empty()) return p;
  }

  // y and its optional pair; anything else after y is ignored
  const std::size_t yEnd = TokenEnd(rest);
  if (!IsNumber(rest.substr(0, yEnd), p.y)) return p;
  p.lowerY = p.upperY = p.y;
  if (yEnd != std::string_view::npos) {
    const std::string_view after = TrimBlanks(rest.substr(yEnd));
    std::string_view ignored;
    if (!after.empty() && after.front() == '(' &&
        !DeviationPair(after, p.y, p.lowerY, p.upperY, ignored))
      return p;
  }
  p.code = 0;
  return p;
}

int ReadDataFile(Graph& graph, Os& os, TextScreen& screen, const ColourRoles& colours,
                 DataFileFault* faultOut) {
  DataFileFault unused;
  DataFileFault& fault = faultOut ? *faultOut : unused;
  fault = DataFileFault{};
  const auto noRoom = [&fault] {
    fault.reason = "no room is left for another data set";
    return data_status::Cut;
  };
  screen.Clear();
  screen.SetCursorVisible(false);
  screen.SetColour(colours.prompt, 0);
  screen.PrintAt(10, 31, "Processing data . . .");
  screen.SetPlainColours();

  if (graph.DataSetCount >= graph.MaxDataSets) return noRoom();
  const int s = graph.NextPointIndex();
  const int storeRoom = graph.MaxPoints + 2 - s;
  // Even an empty set takes the two entries beside its points.
  if (s < 1 || storeRoom < 0 || graph.FreePoints < 2) return noRoom();

  const DataSet& record = graph.dataSet(graph.DataSetCount + 1);
  const bool withLimits = HasErrorBars(record);
  int room = std::min(graph.FreePoints - 2, storeRoom);
  if (withLimits) room = std::min({room, graph.FreeLimits, graph.MaxLimits - graph.LimitCount});
  room = std::max(room, 0);

  DataLines lines(os.OpenRead(std::string(record.fileName.Trimmed())), fault);
  Staged staged;
  staged.withLimits = withLimits;
  int status = 0;
  if (record.xColumn == 0 && record.yColumn == 0)
    status = ReadListLayout(lines, false, room, staged);
  else if (record.xColumn == 1 && record.yColumn == 1)
    status = ReadListLayout(lines, true, room, staged);
  else
    status = ReadLineLayout(lines, record, withLimits, room, staged);
  if (status != data_status::Complete && status != data_status::Cut) return status;

  const std::size_t n = staged.x.size();
  std::copy(staged.x.begin(), staged.x.end(), graph.points.X.begin() + s);
  std::copy(staged.y.begin(), staged.y.end(), graph.points.Y.begin() + s);
  if (withLimits) {
    const std::ptrdiff_t first = graph.LimitCount + 1;
    std::copy(staged.lowerX.begin(), staged.lowerX.end(), graph.limits.lowerX.begin() + first);
    std::copy(staged.upperX.begin(), staged.upperX.end(), graph.limits.upperX.begin() + first);
    std::copy(staged.lowerY.begin(), staged.lowerY.end(), graph.limits.lowerY.begin() + first);
    std::copy(staged.upperY.begin(), staged.upperY.end(), graph.limits.upperY.begin() + first);
  }
  graph.CommitDataSet(static_cast<int>(n));
  return status;
}

bool CheckEqualX(Graph& graph, int set) {
  const DataSet& record = graph.dataSet(set);
  const int s = record.firstPoint, n = record.pointCount;
  if (n < 2) return false;
  StoreVector& X = graph.points.X;
  StoreVector& Y = graph.points.Y;
  if (s < 0 || static_cast<std::size_t>(s) + static_cast<std::size_t>(n) > X.size())
    throw RuntimeError(errc::SubscriptOutOfRange, "data set beyond the PointStore");
  float* x = X.data() + s;
  float* y = Y.data() + s;

  if (!std::is_sorted(x, x + n)) {
    std::vector<std::pair<float, float>> pts(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) pts[static_cast<std::size_t>(i)] = {x[i], y[i]};
    std::sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const bool ties = std::adjacent_find(pts.begin(), pts.end(), [](const auto& a, const auto& b) {
                        return a.first == b.first;
                      }) != pts.end();
    if (!ties) {
      // Distinct x values have one sorted order, whatever the sort.
      for (int i = 0; i < n; ++i) std::tie(x[i], y[i]) = pts[static_cast<std::size_t>(i)];
    } else {
      // Which y of equal x values comes first is the exchange sort's choice: run it as it is.
      for (int i = 0; i < n - 1; ++i) {
        int smallest = i;
        for (int j = i + 1; j < n; ++j)
          if (x[j] < x[smallest]) smallest = j;
        if (smallest != i) {
          std::swap(x[i], x[smallest]);
          std::swap(y[i], y[smallest]);
        }
      }
    }
  }
  return std::adjacent_find(x, x + n) != x + n;
}

}  // namespace velgra
