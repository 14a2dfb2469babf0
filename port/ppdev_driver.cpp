/*
 * Passes the ppdev backend's calls straight to the system, turning the -1 and errno of a failed
 * call into one negative return value.
 */
#include "port/ppdev_driver.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace koriban::port {

namespace {

class SystemDriver : public PpdevDriver {
 public:
  int Open(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // A descriptor is never negative, so the sign alone tells success from failure.
    return fd < 0 ? -errno : fd;
  }
  int Ioctl(int fd, unsigned long request, void* arg) override {
    return ::ioctl(fd, request, arg) < 0 ? -errno : 0;
  }
  int Close(int fd) override { return ::close(fd) < 0 ? -errno : 0; }
};

}  // namespace

std::shared_ptr<PpdevDriver> SystemPpdevDriver() { return std::make_shared<SystemDriver>(); }

}  // namespace koriban::port
