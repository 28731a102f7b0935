#pragma once
// The command line of glyphorix-cli taken apart: positional arguments, the input and output
// formats and the options of each. Parsing checks only the words; files are looked at later.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/CharsetDocument.h"
#include "transfer/CharsetExport.h"
#include "transfer/CtmParts.h"

// A command line that cannot be run as written (exit code 2).
class ECliUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TInputFormat { Native, PRG, P00, C64, CCS64, Raw, BMP, CharPad, PNG };
// Acme .. C are source text: the bytes of the PRG/raw export as assembler or C data.
// Colors: one color RAM value per character, 256 bytes.
// P00: the PRG bytes behind a 26-byte P00 header. Ctm: a CharPad project, format version 7.
enum class TOutputFormat {
  Native, PRG, Raw, Viewer, BMP, Acme, KickAss, Ca65, Tass64, C, Colors, PNG, P00, Ctm
};

// --part screen (the screen codes) and --part screen-colors (the screen's color RAM).
enum class TScreenPart { Screen, ScreenColors };

struct TCliOptions {
  std::vector<std::string> Positional;  // the command is not among them
  std::optional<TInputFormat> From;
  std::optional<TOutputFormat> To;
  std::optional<int64_t> Offset;  // >= 0; whether it is inside the input is checked on reading
  std::string OffsetText;         // as given, for that message
  std::optional<int64_t> Start;   // 0..$FFFF
  // Palette numbers 0..15: the set's slot colors and a color RAM fill, for any input; a picture
  // import may take the slot colors as the ones it prefers.
  std::optional<int> Background;  // slot 0, $D021
  std::optional<int> D022;        // slot 1
  std::optional<int> D023;        // slot 2
  std::optional<int> D024;        // slot 4, the fourth background of ECM
  std::optional<int> Color;       // every color RAM cell
  std::optional<std::string> Segment;  // ca65 output: the segment the data go to
  std::optional<std::string> LabelPrefix;  // source output: before every label
  std::optional<std::string> ColorRAMFrom;  // a color file applied to the loaded set
  std::optional<std::string> LineColorsFrom;  // 192 bytes of row colors for the loaded set
  bool Multicolor = false;
  bool Ecm = false;  // extended color mode; excludes Multicolor
  // The C64 color RAM rule on the loaded set (each cell's color RAM bit 3 makes it hi-res or
  // multicolor); stored with any input, shown only in multicolor.
  bool C64Rule = false;
  bool Dither = false;
  bool Normalize = false;
  bool ScreenData = false;
  bool ColorRAM = false;
  bool LineColors = false;
  bool EcmImages = false;  // export: characters 0..63 only
  // Overwrite an output file that is write-protected (no write permission bits), which root
  // could otherwise overwrite unasked.
  bool Force = false;
  std::optional<TCharsetViewMode> ViewMode;
  // CharPad input: the characters kept (FIRST-LAST, at most 256), the part of the project
  // written instead of the character set, and the bytes a cell of that part takes (1 or 2).
  std::optional<std::pair<int, int>> KeepChars;
  std::optional<TCtmPart> Part;
  std::optional<int> CellBytes;
  // A picture in as a set plus a screen (each 8 x 8 cell a character), onto the set of Charset
  // when given; merging characters past 256 needs AllowMerge. RemoveDuplicates: merge the
  // characters drawn alike of an input with a screen.
  bool ScreenPicture = false;
  std::optional<std::string> Charset;
  bool AllowMerge = false;
  bool RemoveDuplicates = false;
  // Any input with a screen: the screen's part written instead of the set, and for its picture
  // the border around it.
  std::optional<TScreenPart> ScreenPart;
  bool Border = false;
};

// Options may stand anywhere after the command, as "--name value" or "--name=value". Numbers are
// decimal, $hex or 0xhex and nothing else. Throws ECliUsage, one line naming the option and the
// text, for an unknown option, a missing value, a number that is no number or out of range, or
// an unknown format or view mode, or a segment name or label prefix that is no identifier.
TCliOptions ParseCliOptions(const std::vector<std::string>& args);

// --from given, else: a native header or the extension .gcs makes a native file; then .prg and
// .64c PRG, .p00, .c64, .bmp, .ctm a CharPad project, anything else raw. `head` is the file's
// first bytes.
TInputFormat DetectInputFormat(const std::string& fileName, const std::vector<uint8_t>& head);
// By OUT's extension: .gcs native, .prg and .64c PRG, .p00 and .c64 P00, .bmp BMP, .png PNG,
// .c and .h C source, .ctm a CharPad project, anything else raw.
TOutputFormat DetectOutputFormat(const std::string& fileName);
// Names that promise a format the name alone cannot choose or that is never written: assembler
// source (.s, .asm, .inc, .a; which assembler is for --to to say). IsCharPadName: .ctm.
bool IsAssemblerSourceName(const std::string& fileName);
bool IsCharPadName(const std::string& fileName);
// Whether a file named so may hold the format: the names DetectOutputFormat knows hold only that
// format (.prg also the viewer, a C64 program too), assembler names only assembler source; any
// other name holds anything.
bool OutputNameFits(const std::string& fileName, TOutputFormat format);
// What OUT's name says it holds, for the message that refuses another format.
std::string OutputNameKind(const std::string& fileName);

const char* InputFormatName(TInputFormat format);
// The name --to takes for the format.
const char* OutputFormatName(TOutputFormat format);
// True for the assembler and C source formats.
bool IsSourceFormat(TOutputFormat format);

// The export format an output format writes (PRG, raw or one of the source formats).
TExportFormat ExportFormatOf(TOutputFormat to);
