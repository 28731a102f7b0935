// The first run: one new document window showing the whole set at the largest zoom step that
// fits the frame, and the Tools and Colors windows open.
#include "shell/FirstStart.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include "shell/ShellFixture_test.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/ToolForm.h"
#include "view/ZoomSteps.h"

namespace {

TEST_F(ShellTest, TheFirstRunOpensADocumentThatShowsTheWholeSet) {
  for (const QSize frame : {QSize(787, 608), QSize(1400, 900), QSize(600, 400)}) {
    SCOPED_TRACE(frame.width());
    for (TMDIChild* child : Main->Children()) child->parentWidget()->close();
    QApplication::processEvents();
    Main->resize(frame);
    QApplication::processEvents();
    StartFirstTime(*Main);
    QApplication::processEvents();
    ASSERT_EQ(Main->Children().size(), 1);
    TMDIChild* child = Main->ActiveChild();
    TC64CharsetGrid* grid = child->CharsetGrid();
    const int zoom = child->Zoom();
    // The whole set, nothing cut and no scroll bar.
    EXPECT_GE(grid->width(), kDisplayWidth * zoom);
    EXPECT_GE(grid->height(), kDisplayHeight * zoom);
    EXPECT_FALSE(grid->ScrollerH()->isVisible());
    EXPECT_FALSE(grid->ScrollerV()->isVisible());
    // The next step would not fit the frame's area.
    const QSize room = Main->MdiArea()->viewport()->size();
    const int next = NextZoomStep(zoom, 1);
    const QSize around = child->parentWidget()->size() - grid->size();
    if (next != zoom) {
      EXPECT_TRUE(kDisplayWidth * next + around.width() > room.width() ||
                  kDisplayHeight * next + around.height() > room.height());
    }
    EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(child->parentWidget()->geometry()));
    EXPECT_TRUE(Main->EnsureToolForm().isVisible());
    EXPECT_TRUE(Main->EnsureColorForm().isVisible());
  }
}

}  // namespace
