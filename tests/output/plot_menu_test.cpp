/*
 * Feeds scripted keys to the plot menu and checks what is left behind: the result, the screen
 * rows, the beeps, the files in a scratch directory and the programs the recording Os was asked to
 * run. Tests that call PlotMenu stop once the choice is made and the output channel is open; those
 * that call PlotOutput go on to write the plot and run the batch file or printgl. Keys are queued
 * before the call, so their order must match the order of the prompts, and a Pending() of zero
 * shows that none was left over. Screen, beep count, session and files carry over from one call to
 * the next within a test. The tests at the end need no rig and check how the size report is read
 * and how the printgl arguments are built.
 */
#include "output/plot_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/output_rig.h"
#include "render/plot_channel.h"
#include "support/fake_serial_ports.h"

namespace velgra {
namespace {

namespace fs = std::filesystem;
using namespace outputtest;

using PlotMenuFlow = OutputRig;

// A bare name, so every check on it looks in the current directory, which the rig has moved to its
// scratch "work" directory. The same name turns up inside the printgl switch /PQORTAVEX.PGL.
const std::string kTemp = "QORTAVEX.PGL";

// One frame, 18 wide, is tried in both orientations within one session: portrait refuses it with a
// beep and a message, landscape takes it. The batch file is created first so that the second call
// finds it without asking for a directory.
TEST_F(PlotMenuFlow, TooWideForPortraitThenAcceptedInLandscape) {
  graph.setup.frameWidth = 18;
  graph.setup.Portrait = true;
  Batch(programDir + "VELGRASC.BAT");
  keyboard.Type("H");
  keyboard.Push(Enter);
  keyboard.Type("k");  // the key that returns
  PlotMenuResult r = PlotMenu(session);
  EXPECT_EQ(r.kind, PlotKind::Abort);
  EXPECT_EQ(Row(22, 5, 69), "Plot too wide for portrait orientation.  Change height or orientation");
  EXPECT_EQ(Row(23, 18, 48), "Press any key to return to Main Options Menu    ");
  EXPECT_EQ(sound.beeps, 1);
  // The size check comes before any output is opened, so a refused plot leaves no temporary file.
  EXPECT_FALSE(fs::exists(kTemp));
  EXPECT_EQ(keyboard.Pending(), 0u);

  // F2 turns the orientation over and stays in the menu; Enter without a letter then chooses the
  // preview.
  keyboard.Push(F2);
  keyboard.Push(Enter);
  r = PlotMenu(session);
  EXPECT_FALSE(graph.setup.Portrait);
  EXPECT_EQ(Row(10, 23, 33), "Writing temporary plot file . . .");
  EXPECT_EQ(r.kind, PlotKind::Preview);
  EXPECT_EQ(r.target, programDir + "VELGRASC.BAT");
  // PlotMenu hands back the open channel and writes no plot itself. The file exists because
  // opening the channel created it.
  ASSERT_TRUE(r.channel);
  EXPECT_TRUE(fs::exists(kTemp));
}

// The orientation is left at its default, landscape, and the width at the rig's 14, so the height
// of 17 is the one thing that can be refused.
TEST_F(PlotMenuFlow, TooTallForLandscape) {
  graph.setup.frameHeight = 17;
  keyboard.Type("G");
  keyboard.Push(Enter);
  keyboard.Type("k");
  EXPECT_EQ(PlotMenu(session).kind, PlotKind::Abort);
  EXPECT_EQ(Row(22, 5, 69), "Plot too tall for landscape orientation.  Change width or orientation");
}

// 22 cm up a portrait page leaves no room for a bottom title four lines below the frame.
TEST_F(PlotMenuFlow, DrawingLargerThanThePageIsRefused) {
  // A frame of 16 by 22 passes the separate width and height checks, which have messages of their
  // own. The refusal here comes from the later check on the drawing together with its labels.
  graph.setup.Portrait = true;
  graph.setup.frameWidth = 16, graph.setup.frameHeight = 22;
  graph.setup.labelChoice = "Y";
  graph.setup.xLabel = "X", graph.setup.bottomTitle = "Bottom";
  keyboard.Type("G");
  keyboard.Push(Enter);
  keyboard.Type("k");
  EXPECT_EQ(PlotMenu(session).kind, PlotKind::Abort);
  EXPECT_EQ(Row(22, 5, 69), "Plot and its labels do not fit the page.  Change sizes or orientation");
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_FALSE(fs::exists(kTemp));

  // Taking away the bottom title is the only change; the same frame with its x label is then
  // accepted, which shows that the title was what did not fit.
  graph.setup.bottomTitle = "";
  Batch(programDir + "VELGRASC.BAT");
  keyboard.Push(Enter);
  EXPECT_EQ(PlotMenu(session).kind, PlotKind::Preview);
}

// A letter the menu does not know costs one beep and leaves the menu waiting, so the F10 that
// follows is still read by the same call.
TEST_F(PlotMenuFlow, MenuShowsOrientationAndRefusesOtherLetters) {
  keyboard.Type("Q");
  keyboard.Push(Enter);
  keyboard.Push(F10);
  EXPECT_EQ(PlotMenu(session).kind, PlotKind::Abort);
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(Row(1, 28, 23), "MENU FOR PLOTTING GRAPH");
  EXPECT_EQ(Row(3, 10, 59), "Present orientation is 'landscape' (x-axis along long edge)");
  EXPECT_EQ(Row(14, 30, 17), "Enter choice ==> ");
  EXPECT_EQ(Row(14, 47, 1), " ");  // blanked after the refusal
  EXPECT_EQ(Row(23, 18, 46), "Press F-10 to abort and return to Options Menu");
}

TEST_F(PlotMenuFlow, EnterPreviewsThroughTheBatchFile) {
  Batch(programDir + "VELGRASC.BAT");
  keyboard.Push(Enter);
  std::string handed;
  // The temporary file has to be read while the batch file "runs", because PlotOutput removes it
  // after a completed plot and it is gone by the time the call returns.
  os.onRun = [&](const std::vector<std::string>&, const std::optional<std::string>&) {
    handed = ReadAll(kTemp);
    return 0;
  };
  // Set to false beforehand so that the settings check, which sets it to true for this graph,
  // leaves a visible trace. Tests of abandoned plots use the same trick and expect it to stay
  // false.
  graphDefined = false;
  EXPECT_TRUE(PlotOutput(session));
  const std::vector<std::vector<std::string>> runs = {{programDir + "VELGRASC.BAT", kTemp}};
  EXPECT_EQ(os.runs, runs);
  // No output file is given for the preview, so the program writes to the terminal itself. That is
  // why the front end is suspended once and resumed once around the run.
  EXPECT_FALSE(os.runOutputs[0].has_value());
  EXPECT_EQ(handed, MemoryPlot());
  EXPECT_FALSE(fs::exists(kTemp));
  EXPECT_EQ(front.suspends, 1);
  EXPECT_EQ(front.resumes, 1);
  EXPECT_TRUE(graphDefined);  // the settings check ran after the completed plot
}

TEST_F(PlotMenuFlow, FunctionKeyWhileDataSetsAreWrittenKeepsTheTemporaryFile) {
  DataSet& d = graph.NewDataSetRecord();
  d.pen = 2, d.lineCode = 7, d.curveCode = 0, d.structureText = "1,2";
  // The two points, (1, 2) and (3, 4), are stored from the next free index on, and
  // CommitDataSet(2) then takes them in as one data set.
  const int first = graph.NextPointIndex();
  graph.points.X[first] = 1, graph.points.Y[first] = 2;
  graph.points.X[first + 1] = 3, graph.points.Y[first + 1] = 4;
  graph.CommitDataSet(2);
  Batch(programDir + "VELGRASC.BAT");
  keyboard.Push(Enter);
  keyboard.waiting[5] = F10;  // the checkpoint after the first data set
  graphDefined = false;
  EXPECT_FALSE(PlotOutput(session));
  EXPECT_TRUE(os.runs.empty());
  // A plot cut short keeps its temporary file, unlike a completed one, and no program is started
  // on it.
  ASSERT_TRUE(fs::exists(kTemp));
  const std::string partial = ReadAll(kTemp);
  // The pen selection of the data set is in the file but the closing sequence is not, so the key
  // took effect between the two.
  EXPECT_NE(partial.find("SP 2 ;PU"), std::string::npos);
  EXPECT_EQ(partial.find("SM;PU;SP 0;IN;PA 0, 0;"), std::string::npos);
  EXPECT_FALSE(graphDefined);
}

// The proposal is the graph's name with the extension PGL: TEST.GRF gives TEST.PGL. Leaving by F10
// at that prompt returns Abort, and the next call proposes the same name again.
TEST_F(PlotMenuFlow, HpglFileProposesTheGraphNameAndTakesThePlotsName) {
  file = {"TEST.GRF", "TEST", "GRF"};
  keyboard.Type("g");  // the choice is upper-cased
  keyboard.Push(Enter);
  keyboard.Push(F10);
  EXPECT_EQ(PlotMenu(session).kind, PlotKind::Abort);
  EXPECT_EQ(Row(16, 11, 58), "Enter complete file specification (e.g., B:\\PLOT\\TEST.PGL)");
  EXPECT_EQ(Row(17, 3, 9), "TEST.PGL ");

  keyboard.Type("G");
  keyboard.Push(Enter);
  keyboard.Push(Enter);  // the proposal
  EXPECT_TRUE(PlotOutput(session));
  const std::string plot = ReadAll("TEST.PGL");
  EXPECT_EQ(plot, MemoryPlot());
  EXPECT_EQ(plot.find("IN;CS 10;SP 2 VS 50 IP"), 0u);  // never through the plotter dialog

  fs::create_directory("plots");
  keyboard.Type("G");
  keyboard.Push(Enter);
  // Esc empties the proposal before the new name is typed. The leading blanks are dropped, while
  // the lower-case directory name is kept as typed.
  keyboard.Push(Esc);
  keyboard.Type("  plots/FIG1.PGL");
  keyboard.Push(Enter);
  EXPECT_TRUE(PlotOutput(session));
  EXPECT_TRUE(fs::exists("plots/FIG1.PGL"));
  // Accepting a plot name also renames the graph: the specification takes the new path but keeps
  // GRF, while the extension field holds PGL from the plot file.
  EXPECT_EQ(file.spec, "plots/FIG1.GRF");
  EXPECT_EQ(file.name, "plots/FIG1");
  EXPECT_EQ(file.extension, "PGL");
}

// Answering n goes back to the file name prompt, not to the menu. In the first call F10 then gives
// up, and in the second another name is entered.
TEST_F(PlotMenuFlow, OverwriteNoKeepsTheOldFileAndAsksForAnother) {
  file = {"TEST.GRF", "TEST", "GRF"};
  WriteFile("TEST.PGL", "old");
  keyboard.Type("G");
  keyboard.Push(Enter);
  keyboard.Push(Enter);
  keyboard.Type("n");
  keyboard.Push(F10);
  EXPECT_EQ(PlotMenu(session).kind, PlotKind::Abort);
  EXPECT_EQ(Row(18, 10, 66), "         Correct file specification or enter new one              ");
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(ReadAll("TEST.PGL"), "old");
  // A name that was typed but not accepted must not rename the graph, so the old specification
  // still stands after the abort.
  EXPECT_EQ(file.spec, "TEST.GRF");

  keyboard.Type("G");
  keyboard.Push(Enter);
  keyboard.Push(Enter);
  keyboard.Type("n");
  keyboard.Push(Esc);
  keyboard.Type("NEW.PGL");
  keyboard.Push(Enter);
  PlotMenuResult r = PlotMenu(session);
  ASSERT_EQ(r.kind, PlotKind::PlotterOrFile);
  // A line written through the returned channel shows that it belongs to NEW.PGL and that
  // WriteLine ends lines with CR LF, while the old file keeps its content.
  r.channel->WriteLine("IN;");
  r.channel->Close();
  EXPECT_EQ(ReadAll("TEST.PGL"), "old");
  EXPECT_EQ(ReadAll("NEW.PGL"), "IN;\r\n");
  EXPECT_EQ(file.name, "NEW");
}

TEST_F(PlotMenuFlow, OverwriteYesReplacesTheFile) {
  WriteFile("OLD.PGL", "old");
  keyboard.Type("G");
  keyboard.Push(Enter);
  keyboard.Type("OLD.PGL");
  keyboard.Push(Enter);
  keyboard.Type("y");
  PlotMenuResult r = PlotMenu(session);
  ASSERT_EQ(r.kind, PlotKind::PlotterOrFile);
  EXPECT_EQ(Row(10, 28, 23), "Writing Plot File . . .");
  // Nothing is written before closing, so an empty file shows that the old content went when the
  // file was opened, not when the first plot line arrived.
  r.channel->Close();
  EXPECT_EQ(ReadAll("OLD.PGL"), "");
}

TEST_F(PlotMenuFlow, PenSpeedOneToThirtyEightAndLowerCasePortName) {
  // An ordinary file stands in for the printer port: the environment setting VELGRA_LPT2 gives the
  // path that the port name LPT2 leads to, so the bytes sent can be read back.
  const std::string lpt = (home / "lpt2").string();
  WriteFile(lpt, "");
  os.env["VELGRA_LPT2"] = lpt;
  keyboard.Type("H");
  keyboard.Push(Enter);
  // The values just outside the range, 0 and 39, are each refused with a beep and asked for again;
  // 38, the upper limit, is accepted. That makes the two beeps expected below.
  for (const char* speed : {"0", "39", "38"}) {
    keyboard.Push(Esc);
    keyboard.Type(speed);
    keyboard.Push(Enter);
  }
  keyboard.Push(Esc);
  keyboard.Type("lpt2");
  keyboard.Push(Enter);
  keyboard.Type("k");  // plotter ready
  EXPECT_TRUE(PlotOutput(session));
  EXPECT_EQ(sound.beeps, 2);
  EXPECT_EQ(graph.setup.penSpeed, 38);
  ASSERT_EQ(sound.played.size(), 1u);
  EXPECT_EQ(sound.played[0].size(), session.plotterTune.size());
  const std::string plot = ReadAll(lpt);
  EXPECT_EQ(plot, MemoryPlot());
  // The accepted speed reaches the plot itself and not just the graph's settings. MemoryPlot()
  // reads the same graph, so comparing the two plots alone would not show it.
  EXPECT_NE(plot.find("VS 38 IP"), std::string::npos);
}

// The plotter path on port devices in memory.
using FakePortPlot = OutputRigWith<FakeSerialPorts>;

// The first pass has a port that takes the requested line format, the second one that keeps 8 data
// bits without parity. Both must deliver the full plot; the second also puts a two-line notice
// under the progress message.
TEST_F(FakePortPlot, PlotterLineIsSetAndAPortThatKeepsItsFormatIsShownUnderTheProgress) {
  os.env["VELGRA_COM1"] = "/dev/fake";
  for (const bool keeps : {false, true}) {
    SCOPED_TRACE(keeps ? "keeps its format" : "takes the format");
    // Assigning {} wipes what the previous pass recorded, and the reference stays bound to the map
    // entry, so what the port does during the call can be read through d.
    FakeSerialDevice& d = ports.devices["/dev/fake"] = {};
    if (keeps) d.keeps = CharacterFormat{8, 'N'}, d.modemLines = false;  // a pseudo-terminal
    ChoosePlotterOnCom1(keyboard);
    PlotMenuResult r = PlotMenu(session);
    ASSERT_EQ(r.kind, PlotKind::PlotterOrFile);
    EXPECT_EQ(TrimmedRow(10), std::string(33, ' ') + "Plotting . . .");
    if (keeps) {
      EXPECT_EQ(TrimmedRow(15), std::string(15, ' ') + "COM1 (/dev/fake) takes 8 data bits and no parity,");
      EXPECT_EQ(TrimmedRow(16), std::string(24, ' ') + "not 7 data bits and space parity");
      EXPECT_EQ(text.At(15, 16).attr, colours.error);
      EXPECT_EQ(text.At(16, 25).attr, colours.error);
    } else {
      EXPECT_EQ(TrimmedRow(15), "");
    }
    EXPECT_EQ(TrimmedRow(17), "");

    // Asked for the classic settings; a port that keeps its format is set once more in its own.
    ASSERT_EQ(d.configured.size(), keeps ? 2u : 1u);
    const LineSettings& asked = d.configured[0];
    EXPECT_EQ(asked.baud, 9600);
    EXPECT_EQ(asked.format, (CharacterFormat{7, 'S'}));
    EXPECT_TRUE(asked.ctsFlow);
    EXPECT_FALSE(asked.watchCarrier);
    if (keeps) {
      EXPECT_EQ(d.configured[1].format, (CharacterFormat{8, 'N'}));
    }
    EXPECT_TRUE(d.rtsDropped);

    GreekFont font{GreekFontTables{}};
    // The result is false when the plot runs to its end without a key, as the comparison of the
    // bytes below confirms.
    EXPECT_FALSE(WritePlot(*r.channel, graph, font, keyboard));
    r.channel->Close();
    EXPECT_EQ(d.written, MemoryPlot());
    EXPECT_EQ(d.closes, 1);
    EXPECT_EQ(keyboard.Pending(), 0u);
  }
}

// Both failures need one more key to clear the message, and PlotOutput then returns false without
// running the settings check. They differ in when they strike: one when the port is opened, the
// other after part of the plot has gone out.
TEST_F(FakePortPlot, PortFailuresAreReportedAndThePlotAbandoned) {
  os.env["VELGRA_COM1"] = "/dev/fake";
  struct Case {
    const char* what;
    FakeSerialDevice device;
    std::string first, second;
  };
  // The difference from the port accepted in the test above is the modem lines, which are not
  // switched off here. With them a kept format is an error; without them it is just a notice.
  FakeSerialDevice refuses;  // a real serial line that cannot carry the format
  refuses.keeps = CharacterFormat{8, 'N'};
  FakeSerialDevice stalls;
  stalls.takes = 100;
  const Case cases[] = {
      {"refuses the format", refuses, "Cannot open plotter port COM1 (/dev/fake)",
       "does not take 7 data bits and space parity -- Plot abandoned"},
      {"stalls", stalls, "Plotter on COM1 (/dev/fake) does not answer",
       "Check power, cable and paper -- Plot abandoned, returning to Main Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSerialDevice& d = ports.devices["/dev/fake"] = c.device;
    ChoosePlotterOnCom1(keyboard);
    keyboard.Type("k");  // after the message
    graphDefined = false;
    EXPECT_FALSE(PlotOutput(session));
    EXPECT_NE(TrimmedRow(10).find(c.first), std::string::npos) << TrimmedRow(10);
    EXPECT_NE(TrimmedRow(12).find(c.second), std::string::npos) << TrimmedRow(12);
    // The stalling device takes 100 bytes at most. The bound covers both cases, since a port that
    // refuses its format has nothing more to take.
    EXPECT_LE(d.written.size(), 100u);
    EXPECT_EQ(keyboard.Pending(), 0u);
    EXPECT_FALSE(graphDefined);
  }
}

// A function key while the port waits abandons the plot as F10 between its parts does: no
// message, back to the menu, the settings check not run. The port's own wait (65 s) is kept.
TEST_F(FakePortPlot, FunctionKeyWhileThePortWaitsAbandonsThePlot) {
  os.env["VELGRA_COM1"] = "/dev/fake";
  FakeSerialDevice stalls;
  stalls.takes = 100;
  stalls.stallWaits = 50;
  FakeSerialDevice noCts;
  noCts.cts = false;
  const struct {
    const char* what;
    FakeSerialDevice device;
    Key key;
    std::size_t written;
    int giveUpAsks;
  } cases[] = {
      {"a stalled write, F10", stalls, F10, 100, 3},
      {"a stalled write, F1", stalls, Key::Ext(scan::F1), 100, 3},
      {"no CTS at the start", noCts, F10, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSerialDevice& d = ports.devices["/dev/fake"] = c.device;
    ChoosePlotterOnCom1(keyboard);
    // The count starts afresh for each case because the key in waiting is tied to a poll number:
    // it turns up at the third poll.
    keyboard.polls = 0;
    keyboard.waiting = {{3, c.key}};
    graphDefined = false;
    EXPECT_FALSE(PlotOutput(session));
    EXPECT_EQ(keyboard.polls, 3);
    // In the stalled writes the three polls match three questions from the port whether to give
    // up, so each question looks at the keyboard once. Waiting for CTS happens before the first
    // byte and polls without that question, hence 0 and 0.
    EXPECT_EQ(d.giveUpAsks, c.giveUpAsks);
    EXPECT_EQ(d.written.size(), c.written);
    EXPECT_EQ(TrimmedRow(10).find("does not answer"), std::string::npos) << TrimmedRow(10);
    // The key that ends the wait is used up there; left in the queue, it would act on the next
    // menu.
    EXPECT_EQ(keyboard.Pending(), 0u);
    EXPECT_FALSE(graphDefined);
  }
}

// A refused port name stays in its field for correction, as the row check shows. The tune belongs
// to the request to make the plotter ready, which is not reached here.
TEST_F(PlotMenuFlow, UnknownPortBeepsAndF10Aborts) {
  keyboard.Type("H");
  keyboard.Push(Enter);
  keyboard.Push(Enter);  // the speed shown, 38
  keyboard.Type("LPT3");
  keyboard.Push(Enter);
  keyboard.Push(F10);
  EXPECT_EQ(PlotMenu(session).kind, PlotKind::Abort);
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(Row(18, 18, 47), "Enter pen speed (1 [slow] - 38 [fast])  ===> 38");
  EXPECT_EQ(Row(19, 18, 49), "Enter plotter port (LPT1,LPT2,COM1,COM2)===> LPT3");
  EXPECT_TRUE(sound.played.empty());
}

TEST_F(PlotMenuFlow, PrinterAsksForTheBatchDirectoryUntilFound) {
  // The file is put outside the program directory, so the first search fails with a beep and the
  // directory is asked for. It is typed without a final slash, and the session keeps it with one
  // added.
  const std::string bat = (home / "bat").string();
  fs::create_directory(bat);
  Batch(bat + "/VELGRAPR.BAT");
  keyboard.Type("P");
  keyboard.Push(Enter);
  keyboard.Push(Esc);
  keyboard.Type(bat);
  keyboard.Push(Enter);
  keyboard.Type("k");  // printer ready
  const PlotMenuResult r = PlotMenu(session);
  EXPECT_EQ(r.kind, PlotKind::Printer);
  EXPECT_EQ(r.target, bat + "/VELGRAPR.BAT");
  EXPECT_EQ(state.BatchDir, bat + "/");
  EXPECT_EQ(sound.beeps, 1);
  // kept for the rest of the run: the next time the file is found at once
  keyboard.Type("P");
  keyboard.Push(Enter);
  keyboard.Type("k");
  // The beep count is still 1 after this call and no directory key was queued for it, so the
  // directory came from the session's state.
  EXPECT_EQ(PlotMenu(session).target, bat + "/VELGRAPR.BAT");
  EXPECT_EQ(sound.beeps, 1);
}

TEST_F(PlotMenuFlow, MissingBatchFileF10Aborts) {
  keyboard.Type("S");
  keyboard.Push(Enter);
  keyboard.Push(F10);
  EXPECT_EQ(PlotMenu(session).kind, PlotKind::Abort);
  EXPECT_EQ(Row(12, 13, 52), "Cannot find VELGRASC.BAT.  Enter path (e.g. C:\\BAT\\)");
  // The path field starts out with the program directory, the place just searched. Leaving here
  // creates no temporary file, since the batch file is looked for before any output is opened.
  EXPECT_EQ(Row(13, 10, static_cast<int>(programDir.size())), programDir);
  EXPECT_FALSE(fs::exists(kTemp));
}

// The work files are opened at their fixed names in the current directory; a link planted there
// is refused with a message, and what it points to stays as it was.
TEST_F(PlotMenuFlow, PlantedLinkAtAWorkFileIsRefused) {
  const fs::path victim = home / "victim";
  for (const std::string& work : {kTemp, std::string("QORTAVEX.OUT")}) {
    SCOPED_TRACE(work);
    WriteFile(victim, "precious");
    fs::create_symlink(victim, work);
    // The X choice needs both work files, the plot file first and then the file for the measuring
    // run's output, so one set of keys reaches either link.
    keyboard.Type("X");
    keyboard.Push(Enter);
    keyboard.Type("pic.pcx");
    keyboard.Push(Enter);
    keyboard.Type("k");  // after the message
    os.runs.clear();
    EXPECT_FALSE(PlotOutput(session));
    EXPECT_NE(TrimmedRow(10).find(work + " is a link or no plain file"), std::string::npos) << TrimmedRow(10);
    EXPECT_NE(TrimmedRow(12).find("Plot abandoned"), std::string::npos);
    EXPECT_EQ(ReadAll(victim.string()), "precious");
    EXPECT_TRUE(fs::is_symlink(work));
    // Even with the second name, where the plot file comes first, the refusal happens before
    // printgl is started.
    EXPECT_TRUE(os.runs.empty());
    EXPECT_EQ(keyboard.Pending(), 0u);
    // fs::remove takes away the link and not the file it points to. The second call clears a plot
    // file left by the pass and does nothing when there is none.
    fs::remove(work);
    fs::remove(kTemp);
  }
}

// With an empty batch directory the batch file is looked for here, and it is this very file that
// runs, not one of the same name on PATH.
TEST_F(PlotMenuFlow, EmptyBatchDirectoryRunsTheFileFoundHere) {
  const fs::path decoys = home / "decoys";
  fs::create_directory(decoys);
  // Both scripts write their own word to the same file, so its content afterwards tells which of
  // the two was run.
  auto script = [&](const fs::path& path, const std::string& says) {
    WriteFile(path, "#!/bin/sh\necho " + says + " > \"" + (home / "ran").string() + "\"\n");
    fs::permissions(path, fs::perms::owner_all);
  };
  script(decoys / "VELGRAPR.BAT", "decoy");
  script("VELGRAPR.BAT", "checked");
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (decoys.string() + ":" + oldPath).c_str(), 1);
  // Calls the base class by name to start the script for real. The recording has already been done
  // by then, and going through os.Run would call this function again without end.
  os.onRun = [&](const std::vector<std::string>& argv, const std::optional<std::string>& out) {
    return os.PosixOs::Run(argv, out);
  };
  keyboard.Type("P");
  keyboard.Push(Enter);
  keyboard.Push(Esc);  // the field emptied
  keyboard.Push(Enter);
  keyboard.Type("k");  // printer ready
  const bool done = PlotOutput(session);
  // PATH belongs to the whole process, so it is restored before the first check: a failing ASSERT
  // leaves the test at once and would carry the changed value into later tests.
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_TRUE(done);
  ASSERT_EQ(os.runs.size(), 1u);
  // The leading "./" matters: a command name without a slash is searched for on PATH, where the
  // decoy directory comes first.
  EXPECT_EQ(os.runs[0][0], "./VELGRAPR.BAT");
  EXPECT_EQ(ReadAll((home / "ran").string()), "checked\n");
}

// The printer's batch file reports on the program's screen, under "Plotting . . .", and nothing
// of it reaches the terminal: the terminal is not handed over and the process's output stays
// empty.
TEST_F(PlotMenuFlow, PrinterReportIsShownOnTheScreenNotTheTerminal) {
  // The script also writes a line to standard error, which must end up in the same report as the
  // other two.
  WriteFile("VELGRAPR.BAT",
            "#!/bin/sh\necho 'PRINTGL: plot file '\"$1\"\necho '2 pages to the printer'\n"
            "echo 'pen 9 taken as pen 1' >&2\n");
  fs::permissions("VELGRAPR.BAT", fs::perms::owner_all);
  os.onRun = [&](const std::vector<std::string>& argv, const std::optional<std::string>& out) {
    return os.PosixOs::Run(argv, out);
  };
  keyboard.Type("P");
  keyboard.Push(Enter);
  keyboard.Push(Esc);  // the batch directory emptied: the current one
  keyboard.Push(Enter);
  keyboard.Type("k");  // printer ready
  std::vector<std::string> shown;  // the screen as last shown
  // Each showing replaces the rows kept before, so what remains is the last picture the user saw,
  // even if the screen was changed afterwards.
  front.onPresent = [&] {
    shown.clear();
    for (int r = 1; r <= 7; ++r) shown.push_back(TrimmedRow(r));
  };
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const bool done = PlotOutput(session);
  // Both captures are ended before any check is made. They cover the output of started programs
  // too, so a script line that slipped past the redirection would be found here.
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(done);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  EXPECT_EQ(front.suspends, 0);
  ASSERT_EQ(os.runOutputs.size(), 1u);
  EXPECT_EQ(os.runOutputs[0], std::optional<std::string>("QORTAVEX.OUT"));
  const std::vector<std::string> screen = {std::string(32, ' ') + "Plotting . . .",
                                           "",
                                           "PRINTGL: plot file QORTAVEX.PGL",
                                           "2 pages to the printer",
                                           "pen 9 taken as pen 1",
                                           "",
                                           ""};
  EXPECT_EQ(shown, screen);
  EXPECT_FALSE(fs::exists("QORTAVEX.OUT"));
}

// A report as the measuring run writes it: the window line after the "Print window" line, its
// four numbers at columns 27-36, 38-45, 55-64 and 66 on.
std::vector<std::string> Report(bool printWindowLine) {
  // Seven filler lines make the window line the eighth, or the ninth when the "Print window" line
  // comes in between.
  std::vector<std::string> lines(7, "printgl report line");
  if (printWindowLine) lines.push_back("Print window: whole page");
  std::string window(70, ' ');
  // Offsets count from 0 and columns from 1, so offset 26 is column 27. Each text is as long as
  // the stretch it replaces, which keeps the later columns in place.
  window.replace(26, 10, "       1.0");
  window.replace(37, 8, "     5.5");
  window.replace(54, 10, "       2.0");
  window.replace(65, 4, "4.25");
  lines.push_back(window);
  return lines;
}

TEST_F(PlotMenuFlow, TrimmedEpsMeasuresTheDrawingFirst) {
  keyboard.Type("E");
  keyboard.Push(Enter);
  keyboard.Type("fig.eps");
  keyboard.Push(Enter);
  keyboard.Type("y");
  std::string row3, row4;
  front.onPresent = [&] {
    row3 = TrimmedRow(3);
    row4 = TrimmedRow(4);
  };
  os.onRun = [&](const std::vector<std::string>& argv, const std::optional<std::string>& out) {
    std::string text;
    // The measuring run is known by its output device, /Dnul. It has to answer with a report in
    // the expected layout, while the conversion may print anything.
    if (argv[2] == "/Dnul") {
      for (const auto& l : Report(true)) text += l + "\n";
    } else {
      text = "Converting QORTAVEX.PGL\n\x1b[2Jfig.eps written\n";
    }
    if (out) WriteFile(*out, text);
    EXPECT_TRUE(fs::exists(kTemp)) << argv.front();
    return 0;
  };
  EXPECT_TRUE(PlotOutput(session));
  EXPECT_EQ(front.suspends, 0);
  // The conversion's report under the message, control characters blanked.
  EXPECT_EQ(row3, "Converting QORTAVEX.PGL");
  // The escape character became a blank and the rest of the sequence is shown as plain text, so a
  // program's output cannot drive the terminal.
  EXPECT_EQ(row4, " [2Jfig.eps written");
  const std::string printgl = programDir + "printgl";
  // The measuring run comes first and has no window switch; the conversion gets the window worked
  // out from its report. Both read the same plot file, which therefore has to stay until the
  // second run is over.
  const std::vector<std::vector<std::string>> runs = {
      {printgl, "/FS", "/Dnul", "/M1", "/O3", "/CKKKKKKKK", "/S00000000", "/WABCDEFGH",
       "/PQORTAVEX.PGL"},
      {printgl, "/FS", "/Dfig.eps", "/LF4.55,2.3,0.05,0.05", "/M1", "/O3", "/CKKKKKKKK",
       "/S00000000", "/WABCDEFGH", "/PQORTAVEX.PGL", "/XS"},
  };
  EXPECT_EQ(os.runs, runs);
  EXPECT_EQ(os.runOutputs[0], std::optional<std::string>("QORTAVEX.OUT"));
  EXPECT_EQ(os.runOutputs[1], std::optional<std::string>("QORTAVEX.OUT"));
  EXPECT_FALSE(fs::exists("QORTAVEX.OUT"));
  EXPECT_FALSE(fs::exists(kTemp));
  EXPECT_EQ(file.spec, "fig.GRF");
}

TEST_F(PlotMenuFlow, PrintglThatCannotStartIsReportedAndThePlotKept) {
  keyboard.Type("E");
  keyboard.Push(Enter);
  keyboard.Type("page.ps");
  keyboard.Push(Enter);
  // Answering n asks for the whole page, which needs no measuring, so a single run is expected.
  keyboard.Type("n");
  keyboard.Type("k");  // after the message
  // 127 is the status a shell gives for a command it cannot find. The plot file is kept in that
  // case.
  os.onRun = [](const std::vector<std::string>&, const std::optional<std::string>&) { return 127; };
  EXPECT_FALSE(PlotOutput(session));
  ASSERT_EQ(os.runs.size(), 1u);
  EXPECT_EQ(os.runs[0][1], "/FS");
  EXPECT_EQ(os.runs[0][2], "/Dpage.ps");
  EXPECT_NE(TrimmedRow(10).find("Cannot run " + programDir + "printgl"), std::string::npos);
  EXPECT_TRUE(fs::exists(kTemp));
}

TEST_F(PlotMenuFlow, MeasuringRunWithoutReportIsReported) {
  keyboard.Type("X");
  keyboard.Push(Enter);
  keyboard.Type("pic.pcx");
  keyboard.Push(Enter);
  keyboard.Type("k");
  // With no onRun set the run returns 0 but writes no output, so success alone is not enough: the
  // missing report stops the plot before the conversion.
  EXPECT_FALSE(PlotOutput(session));
  EXPECT_EQ(os.runs.size(), 1u);  // the measuring run only
  EXPECT_NE(TrimmedRow(10).find("PRINTGL did not report the size of the drawing"), std::string::npos);
  EXPECT_TRUE(fs::exists(kTemp));
}

// ---- pure parts ----

class LinesReader : public TextReader {
 public:
  explicit LinesReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool AtEnd() override { return next_ >= lines_.size(); }
  // Reading past the last line throws from at(), so a reader that fails to ask AtEnd() first makes
  // the test fail instead of getting an empty line.
  std::string ReadLine() override { return lines_.at(next_++); }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

TEST(DrawingReport, EighthLineOrNinthAfterPrintWindow) {
  for (bool printWindow : {false, true}) {
    LinesReader in(Report(printWindow));
    const auto e = ReadDrawingExtent(in);
    ASSERT_TRUE(e) << printWindow;
    EXPECT_FLOAT_EQ(e->a, 1);
    EXPECT_FLOAT_EQ(e->b, 5.5f);
    EXPECT_FLOAT_EQ(e->c, 2);
    EXPECT_FLOAT_EQ(e->d, 4.25f);
  }
  std::vector<std::string> shortReport = Report(true);
  // Dropping the last of nine lines leaves the "Print window" line as the eighth and nothing after
  // it, so there is no extent to return.
  shortReport.pop_back();
  LinesReader in(shortReport);
  EXPECT_FALSE(ReadDrawingExtent(in));
}

TEST(DrawingReport, FixedColumnsReadLeadingNumbers) {
  // Each slice is read on its own: a number running past its columns is cut there.
  std::string line(80, ' ');
  // The twelve digits cover columns 27 to 38. The first ten go to a, the "1" in column 37 lies
  // between two slices and is lost, and the "2" in column 38 begins b.
  line.replace(26, 12, "123456789012");  // a: columns 27-36 only
  const DrawingExtent e = ExtentFromLine(line);
  EXPECT_FLOAT_EQ(e.a, 1234567890.0f);
  EXPECT_FLOAT_EQ(e.b, 2);  // column 38 holds the "2"
  EXPECT_FLOAT_EQ(e.c, 0);
  EXPECT_FLOAT_EQ(e.d, 0);
  // A line that ends before column 27 gives 0 instead of an exception.
  EXPECT_FLOAT_EQ(ExtentFromLine("too short").a, 0);
}

TEST(DrawingReport, WindowSwitches) {
  // The sides are 5.5 - 1 = 4.5 and 4.25 - 2 = 2.25; a margin of 0.05 is added to each, which
  // gives 4.55 and 2.3.
  const DrawingExtent e{1, 5.5f, 2, 4.25f};
  EXPECT_EQ(WindowFromExtent(e, PlotKind::EpsTrimmed, false),
            (DrawingWindow{"4.55,2.3,0.05,0.05", ""}));
  EXPECT_EQ(WindowFromExtent(e, PlotKind::Pcx, true), (DrawingWindow{"4.55,2.3,0.05,0.05", "O3"}));
  // landscape PCX: height first, no margins
  EXPECT_EQ(WindowFromExtent(e, PlotKind::Pcx, false), (DrawingWindow{"2.3,4.55", "O2"}));
}

TEST(PrintglCommands, OneSwitchPerArgument) {
  // The blank in "out dir/a.pcx" stays inside one argument, as the command is a list and not a
  // line for a shell to split. The pen text "/WAAAAAAAA/M2", in contrast, is split at its slashes
  // into two switches.
  const std::string dir = "/opt/velgra/";
  const std::vector<std::string> pcx = {dir + "printgl", "/FZ300,300", "/Dout dir/a.pcx", "/MF1.0",
                                        "/O2", "/L2.3,4.55", "/CKKKKKKKK", "/S00000000",
                                        "/WAAAAAAAA", "/M2", "/PQORTAVEX.PGL", "/XS"};
  EXPECT_EQ(ConvertCommand(PlotKind::Pcx, dir, "out dir/a.pcx", "/WAAAAAAAA/M2", "2.3,4.55", "O2"),
            pcx);
  const std::vector<std::string> page = {dir + "printgl", "/FS", "/Dp.ps", "/M1", "/O3", "/CKKKKKKKK",
                                         "/S00000000", "/WABCDEFGH", "/PQORTAVEX.PGL", "/XS"};
  // Without a window no /L switch is passed at all, rather than an empty one.
  EXPECT_EQ(ConvertCommand(PlotKind::EpsPage, dir, "p.ps", "/WABCDEFGH"), page);
  EXPECT_EQ(PenWidthSwitches(" /WABCDEFGH "), std::vector<std::string>{"/WABCDEFGH"});
  // An empty pen text gives no switches, so no empty argument reaches printgl.
  EXPECT_TRUE(PenWidthSwitches("").empty());
}

}  // namespace
}  // namespace velgra
