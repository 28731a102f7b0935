#pragma once
// The number fields of the Import and Export dialogs ("Import at Offset", "Start Address") and the
// command line's --offset and --start: decimal, or hexadecimal after a leading "$" or "0x".

#include <cstdint>
#include <optional>
#include <string>

// Reads the text from its last character to its first, skipping every "$"; "0".."9" and "A".."F"
// (either case) are digits, any other character counts as a 0 digit that still takes a place.
// "$0800" is 2048, "1$0" is 16. Saturates at INT64_MAX instead of overflowing.
int64_t ParseHex(const std::string& text);

// What a number field shows once it loses focus: "" -> "0"; a leading "0x" or "0X" is read as
// "$" ("0x3800" -> "$3800"); digits kept, other characters dropped; a letter A..F makes the text
// hexadecimal; "$" plus at most four characters, or at most five decimal digits capped at
// "65535"; "$0000" or "0" when nothing is left.
std::string NormalizeNumberText(const std::string& text);

// The value of a field's text (the dialogs' Offset and StartAddress): empty text is 0, text
// starting with "$" goes through ParseHex, and so does what follows a leading "0x" or "0X";
// anything else must be a decimal integer (optional sign, within the 32-bit range); otherwise
// there is no value (the caller reports a conversion error).
std::optional<int64_t> ParseNumberText(const std::string& text);

// The command line's strict reading: only decimal digits, "$" and hex digits, or "0x" (or "0X")
// and hex digits, at least one digit and nothing else (no sign, no spaces). A well-formed number
// too large for int64_t gives INT64_MAX, so the caller reports it as out of range, not as text
// that is no number.
std::optional<int64_t> ParseNumberLiteral(const std::string& text);
