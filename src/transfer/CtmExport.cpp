/*
 * Writes a document as a CharPad project file and turns a screen into the project's map.
 */
#include "transfer/CtmExport.h"

#include "transfer/CharPadImport.h"

void PutScreenMap(const TCharScreen& screen, TCtmProject& p) {
  p.MapWidth = screen.Width();
  p.MapHeight = screen.Height();
  // A map already in the project is replaced, not added to.
  p.Map.clear();
  p.Map.reserve(screen.Cells().size());
  for (const TScreenCell& cell : screen.Cells()) p.Map.push_back(cell.Code);
}

void ExportCharPadProject(const TCharsetDocument& doc, const std::string& fileName,
                          const TWriteFn& write) {
  WriteFileAtomically(fileName, WriteCtmVersion7(CtmProjectOfDocument(doc)), write);
}
