#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace koriban::bench {

// A script file of 32,767 lines made once per process: a comment, then
// headers of three data lines and no reads, each followed by its data.
const std::string& Script32k();
// The data bytes that script sends, in order.
std::vector<std::uint8_t> Script32kDataBytes();

}  // namespace koriban::bench
