// Generated inventory text: a vocabulary with a Zipf-like spread (a few words are everywhere,
// most are rare) and records of a short name and a description of 20 to 200 words.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace benchtext {

class WordSource {
 public:
  // With accentEvery > 0, every accentEvery-th word carries an accent on its first vowel
  // (Windows-1252), as words of the languages around a collection do.
  explicit WordSource(int vocabulary, int accentEvery = 0) {
    std::mt19937 random(2);
    for (int i = 0; i < vocabulary; ++i) {
      std::string word;
      const int length = std::uniform_int_distribution<int>(2, 11)(random);
      for (int k = 0; k < length; ++k)
        word += static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(random));
      if (accentEvery > 0 && i % accentEvery == accentEvery - 1) Accent(word, i);
      words_.push_back(word);
      weights_.push_back(1.0 / (i + 1));
    }
    pick_ = std::discrete_distribution<int>(weights_.begin(), weights_.end());
  }

  int Vocabulary() const { return static_cast<int>(words_.size()); }

  // A run of words, with a full stop after every ninth.
  std::string Text(int count, std::mt19937& random) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += words_[pick_(random)];
      text += i % 9 == 8 ? ". " : " ";
    }
    return text;
  }

  // The word of the given frequency rank (0 is the most frequent).
  const std::string& Word(int rank) const { return words_.at(static_cast<size_t>(rank)); }

 private:
  static void Accent(std::string& word, int i) {
    static const char* const kAccented[] = {"\xE0\xE1\xE2\xE4", "\xE8\xE9\xEA\xEB", "\xEC\xED\xEE\xEF",
                                            "\xF2\xF3\xF4\xF6", "\xF9\xFA\xFB\xFC"};
    const std::string vowels = "aeiou";
    for (char& c : word) {
      const size_t vowel = vowels.find(c);
      if (vowel == std::string::npos) continue;
      c = kAccented[vowel][i % 4];
      return;
    }
  }

  std::vector<std::string> words_;
  std::vector<double> weights_;
  std::discrete_distribution<int> pick_;
};

struct InventoryRecord {
  std::string name;
  std::string description;
  std::string maker;  // the third text field; empty in the two-field inventories
};

// The records of an inventory one after another, the same every time for the same arguments, so
// that a million of them never have to be held at once.
class RecordStream {
 public:
  RecordStream(int count, WordSource& source, bool withMaker) : count_(count), source_(source), withMaker_(withMaker) {}

  int Count() const { return count_; }
  // The next record; false after the last.
  bool Next(InventoryRecord& record) {
    if (made_ == count_) return false;
    ++made_;
    record.name = source_.Text(std::uniform_int_distribution<int>(1, 4)(random_), random_);
    record.description = source_.Text(std::uniform_int_distribution<int>(20, 200)(random_), random_);
    record.maker = withMaker_ ? source_.Text(std::uniform_int_distribution<int>(1, 3)(random_), random_) : "";
    return true;
  }
  // Up to n records.
  std::vector<InventoryRecord> Batch(int n) {
    std::vector<InventoryRecord> batch;
    InventoryRecord record;
    while (static_cast<int>(batch.size()) < n && Next(record)) batch.push_back(std::move(record));
    return batch;
  }

 private:
  int count_;
  int made_ = 0;
  WordSource& source_;
  bool withMaker_;
  std::mt19937 random_{4};
};

inline std::vector<InventoryRecord> MakeRecords(int count, WordSource& source) {
  RecordStream stream(count, source, false);
  return stream.Batch(count);
}

}  // namespace benchtext
