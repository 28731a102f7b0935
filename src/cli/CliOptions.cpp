/*
 * Turns the words of a command line into a TCliOptions and maps formats to and from their names
 * and file extensions. ParseCliOptions goes through the words once and passes each value to a
 * converter, which returns it in its final type or throws ECliUsage, so the first bad word ends
 * the parse. The Detect functions derive a format from a file name, for input also from its first
 * bytes, and OutputNameFits uses the same mapping to compare a name with a format. A new format
 * has to be entered in several tables and switches here, which nothing ties together.
 */
#include "cli/CliOptions.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "document/CharsetFile.h"
#include "document/FileIO.h"
#include "transfer/NumberText.h"

namespace {

// The match is exact, so "PNG" is refused where "png" is accepted. A new name belongs in this
// table, in the message below and in InputFormatName.
TInputFormat InputFormatNamed(const std::string& name) {
  static const struct {
    const char* name;
    TInputFormat format;
  } names[] = {{"gcs", TInputFormat::Native},  {"prg", TInputFormat::PRG},
               {"p00", TInputFormat::P00},     {"c64", TInputFormat::C64},
               {"ccs64", TInputFormat::CCS64}, {"raw", TInputFormat::Raw},
               {"bmp", TInputFormat::BMP},     {"ctm", TInputFormat::CharPad},
               {"png", TInputFormat::PNG}};
  for (const auto& n : names)
    if (name == n.name) return n.format;
  throw ECliUsage("unknown input format '" + name +
                  "' (gcs, prg, p00, c64, ccs64, raw, bmp, ctm, png)");
}

// Works like InputFormatNamed, with OutputFormatName as the way back; the two must use the same
// spellings.
TOutputFormat OutputFormatNamed(const std::string& name) {
  static const struct {
    const char* name;
    TOutputFormat format;
  } names[] = {{"gcs", TOutputFormat::Native},   {"prg", TOutputFormat::PRG},
               {"raw", TOutputFormat::Raw},      {"viewer", TOutputFormat::Viewer},
               {"bmp", TOutputFormat::BMP},      {"acme", TOutputFormat::Acme},
               {"kickass", TOutputFormat::KickAss}, {"ca65", TOutputFormat::Ca65},
               {"64tass", TOutputFormat::Tass64}, {"c", TOutputFormat::C},
               {"colors", TOutputFormat::Colors}, {"png", TOutputFormat::PNG},
               {"p00", TOutputFormat::P00},       {"ctm", TOutputFormat::Ctm}};
  for (const auto& n : names)
    if (name == n.name) return n.format;
  throw ECliUsage("unknown output format '" + name +
                  "' (gcs, prg, p00, raw, viewer, bmp, acme, kickass, ca65, 64tass, c, colors, "
                  "png, ctm)");
}

// The spellings come from CtmPartName, not from a table here. "screen" and "screen-colors" do not
// get this far, as the parser takes them first; the message lists them because it answers for the
// whole --part option.
TCtmPart PartNamed(const std::string& name) {
  for (TCtmPart part : {TCtmPart::Tiles, TCtmPart::TileColors, TCtmPart::Map})
    if (name == CtmPartName(part)) return part;
  throw ECliUsage("unknown part '" + name + "' (tiles, tile-colors, map, screen, screen-colors)");
}

// The position in the array is cast to the view mode, so the order must follow the enum's values:
// "2x1" is at index 2 and becomes mode 2.
TCharsetViewMode ViewModeNamed(const std::string& name) {
  const char* const names[] = {"1x1", "1x2", "2x1", "2x2"};
  for (int m = 0; m < 4; ++m)
    if (name == names[m]) return TCharsetViewMode(m);
  throw ECliUsage("unknown view mode '" + name + "' (1x1, 1x2, 2x1, 2x2)");
}

// A build script's typo must stop the build, so unlike the dialogs' fields nothing is tidied:
// the text is a number in one of the three spellings, within 0..max, or a usage error.
int64_t NumberNamed(const std::string& option, const std::string& text, int64_t max,
                    const std::string& range) {
  // No value means that the text is not a number, which gets a message of its own, apart from a
  // number that is too large. Just the upper limit is tested here; the lower one depends on what
  // ParseNumberLiteral accepts.
  const std::optional<int64_t> value = ParseNumberLiteral(text);
  if (!value)
    throw ECliUsage(option + " '" + text + "' is not a number (decimal, $hex or 0xhex)");
  if (*value > max) throw ECliUsage(option + " '" + text + "' is out of range (" + range + ")");
  return *value;
}

// The limit of 15 means the cast to int loses nothing. "$0f" gives 15, "$10" is out of range.
int PaletteNumberNamed(const std::string& option, const std::string& text) {
  return int(NumberNamed(option, text, 15, "a palette number 0..15"));
}

// The rule itself is in IsSegmentName and the message repeats it in words, so the two have to
// change together. The name is returned as typed. SegmentNamed and LabelPrefixNamed have separate
// checks because their messages differ on a leading _.
std::string SegmentNamed(const std::string& name) {
  if (!IsSegmentName(name))
    throw ECliUsage("--segment '" + name +
                    "' is not a segment name (a letter or _, then letters, digits, _)");
  return name;
}

std::string LabelPrefixNamed(const std::string& name) {
  if (!IsLabelPrefix(name))
    throw ECliUsage("--label-prefix '" + name +
                    "' is no label prefix (a letter, then letters, digits, _)");
  return name;
}

// FIRST-LAST, two numbers of 0..65535 with FIRST <= LAST and at most 256 characters between.
std::pair<int, int> KeepCharsNamed(const std::string& option, const std::string& text) {
  // The text is split at the first dash, so "10-20-30" passes "20-30" on as the second number,
  // where it is refused.
  const size_t dash = text.find('-');
  if (dash == std::string::npos)
    throw ECliUsage(option + " '" + text + "' is not a range FIRST-LAST");
  const int first = int(NumberNamed(option, text.substr(0, dash), 0xFFFF, "characters 0..65535"));
  const int last = int(NumberNamed(option, text.substr(dash + 1), 0xFFFF, "characters 0..65535"));
  // Both ends belong to the range: 0-255 has a difference of 255 and is 256 characters, 0-256
  // would be 257 and is refused. Equal ends give a range of one.
  if (last < first || last - first >= 256)
    throw ECliUsage(option + " '" + text + "' is not a range of 1 to 256 characters");
  return {first, last};
}

}  // namespace

// Starts at index 1 because args[0] is the command word, such as "convert" or "info". Options and
// positional words may be mixed in any order. An option with a value that is given twice keeps the
// later one, while a flag can be turned on but not off again.
TCliOptions ParseCliOptions(const std::vector<std::string>& args) {
  TCliOptions o;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A word without two leading dashes is positional, including a lone "-", which names standard
    // output. "--" by itself goes on as an option and ends as an unknown one.
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      o.Positional.push_back(arg);
      continue;
    }
    std::string name = arg, value;
    bool hasValue = false;
    // The first = separates name and value, so the value may contain more of them. hasValue is
    // kept apart from the text so that "--charset=" counts as an empty value and does not take the
    // next word.
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    // Without an = the next word is the value whatever it looks like: "--from --to" tries "--to"
    // as a format name. The call moves i past that word, so each option must call it exactly once,
    // or a word would be skipped or read as an option.
    auto takeValue = [&]() -> std::string {
      if (hasValue) return value;
      if (i + 1 >= args.size()) throw ECliUsage(name + " needs a value");
      return args[++i];
    };
    // "--ecm=1" is refused rather than read as true, since "--ecm=0" would otherwise turn the mode
    // on.
    auto flag = [&](bool& target) {
      if (hasValue) throw ECliUsage(name + " takes no value");
      target = true;
    };
    if (name == "--from")
      o.From = InputFormatNamed(takeValue());
    else if (name == "--to")
      o.To = OutputFormatNamed(takeValue());
    else if (name == "--offset") {
      // The text is kept as typed next to the number. The largest number accepted is one below the
      // int64_t maximum, so one can still be added to the offset without overflow.
      o.OffsetText = takeValue();
      o.Offset = NumberNamed(name, o.OffsetText, std::numeric_limits<int64_t>::max() - 1,
                             "too large");
    }
    else if (name == "--start")
      o.Start = NumberNamed(name, takeValue(), 0xFFFF, "an address 0..$FFFF");
    else if (name == "--background")
      o.Background = PaletteNumberNamed(name, takeValue());
    else if (name == "--d022")
      o.D022 = PaletteNumberNamed(name, takeValue());
    else if (name == "--d023")
      o.D023 = PaletteNumberNamed(name, takeValue());
    else if (name == "--d024")
      o.D024 = PaletteNumberNamed(name, takeValue());
    else if (name == "--color")
      o.Color = PaletteNumberNamed(name, takeValue());
    else if (name == "--segment")
      o.Segment = SegmentNamed(takeValue());
    else if (name == "--label-prefix")
      o.LabelPrefix = LabelPrefixNamed(takeValue());
    else if (name == "--keep-chars")
      o.KeepChars = KeepCharsNamed(name, takeValue());
    else if (name == "--part") {
      // The parts go to two different fields: the two screen parts to ScreenPart, the tiles, tile
      // colors and map to Part.
      const std::string part = takeValue();
      if (part == "screen" || part == "screen-colors")
        o.ScreenPart = part == "screen" ? TScreenPart::Screen : TScreenPart::ScreenColors;
      else
        o.Part = PartNamed(part);
    }
    else if (name == "--cells") {
      const std::string cells = takeValue();
      // The option counts bits and the field counts bytes, so 8 becomes 1 and 16 becomes 2.
      if (cells != "8" && cells != "16") throw ECliUsage(name + " '" + cells + "' is not 8 or 16");
      o.CellBytes = cells == "8" ? 1 : 2;
    }
    else if (name == "--view-mode")
      o.ViewMode = ViewModeNamed(takeValue());
    else if (name == "--color-ram-from") {
      o.ColorRAMFrom = takeValue();
      // An empty name can come from "--color-ram-from=" or from an empty shell variable. Refusing
      // it here names the option, which a later failure to open the file would not.
      if (o.ColorRAMFrom->empty()) throw ECliUsage(name + " needs a file name");
    }
    else if (name == "--line-colors-from") {
      o.LineColorsFrom = takeValue();
      if (o.LineColorsFrom->empty()) throw ECliUsage(name + " needs a file name");
    }
    else if (name == "--multicolor")
      flag(o.Multicolor);
    else if (name == "--ecm")
      flag(o.Ecm);
    else if (name == "--c64-rule")
      flag(o.C64Rule);
    else if (name == "--dither")
      flag(o.Dither);
    else if (name == "--normalize")
      flag(o.Normalize);
    else if (name == "--screen-data")
      flag(o.ScreenData);
    else if (name == "--color-ram")
      flag(o.ColorRAM);
    else if (name == "--line-colors")
      flag(o.LineColors);
    else if (name == "--ecm-images")
      flag(o.EcmImages);
    else if (name == "--force")
      flag(o.Force);
    else if (name == "--screen-picture")
      flag(o.ScreenPicture);
    else if (name == "--allow-merge")
      flag(o.AllowMerge);
    else if (name == "--remove-duplicates")
      flag(o.RemoveDuplicates);
    else if (name == "--charset") {
      o.Charset = takeValue();
      if (o.Charset->empty()) throw ECliUsage(name + " needs a file name");
    }
    else if (name == "--border")
      flag(o.Border);
    else
      throw ECliUsage("unknown option '" + name + "'");
  }
  // Tested after the loop because the two options may come in either order with others between
  // them.
  if (o.Ecm && o.Multicolor)
    throw ECliUsage("--ecm and --multicolor exclude each other: a set is in one mode");
  return o;
}

// The native header is looked for before the other extensions, so a native file renamed to
// font.prg is still read as native. Apart from that the name alone decides, and an unknown
// extension means raw. CCS64 is never returned, so that format has to be asked for by name.
TInputFormat DetectInputFormat(const std::string& fileName, const std::vector<uint8_t>& head) {
  const std::string ext = LowerExtension(fileName);
  if (ext == ".gcs" || HasCharsetFileHeader(head.data(), head.size())) return TInputFormat::Native;
  if (ext == ".prg" || ext == ".64c") return TInputFormat::PRG;
  if (ext == ".p00") return TInputFormat::P00;
  if (ext == ".c64") return TInputFormat::C64;
  if (ext == ".bmp") return TInputFormat::BMP;
  if (ext == ".ctm") return TInputFormat::CharPad;
  if (ext == ".png") return TInputFormat::PNG;
  return TInputFormat::Raw;
}

// An unknown extension gives Raw, and so do the assembler ones such as .asm, because they do not
// tell which assembler's syntax is wanted. Callers that care have to ask IsAssemblerSourceName
// first.
TOutputFormat DetectOutputFormat(const std::string& fileName) {
  const std::string ext = LowerExtension(fileName);
  if (ext == ".gcs") return TOutputFormat::Native;
  // .64c is read as a PRG, so it is written as one, load address and all.
  if (ext == ".prg" || ext == ".64c") return TOutputFormat::PRG;
  // The import reads .c64 as it reads .p00: a 26-byte header, then a PRG.
  if (ext == ".p00" || ext == ".c64") return TOutputFormat::P00;
  if (ext == ".bmp") return TOutputFormat::BMP;
  if (ext == ".png") return TOutputFormat::PNG;
  if (ext == ".c" || ext == ".h") return TOutputFormat::C;
  if (ext == ".ctm") return TOutputFormat::Ctm;
  return TOutputFormat::Raw;
}

// Must stay in step with DetectOutputFormat: an extension listed here is one that function has no
// format for.
bool IsAssemblerSourceName(const std::string& fileName) {
  const std::string ext = LowerExtension(fileName);
  return ext == ".s" || ext == ".asm" || ext == ".inc" || ext == ".a";
}

bool IsCharPadName(const std::string& fileName) {
  return LowerExtension(fileName) == ".ctm";
}

// Tells whether a file name and a format go together. font.asm fits acme but not c or raw,
// font.png does not fit bmp, and font.bin fits any format. The assembler names are tested first
// because they are detected as Raw and would otherwise pass with everything.
bool OutputNameFits(const std::string& fileName, TOutputFormat format) {
  if (IsAssemblerSourceName(fileName)) return IsSourceFormat(format) && format != TOutputFormat::C;
  const TOutputFormat named = DetectOutputFormat(fileName);
  // Raw stands for an extension with no format of its own, so there is nothing for the format to
  // contradict.
  if (named == TOutputFormat::Raw) return true;
  // A viewer may be named .prg although that name is detected as PRG. The exception covers this
  // extension alone, not .64c.
  if (LowerExtension(fileName) == ".prg" && format == TOutputFormat::Viewer) return true;
  return format == named;
}

// Gives the words for what a name suggests, in the same order of tests as OutputNameFits, so that
// both judge a name alike.
std::string OutputNameKind(const std::string& fileName) {
  if (IsAssemblerSourceName(fileName)) return "assembler source";
  return OutputFormatName(DetectOutputFormat(fileName));
}

// The switch has no default, which lets a compiler warn when a new enumerator is left out. The
// return at the end serves a value outside the enum.
const char* InputFormatName(TInputFormat format) {
  switch (format) {
    case TInputFormat::Native:
      return "gcs";
    case TInputFormat::PRG:
      return "prg";
    case TInputFormat::P00:
      return "p00";
    case TInputFormat::C64:
      return "c64";
    case TInputFormat::CCS64:
      return "ccs64";
    case TInputFormat::Raw:
      return "raw";
    case TInputFormat::BMP:
      return "bmp";
    case TInputFormat::PNG:
      return "png";
    case TInputFormat::CharPad:
      return "ctm";
  }
  return "raw";
}

// The results are the spellings OutputFormatNamed accepts, so a name printed from here can be
// typed after --to.
const char* OutputFormatName(TOutputFormat format) {
  switch (format) {
    case TOutputFormat::Native:
      return "gcs";
    case TOutputFormat::PRG:
      return "prg";
    case TOutputFormat::Raw:
      return "raw";
    case TOutputFormat::Viewer:
      return "viewer";
    case TOutputFormat::BMP:
      return "bmp";
    case TOutputFormat::Acme:
      return "acme";
    case TOutputFormat::KickAss:
      return "kickass";
    case TOutputFormat::Ca65:
      return "ca65";
    case TOutputFormat::Tass64:
      return "64tass";
    case TOutputFormat::C:
      return "c";
    case TOutputFormat::PNG:
      return "png";
    case TOutputFormat::Colors:
      return "colors";
    case TOutputFormat::P00:
      return "p00";
    case TOutputFormat::Ctm:
      return "ctm";
  }
  return "raw";
}

// Colors is not counted as source, so it does not fit an assembler file name in OutputNameFits.
bool IsSourceFormat(TOutputFormat format) {
  return format == TOutputFormat::Acme || format == TOutputFormat::KickAss ||
         format == TOutputFormat::Ca65 || format == TOutputFormat::Tass64 ||
         format == TOutputFormat::C;
}

// Viewer, the pictures, P00, Ctm, Colors and the native format have no case of their own and come
// out as efRaw. A result of efRaw therefore does not prove that raw was asked for, and formats
// that need other treatment have to be told apart by the TOutputFormat itself.
TExportFormat ExportFormatOf(TOutputFormat to) {
  switch (to) {
    case TOutputFormat::PRG:
      return efPRG;
    case TOutputFormat::Acme:
      return efAcme;
    case TOutputFormat::KickAss:
      return efKickAss;
    case TOutputFormat::Ca65:
      return efCa65;
    case TOutputFormat::Tass64:
      return ef64tass;
    case TOutputFormat::C:
      return efC;
    default:
      return efRaw;
  }
}
