#include "cli/CliScreen.h"

#include "render/ScreenRender.h"
#include "transfer/BitmapFile.h"
#include "transfer/CtmParts.h"
#include "transfer/ScreenViewer.h"

namespace {

const char* PartName(TScreenPart part) {
  return part == TScreenPart::Screen ? "screen" : "screen-colors";
}

TRgbImage ScreenPicture(const TCharsetDocument& doc, bool border) {
  const TIndexImage indices =
      RenderScreen(doc.PackCharset(), *doc.Screen, ScreenLookOf(doc.Settings()), border);
  TRgbImage picture(indices.Width, indices.Height);
  for (int y = 0; y < indices.Height; ++y)
    for (int x = 0; x < indices.Width; ++x) picture.Set(x, y, PaletteColor(indices.At(x, y)));
  return picture;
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
  if (o.Border && !(o.ScreenPart == TScreenPart::Screen && picture))
    throw ECliUsage("--border applies only to png and bmp output of --part screen");
  if (!o.ScreenPart) return;
  const bool data = to == TOutputFormat::Raw || to == TOutputFormat::PRG ||
                    to == TOutputFormat::P00 || IsSourceFormat(to);
  const bool screen = *o.ScreenPart == TScreenPart::Screen;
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
  if (to == TOutputFormat::Viewer) return BuildScreenViewer(doc);
  if (to == TOutputFormat::PNG)
    return EncodePictureFile(ScreenPicture(doc, o.Border), TPictureFormat::PNG, outName);
  if (to == TOutputFormat::BMP) return EncodeBitmapFile(ScreenPicture(doc, o.Border), outName);
  std::vector<uint8_t> data;
  data.reserve(doc.Screen->Cells().size());
  for (const TScreenCell& cell : doc.Screen->Cells())
    data.push_back(part == TScreenPart::Screen ? cell.Code : cell.Color & 15);
  if (IsSourceFormat(to)) {
    const std::string label =
        o.LabelPrefix.value_or("") + (part == TScreenPart::Screen ? "screencodes" : "screencolors");
    const std::string text =
        CtmPartSource(data, ExportFormatOf(to), label, o.Segment.value_or(kDefaultSourceSegment));
    return {text.begin(), text.end()};
  }
  std::vector<uint8_t> bytes = prefix;
  if (to == TOutputFormat::PRG || to == TOutputFormat::P00) {
    bytes.push_back(uint8_t(startAddress));
    bytes.push_back(uint8_t(startAddress >> 8));
  }
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}
