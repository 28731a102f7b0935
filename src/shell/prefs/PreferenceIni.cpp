#include "shell/prefs/PreferenceIni.h"

#include <QIODevice>
#include <QList>
#include <QMap>
#include <optional>
#include <utility>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsHexDigit(char16_t c) {
  return c < 0x80 && HexDigit(char(c)) >= 0;
}

bool IsLineEnd(char c) {
  return c == '\n' || c == '\r';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The control characters written as a backslash and a letter.
constexpr std::pair<char, char16_t> kNamedEscapes[] = {{'a', u'\a'}, {'b', u'\b'}, {'f', u'\f'},
                                                       {'n', u'\n'}, {'r', u'\r'}, {'t', u'\t'},
                                                       {'v', u'\v'}};

char EscapeLetter(char16_t c) {
  for (const auto& [letter, character] : kNamedEscapes)
    if (c == character) return letter;
  return 0;
}

// The text of one file, walked byte by byte.
class TIniReader {
 public:
  explicit TIniReader(const QByteArray& text) : Text(text) {
    if (Text.startsWith("\xEF\xBB\xBF")) At = 3;  // a UTF-8 byte order mark
  }

  QSettings::SettingsMap Read() {
    QSettings::SettingsMap settings;
    QString section;
    while (SkipBlanksAndLineEnds()) {
      const char c = Text[At];
      if (c == '[') {
        section = SectionName();
      } else if (c == ';') {
        SkipToLineEnd();
      } else {
        ReadEntry(section, settings);
      }
    }
    return settings;
  }

 private:
  bool SkipBlanksAndLineEnds() {
    while (At < Text.size() && (IsBlank(Text[At]) || IsLineEnd(Text[At]))) ++At;
    return At < Text.size();
  }
  void SkipBlanks() {
    while (At < Text.size() && IsBlank(Text[At])) ++At;
  }
  void SkipToLineEnd() {
    while (At < Text.size() && !IsLineEnd(Text[At])) ++At;
  }

  // "[name]": the section the keys below belong to, "" for [General].
  QString SectionName() {
    const qsizetype start = ++At;
    SkipToLineEnd();
    QByteArray raw = Text.mid(start, At - start);
    const qsizetype close = raw.indexOf(']');
    if (close >= 0) raw.truncate(close);
    raw = raw.trimmed();
    // [General] holds the keys without a section; a group of that name is written [%General].
    if (raw.compare("general", Qt::CaseInsensitive) == 0) return {};
    if (raw.compare("%general", Qt::CaseInsensitive) == 0) return QString::fromLatin1(raw.mid(1));
    return UnescapedKey(raw);
  }

  // "key=value": the value goes in when it is text.
  void ReadEntry(const QString& section, QSettings::SettingsMap& settings) {
    const qsizetype start = At;
    while (At < Text.size() && Text[At] != '=' && !IsLineEnd(Text[At])) ++At;
    if (At == Text.size() || Text[At] != '=') return;  // no "=": not an entry
    const QByteArray rawKey = Text.mid(start, At - start).trimmed();
    ++At;
    const std::optional<QString> value = Value();
    if (rawKey.isEmpty() || !value) return;
    const QString key = UnescapedKey(rawKey);
    settings.insert(section.isEmpty() ? key : section + u'/' + key, *value);
  }

  // The value up to the end of its line: escapes, quotes and continued lines resolved. Nothing
  // when it is a list or a serialised object rather than text.
  std::optional<QString> Value() {
    QString value;
    bool inQuotes = false, quoted = false, list = false;
    qsizetype keep = 0;  // trailing blanks before this are not chopped
    SkipBlanks();
    while (At < Text.size() && !IsLineEnd(Text[At])) {
      const char c = Text[At];
      if (c == '\\') {
        Escape(value);
        keep = value.size();
      } else if (c == '"') {
        ++At;
        quoted = true;
        inQuotes = !inQuotes;
        if (!inQuotes) SkipBlanks();
        keep = value.size();
      } else if (c == ',' && !inQuotes) {
        ++At;
        list = true;
      } else if (c == ';' && !inQuotes) {
        SkipToLineEnd();  // a comment
      } else {
        // A run of plain bytes; its first may be a "," or ";" inside quotes.
        const qsizetype start = At++;
        while (At < Text.size() && !IsLineEnd(Text[At]) && Text[At] != '\\' && Text[At] != '"' &&
               Text[At] != ',' && Text[At] != ';')
          ++At;
        value += QString::fromUtf8(Text.constData() + start, At - start);
      }
    }
    if (!quoted) {
      qsizetype end = value.size();
      while (end > keep && (value[end - 1] == u' ' || value[end - 1] == u'\t')) --end;
      value.truncate(end);
    }
    if (list) return std::nullopt;
    if (!value.startsWith(u'@')) return value;
    if (value.startsWith(QLatin1String("@@"))) return value.mid(1);
    // Qt writes a text holding a NUL character so; it is still text.
    if (value.startsWith(QLatin1String("@String(")) && value.endsWith(u')'))
      return value.mid(8, value.size() - 9);
    return std::nullopt;
  }

  // One backslash escape, At on the backslash.
  void Escape(QString& value) {
    ++At;
    if (At == Text.size()) return;
    const char c = Text[At++];
    for (const auto& [letter, character] : kNamedEscapes)
      if (c == letter) {
        value += QChar(character);
        return;
      }
    switch (c) {
      case '"':
      case '?':
      case '\'':
      case '\\':
        value += QLatin1Char(c);
        return;
      case 'x': {
        if (At == Text.size() || HexDigit(Text[At]) < 0) return;  // "\x" alone stands for nothing
        char16_t code = 0;
        for (; At < Text.size() && HexDigit(Text[At]) >= 0; ++At)
          code = char16_t(code << 4 | HexDigit(Text[At]));
        value += QChar(code);
        return;
      }
      case '\n':
      case '\r':
        // The value goes on on the next line; "\r\n" and "\n\r" are one line end.
        if (At < Text.size() && IsLineEnd(Text[At]) && Text[At] != c) ++At;
        return;
      default:
        if (c >= '0' && c <= '7') {
          char16_t code = char16_t(c - '0');
          for (; At < Text.size() && Text[At] >= '0' && Text[At] <= '7'; ++At)
            code = char16_t(code << 3 | (Text[At] - '0'));
          value += QChar(code);
        }
        // Any other escaped character stands for nothing.
    }
  }

  // Keys and section names: "\" stands for "/", %XX and %UXXXX for the character.
  static QString UnescapedKey(const QByteArray& raw) {
    QString key;
    for (qsizetype i = 0; i < raw.size();) {
      const char c = raw[i];
      if (c == '\\') {
        key += u'/';
        ++i;
        continue;
      }
      if (c == '%') {
        qsizetype first = i + 1, digits = 2;
        if (first < raw.size() && raw[first] == 'U') {
          ++first;
          digits = 4;
        }
        char16_t code = 0;
        bool ok = first + digits <= raw.size();
        for (qsizetype k = first; ok && k < first + digits; ++k) {
          ok = HexDigit(raw[k]) >= 0;
          if (ok) code = char16_t(code << 4 | HexDigit(raw[k]));
        }
        if (ok) {
          key += QChar(code);
          i = first + digits;
          continue;
        }
      }
      key += QLatin1Char(c);
      ++i;
    }
    return key;
  }

  const QByteArray& Text;
  qsizetype At = 0;
};

void AppendHex(QByteArray& out, unsigned value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 15];
}

void AppendEscapedKey(QByteArray& out, const QString& key) {
  for (const QChar qc : key) {
    const char16_t c = qc.unicode();
    if (c == u'/') {
      out += '\\';
    } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'_' || c == u'-' || c == u'.') {
      out += char(c);
    } else if (c <= 0xFF) {
      out += '%';
      AppendHex(out, c, 2);
    } else {
      out += "%U";
      AppendHex(out, c, 4);
    }
  }
}

// A text as a value: control characters, lone surrogates, quotes and backslashes escaped, the
// rest as UTF-8; quoted when it holds what would end or split it, or starts or ends with a blank.
void AppendEscapedValue(QByteArray& out, const QString& value) {
  const QString text = value.startsWith(u'@') ? QStringLiteral("@") + value : value;
  const qsizetype start = out.size();
  bool quote = false;
  bool escapeHexDigit = false;  // after \x.. or \0 a hex digit would be read as part of it
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u';' || c == u',' || c == u'=') quote = true;
    if (escapeHexDigit && IsHexDigit(c)) {
      out += "\\x";
      out += QByteArray::number(unsigned(c), 16);
      continue;
    }
    escapeHexDigit = false;
    if (c == u'\0') {
      out += "\\0";
      escapeHexDigit = true;
      continue;
    }
    if (const char letter = EscapeLetter(c)) {
      out += '\\';
      out += letter;
      continue;
    }
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += char(c);
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out += text.mid(i, 2).toUtf8();
      ++i;
    } else if (c < 0x20 || c == 0x7F || QChar::isSurrogate(c)) {
      out += "\\x";
      out += QByteArray::number(unsigned(c), 16);
      escapeHexDigit = true;
    } else if (c < 0x80) {
      out += char(c);
    } else {
      out += QString(QChar(c)).toUtf8();
    }
  }
  if (quote || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
    out.insert(start, '"');
    out += '"';
  }
}

bool ReadPreferenceFile(QIODevice& device, QSettings::SettingsMap& settings) {
  // Checked before a byte is read: an oversized file is not the program's, and reading it only
  // costs time (and writing it back at exit much more).
  if (device.size() > kMaxPreferenceFileBytes) return false;
  const QByteArray text = device.read(kMaxPreferenceFileBytes + 1);
  if (text.size() > kMaxPreferenceFileBytes) return false;
  settings = ParsePreferenceIni(text);
  return true;
}

bool WritePreferenceFile(QIODevice& device, const QSettings::SettingsMap& settings) {
  const QByteArray text = PreferenceIniText(settings);
  return device.write(text) == text.size();
}

}  // namespace

QSettings::SettingsMap ParsePreferenceIni(const QByteArray& text) {
  return TIniReader(text).Read();
}

QByteArray PreferenceIniText(const QSettings::SettingsMap& settings) {
  // Sections in sorted order, [General] (the keys without one) first, as QMap keeps "" first.
  QMap<QString, QList<std::pair<QString, QString>>> sections;
  for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
    const QString& key = it.key();
    const qsizetype slash = key.indexOf(u'/');
    const QString section = slash < 0 ? QString() : key.left(slash);
    sections[section].append({slash < 0 ? key : key.mid(slash + 1), it.value().toString()});
  }
  QByteArray out;
  for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
    if (!out.isEmpty()) out += '\n';
    out += '[';
    if (it.key().isEmpty())
      out += "General";
    else if (it.key().compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
      out += '%' + it.key().toLatin1();  // a group of that name, not the keys without one
    else
      AppendEscapedKey(out, it.key());
    out += "]\n";
    for (const auto& [key, value] : it.value()) {
      AppendEscapedKey(out, key);
      out += '=';
      AppendEscapedValue(out, value);
      out += '\n';
    }
  }
  return out;
}

QSettings::Format PreferenceFormat() {
  static const QSettings::Format format = QSettings::registerFormat(
      QStringLiteral("conf"), ReadPreferenceFile, WritePreferenceFile, Qt::CaseSensitive);
  return format;
}
