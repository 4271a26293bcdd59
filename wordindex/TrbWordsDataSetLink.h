// A words link over a table: the Words table's layout, its creation by a make, and the rows of
// words with their stored record sets.
//
// Fields, in this order (bracketed ones only under their condition): rbWord (string,
// WordFieldSize, required), [rbSegment (small integer, required) when segmented], [rbReverse
// (string, WordFieldSize) when ReverseField], rbCount (integer), [rbLike (string, LikeFieldSize)
// when LikeFieldSize > 0], rbSize (integer; 0 marks the Properties row), [rbBytes (bytes,
// BytesFieldSize)], [rbChar (string, CharFieldSize)], rbBlob (BLOB, BlobFieldSize).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "wordindex/TrbWordsDataSet.h"
#include "wordindex/TrbWordsLink.h"

namespace rb {

enum class TCapability { cpBlob, cpBytes, cpChar, cpTrans, cpQuery };

class TrbWordsDataSetLink : public TrbWordsLink {
 public:
  using NotifyEvent = std::function<void(TrbWordsDataSetLink& sender)>;

  // A make link may create the table and set the field sizes; a reading link may not.
  explicit TrbWordsDataSetLink(bool makeLink);

  TrbWordsDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TrbWordsDataSet* dataSet);

  bool HasCapability(TCapability capability) const;
  // Each setter acts only on a make link; an out-of-range size leaves the value unchanged.
  int WordFieldSize() const { return wordFieldSize_; }
  void SetWordFieldSize(int size);  // 5..40
  int LikeFieldSize() const { return likeFieldSize_; }
  void SetLikeFieldSize(int size);  // 0..40
  int BytesFieldSize() const { return bytesFieldSize_; }
  void SetBytesFieldSize(int size);  // 0 or 24..1024
  int CharFieldSize() const { return charFieldSize_; }
  void SetCharFieldSize(int size);  // 0 or 32..252, down to a multiple of 4
  int BlobFieldSize() const { return blobFieldSize_; }
  void SetBlobFieldSize(int size);  // 0 or 24..1024
  bool ReverseField() const { return reverseField_; }
  void SetReverseField(bool on);
  int Transactions() const { return transactions_; }
  void SetTransactions(int count);

  NotifyEvent AfterPost;

  int RowsInserted() const { return inserted_; }
  int RowsEdited() const { return edited_; }

  std::vector<WordsFieldDef> FieldDefs() const;
  void AddWordIndex();
  void AddLikeIndex();
  void AddReverseIndex();
  // Raises 30482 unless rbWord, rbCount, rbSize and rbBlob exist.
  void CheckDataSet();
  // The rbWord of the Properties row.
  std::string PropertiesWord() const;
  // Records in the Properties row that the index's bit numbers no longer line up with the
  // records (the record with the lowest ID went), so that every search refuses with 30476 until
  // the index is made again; the make writes a new row without the mark. Written through the
  // table, so it belongs to the caller's transaction.
  void MarkInvalidated();
  // Whether the Properties row carries that mark; false for an index without the row.
  bool Invalidated();

  bool GetActive() override;
  std::string GetLike() override;
  std::string GetReverse() override;
  int GetSegment() override;
  std::string GetWord() override;
  int GetWordCount() override;
  void SetLike(std::string_view like) override;
  void SetOrder(TWordsOrder order) override;
  void SetSegment(int segment) override;
  void SetWord(std::string_view word) override;
  bool Eof() override;
  bool GotoWord(std::string_view word, int segment) override;
  bool HasReverse() override;
  int MaxWordLen() override { return wordFieldSize_; }
  void Close() override;
  void Delete() override;
  void Edit() override;
  void First() override;
  void Insert() override;
  void Next() override;
  void Open() override;
  void Post() override;
  void Cancel() override;
  void PrepareScan(std::string_view prefix) override;
  void Prior() override;
  int ReadData(uint8_t* buffer, size_t size) override;
  size_t DataSize() override;
  std::vector<uint8_t> ReadProperties() override;
  void ResetCounters() override;
  void SaveData(const uint8_t* block) override;
  void SaveProperties(const std::vector<uint8_t>& stream) override;

  void BeforeState(TrbEngine& engine, TEngineState state) override;
  void AfterState(TrbEngine& engine, TEngineState state) override;
  void Reset() override;

 private:
  TrbWordsDataSet& Table();
  void RequireCapability(TCapability capability) const;
  void SetDataFieldSize(int& field, int size);
  void CountChange();
  bool OnPropertiesRow();
  void SkipPropertiesForward();
  void EnterMake();
  void LeaveMake(TrbEngine& engine);
  void AdoptTableSizes();

  TrbWordsDataSet* dataSet_ = nullptr;
  bool makeLink_;
  int wordFieldSize_ = 20;
  int likeFieldSize_ = 5;
  int bytesFieldSize_ = 0;
  int charFieldSize_ = 0;
  int blobFieldSize_ = 0;
  bool reverseField_ = false;
  int transactions_ = 0;
  int inserted_ = 0;
  int edited_ = 0;
  int changesInTransaction_ = 0;
  bool propertiesRead_ = false;
  bool inTransaction_ = false;
};

}  // namespace rb
