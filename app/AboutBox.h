// TAboutBox: the program's name and version, shown without blocking the main window.
#pragma once

#include <QDialog>

namespace app {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);
};

}  // namespace app
