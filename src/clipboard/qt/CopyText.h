#pragma once
// Copy Text to Clipboard for text typed into a Qt control.

#include <QString>
#include <string>

#include "clipboard/CopyText.h"

// The text as Latin-1 bytes: U+0000..U+00FF become that byte, every other character (one per code
// point, also outside the BMP) becomes "?".
std::string TextToLatin1(const QString& text);

// Lays the text out and puts it on the clipboard through the clipboard's system clipboard.
void CopyTextToClipboard(TC64CharSetClipBoard& clipboard, const TCharsetDocument* doc,
                         const QString& text);
