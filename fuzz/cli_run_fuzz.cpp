// A whole glyphorix-cli run on a generated input file: `info` on it, then a `convert` to a file
// in a scratch folder, both through RunCli as the program runs them. The input is
//
//   byte 0  bits 0-3: --from (0: none, then gcs prg p00 c64 ccs64 raw bmp ctm png; beyond: none)
//           bits 4-6: the input file's extension; bit 7: the file's chunk checksums are made
//           right, as for a PNG file (fuzz/PngFixup.h), so mutations reach the picture decoder
//   byte 1  bits 0-3: --to (gcs prg raw viewer bmp png acme kickass ca65 64tass c colors; beyond:
//           by the output's name); bits 4-7: --multicolor --dither --c64-rule --normalize
//   byte 2  bits 0-2: --view-mode (0 none, 1x1 1x2 2x1 2x2); bits 3-5: --screen-data
//           --color-ram --line-colors; bit 6: --offset byte 3; bit 7: --background and --color
//           from byte 4's nibbles
//   byte 3  the offset; byte 4 the colors
//   the rest: the input file
//
// Every run ends with an exit code of 0, 1 or 2, never an exception or a crash; a native,
// BMP or PNG file that convert wrote is read back by info.
#include <ftw.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "PngFixup.h"
#include "cli/CliCommands.h"

namespace {

constexpr const char* kFrom[] = {"gcs", "prg", "p00", "c64", "ccs64", "raw", "bmp", "ctm", "png"};
constexpr const char* kInputExtensions[] = {".gcs", ".prg", ".p00", ".bin",
                                            ".bmp", ".png", ".ctm", ".64c"};
struct TOutput {
  const char* To;
  const char* Extension;  // one that fits the format
};
constexpr TOutput kTo[] = {{"gcs", ".gcs"},  {"prg", ".prg"},     {"raw", ".bin"},
                           {"viewer", ".prg"}, {"bmp", ".bmp"},   {"png", ".png"},
                           {"acme", ".s"},    {"kickass", ".asm"}, {"ca65", ".s"},
                           {"64tass", ".s"},  {"c", ".h"},         {"colors", ".bin"}};
constexpr const char* kViewModes[] = {"1x1", "1x2", "2x1", "2x2"};

int Run(const std::vector<std::string>& args) {
  static FILE* sink = std::fopen("/dev/null", "w");
  Check(sink != nullptr);
  const int code = RunCli(args, sink, sink);
  Check(code == kExitOk || code == kExitBadFile || code == kExitUsage);
  return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TScratch scratch("cli_run_fuzz");
  if (size < 5) return 0;
  const uint8_t* file = data + 5;
  const size_t fileSize = size - 5;
  const std::string in = scratch.Path + "/input" + kInputExtensions[(data[0] >> 4) & 7];
  {
    const std::vector<uint8_t> bytes =
        data[0] & 0x80 ? FixedUpPng(file, fileSize) : std::vector<uint8_t>(file, file + fileSize);
    WriteFuzzFile(in, bytes.data(), bytes.size());
  }

  std::vector<std::string> inputOptions;
  const int from = data[0] & 15;
  if (from >= 1 && from <= 9) inputOptions.insert(inputOptions.end(), {"--from", kFrom[from - 1]});
  if (data[1] & 0x10) inputOptions.push_back("--multicolor");
  if (data[1] & 0x20) inputOptions.push_back("--dither");
  if (data[1] & 0x40) inputOptions.push_back("--c64-rule");
  if (data[2] & 0x40) inputOptions.insert(inputOptions.end(), {"--offset", std::to_string(data[3])});
  if (data[2] & 0x80) {
    inputOptions.insert(inputOptions.end(), {"--background", std::to_string(data[4] & 15)});
    inputOptions.insert(inputOptions.end(), {"--color", std::to_string(data[4] >> 4)});
  }
  if (const int mode = data[2] & 7; mode >= 1 && mode <= 4)
    inputOptions.insert(inputOptions.end(), {"--view-mode", kViewModes[mode - 1]});

  std::vector<std::string> info = {"info", in};
  info.insert(info.end(), inputOptions.begin(), inputOptions.end());
  Run(info);

  const int to = data[1] & 15;
  const TOutput output = to < 12 ? kTo[to] : TOutput{nullptr, ".bin"};
  const std::string out = scratch.Path + "/output" + output.Extension;
  std::remove(out.c_str());
  std::vector<std::string> convert = {"convert", in, out};
  convert.insert(convert.end(), inputOptions.begin(), inputOptions.end());
  if (output.To) convert.insert(convert.end(), {"--to", output.To});
  if (data[1] & 0x80) convert.push_back("--normalize");
  if (data[2] & 0x08) convert.push_back("--screen-data");
  if (data[2] & 0x10) convert.push_back("--color-ram");
  if (data[2] & 0x20) convert.push_back("--line-colors");
  if (Run(convert) == kExitOk && output.To) {
    const std::string to = output.To;
    if (to == "gcs" || to == "bmp" || to == "png") Check(Run({"info", out}) == kExitOk);
  }
  return 0;
}
