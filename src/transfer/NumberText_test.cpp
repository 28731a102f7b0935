#include "transfer/NumberText.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, NormalizingAFieldFollowsTheTable) {
  const struct {
    const char* text;
    const char* becomes;
  } cases[] = {
      {"", "0"},          {"$", "$0000"},      {"12ab", "$12ab"}, {"$12345", "$1234"},
      {"99999", "65535"}, {"1x2", "12"},       {"$fF", "$fF"},    {"65535", "65535"},
      {"65536", "65535"}, {"123456", "12345"}, {"xyz", "0"},      {"$$1", "$1"},
      {"$xyz", "$0000"},  {"0x10", "010"},     {"-5", "5"},       {"00042", "00042"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeNumberText(c.text), c.becomes) << c.text;
}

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
  EXPECT_EQ(ParseNumberText("2147483648"), std::nullopt);
  EXPECT_EQ(ParseNumberText(NormalizeNumberText("12ab")), 0x12ab);
}

}  // namespace
