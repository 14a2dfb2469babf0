/*
 * Times the stages a script goes through: reading its lines, loading them into a window, running
 * them, and sending the bare data bytes. Reading is the yardstick for loading, and plain sending
 * is the yardstick for running. The last two drive a ChipLink over a port that does nothing, so
 * they measure software cost and no chip time.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/memory_window.h"
#include "core/recording_operator.h"
#include "link/chip_link.h"
#include "null_port.h"
#include "script/script_loader.h"
#include "script/script_runner.h"
#include "script_fixture.h"

namespace {

using namespace koriban;

void BM_ReadLines32k(benchmark::State& state) {
  // Fetched ahead of the loop, because the first call in the process writes the file and that must
  // not be timed.
  const std::string& path = bench::Script32k();
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_ReadLines32k)->Unit(benchmark::kMillisecond);

void BM_LoadScript32k(benchmark::State& state) {
  const std::string& path = bench::Script32k();
  core::MemoryWindow window;
  script::ScriptLoader loader;
  for (auto _ : state) {
    loader.PrepareLoad(window);
    loader.LoadScriptFile(path, window);
    script::ScriptLoader::FinishLoad(window);
  }
  state.counters["lines"] = window.InputCount();
}
BENCHMARK(BM_LoadScript32k)->Unit(benchmark::kMillisecond);

// The runner over the 32k script of headers, data lines and comments, on a
// port that does nothing, against sending the same data bytes straight.
void BM_RunScript32k(benchmark::State& state) {
  core::MemoryWindow window;
  script::ScriptLoader loader;
  loader.PrepareLoad(window);
  loader.LoadScriptFile(bench::Script32k(), window);
  script::ScriptLoader::FinishLoad(window);
  bench::NullPort port;
  core::RecordingOperator op;
  link::ChipLink link(port, op, window);
  script::ScriptRunner runner(link, op, window);
  for (auto _ : state) {
    // The outcome is checked on each pass, since a refused run would send little and look fast.
    if (runner.RunScript() != script::RunOutcome::kCompleted) state.SkipWithError("run refused");
  }
  // Checked once after the loop, so that the check itself is not timed.
  if (!op.messages.empty()) state.SkipWithError("the script gave messages");
}
BENCHMARK(BM_RunScript32k)->Unit(benchmark::kMillisecond);

void BM_SendBytes32k(benchmark::State& state) {
  // Decoded from the script text before timing starts, with headers and comments already left out:
  // the list begins 00, 01, 02, 03.
  const std::vector<std::uint8_t> bytes = bench::Script32kDataBytes();
  core::MemoryWindow window;
  bench::NullPort port;
  core::RecordingOperator op;
  link::ChipLink link(port, op, window);
  for (auto _ : state) {
    for (const std::uint8_t b : bytes) link.SendByte(b);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SendBytes32k)->Unit(benchmark::kMillisecond);

}  // namespace
