#pragma once
// The document written as a CharPad project (version 7), for the desktop's export and the command
// line's --to ctm: what CtmProjectOfDocument makes of it, with the screen as the project's map.

#include <string>

#include "document/CharScreen.h"
#include "document/CharsetDocument.h"
#include "document/FileIO.h"
#include "transfer/CtmProject.h"

// The screen as a map of characters: its width, height and screen codes row by row (in ECM the
// bank bits stay in the code, as a CharPad ECM map holds them). Its color RAM has no place in the
// project: a map of characters takes each cell's color from its character.
void PutScreenMap(const TCharScreen& screen, TCtmProject& p);

// Writes WriteCtmVersion7(CtmProjectOfDocument(doc)) to the file (temporary and rename); throws
// EFileError on failure, leaving whatever was there before. Modified keeps its value: the
// project cannot hold everything the document does (each screen cell's own color, the line
// colors).
void ExportCharPadProject(const TCharsetDocument& doc, const std::string& fileName,
                          const TWriteFn& write = {});
