// The change notices of a document: what each kind of edit is told as, once, to every listener.
#include "document/DocumentState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TDocumentChange Characters(std::initializer_list<int> codes) {
  TDocumentChange c;
  for (int code : codes) c.Characters.set(size_t(code));
  return c;
}

// Each case gets a fresh document, makes its edit and compares the notice with the whole expected
// change, so a part told without reason fails as well as one left out. Writing the members
// directly leaves the Modified flag alone; only the case that goes through SetBit expects it.
TEST(DocumentChangeTest, EachEditIsToldAsWhatItChanged) {
  struct TCase {
    std::string Name;
    std::function<void(TCharsetDocument&)> Edit;
    std::function<TDocumentChange()> Expected;
  };
  const TCase cases[] = {
      {"a pixel of character 0", [](TCharsetDocument& d) { d.PixelPlane[PlaneIndex(7, 7)] = 1; },
       [] { return Characters({0}); }},
      // In 2x2 display cell (1, 0) shows character 64: the notice names characters, not cells.
      {"a display pixel in 2x2",
       [](TCharsetDocument& d) {
         d.SetViewMode(csvm2x2);
         d.SetBit(8, 0, 1);
       },
       [] {
         TDocumentChange c = Characters({64});
         c.Settings = c.Modified = true;
         return c;
       }},
      {"the last pixel of the set", [](TCharsetDocument& d) { d.PixelPlane[kPlaneSize - 1] = 1; },
       [] { return Characters({255}); }},
      {"color RAM of cell (3, 2)", [](TCharsetDocument& d) { d.ColorRAM[CellIndex(3, 2)] = 4; },
       [] {
         TDocumentChange c;
         c.Cells.set(size_t(CellIndex(3, 2)));
         return c;
       }},
      {"a line color", [](TCharsetDocument& d) { d.LineColors[2][63] = 1; },
       [] {
         TDocumentChange c;
         c.LineColors = true;
         return c;
       }},
      {"the paint color", [](TCharsetDocument& d) { d.PaintColor = uint8_t(d.PaintColor ^ 8); },
       [] {
         // The xor with 8 flips one bit, so the new color differs from the default whatever that
         // is.
         TDocumentChange c;
         c.Settings = true;
         return c;
       }},
      {"a screen made", [](TCharsetDocument& d) { d.Screen = std::make_unique<TCharScreen>(); },
       [] {
         TDocumentChange c;
         c.Screen = true;
         return c;
       }},
      {"a pixel set and cleared again",
       [](TCharsetDocument& d) {
         // A notice compares states rather than counting writes: the pixel ends as it was last
         // told, so nothing is sent and told stays 0.
         d.PixelPlane[5] = 1;
         d.PixelPlane[5] = 0;
       },
       [] { return TDocumentChange(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCharsetDocument doc;
    doc.NotifyChanged();  // the first notice: everything, as nothing was seen before
    int told = 0;
    TDocumentChange heard;
    doc.Listeners().Subscribe([&](const TDocumentChange& change) {
      ++told;
      heard = change;
    });
    c.Edit(doc);
    const TDocumentChange sent = doc.NotifyChanged();
    EXPECT_EQ(sent, c.Expected());
    EXPECT_EQ(told, c.Expected().Any() ? 1 : 0);
    if (told) {
      EXPECT_EQ(heard, sent);
    }
    // Told once: a second notice without an edit says nothing.
    EXPECT_FALSE(doc.NotifyChanged().Any());
    EXPECT_EQ(told, c.Expected().Any() ? 1 : 0);
  }
}

// Listeners run in the order they subscribed. In the first notice, 1 takes out 2 before its turn
// and 3 still runs, which gives "13"; the second notice, after 1 has left, adds only a "3".
TEST(DocumentChangeTest, ListenersComeAndGoWhileANoticeIsSent) {
  TCharsetDocument doc;
  doc.NotifyChanged();
  std::string order;
  int second = 0;
  // Captures second by reference, as its number is known only once the next Subscribe returns.
  const int first = doc.Listeners().Subscribe([&](const TDocumentChange&) {
    order += "1";
    doc.Listeners().Unsubscribe(second);  // the second no longer hears this notice
  });
  second = doc.Listeners().Subscribe([&](const TDocumentChange&) { order += "2"; });
  doc.Listeners().Subscribe([&](const TDocumentChange&) { order += "3"; });
  doc.PixelPlane[0] = 1;
  doc.NotifyChanged();
  EXPECT_EQ(order, "13");
  doc.Listeners().Unsubscribe(first);
  doc.PixelPlane[0] = 0;
  doc.NotifyChanged();
  EXPECT_EQ(order, "133");
}

TEST(DocumentChangeTest, ASubscriptionEndsWithItsObject) {
  TCharsetDocument doc;
  doc.NotifyChanged();
  int told = 0;
  {
    TDocumentSubscription kept(doc.Listeners(), [&](const TDocumentChange&) { ++told; });
    // The move hands over the list pointer and leaves null in kept, so the Reset below finds
    // nothing to unsubscribe and the listener still hears the next notice.
    TDocumentSubscription moved = std::move(kept);  // the moved-from one ends nothing
    kept.Reset();
    doc.PixelPlane[0] = 1;
    doc.NotifyChanged();
    EXPECT_EQ(told, 1);
  }
  // The object moved went out of scope with no notice in progress, so its entry was erased at once
  // and not merely emptied.
  EXPECT_TRUE(doc.Listeners().Empty());
  doc.PixelPlane[0] = 0;
  doc.NotifyChanged();
  EXPECT_EQ(told, 1);
}

TEST(DocumentChangeTest, TheModifiedFlagIsToldAtOnceAndWithTheNextNotice) {
  TCharsetDocument doc;
  doc.NotifyChanged();
  int atOnce = 0;
  // This list is told when the flag flips, without waiting for NotifyChanged. The second SetBit
  // finds the flag already on, so the count stays at 1; both pixels lie in character 0.
  doc.ModifiedListeners().Subscribe([&](const TDocumentChange& c) { atOnce += c.Modified; });
  doc.SetBit(1, 1, 1);
  doc.SetBit(2, 1, 1);
  EXPECT_EQ(atOnce, 1);
  TDocumentChange expected = Characters({0});
  expected.Modified = true;
  EXPECT_EQ(doc.NotifyChanged(), expected);
}

TEST(DocumentChangeTest, AStatePutBackLeavesNothingToTell) {
  TCharsetDocument doc;
  doc.SetBit(3, 3, 1);
  doc.Screen = std::make_unique<TCharScreen>(2, 2);
  // Of copies the map itself, not the pointer, so the edit of doc.Screen below cannot reach the
  // saved one.
  const TDocumentState before = TDocumentState::Of(doc);
  doc.ClearModified();
  doc.SetBit(3, 3, 0);
  doc.ColorRAM[9] = 1;
  doc.Screen->At(1, 1).Code = 1;
  doc.Multicolor = true;
  before.RestoreTo(doc);
  EXPECT_FALSE(before.ChangeTo(doc).Any());
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(doc.GetBit(3, 3), 1);
}

}  // namespace

// One document through a run of edits: each notice names what changed since the one before and
// nothing of the edits before it, so what the listeners saw follows every kind of change.
TEST(DocumentChangeTest, ARunOfEditsIsToldOneEditAtATime) {
  TDocumentChange screen;
  screen.Screen = true;
  struct TStep {
    std::string Name;
    std::function<void(TCharsetDocument&)> Edit;
    TDocumentChange Expected;
  };
  // The steps share one document and build on each other, so their order matters: the map must be
  // made before its cells are edited, and the pixel set before it is cleared.
  const TStep steps[] = {
      {"a 300 x 200 map made",
       [](TCharsetDocument& d) { d.Screen = std::make_unique<TCharScreen>(300, 200); }, screen},
      {"the color of the map's last cell",
       [](TCharsetDocument& d) { d.Screen->At(299, 199).Color = 3; }, screen},
      {"the code of its first cell", [](TCharsetDocument& d) { d.Screen->At(0, 0).Code = 7; },
       screen},
      {"the border", [](TCharsetDocument& d) { d.Screen->Border = 2; }, screen},
      {"a pixel of character 9", [](TCharsetDocument& d) { d.PixelPlane[PlaneIndex(72, 0)] = 1; },
       Characters({9})},
      {"a map of other sides with the same cells",
       [](TCharsetDocument& d) {
         // 300 x 200 and 200 x 300 both make 60000 cells, so the cell count cannot tell them
         // apart; the border is set to the current 2 so that it is no reason for the notice.
         TCharScreen other(200, 300);
         other.Border = 2;
         d.Screen = std::make_unique<TCharScreen>(other);
       },
       screen},
      {"the pixel cleared", [](TCharsetDocument& d) { d.PixelPlane[PlaneIndex(72, 0)] = 0; },
       Characters({9})},
      {"the map dropped", [](TCharsetDocument& d) { d.Screen.reset(); }, screen},
      {"nothing", [](TCharsetDocument&) {}, TDocumentChange()},
  };
  TCharsetDocument doc;
  doc.NotifyChanged();
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Edit(doc);
    EXPECT_EQ(doc.NotifyChanged(), step.Expected);
    // An empty second notice shows that the state measured against has caught up; otherwise the
    // next step would be told this edit too.
    EXPECT_FALSE(doc.NotifyChanged().Any());
  }
}
