#pragma once

#include <string>
#include <vector>

#include "core/window_ops.h"

namespace koriban::core {

// The received-data file: every item of LstOutput, oldest first, one line
// each, every line ended by CR LF; an empty list gives an empty file.
std::string ReceivedDataText(const WindowOps& window);

// Writes text to path, the one writer of every file the tool saves. Where it
// is safe the old file is replaced atomically: the text goes to a temporary
// file in the same folder, flushed to the disk, which takes the old file's
// mode and is renamed over it, so a failure (a missing folder, a full disk, a
// name the file system refuses) leaves the old file whole. A file with other
// hard links or another owner, and one in a folder that takes no temporary
// file, is written in place, so that the links and the ownership survive.
// Raises core::Fault with the path and the reason, writing nothing, for a
// target that the user may not write, one that is not a regular file (a
// folder, a device, a FIFO, a socket) and a symbolic link that points to no
// file.
void ReplaceFile(const std::string& path, const std::string& text);

}  // namespace koriban::core
