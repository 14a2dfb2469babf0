#pragma once

#include <memory>
#include <string>

namespace koriban::port {

// The three system calls the ppdev backend makes, so that tests can put a
// fake kernel behind it. Each returns what the call returns on success (the
// descriptor for Open, 0 otherwise) and the negated errno on failure.
class PpdevDriver {
 public:
  virtual ~PpdevDriver() = default;
  virtual int Open(const std::string& path) = 0;
  virtual int Ioctl(int fd, unsigned long request, void* arg) = 0;
  virtual int Close(int fd) = 0;
};

// The real thing: open(2), ioctl(2) and close(2).
std::shared_ptr<PpdevDriver> SystemPpdevDriver();

}  // namespace koriban::port
