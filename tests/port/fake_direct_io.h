#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "port/direct_io.h"

namespace koriban::testing {

// The system as the direct backend sees it, with one parallel port at base
// as the hardware behaves:
// - data register: written, it drives the lines; read, it gives the lines,
//   which are the port's own output unless the lines have turned to input;
// - the lines turn to input with control bit 5 on a bidirectional port only,
//   and on a port with an ECR only while the ECR is in PS/2 mode (001);
// - control register: reads what was written;
// - base + 0x402: nothing (reads 0xFF), an ECR (mode bits 7 to 5 and bits 4
//   to 2 as written, reading an empty FIFO), or, on an old card that decodes
//   too few address lines, the control register itself.
// An access to an address not granted by IoPerm fails the test: on a real
// machine it would kill the process.
class FakeDirectIo : public port::DirectIo {
 public:
  enum class Ecr { kNone, kPresent, kMirror };

  explicit FakeDirectIo(std::uint16_t port_base = 0x378) : base(port_base) {}

  // Set up by the test.
  int perm_error = 0;
  bool port_instructions = true;
  std::optional<std::string> lockdown = "[none] integrity confidentiality\n";
  std::uint16_t base;
  bool bidirectional = true;
  Ecr ecr = Ecr::kNone;
  std::uint8_t ecr_written = 0x14;  // as the firmware left it: mode 000
  std::uint8_t input_lines = 0xFF;  // what the lines show as inputs
  std::uint8_t control = 0;
  std::uint8_t data = 0;

  // What happened.
  std::set<std::uint16_t> granted;
  std::vector<std::string> calls;  // grants, drops, and the signal restore
  std::vector<std::uint8_t> control_writes;
  std::vector<std::uint8_t> ecr_writes;
  std::set<std::uint16_t> touched;
  int accesses = 0;

  std::uint16_t EcrAddress() const { return static_cast<std::uint16_t>(base + 0x402); }
  std::uint8_t EcrRead() const { return static_cast<std::uint8_t>((ecr_written & 0xFC) | 0x01); }
  bool LinesIn() const {
    return (control & 0x20) != 0 && bidirectional && (ecr != Ecr::kPresent || (ecr_written & 0xE0) == 0x20);
  }

  bool HasPortInstructions() const override { return port_instructions; }

  int IoPerm(std::uint16_t from, unsigned count, bool on) override {
    calls.push_back(std::string(on ? "grant " : "drop ") + Hex(from) + " " + std::to_string(count));
    if (on && perm_error != 0) return perm_error;
    for (unsigned i = 0; i < count; ++i) {
      if (on)
        granted.insert(static_cast<std::uint16_t>(from + i));
      else
        granted.erase(static_cast<std::uint16_t>(from + i));
    }
    return 0;
  }
  std::optional<std::string> Lockdown() override { return lockdown; }

  std::uint8_t In(std::uint16_t address) override {
    Check(address);
    if (address == base) return LinesIn() ? input_lines : data;
    if (address == base + 2) return control;
    if (address == EcrAddress()) {
      if (ecr == Ecr::kPresent) return EcrRead();
      if (ecr == Ecr::kMirror) return control;
    }
    return 0xFF;
  }

  void Out(std::uint16_t address, std::uint8_t value) override {
    Check(address);
    if (address == base) data = value;
    if (address == EcrAddress()) {
      ecr_writes.push_back(value);
      if (ecr == Ecr::kPresent) ecr_written = value;
      if (ecr == Ecr::kMirror) WriteControl(value);
    }
    if (address == base + 2) WriteControl(value);
  }

  void RestoreAtFatalSignal(std::uint16_t address, std::uint8_t value) override {
    calls.push_back("restore at signal " + Hex(address) + " " + Hex(value));
  }
  void CancelRestoreAtFatalSignal() override { calls.push_back("cancel restore at signal"); }

  static std::string Hex(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", v);
    return text;
  }

 private:
  void WriteControl(std::uint8_t value) {
    control = value;
    control_writes.push_back(value);
  }
  void Check(std::uint16_t address) {
    ++accesses;
    touched.insert(address);
    if (granted.count(address) == 0) ADD_FAILURE() << "port access at " << Hex(address) << " without I/O permission";
  }
};

}  // namespace koriban::testing
