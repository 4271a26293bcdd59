// The message tables behind result codes and engine exceptions.
#pragma once

#include <string>
#include <string_view>

#include "engine/common/ResultCodes.h"

namespace ff {

// Numbers of the general message table used by dictionary errors (raised as EffException).
namespace gen {
constexpr int kBadBlockSize = 120;
constexpr int kDictionaryReadOnly = 121;
constexpr int kDuplicateFieldName = 122;
constexpr int kDuplicateIndexName = 123;
constexpr int kNoSuchFileNumber = 124;
constexpr int kIndexFieldMissing = 125;
constexpr int kNoFields = 126;
constexpr int kRecordTooLong = 127;
constexpr int kTooManyIndexes = 128;
constexpr int kIndexWithoutFields = 129;
constexpr int kNoSuchItem = 130;
constexpr int kUnknownFieldType = 131;
constexpr int kCannotCompareBlobs = 132;
constexpr int kStreamReadError = 133;
}  // namespace gen

// Text of the general message table (numbers 114 to 434); empty when unknown.
std::string_view GeneralMessageText(int number);

// Text of the dataset message table (54528 to 54588); empty when unknown.
std::string_view DatasetMessageText(int number);

// Text of the client message table (1008 to 1106); empty when unknown.
std::string_view ClientMessageText(int number);

// The text of a result code, looked up by its range as the client does: 54528-54783 dataset
// table, 256-511 general table, 1008-1279 client table, everything else the result-code table.
// Texts are cut to 127 characters.
std::string ResultCodeText(TffResult code);

}  // namespace ff
