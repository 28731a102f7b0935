/*
 * Tests materials by taking documents through the whole file encoder and decoder, and through the
 * undo snapshots. The file bytes are built or checked by hand, which pins the layout as well as
 * the round trip. Bad parts are appended to an otherwise valid file, so the part is the only
 * reason for Decode to throw.
 */
#include "document/Materials.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/CharsetFile.h"

namespace {

std::vector<uint8_t> Encoded(const TCharsetDocument& doc) {
  TC64CharsetFile file;
  file.CopyFrom(doc);
  return file.Encode();
}

TEST(Materials, KeptInTheNativeFileOnlyWhenSomeCharacterHasOne) {
  TCharsetDocument doc;
  doc.SetBit(5, 5, 1);
  const std::vector<uint8_t> plain = Encoded(doc);
  EXPECT_EQ(plain.size(), size_t(kCharsetFileSize)) << "no materials: no parts at all";

  // The first and last characters are set, so an offset of one at either end would show.
  doc.Materials[0] = 3;
  doc.Materials[255] = 15;
  const std::vector<uint8_t> bytes = Encoded(doc);
  // After the body come 4 bytes of "GXP1", 8 of tag and length, and one byte for each of 256
  // characters.
  ASSERT_EQ(bytes.size(), size_t(kCharsetFileSize) + 4 + 8 + 256);
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), bytes.begin())) << "the body is unchanged";
  // The length is little-endian: 0, 1, 0, 0 is 1 * 256.
  const std::vector<uint8_t> partHeader = {'G', 'X', 'P', '1', 'M', 'A', 'T', 'L', 0, 1, 0, 0};
  EXPECT_TRUE(std::equal(partHeader.begin(), partHeader.end(), bytes.begin() + kCharsetFileSize));
  EXPECT_EQ(bytes[kCharsetFileSize + 12], 3);
  EXPECT_EQ(bytes.back(), 15);

  TC64CharsetFile file;
  file.Decode(bytes.data(), bytes.size());
  TCharsetDocument loaded;
  loaded.Materials[7] = 9;  // a document's own materials give way to the file's
  file.ApplyTo(loaded);
  EXPECT_EQ(loaded.Materials, doc.Materials);
  EXPECT_TRUE(loaded.ForeignFileParts.empty()) << "a part this version reads is not foreign";
  EXPECT_EQ(Encoded(loaded), bytes);

  // The loaded document still holds materials here, so this load shows that they are cleared.
  TC64CharsetFile withoutParts;
  withoutParts.Decode(plain.data(), plain.size());
  withoutParts.ApplyTo(loaded);
  EXPECT_FALSE(HasMaterials(loaded)) << "a file without materials clears them";
}

TEST(Materials, BadPartsAreRefusedNamingTheFault) {
  TCharsetDocument doc;
  const std::vector<uint8_t> plain = Encoded(doc);
  std::vector<uint8_t> tooHigh(256, 0);
  // 16 is the lowest value refused.
  tooHigh[40] = 16;
  const struct {
    const char* name;
    std::vector<uint8_t> data;
    const char* message;
  } cases[] = {
      {"short", std::vector<uint8_t>(255, 1), "The materials part holds 255 bytes instead of 256"},
      {"long", std::vector<uint8_t>(257, 1), "The materials part holds 257 bytes instead of 256"},
      {"value 16", tooHigh,
       "The materials part gives character 40 the material 16 (materials are 0 to 15)"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = plain;
    const uint32_t n = uint32_t(c.data.size());
    // The length must match the data, or Decode could fail for another reason: 257 is written as
    // 1, 1, 0, 0.
    const std::vector<uint8_t> head = {
        'G', 'X', 'P', '1', 'M', 'A', 'T', 'L', uint8_t(n), uint8_t(n >> 8), 0, 0};
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.insert(bytes.end(), c.data.begin(), c.data.end());
    TC64CharsetFile file;
    try {
      file.Decode(bytes.data(), bytes.size());
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const ECharsetFileException& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
}

TEST(Materials, UndoSnapshotsBringThemBack) {
  TCharsetDocument doc;
  doc.Materials[10] = 4;
  doc.StoreSnapshot(1);
  doc.Materials[10] = 7;
  // Character 200 is 0 in snapshot 1, so restoring must also undo a material that was added later.
  doc.Materials[200] = 1;
  doc.StoreSnapshot(2);
  doc.RestoreSnapshot(1);
  EXPECT_EQ(doc.Materials[10], 4);
  EXPECT_EQ(doc.Materials[200], 0);
  doc.RestoreSnapshot(2);
  EXPECT_EQ(doc.Materials[10], 7);
  EXPECT_EQ(doc.Materials[200], 1);
}

}  // namespace
