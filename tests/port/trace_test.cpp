/*
 * Checks that port accesses and operator messages are recorded faithfully, as text lines or as a
 * VCD dump of the wires. A ChipLink drives a TracePort, which passes each access to the port below
 * and hands it to a TraceWriter; a TracingOperator sends messages to the same writer, so both
 * kinds of event keep their order. The file tests cover when a trace file is opened, emptied,
 * removed, refused or given up. A file made through TracedSimulatedChip is read back only after
 * that object is destroyed, because its end completes the trace.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/fault.h"
#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "link/chip_link.h"
#include "port/port_choice.h"
#include "port/text_trace_writer.h"
#include "port/trace_file.h"
#include "port/trace_port.h"
#include "port/tracing_operator.h"
#include "support/recording_port.h"
#include "support/temp_folder.h"

namespace koriban::port {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Splits without the line ends, so a missing final newline goes unnoticed here; tests that care
// compare the whole text instead.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty string,
// so absence has to be tested with exists().
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Builds a trace line without its newline, to match Lines(): "out", 0x378 and 8 give "out 0x378
// 0x08".
std::string Line(const char* word, unsigned address, unsigned value) {
  char text[32];
  std::snprintf(text, sizeof text, "%s 0x%03X 0x%02X", word, address, value);
  return text;
}

// The command line's set-up for `--port sim --trace PATH`: the simulated
// chip behind a trace port, and messages traced too. The trace file is
// complete once this is gone.
struct TracedSimulatedChip {
  explicit TracedSimulatedChip(const std::string& path)
      : writer(OpenTraceFile(path)),
        lazy(OpenPort(ParsePortChoice("sim"))),
        trace(*lazy, *writer),
        op(recording, *writer),
        link(trace, op, window) {}

  // The order of these members matters: they are built from top to bottom and destroyed in
  // reverse. The trace port needs the writer and the lazy port, the link needs everything above
  // it, and the writer goes last, when nothing can record any more.
  std::unique_ptr<TraceWriter> writer;
  std::unique_ptr<LazyPort> lazy;
  TracePort trace;
  core::RecordingOperator recording;
  TracingOperator op;
  core::MemoryWindow window;
  link::ChipLink link;
};

// What `koriban10 --port sim --trace t.log send A5` records: the accesses of
// SendByte(0xA5) with the chip ready at the first poll, and nothing else.
TEST(TextTraceTest, SendByteOverTheSimulatedChipRecordsExactlyItsAccesses) {
  testing::TempFolder dir;
  const std::string path = dir.Path("t.log");
  // The temporary is destroyed at the end of this statement, so the file is complete before it is
  // read below.
  TracedSimulatedChip(path).link.SendByte(0xA5);
  // Control 0x20 turns the lines to input and 0x28 adds the read enable. The read gives 0xFD, with
  // bit 1 clear, which means ready; a busy chip would give 0xFF and cause another poll.
  std::vector<std::string> expected = {
      Line("out", 0x37A, 0x20), Line("out", 0x37A, 0x28), Line("in", 0x378, 0xFD),
      Line("out", 0x37A, 0x20), Line("out", 0x37A, 0x00),  // busy wait, ready
      Line("out", 0x378, 0x0C), Line("in", 0x37A, 0x00),                          // select
  };
  // Bit 0 is the data line, bit 1 the clock, bit 2 the active-low select and bit 3 the reset line,
  // held high. After the selecting 8, each bit takes two values, clock low then high, highest bit
  // first: 9, 11 sends a 1 and 8, 10 a 0, so 0xA5 starts 9, 11, 8, 10. The closing 8, 12 lowers
  // the clock and then deselects.
  const unsigned data[] = {8, 9, 11, 8, 10, 9, 11, 8, 10, 8, 10, 9, 11, 8, 10, 9, 11, 8, 12};
  bool first = true;
  for (const unsigned d : data) {
    if (!first) expected.push_back(Line("out", 0x378, d));
    expected.push_back(Line("out", 0x37A, 0x00));
    expected.push_back(Line("out", 0x37A, 0x01));
    // The first strobe latches the 0x0C already on the data port, so no data write precedes it;
    // the 8 then gets its own write and strobe.
    if (first) {
      expected.push_back(Line("out", 0x378, d));
      expected.push_back(Line("out", 0x37A, 0x00));
      expected.push_back(Line("out", 0x37A, 0x01));
    }
    first = false;
  }
  // Checks the table itself: 7 lines of busy wait and select, 5 for the first value and 3 for each
  // of the other 18. The VCD test counts on the same 66.
  ASSERT_EQ(expected.size(), 66u);
  EXPECT_EQ(Lines(ReadFile(path)), expected);
}

TEST(TextTraceTest, MessagesGoIntoTheTraceWhereTheyAreShownWithLineBreaksAsBackslashN) {
  std::ostringstream text;
  TextTraceWriter writer(text);
  testing::RecordingPort inner;
  inner.fail_at = 3;  // the busy wait's read
  TracePort trace(inner, writer);
  core::RecordingOperator recording;
  TracingOperator op(recording, writer);
  core::MemoryWindow window;

  link::ChipLink(trace, op, window).SendByte(0xA5);
  // "\r\n" counts as one break and a lone "\r" or "\n" as one too, so a message stays on a single
  // trace line.
  op.Show("one\r\ntwo\nthree\rfour\r\n", "Title\nhere", core::Icon::kInformation);

  // The failed read is not recorded; the error report follows what reached the port.
  EXPECT_THAT(Lines(text.str()), ElementsAre("out 0x37A 0x20", "out 0x37A 0x28", "message NG: port unreachable",
                                             "message Title\\nhere: one\\ntwo\\nthree\\nfour\\n"));
  // The operator underneath still gets the text unescaped; only the trace copy is changed.
  ASSERT_EQ(recording.messages.size(), 2u);
  EXPECT_EQ(recording.messages[1],
            (core::RecordingOperator::Message{"one\r\ntwo\nthree\rfour\r\n", "Title\nhere", core::Icon::kInformation}));
}

TEST(TextTraceTest, AReadOutsideAByteIsWrittenWhole) {
  std::ostringstream text;
  TextTraceWriter writer(text);
  testing::RecordingPort inner;
  // InpB returns 16 bits, so a port can hand back more than a byte. Two hex digits are the least
  // width, not a limit.
  inner.reader = [](std::uint16_t, int) -> std::int16_t { return 0x1FF; };
  TracePort trace(inner, writer);
  EXPECT_EQ(trace.InpB(kControlPort), 0x1FF);
  EXPECT_EQ(text.str(), "in 0x37A 0x1FF\n");
}

TEST(TraceFileTest, FilesThatCannotTakeATraceAreAFaultNamingThem) {
  testing::TempFolder dir;
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string reason;
  };
  // The paths fail for different reasons, and each message must quote its path. /dev/full can be
  // opened and fails only at writing, so it has to be refused by its file type.
  for (const auto& [path, reason] : {
           Case{dir.Path("missing/t.log"), "No such file or directory"},
           Case{dir.path().string(), "Is a directory"},
           Case{"/dev/full", "it is a device"},
           // At once, rather than waiting for a reader.
           Case{fifo, "it is a FIFO that no program is reading"},
       }) {
    EXPECT_THAT([&] { OpenTraceFile(path); },
                ::testing::ThrowsMessage<core::Fault>(AllOf(HasSubstr("\"" + path + "\""), HasSubstr(reason))));
  }
}

TEST(TraceFileTest, TheFileIsEmptiedOnlyAtStartAndANewOneIsRemovedByDiscard) {
  testing::TempFolder dir;
  const std::string old_trace = dir.Write("old.log", "an old trace\n");
  {
    TraceFile trace(old_trace);
    // Giving up before any access must leave an existing file's content alone; only a file that
    // this TraceFile created is removed.
    trace.Discard();
  }
  EXPECT_EQ(ReadFile(old_trace), "an old trace\n");
  const std::string fresh = dir.Path("new.log");
  {
    TraceFile trace(fresh);
    trace.Discard();
  }
  EXPECT_FALSE(std::filesystem::exists(fresh));
  {
    TraceFile trace(old_trace);
    // Opening alone does not empty the file. The old content goes once recording starts, which
    // leaves just the new line at the end.
    EXPECT_EQ(ReadFile(old_trace), "an old trace\n");
    trace.Access(true, kDataPort, 0x0C);
  }
  EXPECT_EQ(ReadFile(old_trace), "out 0x378 0x0C\n");
}

TEST(TraceFileTest, ASecondInstanceFindsTheTraceInUseAndLeavesItAlone) {
  testing::TempFolder dir;
  const std::string path = dir.Path("t.log");
  TraceFile first(path);
  first.Access(true, kDataPort, 0x0C);
  // Both openings come from one process, so the in-use check must also hold there; POSIX record
  // locks, which belong to the process, would let the second one through.
  EXPECT_THAT([&] { OpenTraceFile(path); }, ::testing::ThrowsMessage<core::Fault>(HasSubstr("in use")));
  first.Access(true, kDataPort, 0x0D);
  // `first` is still open here, so each access must reach the file without waiting for the close.
  EXPECT_EQ(ReadFile(path), "out 0x378 0x0C\nout 0x378 0x0D\n");
}

// A FIFO that a program reads takes the trace; when the program goes away,
// the next write fails: one report, and the trace stops.
TEST(TraceFileTest, AFailedWriteIsReportedOnceAndTheTraceStops) {
  // Writing to a FIFO without a reader raises SIGPIPE, which would end the test program; ignored,
  // it becomes a write error, "Broken pipe".
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  testing::TempFolder dir;
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader must exist before the TraceFile, which refuses a FIFO that nobody reads. O_NONBLOCK
  // lets this open return without waiting for a writer.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // Declared outside the block, so it outlives the trace whose handler refers to it, and the count
  // below includes anything reported while closing.
  std::vector<std::string> reports;
  {
    TraceFile trace(fifo);
    trace.SetFailureHandler([&](std::string_view description) { reports.emplace_back(description); });
    trace.Access(true, kDataPort, 0x0C);
    char got[64] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 15);
    EXPECT_STREQ(got, "out 0x378 0x0C\n");
    ::close(reader);
    // The first write after the reader has gone fails; the rest, and the message, must be dropped
    // without a further report.
    for (int i = 0; i < 100; ++i) trace.Access(true, kDataPort, 0x0D);
    trace.Message("NG", "after the failure");
    EXPECT_TRUE(trace.failed());
    EXPECT_FALSE(trace.Finish());
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], AllOf(HasSubstr(fifo), HasSubstr("Broken pipe"), HasSubstr("trace stops")));
  std::signal(SIGPIPE, previous);
}

TEST(TextTraceTest, ControlCharactersInAMessageAreEscaped) {
  std::ostringstream text;
  TextTraceWriter writer(text);
  // ESC followed by [2J clears a terminal's screen, so the raw byte must not reach the trace.
  // Quotes stay as they are.
  writer.Message("NG", "Cannot open \"a\x1B[2Jb\tc\"");
  EXPECT_EQ(text.str(), "message NG: Cannot open \"a\\x1B[2Jb\\tc\"\n");
}

// A reader for the dump, as small as the format we write: the wires by name,
// their values at time 0, and every change with its time.
struct Dump {
  std::string timescale;
  std::map<std::string, std::string> names;  // id -> name
  std::map<std::string, char> at_zero;       // name -> value
  std::vector<unsigned long> times;
  struct Change {
    unsigned long time;
    std::string name;
    char value;
  };
  std::vector<Change> changes;
};

// Reads the dump token by token: first the definitions, then time stamps and values. Format errors
// are reported as test failures along the way, and definition sections it does not know are
// skipped.
Dump ParseDump(const std::string& text) {
  Dump dump;
  std::istringstream in(text);
  std::string token;
  bool definitions = true;
  bool dumpvars = false;
  unsigned long time = 0;
  while (in >> token) {
    if (definitions) {
      if (token == "$timescale") {
        std::string unit;
        while (in >> unit && unit != "$end") dump.timescale += (dump.timescale.empty() ? "" : " ") + unit;
      } else if (token == "$var") {
        std::string type, width, id, name, end;
        in >> type >> width >> id >> name >> end;
        EXPECT_EQ(type, "wire");
        EXPECT_EQ(width, "1");
        EXPECT_EQ(end, "$end");
        dump.names[id] = name;
      } else if (token == "$enddefinitions") {
        in >> token;
        // The token just read is the section's own $end; left in the stream, it would be taken for
        // part of the values.
        definitions = false;
      }
      continue;
    }
    if (token[0] == '#') {
      time = std::stoul(token.substr(1));
      if (!dump.times.empty()) {
        EXPECT_GT(time, dump.times.back());
      }
      dump.times.push_back(time);
    } else if (token == "$dumpvars") {
      dumpvars = true;
    } else if (token == "$end") {
      dumpvars = false;
    } else {
      EXPECT_TRUE(token.size() == 2 && (token[0] == '0' || token[0] == '1')) << token;
      // A value token is the level followed by a one-character id, such as "1" and "!". An id that
      // was never declared makes at() throw, which fails the test.
      const std::string& name = dump.names.at(token.substr(1));
      if (dumpvars) {
        EXPECT_EQ(time, 0u);
        dump.at_zero[name] = token[0];
      } else {
        dump.changes.push_back({time, name, token[0]});
      }
    }
  }
  return dump;
}

TEST(VcdTraceTest, DumpHasEveryWireAtTimeZeroOneStepPerAccessAndTheByteOnTheLines) {
  testing::TempFolder dir;
  const std::string path = dir.Path("t.vcd");
  {
    // The block ends the recording and completes the file before it is parsed.
    TracedSimulatedChip sim(path);
    sim.link.SendByte(0xA5);
    sim.link.SendByte(0xFF);
    sim.link.ReceiveByte();
    sim.op.Show("not in the dump", "NG", core::Icon::kError);
  }
  const Dump dump = ParseDump(ReadFile(path));
  EXPECT_EQ(dump.timescale, "1 us");
  std::vector<std::string> names;
  for (const auto& [id, name] : dump.names) names.push_back(name);
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("sdata", "sclk", "cs_n", "reset_n", "strobe", "read_enable",
                                                     "data_dir", "busy", "chip_sdata"));
  EXPECT_EQ(dump.at_zero.size(), names.size());
  EXPECT_EQ(dump.at_zero.at("cs_n"), '1');
  EXPECT_EQ(dump.at_zero.at("reset_n"), '1');

  // 66 + 3 busy polls of 5 accesses + 66 + 3 * 5 + 103, and one closing step.
  const unsigned long accesses = 66 + 66 + 15 + 103 + 15;
  // 265 accesses give 267 stamps, 0 to 266: the initial values, one step per access and the
  // closing one. The message shown above must add none.
  ASSERT_EQ(dump.times.size(), accesses + 2);
  for (unsigned long i = 0; i < dump.times.size(); ++i) EXPECT_EQ(dump.times[i], i);

  // The bytes as a logic analyser decodes them: sdata at each rising sclk
  // while cs_n is low, and chip_sdata as the reads left it.
  std::map<std::string, char> level = dump.at_zero;
  std::vector<unsigned> sent;
  unsigned acc = 0;
  int bits = 0;
  for (const auto& change : dump.changes) {
    const char before = level[change.name];
    level[change.name] = change.value;
    if (change.name == "cs_n" && change.value == '1') bits = 0, acc = 0;
    // A bit counts only at a rising clock while selected, highest bit first: 0xA5 builds up as 1,
    // 2, 5, 0x0A, 0x14, 0x29, 0x52, 0xA5. Deselecting drops an unfinished byte.
    if (change.name == "sclk" && before == '0' && change.value == '1' && level["cs_n"] == '0') {
      acc = (acc << 1) | (level["sdata"] == '1');
      if (++bits == 8) sent.push_back(acc), bits = 0, acc = 0;
    }
  }
  EXPECT_THAT(sent, ElementsAre(0xA5, 0xFF, 0x00));
  EXPECT_EQ(level["busy"], '1');  // the chip took the receive's zero
}

}  // namespace
}  // namespace koriban::port
