#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/fault.h"
#include "port/port.h"

namespace koriban::testing {

// A port that records every access and answers reads from a function of
// (address, number of the read at that address so far). It can be told to
// fail at the k-th access (1-based), as an unreachable port does.
class RecordingPort : public port::Port {
 public:
  struct Access {
    bool write;
    std::uint16_t address;
    std::int16_t value;
    bool operator==(const Access&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Access& a) {
      return out << (a.write ? "out " : "in ") << a.address << ' ' << a.value;
    }
  };

  std::function<std::int16_t(std::uint16_t address, int nth)> reader =
      [](std::uint16_t, int) -> std::int16_t { return 0; };
  int fail_at = 0;  // 0: never
  bool fail_always = false;

  std::int16_t InpB(std::uint16_t address) override {
    Count();
    const int nth = address == port::kDataPort ? data_reads_++ : control_reads_++;
    const std::int16_t value = reader(address, nth);
    accesses.push_back({false, address, value});
    return value;
  }

  void OutB(std::uint16_t address, std::uint8_t value) override {
    Count();
    accesses.push_back({true, address, value});
  }

  std::vector<std::int16_t> Writes(std::uint16_t address) const {
    std::vector<std::int16_t> out;
    for (const auto& a : accesses)
      if (a.write && a.address == address) out.push_back(a.value);
    return out;
  }
  int Count(bool write, std::uint16_t address) const {
    int n = 0;
    for (const auto& a : accesses) n += (a.write == write && a.address == address);
    return n;
  }
  // The data bytes of complete SendByte transfers, decoded from the data
  // register writes (the value at each clock-high write, eight bits a byte).
  std::vector<std::uint8_t> SentBytes() const {
    std::vector<std::uint8_t> bytes;
    unsigned acc = 0;
    int bits = 0;
    bool read = false;  // a receive reads the data register between its 12s
    for (const auto& a : accesses) {
      if (a.address != port::kDataPort) continue;
      if (!a.write) {
        read = true;
      } else if (a.value == 10 || a.value == 11) {
        acc = (acc << 1) | static_cast<unsigned>(a.value & 1);
        ++bits;
      } else if (a.value == 12) {
        if (bits == 8 && !read) bytes.push_back(static_cast<std::uint8_t>(acc));
        acc = 0;
        bits = 0;
        read = false;
      }
    }
    return bytes;
  }
  void Clear() {
    accesses.clear();
    data_reads_ = control_reads_ = 0;
    count_ = 0;
  }

  std::vector<Access> accesses;

 private:
  void Count() {
    ++count_;
    if (fail_always || count_ == fail_at) throw core::Fault("port unreachable");
  }
  int count_ = 0;
  int data_reads_ = 0;
  int control_reads_ = 0;
};

}  // namespace koriban::testing
