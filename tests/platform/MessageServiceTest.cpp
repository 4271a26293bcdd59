#include <gtest/gtest.h>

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

TEST(ScriptedMessages, AnUnscriptedQuestionIsNoAndCounted) {
  ScopedScriptedMessages script;
  EXPECT_FALSE(Messages().AskYesNo("t", "q"));
  EXPECT_FALSE(Messages().OpenFile({"Open", "/tmp", ""}).has_value());
  EXPECT_EQ(script->Unanswered(), 2);
}

TEST(ScriptedMessages, RestoresThePreviousServiceWhenDone) {
  MessageService* before = &Messages();
  {
    ScopedScriptedMessages script;
    EXPECT_NE(&Messages(), before);
  }
  EXPECT_EQ(&Messages(), before);
}

}  // namespace
}  // namespace platform
