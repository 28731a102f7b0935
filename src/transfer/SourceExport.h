#pragma once
// The export's bytes as source text for a C64 assembler or a C compiler, to be included in a
// program's build instead of a binary file.

#include <string>

#include "document/CharsetDocument.h"
#include "transfer/CharsetExport.h"

// The source of options.Format (efAcme .. efC; any other format gives the raw data as ACME
// source): a header comment with the mode, the slot colors, the view mode and the blocks, then
// each block of BuildExportBlocks under its label, 8 bytes a line with a comment saying which
// character, row or pixel rows they belong to. The source holds exactly the bytes of the raw
// export with the same options and sets no origin, so the program including it decides where
// the data go: assembled on its own to a plain binary, it gives the raw export's bytes.
// - ACME: "!byte"; 64tass: ".byte"; both ";" comments and labels on their own line.
// Every label starts with options.LabelPrefix (empty: the labels above as they are).
// - ca65: ".segment" options.Segment, ".export" of every label and of its C name ("_label", a
//   second label at the same place, which cc65's C code reaches as "label"), "label:" and
//   ".byte".
// - KickAssembler: "label:", ".byte", "//" comments.
// - C: one "const unsigned char label[size]" array a block, "0x" bytes, "/* */" comments.
std::string BuildSourceExport(const TCharsetDocument& doc, const TExportOptions& options);
