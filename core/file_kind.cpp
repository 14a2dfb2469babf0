/*
 * Words the refusal of a file from the type bits of its mode.
 */
#include "core/file_kind.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace koriban::core {

std::string RefusedKind(mode_t mode, std::string_view accepted) {
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  // Stays for kinds not named below. A FIFO where "a regular file" is accepted gives "it is a
  // FIFO, not a regular file".
  std::string kind = "it is not ";
  if (S_ISFIFO(mode)) {
    kind = "it is a FIFO, not ";
  } else if (S_ISSOCK(mode)) {
    kind = "it is a socket, not ";
  } else if (S_ISCHR(mode) || S_ISBLK(mode)) {
    kind = "it is a device, not ";
  }
  return kind.append(accepted);
}

}  // namespace koriban::core
