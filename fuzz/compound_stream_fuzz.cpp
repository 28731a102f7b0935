// The compound stream reader on arbitrary bytes: it either refuses them, leaving itself empty and
// the input where it started, or holds nodes whose payloads fit inside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

#include "document/CompoundStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream in(std::vector<uint8_t>(data, data + size));
  TCompoundReader reader;
  try {
    reader.LoadFromStream(in);
  } catch (const std::exception&) {
    if (reader.NodeCount() != 0 || in.Position() != 0) std::abort();
    return 0;
  }
  for (const char* key : {"size", "bits", "cells"}) {
    try {
      reader.Select(key);
      if (reader.CurrentStream()->Size() > size) std::abort();
    } catch (const ECompoundReaderInvalidKey&) {
    }
  }
  return 0;
}
