/*
 * Moves bytes between caller buffers and a growing vector at one position shared by reads and
 * writes. Writes overwrite from that position and lengthen the vector only when they pass its end.
 */
#include "document/MemoryStream.h"

#include <algorithm>
#include <cstring>

size_t TMemoryStream::Read(void* buffer, size_t n) {
  const size_t count = std::min(n, Remaining());
  // An empty vector may have a null data pointer, which memcpy must not get.
  if (count) std::memcpy(buffer, Bytes.data() + Pos, count);
  Pos += count;
  return count;
}

void TMemoryStream::ReadBuffer(void* buffer, size_t n) {
  if (n > Remaining()) throw EStreamReadError();
  Read(buffer, n);
}

void TMemoryStream::Write(const void* buffer, size_t n) {
  if (n == 0) return;
  if (Pos + n > Bytes.size()) Bytes.resize(Pos + n);
  std::memcpy(Bytes.data() + Pos, buffer, n);
  Pos += n;
}

void TMemoryStream::CopyFrom(TMemoryStream& source, size_t n) {
  // Checked before anything grows, so a claimed size never allocates more than is really there.
  if (n > source.Remaining()) throw EStreamReadError();
  Write(source.Bytes.data() + source.Pos, n);
  source.Pos += n;
}
