#pragma once
// A seekable in-memory byte stream: the node streams of a compound stream and the flat sequence
// it is encoded into.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// Fewer bytes left than a read needs.
class EStreamReadError : public std::runtime_error {
 public:
  EStreamReadError() : std::runtime_error("Stream read error") {}
};

class TMemoryStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes) : Bytes(std::move(bytes)) {}

  // Reads up to n bytes, returning how many were read.
  size_t Read(void* buffer, size_t n);
  // Reads exactly n bytes or throws EStreamReadError, reading nothing.
  void ReadBuffer(void* buffer, size_t n);
  void Write(const void* buffer, size_t n);
  // Copies exactly n bytes from the source's position into this stream at its position.
  void CopyFrom(TMemoryStream& source, size_t n);

  size_t Position() const { return Pos; }
  // Any position up to the size; beyond it is clamped.
  void Seek(size_t position) { Pos = position < Bytes.size() ? position : Bytes.size(); }
  size_t Size() const { return Bytes.size(); }
  size_t Remaining() const { return Bytes.size() - Pos; }
  const std::vector<uint8_t>& Data() const { return Bytes; }
  void Clear() {
    Bytes.clear();
    Pos = 0;
  }

 private:
  std::vector<uint8_t> Bytes;
  size_t Pos = 0;
};
