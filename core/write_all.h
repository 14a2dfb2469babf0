#pragma once

#include <string_view>

namespace koriban::core {

// Writes the whole of text to fd, going on after short writes and
// interrupted calls. Returns 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view text);

}  // namespace koriban::core
