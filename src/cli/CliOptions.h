#pragma once
// The command line of glyphorix-cli taken apart: positional arguments, the input and output
// formats and the options of each. Parsing checks only the words; files are looked at later.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/CharsetDocument.h"

// A command line that cannot be run as written (exit code 2).
class ECliUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TInputFormat { Native, PRG, P00, C64, CCS64, Raw, BMP };
enum class TOutputFormat { Native, PRG, Raw, Viewer, BMP };

struct TCliOptions {
  std::vector<std::string> Positional;  // the command is not among them
  std::optional<TInputFormat> From;
  std::optional<TOutputFormat> To;
  std::optional<int64_t> Offset;
  std::optional<int64_t> Start;
  bool Multicolor = false;
  bool Dither = false;
  bool Normalize = false;
  bool ScreenData = false;
  bool ColorRAM = false;
  bool LineColors = false;
  std::optional<TCharsetViewMode> ViewMode;
};

// Options may stand anywhere after the command, as "--name value" or "--name=value". Throws
// ECliUsage for an unknown option, a missing value or an unknown format or view mode name.
TCliOptions ParseCliOptions(const std::vector<std::string>& args);

// --from given, else: a native header or the extension .gcs makes a native file; then .prg and
// .64c PRG, .p00, .c64, .bmp, anything else raw. `head` is the file's first bytes.
TInputFormat DetectInputFormat(const std::string& fileName, const std::vector<uint8_t>& head);
// By OUT's extension: .gcs native, .prg PRG, .bmp BMP, anything else raw.
TOutputFormat DetectOutputFormat(const std::string& fileName);

const char* InputFormatName(TInputFormat format);
