/*
 * Keeps named byte streams in hash buckets, each a linked chain that owns its nodes, and turns
 * them into one flat sequence and back. Select looks a key up and hands the result to the virtual
 * SelectNode, where the writer adds a missing node and the reader throws. Loading adds nodes until
 * the end tag and empties the container again if anything fails. Current is a bare pointer into a
 * chain, so code that frees nodes must reset it.
 */
#include "document/CompoundStream.h"

TCompoundStream::TCompoundStream() = default;

TCompoundStream::~TCompoundStream() {
  // Chains are unlinked one node at a time so a long chain cannot exhaust the stack.
  for (auto& head : Buckets)
    while (head) head = std::move(head->Next);
}

size_t TCompoundStream::NodeSize(const TCompoundStreamNode& node) const {
  return node.Stream.Size();
}

void TCompoundStream::Clear() {
  for (auto& head : Buckets)
    while (head) head = std::move(head->Next);
  Current = nullptr;
}

void TCompoundStream::SelectNode(TCompoundStreamNode* node, const std::string&) { Current = node; }

// Adds up the bytes, so keys with the same letters share a bucket: "ab" and "ba" both give 195 %
// 147 = 48. Output order follows this value, so changing the sum changes the saved bytes.
int TCompoundStream::HashKey(const std::string& key) {
  unsigned sum = 0;
  for (unsigned char c : key) sum += c;
  return static_cast<int>(sum % kBuckets);
}

TCompoundStreamNode* TCompoundStream::AddNode(const std::string& key) {
  // Walks to the empty link that ends the chain, which keeps insertion order. Duplicates are not
  // checked, so callers try FindNode first.
  std::unique_ptr<TCompoundStreamNode>* link = &Buckets[HashKey(key)];
  while (*link) link = &(*link)->Next;
  *link = std::make_unique<TCompoundStreamNode>(key);
  return link->get();
}

TCompoundStreamNode* TCompoundStream::FindNode(const std::string& key) const {
  for (TCompoundStreamNode* n = Buckets[HashKey(key)].get(); n; n = n->Next.get())
    if (n->Key == key) return n;
  return nullptr;
}

size_t TCompoundStream::NodeCount() const {
  size_t count = 0;
  ForEachNode([&](const TCompoundStreamNode&) { ++count; });
  return count;
}

size_t TCompoundWriter::NodeSize(const TCompoundStreamNode& node) const {
  // The 6 is the tag, the key length byte and four size bytes.
  return node.Stream.Size() + node.Key.size() + 6;
}

void TCompoundWriter::SelectNode(TCompoundStreamNode* node, const std::string& key) {
  TCompoundStream::SelectNode(node ? node : AddNode(key), key);
}

void TCompoundWriter::WriteNode(const TCompoundStreamNode& node, TMemoryStream& out) const {
  const uint8_t keyLength = static_cast<uint8_t>(node.Key.size() % 256);
  out.Write(&NodeTag, 1);
  out.Write(&keyLength, 1);
  out.Write(node.Key.data(), keyLength);
  const auto size = static_cast<uint32_t>(node.Stream.Size());
  const uint8_t sizeBytes[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16),
                                uint8_t(size >> 24)};
  out.Write(sizeBytes, 4);
  out.Write(node.Stream.Data().data(), node.Stream.Size());
}

void TCompoundWriter::SaveToStream(TMemoryStream& out) const {
  const uint8_t magic[2] = {uint8_t(Magic), uint8_t(Magic >> 8)};
  out.Write(magic, 2);
  ForEachNode([&](const TCompoundStreamNode& node) { WriteNode(node, out); });
  out.Write(&EndTag, 1);
}

void TCompoundReader::SelectNode(TCompoundStreamNode* node, const std::string& key) {
  // Throwing before the base call leaves the earlier selection in place.
  if (!node) throw ECompoundReaderInvalidKey("Key '" + key + "' doesn't exist");
  TCompoundStream::SelectNode(node, key);
}

void TCompoundReader::LoadFromStream(TMemoryStream& in) {
  Clear();
  const size_t start = in.Position();
  try {
    ReadHeader(in);
    while (ReadNode(in)) {
    }
  } catch (...) {
    in.Seek(start);
    Clear();
    throw;
  }
}

void TCompoundReader::ReadHeader(TMemoryStream& in) {
  uint8_t magic[2];
  if (in.Read(magic, 2) != 2 || magic[0] != uint8_t(Magic) || magic[1] != uint8_t(Magic >> 8))
    throw ECompoundReader("Not a valid compound stream");
}

bool TCompoundReader::ReadNode(TMemoryStream& in) {
  uint8_t tag;
  if (in.Read(&tag, 1) != 1 || (tag != NodeTag && tag != EndTag))
    throw ECompoundReader("Corrupted compound stream");
  if (tag == EndTag) return false;

  uint8_t keyLength;
  in.ReadBuffer(&keyLength, 1);
  std::string key(keyLength, '\0');
  in.ReadBuffer(key.data(), keyLength);
  uint8_t sizeBytes[4];
  in.ReadBuffer(sizeBytes, 4);
  const uint32_t size = uint32_t(sizeBytes[0]) | uint32_t(sizeBytes[1]) << 8 |
                        uint32_t(sizeBytes[2]) << 16 | uint32_t(sizeBytes[3]) << 24;
  // Checked before copying, so a false size cannot cause a huge allocation.
  if (size > in.Remaining()) throw EStreamReadError();

  // A repeated key reuses its node; FindNode would never reach a second one.
  TCompoundStreamNode* node = FindNode(key);
  if (!node) node = AddNode(key);
  node->Stream.CopyFrom(in, size);
  // Rewound so that the first read after Select starts at the payload's beginning.
  node->Stream.Seek(0);
  return true;
}
