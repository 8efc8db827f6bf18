#pragma once

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

// SaveDialog1: Qt's own file-save dialog (not the desktop's, so that it looks
// and behaves the same everywhere and speaks German through Qt's
// translations), under its default title, with the two entries
// "Bitmap (bmp)" for *.bmp and "metafile(wmf)" for *.wmf, the first selected
// at first. An existing file is replaced without a question. A name typed
// without an extension gets ".bmp" under either entry, since the file
// written is always a BMP file; switching the entry swaps the extension of a
// typed name for the entry's own.
QFileDialog* CreateSaveDialog(QWidget* parent);

// Shows the dialog modally and returns the chosen full path, or nothing when
// the user cancels. The dialog keeps the last chosen path and entry and
// offers them again the next time.
std::optional<QString> ExecuteSaveDialog(QFileDialog& dialog);
