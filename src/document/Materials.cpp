/*
 * Turns the document's material array into a file part and back. A part is made only when some
 * value is nonzero. Reading needs CheckMaterialsPart to run before ApplyMaterialsPart, which
 * copies the values without looking at their range.
 */
#include "document/Materials.h"

#include <algorithm>
#include <string>

#include "document/CharsetFile.h"

bool HasMaterials(const TCharsetDocument& doc) {
  return std::any_of(doc.Materials.begin(), doc.Materials.end(), [](uint8_t m) { return m != 0; });
}

std::optional<TCharsetFilePart> MaterialsPart(const TCharsetDocument& doc) {
  if (!HasMaterials(doc)) return std::nullopt;
  return TCharsetFilePart{kMaterialsPartTag,
                          std::vector<uint8_t>(doc.Materials.begin(), doc.Materials.end())};
}

void CheckMaterialsPart(const TCharsetFilePart& part) {
  if (part.Data.size() != std::tuple_size_v<TMaterials>)
    throw ECharsetFileException("The materials part holds " + std::to_string(part.Data.size()) +
                                " bytes instead of 256");
  // Stops at the first value of 16 or more, so the message names the lowest such character.
  for (size_t c = 0; c < part.Data.size(); ++c)
    if (part.Data[c] >= kMaterialCount)
      throw ECharsetFileException("The materials part gives character " + std::to_string(c) +
                                  " the material " + std::to_string(part.Data[c]) +
                                  " (materials are 0 to 15)");
}

void ApplyMaterialsPart(const TCharsetFilePart* part, TCharsetDocument& doc) {
  // Cleared first, so materials the document already held do not survive a load without a part.
  doc.Materials.fill(0);
  if (part && part->Data.size() == doc.Materials.size())
    std::copy(part->Data.begin(), part->Data.end(), doc.Materials.begin());
}
