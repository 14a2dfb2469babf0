/*
 * Checks what a console operator writes for two error messages and that it remembers having shown
 * an error.
 */
#include "core/console_operator.h"

#include <gtest/gtest.h>

#include <sstream>

namespace koriban::core {
namespace {

TEST(ConsoleOperator, KeepsLineBreaksAndEscapesOtherControls) {
  std::ostringstream err;
  ConsoleOperator console(err);
  console.Show("KORIBAN10.iniIllegal Data\r\nCan't Get Command", "NG", Icon::kError);
  // A carriage return without a line feed after it is no line break, so it is escaped.
  console.Show("Cannot open \"/dev/x\x1B[2J\ry\"", "NG", Icon::kError);
  EXPECT_EQ(err.str(),
            "NG: KORIBAN10.iniIllegal Data\nCan't Get Command\n"
            "NG: Cannot open \"/dev/x\\x1B[2J\\ry\"\n");
  EXPECT_TRUE(console.error_report_shown());
}

}  // namespace
}  // namespace koriban::core
