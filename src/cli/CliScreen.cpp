/*
 * Prints a document's screen size, refuses option sets that do not fit a screen part, and builds
 * the bytes of the chosen part. ScreenPartBytes dereferences --part without testing it and repeats
 * none of the format checks, so a caller must know that the part was given and run
 * CheckScreenOptions first. The content itself comes from BuildScreenExport; the code here only
 * translates command line options into its options.
 */
#include "cli/CliScreen.h"

#include "transfer/ScreenExport.h"

namespace {

const char* PartName(TScreenPart part) {
  return part == TScreenPart::Screen ? "screen" : "screen-colors";
}

}  // namespace

void PrintScreen(const TCharsetDocument& doc, FILE* out) {
  if (doc.Screen)
    std::fprintf(out, "screen: %d x %d\n", doc.Screen->Width(), doc.Screen->Height());
  else
    std::fprintf(out, "screen: none\n");
}

void CheckScreenOptions(const TCliOptions& o, TOutputFormat to) {
  const bool picture = to == TOutputFormat::PNG || to == TOutputFormat::BMP;
  // An absent part compares unequal to Screen, so --border without --part is refused here, before
  // the early return below.
  if (o.Border && !(o.ScreenPart == TScreenPart::Screen && picture))
    throw ECliUsage("--border applies only to png and bmp output of --part screen");
  if (!o.ScreenPart) return;
  const bool data = to == TOutputFormat::Raw || to == TOutputFormat::PRG ||
                    to == TOutputFormat::P00 || IsSourceFormat(to);
  const bool screen = *o.ScreenPart == TScreenPart::Screen;
  // screen-colors has only the data formats. With png output both `data` and `screen` are false
  // for it, so it throws with the shorter list.
  if (!data && !(screen && (picture || to == TOutputFormat::Viewer)))
    throw ECliUsage(std::string("--part ") + PartName(*o.ScreenPart) + " writes raw, prg, p00" +
                    (screen ? ", source, png, bmp or viewer" : " or source") + " output, not " +
                    OutputFormatName(to));
  if (o.Normalize || o.ScreenData || o.ColorRAM || o.LineColors || o.CellBytes)
    throw ECliUsage(
        "--normalize, --screen-data, --color-ram, --line-colors and --cells do not apply to "
        "--part " +
        std::string(PartName(*o.ScreenPart)));
}

std::vector<uint8_t> ScreenPartBytes(const TCharsetDocument& doc, const TCliOptions& o,
                                     TOutputFormat to, int startAddress,
                                     const std::vector<uint8_t>& prefix,
                                     const std::string& inputName, const std::string& outName) {
  const TScreenPart part = *o.ScreenPart;
  if (!doc.Screen)
    throw ECliUsage("--part " + std::string(PartName(part)) + ": " + inputName +
                    " has no screen");
  // The same bytes the desktop's Export Screen dialog writes; P00 is a PRG behind `prefix`.
  TScreenExportOptions options;
  // The format alone selects viewer or picture, whatever the part is; CheckScreenOptions is what
  // refuses screen-colors for them.
  if (to == TOutputFormat::Viewer)
    options.Part = TScreenExportPart::Viewer;
  else if (to == TOutputFormat::PNG || to == TOutputFormat::BMP)
    options.Part = TScreenExportPart::Picture;
  else
    options.Part = part == TScreenPart::Screen ? TScreenExportPart::Codes
                                               : TScreenExportPart::Colors;
  options.Png = to == TOutputFormat::PNG;
  options.Border = o.Border;
  // P00 shares efPRG with PRG; only the prefix put in front below tells the two files apart.
  options.Format = IsSourceFormat(to) ? ExportFormatOf(to) : to == TOutputFormat::Raw ? efRaw
                                                                                      : efPRG;
  options.StartAddress = startAddress;
  options.LabelPrefix = o.LabelPrefix.value_or("");
  options.Segment = o.Segment.value_or(kDefaultSourceSegment);
  std::vector<uint8_t> bytes = options.Part == TScreenExportPart::Codes ||
                                       options.Part == TScreenExportPart::Colors
                                   ? prefix
                                   : std::vector<uint8_t>{};
  const std::vector<uint8_t> file = BuildScreenExport(doc, options, outName);
  bytes.insert(bytes.end(), file.begin(), file.end());
  return bytes;
}
