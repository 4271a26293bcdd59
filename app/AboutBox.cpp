/*
 * Builds a non-modal window with the program's title, a short description ending in the version,
 * and an OK button, each a child of the dialog so that Qt deletes them with it.
 */
#include "app/AboutBox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel("<b>Quillery</b>", this);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  auto* text = new QLabel(
      "Picture inventories: design a form, keep records with their pictures,\n"
      "find them by words or by field, and print reports.\n\nVersion " QUILLERY_VERSION,
      this);
  text->setAlignment(Qt::AlignCenter);
  layout->addWidget(text);
  auto* ok = new QPushButton("OK", this);
  // Hiding neither deletes the box nor ends the program's use of it, so it can be shown again.
  connect(ok, &QPushButton::clicked, this, &QDialog::hide);
  layout->addWidget(ok, 0, Qt::AlignCenter);
}

}  // namespace app
