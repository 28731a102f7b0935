#include "transfer/NumberText.h"

#include <cctype>
#include <limits>

namespace {

bool IsHexLetter(char c) {
  return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// "0x" or "0X" at the start, the C spelling of hexadecimal, which the fields read like "$".
bool HasHexPrefix(const std::string& text) {
  return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

int64_t ParseHex(const std::string& text) {
  constexpr uint64_t kMax = uint64_t(std::numeric_limits<int64_t>::max());
  uint64_t value = 0;
  int place = 0;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    if (*it == '$') continue;
    const uint64_t digit = uint64_t(HexDigit(*it));
    if (digit != 0) {
      // A field that was never normalised can hold any number of digits; saturate, never wrap.
      if (place >= 16) return int64_t(kMax);
      const uint64_t add = digit << (4 * place);
      if ((add >> (4 * place)) != digit || add > kMax - value) return int64_t(kMax);
      value += add;
    }
    ++place;
  }
  return int64_t(value);
}

std::string NormalizeNumberText(const std::string& text) {
  if (text.empty()) return "0";
  const bool prefixed = HasHexPrefix(text);
  bool hex = prefixed || text[0] == '$';
  std::string kept;
  for (size_t i = prefixed ? 2 : hex ? 1 : 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      kept += c;
    } else if (IsHexLetter(c)) {
      kept += c;
      hex = true;
    }
  }
  if (kept.empty()) return hex ? "$0000" : "0";
  if (hex) return "$" + kept.substr(0, 4);
  kept = kept.substr(0, 5);
  return std::stol(kept) > 65535 ? "65535" : kept;
}

std::optional<int64_t> ParseNumberText(const std::string& text) {
  if (text.empty()) return 0;
  if (text[0] == '$') return ParseHex(text);
  if (HasHexPrefix(text)) return ParseHex(text.substr(2));
  size_t i = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // The fields hold 32-bit integers; a longer number is as much a conversion error as a letter.
    if (value > int64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0))
      return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<int64_t> ParseNumberLiteral(const std::string& text) {
  const bool prefixed = HasHexPrefix(text);
  const bool hex = prefixed || (!text.empty() && text[0] == '$');
  const size_t first = prefixed ? 2 : hex ? 1 : 0;
  if (first == text.size()) return std::nullopt;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const int64_t base = hex ? 16 : 10;
  int64_t value = 0;
  for (size_t i = first; i < text.size(); ++i) {
    const char c = text[i];
    if (!IsDigit(c) && !(hex && IsHexLetter(c))) return std::nullopt;
    const int64_t digit = HexDigit(c);
    // Keep checking the rest of the text, so "99999999999999999999x" is still no number.
    value = value > (kMax - digit) / base ? kMax : value * base + digit;
  }
  return value;
}
