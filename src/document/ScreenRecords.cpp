// The screen's part of the document's undo records.

#include "document/CharsetDocument.h"

void TCharsetDocument::StoreScreenRecord(int slot) {
  std::shared_ptr<const TCharScreen>& record = ScreenRecords[size_t(slot - 1)];
  if (!Screen) {
    record.reset();
    return;
  }
  // Most steps change pixels only: the copy the last record took is shared then.
  if (!LastScreenRecord || !(*LastScreenRecord == *Screen))
    LastScreenRecord = std::make_shared<const TCharScreen>(*Screen);
  record = LastScreenRecord;
}

void TCharsetDocument::RestoreScreenRecord(int slot) {
  const std::shared_ptr<const TCharScreen>& record = ScreenRecords[size_t(slot - 1)];
  if (!record) {
    Screen.reset();
    return;
  }
  if (!Screen || !(*Screen == *record)) Screen = std::make_unique<TCharScreen>(*record);
}
