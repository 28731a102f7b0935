#pragma once
// A small keyed container: named byte streams ("nodes") written to and read back from one flat
// byte sequence. It carries the private clipboard format, so the reader treats its input as
// untrusted: every length is checked against what is really left before anything is allocated.
//
// Encoding: 2E 46, then per node 0x10, key length, key, 4-byte little-endian size, payload; then
// 0xFF. Nodes are written in bucket order (HashKey) and, within a bucket, in the order added.

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "document/MemoryStream.h"

class ECompoundStream : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A malformed sequence.
class ECompoundReader : public ECompoundStream {
 public:
  using ECompoundStream::ECompoundStream;
};
// A key that is not there.
class ECompoundReaderInvalidKey : public ECompoundReader {
 public:
  using ECompoundReader::ECompoundReader;
};

struct TCompoundStreamNode {
  explicit TCompoundStreamNode(std::string key) : Key(std::move(key)) {}
  std::string Key;
  std::unique_ptr<TCompoundStreamNode> Next;  // the next node in the same bucket
  TMemoryStream Stream;
};

class TCompoundStream {
 public:
  static constexpr int kBuckets = 147;

  TCompoundStream();
  virtual ~TCompoundStream();
  TCompoundStream(const TCompoundStream&) = delete;
  TCompoundStream& operator=(const TCompoundStream&) = delete;

  virtual size_t NodeSize(const TCompoundStreamNode& node) const;
  virtual void Clear();
  virtual void SelectNode(TCompoundStreamNode* node, const std::string& key);

  static int HashKey(const std::string& key);
  TCompoundStreamNode* AddNode(const std::string& key);
  TCompoundStreamNode* FindNode(const std::string& key) const;
  void Select(const std::string& key) { SelectNode(FindNode(key), key); }
  TMemoryStream* CurrentStream() const { return Current ? &Current->Stream : nullptr; }
  TCompoundStreamNode* CurrentNode() const { return Current; }
  // Number of nodes held, in every bucket.
  size_t NodeCount() const;

 protected:
  // Called for every node in output order.
  template <class F>
  void ForEachNode(F&& f) const {
    for (const auto& head : Buckets)
      for (TCompoundStreamNode* n = head.get(); n; n = n->Next.get()) f(*n);
  }

  uint8_t NodeTag = 0x10;
  uint8_t EndTag = 0xFF;
  uint16_t Magic = 0x462E;

 private:
  std::array<std::unique_ptr<TCompoundStreamNode>, kBuckets> Buckets;
  TCompoundStreamNode* Current = nullptr;
};

class TCompoundWriter : public TCompoundStream {
 public:
  // The size of the node's encoded record.
  size_t NodeSize(const TCompoundStreamNode& node) const override;
  // Adds a node for a key that is not there yet.
  void SelectNode(TCompoundStreamNode* node, const std::string& key) override;
  virtual void WriteNode(const TCompoundStreamNode& node, TMemoryStream& out) const;
  void SaveToStream(TMemoryStream& out) const;
};

class TCompoundReader : public TCompoundStream {
 public:
  // Throws ECompoundReaderInvalidKey for a key that is not there.
  void SelectNode(TCompoundStreamNode* node, const std::string& key) override;
  // Replaces the nodes with those of the sequence at the stream's position. On any failure the
  // reader is left empty and the stream back where it was, and the error passes on.
  virtual void LoadFromStream(TMemoryStream& in);

 private:
  void ReadHeader(TMemoryStream& in);
  bool ReadNode(TMemoryStream& in);
};
