#pragma once
// The text of the preferences file, read and written by the program itself instead of by Qt's
// ini format. Qt's reader turns values such as "@Variant(...)" or "@ByteArray(...)" into
// deserialised objects, and a length inside one can make it allocate gigabytes; the preferences
// only ever hold text, so this reader yields text and nothing else.
//
// The syntax is the one Qt writes, so files of earlier runs read as before and Qt reads what this
// writes: "[Section]" lines (names escaped as %XX or %UXXXX, "\" for "/", [General] for keys
// without a section), "key=value" lines, values with C escapes (\n, \t, \xHH, \ooo, \", \\, a
// backslash at the end of a line continuing it), double-quoted stretches, ";" starting a comment
// outside quotes, "@@" for a text that starts with "@" and "@String(...)" for one holding a NUL
// character. A value that is a list (an unquoted ",") or begins with any other "@" (a serialised
// Qt object: "@Variant(", "@ByteArray(", "@Rect(" ...) is not text: it is left out, so the setting
// keeps its default.

#include <QByteArray>
#include <QSettings>
#include <QString>

class QIODevice;

// The largest preferences file that is read: a few hundred KB. The program's own file is a few
// KB; with the folder and the copy text at the 65536 characters the store takes back, written at
// up to 4 bytes each (an escape or a UTF-8 sequence), it is 512 KB and some. Anything larger is
// not the program's and is neither read nor written back.
inline constexpr qint64 kMaxPreferenceFileBytes = 768 * 1024;

// The settings a file's text holds, as full keys ("Forms/Main/Left") with QString values.
QSettings::SettingsMap ParsePreferenceIni(const QByteArray& text);
// The file's text for the settings, sections and keys sorted; every value written as text.
QByteArray PreferenceIniText(const QSettings::SettingsMap& settings);

// The QSettings format of the preferences: files named *.conf, read and written by the two
// functions above, keys case-sensitive. A file larger than kMaxPreferenceFileBytes fails to read
// (the store's status is then QSettings::FormatError). Registered on first use.
QSettings::Format PreferenceFormat();
