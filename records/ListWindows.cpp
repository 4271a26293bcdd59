/*
 * Builds the common parts of the list dialogs: window flags, modality and font, then a list box
 * and buttons that their parent widget owns and deletes.
 */
#include "records/ListWindows.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

namespace records {

void SetUpListWindow(QDialog& window, const QString& objectName) {
  window.setObjectName(objectName);
  // CustomizeWindowHint turns off the platform's default title bar buttons, so the title and the
  // close box have to be asked for by name.
  window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  window.setWindowModality(Qt::ApplicationModal);
  QFont small = window.font();
  small.setPointSize(8);
  window.setFont(small);
}

QListWidget* NewListBox(QWidget& parent, const QString& objectName) {
  auto* list = new QListWidget(&parent);
  list->setObjectName(objectName);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

QPushButton* NewListButton(QWidget& parent, const QString& objectName, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, &parent);
  button->setObjectName(objectName);
  button->setToolTip(hint);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace records
