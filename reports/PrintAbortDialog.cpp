#include "reports/PrintAbortDialog.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/LongRun.h"
#include "reports/ReportMessages.h"

namespace reports {

TPrintAbortDialog::TPrintAbortDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint),
      btnCancel_(new QPushButton(QString::fromUtf8(kAbortWindowCancel), this)) {
  setObjectName(QStringLiteral("PrintAbortDialog"));
  setWindowTitle(QString::fromUtf8(kAbortWindowCaption));
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(btnCancel_, 0, Qt::AlignCenter);
  // The caption grows to "Printing  - 100%"; leave it room.
  setMinimumWidth(220);
  // The picture prints while pending events are processed; only Cancel may be clicked meanwhile.
  designer::LongRun::HoldsTheProgram(*this);
  connect(btnCancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
}

void TPrintAbortDialog::SetCaption(const QString& caption) { setWindowTitle(caption); }

bool TPrintAbortDialog::CancelPressed() {
  QCoreApplication::processEvents();
  return cancelled_;
}

}  // namespace reports
