#pragma once
// What was read from the input, and the notes on standard error that say what of it was left out
// or made up: a conversion never drops or pads data without a word, yet still succeeds.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/CliOptions.h"
#include "document/CharsetFile.h"
#include "transfer/CharPadImport.h"

struct TPictureSize {
  int Width = 0;
  int Height = 0;
};

// What was read: the format, for a native file its header (for the version), for C64 file input
// the load address, how many bytes of the set the file held and how many it had after the header
// and the offset; a CharPad project's contents; a picture's size as its file gives it.
struct TLoaded {
  TInputFormat Format = TInputFormat::Raw;
  TC64CharsetFile Native;
  std::optional<int> LoadAddress;
  int64_t BytesRead = kCharsetSize;
  int64_t BytesAvailable = kCharsetSize;
  std::optional<TCharPadProject> CharPad;
  std::optional<TPictureSize> Picture;
};

// The width and height a BMP or PNG file's header gives, or nothing when it gives none (the
// picture reader has the last word on whether the file is good).
std::optional<TPictureSize> ReadPictureSize(const std::string& fileName);

// One line each, "glyphorix-cli: FILE: ...", for a C64 or raw input shorter or longer than a set,
// a CharPad project of more or fewer than 256 characters and a picture that is not 256 x 64.
void PrintInputNotes(const std::string& fileName, const TLoaded& loaded, FILE* err);
