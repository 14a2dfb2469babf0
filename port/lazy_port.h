#pragma once

#include <functional>
#include <memory>
#include <string>

#include "port/port.h"

namespace koriban::port {

// A port opened at its first register access rather than at start-up, so
// nothing touches the hardware before the operator acts. When opening fails,
// that access raises core::Fault with the reason (to the link, the port I/O
// library could not be reached), and the next access tries again.
class LazyPort : public Port {
 public:
  using Opener = std::function<std::unique_ptr<Port>()>;

  // description: which port this is, for the window and stderr
  // ("simulated chip", "/dev/parport0", "direct I/O at 0x378").
  LazyPort(Opener opener, std::string description)
      : opener_(std::move(opener)), description_(std::move(description)) {}

  std::int16_t InpB(std::uint16_t address) override { return Open().InpB(address); }
  void OutB(std::uint16_t address, std::uint8_t value) override { Open().OutB(address, value); }
  // A port not yet opened has nothing to check: it opens at the first access.
  // A backend that fails the check is dropped, so the next transfer opens the
  // port anew, which is what a port put back needs.
  void BeginTransfer() override {
    if (!inner_) return;
    try {
      inner_->BeginTransfer();
    } catch (...) {
      inner_.reset();
      throw;
    }
  }

  const std::string& Description() const { return description_; }
  bool opened() const { return inner_ != nullptr; }
  // The backend, once opened; nullptr before.
  Port* backend() const { return inner_.get(); }

 private:
  Port& Open() {
    if (!inner_) inner_ = opener_();
    return *inner_;
  }

  Opener opener_;
  std::string description_;
  std::unique_ptr<Port> inner_;
};

}  // namespace koriban::port
