#include "cli/CliCommands.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>

#include "cli/CliCharPad.h"
#include "cli/CliNotes.h"
#include "cli/CliOptions.h"
#include "cli/CliScreenPicture.h"
#include "cli/CliScreen.h"
#include "document/CharsetDocument.h"
#include "document/CharsetFile.h"
#include "document/Version.h"
#include "document/FileIO.h"
#include "transfer/C64Import.h"
#include "transfer/BitmapImport.h"
#include "transfer/CharPadImport.h"
#include "transfer/CharsetExport.h"
#include "transfer/SimpleViewer.h"
#include "transfer/BitmapFile.h"

namespace {

// The OUT of convert that means standard output.
constexpr const char* kStandardOutputName = "-";

const char* const kUsage =
    "Usage: glyphorix-cli COMMAND [ARGS] [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  info FILE          print the settings and contents of a character set\n"
    "  convert IN OUT     read IN and write it as OUT; OUT - writes to standard output\n"
    "                     (then --to is needed); - is never an input: standard input is\n"
    "                     not read\n"
    "\n"
    "Input (convert IN, info FILE):\n"
    "  --from FORMAT      gcs, prg, p00, c64, ccs64, raw, bmp, ctm or png; without it a file\n"
    "                     with the native header or named *.gcs is native, then by extension:\n"
    "                     .prg and .64c prg, .p00, .c64, .bmp, .ctm (CharPad), .png, anything\n"
    "                     else raw\n"
    "  --offset N         bytes to pass over after the format's header; it has to leave\n"
    "                     something to read\n"
    "  --multicolor       bmp/png: convert to multicolor; other input: show the set as\n"
    "                     multicolor\n"
    "  --ecm              extended color mode: the 256 cells show characters 0..63 on the\n"
    "                     backgrounds $D021..$D024 (screen code c: character c & 63 on\n"
    "                     background c >> 6); bmp/png: convert in that mode\n"
    "  --c64-rule         the C64 color RAM rule: in multicolor each cell is hi-res or\n"
    "                     multicolor by bit 3 of its color RAM, as on the C64 (bmp/png: each\n"
    "                     cell is taken as the kind that shows it)\n"
    "  --dither           bmp/png: spread each pixel's color error to its neighbours (a picture\n"
    "                     in C64 colors that the mode can show is taken exactly instead)\n"
    "  --view-mode MODE   1x1, 1x2, 2x1 or 2x2: how the set is arranged for display\n"
    "  --background N     color slot 0 ($D021), a palette number 0..15\n"
    "  --d022 N           color slot 1 ($D022), 0..15\n"
    "  --d023 N           color slot 2 ($D023), 0..15\n"
    "  --d024 N           the fourth background ($D024, shown in ECM), 0..15\n"
    "  --color N          fill the color RAM with N, 0..15\n"
    "  --color-ram-from FILE  give the cell of character c the color FILE's byte c holds\n"
    "                     (low nibble; a file of 1 to 256 bytes)\n"
    "  --line-colors-from FILE  the row colors: 192 bytes, $D021, $D022, $D023 for each of\n"
    "                     the 64 pixel rows (what --line-colors writes)\n"
    "  --keep-chars FIRST-LAST  ctm: the characters imported, at most 256 (default the first\n"
    "                     256)\n"
    "  --screen-picture   bmp/png whose sides are multiples of 8: a set plus a screen, a\n"
    "                     character for each distinct 8 x 8 cell (hi-res; --multicolor,\n"
    "                     --c64-rule; --background, --d022, --d023 fix those colors); the\n"
    "                     report goes to standard error\n"
    "  --charset FILE     --screen-picture: map every cell onto FILE's set (any input); only\n"
    "                     the screen is made\n"
    "  --allow-merge      --screen-picture: past 256 distinct cells merge the closest\n"
    "                     characters (without it such a picture fails, exit 1, with the report)\n"
    "  --remove-duplicates  an input with a screen: merge the characters drawn alike, the\n"
    "                     screen renumbered\n"
    "\n"
    "Output (convert OUT):\n"
    "  --to FORMAT        gcs, prg, p00, raw, viewer, bmp, png, colors (256 bytes: each\n"
    "                     character's color; when the set has materials, the material in\n"
    "                     the high nibble), ctm (a CharPad project, version 7),\n"
    "                     or source: acme, kickass, ca65, 64tass, c;\n"
    "                     without it by extension: .gcs gcs, .prg and .64c prg, .p00 and .c64\n"
    "                     p00, .bmp bmp, .png png, .c and .h c, .ctm ctm, anything else raw;\n"
    "                     .s, .asm, .inc and .a need --to with the assembler. OUT\n"
    "                     named so takes only that format (.prg also the viewer)\n"
    "  --start ADDR       prg/p00 load address 0..$FFFF (default: the input's own, else $4000)\n"
    "  --normalize        prg/p00/raw/source: write each distinct character once\n"
    "  --screen-data      prg/p00/raw/source: add 256 bytes of screen codes\n"
    "  --color-ram        prg/p00/raw/source: add 256 bytes of color RAM, row by row\n"
    "  --line-colors      prg/p00/raw/source: add 192 bytes of $D021, $D022, $D023 per row\n"
    "                     (in ECM a 193rd byte, $D024)\n"
    "  --ecm-images       prg/p00/raw/source: write characters 0..63 only (512 bytes), the\n"
    "                     images an ECM screen shows\n"
    "  --part PART        ctm or gcs input: write tiles (each tile's character cells, row by\n"
    "                     row), tile-colors or map (its cells: tile numbers for a map of\n"
    "                     tiles, else screen codes) instead of the set; raw, prg, p00 or\n"
    "                     source\n"
    "  --part screen|screen-colors  any input with a screen: write its screen codes or its\n"
    "                     color RAM (W x H bytes, row by row) instead of the set; raw, prg,\n"
    "                     p00 or source (labels screencodes, screencolors); --part screen\n"
    "                     also png and bmp (the screen's picture) and viewer (a C64 program\n"
    "                     showing its top-left 40 x 25 cells)\n"
    "  --border           --part screen to png or bmp: the border around the picture\n"
    "  --cells 8|16       --part: the bits of a cell (default 8; a cell over 255 needs 16)\n"
    "  --segment NAME     ca65: the segment of the data (default RODATA)\n"
    "  --label-prefix NAME  source: put NAME before every label (charset, screen, colors,\n"
    "                     linecolors), so two sets fit in one program\n"
    "  --force            overwrite OUT even when it is write-protected (has no write\n"
    "                     permission); without it such a file is refused, also for root\n"
    "\n"
    "Numbers are decimal, $hex or 0xhex.\n"
    "\n"
    "Other:\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit codes: 0 success, 1 a bad or unreadable input or output file, 2 a usage error.\n";

const char* YesNo(bool value) {
  return value ? "yes" : "no";
}

const char* ViewModeName(TCharsetViewMode mode) {
  static const char* const names[] = {"1x1", "1x2", "2x1", "2x2"};
  return names[mode & 3];
}

int ImportCode(TInputFormat format) {
  switch (format) {
    case TInputFormat::PRG:
      return c64ifPRG;
    case TInputFormat::P00:
      return c64ifP00;
    case TInputFormat::C64:
      return c64ifC64;
    case TInputFormat::CCS64:
      return c64ifCCS64;
    default:
      return c64ifRaw;
  }
}

bool IsC64Format(TInputFormat format) {
  return format != TInputFormat::Native && format != TInputFormat::BMP &&
         format != TInputFormat::CharPad && format != TInputFormat::PNG;
}

// Formats whose header ends in a 2-byte load address, low byte first.
bool HasLoadAddress(TInputFormat format) {
  return format == TInputFormat::PRG || format == TInputFormat::P00 ||
         format == TInputFormat::C64;
}

// The file's length; the import has already made sure it is a regular file.
int64_t InputFileSize(const std::string& fileName) {
  std::error_code error;
  const auto size = std::filesystem::file_size(fileName, error);
  if (error) throw EFileError("Cannot read file " + fileName + ": " + error.message());
  return int64_t(size);
}

// The desktop program's new windows fill their color RAM with the "Color RAM Clear Color" option,
// white unless changed; imported sets start the same way here, so they show as they would there.
constexpr uint8_t kNewDocumentColorRAM = 1;

// A row color file is what --line-colors writes: $D021 for pixel rows 0..63, then $D022, then
// $D023, one palette number (low nibble) a byte. Any other length is a mistake, not a partial set.
void ApplyLineColorFile(TCharsetDocument& doc, const std::string& fileName) {
  constexpr size_t kSize = size_t(kLineColorSlots) * kDisplayHeight;
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName, kSize + 1);
  if (bytes.size() != kSize)
    throw EFileError("Cannot read row colors \"" + fileName + "\": a row color file holds " +
                     std::to_string(kSize) + " bytes, this one " +
                     (bytes.size() > kSize ? std::string("more") : std::to_string(bytes.size())));
  for (size_t i = 0; i < kSize; ++i)
    doc.LineColors[i / kDisplayHeight][i % kDisplayHeight] = bytes[i] & 0x0F;
}

void ApplyColorOptions(TCharsetDocument& doc, const TCliOptions& o) {
  if (o.Background) doc.GlobalBackgroundColor = uint8_t(*o.Background);
  if (o.D022) doc.GlobalColor1 = uint8_t(*o.D022);
  if (o.D023) doc.GlobalColor2 = uint8_t(*o.D023);
  if (o.D024) doc.D024 = uint8_t(*o.D024);
  if (o.Color) doc.FillColorRAM(uint8_t(*o.Color));
  if (o.ColorRAMFrom) {
    const std::vector<uint8_t> colors = ReadColorFile(*o.ColorRAMFrom);
    ApplyCharacterColors(doc, colors.data(), colors.size());
  }
  if (o.LineColorsFrom) ApplyLineColorFile(doc, *o.LineColorsFrom);
}

// "-" means standard output, and only there: inputs are regular files, which standard input
// seldom is (a pipe would have to be read to its end before anything could be checked).
void RefuseStandardInput(const std::string& name, const std::string& what) {
  if (name == kStandardOutputName)
    throw ECliUsage("- as " + what +
                    ": standard input is not read; - is only OUT, standard output");
}

TLoaded LoadInput(TCharsetDocument& doc, const std::string& fileName, const TCliOptions& o) {
  RefuseStandardInput(fileName, "input");
  if (o.ColorRAMFrom) RefuseStandardInput(*o.ColorRAMFrom, "--color-ram-from");
  if (o.LineColorsFrom) RefuseStandardInput(*o.LineColorsFrom, "--line-colors-from");
  TLoaded loaded;
  doc.FillColorRAM(kNewDocumentColorRAM);
  // Reading the head first also reports a missing or unreadable file before anything else.
  loaded.Format =
      o.From ? *o.From
             : DetectInputFormat(fileName, ReadFileBytes(fileName, kCharsetFileHeaderSize));
  if (o.KeepChars && loaded.Format != TInputFormat::CharPad)
    throw ECliUsage("--keep-chars applies only to ctm input");
  if (o.Part && loaded.Format != TInputFormat::CharPad && loaded.Format != TInputFormat::Native)
    throw ECliUsage(std::string("--part ") + CtmPartName(*o.Part) +
                    " applies only to ctm and gcs input");
  if (o.Offset && !IsC64Format(loaded.Format))
    throw ECliUsage("--offset applies only to C64 file input, not to " +
                    std::string(InputFormatName(loaded.Format)));
  const bool picture = loaded.Format == TInputFormat::BMP || loaded.Format == TInputFormat::PNG;
  if (o.Dither && !picture) throw ECliUsage("--dither applies only to bmp and png input");
  // A picture comes into a document that already has the colors asked for: the exact import
  // keeps them where the picture lets it. Only a picture converted by brightness gets them after.
  if (picture) ApplyColorOptions(doc, o);
  // The exact picture import takes each cell as the kind that shows it when the rule is on, and
  // a picture for ECM as ECM shows it.
  if (o.C64Rule) doc.C64ColorRule = true;
  if (o.Ecm) doc.SetEcm(true);
  bool exactPicture = false;
  switch (loaded.Format) {
    case TInputFormat::Native:
      loaded.Native.LoadFromFile(fileName);
      loaded.Native.ApplyTo(doc);
      break;
    case TInputFormat::BMP:
      exactPicture = ImportPicture(doc, ReadBitmapFile(fileName), o.Multicolor, o.Dither);
      break;
    case TInputFormat::PNG:
      exactPicture = ImportPicture(doc, ReadPngFile(fileName), o.Multicolor, o.Dither);
      break;
    case TInputFormat::CharPad:
      // The project colors characters, not cells: in the view mode asked for first, so the
      // import gives each color to the cell that shows its character there.
      if (o.ViewMode) doc.SetViewMode(*o.ViewMode);
      loaded.CharPad = ImportCharPadFile(
          doc, fileName,
          o.KeepChars ? TCharPadKeep{o.KeepChars->first, o.KeepChars->second} : TCharPadKeep{});
      break;
    default: {
      const int code = ImportCode(loaded.Format);
      ImportC64File(doc, fileName, code, o.Offset.value_or(0));
      const int64_t size = InputFileSize(fileName);
      const int header = ImportHeaderSize(code);
      // What is left after the header and the offset (compared so that no huge offset overflows).
      const int64_t offset = o.Offset.value_or(0);
      const int64_t left = offset >= size - header ? 0 : size - header - offset;
      // Reading nothing at all is never what a script meant: a wrong offset, not an empty set.
      if (o.Offset && left == 0)
        throw ECliUsage("--offset '" + o.OffsetText + "' is past the end of " + fileName + " (" +
                        std::to_string(std::max<int64_t>(size - header, 0)) + " bytes" +
                        (header ? " after its " + std::to_string(header) + "-byte header" : "") +
                        ")");
      loaded.BytesRead = std::min<int64_t>(left, kCharsetSize);
      loaded.BytesAvailable = left;
      if (HasLoadAddress(loaded.Format) && size >= header) {
        const std::vector<uint8_t> head = ReadFileBytes(fileName, size_t(header));
        if (head.size() == size_t(header))
          loaded.LoadAddress = head[size_t(header) - 2] | head[size_t(header) - 1] << 8;
      }
      break;
    }
  }
  if (picture) loaded.Picture = ReadPictureSize(fileName);
  // How the set is shown and its colors; the pixel data stay as they are.
  // One mode at a time: asking for one leaves the other (the bytes stay as they are).
  if (o.Multicolor) {
    doc.SetEcm(false);
    doc.Multicolor = true;
  }
  if (o.Ecm) doc.SetEcm(true);
  // Kept even without multicolor, which shows no difference: a native file stores it as it is.
  if (o.C64Rule) doc.C64ColorRule = true;
  if (o.ViewMode) doc.SetViewMode(*o.ViewMode);
  if (!exactPicture) ApplyColorOptions(doc, o);
  doc.ClearModified();
  return loaded;
}

// IN as the options ask: a screen picture or any other input, its duplicates merged if asked.
TLoaded LoadDocument(TCharsetDocument& doc, const std::string& fileName, const TCliOptions& o,
                     FILE* err) {
  CheckScreenPictureOptions(o);
  TLoaded loaded;
  if (o.ScreenPicture)
    loaded.Format = LoadScreenPicture(
        doc, fileName, o,
        [](TCharsetDocument& set, const std::string& name) { LoadInput(set, name, {}); }, err);
  else
    loaded = LoadInput(doc, fileName, o);
  RemoveDuplicatesOption(doc, fileName, o, err);
  return loaded;
}

int Info(const TCliOptions& o, FILE* out, FILE* err) {
  if (o.Positional.size() != 1) throw ECliUsage("info needs exactly one FILE");
  if (o.To || o.Start || o.Normalize || o.ScreenData || o.ColorRAM || o.LineColors ||
      o.EcmImages || o.Segment || o.LabelPrefix || o.Force || o.Part || o.CellBytes ||
      o.ScreenPart || o.Border)
    throw ECliUsage("info takes input options only");
  TCharsetDocument doc;
  const TLoaded loaded = LoadDocument(doc, o.Positional[0], o, err);
  int setPixels = 0;
  for (uint8_t p : doc.PixelPlane) setPixels += p & 1;
  if (loaded.Format == TInputFormat::Native)
    std::fprintf(out, "format: gcs %d.%d\n", loaded.Native.MajorVersion,
                 loaded.Native.MinorVersion);
  else if (loaded.CharPad)
    PrintCharPadProject(*loaded.CharPad, out);
  else
    std::fprintf(out, "format: %s\n", InputFormatName(loaded.Format));
  if (loaded.LoadAddress) std::fprintf(out, "load-address: $%04x\n", *loaded.LoadAddress);
  std::fprintf(out, "multicolor: %s\n", YesNo(doc.Multicolor));
  std::fprintf(out, "c64-rule: %s\n", YesNo(doc.C64ColorRule));
  // After the multicolor lines, whose order scripts already read.
  std::fprintf(out, "ecm: %s\n", YesNo(doc.Settings().Ecm));
  std::fprintf(out, "line-based-color: %s\n", YesNo(doc.LineBasedColor));
  std::fprintf(out, "view-mode: %s\n", ViewModeName(doc.ViewMode()));
  std::fprintf(out, "background: %d\n", doc.GlobalBackgroundColor);
  std::fprintf(out, "d022: %d\n", doc.GlobalColor1);
  std::fprintf(out, "d023: %d\n", doc.GlobalColor2);
  std::fprintf(out, "d024: %d\n", doc.D024);
  std::fprintf(out, "paint-color: %d\n", doc.PaintColor);
  std::fprintf(out, "set-pixels: %d\n", setPixels);
  std::fprintf(out, "distinct-chars: %d\n", NormalizeCharset(doc).Count);
  PrintScreen(doc, out);
  if (loaded.Format == TInputFormat::Native) PrintDocumentTiles(doc, out);
  PrintInputNotes(o.Positional[0], loaded, err);
  return kExitOk;
}

// The bytes OUT gets, in the format asked for.
std::vector<uint8_t> OutputBytes(const TCharsetDocument& doc, TOutputFormat to,
                                 const TCliOptions& o, const std::string& outName,
                                 const TLoaded& loaded) {
  if (o.ScreenPart) {
    const std::vector<uint8_t> prefix =
        to == TOutputFormat::P00 ? BuildP00Header(std::filesystem::path(outName).stem().string())
                                 : std::vector<uint8_t>{};
    return ScreenPartBytes(doc, o, to, int(o.Start.value_or(0x0400)), prefix, o.Positional[0],
                           outName);
  }
  if (o.Part) {
    const int start = int(o.Start.value_or(0x4000));
    const std::vector<uint8_t> prefix =
        to == TOutputFormat::P00 ? BuildP00Header(std::filesystem::path(outName).stem().string())
                                 : std::vector<uint8_t>{};
    return CharPadPartBytes(doc, loaded, o, to, start, prefix, o.Positional[0]);
  }
  switch (to) {
    case TOutputFormat::Native: {
      TC64CharsetFile file;
      file.CopyFrom(doc);
      const auto bytes = file.Encode();
      return {bytes.begin(), bytes.end()};
    }
    case TOutputFormat::P00: {
      // The P00 file's name is the C64 file name it stands for: OUT's, without the extension.
      std::vector<uint8_t> bytes =
          BuildP00Header(std::filesystem::path(outName).stem().string());
      const std::vector<uint8_t> prg = OutputBytes(doc, TOutputFormat::PRG, o, outName, loaded);
      bytes.insert(bytes.end(), prg.begin(), prg.end());
      return bytes;
    }
    case TOutputFormat::PRG:
    case TOutputFormat::Raw:
    case TOutputFormat::Acme:
    case TOutputFormat::KickAss:
    case TOutputFormat::Ca65:
    case TOutputFormat::Tass64:
    case TOutputFormat::C: {
      TExportOptions options;
      options.Format = ExportFormatOf(to);
      options.Normalize = o.Normalize;
      options.ScreenData = o.ScreenData;
      options.ColorRAM = o.ColorRAM;
      options.LineColors = o.LineColors;
      options.EcmImages = o.EcmImages;
      // A set read from a C64 file goes back where that file loaded it, unless told otherwise.
      options.StartAddress = o.Start.value_or(loaded.LoadAddress.value_or(0x4000));
      if (o.Segment) options.Segment = *o.Segment;
      if (o.LabelPrefix) options.LabelPrefix = *o.LabelPrefix;
      return BuildExportFile(doc, options);
    }
    case TOutputFormat::Viewer:
      return BuildSimpleViewer(doc);
    case TOutputFormat::BMP:
      return EncodeBitmapFile(RenderDisplay(doc), outName);
    case TOutputFormat::PNG:
      return EncodePictureFile(RenderDisplay(doc), TPictureFormat::PNG, outName);
    case TOutputFormat::Colors:
      return CharacterColorBytes(doc);
    case TOutputFormat::Ctm:
      return CharPadProjectBytes(doc, loaded, o);
  }
  return {};
}

void WriteStandardOutput(const std::vector<uint8_t>& bytes, FILE* out) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0)
    throw EFileError(std::string("Cannot write to standard output: ") + std::strerror(errno));
}

TSaveOptions SaveOptions(const TCliOptions& o) {
  TSaveOptions save;
  save.OverwriteWriteProtected = o.Force;
  return save;
}

int Convert(const TCliOptions& o, FILE* out, FILE* err) {
  if (o.Positional.size() != 2) throw ECliUsage("convert needs IN and OUT");
  const std::string& outName = o.Positional[1];
  // "-" has no extension to tell the format by.
  const bool toStandardOutput = outName == kStandardOutputName;
  if (toStandardOutput && !o.To) throw ECliUsage("writing to standard output (-) needs --to");
  if (!toStandardOutput && !o.To) {
    if (IsAssemblerSourceName(outName))
      throw ECliUsage(outName +
                      " is named as assembler source: say which with --to acme, kickass, ca65 "
                      "or 64tass");
  }
  const TOutputFormat to = o.To ? *o.To : DetectOutputFormat(outName);
  // A file is never given bytes of another format than its name says.
  if (!toStandardOutput && !OutputNameFits(outName, to))
    throw ECliUsage(outName + " is named as " + OutputNameKind(outName) + ", not " +
                    OutputFormatName(to) + " output");
  const bool hasLoadAddress = to == TOutputFormat::PRG || to == TOutputFormat::P00;
  const bool exportFile = hasLoadAddress || to == TOutputFormat::Raw || IsSourceFormat(to);
  if (o.Start && !hasLoadAddress) throw ECliUsage("--start applies only to prg and p00 output");
  if (!exportFile && (o.Normalize || o.ScreenData || o.ColorRAM || o.LineColors))
    throw ECliUsage(
        "--normalize, --screen-data, --color-ram and --line-colors apply only to "
        "prg, p00, raw and source output");
  if (o.EcmImages && (!exportFile || o.Part))
    throw ECliUsage("--ecm-images applies only to the set in prg, p00, raw and source output");
  if (o.EcmImages && o.Normalize)
    throw ECliUsage("--ecm-images and --normalize exclude each other: ECM screen codes keep "
                    "their banks");
  if (o.Segment && to != TOutputFormat::Ca65)
    throw ECliUsage("--segment applies only to ca65 output");
  if (o.LabelPrefix && !IsSourceFormat(to))
    throw ECliUsage("--label-prefix applies only to source output");

  CheckCharPadOptions(o, to);
  CheckScreenOptions(o, to);

  TCharsetDocument doc;
  const TLoaded loaded = LoadDocument(doc, o.Positional[0], o, err);
  // Every format is built in memory first, so each is written the same way: to standard output,
  // or through the save that never leaves a half-written file.
  const std::vector<uint8_t> bytes = OutputBytes(doc, to, o, outName, loaded);
  if (toStandardOutput)
    WriteStandardOutput(bytes, out);
  else
    WriteFileAtomically(outName, bytes, SaveOptions(o));
  PrintInputNotes(o.Positional[0], loaded, err);
  // Only a native file brings row colors of its own; anything else has none until given.
  if (o.LineColors && !o.LineColorsFrom && loaded.Format != TInputFormat::Native)
    std::fprintf(err,
                 "glyphorix-cli: %s: no row colors of its own; --line-colors writes them as 0 "
                 "(--line-colors-from FILE sets them)\n",
                 o.Positional[0].c_str());
  return kExitOk;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, FILE* out, FILE* err) {
  std::string inputFile;
  try {
    if (args.empty()) throw ECliUsage("no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
      std::fputs(kUsage, out);
      return kExitOk;
    }
    if (command == "--version") {
      std::fprintf(out, "glyphorix-cli %s\n", kGlyphorixVersion);
      return kExitOk;
    }
    if (command != "info" && command != "convert")
      throw ECliUsage("unknown command '" + command + "'");
    const TCliOptions options = ParseCliOptions(args);
    if (!options.Positional.empty()) inputFile = options.Positional[0];
    return command == "info" ? Info(options, out, err) : Convert(options, out, err);
  } catch (const ECliUsage& e) {
    // One line a build log shows whole; the help is one option away.
    std::fprintf(err, "glyphorix-cli: %s; see glyphorix-cli --help\n", e.what());
    return kExitUsage;
  } catch (const EWriteProtected& e) {
    std::fprintf(err, "glyphorix-cli: %s; --force overwrites it\n", e.what());
    return kExitBadFile;
  } catch (const ECharsetFileException& e) {
    // The native file's own message, as the desktop program shows it; it names no file itself.
    std::fprintf(err, "glyphorix-cli: %s: %s\n", inputFile.c_str(), e.what());
    return kExitBadFile;
  } catch (const std::exception& e) {
    // File errors name their file and carry the operating system's words.
    std::fprintf(err, "glyphorix-cli: %s\n", e.what());
    return kExitBadFile;
  }
}
