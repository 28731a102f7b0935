#pragma once
// Every question the program asks the user goes through one TUserPrompts: file names, Yes/No/
// Cancel answers, error messages and the results of modal dialogs. The program uses the real
// one; tests install a scripted one, so no modal window ever waits for a click that never comes.

#include <QString>
#include <QStringList>

class QDialog;
class QFileDialog;
class QWidget;

// What one file dialog asks for. Filters use the "Description (*.ext)" form, one per entry.
struct TFileDialogRequest {
  QString Title;
  QString Filters;                // ";;"-separated
  QString DefaultSuffix;          // without the dot; empty for none
  bool MustExist = false;         // open dialogs
  bool ConfirmOverwrite = false;  // save dialogs
  // The folder the dialog opens in; empty for the process's working folder (the last folder
  // used). Save As of a document that has a file sets it to that file's folder, so Enter saves
  // the document where it came from, not over a file of the same name somewhere else.
  QString Folder;
};

// The state a file dialog keeps between uses while the program runs: last name and filter.
struct TFileDialogState {
  QString FileName;
  int FilterIndex = 1;  // 1-based, as the preferences store it
};

enum class TAnswer { Yes, No, Cancel };

class TUserPrompts {
 public:
  virtual ~TUserPrompts() = default;

  // A file name to open or save, or an empty string when the user cancelled. The dialog opens in
  // request.Folder (or the working folder) and leaves the working folder at the folder chosen;
  // state is read and updated.
  virtual QString AskOpenFileName(QWidget* parent, const TFileDialogRequest& request,
                                  TFileDialogState& state);
  virtual QString AskSaveFileName(QWidget* parent, const TFileDialogRequest& request,
                                  TFileDialogState& state);
  // An information box with Yes, No and Cancel.
  virtual TAnswer AskYesNoCancel(QWidget* parent, const QString& text);
  // A warning box with one button per choice, the last one being the way out (Cancel, Escape);
  // returns the index of the one chosen.
  virtual int AskChoice(QWidget* parent, const QString& text, const QStringList& choices);
  // The program's default error report: one message box with the error's text.
  virtual void ShowError(QWidget* parent, const QString& text);
  // Runs a modal dialog and returns its result (QDialog::Accepted or Rejected).
  virtual int RunDialog(QDialog* dialog);
};

// Puts a file dialog in its starting state: title, filters, the remembered filter, the folder
// it opens in and the remembered name in that folder. The real prompts call it before exec().
void PrepareFileDialog(QFileDialog& dialog, const TFileDialogRequest& request,
                       const TFileDialogState& state);
