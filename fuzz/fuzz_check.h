#pragma once

#include <cstdio>
#include <cstdlib>

namespace koriban::fuzz {

// A broken invariant is a finding: say which one and abort, so that libFuzzer
// keeps the input that broke it.
[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

}  // namespace koriban::fuzz

#define KORIBAN10_FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::koriban::fuzz::Broken(#condition, __FILE__, __LINE__))
