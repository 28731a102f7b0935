#pragma once
// The floating "Tools" window: the current drawing tool, the options of each tool and the paint
// priority every painting tool uses. It holds no document data; the document window reads the
// current tool and the options from it on every grid mouse event, and the preferences store reads
// and restores them through the accessors below. Hiding the window changes nothing.
//
// Tool identifiers are the page indexes: 0 Arrow, 1 Select, 2 Pen, 3 Brush, 4 Color Replacer,
// 5 Spray Paint, 6 Line, 7 Flood Fill, 8 Box, 9 Filled Box, 10 Ellipse, 11 Filled Ellipse,
// 12 Polygon, 13 Push Brush.

#include <QWidget>

#include "editing/Painting.h"
#include "shell/palettes/ToolOptions.h"

class QButtonGroup;
class QComboBox;
class QSpinBox;
class QStackedWidget;

inline constexpr int kToolCount = 14;

class TToolForm : public QWidget {
  Q_OBJECT

 public:
  explicit TToolForm(QWidget* parent = nullptr);

  // Makes `id` (0..13) the current tool; when it differs from the current tool, the current one
  // becomes the last tool. Shows page `id`. Callers pass 0..13; other values are ignored.
  void SelectTool(int id);
  // SelectTool(LastTool()): pressed repeatedly it switches between the two tools used last.
  void SelectLastTool();
  int CurrentTool() const { return FCurrentTool; }
  // The name of tool id (its tab's tool tip, or its page title where the tab has none).
  static QString ToolName(int id);
  int LastTool() const { return FLastTool; }

  // Every option at this moment (as the tools take them at a press and the preferences store
  // them), and all of them at once. SetOptions leaves the paint priority, which is not stored.
  TToolOptions Options() const;
  void SetOptions(const TToolOptions& options);

  // Option accessors. Spin-edit writers bring the value into the control's range first; list
  // writers ignore indexes outside the list.
  int FreeDrawSize() const;
  void SetFreeDrawSize(int value);
  TBrushShape FreeDrawStyle() const;
  void SetFreeDrawStyle(int shape);
  int LineSize() const;
  void SetLineSize(int value);
  TBrushShape LineStyle() const;
  void SetLineStyle(int shape);
  int SprayPaintSize() const;
  void SetSprayPaintSize(int value);
  int SprayPaintFlow() const;
  void SetSprayPaintFlow(int value);
  int BoxSize() const;
  void SetBoxSize(int value);
  bool Square() const;  // Box type "Square" (else "Rectangle")
  void SetSquare(bool value);
  bool FilledSquare() const;  // Filled Box type "Square"
  void SetFilledSquare(bool value);
  int EllipseSize() const;
  void SetEllipseSize(int value);
  bool Circle() const;  // Ellipse type "Circle" (else "Ellipse")
  void SetCircle(bool value);
  bool FilledCircle() const;
  void SetFilledCircle(bool value);
  int PolygonSize() const;
  void SetPolygonSize(int value);
  bool PolygonClosed() const;  // "Polygon" (else "Polyline")
  void SetPolygonClosed(bool value);
  int PushBrushSize() const;
  void SetPushBrushSize(int value);
  TBrushShape PushBrushStyle() const;
  void SetPushBrushStyle(int shape);
  // "Paint Operation Priority"; not stored between runs.
  TPaintPriority PaintPriority() const;
  void SetPaintPriority(int priority);

 signals:
  // After the current tool changed (by SelectTool, a key through the host, or a tab click).
  void CurrentToolChanged(int id);

 private:
  void BuildPages();
  QSpinBox* AddSpin(QWidget* page, int row, const char* label, const char* name, int min, int max,
                    int value);
  QComboBox* AddList(QWidget* page, int row, const char* label, const char* name,
                     const QStringList& items);

  int FCurrentTool = 0;
  int FLastTool = 0;
  QButtonGroup* FTabs = nullptr;
  QStackedWidget* FPages = nullptr;

  QSpinBox* spinFreeDrawSize = nullptr;
  QComboBox* cboFreeDrawStyle = nullptr;
  QSpinBox* spinSprayPaintSize = nullptr;
  QSpinBox* spinSprayPaintFlow = nullptr;
  QSpinBox* spinLineSize = nullptr;
  QComboBox* cboLineStyle = nullptr;
  QSpinBox* spinBoxSize = nullptr;
  QComboBox* cboBoxType = nullptr;
  QComboBox* cboFilledBoxType = nullptr;
  QSpinBox* spinEllipseSize = nullptr;
  QComboBox* cboEllipseType = nullptr;
  QComboBox* cboFilledEllipseType = nullptr;
  QSpinBox* spinPolygonSize = nullptr;
  QComboBox* cboPolygonType = nullptr;
  QSpinBox* spinPushBrushSize = nullptr;
  QComboBox* cboPushBrushStyle = nullptr;
  QComboBox* cboLayer = nullptr;
};
