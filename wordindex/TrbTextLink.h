// What an engine needs of the table whose text it indexes: rows in location order, each row's
// location, and the processing of a row's indexed fields into words.
#pragma once

#include "wordindex/TrbBase.h"

namespace rb {

class TrbTextLink : public TrbBase {
 public:
  // The location of the current row (its IndexFieldName value).
  virtual int GetLocation() = 0;
  // Locations of the first and last row; kUnknownIndex until computed.
  virtual int GetMaxIndex() = 0;
  virtual int GetMinIndex() = 0;
  virtual bool Eof() = 0;
  virtual bool GotoLocation(int location) = 0;
  virtual void GotoNearestLocation(int location) = 0;
  // Checks a location being inserted or deleted against the indexed range (30476).
  virtual void CheckLocation(int location, bool inserting) = 0;
  virtual void Close() = 0;
  virtual void Highest() = 0;
  virtual void Lowest() = 0;
  virtual void Next() = 0;
  virtual void Open() = 0;
  // Nestable; only the outermost pair acts.
  virtual void PlaceBookmark() = 0;
  virtual void Process(TrbEngine& engine) = 0;
  virtual void RestoreBookmark() = 0;

  static constexpr int kUnknownIndex = -2147483647 - 1;
};

}  // namespace rb
