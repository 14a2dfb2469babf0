/*
 * Swallows writes and answers every read with 0, while DoNotOptimize keeps the arguments from
 * being optimised away.
 */
#include "null_port.h"

#include <benchmark/benchmark.h>

namespace koriban::bench {

std::int16_t NullPort::InpB(std::uint16_t address) {
  benchmark::DoNotOptimize(address);
  return 0;
}

void NullPort::OutB(std::uint16_t address, std::uint8_t value) {
  benchmark::DoNotOptimize(address);
  benchmark::DoNotOptimize(value);
}

}  // namespace koriban::bench
