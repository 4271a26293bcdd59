// The record form's "Print" in Report mode, reached as a person reaches it: Reports, a search that
// finds one record, then Print.
#include <QDir>

#include "tests/find/FindFixture.h"
#include "tests/reports/PdfPages.h"

namespace find {
namespace {

using RecordFormPrint = FindDialog;

// Each case looks for its own record's text and for the absence of the other's, so printing the
// whole table would fail. The second case starts from the main window again after Cancel.
TEST_F(RecordFormPrint, PrintInReportModePrintsTheRecordOnTheFormAndEndsTheWork) {
  const struct {
    const char* words;
    int id;
    const char* printed;
    const char* left_out;
  } cases[] = {{"sea", 3, "sea vase", "garden bowl"}, {"garden", 2, "garden bowl", "sea vase"}};
  for (const auto& c : cases) {
    ClickMain("btnReports");
    WordSearch(c.words);
    Click("btnOK");
    ASSERT_TRUE(Form().isVisible()) << c.words;
    ASSERT_EQ(Form().FormMode(), mdReport);
    EXPECT_EQ(Records().CurrentRecordID(), c.id);
    const QString pdf = QString::fromStdString(root.Path() + "/" + c.words + ".pdf");
    // The answer has to be queued before the action is clicked, because the print dialog takes it
    // during that click.
    messages->QueuePrinter(pdf);
    ClickAction();
    EXPECT_EQ(messages->Unanswered(), 0);
    const QString text = reports::testing::PdfText(pdf);
    EXPECT_TRUE(text.contains(c.printed)) << text.toStdString();
    EXPECT_FALSE(text.contains(c.left_out)) << text.toStdString();
    EXPECT_TRUE(Description().text().isEmpty()) << "the form is cleared after printing";
    Click("btnCancel");
  }
}

TEST_F(RecordFormPrint, ACancelledPrintDialogPrintsNothing) {
  ClickMain("btnReports");
  WordSearch("sea");
  Click("btnOK");
  ASSERT_EQ(Form().FormMode(), mdReport);
  // An empty answer stands for a print dialog the user cancels.
  messages->QueuePrinter(std::nullopt);
  ClickAction();
  // Zero means that the dialog did come up and took the queued answer; without this, a click that
  // did nothing would pass too.
  EXPECT_EQ(messages->Unanswered(), 0);
  EXPECT_TRUE(QDir(QString::fromStdString(root.Path())).entryList({"*.pdf"}).isEmpty());
}

}  // namespace
}  // namespace find
