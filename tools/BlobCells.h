// BLOB fields as cells of the tool's tab-separated rows: a memo's text stands as it is (escaped
// and converted like every other string by the caller); any other BLOB is "base64:" followed by
// its bytes in base64.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/table/TableFile.h"

namespace tool {

inline constexpr std::string_view kBase64Prefix = "base64:";

std::string Base64Encode(std::string_view bytes);
// The bytes, or nothing when text is not base64 (padding optional, no other characters).
std::optional<std::string> Base64Decode(std::string_view text);

// Whether a BLOB field holds text: a memo or a formatted memo.
bool IsTextBlob(ff::TffFieldType type);

// The cell of a stored record's BLOB field: a memo's bytes (Windows-1252, for the caller to
// convert), or "base64:..." for any other BLOB; empty for a null field.
std::string ReadBlobCell(ff::TableFile& table, int32_t field, const uint8_t* record);

// Stores a cell (a memo's Windows-1252 text, or "base64:...") as a new BLOB of the field inside
// tx; an empty cell makes the field null. Returns what is wrong with the cell, or an empty string.
std::string WriteBlobCell(ff::TableFile& table, ff::Transaction& tx, int32_t field, const std::string& cell,
                          uint8_t* record);

}  // namespace tool
