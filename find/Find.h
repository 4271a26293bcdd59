// The Find dialog: finds records by words in the word index or by what one text or drop-down
// field contains, shows one match in the record form and hands several to a found list; it also
// steps through every record in ID order. Non-modal, so it stays open while records are shown.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "find/FindRules.h"
#include "find/ReportPictureQuery.h"
#include "find/WordSearchPreview.h"
#include "records/RecordFormPeers.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace designer {
class TfrmInventory;
class TInventoryComboBox;
class LongRunWindow;
}  // namespace designer
namespace ff {
class TDataSet;
}
namespace records {
class RecordController;
}
namespace reports {
class TInventoryReport;
}

namespace find {

class TfrmFind : public QDialog, public records::FindDialogOpener {
  Q_OBJECT

 public:
  // Several found rows go to showFoundSet with the form mode; the found set stays open for it.
  using FoundSetPresenter = std::function<void(ff::TDataSet& found, int mode)>;

  TfrmFind(QWidget& mainWindow, designer::TfrmInventory& form, records::RecordController& records);
  ~TfrmFind() override;

  void SetFoundSetPresenter(FoundSetPresenter presenter) { presentFoundSet_ = std::move(presenter); }

  // --- FindDialogOpener ---
  void OpenFind(int mode) override;
  void ResetFindNavigation() override;

  int Mode() const { return mode_; }
  QComboBox* ValueBox() const { return valueBox_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  // At its place at the top right, with the record form beside or below it.
  void PlaceBesideRecordForm();
  void FieldChosen();
  // The search text changed: the count line and the suggestions follow it.
  void PhraseChanged();
  void CountOn();
  void ShowPreview();
  void ChooseSuggestion(size_t which);
  void OnOK();
  // A search as part of a long run; what to show of its result once the run has ended (nothing
  // when it was cancelled).
  using Outcome = std::function<void()>;
  Outcome FieldSearch(designer::LongRunWindow& window);
  Outcome WordSearch(designer::LongRunWindow& window);
  // Empties the Match table when it exists; false after the message when it cannot.
  bool EmptyMatchTable();
  // One row shows its record; several go to the found list; none is no match.
  void Present(ff::TDataSet& found);
  void NoMatch();
  void Step(bool (records::RecordController::*show)(int), bool first, bool last);
  // Raises the dialog above the record form its searches and steps showed.
  void KeepInSight();
  void ApplyButtons(const FindButtonStates& states);
  void PrintAll();
  const designer::TInventoryComboBox* DropDownNamed(const QString& name) const;
  std::vector<FoundColumn> FoundColumns() const;

  QWidget& mainWindow_;
  designer::TfrmInventory& form_;
  records::RecordController& records_;
  FoundSetPresenter presentFoundSet_;
  int mode_ = 0;

  QLineEdit* sfSearchPhrase_;
  QLabel* lblMatchCount_;
  QLabel* lblDidYouMean_;
  QTimer* countTimer_;
  WordSearchPreview preview_;
  QComboBox* cbFieldList_;
  QLineEdit* pfFind_;
  QComboBox* valueBox_ = nullptr;
  QPushButton* btnFirstRecord_;
  QPushButton* btnLastRecord_;
  QPushButton* btnPrevRecord_;
  QPushButton* btnNextRecord_;
  QPushButton* btnAll_;
  QPushButton* btnCancel_;
  QPushButton* btnOK_;
  ReportPictureQuery pictures_;
  std::unique_ptr<reports::TInventoryReport> report_;
};

}  // namespace find
