#pragma once
// Each character's material: a number 0..15 that game code reads beside the character (solid,
// ladder, water, ...), as CharPad projects keep it. The document holds one per character
// (TCharsetDocument::Materials); the native file keeps them in the part "MATL" (256 bytes, one a
// character in character order), written only when some character has a material other than 0,
// so a document without materials saves byte for byte as before.

#include <optional>

#include "document/CharsetDocument.h"

inline constexpr char kMaterialsPartTag[] = "MATL";
inline constexpr int kMaterialCount = 16;

// True when some character's material is not 0.
bool HasMaterials(const TCharsetDocument& doc);
// The part to write for the document's materials; none when every one is 0.
std::optional<TCharsetFilePart> MaterialsPart(const TCharsetDocument& doc);
// Throws ECharsetFileException for a part that is not 256 values of 0..15.
void CheckMaterialsPart(const TCharsetFilePart& part);
// The materials of a checked part into the document; all 0 when there is no part.
void ApplyMaterialsPart(const TCharsetFilePart* part, TCharsetDocument& doc);
