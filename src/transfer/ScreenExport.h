#pragma once
// Export of a document's screen, shared by the desktop's Export Screen dialog and the command
// line: the screen codes or the color RAM (W x H bytes each, row by row) as raw data, PRG or
// source, the screen's picture as PNG or BMP (with or without the border), or the screen viewer.

#include <cstdint>
#include <string>
#include <vector>

#include "document/CharsetDocument.h"
#include "document/FileIO.h"
#include "transfer/CharsetExport.h"
#include "transfer/RgbImage.h"

enum class TScreenExportPart { Codes, Colors, Picture, Viewer };

struct TScreenExportOptions {
  TScreenExportPart Part = TScreenExportPart::Codes;
  TExportFormat Format = efPRG;  // for the codes and the colors: PRG, raw data or a source format
  int StartAddress = 0x0400;     // PRG only
  std::string LabelPrefix;       // source only: before "screencodes" or "screencolors"
  std::string Segment = kDefaultSourceSegment;  // ca65 source only
  bool Png = true;                              // the picture: PNG, else BMP
  bool Border = false;                          // the picture with the border around it
};

// The W x H screen codes, or color RAM values (0..15), row by row.
std::vector<uint8_t> ScreenPartData(const TCharScreen& screen, bool colors);
// The screen as the C64 shows it, with the border when asked for.
TRgbImage ScreenPicture(const TCharsetDocument& doc, bool border);
// The file's bytes; `fileName` only names a picture in an error. Throws std::invalid_argument
// when the document has no screen.
std::vector<uint8_t> BuildScreenExport(const TCharsetDocument& doc,
                                       const TScreenExportOptions& options,
                                       const std::string& fileName);
// Writes it (temporary and rename). Throws EFileError on failure.
void ExportScreen(const TCharsetDocument& doc, const std::string& fileName,
                  const TScreenExportOptions& options, const TWriteFn& write = {});
