#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/window_ops.h"

namespace koriban::core {

// What a line field's data preview shows after the field's text became
// line_text: the text of the line it names (empty when there is none), or
// nothing when the preview keeps what it shows (an empty text, a line number
// that rounds to 0, a text that is no number or out of range).
std::optional<std::string> PreviewFor(std::string_view line_text, const WindowOps& window);

}  // namespace koriban::core
