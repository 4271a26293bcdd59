#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/ScriptedMessageService.h"

namespace platform {
namespace {

TEST(ScriptedMessages, RecordsMessagesAndAnswersQuestionsInOrder) {
  ScopedScriptedMessages script;
  script->QueueAnswer(true);
  script->QueueAnswer(false);
  Messages().ShowMessage("one");
  EXPECT_TRUE(Messages().AskYesNo("Are You Sure?", "first"));
  EXPECT_FALSE(Messages().AskYesNo("Are You Sure?", "second"));
  ASSERT_EQ(script->MessagesShown().size(), 1u);
  EXPECT_EQ(script->MessagesShown()[0], "one");
  ASSERT_EQ(script->QuestionsAsked().size(), 2u);
  EXPECT_EQ(script->QuestionsAsked()[1].text, "second");
  EXPECT_EQ(script->Unanswered(), 0);
}

// With nothing queued, a question gets No and a file dialog gets no value instead of blocking the
// run. Each such call adds one to Unanswered, which makes 2 here.
TEST(ScriptedMessages, AnUnscriptedQuestionIsNoAndCounted) {
  ScopedScriptedMessages script;
  EXPECT_FALSE(Messages().AskYesNo("t", "q"));
  EXPECT_FALSE(Messages().OpenFile({"Open", "/tmp", ""}).has_value());
  EXPECT_EQ(script->Unanswered(), 2);
}

TEST(ScriptedMessages, APrintDialogIsAcceptedWithAPdfFileOrCancelled) {
  ScopedScriptedMessages script;
  script->QueuePrinter("/tmp/out.pdf", 600);
  QPrinter printer;
  ASSERT_TRUE(Messages().ChoosePrinter(printer));
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(printer.outputFileName(), "/tmp/out.pdf");
  EXPECT_EQ(printer.resolution(), 600);
  // The single queued printer was used up by the first call, so this one is cancelled and counted
  // as unanswered.
  QPrinter other;
  EXPECT_FALSE(Messages().ChoosePrinter(other));
  EXPECT_EQ(script->Unanswered(), 1);
}

TEST(ScriptedMessages, RestoresThePreviousServiceWhenDone) {
  MessageService* before = &Messages();
  {
    ScopedScriptedMessages script;
    EXPECT_NE(&Messages(), before);
  }
  EXPECT_EQ(&Messages(), before);
}

// A person typing on when a question appears: the keys already on their way must not answer it.
TEST(QtMessages, AQuestionTakesNoKeysInItsFirstMoment) {
  // Keeps the former service alive until the last line hands it back.
  auto previous = SetMessageService(std::make_unique<QtMessageService>());
  bool stillOpenAfterEarlyKeys = false;
  // AskYesNo does not return until the box is closed, so the keys have to come from a timer that
  // fires inside the box's own event loop.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    // Enter would press No, the default; a space the focused button.
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Space);
    stillOpenAfterEarlyKeys = box->isVisible();
    // By 600 ms the box takes input again. Yes is clicked with the mouse, so a true result cannot
    // come from the early Enter, which would have given No.
    QTimer::singleShot(600, [box] {
      auto* message = qobject_cast<QMessageBox*>(box);
      ASSERT_NE(message, nullptr);
      QTest::mouseClick(message->button(QMessageBox::Yes), Qt::LeftButton);
    });
  });
  EXPECT_TRUE(Messages().AskYesNo("Add To List?", "\"Crème\" is not currently in this list."));
  EXPECT_TRUE(stillOpenAfterEarlyKeys);

  // Once settled, the keyboard answers: Enter presses the default, No.
  QTimer::singleShot(600, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
  EXPECT_FALSE(Messages().AskYesNo("Add To List?", "\"Omega\" is not currently in this list."));
  SetMessageService(std::move(previous));
}

}  // namespace
}  // namespace platform
