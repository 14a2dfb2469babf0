#include "port/direct_io.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define KORIBAN10_HAS_PORT_IO 1
#else
#define KORIBAN10_HAS_PORT_IO 0
#endif

namespace koriban::port {

namespace {

// A signal handler can reach nothing but static data, so what a fatal signal
// puts back lives here: the address in bits 8 to 23, the value in bits 0 to
// 7, and kArmed while there is something to put back. One atomic word, so the
// handler never sees half of an update.
constexpr std::uint32_t kArmed = 1u << 24;
std::atomic<std::uint32_t> restore_word{0};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

// The signals whose default action ends the program and that can come while
// the port is open: from the terminal, from kill, and from a crash.
constexpr int kFatalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction previous_actions[std::size(kFatalSignals)];
bool installed[std::size(kFatalSignals)] = {};

// Async-signal-safe: one port write, then the default action, which
// SA_RESETHAND has already put back, for the same signal.
extern "C" void RestoreThenDie(int signal) {
  const std::uint32_t word = restore_word.load();
#if KORIBAN10_HAS_PORT_IO
  if ((word & kArmed) != 0)
    ::outb(static_cast<unsigned char>(word & 0xFF), static_cast<unsigned short>((word >> 8) & 0xFFFF));
#else
  (void)word;
#endif
  ::raise(signal);
}

class SystemIo : public DirectIo {
 public:
  bool HasPortInstructions() const override { return KORIBAN10_HAS_PORT_IO != 0; }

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

  void RestoreAtFatalSignal(std::uint16_t address, std::uint8_t value) override {
    restore_word.store(kArmed | static_cast<std::uint32_t>(address) << 8 | value);
    struct sigaction action = {};
    action.sa_handler = RestoreThenDie;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
      if (installed[i]) continue;
      struct sigaction current = {};
      // A signal the program (or a sanitizer) already handles is left to its
      // handler; the normal end puts the register back then.
      if (::sigaction(kFatalSignals[i], nullptr, &current) != 0) continue;
      if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
      if (::sigaction(kFatalSignals[i], &action, &previous_actions[i]) == 0) installed[i] = true;
    }
  }

  void CancelRestoreAtFatalSignal() override {
    restore_word.store(0);
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
      if (!installed[i]) continue;
      ::sigaction(kFatalSignals[i], &previous_actions[i], nullptr);
      installed[i] = false;
    }
  }
};

}  // namespace

std::shared_ptr<DirectIo> SystemDirectIo() { return std::make_shared<SystemIo>(); }

}  // namespace koriban::port
