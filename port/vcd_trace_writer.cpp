/*
 * Follows the board's wires from the port accesses and prints their changes as dump text. Each
 * access updates the stored data, control, latch or read state, advances the time, then compares a
 * fresh set of wires with the set last shown and prints the differences. The constructors write
 * the header first, as Access compares against the starting values it leaves in shown_.
 */
#include "port/vcd_trace_writer.h"

#include "port/port.h"

namespace koriban::port {

namespace {

struct Wire {
  char id;
  const char* name;
};

// The order must match Wires(), as names and values are joined by index.
constexpr std::array<Wire, VcdTraceWriter::kWireCount> kWires = {{
    {'a', "sdata"},
    {'b', "sclk"},
    {'c', "cs_n"},
    {'d', "reset_n"},
    {'e', "strobe"},
    {'f', "read_enable"},
    {'g', "data_dir"},
    {'h', "busy"},
    {'i', "chip_sdata"},
}};

constexpr std::uint8_t kStrobe = 0x01;
constexpr std::uint8_t kReadEnable = 0x08;
constexpr std::uint8_t kLinesIn = 0x20;

}  // namespace

VcdTraceWriter::VcdTraceWriter(std::ostream& out) : out_(out) { Header(); }

// owned_ is declared before out_, so it is already filled when out_ binds to it.
VcdTraceWriter::VcdTraceWriter(std::unique_ptr<std::ostream> owned)
    : owned_(std::move(owned)), out_(*owned_) {
  Header();
}

// One more step, so that the last access's values have a width on screen.
VcdTraceWriter::~VcdTraceWriter() { out_ << '#' << time_ + 1 << '\n' << std::flush; }

void VcdTraceWriter::Header() {
  out_ << "$version koriban10 port trace $end\n"
          "$timescale 1 us $end\n"
          "$scope module board $end\n";
  for (const auto& wire : kWires) out_ << "$var wire 1 " << wire.id << ' ' << wire.name << " $end\n";
  out_ << "$upscope $end\n"
          "$enddefinitions $end\n"
          "#0\n"
          "$dumpvars\n";
  shown_ = Wires();
  for (std::size_t i = 0; i < kWireCount; ++i) out_ << (shown_[i] ? '1' : '0') << kWires[i].id << '\n';
  out_ << "$end\n" << std::flush;
}

std::array<bool, VcdTraceWriter::kWireCount> VcdTraceWriter::Wires() const {
  return {(lines_ & 0x01) != 0, (lines_ & 0x02) != 0,      (lines_ & 0x04) != 0,
          (lines_ & 0x08) != 0, (control_ & kStrobe) != 0, (control_ & kReadEnable) != 0,
          (control_ & kLinesIn) != 0, busy_,                chip_sdata_};
}

void VcdTraceWriter::Access(bool write, std::uint16_t address, std::int16_t value) {
  const auto byte = static_cast<std::uint8_t>(value);
  if (write && address == kDataPort) {
    data_ = byte;
  } else if (write && address == kControlPort) {
    // Needs the old control_, so it precedes the assignment. Writing 0x01 after 0x00 latches
    // data_; a second 0x01 does not. Direction comes from the new byte: 0x21 after 0x00 gives
    // 0xFF.
    const bool rising = (control_ & kStrobe) == 0 && (byte & kStrobe) != 0;
    control_ = byte;
    if (rising) lines_ = (control_ & kLinesIn) != 0 ? 0xFF : data_;
  } else if (!write && address == kDataPort && (control_ & kLinesIn) && (control_ & kReadEnable)) {
    busy_ = (byte & 0x02) != 0;
    chip_sdata_ = (byte & 0x01) != 0;
  }
  // Time advances even when no wire changes, so step n is the nth access.
  out_ << '#' << ++time_ << '\n';
  const auto wires = Wires();
  for (std::size_t i = 0; i < kWireCount; ++i) {
    if (wires[i] != shown_[i]) out_ << (wires[i] ? '1' : '0') << kWires[i].id << '\n';
  }
  shown_ = wires;
  out_ << std::flush;
}

void VcdTraceWriter::Message(std::string_view, std::string_view) {}

}  // namespace koriban::port
