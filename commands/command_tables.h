/*
 * Fixed tables that tie each button or menu index to its caption and to its command text or
 * shortcut. DirectCommands takes a button's row by position, but searches the menu tables by
 * index, so menu indices may have gaps while button indices may not. The views point at string
 * literals, which live as long as the program.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace koriban::commands {

// The fixed command buttons CmdSend(0..4).
struct DirectButton {
  std::int16_t index;
  std::string_view caption;
  std::string_view command_text;
};
// Each row must stand at the position its index gives, because CmdSendClick subscripts the array
// directly.
inline constexpr std::array<DirectButton, 5> kDirectButtons = {{
    {0, "Stop", "40"},
    {1, "Pau    se", "41"},
    {2, "Self", "80"},
    {3, "Non Self", "88"},
    {4, "Stat    us", "FF"},
}};

// A menu item: its index in the item array, its caption exactly as shown, and
// its shortcut key in the form QKeySequence reads ("" for none).
struct MenuItem {
  std::int16_t index;
  std::string_view caption;
  std::string_view shortcut;
};

inline constexpr std::array<MenuItem, 8> kVolumeItems = {{
    {0, "  0.00dB", "F2"},
    {1, " -3.00dB", "F3"},
    {2, " -6.00dB", "F4"},
    {3, " -9.00dB", "F5"},
    {4, "-12.00dB", "F6"},
    {5, "-15.00dB", "F7"},
    {6, "-18.00dB", "F8"},
    {7, "-21.00dB", "F9"},
}};

// Indices 6 and 7 have no row and are refused. The index becomes the second hex digit of the byte
// sent: 10 gives 3A.
inline constexpr std::array<MenuItem, 12> kCueRewItems = {{
    {0, "1.0Cue", "Ctrl+F2"},
    {1, "1.25Cue", "Ctrl+F3"},
    {2, "1.5Cue", "Ctrl+F4"},
    {3, "2.0Cue", "Ctrl+F5"},
    {4, "3.0Cue", "Ctrl+F6"},
    {5, "4.0Cue", "Ctrl+F7"},
    {8, "1.0Rew", "Shift+F2"},
    {9, "1.25Rew", "Shift+F3"},
    {10, "1.5Rew", "Shift+F4"},
    {11, "2.0Rew", "Shift+F5"},
    {12, "3.0Rew", "Shift+F6"},
    {13, "4.0Rew", "Shift+F7"},
}};

// Indices start at 1, and captions count in hex: index 16 reads "Phrase 10" and is sent as 10.
inline constexpr std::array<MenuItem, 18> kRplyItems = {{
    {1, "Phrase 1", ""},  {2, "Phrase 2", ""},  {3, "Phrase 3", ""},
    {4, "Phrase 4", ""},  {5, "Phrase 5", ""},  {6, "Phrase 6", ""},
    {7, "Phrase 7", ""},  {8, "Phrase 8", ""},  {9, "Phrase 9", ""},
    {10, "Phrase A", ""}, {11, "Phrase B", ""}, {12, "Phrase C", ""},
    {13, "Phrase D", ""}, {14, "Phrase E", ""}, {15, "Phrase F", ""},
    {16, "Phrase 10", ""}, {17, "Phrase 11", ""}, {18, "Phrase 12", ""},
}};

inline constexpr std::string_view kVolumeTitle = "&Volume";
inline constexpr std::string_view kCueRewTitle = "&Cue/Rew";
inline constexpr std::string_view kRplyTitle = "&Rply";

}  // namespace koriban::commands
