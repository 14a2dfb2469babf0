#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "port/direct_io.h"

namespace koriban::testing {

// The system as the direct backend sees it, with I/O registers in a map. An
// access outside a granted range fails the test: on a real machine it would
// kill the process.
class FakeDirectIo : public port::DirectIo {
 public:
  int perm_error = 0;
  std::optional<std::string> lockdown = "[none] integrity confidentiality\n";

  std::map<std::uint16_t, std::uint8_t> registers;
  std::uint16_t granted_from = 0;
  unsigned granted_count = 0;
  int accesses = 0;
  std::vector<std::string> calls;

  int IoPerm(std::uint16_t from, unsigned count, bool on) override {
    calls.push_back(std::string(on ? "grant " : "drop ") + std::to_string(from) + " " + std::to_string(count));
    if (on && perm_error != 0) return perm_error;
    granted_from = from;
    granted_count = on ? count : 0;
    return 0;
  }
  std::optional<std::string> Lockdown() override { return lockdown; }
  std::uint8_t In(std::uint16_t address) override {
    Check(address);
    return registers[address];
  }
  void Out(std::uint16_t address, std::uint8_t value) override {
    Check(address);
    registers[address] = value;
  }

 private:
  void Check(std::uint16_t address) {
    ++accesses;
    if (address < granted_from || address >= granted_from + granted_count)
      ADD_FAILURE() << "port access at " << address << " without I/O permission";
  }
};

}  // namespace koriban::testing
