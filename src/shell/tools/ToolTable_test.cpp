// The tool table is the one description of the tools: its rows cover every id once and in order,
// its keys and pictures tell the tools apart, and the tool set runs each id with the object its
// row names.
#include "shell/tools/ToolTable.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <set>
#include <string>
#include <vector>

#include "document/CharsetDocument.h"
#include "editing/Shapes.h"
#include "shell/tools/ToolSet.h"

namespace {

QImage Picture(const TToolRow& row) {
  QImage image(25, 25, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  row.Icon(p);
  return image;
}

TEST(ToolTable, RowsAreTheIdsInOrderWithDistinctNamesKeysAndPictures) {
  const auto rows = ToolTable();
  ASSERT_EQ(int(rows.size()), kToolCount);
  std::set<std::string> names;
  std::set<char> keys;
  QImage blank(25, 25, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  for (int i = 0; i < kToolCount; ++i) {
    const TToolRow& row = rows[size_t(i)];
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(row.Id, i);
    EXPECT_EQ(&ToolRow(TToolId(i)), &row);
    ASSERT_NE(row.Name, nullptr);
    ASSERT_NE(row.Title, nullptr);
    EXPECT_TRUE(names.insert(row.Name).second);
    // The digits choose the color source and 'z' the tool used before.
    EXPECT_TRUE(row.Key >= 'a' && row.Key <= 'y') << row.Key;
    EXPECT_TRUE(keys.insert(row.Key).second) << row.Key;
    ASSERT_NE(row.Icon, nullptr);
    EXPECT_NE(Picture(row), blank);
    for (int j = 0; j < i; ++j) EXPECT_NE(Picture(row), Picture(rows[size_t(j)])) << j;
  }
}

TEST(ToolTable, KeysFindTheirRowsAndNothingElseDoes) {
  for (const TToolRow& row : ToolTable()) EXPECT_EQ(ToolRowForKey(char16_t(row.Key)), &row);
  for (char16_t other : {u'z', u'1', u'4', u'Q', u'W', u' ', u'\0'})
    EXPECT_EQ(ToolRowForKey(other), nullptr) << int(other);
}

TEST(ToolTable, EveryOptionIsOnExactlyOnePage) {
  int seen[kToolOptionCount] = {};
  for (const TToolRow& row : ToolTable())
    for (TToolOption option : row.Options) ++seen[size_t(option)];
  for (int option = 1; option < kToolOptionCount; ++option)
    EXPECT_EQ(seen[option], 1) << "option " << option;
}

TEST(ToolTable, TheToolSetRunsEachIdWithTheObjectOfItsFamily) {
  TToolSet set;
  for (const TToolRow& a : ToolTable())
    for (const TToolRow& b : ToolTable())
      EXPECT_EQ(&set.ForId(a.Id) == &set.ForId(b.Id), a.Family == b.Family)
          << a.Name << " / " << b.Name;
  EXPECT_EQ(&set.ForId(TToolId(kToolCount)), &set.ForId(kToolArrow));
  EXPECT_EQ(&set.ForId(TToolId(-1)), &set.ForId(kToolArrow));
}

// A window that keeps the undo steps a tool asks for and nothing else.
class TStepHost : public TToolHost {
 public:
  TCharsetDocument& Document() override { return Doc; }
  TShapes& Shapes() override { return ShapesOf; }
  TSprayRandom& SprayRandom() override { return Random; }
  QPoint PixelAt(QPoint control) const override { return control; }
  void BeginEdit(TUndoAction action) override { Steps.push_back(action); }
  void RecordUndo(TUndoAction action) override { Steps.push_back(action); }
  void CancelPending() override {}
  void Changed() override {}
  void ChangedNow() override {}
  void ConfineCursor() override {}
  void AutoScroll(QPoint) override {}
  void FocusAt(QPoint) override {}
  void RefreshStatus() override {}
  void StartSelection(int, int) override {}
  void DragSelection(int, int) override {}
  void MovePastePlacement(QPoint) override {}
  void CommitPastePlacement() override {}
  void CancelPastePlacement() override {}

  std::vector<TUndoAction> Steps;

 private:
  TCharsetDocument Doc;
  TShapes ShapesOf{Doc};
  TSprayRandom Random;
};

// A left-button press, drag and release with each tool records exactly its row's step, and no two
// tools share a step (the Edit menu names the undo after it). The polygon is left out of the
// drag: it records only when it is finished, and by its option.
TEST(ToolTable, EachToolRecordsTheUndoStepOfItsRow) {
  std::set<int> steps;
  for (const TToolRow& row : ToolTable()) {
    if (row.Undo != TUndoAction{}) {
      EXPECT_TRUE(steps.insert(row.Undo).second) << row.Name;
    }
  }
  for (const TToolRow& row : ToolTable()) {
    if (row.Id == kToolPolygon) continue;
    SCOPED_TRACE(row.Name);
    TStepHost host;
    TToolSet set;
    TTool& tool = set.ForId(row.Id);
    TToolContext context;
    context.Tool = row.Id;
    tool.Press(host, context, {{4, 4}, Qt::LeftButton, Qt::LeftButton});
    tool.Move(host, {{12, 9}, Qt::NoButton, Qt::LeftButton});
    tool.Release(host, {{12, 9}, Qt::LeftButton, {}});
    if (row.Undo == TUndoAction{}) {
      EXPECT_TRUE(host.Steps.empty());
    } else {
      EXPECT_FALSE(ActionName(row.Undo).empty());
      EXPECT_EQ(host.Steps, std::vector<TUndoAction>{row.Undo});
    }
  }
}

}  // namespace
