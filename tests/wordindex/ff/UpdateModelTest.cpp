// Random inserts, edits and deletes through the word-indexed inventory table, checked after every
// step against a plain model of the records: each word's search finds exactly the records that
// hold it, and a make afterwards agrees with the index the updates kept.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>

#include "WordIndexFixture.h"

namespace {

const std::vector<std::string> kVocabulary = {"red", "blue", "car", "boat", "old", "new", "big", "tiny"};

class UpdateModelTest : public rbtest::WordIndexFixture {
 protected:
  std::string RandomText(std::mt19937& random) {
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, 4)(random);
    for (int i = 0; i < count; ++i)
      text += kVocabulary[std::uniform_int_distribution<size_t>(0, kVocabulary.size() - 1)(random)] + " ";
    return text;
  }

  static std::set<std::string> WordsOf(const std::string& text) {
    std::set<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.insert(word);
    return words;
  }

  void CheckEveryWord(const std::string& step) {
    for (const std::string& word : kVocabulary) {
      std::vector<int> want;
      for (const auto& [id, text] : model_)
        if (WordsOf(text).count(word)) want.push_back(id);
      ASSERT_EQ(Find(word), want) << word << " after " << step;
    }
  }

  std::map<int, std::string> model_;  // record ID to the text of its indexed fields
};

TEST_F(UpdateModelTest, RandomChangesKeepEveryWordsRecordsExact) {
  std::mt19937 random(7);
  // The lowest record stays: deleting it invalidates the index by design.
  model_[Add("anchor")] = "anchor";
  for (int i = 0; i < 5; ++i) {
    const std::string text = RandomText(random);
    model_[Add(text)] = text;
  }
  Make();
  for (int step = 0; step < 80; ++step) {
    const int action = std::uniform_int_distribution<int>(0, 2)(random);
    auto pick = [&] {
      auto it = std::next(model_.begin(), std::uniform_int_distribution<size_t>(1, model_.size() - 1)(random));
      return it->first;
    };
    std::string what;
    if (action == 0 || model_.size() < 3) {
      const std::string text = RandomText(random);
      model_[Add(text)] = text;
      what = "insert";
    } else if (action == 1) {
      const int id = pick();
      ASSERT_TRUE(GotoRecord(id));
      const std::string text = RandomText(random);
      inventory.Edit();
      inventory.FieldByName("Name").SetAsString(text);
      inventory.Post();
      model_[id] = text;
      what = "edit of " + std::to_string(id);
    } else {
      const int id = pick();
      ASSERT_TRUE(GotoRecord(id));
      inventory.Delete();
      model_.erase(id);
      what = "delete of " + std::to_string(id);
    }
    CheckEveryWord(what);
  }
  Make();
  CheckEveryWord("a make");
}

}  // namespace
