#include "find/Find.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "designer/Inventory.h"
#include "designer/InventoryComboBox.h"
#include "designer/LongRun.h"
#include "designer/MainWindowLink.h"
#include "designer/WindowFrame.h"
#include "inventory/ElementKind.h"
#include "inventory/FieldName.h"
#include "inventory/FormMode.h"
#include "inventory/InventoryDatabase.h"
#include "platform/MessageService.h"
#include "platform/ProgramLog.h"
#include "platform/Win1252.h"
#include "records/RecordController.h"
#include "reports/InventoryReport.h"

namespace find {

namespace {

constexpr const char* kNoMatches = "No Matches found.";
// How long a key's handler or a later turn works on the count: typing never waits longer.
constexpr auto kCountTurn = std::chrono::milliseconds(8);
// The rows of the dialog: the search text with its count line under it, the field search, the
// buttons.
constexpr int kCountRow = 33;
constexpr int kFieldRow = 58;
constexpr int kButtonRow = 114;

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QPoint at) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->move(at);
  return label;
}

void ShowErrorOf(const std::exception& error) { platform::Messages().ShowError(QString::fromUtf8(error.what())); }

// The error, shown once the search's run has ended.
// Thrown out of the Match table's fill when Cancel was pressed.
struct FillCancelled {};

std::function<void()> ErrorToShow(const std::exception& error) {
  return [text = QString::fromUtf8(error.what())] { platform::Messages().ShowError(text); };
}

std::optional<std::string> StoredText(const QString& text) {
  return platform::Utf8ToWin1252(text.trimmed().toStdString());
}

}  // namespace

TfrmFind::TfrmFind(QWidget& mainWindow, designer::TfrmInventory& form, records::RecordController& records)
    : mainWindow_(mainWindow), form_(form), records_(records), preview_(form.Main().Data()) {
  setObjectName("frmFind");
  setWindowTitle(FindCaption(0));
  setModal(false);
  MakeLabel(this, "Label1", "Find by Word/Phrase", {8, 12});
  sfSearchPhrase_ = new QLineEdit(this);
  sfSearchPhrase_->setObjectName("sfSearchPhrase");
  sfSearchPhrase_->setMaxLength(40);
  sfSearchPhrase_->setGeometry(140, 8, 290, 22);
  lblMatchCount_ = MakeLabel(this, "lblMatchCount", {}, {140, kCountRow});
  lblDidYouMean_ = MakeLabel(this, "lblDidYouMean", {}, {140, kCountRow});
  lblDidYouMean_->setTextFormat(Qt::RichText);
  lblDidYouMean_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  lblDidYouMean_->hide();
  countTimer_ = new QTimer(this);
  countTimer_->setSingleShot(true);
  countTimer_->setInterval(0);
  MakeLabel(this, "Label2", "Find:  Where ", {8, kFieldRow + 4});
  cbFieldList_ = new QComboBox(this);
  cbFieldList_->setObjectName("cbFieldList");
  cbFieldList_->setEditable(true);
  cbFieldList_->setGeometry(100, kFieldRow, 180, 22);
  cbFieldList_->installEventFilter(this);
  cbFieldList_->lineEdit()->installEventFilter(this);
  MakeLabel(this, "Label3", "contains", {290, kFieldRow + 4});
  pfFind_ = new QLineEdit(this);
  pfFind_->setObjectName("pfFind");
  pfFind_->setMaxLength(20);
  pfFind_->setGeometry(350, kFieldRow, 185, 22);
  btnFirstRecord_ = MakeButton(this, "btnFirstRecord", "First", {8, kButtonRow, 60, 26});
  btnLastRecord_ = MakeButton(this, "btnLastRecord", "Last", {72, kButtonRow, 60, 26});
  btnPrevRecord_ = MakeButton(this, "btnPrevRecord", "Prev", {136, kButtonRow, 60, 26});
  btnNextRecord_ = MakeButton(this, "btnNextRecord", "Next", {200, kButtonRow, 60, 26});
  btnAll_ = MakeButton(this, "btnAll", "All", {280, kButtonRow, 60, 26});
  btnCancel_ = MakeButton(this, "btnCancel", "Cancel", {420, kButtonRow, 72, 26});
  btnOK_ = MakeButton(this, "btnOK", "OK", {500, kButtonRow, 72, 26});
  // Enter in the search text or a field runs the search.
  btnOK_->setDefault(true);

  connect(sfSearchPhrase_, &QLineEdit::textChanged, this, [this] { PhraseChanged(); });
  connect(countTimer_, &QTimer::timeout, this, [this] { CountOn(); });
  connect(lblDidYouMean_, &QLabel::linkActivated, this,
          [this](const QString& link) { ChooseSuggestion(link.toULongLong()); });
  connect(cbFieldList_, &QComboBox::currentTextChanged, this, [this] { FieldChosen(); });
  connect(btnOK_, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(btnCancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnAll_, &QPushButton::clicked, this, [this] { PrintAll(); });
  connect(btnFirstRecord_, &QPushButton::clicked, this,
          [this] { Step(&records::RecordController::ShowFirstRecord, true, false); });
  connect(btnLastRecord_, &QPushButton::clicked, this,
          [this] { Step(&records::RecordController::ShowLastRecord, false, true); });
  connect(btnPrevRecord_, &QPushButton::clicked, this,
          [this] { Step(&records::RecordController::ShowPriorRecord, false, false); });
  connect(btnNextRecord_, &QPushButton::clicked, this,
          [this] { Step(&records::RecordController::ShowNextRecord, false, false); });
  ApplyButtons({});
  resize(kFindWidth, kFindHeight);
}

TfrmFind::~TfrmFind() = default;

void TfrmFind::OpenFind(int mode) {
  mode_ = mode;
  // The inventory or its index may have changed since the dialog was last open.
  preview_.Forget();
  setWindowTitle(FindCaption(mode));
  ApplyButtons(FindButtonsFor(mode));
  {
    const QSignalBlocker quiet(cbFieldList_);
    cbFieldList_->clear();
    for (const auto& element : form_.ElementList())
      if (inventory::IsFieldSearchable(element->Kind())) cbFieldList_->addItem(element->ElementName());
    cbFieldList_->setCurrentIndex(-1);
    cbFieldList_->setEditText({});
  }
  sfSearchPhrase_->clear();
  pfFind_->clear();
  FieldChosen();
  resize(kFindWidth, kFindHeight);
  PlaceBesideRecordForm();
  show();
  raise();
  activateWindow();
  // Opened again, the dialog still starts at the search text, not at the button last pressed.
  sfSearchPhrase_->setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmFind::PlaceBesideRecordForm() {
  const QScreen* screen = mainWindow_.screen();
  const QRect place = FindPlacement(mainWindow_.frameGeometry().top(), screen->geometry());
  const int formTop = form_.Main().MainWindowHeight();
  form_.PlaceRecordForm(formTop);
  const QRect findOuter(place.topLeft(), place.size() + designer::FrameExtent(*this));
  const QRect formOuter(form_.pos(), form_.size() + designer::FrameExtent(form_));
  const FindAndForm both = PlaceFindBesideForm(findOuter, formOuter, screen->availableGeometry());
  move(both.find);
  if (both.formTop != formOuter.top()) form_.PlaceRecordForm(both.formTop);
}

void TfrmFind::ResetFindNavigation() { ApplyButtons({}); }

void TfrmFind::PhraseChanged() {
  countTimer_->stop();
  // Not trimmed: a blank after the last word says it is complete.
  preview_.Typed(platform::Utf8ToWin1252(sfSearchPhrase_->text().toStdString()),
                 WordSearchPreview::Clock::now() + kCountTurn);
  ShowPreview();
}

void TfrmFind::CountOn() {
  preview_.Continue(WordSearchPreview::Clock::now() + kCountTurn);
  ShowPreview();
}

void TfrmFind::ShowPreview() {
  if (!preview_.Done()) {
    // The last count stands until the new one is known; the next turn comes after pending events.
    countTimer_->start();
    return;
  }
  lblMatchCount_->setText(QString::fromStdString(platform::Win1252ToUtf8(preview_.CountLine())));
  lblMatchCount_->adjustSize();
  const std::vector<std::string>& words = preview_.Suggestions();
  if (words.empty()) {
    lblDidYouMean_->hide();
    return;
  }
  QStringList links;
  for (size_t i = 0; i < words.size(); ++i)
    links << QString("<a href=\"%1\">%2</a>")
                 .arg(i)
                 .arg(QString::fromStdString(platform::Win1252ToUtf8(words[i])).toHtmlEscaped());
  lblDidYouMean_->setText("Did you mean: " + links.join(", ") + "?");
  lblDidYouMean_->adjustSize();
  const int left = lblMatchCount_->text().isEmpty() ? lblMatchCount_->x() : lblMatchCount_->geometry().right() + 12;
  lblDidYouMean_->move(left, kCountRow);
  lblDidYouMean_->show();
}

void TfrmFind::ChooseSuggestion(size_t which) {
  const std::optional<std::string> text = platform::Utf8ToWin1252(sfSearchPhrase_->text().toStdString());
  if (!text) return;
  sfSearchPhrase_->setText(QString::fromStdString(platform::Win1252ToUtf8(preview_.WithSuggestion(*text, which))));
  sfSearchPhrase_->setFocus();
  OnOK();
}

void TfrmFind::ApplyButtons(const FindButtonStates& states) {
  btnFirstRecord_->setEnabled(states.first);
  btnLastRecord_->setEnabled(states.last);
  btnPrevRecord_->setEnabled(states.prev);
  btnNextRecord_->setEnabled(states.next);
  btnAll_->setVisible(states.allVisible);
}

const designer::TInventoryComboBox* TfrmFind::DropDownNamed(const QString& name) const {
  for (const auto& element : form_.ElementList())
    if (auto* dropDown = dynamic_cast<const designer::TInventoryComboBox*>(element.get());
        dropDown && dropDown->ElementName() == name)
      return dropDown;
  return nullptr;
}

void TfrmFind::FieldChosen() {
  if (valueBox_) {
    valueBox_->deleteLater();
    valueBox_ = nullptr;
  }
  pfFind_->show();
  // A field chosen, by keys or by mouse, means a field search.
  if (!cbFieldList_->currentText().trimmed().isEmpty()) sfSearchPhrase_->clear();
  const designer::TInventoryComboBox* dropDown = DropDownNamed(cbFieldList_->currentText().trimmed());
  if (!dropDown) return;
  // The field's own list offers the values it can hold.
  pfFind_->hide();
  valueBox_ = new QComboBox(this);
  valueBox_->setObjectName(dropDown->objectName().isEmpty() ? "valueBox" : dropDown->objectName());
  valueBox_->setEditable(true);
  valueBox_->addItems(dropDown->Items());
  valueBox_->setCurrentIndex(-1);
  valueBox_->setGeometry(pfFind_->x(), pfFind_->y(), 185, pfFind_->height());
  // In the tab order where the value field stands, not after the buttons.
  setTabOrder(cbFieldList_, valueBox_);
  setTabOrder(valueBox_, btnFirstRecord_);
  valueBox_->show();
}

bool TfrmFind::eventFilter(QObject* watched, QEvent* event) {
  // Clicking into the field list means a field search: the search text would otherwise take
  // precedence. Tabbing through it on the way to OK keeps the words typed.
  if (event->type() == QEvent::FocusIn && (watched == cbFieldList_ || watched == cbFieldList_->lineEdit()) &&
      static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
    sfSearchPhrase_->clear();
  return QDialog::eventFilter(watched, event);
}

void TfrmFind::reject() {
  QDialog::reject();
  form_.Main().ShowOpenState();
}

void TfrmFind::Step(bool (records::RecordController::*show)(int), bool first, bool last) {
  const bool shown = (records_.*show)(mode_);
  if (first) {
    if (shown) {
      btnPrevRecord_->setEnabled(false);
      btnNextRecord_->setEnabled(true);
    }
  } else if (last) {
    btnNextRecord_->setEnabled(false);
    btnPrevRecord_->setEnabled(true);
  } else if (show == &records::RecordController::ShowPriorRecord) {
    btnNextRecord_->setEnabled(true);
  } else {
    btnPrevRecord_->setEnabled(true);
  }
  KeepInSight();
}

void TfrmFind::PrintAll() {
  reports::PrintAllRecordsReport(form_.Main().Data(), form_.HasPicture(), pictures_.Pictures(), report_);
  pictures_.Close();
}

void TfrmFind::OnOK() {
  const bool byWords = !sfSearchPhrase_->text().trimmed().isEmpty();
  // The count line reads the index between events; a search's steps let events through, so it
  // waits until the search has ended.
  countTimer_->stop();
  inventory::InventoryDatabase& data = form_.Main().Data();
  // The search is the long part; what it found is shown once the run has ended.
  Outcome outcome;
  designer::LongRunWindow window("Searching", "Cancel leaves the records as they were.");
  const auto search = [&] {
    // A word search with several matches makes the Match table afresh, so it empties the table
    // only when it will not; emptying is a durable change that would only add to the wait.
    if (!byWords && !EmptyMatchTable()) return;
    data.ffdbInventory.CloseDataSets();
    outcome = byWords ? WordSearch(window) : FieldSearch(window);
  };
  designer::LongRun::Command(data, search, [&window] { window.Cancel(); });
  if (!preview_.Done()) countTimer_->start();
  if (outcome) outcome();
}

void TfrmFind::KeepInSight() {
  // The record form opens over the dialog's lower edge; the dialog's buttons stay in reach while
  // the form keeps the keyboard. The grid is left in front: its column titles would be covered.
  if (isVisible()) raise();
}

bool TfrmFind::EmptyMatchTable() {
  inventory::InventoryDatabase& data = form_.Main().Data();
  try {
    if (!data.ffdbInventory.TableExists("Match")) return true;
    data.fftMatch.Close();
    data.fftMatch.Open();
  } catch (const std::exception& error) {
    qCWarning(platform::lcDatabase) << "opening Match:" << error.what();
    platform::Messages().ShowMessage("Error, Cannot open Match table.");
    return false;
  }
  try {
    // Emptying is a durable change of its own; an empty table is left alone.
    if (data.fftMatch.RecordCount() > 0) data.fftMatch.EmptyTable();
    data.fftMatch.Close();
    return true;
  } catch (const std::exception& error) {
    data.fftMatch.Close();
    ShowErrorOf(error);
    return false;
  }
}

std::vector<FoundColumn> TfrmFind::FoundColumns() const {
  std::vector<FoundColumn> columns;
  for (const auto& element : form_.ElementList()) {
    if (inventory::IsFoundListColumn(element->Kind()))
      columns.push_back({platform::Utf8ToWin1252(element->ElementName().toStdString()).value_or(std::string()),
                         inventory::IsFieldSearchable(element->Kind())});
  }
  return columns;
}

TfrmFind::Outcome TfrmFind::FieldSearch(designer::LongRunWindow& window) {
  const QString whereText = cbFieldList_->currentText().trimmed();
  const QString valueText = (valueBox_ ? valueBox_->currentText() : pfFind_->text()).trimmed();
  if (whereText.isEmpty() || valueText.isEmpty()) {
    return [this] {
      platform::Messages().ShowMessage("Both \"Where\" and \"Equals\" must have a value.");
      btnCancel_->setFocus();
    };
  }
  const std::optional<std::string> where = StoredText(whereText);
  const std::optional<std::string> value = StoredText(valueText);
  // A value the table cannot hold cannot be in it either.
  const std::optional<std::string> statement =
      where && value ? FieldSearchStatement(FoundColumns(), *where, *value) : std::nullopt;
  if (!statement) return [this] { NoMatch(); };
  ff::TffQuery& query = form_.Main().Data().ffqInventory;
  try {
    query.Close();
    query.SetSQLText(*statement);
    query.Prepare();
    // The query reads every row, a million of them in a large inventory, in one engine call: it
    // runs on a worker while the window waits in its event loop. The engine takes one call at a
    // time, and nothing else of the window's uses the query meanwhile.
    window.Await([&query] { query.Open(); });
  } catch (const std::exception& error) {
    query.Close();
    return ErrorToShow(error);
  }
  if (window.CancelRequested()) {
    query.Close();
    return {};
  }
  return [this, &query] { Present(query); };
}

TfrmFind::Outcome TfrmFind::WordSearch(designer::LongRunWindow& window) {
  inventory::InventoryDatabase& data = form_.Main().Data();
  rb::InventoryWordIndex& index = data.wordIndex;
  const std::optional<std::string> phrase = StoredText(sfSearchPhrase_->text());
  if (!phrase) {
    if (EmptyMatchTable()) return [this] { NoMatch(); };
    return {};
  }
  std::optional<int32_t> single;
  bool several = false;
  try {
    index.rbMatchMaker1.FieldNames().clear();
    index.rbSearch1.SetSearchFor(*phrase);
    index.rbTextFFLink1.Open();
    index.rbSearch1.Execute();
    window.Breathe();
    if (window.CancelRequested()) {
      index.rbTextFFLink1.Close();
      return {};
    }
    const int count = index.rbSearch1.GetMatchCount();
    if (count < 2 && !EmptyMatchTable()) {
      index.rbTextFFLink1.Close();
      return {};
    }
    if (count == 1) {
      try {
        data.fftWords.Open();
      } catch (const std::exception& error) {
        qCWarning(platform::lcDatabase) << "opening Words:" << error.what();
        index.rbTextFFLink1.Close();
        return [] { platform::Messages().ShowMessage("Error, Cannot open Words table."); };
      }
      if (index.rbSearch1.FindFirst()) single = data.rbfftCurInventory.FieldByName("ID").AsInteger();
      data.fftWords.Close();
    } else if (count >= 2) {
      std::vector<std::string>& fields = index.rbMatchMaker1.FieldNames();
      fields.push_back("ID");
      for (const auto& element : form_.ElementList())
        if (inventory::IsMatchColumn(element->Kind()))
          fields.push_back(inventory::StoredFieldNameOf(
              platform::Utf8ToWin1252(element->ElementName().toStdString()).value_or(std::string())));
      // The Match table is scratch: one commit for the whole fill rather than one per row, so the
      // list does not wait on the disk for every match.
      rb::TrbMatchMaker& maker = index.rbMatchMaker1;
      maker.SetTransactions(maker.MatchLimit());
      // Cancel is heard between rows; leaving the fill rolls its one transaction back, so the Match
      // table stays as the fill found it, new and empty.
      const int64_t rows = std::min(count, maker.MatchLimit());
      int64_t copied = 0;
      maker.OnAcceptRecord = [&window, &copied, rows](rb::TrbMatchMaker&) {
        window.Step(copied++, rows);
        if (window.CancelRequested()) throw FillCancelled{};
        return true;
      };
      struct Unhook {
        rb::TrbMatchMaker& maker;
        ~Unhook() { maker.OnAcceptRecord = nullptr; }
      } unhook{maker};
      maker.Execute();
      several = true;
    }
    index.rbTextFFLink1.Close();
  } catch (const FillCancelled&) {
    index.rbTextFFLink1.Close();
    return {};
  } catch (const std::exception& error) {
    index.rbTextFFLink1.Close();
    data.fftWords.Close();
    return ErrorToShow(error);
  }
  if (single) {
    return [this, id = *single] {
      records_.ShowRecord(id, mode_);
      KeepInSight();
    };
  }
  if (!several) return [this] { NoMatch(); };
  try {
    if (!data.fftMatch.Active()) data.fftMatch.Open();
  } catch (const std::exception& error) {
    return ErrorToShow(error);
  }
  return [this, &data] { Present(data.fftMatch); };
}

void TfrmFind::Present(ff::TDataSet& found) {
  int64_t count = 0;
  int32_t firstID = 0;
  try {
    count = found.RecordCount();
    if (count == 1) {
      found.First();
      firstID = found.FieldByName("ID").AsInteger();
    }
  } catch (const std::exception& error) {
    return ShowErrorOf(error);
  }
  if (count == 0) return NoMatch();
  if (count == 1) {
    records_.ShowRecord(firstID, mode_);
    KeepInSight();
    return;
  }
  if (presentFoundSet_) presentFoundSet_(found, mode_);
}

void TfrmFind::NoMatch() {
  platform::Messages().ShowMessage(kNoMatches);
  btnCancel_->setFocus();
}

}  // namespace find
