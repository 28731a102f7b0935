#include "transfer/SourceExport.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// What differs between the languages; the layout of the lines is the same for all.
struct TSyntax {
  const char* Comment;      // starts a comment to the end of the line
  const char* CommentEnd;   // ends one ("" for line comments)
  const char* LabelSuffix;  // after a label on its own line
  const char* Data;         // the byte directive, before the first byte of a line
  const char* Hex;          // before each byte's two hex digits
};

TSyntax SyntaxOf(int format) {
  switch (format) {
    case efKickAss:
      return {"//", "", ":", ".byte ", "$"};
    case efCa65:
      return {";", "", ":", ".byte ", "$"};
    case ef64tass:
      return {";", "", "", ".byte ", "$"};
    case efC:
      return {"/*", " */", "", "", "0x"};
    default:
      return {";", "", "", "!byte ", "$"};
  }
}

std::string Hex2(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x", value & 0xFF);
  return text;
}

// The comment of the 8 bytes of `block` from `first` on: which character, screen position or
// pixel rows they are.
std::string LineNote(const TExportBlock& block, size_t first, const char* hex) {
  const int at = int(first);
  const std::string label = block.Label;
  if (label == "charset") return "char " + std::string(hex) + Hex2(at / 8);
  if (label == "screen") return "chars " + std::string(hex) + Hex2(at) + "-" + hex + Hex2(at + 7);
  if (label == "colors")
    return "row " + std::to_string(at / kCellColumns) + ", columns " +
           std::to_string(at % kCellColumns) + "-" + std::to_string(at % kCellColumns + 7);
  // Line colors: 64 pixel rows of $D021, then of $D022, then of $D023.
  static const char* const registers[] = {"d021", "d022", "d023"};
  const int slot = at / kDisplayHeight;
  return std::string(hex) + registers[slot % kLineColorSlots] + ", pixel rows " +
         std::to_string(at % kDisplayHeight) + "-" + std::to_string(at % kDisplayHeight + 7);
}

// What each block holds, for the header.
std::string BlockNote(const TExportBlock& block, const TExportOptions& options,
                      const TCharsetDocument& doc, const char* hex) {
  const std::string label = block.Label;
  const std::string size = std::to_string(block.Bytes.size()) + " bytes";
  if (label == "charset")
    return options.Normalize
               ? size + ", normalized: " + std::to_string(NormalizeCharset(doc).Count) +
                     " distinct characters first, the rest 0"
               : size + ", 8 for each character code";
  if (label == "screen") return size + ", the screen code of each character code";
  if (label == "colors") return size + " of color RAM, row by row";
  if (label == "tiles")
    return size + ", " + std::to_string(doc.Tiles->Width) + " x " +
           std::to_string(doc.Tiles->Height) + " character codes for each tile, row by row";
  return size + ", " + hex + "d021, " + hex + "d022, then " + hex + "d023 for each pixel row";
}

}  // namespace

std::string BuildSourceExport(const TCharsetDocument& doc, const TExportOptions& options) {
  const TSyntax syntax = SyntaxOf(options.Format);
  const bool c = options.Format == efC;
  const bool ca65 = options.Format == efCa65;
  const std::vector<TExportBlock> blocks = BuildExportBlocks(doc, options);
  std::string out;
  auto comment = [&](const std::string& text) {
    out += syntax.Comment;
    if (!text.empty()) out += " " + text;
    out += syntax.CommentEnd;
    out += "\n";
  };

  static const char* const viewModes[] = {"1x1", "1x2", "2x1", "2x2"};
  const char* hex = syntax.Hex;
  comment("Glyphorix character set");
  comment(std::string("mode: ") + (doc.Multicolor ? "multicolor" : "hires") +
          (doc.LineBasedColor ? ", line-based color" : ""));
  comment("slot colors: background (" + std::string(hex) + "d021) " +
          std::to_string(doc.GlobalBackgroundColor) + ", " + hex + "d022 " +
          std::to_string(doc.GlobalColor1) + ", " + hex + "d023 " +
          std::to_string(doc.GlobalColor2) + ", paint " + std::to_string(doc.PaintColor));
  comment(std::string("view mode: ") + viewModes[doc.ViewMode() & 3]);
  for (const TExportBlock& block : blocks)
    comment(std::string(block.Label) + ": " + BlockNote(block, options, doc, hex));
  out += "\n";

  auto labelOf = [&](const TExportBlock& block) { return options.LabelPrefix + block.Label; };
  if (ca65) {
    // Each label also under the name cc65 gives a C identifier ("_" in front), so C code can
    // declare the arrays extern and link against this module.
    out += ".export ";
    for (size_t b = 0; b < blocks.size(); ++b)
      out += (b ? ", " : "") + labelOf(blocks[b]) + ", _" + labelOf(blocks[b]);
    out += "\n.segment \"" + options.Segment + "\"\n\n";
  }

  for (size_t b = 0; b < blocks.size(); ++b) {
    const TExportBlock& block = blocks[b];
    if (b) out += "\n";
    if (c)
      out += "const unsigned char " + labelOf(block) + "[" + std::to_string(block.Bytes.size()) +
             "] = {\n";
    else
      out += labelOf(block) + syntax.LabelSuffix + "\n";
    if (ca65) out += "_" + labelOf(block) + syntax.LabelSuffix + "\n";
    for (size_t first = 0; first < block.Bytes.size(); first += 8) {
      out += "  ";
      out += syntax.Data;
      for (size_t k = first; k < first + 8 && k < block.Bytes.size(); ++k) {
        if (k != first) out += ", ";
        out += hex + Hex2(block.Bytes[k]);
      }
      // C keeps the comma after every byte, the last one of the array too.
      out += c ? ", " : "  ";
      comment(LineNote(block, first, hex));
    }
    if (c) out += "};\n";
  }
  return out;
}
