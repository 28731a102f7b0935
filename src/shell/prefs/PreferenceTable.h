#pragma once
// The machinery behind the preferences' field tables: one row per stored value, naming its key,
// the member of TPreferences it fills and how the text read back is judged. LoadPreferences and
// SavePreferences walk the same tables, so a value is read and written under the same key, in the
// same order, and a new setting is one row (see README.md). Used by Preferences.cpp only.

#include <QLatin1String>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>

#include "shell/prefs/Preferences.h"

namespace prefs_table {

// Longer than any folder path or copy text the program writes itself.
inline constexpr qsizetype kMaxTextLength = 65536;

// How the text of a value is taken back. A value that is missing or does not parse always keeps
// the current one (or the initial state, for a row marked FromDefault).
enum class TFieldKind {
  Integer,  // any 32-bit integer, passed on as read
  Clamped,  // brought into Low..High: the receiving control would do so anyway
  Checked,  // outside Low..High the current value stays: no control would bring it into range
  Boolean,  // an integer, "0" or "1" when written; any non-zero value reads as true
  Text,     // kept as it is, up to kMaxTextLength characters
};

// Every member type a stored value has.
template <class S>
using TMemberOf =
    std::variant<int32_t S::*, uint8_t S::*, bool S::*, TCharsetViewMode S::*, QString S::*>;

// One stored value of a part S of TPreferences. Its default is the member's initial state in
// TPreferences (the windows' initial state).
template <class S>
struct TField {
  const char* Key;
  TMemberOf<S> Member;
  TFieldKind Kind;
  int32_t Low = 0;
  int32_t High = 0;
  // A missing or damaged value gives the initial state rather than what the window shows.
  bool FromDefault = false;
};

// One section of the store ("Forms/Main", "CharsetOptions" ...): the part of TPreferences it fills
// (none: TPreferences itself) and its values in the order they are read and written.
template <class S>
struct TSection {
  const char* Name;
  S TPreferences::*Part;
  std::span<const TField<S>> Fields;
};

// Whether every row's kind suits its member: Booleans for bool members, texts for QString ones,
// and a narrower member only ever given a value its range keeps within it.
template <class S>
constexpr bool FitsItsMembers(std::span<const TField<S>> fields) {
  for (const TField<S>& f : fields) {
    const bool ranged = f.Kind == TFieldKind::Clamped || f.Kind == TFieldKind::Checked;
    if (std::holds_alternative<bool S::*>(f.Member) != (f.Kind == TFieldKind::Boolean))
      return false;
    if (std::holds_alternative<QString S::*>(f.Member) != (f.Kind == TFieldKind::Text))
      return false;
    if (ranged && f.Low > f.High) return false;
    if (std::holds_alternative<uint8_t S::*>(f.Member) && !(ranged && f.Low >= 0 && f.High <= 255))
      return false;
    if (std::holds_alternative<TCharsetViewMode S::*>(f.Member) &&
        !(ranged && f.Low >= csvm1x1 && f.High <= csvm2x2))
      return false;
  }
  return true;
}

template <class P, class S>
auto& PartOf(P& prefs, const TSection<S>& section) {
  if constexpr (std::is_same_v<S, TPreferences>) {
    return prefs;
  } else {
    return prefs.*section.Part;
  }
}

// The section's group is open while the object lives; a missing section reads like missing
// values.
class TGroup {
 public:
  TGroup(QSettings& store, const char* name) : Store(store) {
    Store.beginGroup(QLatin1String(name));
  }
  ~TGroup() { Store.endGroup(); }
  TGroup(const TGroup&) = delete;
  TGroup& operator=(const TGroup&) = delete;

 private:
  QSettings& Store;
};

inline int32_t ReadInteger(const QSettings& store, const char* key, TFieldKind kind, int32_t low,
                           int32_t high, int32_t fallback) {
  const QVariant v = store.value(QLatin1String(key));
  const std::optional<int32_t> read =
      v.isValid() ? ParsePreferenceInteger(v.toString()) : std::nullopt;
  switch (kind) {
    case TFieldKind::Clamped:
      return std::clamp(read.value_or(fallback), low, high);
    case TFieldKind::Checked:
      return read && *read >= low && *read <= high ? *read : fallback;
    default:
      return read.value_or(fallback);
  }
}

inline QString ReadText(const QSettings& store, const char* key, const QString& fallback) {
  const QVariant v = store.value(QLatin1String(key));
  if (!v.isValid()) return fallback;
  QString text = v.toString();
  return text.size() <= kMaxTextLength ? text : fallback;
}

template <class S>
void LoadSection(QSettings& store, const TSection<S>& section, TPreferences& prefs) {
  const TGroup group(store, section.Name);
  S& part = PartOf(prefs, section);
  for (const TField<S>& f : section.Fields) {
    std::visit(
        [&](auto member) {
          auto& value = part.*member;
          using T = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<T, QString>) {
            value = ReadText(store, f.Key, value);
          } else {
            int32_t fallback = static_cast<int32_t>(value);
            if (f.FromDefault) {
              const TPreferences initial;
              fallback = static_cast<int32_t>(PartOf(initial, section).*member);
            }
            value = static_cast<T>(ReadInteger(store, f.Key, f.Kind, f.Low, f.High, fallback));
          }
        },
        f.Member);
  }
}

// Integers in decimal, Booleans "0" or "1", texts as they are: always a text value.
template <class S>
void SaveSection(QSettings& store, const TSection<S>& section, const TPreferences& prefs) {
  const TGroup group(store, section.Name);
  const S& part = PartOf(prefs, section);
  for (const TField<S>& f : section.Fields) {
    std::visit(
        [&](auto member) {
          const auto& value = part.*member;
          if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, QString>) {
            store.setValue(QLatin1String(f.Key), value);
          } else {
            store.setValue(QLatin1String(f.Key), QString::number(static_cast<int32_t>(value)));
          }
        },
        f.Member);
  }
}

}  // namespace prefs_table
