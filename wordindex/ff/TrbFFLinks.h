// The links over tables of the database engine: a text link over the inventory table and a words
// link over the Words table, each holding the adapter that lets the link reach its table.
#pragma once

#include <memory>

#include "wordindex/TrbTextDataSetLink.h"
#include "wordindex/TrbWordsDataSetLink.h"
#include "wordindex/ff/FFTextDataSet.h"
#include "wordindex/ff/FFWordsDataSet.h"

namespace rb {

class TrbCustomTextFFLink : public TrbTextDataSetLink {
 public:
  ff::TffTable* FfTable() const { return table_; }
  void SetFfTable(ff::TffTable* table);

 private:
  ff::TffTable* table_ = nullptr;
  std::unique_ptr<FFTextDataSet> adapter_;
};

// The make's text link: FieldNames and IndexFieldName are set by the caller before a make.
class TrbMakeTextFFLink : public TrbCustomTextFFLink {};
// The search and update text link: the indexed fields come from the index's Properties row.
class TrbTextFFLink : public TrbCustomTextFFLink {};

class TrbCustomWordsFFLink : public TrbWordsDataSetLink {
 public:
  explicit TrbCustomWordsFFLink(bool makeLink) : TrbWordsDataSetLink(makeLink) {}

  ff::TffTable* FfTable() const { return table_; }
  void SetFfTable(ff::TffTable* table, ff::TffDatabase* database = nullptr);

 private:
  ff::TffTable* table_ = nullptr;
  std::unique_ptr<FFWordsDataSet> adapter_;
};

class TrbMakeWordsFFLink : public TrbCustomWordsFFLink {
 public:
  TrbMakeWordsFFLink() : TrbCustomWordsFFLink(true) {}
};

class TrbWordsFFLink : public TrbCustomWordsFFLink {
 public:
  TrbWordsFFLink() : TrbCustomWordsFFLink(false) {}
};

}  // namespace rb
