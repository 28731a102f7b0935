#pragma once
// What an edit changed in a document, and the views that want to hear it. The document compares
// itself with how it was when its listeners last heard of it (TCharsetDocument::NotifyChanged)
// and tells each listener once what differs: the pixels of which characters, the color RAM of
// which display cells, the line colors, the settings, the screen, the Modified flag. Views
// repaint from that; none of this knows about widgets.

#include <bitset>
#include <functional>
#include <vector>

struct TDocumentChange {
  std::bitset<256> Characters;  // characters (0..255) whose pixels changed
  std::bitset<256> Cells;       // display cells (CellIndex) whose color RAM changed
  bool LineColors = false;
  bool Settings = false;  // any member of TCharsetSettings, the view mode too
  bool Screen = false;    // made, dropped, or any of its cells or its border changed
  bool Modified = false;  // the Modified flag went on or off
  bool Any() const {
    return Characters.any() || Cells.any() || LineColors || Settings || Screen || Modified;
  }
  TDocumentChange& operator|=(const TDocumentChange& other) {
    Characters |= other.Characters;
    Cells |= other.Cells;
    LineColors |= other.LineColors;
    Settings |= other.Settings;
    Screen |= other.Screen;
    Modified |= other.Modified;
    return *this;
  }
  bool operator==(const TDocumentChange&) const = default;
};

// The listeners to one document's changes. Subscribe returns the number Unsubscribe takes; a
// listener may unsubscribe itself or another one while a change is being sent.
class TDocumentListeners {
 public:
  using TListener = std::function<void(const TDocumentChange&)>;
  int Subscribe(TListener listener) {
    FEntries.push_back({FNextId, std::move(listener)});
    return FNextId++;
  }
  void Unsubscribe(int id) {
    for (TEntry& e : FEntries)
      if (e.Id == id) e.Listener = nullptr;  // erased after the send in progress, if any
    if (FSending == 0) Prune();
  }
  void Send(const TDocumentChange& change) {
    ++FSending;
    // By index: a listener may subscribe another one, which then hears the next change.
    const size_t count = FEntries.size();
    for (size_t i = 0; i < count; ++i)
      if (FEntries[i].Listener) FEntries[i].Listener(change);
    if (--FSending == 0) Prune();
  }
  bool Empty() const { return FEntries.empty(); }

 private:
  struct TEntry {
    int Id;
    TListener Listener;
  };
  void Prune() {
    std::erase_if(FEntries, [](const TEntry& e) { return !e.Listener; });
  }
  std::vector<TEntry> FEntries;
  int FNextId = 1;
  int FSending = 0;
};

// One subscription that ends with its object (or at Reset): what a view holds beside the document
// it shows. The list must outlive it, as the document does while the view keeps it.
class TDocumentSubscription {
 public:
  TDocumentSubscription() = default;
  TDocumentSubscription(TDocumentListeners& listeners, TDocumentListeners::TListener listener)
      : List(&listeners), Id(listeners.Subscribe(std::move(listener))) {}
  ~TDocumentSubscription() { Reset(); }
  TDocumentSubscription(TDocumentSubscription&& other) noexcept : List(other.List), Id(other.Id) {
    other.List = nullptr;
  }
  TDocumentSubscription& operator=(TDocumentSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      List = other.List;
      Id = other.Id;
      other.List = nullptr;
    }
    return *this;
  }
  void Reset() {
    if (List) List->Unsubscribe(Id);
    List = nullptr;
  }

 private:
  TDocumentListeners* List = nullptr;
  int Id = 0;
};
