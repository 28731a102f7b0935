#pragma once
// The floating "Tools" window: the current drawing tool, the options of each tool and the paint
// priority every painting tool uses. It holds no document data; the document window reads the
// current tool and the options from it on every grid mouse event, and the preferences store reads
// and restores them through the accessors below. Hiding the window changes nothing.
//
// Tool identifiers (TToolId) are the page indexes. The tabs, their pictures and hints, the page
// titles and which options each page shows are read from the tool table (ToolTable.h).

#include <QString>
#include <QWidget>
#include <array>
#include <utility>

#include "editing/Painting.h"
#include "shell/palettes/ToolOptions.h"
#include "shell/tools/ToolIds.h"
#include "shell/tools/ToolTable.h"

class QButtonGroup;
class QComboBox;
class QSpinBox;
class QStackedWidget;

class TToolForm : public QWidget {
  Q_OBJECT

 public:
  explicit TToolForm(QWidget* parent = nullptr);

  // Makes `id` the current tool; when it differs from the current tool, the current one becomes
  // the last tool. Shows page `id`. Takes a plain number, as a key, a stored preference or a tab
  // gives it: numbers that are no tool id are ignored.
  void SelectTool(int id);
  // SelectTool(LastTool()): pressed repeatedly it switches between the two tools used last.
  void SelectLastTool();
  TToolId CurrentTool() const { return FCurrentTool; }
  TToolId LastTool() const { return FLastTool; }

  // Every option at this moment (as the tools take them at a press and the preferences store
  // them), and all of them at once. SetOptions leaves the paint priority, which is not stored.
  TToolOptions Options() const;
  void SetOptions(const TToolOptions& options);
  // The `[` and `]` keys: the current tool's width (its page's first number, "Width" or "Size")
  // by `delta`, held inside the control's range. Returns the label and the width now, for the
  // status bar; an empty label for a tool without one, which changes nothing.
  std::pair<QString, int> StepCurrentWidth(int delta);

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
  QSpinBox* Spin(TToolOption option) const;
  QComboBox* List(TToolOption option) const;

  TToolId FCurrentTool = kToolArrow;
  TToolId FLastTool = kToolArrow;
  QButtonGroup* FTabs = nullptr;
  QStackedWidget* FPages = nullptr;

  // The control of each option, on the page of the tool whose row names it.
  std::array<QWidget*, kToolOptionCount> FControls{};

  QComboBox* cboLayer = nullptr;
  // What Options() read last, good while FOptionsKnown (each control's change clears it).
  mutable TToolOptions FOptions;
  mutable bool FOptionsKnown = false;
};
