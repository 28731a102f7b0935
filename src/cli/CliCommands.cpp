#include "cli/CliCommands.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include "cli/CliOptions.h"
#include "document/CharsetDocument.h"
#include "document/CharsetFile.h"
#include "document/Version.h"
#include "document/FileIO.h"
#include "transfer/C64Import.h"
#include "transfer/BitmapImport.h"
#include "transfer/CharsetExport.h"
#include "transfer/SimpleViewer.h"
#include "transfer/qt/BitmapFile.h"

namespace {

// The OUT of convert that means standard output.
constexpr const char* kStandardOutputName = "-";

const char* const kUsage =
    "Usage: glyphorix-cli COMMAND [ARGS] [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  info FILE          print the settings and contents of a character set\n"
    "  convert IN OUT     read IN and write it as OUT; OUT - writes to standard output\n"
    "                     (then --to is needed)\n"
    "\n"
    "Input (convert IN, info FILE):\n"
    "  --from FORMAT      gcs, prg, p00, c64, ccs64, raw or bmp; without it a file with the\n"
    "                     native header or named *.gcs is native, then by extension: .prg and\n"
    "                     .64c prg, .p00, .c64, .bmp, anything else raw\n"
    "  --offset N         bytes to pass over after the format's header (decimal or $hex)\n"
    "  --multicolor       bmp: convert to multicolor; other input: show the set as multicolor\n"
    "  --dither           bmp: spread each pixel's color error to its neighbours\n"
    "  --view-mode MODE   1x1, 1x2, 2x1 or 2x2: how the set is arranged for display\n"
    "\n"
    "Output (convert OUT):\n"
    "  --to FORMAT        gcs, prg, raw, viewer or bmp; without it by extension: .gcs gcs,\n"
    "                     .prg prg, .bmp bmp, anything else raw\n"
    "  --start ADDR       prg load address (decimal or $hex, default $4000)\n"
    "  --normalize        prg/raw: write each distinct character once\n"
    "  --screen-data      prg/raw: add 256 bytes of screen codes\n"
    "  --color-ram        prg/raw: add 256 bytes of color RAM, row by row\n"
    "  --line-colors      prg/raw: add 192 bytes of $D021, $D022, $D023 per row\n"
    "\n"
    "Other:\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit codes: 0 success, 1 a bad or unreadable input or output file, 2 a usage error.\n";

// What was read: the format, and for a native file its header (for the version).
struct TLoaded {
  TInputFormat Format = TInputFormat::Raw;
  TC64CharsetFile Native;
};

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
  return format != TInputFormat::Native && format != TInputFormat::BMP;
}

// The desktop program's new windows fill their color RAM with the "Color RAM Clear Color" option,
// white unless changed; imported sets start the same way here, so they show as they would there.
constexpr uint8_t kNewDocumentColorRAM = 1;

TLoaded LoadInput(TCharsetDocument& doc, const std::string& fileName, const TCliOptions& o) {
  TLoaded loaded;
  doc.FillColorRAM(kNewDocumentColorRAM);
  // Reading the head first also reports a missing or unreadable file before anything else.
  loaded.Format =
      o.From ? *o.From
             : DetectInputFormat(fileName, ReadFileBytes(fileName, kCharsetFileHeaderSize));
  if (o.Offset && !IsC64Format(loaded.Format))
    throw ECliUsage("--offset applies only to C64 file input, not to " +
                    std::string(InputFormatName(loaded.Format)));
  if (o.Dither && loaded.Format != TInputFormat::BMP)
    throw ECliUsage("--dither applies only to bmp input");
  switch (loaded.Format) {
    case TInputFormat::Native:
      loaded.Native.LoadFromFile(fileName);
      loaded.Native.ApplyTo(doc);
      break;
    case TInputFormat::BMP:
      ImportBitmap(doc, fileName, o.Multicolor, o.Dither);
      break;
    default:
      ImportC64File(doc, fileName, ImportCode(loaded.Format), o.Offset.value_or(0));
      break;
  }
  // How the set is shown; the pixel data stay as they are.
  if (o.Multicolor) doc.Multicolor = true;
  if (o.ViewMode) doc.SetViewMode(*o.ViewMode);
  doc.ClearModified();
  return loaded;
}

int Info(const TCliOptions& o, FILE* out) {
  if (o.Positional.size() != 1) throw ECliUsage("info needs exactly one FILE");
  if (o.To || o.Start || o.Normalize || o.ScreenData || o.ColorRAM || o.LineColors)
    throw ECliUsage("info takes input options only");
  TCharsetDocument doc;
  const TLoaded loaded = LoadInput(doc, o.Positional[0], o);
  int setPixels = 0;
  for (uint8_t p : doc.PixelPlane) setPixels += p & 1;
  if (loaded.Format == TInputFormat::Native)
    std::fprintf(out, "format: gcs %d.%d\n", loaded.Native.MajorVersion,
                 loaded.Native.MinorVersion);
  else
    std::fprintf(out, "format: %s\n", InputFormatName(loaded.Format));
  std::fprintf(out, "multicolor: %s\n", YesNo(doc.Multicolor));
  std::fprintf(out, "line-based-color: %s\n", YesNo(doc.LineBasedColor));
  std::fprintf(out, "view-mode: %s\n", ViewModeName(doc.ViewMode()));
  std::fprintf(out, "background: %d\n", doc.GlobalBackgroundColor);
  std::fprintf(out, "d022: %d\n", doc.GlobalColor1);
  std::fprintf(out, "d023: %d\n", doc.GlobalColor2);
  std::fprintf(out, "paint-color: %d\n", doc.PaintColor);
  std::fprintf(out, "set-pixels: %d\n", setPixels);
  std::fprintf(out, "distinct-chars: %d\n", NormalizeCharset(doc).Count);
  return kExitOk;
}

// The bytes OUT gets, in the format asked for.
std::vector<uint8_t> OutputBytes(const TCharsetDocument& doc, TOutputFormat to,
                                 const TCliOptions& o, const std::string& outName) {
  switch (to) {
    case TOutputFormat::Native: {
      TC64CharsetFile file;
      file.CopyFrom(doc);
      const auto bytes = file.Encode();
      return {bytes.begin(), bytes.end()};
    }
    case TOutputFormat::PRG:
    case TOutputFormat::Raw: {
      TExportOptions options;
      options.Format = to == TOutputFormat::PRG ? efPRG : efRaw;
      options.Normalize = o.Normalize;
      options.ScreenData = o.ScreenData;
      options.ColorRAM = o.ColorRAM;
      options.LineColors = o.LineColors;
      options.StartAddress = o.Start.value_or(0x4000);
      return BuildCharsetExport(doc, options);
    }
    case TOutputFormat::Viewer:
      return BuildSimpleViewer(doc);
    case TOutputFormat::BMP:
      return EncodeBitmapFile(RenderDisplay(doc), outName);
  }
  return {};
}

void WriteStandardOutput(const std::vector<uint8_t>& bytes, FILE* out) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0)
    throw EFileError(std::string("Cannot write to standard output: ") + std::strerror(errno));
}

int Convert(const TCliOptions& o, FILE* out) {
  if (o.Positional.size() != 2) throw ECliUsage("convert needs IN and OUT");
  const std::string& outName = o.Positional[1];
  // "-" has no extension to tell the format by.
  const bool toStandardOutput = outName == kStandardOutputName;
  if (toStandardOutput && !o.To) throw ECliUsage("writing to standard output (-) needs --to");
  const TOutputFormat to = o.To ? *o.To : DetectOutputFormat(outName);
  const bool exportFile = to == TOutputFormat::PRG || to == TOutputFormat::Raw;
  if (o.Start && to != TOutputFormat::PRG) throw ECliUsage("--start applies only to prg output");
  if (!exportFile && (o.Normalize || o.ScreenData || o.ColorRAM || o.LineColors))
    throw ECliUsage(
        "--normalize, --screen-data, --color-ram and --line-colors apply only to "
        "prg and raw output");

  TCharsetDocument doc;
  LoadInput(doc, o.Positional[0], o);
  // Every format is built in memory first, so each is written the same way: to standard output,
  // or through the save that never leaves a half-written file.
  const std::vector<uint8_t> bytes = OutputBytes(doc, to, o, outName);
  if (toStandardOutput)
    WriteStandardOutput(bytes, out);
  else
    WriteFileAtomically(outName, bytes);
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
    return command == "info" ? Info(options, out) : Convert(options, out);
  } catch (const ECliUsage& e) {
    std::fprintf(err, "glyphorix-cli: %s\n\n%s", e.what(), kUsage);
    return kExitUsage;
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
