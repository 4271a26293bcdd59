#include "designer/LongRun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "inventory/InventoryDatabase.h"

namespace designer {
namespace {

std::chrono::milliseconds& ShowDelay() {
  static std::chrono::milliseconds delay{300};
  return delay;
}

// Often enough that the windows never seem stuck, seldom enough that a run of a million short
// steps does not spend its time in the event loop.
constexpr qint64 kBreathEvery = 20;

QString Thousands(int64_t value) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale.toString(static_cast<qlonglong>(value));
}

}  // namespace

bool LongRun::Command(inventory::InventoryDatabase& data, const std::function<void()>& work,
                      std::function<void()> cancel) {
  if (data.LongRunActive()) return false;
  data.RunLong(work, std::move(cancel));
  return true;
}

void LongRun::Within(inventory::InventoryDatabase& data, const std::function<void()>& work,
                     std::function<void()> cancel) {
  if (!data.LongRunActive()) {
    data.RunLong(work, std::move(cancel));
    return;
  }
  if (!cancel) {
    work();
    return;
  }
  // Stopping the whole run stops this part first, then what it is part of.
  struct Restore {
    inventory::InventoryDatabase& data;
    std::function<void()> outer;
    ~Restore() { data.SwapLongRunCancel(std::move(outer)); }
  } restore{data, data.SwapLongRunCancel(nullptr)};
  data.SwapLongRunCancel([&restore, inner = std::move(cancel)] {
    inner();
    if (restore.outer) restore.outer();
  });
  work();
}

void LongRun::HoldsTheProgram(QWidget& window) {
  // Modality is read when a window is shown.
  const bool shown = window.isVisible();
  if (shown) window.hide();
  window.setWindowModality(Qt::ApplicationModal);
  if (shown) window.show();
}

std::chrono::milliseconds LongRunWindow::ShowAfter() { return ShowDelay(); }
void LongRunWindow::SetShowAfter(std::chrono::milliseconds delay) { ShowDelay() = delay; }

LongRunWindow::LongRunWindow(const QString& caption, const QString& cancelNote)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint) {
  setObjectName("frmLongRun");
  setWindowTitle(caption);
  LongRun::HoldsTheProgram(*this);
  auto* layout = new QVBoxLayout(this);
  lblDone_ = new QLabel(this);
  lblDone_->setObjectName("lblDone");
  pbDone_ = new QProgressBar(this);
  pbDone_->setObjectName("pbDone");
  pbDone_->setTextVisible(false);
  lblNote_ = new QLabel(cancelNote, this);
  lblNote_->setObjectName("lblNote");
  lblNote_->setWordWrap(true);
  btnCancel_ = new QPushButton("&Cancel", this);
  btnCancel_->setObjectName("btnCancel");
  layout->addWidget(lblDone_);
  layout->addWidget(pbDone_);
  layout->addWidget(lblNote_);
  layout->addWidget(btnCancel_, 0, Qt::AlignRight);
  setMinimumWidth(300);
  connect(btnCancel_, &QPushButton::clicked, this, &LongRunWindow::Cancel);
  started_.start();
  Refresh();
}

LongRunWindow::~LongRunWindow() = default;

void LongRunWindow::Step(int64_t done, int64_t total) {
  done_ = done;
  total_ = total;
  Breathe();
}

void LongRunWindow::Breathe() {
  // The first breath comes at once: even a short run answers a click made as it starts.
  if (lastBreath_.isValid() && lastBreath_.elapsed() < kBreathEvery) return;
  if (!isVisible() && started_.elapsed() >= ShowDelay().count()) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
    show();
  }
  if (isVisible()) Refresh();
  QCoreApplication::processEvents();
  lastBreath_.start();
}

void LongRunWindow::Await(const std::function<void()>& work) {
  QEventLoop loop;
  QTimer breath;
  breath.setInterval(static_cast<int>(kBreathEvery));
  connect(&breath, &QTimer::timeout, this, [this] { Breathe(); });
  breath.start();
  std::exception_ptr failure;
  std::atomic<bool> done = false;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    done = true;
    // Queued: the loop may not be running yet, and quits once it is.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // The first breath comes at once, as for work on this thread. A quit it let through before the
  // loop ran would be lost, so the loop runs only while the work does.
  Breathe();
  if (!done) loop.exec();
  worker.join();
  breath.stop();
  if (failure) std::rethrow_exception(failure);
}

void LongRunWindow::Cancel() {
  cancelled_ = true;
  btnCancel_->setEnabled(false);
  btnCancel_->setText("Stopping ...");
}

void LongRunWindow::reject() { Cancel(); }

QString LongRunWindow::DoneText() const { return lblDone_->text(); }
QString LongRunWindow::NoteText() const { return lblNote_->text(); }

void LongRunWindow::Refresh() {
  if (total_ > 0) {
    lblDone_->setText(
        QStringLiteral("%1 done, %2 left").arg(Thousands(done_), Thousands(std::max<int64_t>(0, total_ - done_))));
    // The bar counts in thousandths, which any total fits.
    pbDone_->setRange(0, 1000);
    pbDone_->setValue(static_cast<int>(std::min<int64_t>(1000, done_ * 1000 / total_)));
  } else {
    lblDone_->setText(QStringLiteral("%1 done").arg(Thousands(done_)));
    pbDone_->setRange(0, 0);
  }
}

}  // namespace designer
