/*
 * Checks the four readers of number text, mostly through tables that pair an input with its
 * expected result. Normalizing is checked on its text output, the three parsers on their values or
 * on giving none. The forgiving and the strict readings meet the same kind of input on purpose:
 * "12ab" normalizes to hexadecimal, yet neither ParseNumberText nor ParseNumberLiteral accepts it
 * raw.
 */
#include "transfer/NumberText.h"

#include <gtest/gtest.h>

namespace {

// Cutting comes before capping: "123456" is cut to "12345", which is in range, while "99999" keeps
// its five digits and is capped. "00042" keeps its zeros because the kept text is returned, not a
// reprinted number.
TEST(NumberText, NormalizingAFieldFollowsTheTable) {
  const struct {
    const char* text;
    const char* becomes;
  } cases[] = {
      {"", "0"},          {"$", "$0000"},      {"12ab", "$12ab"}, {"$12345", "$1234"},
      {"99999", "65535"}, {"1x2", "12"},       {"$fF", "$fF"},    {"65535", "65535"},
      {"65536", "65535"}, {"123456", "12345"}, {"xyz", "0"},      {"$$1", "$1"},
      {"$xyz", "$0000"},  {"-5", "5"},         {"00042", "00042"},
      // The C spelling of hexadecimal reads like "$".
      {"0x10", "$10"},    {"0x3800", "$3800"}, {"0X1f", "$1f"},   {"0x", "$0000"},
      {"0x12345", "$1234"}, {"00x10", "0010"}, {"x10", "10"},
  };
  // The rows share one expectation, so the input is printed to tell which row failed.
  for (const auto& c : cases) EXPECT_EQ(NormalizeNumberText(c.text), c.becomes) << c.text;
}

// An unknown character still takes a place: in "$1g" the g fills the lowest place and moves the 1
// up to 16. Twenty digits do not saturate by themselves, since zeros are never shifted; a 1 in the
// seventeenth place does.
TEST(NumberText, ParseHexReadsEveryPlaceAndSkipsDollars) {
  const struct {
    const char* text;
    int64_t value;
  } cases[] = {
      {"$0800", 2048},
      {"1$0", 16},
      {"$fF", 255},
      {"$FFFF", 65535},
      {"$", 0},
      {"", 0},
      {"$1g", 16},
      {"$g1", 1},
      {"$3800", 14336},
      {"$7FFFFFFFFFFFFFFF", INT64_MAX},
      {"$10000000000000000", INT64_MAX},
      {"$00000000000000000001", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHex(c.text), c.value) << c.text;
}

TEST(NumberText, FieldValuesAreHexDecimalOrAConversionError) {
  EXPECT_EQ(ParseNumberText(""), 0);
  EXPECT_EQ(ParseNumberText("$fF"), 255);
  EXPECT_EQ(ParseNumberText("2049"), 2049);
  EXPECT_EQ(ParseNumberText("-3"), -3);
  EXPECT_EQ(ParseNumberText("2147483647"), 2147483647);
  // Text confirmed without being normalised first.
  EXPECT_EQ(ParseNumberText("12ab"), std::nullopt);
  EXPECT_EQ(ParseNumberText("1 2"), std::nullopt);
  EXPECT_EQ(ParseNumberText("-"), std::nullopt);
  // One past the 32-bit maximum; only with a minus sign would these digits be accepted.
  EXPECT_EQ(ParseNumberText("2147483648"), std::nullopt);
  // Normalizing first turns the refused text into "$12ab", which is 4779.
  EXPECT_EQ(ParseNumberText(NormalizeNumberText("12ab")), 0x12ab);
  EXPECT_EQ(ParseNumberText("0x3800"), 0x3800);
  EXPECT_EQ(ParseNumberText("0XfF"), 255);
  EXPECT_EQ(ParseNumberText(NormalizeNumberText("0x3800")), 0x3800);
}

// The row ending in x shows that saturation does not stop the scan: the value is already at its
// maximum when the x makes the text no number.
TEST(NumberText, LiteralsAreDecimalDollarHexOrCHexAndNothingElse) {
  const struct {
    const char* text;
    std::optional<int64_t> value;
  } cases[] = {
      {"0", 0},
      {"2048", 2048},
      {"007", 7},
      {"$3800", 0x3800},
      {"$fF", 255},
      {"0x3800", 0x3800},
      {"0XABCD", 0xABCD},
      {"$7FFFFFFFFFFFFFFF", INT64_MAX},
      {"99999999999999999999999", INT64_MAX},  // well-formed, too large: the caller's range check
      {"$10000000000000000", INT64_MAX},
      {"", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"12ab", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"$$1", std::nullopt},
      {"$0x1", std::nullopt},
      {"0x$1", std::nullopt},
      {"1e3", std::nullopt},
      {"99999999999999999999999x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNumberLiteral(c.text), c.value) << c.text;
}

}  // namespace
