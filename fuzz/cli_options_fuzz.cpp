// glyphorix-cli's command line and the number text of --offset, --start and the color options. The input is the
// argument words, each ended by a NUL or a newline; the first is the command. Parsing either
// throws a usage error or gives options within what the commands take, and every word goes
// through the number text functions the option values and the dialogs' fields use.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "transfer/NumberText.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsDecimal(const std::string& text) {
  size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

void CheckNumberText(const std::string& word) {
  const int64_t hex = ParseHex(word);
  Check(hex >= 0);

  const std::optional<int64_t> value = ParseNumberText(word);
  if (word.empty()) {
    Check(value == 0);
  } else if (word[0] == '$') {
    Check(value == hex);
  } else if (word.size() >= 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    Check(value == ParseHex(word.substr(2)));
  } else if (IsDecimal(word)) {
    // Within 32 bits exactly when strtoll reads it so (it saturates, far beyond, and sets ERANGE).
    const long long expected = std::strtoll(word.c_str(), nullptr, 10);
    const bool fits = expected >= std::numeric_limits<int32_t>::min() &&
                      expected <= std::numeric_limits<int32_t>::max();
    Check(fits ? value == expected : !value);
  } else {
    Check(!value);
  }

  // The command line's reading is the dialogs' on text it accepts, and accepts only digits after
  // at most one prefix.
  if (const std::optional<int64_t> literal = ParseNumberLiteral(word)) {
    Check(*literal >= 0);
    Check(word.find_first_not_of("0123456789abcdefABCDEF$xX") == std::string::npos);
    if (*literal < std::numeric_limits<int32_t>::max()) Check(value == literal);
  }

  // A tidied field always converts, to a 16-bit value, and tidying it again changes nothing.
  const std::string tidy = NormalizeNumberText(word);
  const std::optional<int64_t> tidyValue = ParseNumberText(tidy);
  Check(tidyValue && *tidyValue >= 0 && *tidyValue <= 65535);
  Check(NormalizeNumberText(tidy) == tidy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    const char c = char(data[i]);
    if (c == '\0' || c == '\n') {
      args.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) args.push_back(word);

  for (const std::string& arg : args) CheckNumberText(arg);

  TCliOptions o;
  try {
    o = ParseCliOptions(args);
  } catch (const ECliUsage&) {
    return 0;
  }
  // Whether an offset is inside the input is checked on reading; here it is at least not negative.
  Check(!o.Offset || *o.Offset >= 0);
  Check(!o.Start || (*o.Start >= 0 && *o.Start <= 65535));
  for (const std::optional<int>& color : {o.Background, o.D022, o.D023, o.Color})
    Check(!color || (*color >= 0 && *color <= 15));
  Check(!o.Segment || !o.Segment->empty());
  Check(!o.ViewMode || *o.ViewMode <= csvm2x2);
  Check(o.Positional.size() < std::max<size_t>(args.size(), 1));
  if (o.From) {
    // The name an input format is reported by is the name --from takes for it.
    const TCliOptions again = ParseCliOptions({"info", "--from", InputFormatName(*o.From)});
    Check(again.From == o.From);
  }
  const std::vector<uint8_t> head(data, data + std::min<size_t>(size, 64));
  for (const std::string& name : o.Positional) {
    DetectInputFormat(name, head);
    DetectOutputFormat(name);
  }
  return 0;
}
