/*
 * Traces a message before showing it, swapping text and title for the writer.
 */
#include "port/tracing_operator.h"

namespace koriban::port {

void TracingOperator::Show(std::string_view text, std::string_view title, core::Icon icon) {
  writer_.Message(title, text);
  inner_.Show(text, title, icon);
}

}  // namespace koriban::port
