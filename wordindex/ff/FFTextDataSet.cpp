/*
 * Answers a text link's questions about the indexed table from the table, its fields and its
 * dictionary. The index questions all rest on CurrentIndex, and FindNearest rests on
 * FirstIndexField in turn. When no index can be named, they fall back to empty names, an ascending
 * order and the first record instead of failing.
 */
#include "wordindex/ff/FFTextDataSet.h"

#include <cstdio>

#include "engine/common/Exceptions.h"

namespace rb {

// A closed table has no fields as far as the caller can tell: the lookup is not even tried.
bool FFTextDataSet::HasField(std::string_view name) { return table_.Active() && table_.FindField(name) != nullptr; }

TextFieldKind FFTextDataSet::FieldKind(std::string_view name) {
  switch (Field(name).DataType()) {
    case ff::ftString:
    case ff::ftFixedChar:
    case ff::ftWideString:
      return TextFieldKind::tfString;
    case ff::ftSmallint:
    case ff::ftInteger:
    case ff::ftWord:
    case ff::ftBoolean:
    case ff::ftFloat:
    case ff::ftCurrency:
    case ff::ftBCD:
    case ff::ftDate:
    case ff::ftTime:
    case ff::ftDateTime:
      return TextFieldKind::tfValue;
    case ff::ftBlob:
    case ff::ftMemo:
      return TextFieldKind::tfMemo;
    default:
      return TextFieldKind::tfOther;
  }
}

bool FFTextDataSet::FieldIsNull(std::string_view name) { return Field(name).IsNull(); }

std::string DisplayTextOf(const ff::TField& field) {
  // A null amount passes by the formatting and goes to AsString like the other types.
  if (field.DataType() == ff::ftCurrency && !field.IsNull()) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", field.AsCurrency());
    return text;
  }
  return field.AsString();
}

std::string FFTextDataSet::FieldText(std::string_view name) { return DisplayTextOf(Field(name)); }

int32_t FFTextDataSet::FieldInteger(std::string_view name) { return Field(name).AsInteger(); }

const ff::TffIndexDescriptor* FFTextDataSet::CurrentIndex() {
  const ff::TffDataDictionary* dictionary = table_.Dictionary();
  if (!dictionary || table_.IndexName().empty()) return nullptr;
  const int32_t index = dictionary->GetIndexFromName(table_.IndexName());
  // Only a number above 0 counts as found; 0 and negative answers both give null.
  return index > 0 ? &dictionary->Index(index) : nullptr;
}

std::string FFTextDataSet::IndexFieldNames() {
  const ff::TffIndexDescriptor* index = CurrentIndex();
  if (!index) return {};
  std::string names;
  for (int32_t field : index->fields) {
    // The separator goes in before each name but the first, so two fields A and B give "A;B" with
    // no trailing semicolon.
    if (!names.empty()) names += ';';
    names += table_.Dictionary()->Field(field).name;
  }
  return names;
}

std::string FFTextDataSet::FirstIndexField() {
  const ff::TffIndexDescriptor* index = CurrentIndex();
  if (!index || index->fields.empty()) return {};
  return table_.Dictionary()->Field(index->fields.front()).name;
}

bool FFTextDataSet::IndexDescending() {
  const ff::TffIndexDescriptor* index = CurrentIndex();
  return index && !index->ascending;
}

bool FFTextDataSet::FindKey(std::string_view field, int32_t key) {
  // Locate takes its values as text, so key 42 is passed as "42".
  return table_.Locate(std::string(field), {std::to_string(key)});
}

void FFTextDataSet::FindNearest(int32_t key) {
  const std::string field = FirstIndexField();
  if (field.empty()) {
    table_.First();
    return;
  }
  // SetKey has to come before the assignment, so that the value goes into the search key and not
  // into a record. Only the first field of the index is filled.
  table_.SetKey();
  table_.FieldByName(field).SetAsInteger(key);
  table_.GotoNearest();
}

std::string FFTextDataSet::GetBookmark() { return table_.GetBookmark(); }

void FFTextDataSet::GotoBookmark(const std::string& bookmark) {
  // An empty bookmark marks no place, so the table stays where it is.
  if (bookmark.empty()) return;
  try {
    table_.GotoBookmark(bookmark);
  } catch (const ff::EffDatabaseError& e) {
    // The record went meanwhile (a delete through the table being indexed): the table stays
    // where it is. Anything else is a real failure.
    if (e.ErrorCode() != ff::res::kRecordDeleted && e.ErrorCode() != ff::res::kNoCurrentRecord) throw;
  }
}

}  // namespace rb
