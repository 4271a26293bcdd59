// What the list picker and the list editor share: each is a small dialog in the program's 8-point
// font that keeps the input while it shows (the editor, opened from the picker, above it), with a
// single-choice list box and buttons that Enter never presses.
#pragma once

#include <QString>

class QDialog;
class QListWidget;
class QPushButton;
class QWidget;

namespace records {

void SetUpListWindow(QDialog& window, const QString& objectName);
QListWidget* NewListBox(QWidget& parent, const QString& objectName);
QPushButton* NewListButton(QWidget& parent, const QString& objectName, const QString& caption,
                           const QString& hint = {});

}  // namespace records
