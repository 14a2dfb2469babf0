/*
 * Plays the board and the chip in memory behind the two port registers. A control write that
 * raises the strobe latches the data lines, and comparing the old lines with the new ones yields
 * reset, selection changes and clock edges. Eight clock edges make a byte, which is taken as a
 * command or an argument and may queue an answer. Data reads show the answer's current bit and
 * also count the busy time down, so reading changes the state.
 */
#include "port/simulated_chip.h"

#include "port/register_address.h"

namespace koriban::port {

namespace {

constexpr std::uint8_t kStrobe = 0x01;
constexpr std::uint8_t kReadEnable = 0x08;
constexpr std::uint8_t kLinesIn = 0x20;

constexpr std::uint8_t kSerialData = 0x01;
constexpr std::uint8_t kClock = 0x02;
constexpr std::uint8_t kSelectN = 0x04;
constexpr std::uint8_t kResetN = 0x08;

}  // namespace

std::int16_t SimulatedChip::InpB(std::uint16_t address) {
  if (RegisterAt(address) == Register::kControl) return control_;
  if ((control_ & kLinesIn) == 0) return data_;
  if ((control_ & kReadEnable) == 0) return 0xFF;
  const bool busy = busy_ > 0;
  if (busy) {
    // busy was sampled before the decrement, so after a byte exactly kBusyPolls enabled reads show
    // busy and the next one shows it clear.
    --busy_;
    ++busy_reads_;
  }
  return static_cast<std::int16_t>(0xFC | (busy ? 0x02 : 0x00) | (DataLine() ? 0x01 : 0x00));
}

void SimulatedChip::OutB(std::uint16_t address, std::uint8_t value) {
  if (RegisterAt(address) == Register::kData) {
    data_ = value;
    return;
  }
  // Must be worked out before control_ is overwritten, as it compares the old strobe with the new.
  const bool rising = (control_ & kStrobe) == 0 && (value & kStrobe) != 0;
  control_ = value;
  if (!rising) return;
  // With the port's lines turned to input nothing drives them, and the latch
  // takes them floating high.
  Latch((control_ & kLinesIn) != 0 ? 0xFF : data_);
}

void SimulatedChip::Latch(std::uint8_t lines) {
  const std::uint8_t old = lines_;
  lines_ = lines;
  if ((lines_ & kResetN) == 0) {
    Reset();
    return;
  }
  const bool was_selected = (old & kSelectN) == 0;
  const bool selected = (lines_ & kSelectN) == 0;
  // Selecting and deselecting both restart the bit count, so a byte always begins on a fresh
  // selection.
  if (was_selected != selected) EndByte();
  // A clock edge counts only when the chip was out of reset before it, too.
  if (selected && (old & kResetN) != 0 && (old & kClock) == 0 && (lines_ & kClock) != 0) RisingClock();
}

void SimulatedChip::Reset() {
  state_ = ChipState{};
  EndByte();
  answer_.reset();
  pending_ = 0;
  busy_ = 0;
}

// answer_ is left alone: an answer still queued survives deselection, and only one already being
// shown is lost.
void SimulatedChip::EndByte() {
  shift_ = 0;
  bits_ = 0;
  shown_.reset();
}

void SimulatedChip::RisingClock() {
  if (busy_ > 0) return;
  // A finished byte is cleared at the next edge rather than on completion, so the answer's last
  // bit can still be read.
  if (bits_ == 8) EndByte();
  if (bits_ == 0) {
    // The answer moves over at a byte's first edge, so one queued by TakeByte at the eighth edge
    // waits for the following byte.
    shown_ = answer_;
    answer_.reset();
  }
  shift_ = (shift_ << 1) | ((lines_ & kSerialData) != 0 ? 1u : 0u);
  if (++bits_ == 8) TakeByte(static_cast<std::uint8_t>(shift_));
}

bool SimulatedChip::DataLine() const {
  if ((lines_ & kSelectN) != 0 || !shown_ || bits_ == 0) return true;
  // After the first edge bits_ is 1 and the shift is 7, the top bit; after the eighth the shift is
  // 0.
  return ((*shown_ >> (8 - bits_)) & 1) != 0;
}

void SimulatedChip::TakeByte(std::uint8_t byte) {
  if (bytes_taken_.size() >= 2 * kBytesKept) {
    // At 8192 bytes the older half goes in one erase, which spares moving the record for each new
    // byte.
    bytes_taken_.erase(bytes_taken_.begin(), bytes_taken_.end() - kBytesKept);
  }
  bytes_taken_.push_back(byte);
  ++bytes_taken_count_;
  busy_ = kBusyPolls;
  // A waiting command claims the byte whatever its value: 0x28 then 0x40 sets the volume to 0x40
  // and does not stop playback.
  if (pending_ != 0) {
    const std::uint8_t command = pending_;
    pending_ = 0;
    switch (command) {
      case kVolume:
        state_.volume = byte;
        break;
      case kCueRewind:
        state_.speed = byte;
        break;
      case kReplayPhrase:
        state_.phrase = byte;
        state_.playing = true;
        state_.paused = false;
        state_.powered_down = false;
        break;
    }
    return;
  }
  switch (byte) {
    case kStop:
      state_.playing = false;
      state_.paused = false;
      break;
    case kPause:
      if (state_.playing) state_.paused = !state_.paused;
      break;
    case kSelfPowerDown:
    case kNonSelfPowerDown:
      state_.powered_down = true;
      state_.playing = false;
      state_.paused = false;
      break;
    case kStatus:
      answer_ = StatusByte();
      break;
    case kVolume:
    case kCueRewind:
    case kReplayPhrase:
      pending_ = byte;
      break;
    default:
      break;  // not a command it knows: ignored
  }
}

std::uint8_t SimulatedChip::StatusByte() const {
  unsigned status = 0;
  if (state_.playing) status |= kStatusPlaying;
  if (state_.paused) status |= kStatusPaused;
  if (state_.powered_down) status |= kStatusPoweredDown;
  if (state_.speed & 0x08) status |= kStatusRewind;
  // Volume 5 while playing, with the speed at its initial 0x30, gives 0x51.
  status |= static_cast<unsigned>(state_.volume & 0x07) << kStatusVolumeShift;
  return static_cast<std::uint8_t>(status);
}

}  // namespace koriban::port
