/*
 * Drives the graph settings form, and the command that runs it, with scripted keys, then checks
 * the screen, the order of visited fields and the stored settings. A test adjusts the setup,
 * queues its whole key script and only then starts the form or command, which takes keys until F1,
 * F2 or F10 ends it. Before each key the fixture notes the cursor's field while the keyboard
 * copies the screen; the two lists share their index, so a test can look back at an earlier
 * moment. The command tests add the loop through settings check and error list, and what becomes
 * of the graph's data.
 */
#include "entry/settings_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/runtime_error.h"
#include "entry/check_settings.h"
#include "support/keys.h"
#include "support/recording_keyboard.h"

namespace velgra {
namespace {

using namespace testkeys;

// Field number by the screen cell where its edit begins.
const std::map<std::pair<int, int>, int> kFieldAt = {
    {{3, 36}, 1},   {{3, 49}, 2},   {{3, 68}, 30},  {{4, 49}, 3},   {{4, 68}, 4},
    {{5, 49}, 5},   {{5, 68}, 6},   {{6, 31}, 7},   {{6, 49}, 8},   {{6, 68}, 9},
    {{7, 31}, 10},  {{7, 49}, 11},  {{7, 68}, 12},  {{9, 60}, 13},  {{10, 21}, 14},
    {{10, 39}, 15}, {{10, 52}, 16}, {{10, 70}, 17}, {{11, 35}, 18}, {{11, 45}, 19},
    {{11, 60}, 20}, {{11, 75}, 21}, {{13, 12}, 22}, {{13, 31}, 23}, {{13, 49}, 24},
    {{13, 67}, 25}, {{14, 14}, 26}, {{15, 14}, 27}, {{16, 14}, 28}, {{17, 14}, 29},
};

// Starts from two linear axes and a shown label part, so all thirty fields can be reached until a
// test changes an axis type or the label choice.
class SettingsFormTest : public ::testing::Test {
 protected:
  SettingsFormTest() {
    GraphSetup& s = graph.setup;
    s.xMinText = "0";
    s.xMaxText = "10";
    s.xIncText = "2";
    s.yMinText = "-5";
    s.yMaxText = "5";
    s.yIncText = "1";
    // Ranges are held twice, as text and as number. Both are set here and agree, because the form
    // shows the text and writes both when a field is accepted.
    s.xMin = 0;
    s.xMax = 10;
    s.xInc = 2;
    s.yMin = -5;
    s.yMax = 5;
    s.yInc = 1;
    s.xLabel = "time (s)";
    s.yLabel = "height (m)";
    s.topTitle = "Drop";
    s.bottomTitle = "Run 3";
    keys.beforeWait = [this] {
      // Exactly one entry is pushed per call, 0 included. Skipping the cells that begin no field
      // would shift the list against keys.screens and make ScreenAtField return the wrong copy.
      const auto at = kFieldAt.find({screen.CursorRow(), screen.CursorCol()});
      fields.push_back(at == kFieldAt.end() ? 0 : at->second);
    };
  }

  void Press(std::initializer_list<Key> list) {
    for (Key k : list) keys.Push(k);
  }
  // Leaves the current field with Enter n times; from field 1, Skip(k) reaches field k (k >= 3).
  void Skip(int n) {
    // Field 30 stands between 2 and 3, so the path is 1, 2, 30, 3: three Enters reach field 3, and
    // from there count and field number agree. This holds only while no field on the way is
    // hidden.
    for (int i = 0; i < n; ++i) keys.Push(Enter);
  }
  // Replaces the current field's text and goes on with `end`.
  void Fill(std::string_view text, Key end = Enter) {
    // The keyboard sends Esc to clear the field, then the characters, then `end`. A one-character
    // text therefore takes three keys and an empty one two, which matters when indexing
    // keys.screens.
    keys.Enter(text, end);
  }
  int RunForm(int maxPen = MaxPenNumber) {
    return GraphSettingsForm(screen, keys, colours, graph.setup, maxPen);
  }
  // Trailing blanks are cut, so an empty row compares equal to "", while leading blanks still
  // count.
  std::string Row(int row) const { return std::string(TrimRight(screen.ReadText(row, 1, 80))); }
  int Attr(int row, int col) const { return screen.At(row, col).attr; }
  // The fields in the order they were visited (a field edited again at once counts once).
  std::vector<int> Visits() const {
    std::vector<int> v;
    // Zeros are dropped before the comparison with the last visit, so they do not split one: 3, 0,
    // 0, 3 gives a single 3. A refused entry that stays in its field thus adds nothing.
    for (int f : fields)
      if (f != 0 && (v.empty() || v.back() != f)) v.push_back(f);
    return v;
  }
  // The screen as it was when field n was first being edited.
  const TextScreen& ScreenAtField(int n) const {
    // Takes the first match only; later visits to the same field can't be reached through this
    // helper.
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i] == n) return keys.screens.at(i);
    throw std::out_of_range("field never edited");
  }

  Graph graph;
  TextScreen screen;
  // Must stay declared after `screen`: members are built in declaration order, and the keyboard is
  // handed the screen when it is constructed.
  RecordingKeyboard keys{screen};  // keeps a copy of the screen before each key
  std::vector<int> fields;         // the field the cursor was in before each key, 0 outside one
  ColourRoles colours;  // heading 10, prompt 14, field 7, input 15, key 11, error 12
};

TEST_F(SettingsFormTest, LayoutRowsColumnsAndColours) {
  Press({F10});
  EXPECT_EQ(RunForm(), scan::F10);

  // 24 line characters, a 30-character title and 25 more make 79, so the heading leaves column 80
  // free. Row 19 adds up the same way: 28 + 26 + 25.
  EXPECT_EQ(Row(1), std::string(24, kDoubleLine) + " DEFINE/MODIFY GRAPH SETTINGS " +
                        std::string(25, kDoubleLine));
  EXPECT_EQ(Attr(1, 1), colours.heading);
  EXPECT_EQ(Attr(1, 79), colours.heading);
  EXPECT_EQ(Row(3),
            " Size (max 22x16 16x22 cm):  width 14.0  height 14.0    Grid (Y/N) N");
  EXPECT_EQ(Row(4), " Select pen width (1-8):                 border 2             tics 2");
  EXPECT_EQ(Row(5), " Plot type (=1 linear; =2 log):          x-axis 1           y-axis 1");
  EXPECT_EQ(Row(6), " X-axis range:           xmin 0            xmax 10            xinc 2");
  EXPECT_EQ(Row(7), " Y-axis range:           ymin -5           ymax 5             yinc 1");
  EXPECT_EQ(Row(8), "");
  EXPECT_EQ(screen.ReadText(9, 1, 44), " Include axis labels and plot titles? (y/n) ");
  EXPECT_EQ(screen.ReadText(9, 60, 1), "Y");
  EXPECT_EQ(Row(10),
            " Tic Labels:  (1-4) 3 sign figs every 1  x-tics;   3 sign figs every 1  y-tics");
  EXPECT_EQ(Row(11),
            " Pen Widths (1-8):         scales 2    axes 2    top title 2    bot title 2");
  EXPECT_EQ(Row(12), " Character Sizes (width[%],height[%]):");
  EXPECT_EQ(Row(13),
            "    scales 1.50%, 2.5%   axes 1.50%, 2.5%   top 1.50%, 2.5%   bot 1.50%, 2.5%");
  EXPECT_EQ(Row(14), " X-label:    time (s)");
  EXPECT_EQ(Row(15), " Y-label:    height (m)");
  EXPECT_EQ(Row(16), " Top Title : Drop");
  EXPECT_EQ(Row(17), " Bot. Title: Run 3");
  EXPECT_EQ(Row(18), "");
  EXPECT_EQ(Row(19), std::string(28, kDoubleLine) + " Use cursor and edit data " +
                         std::string(25, kDoubleLine));
  EXPECT_EQ(Row(21), std::string(24, ' ') + "Press F1  to start a new graph");
  EXPECT_EQ(Row(22), std::string(24, ' ') + "Press F2  to use existing graph data");
  EXPECT_EQ(Row(23), std::string(24, ' ') + "Press F10 to abort & return to Options Menu");
  EXPECT_EQ(Row(25), "Alt-h/HELP");

  // Labels in the prompt colour, values in the input colour.
  for (auto [row, col] : {std::pair{3, 2}, {4, 42}, {4, 63}, {5, 61}, {6, 63}, {9, 2}, {10, 23},
                          {11, 65}, {13, 63}, {17, 2}})
    EXPECT_EQ(Attr(row, col), colours.prompt) << row << "," << col;
  for (auto [row, col] : {std::pair{3, 36}, {3, 49}, {3, 68}, {4, 49}, {5, 68}, {6, 31}, {7, 68},
                          {9, 60}, {10, 70}, {11, 75}, {13, 67}, {14, 14}, {17, 18}})
    EXPECT_EQ(Attr(row, col), colours.input) << row << "," << col;
  EXPECT_EQ(Attr(19, 28), colours.heading);
  // The title fills columns 29 to 54, its 26 characters including the blanks at both ends. 10 x 16
  // = 160 puts colour 10 in the background bits and 0 in the foreground; the columns on either
  // side keep the plain heading colour.
  EXPECT_EQ(Attr(19, 29), colours.heading * 16);  // black on the heading colour
  EXPECT_EQ(Attr(19, 54), colours.heading * 16);
  EXPECT_EQ(Attr(19, 55), colours.heading);
  EXPECT_EQ(Attr(21, 25), colours.key);
  EXPECT_EQ(Attr(25, 1), colours.key);
  EXPECT_EQ(screen.Foreground(), 7);  // left in colour 7
}

TEST_F(SettingsFormTest, LogAxesHideIncrementsAndNoLabelPart) {
  graph.setup.xAxisType = 2;
  graph.setup.yAxisType = 2;
  graph.setup.labelChoice = "N";
  Press({F10});
  RunForm();
  EXPECT_EQ(Row(5), " Plot type (=1 linear; =2 log):          x-axis 2           y-axis 2");
  EXPECT_EQ(Row(6), " X-axis range:           xmin 0            xmax 10");
  EXPECT_EQ(Row(7), " Y-axis range:           ymin -5           ymax 5");
  for (int row = 10; row <= 17; ++row) EXPECT_EQ(Row(row), "") << row;
}

TEST_F(SettingsFormTest, FieldOrderWithAndWithoutTheLabelPart) {
  Skip(31);  // 30 fields, then field 1 again
  Press({F1});
  EXPECT_EQ(RunForm(), scan::F1);
  const std::vector<int> expected = {1,  2,  30, 3,  4,  5,  6,  7,  8,  9,  10,
                                     11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                     22, 23, 24, 25, 26, 27, 28, 29, 1,  2};
  EXPECT_EQ(Visits(), expected);
}

TEST_F(SettingsFormTest, FieldOrderOnLogAxesSkipsTheIncrements) {
  graph.setup.xAxisType = 2;
  graph.setup.yAxisType = 2;
  graph.setup.labelChoice = "N";
  // Without 9, 12 and 14 to 29 twelve fields remain, so twelve Enters come round to field 1. The
  // Up keys then have to pass over the same gaps backwards: 13, 11, 10, 8.
  Skip(12);
  Press({Up, Up, Up, Up, Down, F1});
  RunForm();
  const std::vector<int> expected = {1, 2, 30, 3, 4, 5, 6, 7, 8, 10, 11, 13,
                                     1, 13, 11, 10, 8, 10};
  EXPECT_EQ(Visits(), expected);
}

TEST_F(SettingsFormTest, UpFromTheFirstFieldGoesToTheLastLabel) {
  // The end of the ring is field 29, not 30: the highest number belongs to the grid question near
  // the top of the form.
  Press({Up, Up, F1});
  RunForm();
  EXPECT_EQ(Visits(), (std::vector<int>{1, 29, 28}));
}

TEST_F(SettingsFormTest, ChangingAnAxisTypeShowsOrHidesItsIncrement) {
  Skip(5);       // to field 5
  Fill("2");     // x logarithmic: field 9 drops out
  Skip(3);       // 6, 7, 8
  Press({Up});   // from 10 back to 8
  Press({Up, Up, Up});  // 7, 6, 5
  Fill("1");            // linear again
  Skip(3);              // 6, 7, 8 -> 9
  Press({F1});
  RunForm();
  const std::vector<int> visits = Visits();
  const std::vector<int> expected = {1, 2, 30, 3, 4, 5, 6, 7, 8, 10, 8, 7, 6, 5, 6, 7, 8, 9};
  EXPECT_EQ(visits, expected);
  // While x was logarithmic the increment and its label were gone.
  EXPECT_EQ(TrimRight(ScreenAtField(10).ReadText(6, 44, 37)), "xmax 10");
  // The setup kept the text "2" while the field was hidden, so both label and value have to be
  // drawn again, each in its own colour.
  EXPECT_EQ(Row(6), " X-axis range:           xmin 0            xmax 10            xinc 2");
  EXPECT_EQ(Attr(6, 63), colours.prompt);
  EXPECT_EQ(Attr(6, 68), colours.input);
  EXPECT_EQ(graph.setup.xAxisType, 1);
}

TEST_F(SettingsFormTest, LongIncrementLeavesNothingBehindOnALogAxis) {
  // Ten characters from column 68 reach column 77, so the whole width of the field must be blanked
  // and not just a short value.
  graph.setup.xIncText = "1234567890";
  Skip(5);
  // Ending with F1 instead of Enter shows that the row is also brought up to date when the changed
  // field is the last one edited.
  Fill("2", F1);
  RunForm();
  EXPECT_EQ(Row(6), " X-axis range:           xmin 0            xmax 10");
}

TEST_F(SettingsFormTest, NoHidesTheLabelPartAndKeepsTheTexts) {
  Skip(13);
  Fill("n");  // upper-cased as typed
  Fill("5");  // the next field is field 1 again
  Press({F1});
  EXPECT_EQ(RunForm(), scan::F1);
  for (int row = 10; row <= 17; ++row) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(graph.setup.labelChoice, "N");
  EXPECT_EQ(graph.setup.frameWidth, 5);
  // The answer N only takes the rows off the screen; the label texts stay in the setup for a later
  // Y.
  EXPECT_EQ(graph.setup.xLabel, "time (s)");
  EXPECT_EQ(graph.setup.bottomTitle, "Run 3");
  const std::vector<int> visits = Visits();
  EXPECT_EQ(std::vector<int>(visits.end() - 3, visits.end()), (std::vector<int>{13, 1, 2}));
}

TEST_F(SettingsFormTest, YesBringsTheLabelPartBackAndGoesOnAtFieldFourteen) {
  graph.setup.labelChoice = "N";
  Press({Up});  // field 1 up to 13
  Fill("Y");
  Fill("2", F1);
  RunForm();
  EXPECT_EQ(Visits(), (std::vector<int>{1, 13, 14}));
  EXPECT_EQ(graph.setup.labelChoice, "Y");
  EXPECT_EQ(graph.setup.xTicFigures, 2);
  EXPECT_EQ(Row(14), " X-label:    time (s)");
  EXPECT_EQ(Row(13),
            "    scales 1.50%, 2.5%   axes 1.50%, 2.5%   top 1.50%, 2.5%   bot 1.50%, 2.5%");
}

TEST_F(SettingsFormTest, AnotherAnswerToTheLabelQuestionIsRefused) {
  graph.setup.labelChoice = "N";
  Press({Up});
  // A refused entry holds the cursor only on Enter. F1 still ends the form, with the beep, the
  // blanked cell and the old answer kept in the setup.
  Fill("X", F1);
  EXPECT_EQ(RunForm(), scan::F1);
  EXPECT_EQ(graph.setup.labelChoice, "N");
  EXPECT_EQ(screen.ReadText(9, 60, 1), " ");
  EXPECT_EQ(screen.BeepCount(), 1);
}

TEST_F(SettingsFormTest, InvalidPenIsBlankedRefusedAndKept) {
  Skip(3);    // field 3, the frame pen
  Fill("9");  // above MaxPen: blanked, beep, stays
  Fill("0");
  Fill("8", F1);
  EXPECT_EQ(RunForm(), scan::F1);
  EXPECT_EQ(graph.setup.pens[pen_role::Frame], 8);
  EXPECT_EQ(screen.BeepCount(), 2);
  EXPECT_EQ(Visits(), (std::vector<int>{1, 2, 30, 3}));
  // After the refusal the field stood blank: the seventh key is the Esc before "0".
  ASSERT_EQ(keys.screens.size(), 12u);
  EXPECT_EQ(keys.screens[5].ReadText(4, 49, 1), "9");
  EXPECT_EQ(keys.screens[6].ReadText(4, 49, 1), " ");
}

TEST_F(SettingsFormTest, PenLimitIsTheLargestPenNumber) {
  Skip(3);
  // 7 would pass under the default limit, which accepts 8 in the test before. With the limit 6 it
  // is refused and the pen keeps its initial 2.
  Fill("7", F1);
  RunForm(6);
  EXPECT_EQ(graph.setup.pens[pen_role::Frame], 2);
  EXPECT_EQ(screen.BeepCount(), 1);
}

TEST_F(SettingsFormTest, F1WithAnInvalidFieldEndsWithItsOldValue) {
  const GraphSetup entry = graph.setup;
  Skip(7);               // field 7, xmin
  Fill("1.5.2", F1);     // not a number
  EXPECT_EQ(RunForm(), scan::F1);
  EXPECT_EQ(graph.setup, entry);
  // The screen and the setup differ on purpose here: all ten cells of the field are blank, yet the
  // setup still equals the one at entry, text included.
  EXPECT_EQ(screen.ReadText(6, 31, 10), std::string(10, ' '));
  EXPECT_EQ(screen.BeepCount(), 1);
}

TEST_F(SettingsFormTest, F2EndsTheFormAfterCheckingTheField) {
  Fill("9", F2);
  EXPECT_EQ(RunForm(), scan::F2);
  EXPECT_EQ(graph.setup.frameWidth, 9);
}

TEST_F(SettingsFormTest, OtherKeysBeepAndHelpReturnsToTheSameField) {
  // The four keys give four screens: index 1 is the form before Alt-h, 2 has the help box up and
  // waiting for Esc, 3 is the form before F1. Only F5 beeps.
  Press({Key::Ext(scan::F5), AltH, Esc, F1});
  EXPECT_EQ(RunForm(), scan::F1);
  EXPECT_EQ(screen.BeepCount(), 1);
  ASSERT_EQ(keys.screens.size(), 4u);
  // The help box stood over the form, and the form came back exactly.
  int covered = 0;
  for (int row = 1; row <= TextScreen::Rows; ++row)
    for (int col = 1; col <= TextScreen::Cols; ++col)
      covered += keys.screens[2].At(row, col).ch != keys.screens[1].At(row, col).ch;
  EXPECT_GT(covered, 100);
  for (int row = 1; row <= TextScreen::Rows; ++row)
    for (int col = 1; col <= TextScreen::Cols; ++col) {
      ASSERT_EQ(keys.screens[3].At(row, col).ch, keys.screens[1].At(row, col).ch);
      ASSERT_EQ(keys.screens[3].At(row, col).attr, keys.screens[1].At(row, col).attr);
    }
  EXPECT_EQ(Visits(), (std::vector<int>{1}));
}

TEST_F(SettingsFormTest, NumberFieldsTakeTheLeadingValueRoundedToEven) {
  Fill(" 7.5");  // width: the leading number, kept as a real
  Fill("");      // height: an empty text is 0, refused
  Fill("21.9");
  Skip(12);      // 30, 3 .. 13
  Fill("");      // x tic figures: empty is 0
  Fill("-1");    // x label step: below 0
  Fill(".5");    // half rounds to the even 0
  Fill("5");     // y tic figures: above 4
  Fill("4");
  Fill("99", F1);
  RunForm();
  const GraphSetup& s = graph.setup;
  // 7.5 has an exact binary form and can be compared directly; 21.9 has none, so the next line
  // allows for rounding.
  EXPECT_EQ(s.frameWidth, 7.5f);
  EXPECT_FLOAT_EQ(s.frameHeight, 21.9f);
  EXPECT_EQ(s.xTicFigures, 0);
  EXPECT_EQ(s.xLabelStep, 0);
  EXPECT_EQ(s.yTicFigures, 4);
  EXPECT_EQ(s.yLabelStep, 99);
  // One beep for each refusal: the empty height, the step -1 and the 5 tic figures. The empty tic
  // figures give none, because 0 is allowed there.
  EXPECT_EQ(screen.BeepCount(), 3);
}

TEST_F(SettingsFormTest, RangeFieldsKeepTheTextAsTyped) {
  Skip(7);
  // Leading blanks stay in the stored text and only the letter is upper-cased, while the number
  // becomes -2.5 x 10 = -25.
  Fill("  -2.5e1");
  Fill("abc");  // refused
  // A float could hold this value, its maximum being about 3.4E38, so the refusal comes from the
  // field's own limit.
  Fill("1E38");  // exponent out of range: refused
  Fill("9E37");
  Fill("+3", F1);  // increment
  RunForm();
  const GraphSetup& s = graph.setup;
  EXPECT_EQ(s.xMinText, "  -2.5E1");
  EXPECT_EQ(s.xMin, -25);
  EXPECT_EQ(s.xMaxText, "9E37");
  EXPECT_FLOAT_EQ(s.xMax, 9e37f);
  EXPECT_EQ(s.xIncText, "+3");
  EXPECT_EQ(s.xInc, 3);
}

TEST_F(SettingsFormTest, SizeFieldsTakeValidPairsOnly) {
  graph.setup.frameWidth = 10;
  graph.setup.frameHeight = 20;
  Skip(22);          // to field 22
  Fill("2%");        // no comma
  // Centimetres are turned into percent of the frame side: 0.5 / 10 is 5% of the width and 0.5 /
  // 20 is 2.5% of the height. The text stays in centimetres.
  Fill("0.5,0.5");   // centimetres on a 10 x 20 frame
  Fill("21%,2%");    // too wide
  Fill("3%,4%", F1);
  RunForm();
  const GraphSetup& s = graph.setup;
  EXPECT_EQ(s.scaleSizeText, "0.5,0.5");
  EXPECT_FLOAT_EQ(s.scaleCharWidth, 5);
  EXPECT_FLOAT_EQ(s.scaleCharHeight, 2.5f);
  EXPECT_EQ(s.axisSizeText, "3%,4%");
  EXPECT_EQ(s.axisCharWidth, 3);
  EXPECT_EQ(s.axisCharHeight, 4);
  EXPECT_EQ(screen.BeepCount(), 2);
}

TEST_F(SettingsFormTest, UpArrowMarksTheRoomOfEachLabel) {
  GraphSetup& s = graph.setup;
  s.frameWidth = 10;
  s.frameHeight = 20;
  // The size fields are read back on the way through, so the texts decide the widths.
  s.axisSizeText = "1.5%,2%";  // x label: 67 / 1.5 = 44.7, column 58
  s.topSizeText = "1%,2%";     // 67, column 79 at most
  s.bottomSizeText = "2%,2%";  // 33.5, column 47
  s.yLabel = std::string(65, 'y');
  s.topTitle = std::string(65, 't');
  s.bottomTitle = std::string(65, 'b');
  Skip(26);  // to field 26
  // The fourth Enter leaves field 29, so its mark in row 18 has to be gone before F10 ends the
  // form.
  Press({Enter, Enter, Enter, Enter, F10});
  RunForm();
  // y label: 67 x 20 / (1.5 x 10) = 89.3, also the last column.
  const std::vector<std::pair<int, int>> marks = {{15, 58}, {16, 79}, {17, 79}, {18, 47}};
  for (int i = 0; i < 4; ++i) {
    const TextScreen& seen = ScreenAtField(26 + i);
    const auto [row, col] = marks[static_cast<std::size_t>(i)];
    EXPECT_EQ(seen.At(row, col).ch, 24) << "field " << 26 + i;
    EXPECT_EQ(seen.At(row, col).attr, colours.error) << "field " << 26 + i;
    // Nothing else of the row below is marked.
    const std::string below = seen.ReadText(row, 1, 80);
    EXPECT_EQ(std::count(below.begin(), below.end(), 24), 1);
  }
  // Left again: the marks are gone and the rows below show their texts.
  EXPECT_EQ(ScreenAtField(28).At(15, 58).ch, 'y');
  EXPECT_EQ(ScreenAtField(28).At(15, 58).attr, colours.input);
  EXPECT_EQ(Row(15), " Y-label:    " + std::string(65, 'y'));
  EXPECT_EQ(Row(16), " Top Title : " + std::string(65, 't'));
  EXPECT_EQ(Row(17), " Bot. Title: " + std::string(65, 'b'));
  EXPECT_EQ(Row(18), "");
}

TEST_F(SettingsFormTest, F10PutsBackEverySettingTheFormChanged) {
  GraphSetup& s = graph.setup;
  s.xAxisType = 2;  // so that both increments appear once the axes turn linear
  s.yAxisType = 2;
  s.xMinText = "1";
  s.xMaxText = "100";
  s.xIncText = "";
  s.xMin = 1;
  s.xMax = 100;
  s.xInc = 0;
  s.yMinText = "1";
  s.yMaxText = "1000";
  s.yIncText = "";
  s.yMin = 1;
  s.yMax = 1000;
  s.yInc = 0;
  s.labelChoice = "N";
  const GraphSetup entry = s;

  // A new value for every field, in the form's order.
  auto typeAll = [&](Key end) {
    // The order matters: the axis types turn to 1 before the increments come up, and the second
    // "Y" opens fields 14 to 29. Otherwise the later texts would land in the wrong fields.
    for (std::string_view text : {"10", "12", "Y", "3", "4", "1", "1", "-1", "5", "2", "-3", "7",
                                  "0.5", "Y", "1", "5", "2", "7", "5", "6", "7", "8", "2%,3%",
                                  "3%,4%", "1%,2%", "4%,5%", "a", "b", "c"})
      Fill(text);
    Fill("d", end);
  };

  // This first run proves that each value is accepted and stored. Without it the F10 check below
  // could pass merely because the form had changed nothing.
  typeAll(F1);
  EXPECT_EQ(RunForm(), scan::F1);
  EXPECT_EQ(screen.BeepCount(), 0);
  const GraphSetup changed = s;
  EXPECT_EQ(changed.frameWidth, 10);
  EXPECT_EQ(changed.frameHeight, 12);
  EXPECT_EQ(changed.gridChoice, "Y");
  // The form has six pen fields, 3, 4 and 18 to 21, which fill elements 1 to 6 in that order;
  // element 0 stays 0.
  EXPECT_EQ(changed.pens, (std::array<std::int16_t, 7>{0, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(changed.xAxisType, 1);
  EXPECT_EQ(changed.yAxisType, 1);
  EXPECT_EQ(changed.xMinText, "-1");
  EXPECT_EQ(changed.xMax, 5);
  EXPECT_EQ(changed.xIncText, "2");
  EXPECT_EQ(changed.xInc, 2);
  EXPECT_EQ(changed.yMin, -3);
  EXPECT_EQ(changed.yMaxText, "7");
  EXPECT_EQ(changed.yInc, 0.5f);
  EXPECT_EQ(changed.labelChoice, "Y");
  EXPECT_EQ(changed.xTicFigures, 1);
  EXPECT_EQ(changed.xLabelStep, 5);
  EXPECT_EQ(changed.yTicFigures, 2);
  EXPECT_EQ(changed.yLabelStep, 7);
  EXPECT_EQ(changed.scaleSizeText, "2%,3%");
  EXPECT_EQ(changed.axisCharWidth, 3);
  EXPECT_EQ(changed.topCharHeight, 2);
  EXPECT_EQ(changed.bottomSizeText, "4%,5%");
  EXPECT_EQ(changed.bottomCharWidth, 4);
  EXPECT_EQ(changed.xLabel, "a");
  EXPECT_EQ(changed.bottomTitle, "d");

  s = entry;
  // The setup is back at its entry state and the same values are typed again, this time ending in
  // F10, which also has to drop the "d" still being edited.
  typeAll(F10);
  EXPECT_EQ(RunForm(), scan::F10);
  EXPECT_EQ(s, entry);
}

// Runs the whole command on the same keyboard and screen, so one script covers the form, the error
// list and any further showing of the form.
class SettingsCommandTest : public SettingsFormTest {
 protected:
  SettingsCommandTest() {
    // Counts other than zero, and few free points, make it visible whether the command emptied the
    // graph or left its data alone.
    graph.DataSetCount = 2;
    graph.CaptionCount = 1;
    graph.LimitCount = 3;
    graph.FreePoints = 10;
  }
  // `defined` is both input and result: tests set it before the call and read it afterwards.
  int RunCommand() { return RunSettingsCommand(screen, keys, colours, graph, defined); }
  bool defined = false;
};

TEST_F(SettingsCommandTest, FailedCheckShowsTheFormAgainUntilItPasses) {
  Skip(8);           // field 8, xmax
  // The form accepts -1 because it is a valid number by itself; only the check after the form
  // compares it with xmin, which is 0.
  Fill("-1", F1);    // xmin =< xmax
  keys.Type("k");  // leaves the error list
  // The form starts again at field 1, not at the faulty one, so the same eight Enters are needed.
  Skip(8);
  Fill("20", F1);
  EXPECT_EQ(RunCommand(), scan::F1);
  EXPECT_TRUE(defined);
  EXPECT_EQ(graph.setup.xMax, 20);
  // The order is xmin, xmax, ymin, ymax; the 20 comes from the second showing, so the window
  // follows the corrected range.
  EXPECT_EQ(graph.setup.axisWindow, (AxisWindow{0, 20, -5, 5}));
  EXPECT_EQ(graph.DataSetCount, 0);  // a new graph
  EXPECT_EQ(graph.CaptionCount, 0);
  EXPECT_EQ(graph.LimitCount, 0);
  EXPECT_EQ(graph.FreePoints, graph.MaxPoints);
  // No key left over means that both showings and the error list each took their share of the
  // script.
  EXPECT_EQ(keys.Pending(), 0u);
}

TEST_F(SettingsCommandTest, F2KeepsTheData) {
  // F2 passes the same check as F1 and sets `defined`, but the data sets and free points stay as
  // they were.
  Press({F2});
  EXPECT_EQ(RunCommand(), scan::F2);
  EXPECT_TRUE(defined);
  EXPECT_EQ(graph.DataSetCount, 2);
  EXPECT_EQ(graph.FreePoints, 10);
}

TEST_F(SettingsCommandTest, AbortAfterAFailedCheckLeavesTheGraphUndefined) {
  defined = true;
  Skip(11);  // field 11, ymax
  // -9 lies below the ymin of -5, so the check fails although the form itself accepts the number.
  Fill("-9", F2);
  keys.Type("k");
  // F10 undoes just the current showing of the form. The -9 was stored by the first showing and
  // therefore counts as the entry value of the second.
  Press({F10});
  EXPECT_EQ(RunCommand(), scan::F10);
  EXPECT_FALSE(defined);
  EXPECT_EQ(graph.setup.yMax, -9);  // as typed before the failed check
  EXPECT_EQ(graph.DataSetCount, 2);
}

TEST_F(SettingsCommandTest, AbortAtOnceChangesNothing) {
  // Starts out true as in the test before; with no failed check in between, the abort must leave
  // it true.
  defined = true;
  const GraphSetup entry = graph.setup;
  Press({F10});
  EXPECT_EQ(RunCommand(), scan::F10);
  EXPECT_TRUE(defined);
  EXPECT_EQ(graph.setup, entry);
  EXPECT_EQ(graph.DataSetCount, 2);
}

}  // namespace
}  // namespace velgra
