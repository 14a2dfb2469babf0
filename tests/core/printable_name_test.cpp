/*
 * Checks that a name is shown in double quotes, with control characters and invalid bytes as
 * escapes and valid letters unchanged.
 */
#include "core/printable_name.h"

#include <gtest/gtest.h>

#include <string>

namespace koriban::core {
namespace {

TEST(PrintableName, EscapesControlsAndKeepsLetters) {
  struct Case {
    // A std::string with an explicit length carries the NUL case; a plain literal would end at the
    // NUL and lose the b.
    std::string name;
    std::string shown;
  };
  for (const auto& [name, shown] : {
           Case{"s.txt", "\"s.txt\""},
           Case{"a\nb", "\"a\\nb\""},
           Case{"a\r\n\tb", "\"a\\r\\n\\tb\""},
           Case{std::string("a\0b", 3), "\"a\\x00b\""},
           Case{"\x1B[2J\x7F", "\"\\x1B[2J\\x7F\""},
           // UTF-8 letters stay; a C1 control and a stray byte do not.
           Case{"\xE6\x97\xA5\xC3\xA4", "\"\xE6\x97\xA5\xC3\xA4\""},
           Case{"\xC2\x9B" "1m", "\"\\u009B1m\""},
           Case{"\xFF\x80", "\"\\xFF\\x80\""},
       }) {
    EXPECT_EQ(PrintableName(name), shown);
  }
}

}  // namespace
}  // namespace koriban::core
