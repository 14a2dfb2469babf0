#pragma once

#include <string>
#include <vector>

#include "core/window_ops.h"

namespace koriban::core {

// The received-data file: every item of LstOutput, oldest first, one line
// each, every line ended by CR LF; an empty list gives an empty file.
std::string ReceivedDataText(const WindowOps& window);

// Writes text to path, replacing the file there atomically: it is written to
// a temporary file in the same folder and renamed over the old one, so a
// failure (a missing folder, a full disk, a name the file system refuses)
// leaves the old file whole. Raises core::Fault with the path and the reason.
void ReplaceFile(const std::string& path, const std::string& text);

}  // namespace koriban::core
