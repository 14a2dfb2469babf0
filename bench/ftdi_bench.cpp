// USB traffic of the ftdi port per transfer, on the fake MPSSE engine: round
// trips (commands sent and an answer read back) and writes with nothing to
// read back, per SendByte and ReceiveByte. The aim is one round trip per
// data-register read and no more. The time per iteration is the fake's, not
// the USB's; the estimate below turns the counts into bytes a second on a
// real FT232H, at one 125 us microframe of USB 2.0 high speed per exchange,
// the best a round trip can do.

#include <benchmark/benchmark.h>

#include <memory>

#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "link/chip_link.h"
#include "null_port.h"
#include "port/fake_mpsse_driver.h"
#include "port/ftdi_port.h"
#include "port/simulated_chip.h"

namespace {

using namespace koriban;

constexpr double kMicroframeSeconds = 125e-6;

// The board behind the FTDI chip: a chip ready at every poll (NullPort reads
// 0), or the simulated chip, busy for three polls after every byte it takes.
template <typename Board>
struct Bench {
  Board board;
  std::shared_ptr<koriban::testing::FakeMpsseDriver> usb =
      std::make_shared<koriban::testing::FakeMpsseDriver>(board);
  port::FtdiPort ftdi{{}, usb};
  core::RecordingOperator op;
  core::MemoryWindow window;
  link::ChipLink link{ftdi, op, window};
};

void Report(benchmark::State& state, const port::FtdiPort& ftdi, const port::FtdiPort::Traffic& before) {
  const auto& after = ftdi.traffic();
  const double n = static_cast<double>(state.iterations());
  const double round_trips = static_cast<double>(after.round_trips - before.round_trips) / n;
  const double writes = static_cast<double>(after.writes - before.writes) / n;
  state.counters["round_trips"] = round_trips;
  state.counters["writes"] = writes;
  state.counters["bytes_sent"] = static_cast<double>(after.bytes_sent - before.bytes_sent) / n;
  state.counters["est_bytes_per_s"] = 1.0 / ((round_trips + writes) * kMicroframeSeconds);
}

template <typename Board>
void BM_FtdiSendByte(benchmark::State& state) {
  Bench<Board> b;
  b.link.SendByte(0x00);  // the first transfer latches the chip deselected once more
  const auto before = b.ftdi.traffic();
  std::uint8_t value = 0;
  for (auto _ : state) b.link.SendByte(value++);
  Report(state, b.ftdi, before);
}
BENCHMARK_TEMPLATE(BM_FtdiSendByte, bench::NullPort)->Name("BM_FtdiSendByte/ready_chip");
BENCHMARK_TEMPLATE(BM_FtdiSendByte, port::SimulatedChip)->Name("BM_FtdiSendByte/simulated_chip");

template <typename Board>
void BM_FtdiReceiveByte(benchmark::State& state) {
  Bench<Board> b;
  b.link.ReceiveByte();
  const auto before = b.ftdi.traffic();
  for (auto _ : state) {
    b.link.ReceiveByte();
    if (b.window.OutputCount() >= 4096) b.window.ClearOutput();
  }
  Report(state, b.ftdi, before);
}
BENCHMARK_TEMPLATE(BM_FtdiReceiveByte, bench::NullPort)->Name("BM_FtdiReceiveByte/ready_chip");
BENCHMARK_TEMPLATE(BM_FtdiReceiveByte, port::SimulatedChip)->Name("BM_FtdiReceiveByte/simulated_chip");

}  // namespace
