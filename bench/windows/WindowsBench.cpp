// How long a person waits for each window: from the click (or, for the main window, the program's
// start) until the window is shown and its first paint is done, offscreen. The main window, the
// design window, the naming dialog, the record form in Add mode, the Find dialog and the picture
// viewer; each a median over many openings. The goal is 150 ms on a quiet machine.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Windows.h"
#include "bench/support/BenchReport.h"
#include "designer/Inventory.h"
#include "designer/InventoryButton.h"
#include "find/Find.h"
#include "inventory/FormMode.h"
#include "inventory/InventoryCatalogue.h"
#include "platform/PendingEvents.h"
#include "platform/ProgramFolder.h"
#include "platform/QtUserMessages.h"
#include "platform/ScriptedMessageService.h"
#include "records/FormPictures.h"
#include "records/Picture.h"
#include "records/PicturePanel.h"
#include "records/RecordController.h"
#include "tests/support/DesignBuilder.h"

namespace {

using namespace inventory;

constexpr const char* kInventory = "Pottery";

// Waits for the first paint of one window after something started to open it: the time from the
// start until the paint event has been handled.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
  ~FirstPaint() override { qApp->removeEventFilter(this); }

  void Start() {
    painted_ = false;
    clock_.start();
  }
  // Milliseconds until the window's first paint was done; -1 when it never came.
  double WaitMs() {
    QElapsedTimer limit;
    limit.start();
    while (!painted_ && limit.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return painted_ ? elapsedMs_ : -1;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!painted_ && event->type() == QEvent::Paint && watched == &window_) {
      // The paint runs when this returns; the zero timer fires once it is done.
      QTimer::singleShot(0, this, [this] {
        if (painted_) return;
        elapsedMs_ = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
        painted_ = true;
      });
    }
    return false;
  }

 private:
  QWidget& window_;
  QElapsedTimer clock_;
  bool painted_ = false;
  double elapsedMs_ = 0;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

DesignModel PotteryDesign() {
  testsupport::DesignBuilder builder;
  builder.Add(ekText, "Description", 30, 16, 16, 255, 21)
      .Add(ekMoney, "Price", 9, 16, 62, 76, 21)
      .Add(ekQuantity, "Quantity", 6, 120, 62, 51, 21)
      .Add(ekDate, "Purchase Date", 0, 16, 108, 104, 24)
      .Add(ekDropDown, "Colour", 15, 16, 156, 127, 22, {"Blue", "Green", "Red"})
      .Add(ekMemo, "Notes", 0, 16, 202, 255, 89)
      .Add(ekPicture, "Photo", 0, 300, 16, 174, 116);
  return builder.Finish(420, 320);
}

app::MainWindowOptions OptionsFor(const std::string& root) {
  platform::ProgramFolder::EnsureLayout(root, nullptr);
  app::MainWindowOptions options;
  options.programFolder = root;
  options.screenDpi = 96;
  return options;
}

void Click(QWidget& control) { QTest::mouseClick(&control, Qt::LeftButton); }

// One window's openings: open starts it from a person's click, close puts things back.
double Time(QWidget& window, int rounds, const std::function<void()>& open, const std::function<void()>& close) {
  std::vector<double> times;
  FirstPaint paint(window);
  for (int round = 0; round < rounds; ++round) {
    paint.Start();
    open();
    const double ms = paint.WaitMs();
    if (ms < 0) {
      std::fprintf(stderr, "%s was never painted\n", qPrintable(window.objectName()));
      std::exit(1);
    }
    times.push_back(ms);
    close();
    QCoreApplication::processEvents();
  }
  return Median(times);
}

std::string Photo(const std::string& folder) {
  QImage image(1600, 1200, QImage::Format_RGB32);
  image.fill(QColor(180, 90, 40));
  const std::string path = folder + "/photo.jpg";
  image.save(QString::fromStdString(path), "JPG");
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const bench::BenchOptions options = bench::ParseOptions(argc, argv);
  QApplication application(argc, argv);
  platform::ScopedScriptedMessages messages;
  platform::SetPendingEventsHandler([] { QCoreApplication::processEvents(); });
  const int rounds = options.quick ? 9 : 31;

  // The main window: the program's windows made and the first shown, from nothing.
  {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
      bench::ScratchFolder root("bench_windows_main");
      QElapsedTimer clock;
      clock.start();
      app::AppWindows windows(OptionsFor(root.Path()));
      const double made = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      FirstPaint paint(windows.frmMain());
      paint.Start();
      windows.frmMain().show();
      const double painted = paint.WaitMs();
      if (painted < 0) return 1;
      times.push_back(made + painted);
    }
    bench::ReportFigure("main window shown", Median(times), "ms");
  }

  bench::ScratchFolder root("bench_windows");
  app::AppWindows windows(OptionsFor(root.Path()));
  app::TfrmMain& main = windows.frmMain();
  designer::TfrmInventory& form = windows.frmInventory();
  main.show();
  QCoreApplication::processEvents();

  QAction* blank = main.findChild<QAction*>("mnuCreateBlank");
  if (blank == nullptr) return 1;
  const double design = Time(
      form, rounds, [&] { blank->trigger(); }, [&] { form.CloseDiscarding(); });
  bench::ReportFigure("design window shown", design, "ms");

  blank->trigger();
  QCoreApplication::processEvents();
  QWidget& naming = windows.frmSaveInventory();
  const double namingMs = Time(
      naming, rounds, [&] { Click(*form.SaveButton()); }, [&] { naming.hide(); });
  bench::ReportFigure("naming dialog shown", namingMs, "ms");
  form.CloseDiscarding();

  // An inventory with one record that has a picture.
  inventory::InventoryCatalogue catalogue(main.Data(), platform::QtUserMessages());
  if (catalogue.SaveDesignAsInventory(kInventory, PotteryDesign()) != SaveOutcome::Saved ||
      !form.OpenInventory(kInventory, mdEdit))
    return 1;
  records::RecordController& records = windows.RecordForm();
  records::PicturePanel& panel = windows.Pictures().Panel();
  Click(*main.Button("btnAdd"));
  messages->QueueFile(QString::fromStdString(Photo(root.Path())));
  Click(panel.btnAddImage);
  Click(*form.SaveButton());
  Click(*form.CancelButton());

  const double recordForm = Time(
      form, rounds, [&] { Click(*main.Button("btnAdd")); }, [&] { Click(*form.CancelButton()); });
  bench::ReportFigure("record form shown", recordForm, "ms");

  find::TfrmFind& findDialog = windows.frmFind();
  const double findMs = Time(
      findDialog, rounds, [&] { Click(*main.Button("btnEdit")); },
      [&] {
        findDialog.close();
        main.ShowOpenState();
      });
  bench::ReportFigure("find dialog shown", findMs, "ms");

  records::TfrmPicture& viewer = windows.frmPicture();
  if (!records.ShowRecord(1, mdView)) return 1;
  panel.setCurrentIndex(0);
  const double viewerMs = Time(
      viewer, rounds, [&] { Click(panel.btnViewImage); }, [&] { viewer.close(); });
  bench::ReportFigure("picture viewer shown", viewerMs, "ms");

  const auto shown = messages->MessagesShown();
  for (const QString& text : shown) std::fprintf(stderr, "message: %s\n", qPrintable(text));
  return shown.empty() && messages->ErrorsShown().empty() ? 0 : 1;
}
