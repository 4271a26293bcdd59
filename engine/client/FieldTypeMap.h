// The dataset field types and how engine field types map onto them.
//
// A table or query result opened by a dataset gets one field definition per engine field; a table
// created from field definitions (the word index engine does that) maps them back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/table/FieldTypes.h"

namespace ff {

struct TffFieldDescriptor;

enum TFieldType : uint8_t {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftGuid,
};

std::string_view FieldTypeName(TFieldType type);
bool IsBlobFieldType(TFieldType type);

// The dataset type and size of an engine field when a table is opened.
struct OpenedFieldType {
  TFieldType type;
  int32_t size;
};
OpenedFieldType FieldTypeForEngine(const TffFieldDescriptor& field);

// The engine type and units for a dataset field definition when a table is created from
// definitions; nothing for a type the engine cannot store (the caller raises 54580).
struct CreatedFieldType {
  TffFieldType type;
  int32_t units;
};
std::optional<CreatedFieldType> EngineTypeForField(TFieldType type, int32_t size);

}  // namespace ff
