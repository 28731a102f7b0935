/*
 * Turns a document's screen into the bytes of one file and writes them. Viewer and picture exports
 * return from inside the switch in BuildScreenExport, while codes and colors leave it to share the
 * path below, where the same cell bytes become source text, a PRG or raw data. ExportScreen has
 * the whole content built before writing starts, so a failed build leaves an existing file as it
 * was.
 */
#include "transfer/ScreenExport.h"

#include <stdexcept>

#include "render/ScreenRender.h"
#include "transfer/BitmapFile.h"
#include "transfer/CtmParts.h"
#include "transfer/ScreenViewer.h"

std::vector<uint8_t> ScreenPartData(const TCharScreen& screen, bool colors) {
  std::vector<uint8_t> data;
  data.reserve(screen.Cells().size());
  // Only the low four bits of a color are kept, so 0x1E becomes 0x0E; codes go out unmasked.
  for (const TScreenCell& cell : screen.Cells())
    data.push_back(colors ? uint8_t(cell.Color & 15) : cell.Code);
  return data;
}

// Dereferences doc.Screen without a check, so callers must make sure there is one, as
// BuildScreenExport does.
TRgbImage ScreenPicture(const TCharsetDocument& doc, bool border) {
  const TIndexImage indices =
      RenderScreen(doc.PackCharset(), *doc.Screen, ScreenLookOf(doc.Settings()), border);
  TRgbImage picture(indices.Width, indices.Height);
  for (int y = 0; y < indices.Height; ++y)
    for (int x = 0; x < indices.Width; ++x) picture.Set(x, y, PaletteColor(indices.At(x, y)));
  return picture;
}

std::vector<uint8_t> BuildScreenExport(const TCharsetDocument& doc,
                                       const TScreenExportOptions& options,
                                       const std::string& fileName) {
  if (!doc.Screen) throw std::invalid_argument("the document has no screen");
  switch (options.Part) {
    case TScreenExportPart::Viewer: return BuildScreenViewer(doc);
    case TScreenExportPart::Picture: {
      const TRgbImage picture = ScreenPicture(doc, options.Border);
      return options.Png ? EncodePictureFile(picture, TPictureFormat::PNG, fileName)
                         : EncodeBitmapFile(picture, fileName);
    }
    case TScreenExportPart::Codes:
    case TScreenExportPart::Colors: break;
  }
  const bool colors = options.Part == TScreenExportPart::Colors;
  const std::vector<uint8_t> data = ScreenPartData(*doc.Screen, colors);
  if (IsSourceExport(options.Format)) {
    const std::string label = options.LabelPrefix + (colors ? "screencolors" : "screencodes");
    const std::string text = CtmPartSource(data, options.Format, label, options.Segment);
    return {text.begin(), text.end()};
  }
  std::vector<uint8_t> bytes;
  if (options.Format == efPRG) {
    // The load address goes low byte first: 0x0400 gives 00 04. Bits above the sixteenth are
    // dropped.
    bytes.push_back(uint8_t(options.StartAddress));
    bytes.push_back(uint8_t(options.StartAddress >> 8));
  }
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

void ExportScreen(const TCharsetDocument& doc, const std::string& fileName,
                  const TScreenExportOptions& options, const TWriteFn& write) {
  WriteFileAtomically(fileName, BuildScreenExport(doc, options, fileName), write);
}
