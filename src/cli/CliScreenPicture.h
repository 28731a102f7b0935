#pragma once
// glyphorix-cli's pictures as a set plus a screen (--screen-picture, onto a set with --charset)
// and the merging of characters drawn alike (--remove-duplicates).

#include <cstdio>
#include <functional>
#include <string>

#include "cli/CliOptions.h"
#include "document/CharsetDocument.h"

// Loads a set file (any input the command line reads) into a document, as IN is loaded.
using TSetLoader = std::function<void(TCharsetDocument&, const std::string&)>;

// Throws ECliUsage for --charset or --allow-merge without --screen-picture, and for the input
// options that mean nothing to a screen picture.
void CheckScreenPictureOptions(const TCliOptions& o);

// IN, a PNG or BMP picture, as a set and a screen (or only a screen, onto --charset's set); the
// report goes to err, a line each. Returns the picture's format. Throws ECliUsage for a picture
// that cannot be a screen, and std::runtime_error when characters would have to be merged and
// --allow-merge is not given (the report says what merging would change).
TInputFormat LoadScreenPicture(TCharsetDocument& doc, const std::string& fileName,
                               const TCliOptions& o, const TSetLoader& loadSet, FILE* err);

// --remove-duplicates: merges the characters drawn alike and says how many on err. Throws
// ECliUsage when the document has no screen.
void RemoveDuplicatesOption(TCharsetDocument& doc, const std::string& fileName,
                            const TCliOptions& o, FILE* err);
