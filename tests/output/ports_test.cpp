#include "output/ports.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "output/output_rig.h"
#include "output/plot_menu.h"

namespace velgra {
namespace {

using namespace outputtest;

TEST(SerialSettings, TheClassicLineSettings) {
  const SerialSettings s = ParseSerialSettings(SerialLineSettings);
  EXPECT_EQ(s.baud, 9600);
  EXPECT_EQ(s.parity, 'S');
  EXPECT_EQ(s.dataBits, 7);
  EXPECT_EQ(s.stopBits, 1);
  EXPECT_TRUE(s.rtsOff);
  EXPECT_EQ(s.ctsTimeoutMs, 65535);
  EXPECT_EQ(s.dsrTimeoutMs, 0);
  EXPECT_EQ(s.cdTimeoutMs, 0);
  for (const char* bad : {"", "9600,S,7", "9601,S,7,1", "9600,X,7,1", "9600,S,9,1", "9600,S,7,1,ZZ",
                          "9600,S,7,1,CSx"}) {
    EXPECT_THROW(ParseSerialSettings(bad), RuntimeError) << bad;
  }
}

TEST(PlotterPortPath, DevicesAndOverrides) {
  RigOs os;
  EXPECT_EQ(PlotterPortPath(os, "COM1"), "/dev/ttyS0");
  EXPECT_EQ(PlotterPortPath(os, "COM2"), "/dev/ttyS1");
  EXPECT_EQ(PlotterPortPath(os, "LPT1"), "/dev/lp0");
  EXPECT_EQ(PlotterPortPath(os, "LPT2"), "/dev/lp1");
  os.env["VELGRA_COM2"] = "/dev/ttyUSB0";
  os.env["VELGRA_LPT1"] = "";
  EXPECT_EQ(PlotterPortPath(os, "COM2"), "/dev/ttyUSB0");
  EXPECT_EQ(PlotterPortPath(os, "LPT1"), "/dev/lp0");
  EXPECT_TRUE(IsPlotterPortName("LPT2"));
  EXPECT_FALSE(IsPlotterPortName("LPT3"));
  EXPECT_FALSE(IsPlotterPortName("lpt2"));
}

// A pseudo-terminal stands in for the plotter on COM1.
struct Pty {
  int master = -1, slave = -1;
  std::string path;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    path = ptsname(master);
    // Held open so that the line stays up when the program closes its side.
    slave = open(path.c_str(), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  // Reads until the text ends with `last` or nothing comes for two seconds.
  std::string ReadUntil(const std::string& last) const {
    std::string got;
    char buf[4096];
    while (!got.ends_with(last)) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }
};

// A line set of n points, x and y from the index, as a data file would give it.
template <class X, class Y>
void AddLineSet(Graph& graph, int n, X x, Y y) {
  DataSet& d = graph.NewDataSetRecord();
  d.pen = 1, d.lineCode = 7, d.curveCode = 0, d.structureText = "1,2";
  const int first = graph.NextPointIndex();
  for (int i = 0; i < n; ++i) {
    graph.points.X[first + i] = x(i);
    graph.points.Y[first + i] = y(i);
  }
  graph.CommitDataSet(n);
}

using PlotterPort = OutputRig;

TEST_F(PlotterPort, PseudoTerminalReceivesTheWholePlot) {
  Pty pty;
  ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
  os.env["VELGRA_COM1"] = pty.path;
  // Enough points to pass through the terminal's buffers several times.
  AddLineSet(graph, 3000, [](int i) { return 10.0f * static_cast<float>(i) / 3000; },
             [](int i) { return 5 + 4.5f * std::sin(static_cast<float>(i) / 100); });
  ChoosePlotterOnCom1(keyboard);

  std::string received;
  std::thread reader([&] { received = pty.ReadUntil("SM;PU;SP 0;IN;PA 0, 0;\r\n"); });
  const bool done = PlotOutput(session);
  reader.join();
  EXPECT_TRUE(done);
  const std::string expected = MemoryPlot();
  EXPECT_GT(expected.size(), 60000u);
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected);

  // A pseudo-terminal always carries 8 bits without parity; what it keeps of the settings:
  termios t{};
  ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
  EXPECT_TRUE(t.c_cflag & CLOCAL);
  EXPECT_FALSE(t.c_oflag & OPOST);  // CR LF go out as written
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
}

// A pseudo-terminal cannot carry 7 bits with space parity; the second open asks it for nothing
// it can change, which Linux answers with EINVAL.
TEST_F(PlotterPort, PseudoTerminalTakesPlotAfterPlot) {
  Pty pty;
  ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
  os.env["VELGRA_COM1"] = pty.path;
  AddLineSet(graph, 20, [](int i) { return static_cast<float>(i) / 2; },
             [](int i) { return static_cast<float>(i % 5); });
  for (int plot = 1; plot <= 3; ++plot) {
    SCOPED_TRACE("plot " + std::to_string(plot));
    ChoosePlotterOnCom1(keyboard);
    std::string received;
    bool done = false;
    {
      // Joined even when the plot throws.
      std::jthread reader([&] { received = pty.ReadUntil("SM;PU;SP 0;IN;PA 0, 0;\r\n"); });
      done = PlotOutput(session);
    }
    EXPECT_TRUE(done) << TrimmedRow(10) << " / " << TrimmedRow(12);
    EXPECT_EQ(received, MemoryPlot());  // at the speed the menu set
    EXPECT_EQ(keyboard.Pending(), 0u);
  }
}

TEST(PlotterPortLine, APseudoTerminalKeepsItsFormatWithAWarning) {
  Pty pty;
  ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
  const std::string device = "COM1:" + std::string(SerialLineSettings);
  PosixSerialPorts ports;
  for (int open = 1; open <= 2; ++open) {
    std::string warning;
    auto port = OpenPlotterPort(ports, device, pty.path, 1000, &warning);
    EXPECT_EQ(warning, "COM1 (" + pty.path +
                           ") takes 8 data bits and no parity, not 7 data bits and space parity")
        << "open " << open;
    port->Write("IN;\r\n");
    port->Close();
    EXPECT_EQ(pty.ReadUntil("IN;\r\n"), "IN;\r\n");
  }
  // What the device does take is set: the speed and the raw line.
  termios t{};
  ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));

  // A format the device carries gives no warning.
  std::string warning = "untouched";
  OpenPlotterPort(ports, "COM1:1200,N,8,1,CS0,DS0", pty.path, 1000, &warning)->Close();
  EXPECT_EQ(warning, "untouched");
  ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B1200));
}

TEST(SerialSettings, TermiosOfTheClassicSettings) {
  termios t{};
  t.c_cflag = CS8 | PARODD | CSTOPB | HUPCL;
  t.c_oflag = OPOST | ONLCR;
  t.c_lflag = ICANON | ECHO;
  ConfigureTermios(t, LineSettingsOf(ParseSerialSettings(SerialLineSettings)));
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
  EXPECT_TRUE(t.c_cflag & PARENB);
  EXPECT_TRUE(t.c_cflag & CMSPAR);  // with PARENB and without PARODD: space parity
  EXPECT_FALSE(t.c_cflag & PARODD);
  EXPECT_FALSE(t.c_cflag & CSTOPB);
  EXPECT_TRUE(t.c_cflag & CLOCAL);    // carrier ignored
  EXPECT_TRUE(t.c_cflag & CRTSCTS);   // the CTS handshake
  EXPECT_TRUE(t.c_cflag & CREAD);
  EXPECT_FALSE(t.c_oflag & OPOST);
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
  EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B9600));

  ConfigureTermios(t, LineSettingsOf(ParseSerialSettings("1200,E,8,2,CS0,CD100")));
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), static_cast<tcflag_t>(PARENB));
  EXPECT_TRUE(t.c_cflag & CSTOPB);
  EXPECT_FALSE(t.c_cflag & CRTSCTS);
  EXPECT_FALSE(t.c_cflag & CLOCAL);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B1200));
}

TEST_F(PlotterPort, PlotterThatTakesNothingIsReportedAndTheProgramGoesOn) {
  Pty pty;  // nobody reads the other side
  ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
  os.env["VELGRA_COM1"] = pty.path;
  session.portTimeoutMs = 300;
  AddLineSet(graph, 4900, [](int i) { return 10.0f * static_cast<float>(i) / 4900; },
             [](int i) { return 3.3333f + static_cast<float>(i % 7); });
  ChoosePlotterOnCom1(keyboard);
  keyboard.Type("k");  // after the message

  const auto start = std::chrono::steady_clock::now();
  graphDefined = false;
  EXPECT_FALSE(PlotOutput(session));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_NE(TrimmedRow(10).find("Plotter on COM1 (" + pty.path + ") does not answer"),
            std::string::npos);
  EXPECT_NE(TrimmedRow(12).find("Check power, cable and paper"), std::string::npos);
  EXPECT_EQ(keyboard.Pending(), 0u);
  EXPECT_FALSE(graphDefined);
}

// Nobody reads the pseudo-terminal and the port waits its full 65 s: the function key, found
// while the write waits, ends the plot at once (the test's time limit is the backstop).
TEST_F(PlotterPort, FunctionKeyWhileNobodyReadsAbandonsThePlot) {
  Pty pty;
  ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
  os.env["VELGRA_COM1"] = pty.path;
  AddLineSet(graph, 4900, [](int i) { return 10.0f * static_cast<float>(i) / 4900; },
             [](int i) { return 3.3333f + static_cast<float>(i % 7); });
  ChoosePlotterOnCom1(keyboard);
  // Far more polls than the plot's checkpoints: the key comes in the write's waits.
  keyboard.polls = 0;
  keyboard.waiting[200] = Key::Ext(scan::F10);
  graphDefined = false;
  EXPECT_FALSE(PlotOutput(session));
  EXPECT_EQ(keyboard.polls, 200);
  EXPECT_EQ(TrimmedRow(10).find("does not answer"), std::string::npos);
  EXPECT_EQ(keyboard.Pending(), 0u);
  EXPECT_FALSE(graphDefined);
}

// The line level: Abandoned while waiting, with part of the text taken.
TEST(PlotterPortLine, GivingUpEndsAWaitingWrite) {
  Pty pty;
  ASSERT_GE(pty.slave, 0) << "no pseudo-terminal";
  PosixSerialPorts ports;
  std::string reason;
  auto line = ports.Open(pty.path, reason);
  ASSERT_TRUE(line) << reason;
  ASSERT_EQ(line->Configure(LineSettings{}).result.kind, LineResult::Kind::Done);
  int asks = 0;
  const GiveUp afterFive = [&asks] { return ++asks == 5; };
  EXPECT_EQ(line->Write(std::string(1 << 20, 'x'), 65535, afterFive).kind,
            LineResult::Kind::Abandoned);
  EXPECT_EQ(asks, 5);
}

// A port set to a plain file gets the plot alone: a longer old plot leaves no tail behind.
TEST_F(PlotterPort, RegularFileAsThePortIsEmptiedFirst) {
  const std::string port = (home / "plotter.txt").string();
  WriteFile(port, std::string(200000, 'x'));
  os.env["VELGRA_COM1"] = port;
  ChoosePlotterOnCom1(keyboard);
  EXPECT_TRUE(PlotOutput(session)) << TrimmedRow(10) << " / " << TrimmedRow(12);
  EXPECT_EQ(ReadAll(port), MemoryPlot());
}

TEST_F(PlotterPort, MissingDeviceIsReported) {
  os.env["VELGRA_COM2"] = "/no-such-port";
  keyboard.Type("H");
  keyboard.Push(Enter);
  keyboard.Push(Enter);
  keyboard.Push(Esc);
  keyboard.Type("COM2");
  keyboard.Push(Enter);
  keyboard.Type("k");
  keyboard.Type("k");
  EXPECT_FALSE(PlotOutput(session));
  EXPECT_NE(TrimmedRow(10).find("Cannot open plotter port COM2 (/no-such-port)"), std::string::npos);
  EXPECT_NE(TrimmedRow(12).find("No such file or directory"), std::string::npos);
}

}  // namespace
}  // namespace velgra
