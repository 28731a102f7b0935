#pragma once
// Turns fuzz bytes into a PNG file that gets past libpng's checksums: the signature first, then
// the bytes as chunks (length, type, data) with each chunk's CRC computed and put in place, so
// that mutations reach the decoder instead of stopping at the first checksum. A chunk whose
// length runs past the end is left as it is, cut short.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> FixedUpPng(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out = {137, 'P', 'N', 'G', 13, 10, 26, 10};
  size_t at = 0;
  // Seeds are whole PNG files; their own signature is not repeated.
  if (size >= 8 && std::equal(out.begin(), out.end(), data)) at = 8;
  out.insert(out.end(), data + at, data + size);
  for (size_t chunk = 8; chunk + 12 <= out.size();) {
    const uint64_t length = uint64_t(out[chunk]) << 24 | uint64_t(out[chunk + 1]) << 16 |
                            uint64_t(out[chunk + 2]) << 8 | out[chunk + 3];
    if (length > out.size() - chunk - 12) break;
    const size_t crcAt = chunk + 8 + size_t(length);
    const uint32_t crc = uint32_t(crc32(0L, &out[chunk + 4], uInt(length + 4)));
    for (int i = 0; i < 4; ++i) out[crcAt + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    chunk = crcAt + 4;
  }
  return out;
}
