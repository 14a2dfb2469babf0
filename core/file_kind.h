#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace koriban::core {

// Why a file of this kind (st_mode) is refused, for a message that reads
// "Cannot open "name": <reason>": a folder gives the system's own words, any
// other kind says what it is and what is taken instead ("a regular file",
// "a regular file or a FIFO").
std::string RefusedKind(mode_t mode, std::string_view accepted);

}  // namespace koriban::core
