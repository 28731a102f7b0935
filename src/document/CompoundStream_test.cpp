/*
 * Writes keyed streams with the writer, reads them back with the reader, and compares the exact
 * bytes, the record order and the errors. Save, Put and Get wrap the select-then-transfer steps
 * that the tests share. The later tests feed in malformed, cut and randomly altered sequences,
 * where a failed load must leave the reader empty and the input at its starting position.
 */
#include "document/CompoundStream.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Save(const TCompoundWriter& writer) {
  TMemoryStream out;
  writer.SaveToStream(out);
  return out.Data();
}

// Selecting creates the node when the key is new. Writing goes on from the stream's position, so a
// second Put to the same key appends.
void Put(TCompoundWriter& writer, const std::string& key, const Bytes& payload) {
  writer.Select(key);
  writer.CurrentStream()->Write(payload.data(), payload.size());
}

// Reads from the stream's current position, which loading sets to 0 and Select does not touch. It
// therefore works once per load for a key with data; a second call would start at the end and
// fail.
Bytes Get(TCompoundReader& reader, const std::string& key) {
  reader.Select(key);
  Bytes out(reader.CurrentStream()->Size());
  reader.CurrentStream()->ReadBuffer(out.data(), out.size());
  return out;
}

TEST(CompoundStream, WorkedExampleAndEmptyWriter) {
  TCompoundWriter writer;
  EXPECT_EQ(Save(writer), (Bytes{0x2E, 0x46, 0xFF}));
  Put(writer, "a", {1, 2});
  EXPECT_EQ(TCompoundStream::HashKey("a"), 97);
  // Tag 1, key length 1, key 1, size 4 and payload 2 make 9.
  EXPECT_EQ(writer.NodeSize(*writer.FindNode("a")), 9u);
  EXPECT_EQ(Save(writer), (Bytes{0x2E, 0x46, 0x10, 0x01, 0x61, 0x02, 0, 0, 0, 0x01, 0x02, 0xFF}));
}

TEST(CompoundStream, RecordsFollowBucketsThenInsertionOrder) {
  EXPECT_EQ(TCompoundStream::HashKey("size"), 2);
  EXPECT_EQ(TCompoundStream::HashKey("cells"), 90);
  EXPECT_EQ(TCompoundStream::HashKey("bits"), 140);
  TCompoundWriter writer;
  Put(writer, "bits", {3});
  Put(writer, "ba", {2});
  Put(writer, "ab", {1});  // same bucket as "ba", added later
  Put(writer, "size", {4});
  Put(writer, "cells", {5});
  Put(writer, "Size", {6});  // a different key
  TMemoryStream out;
  writer.SaveToStream(out);
  // Saving leaves the position at the end, so the stream must be rewound before it is loaded.
  out.Seek(0);
  TCompoundReader reader;
  reader.LoadFromStream(out);
  EXPECT_EQ(reader.NodeCount(), 6u);
  EXPECT_EQ(Get(reader, "Size"), Bytes{6});
  EXPECT_EQ(Get(reader, "size"), Bytes{4});

  // Key order in the sequence.
  std::vector<std::string> order;
  const Bytes& b = out.Data();
  // Starts after the two magic bytes and hops from record to record until the end tag. "size" at 2
  // takes 2 + 4 + 4 + 1 = 11 bytes, so the next record is at 13. One size byte is enough here
  // because each payload is a single byte.
  for (size_t i = 2; b[i] == 0x10;) {
    const size_t len = b[i + 1];
    order.emplace_back(b.begin() + long(i) + 2, b.begin() + long(i + 2 + len));
    const size_t size = b[i + 2 + len];
    i += 2 + len + 4 + size;
  }
  const int ba = TCompoundStream::HashKey("ba");
  // The expected order needs "ba" and "ab" between "size" in bucket 2 and "cells" in bucket 90;
  // their bucket is 48.
  ASSERT_GT(ba, 2);
  ASSERT_LT(ba, 90);
  EXPECT_EQ(TCompoundStream::HashKey("Size"), 117);
  EXPECT_EQ(order, (std::vector<std::string>{"size", "ba", "ab", "cells", "Size", "bits"}));
}

TEST(CompoundStream, WriterSelectReusesNodeAndContinuesAtItsPosition) {
  TCompoundWriter writer;
  Put(writer, "k", {1, 2});
  Put(writer, "k", {3});
  EXPECT_EQ(writer.NodeCount(), 1u);
  EXPECT_EQ(writer.FindNode("k")->Stream.Data(), (Bytes{1, 2, 3}));
}

TEST(CompoundStream, EmptyNodesRoundTripAndTheRestFollows) {
  TCompoundWriter writer;
  // Selecting without writing is enough to create an empty node.
  writer.Select("e");
  Put(writer, "z", {9, 8, 7});
  TMemoryStream in(Save(writer));
  TCompoundReader reader;
  reader.LoadFromStream(in);
  EXPECT_EQ(Get(reader, "e"), Bytes{});
  EXPECT_EQ(Get(reader, "z"), (Bytes{9, 8, 7}));
}

TEST(CompoundStream, ReaderSelectOfAMissingKeyKeepsTheCurrentNode) {
  TCompoundWriter writer;
  Put(writer, "here", {1});
  TMemoryStream in(Save(writer));
  TCompoundReader reader;
  reader.LoadFromStream(in);
  reader.Select("here");
  TCompoundStreamNode* current = reader.CurrentNode();
  try {
    reader.Select("gone");
    FAIL();
  } catch (const ECompoundReaderInvalidKey& e) {
    EXPECT_STREQ(e.what(), "Key 'gone' doesn't exist");
  }
  EXPECT_EQ(reader.CurrentNode(), current);

  TMemoryStream empty(Bytes{0x2E, 0x46, 0xFF});
  reader.LoadFromStream(empty);  // discards what it held
  EXPECT_EQ(reader.NodeCount(), 0u);
  EXPECT_THROW(reader.Select("here"), ECompoundReaderInvalidKey);
}

struct BadSequence {
  const char* name;
  Bytes bytes;
  const char* message;
};

TEST(CompoundStream, MalformedSequencesFailAndLeaveReaderEmptyAndInputRewound) {
  const BadSequence cases[] = {
      {"no magic", {0x2E, 0x47, 0xFF}, "Not a valid compound stream"},
      {"one byte", {0x2E}, "Not a valid compound stream"},
      {"nothing", {}, "Not a valid compound stream"},
      {"no end tag", {0x2E, 0x46}, "Corrupted compound stream"},
      {"bad tag", {0x2E, 0x46, 0x11}, "Corrupted compound stream"},
      {"garbage after node", {0x2E, 0x46, 0x10, 1, 'a', 0, 0, 0, 0, 0x00}, "Corrupted compound stream"},
      {"ends in key", {0x2E, 0x46, 0x10, 5, 'a', 'b'}, "Stream read error"},
      {"ends in size", {0x2E, 0x46, 0x10, 1, 'a', 1, 0}, "Stream read error"},
      {"ends in payload", {0x2E, 0x46, 0x10, 1, 'a', 3, 0, 0, 0, 1, 2}, "Stream read error"},
      // A claimed size of 4 GiB must fail before anything of that size is allocated.
      {"huge size", {0x2E, 0x46, 0x10, 1, 'a', 0xFF, 0xFF, 0xFF, 0xFF, 1, 0xFF}, "Stream read error"},
  };
  for (const auto& c : cases) {
    // With a prefix, going back to where loading began differs from going back to 0.
    Bytes bytes = {0xAA, 0xBB};  // loading starts past a prefix
    bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
    TMemoryStream in(bytes);
    in.Seek(2);
    TCompoundReader reader;
    TMemoryStream good(Bytes{0x2E, 0x46, 0x10, 1, 'q', 0, 0, 0, 0, 0xFF});
    reader.LoadFromStream(good);
    // The reader holds and has selected a node beforehand, so the checks below show that a failed
    // load drops both.
    reader.Select("q");
    try {
      reader.LoadFromStream(in);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
    EXPECT_EQ(reader.NodeCount(), 0u) << c.name;
    EXPECT_EQ(reader.CurrentStream(), nullptr) << c.name;
    EXPECT_EQ(in.Position(), 2u) << c.name;
  }
}

TEST(CompoundStream, EveryTruncationAndRandomGarbleOfAValidSequenceIsHandled) {
  TCompoundWriter writer;
  Put(writer, "size", Bytes(8, 1));
  // 264 and 300 do not fit in one byte, so the size field's second byte is in use too.
  Put(writer, "cells", Bytes(264, 2));
  Put(writer, "bits", Bytes(300, 3));
  const Bytes good = Save(writer);
  for (size_t n = 0; n < good.size(); ++n) {
    TMemoryStream in(Bytes(good.begin(), good.begin() + long(n)));
    TCompoundReader reader;
    // Every cut loses at least the end tag, so none of them may load.
    EXPECT_THROW(reader.LoadFromStream(in), std::exception) << "cut at " << n;
    EXPECT_EQ(reader.NodeCount(), 0u);
  }
  // The fixed seed makes each run repeat the same 2000 rounds.
  std::mt19937 random(1234);
  for (int round = 0; round < 2000; ++round) {
    Bytes bytes = good;
    // The changes may hit only payload bytes, or put back the same value, so the result can still
    // be valid and both outcomes are accepted below.
    for (int k = 0; k < 3; ++k) bytes[random() % bytes.size()] = uint8_t(random());
    TMemoryStream in(bytes);
    TCompoundReader reader;
    try {
      reader.LoadFromStream(in);
      size_t total = 0;  // what was accepted fits in what was given
      for (const char* key : {"size", "cells", "bits"})
        if (TCompoundStreamNode* node = reader.FindNode(key)) total += node->Stream.Size();
      EXPECT_LE(total, bytes.size());
    } catch (const std::exception&) {
      EXPECT_EQ(reader.NodeCount(), 0u);
      EXPECT_EQ(in.Position(), 0u);
    }
  }
}

}  // namespace
