/*
 * Does a words link's work on the Words table: creates it from engine-neutral definitions, finds
 * words by key and moves strings, bytes and blobs in and out of its fields. Byte values pass
 * through std::string, which carries its length, so zero bytes do not end them early on this side.
 * The searches name rbWord and rbSegment outright, so the table must have fields with these names.
 */
#include "wordindex/ff/FFWordsDataSet.h"

#include "engine/client/EDatabaseError.h"

namespace rb {

namespace {

ff::TFieldType DataTypeOf(WordsFieldType type) {
  switch (type) {
    case WordsFieldType::wfString:
      return ff::ftString;
    case WordsFieldType::wfSmallInt:
      return ff::ftSmallint;
    case WordsFieldType::wfInteger:
      return ff::ftInteger;
    case WordsFieldType::wfBytes:
      return ff::ftBytes;
    case WordsFieldType::wfBlob:
      return ff::ftBlob;
  }
  return ff::ftUnknown;
}

std::vector<uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

ff::TffDatabase& FFWordsDataSet::Database() {
  // A missing database shows up here, at the first StartTransaction or Commit, and not when the
  // dataset is set up.
  if (!database_) throw ff::EDatabaseError("The Words table has no database for transactions");
  return *database_;
}

void FFWordsDataSet::CreateTable(const std::vector<WordsFieldDef>& fields) {
  // The definitions stay with the table, so without clearing them the new fields would be added
  // behind the old ones.
  table_.FieldDefs().clear();
  table_.IndexDefs().clear();
  for (const WordsFieldDef& field : fields) {
    ff::TFieldDef def;
    def.name = field.name;
    def.dataType = DataTypeOf(field.type);
    // Integer types get size 0 whatever the definition says; the other types keep their given
    // size.
    def.size = field.type == WordsFieldType::wfSmallInt || field.type == WordsFieldType::wfInteger ? 0 : field.size;
    def.required = field.required;
    table_.FieldDefs().push_back(def);
  }
  table_.CreateTable();
}

void FFWordsDataSet::AddIndex(const WordsIndexDef& index) {
  table_.AddIndex(index.name, index.fields, index.unique ? ff::ixUnique : 0);
}

bool FFWordsDataSet::Locate(std::string_view word, std::optional<int> segment) {
  // With a segment both fields must match, as in "cat" and "2"; without one the word alone
  // decides.
  if (segment) return table_.Locate("rbWord;rbSegment", {std::string(word), std::to_string(*segment)});
  return table_.Locate("rbWord", {std::string(word)});
}

void FFWordsDataSet::FindNearest(std::string_view word) {
  ff::TField& field = table_.FieldByName("rbWord");
  // A prefix never needs more than the field holds.
  const size_t room = static_cast<size_t>(field.Size());
  table_.SetKey();
  field.SetAsString(std::string(word.substr(0, room)));
  // Only the word takes part in the comparison, whatever fields follow it in the index.
  table_.SetKeyFieldCount(1);
  try {
    table_.GotoNearest();
  } catch (...) {
    // The count stays set on the table, so it goes back to 0 on failure too; otherwise later key
    // searches would still compare one field.
    table_.SetKeyFieldCount(0);
    throw;
  }
  table_.SetKeyFieldCount(0);
}

std::vector<uint8_t> FFWordsDataSet::GetBytes(std::string_view field) {
  return BytesOf(table_.FieldByName(field).AsString());
}

std::vector<uint8_t> FFWordsDataSet::GetBlob(std::string_view field) {
  ff::TField& blob = table_.FieldByName(field);
  // Null reads as no bytes, the same as an empty blob, and no stream is opened for it.
  if (blob.IsNull()) return {};
  return BytesOf(table_.CreateBlobStream(blob, ff::TBlobStreamMode::bmRead)->ReadAll());
}

void FFWordsDataSet::SetString(std::string_view field, std::string_view value) {
  table_.FieldByName(field).SetAsString(std::string(value));
}

void FFWordsDataSet::SetBytes(std::string_view field, const std::vector<uint8_t>& value) {
  table_.FieldByName(field).SetAsString(std::string(value.begin(), value.end()));
}

void FFWordsDataSet::SetBlob(std::string_view field, const std::vector<uint8_t>& value) {
  ff::TField& blob = table_.FieldByName(field);
  auto stream = table_.CreateBlobStream(blob, ff::TBlobStreamMode::bmWrite);
  stream->WriteAll(std::string_view(reinterpret_cast<const char*>(value.data()), value.size()));
}

}  // namespace rb
