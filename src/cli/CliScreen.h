#pragma once
// glyphorix-cli's screen parts: what info says of a document's screen, and --part screen or
// screen-colors as raw data, PRG, P00, source, a picture or the screen viewer.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "document/CharsetDocument.h"

// "screen: W x H" or "screen: none".
void PrintScreen(const TCharsetDocument& doc, FILE* out);

// Throws ECliUsage when --part screen or screen-colors meets a format the part cannot take or
// an option that does not apply, or --border stands without a screen picture.
void CheckScreenOptions(const TCliOptions& o, TOutputFormat to);

// The part in the format: the W x H screen codes or color RAM values row by row (raw; PRG and
// P00 with the load address, `prefix` before; source under the label "screencodes" or
// "screencolors"), the screen's picture (PNG, BMP) or the screen viewer. Throws ECliUsage when
// the document has no screen.
std::vector<uint8_t> ScreenPartBytes(const TCharsetDocument& doc, const TCliOptions& o,
                                     TOutputFormat to, int startAddress,
                                     const std::vector<uint8_t>& prefix,
                                     const std::string& inputName, const std::string& outName);
