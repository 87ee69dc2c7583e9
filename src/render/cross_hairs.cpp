#include "render/cross_hairs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace velgra {
namespace {

// Characters of the keys the cross hairs take. An extended key counts by its scan code, an
// ordinary key by its character, just as the keyboard hands them over.
constexpr int kCoarseUp = '8', kCoarseDown = '2', kCoarseLeft = '4', kCoarseRight = '6';
constexpr int kFineUp = 'H', kFineDown = 'P', kFineLeft = 'K', kFineRight = 'M';
constexpr int kLast = ';', kIntermediate = 'C', kAbort = 'D';
constexpr int kPickedColour = 14;

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

float FromAxisUnit(int axisType, float u) {
  return IsLogAxis(axisType) ? static_cast<float>(std::pow(10.0, u)) : u;
}

// Text on the graph screen with its cells in a background colour instead of colour 0.
void PrintOn(GraphicsScreen& screen, int row, int col, std::string_view text, int colour,
             int background) {
  screen.PrintText(row, col, text, colour);
  if (background == 0 || text.empty()) return;
  const ModeInfo& info = screen.Info();
  const int x0 = (col - 1) * info.cellWidth, y0 = (row - 1) * info.cellHeight;
  const int x1 = std::min(info.width, x0 + static_cast<int>(text.size()) * info.cellWidth) - 1;
  const int y1 = std::min(info.height, y0 + info.cellHeight) - 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (screen.ReadPixel(x, y) == 0) screen.SetPixel(x, y, background);
}

class Picker {
 public:
  Picker(ScreenCanvas& canvas, TextScreen& text, Keyboard& keyboard, CrossHairColours colours,
         Graph& graph, bool captionMode, int limit)
      : g_(canvas.screen),
        display_(canvas.display),
        sound_(canvas.sound),
        text_(text),
        keyboard_(keyboard),
        colours_(colours),
        graph_(graph),
        frame_(graph.setup.screenFrame),
        captionMode_(captionMode),
        limit_(limit),
        geometry_(CrossHairGeometryFor(canvas.display.adapterCode)) {}

  int Run() {
    g_.ResetClip();
    ShowPrompts();
    int x = RoundHalfEven((frame_.frameLeft + frame_.frameRight) / 2.0);
    int y = RoundHalfEven((frame_.frameTop + frame_.frameBottom) / 2.0);
    const int v = geometry_.verticalArm, h = geometry_.horizontalArm;
    bool done = false;
    while (!done) {
      const PixelImage under = g_.CopyOut(x - h, y - v, x + h, y + v);
      g_.Line(x, y - v, x, y + v, g_.Foreground());
      g_.Line(x + h, y, x - h, y, g_.Foreground());
      const Key key = keyboard_.Wait();
      g_.CopyIn(x - h, y - v, under);

      switch (key.code) {
        case kCoarseUp: y = ClampY(y - geometry_.coarseUpDown); break;
        case kCoarseDown: y = ClampY(y + geometry_.coarseUpDown); break;
        case kCoarseLeft: x = ClampX(x - geometry_.coarseAcross); break;
        case kCoarseRight: x = ClampX(x + geometry_.coarseAcross); break;
        case kFineUp: y = ClampY(y - 1); break;
        case kFineDown: y = ClampY(y + 1); break;
        case kFineLeft: x = ClampX(x - 1); break;
        case kFineRight: x = ClampX(x + 1); break;
        case kLast:
          Pick(x, y);
          done = true;
          break;
        case kIntermediate:
          if (captionMode_) {
            sound_.Beep();
            break;
          }
          Pick(x, y);
          done = count_ >= limit_ - 2;
          break;
        case kAbort:
          count_ = 0;
          done = true;
          break;
        default: sound_.Beep(); break;
      }
    }
    g_.SetShowing(false);
    text_.SetPlainColours();
    text_.Clear();
    return count_;
  }

 private:
  void ShowPrompts() {
    const bool colour = ColourDisplay(display_);
    const int band = colour ? 1 : 0;
    if (colour) g_.SetForeground(colours_.key);
    // Only the EGA prints on the band colour; elsewhere the text cells keep colour 0.
    const int textBackground = colour && display_.adapterCode == adapter::Ega ? band : 0;
    const ScreenLayout& layout = display_.layout;

    g_.FillRectangle(80, 0, layout.lastColumn, frame_.frameTop - 1, band);
    PrintOn(g_, 1, 1, captionMode_ ? CaptionPickPrompt : ArrowPickPrompt, g_.Foreground(),
            textBackground);
    if (display_.adapterCode == adapter::Cga || display_.adapterCode == adapter::Ega ||
        display_.adapterCode == adapter::Hercules) {
      g_.FillRectangle(80, frame_.frameBottom + 1, layout.lastColumn - 65, layout.lastRow, band);
      PrintOn(g_, 25, 10, CrossHairsHint, g_.Foreground(), textBackground);
    } else {
      PrintOn(g_, 2, 10, CrossHairsHint, g_.Foreground(), textBackground);
    }
    if (colour) g_.SetForeground(colours_.input);
  }

  int ClampX(int x) {
    if (x < frame_.frameLeft || x > frame_.frameRight) sound_.Beep();
    return std::clamp<int>(x, frame_.frameLeft, frame_.frameRight);
  }
  int ClampY(int y) {
    if (y < frame_.frameTop || y > frame_.frameBottom) sound_.Beep();
    return std::clamp<int>(y, frame_.frameTop, frame_.frameBottom);
  }

  void Pick(int x, int y) {
    g_.SetPixel(x, y, kPickedColour);
    ++count_;
    const auto i = static_cast<std::size_t>(count_);
    graph_.pickX[i] = PickedDataX(graph_.setup, x);
    graph_.pickY[i] = PickedDataY(graph_.setup, y);
    if (!captionMode_ && count_ > 1) {
      const DataSet& arrow = graph_.dataSet(graph_.DataSetCount + 1);
      g_.Line(previousX_, previousY_, x, y, PenColour(display_, arrow.pen),
              LineStyleMask(arrow.lineCode));
    }
    previousX_ = x;
    previousY_ = y;
  }

  GraphicsScreen& g_;
  const Display& display_;
  Sound& sound_;
  TextScreen& text_;
  Keyboard& keyboard_;
  CrossHairColours colours_;
  Graph& graph_;
  const FrameCorners frame_;
  const bool captionMode_;
  const int limit_;
  const CrossHairGeometry geometry_;
  int count_ = 0;
  int previousX_ = 0, previousY_ = 0;
};

}  // namespace

CrossHairGeometry CrossHairGeometryFor(int adapterCode) {
  switch (adapterCode) {
    case adapter::Cga:
    case adapter::Hercules: return CrossHairGeometry{3, 8, 24, 10};
    case adapter::Ega: return CrossHairGeometry{6, 8, 24, 17};
    default: return CrossHairGeometry{8, 8, 24, 23};
  }
}

float PickedDataX(const GraphSetup& setup, int px) {
  const AxisWindow& w = setup.pickWindow;
  const FrameCorners& f = setup.screenFrame;
  const float u = w.xLo + static_cast<float>(px - f.frameLeft) * (w.xHi - w.xLo) /
                              static_cast<float>(f.frameRight - f.frameLeft);
  return FromAxisUnit(setup.xAxisType, u);
}

float PickedDataY(const GraphSetup& setup, int py) {
  const AxisWindow& w = setup.pickWindow;
  const FrameCorners& f = setup.screenFrame;
  const float u = w.yLo - static_cast<float>(py - f.frameBottom) * (w.yHi - w.yLo) /
                              static_cast<float>(f.frameBottom - f.frameTop);
  return FromAxisUnit(setup.yAxisType, u);
}

int CrossHairs(ScreenCanvas& canvas, TextScreen& text, Keyboard& keyboard,
               CrossHairColours colours, Graph& graph, bool captionMode, int pickLimit) {
  // The picked vectors hold entries 1 .. their size - 1.
  const int capacity = std::min<int>(graph.MaxPickPoints,
                                     static_cast<int>(std::min(graph.pickX.size(),
                                                               graph.pickY.size())) - 1);
  const int limit = pickLimit > 0 ? std::min(pickLimit, capacity) : capacity;
  return Picker(canvas, text, keyboard, colours, graph, captionMode, limit).Run();
}

int DefineArrow(ScreenCanvas& canvas, TextScreen& text, Keyboard& keyboard,
                CrossHairColours colours, Graph& graph,
                const std::function<void()>& showGraphScreen) {
  if (graph.DataSetCount >= graph.MaxDataSets) return 1;
  // The arrow takes its points, the two barb points and the working entry on either side; F9
  // stops picking at two below the limit.
  const int s = graph.NextPointIndex();
  const int room = std::min(graph.FreePoints - 4, graph.MaxPoints - s);
  if (room < 2) {
    text.Beep();
    return 1;
  }
  showGraphScreen();
  const int count = CrossHairs(canvas, text, keyboard, colours, graph, false,
                               std::min(room, graph.MaxPickPoints - 2) + 2);
  if (count < 2) return 1;

  for (int i = 1; i <= count; ++i) {
    const auto to = static_cast<std::size_t>(s + i - 1), from = static_cast<std::size_t>(i);
    graph.points.X[to] = graph.pickX[from];
    graph.points.Y[to] = graph.pickY[from];
  }
  graph.CommitDataSet(count + 2);
  const int set = graph.DataSetCount;
  ArrowHead(graph, set, graph.dataSet(set).sizeA);
  return 0;
}

}  // namespace velgra
