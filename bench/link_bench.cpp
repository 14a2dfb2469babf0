#include <benchmark/benchmark.h>

#include <vector>

#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "link/chip_link.h"
#include "null_port.h"
#include "port/port.h"

namespace {

using namespace koriban;
using bench::NullPort;

// Hides the port's type, so that no loop here is devirtualised where
// ChipLink's cannot be.
namespace testing_support {
// Notes the accesses of one transfer, to replay them without the link.
class Recorder : public port::Port {
 public:
  struct Access {
    bool read;
    std::uint16_t address;
    std::uint8_t value;
  };
  std::int16_t InpB(std::uint16_t address) override {
    accesses.push_back({true, address, 0});
    return 0;
  }
  void OutB(std::uint16_t address, std::uint8_t value) override { accesses.push_back({false, address, value}); }
  std::vector<Access> accesses;
};
}  // namespace testing_support

port::Port& Opaque(port::Port& p) {
  port::Port* ptr = &p;
  benchmark::DoNotOptimize(ptr);
  return *ptr;
}

void BM_SendByte(benchmark::State& state) {
  NullPort null_port;
  core::RecordingOperator op;
  core::MemoryWindow window;
  link::ChipLink link(Opaque(null_port), op, window);
  std::uint8_t value = 0;
  for (auto _ : state) link.SendByte(value++);
}
BENCHMARK(BM_SendByte);

void BM_ReceiveByte(benchmark::State& state) {
  NullPort null_port;
  core::RecordingOperator op;
  core::MemoryWindow window;
  link::ChipLink link(Opaque(null_port), op, window);
  for (auto _ : state) {
    link.ReceiveByte();
    if (window.OutputCount() >= 4096) window.ClearOutput();
  }
}
BENCHMARK(BM_ReceiveByte);

// The limit SendByte is measured against: the same 66 register accesses
// that SendByte(0xA5) makes, taken from a table in a plain loop through the
// same interface.
void BM_RawAccessLoop(benchmark::State& state) {
  struct Access {
    bool read;
    std::uint16_t address;
    std::uint8_t value;
  };
  std::vector<Access> accesses;
  {
    testing_support::Recorder recorder;
    core::RecordingOperator op;
    core::MemoryWindow window;
    link::ChipLink(recorder, op, window).SendByte(0xA5);
    for (const auto& a : recorder.accesses) accesses.push_back({a.read, a.address, a.value});
  }
  NullPort null_port;
  port::Port& p = Opaque(null_port);
  for (auto _ : state) {
    for (const Access& a : accesses) {
      if (a.read) {
        benchmark::DoNotOptimize(p.InpB(a.address));
      } else {
        p.OutB(a.address, a.value);
      }
    }
  }
  state.counters["accesses"] = static_cast<double>(accesses.size());
}
BENCHMARK(BM_RawAccessLoop);

}  // namespace

