#include "port/direct_io.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define KORIBAN10_HAS_PORT_IO 1
#else
#define KORIBAN10_HAS_PORT_IO 0
#endif

namespace koriban::port {

namespace {

class SystemIo : public DirectIo {
 public:
  int IoPerm(std::uint16_t from, unsigned count, bool on) override {
#if KORIBAN10_HAS_PORT_IO
    return ::ioperm(from, count, on ? 1 : 0) < 0 ? errno : 0;
#else
    (void)from;
    (void)count;
    (void)on;
    return ENOSYS;
#endif
  }

  std::optional<std::string> Lockdown() override {
    std::ifstream file("/sys/kernel/security/lockdown");
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::uint8_t In(std::uint16_t address) override {
#if KORIBAN10_HAS_PORT_IO
    return ::inb(address);
#else
    (void)address;
    std::abort();  // unreachable: IoPerm never grants anything here
#endif
  }

  void Out(std::uint16_t address, std::uint8_t value) override {
#if KORIBAN10_HAS_PORT_IO
    ::outb(value, address);
#else
    (void)address;
    (void)value;
    std::abort();
#endif
  }
};

}  // namespace

std::shared_ptr<DirectIo> SystemDirectIo() { return std::make_shared<SystemIo>(); }

}  // namespace koriban::port
