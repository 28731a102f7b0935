/*
 * Reduces Qt text to one byte per code point, so the overload taking a std::string can do the
 * rest.
 */
#include "clipboard/qt/CopyText.h"

#include <QList>

std::string TextToLatin1(const QString& text) {
  std::string out;
  for (const char32_t c : text.toUcs4()) out += c <= 0xFF ? static_cast<char>(c) : '?';
  return out;
}

void CopyTextToClipboard(TC64CharSetClipBoard& clipboard, const TCharsetDocument* doc,
                         const QString& text) {
  CopyTextToClipboard(clipboard, doc, TextToLatin1(text));
}
