/*
 * Calls write on the part still left until none remains; an empty text makes no call and gives 0.
 */
#include "core/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace koriban::core {

int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace koriban::core
