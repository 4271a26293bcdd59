/*
 * Links each message number to its fixed text and throws the two together as one exception.
 * RaiseScrivel builds an EScrivel from the number alone, and the constructor fetches the text from
 * the table, so callers never supply wording of their own.
 */
#include "wordindex/EScrivel.h"

#include <string>

namespace rb {

namespace {

struct MessageEntry {
  int number;
  std::string_view text;
};

// A number added to msg needs a row here as well; without one the exception still carries its
// code, but what() is empty.
constexpr MessageEntry kMessages[] = {
    {msg::kInconsistentBlobSize, "Inconsistent Blob size"},
    {msg::kDecompressBufferTooSmall, "Decompress buffer too small"},
    {msg::kCapabilityNotSupported, "Capability not supported"},
    {msg::kTextDataSetClosed, "Text dataset is closed"},
    {msg::kWordsDataSetClosed, "Words dataset is closed"},
    {msg::kDataSetNotSupported, "Dataset not supported"},
    {msg::kDictionaryInvalidated, "Dictionary invalidated"},
    {msg::kInvalidBlockSize, "Invalid block size"},
    {msg::kInvalidFieldName, "Invalid field name"},
    {msg::kInvalidParameter, "Invalid parameter"},
    {msg::kInvalidTextDataSet, "Invalid Text DataSet"},
    {msg::kInvalidWordsDataSet, "Invalid Words DataSet"},
    {msg::kLikeNotAvailable, "Like not available"},
    {msg::kCacheNotAssigned, "Cache not assigned"},
    {msg::kTextLinkNotAssigned, "TextLink not assigned"},
    {msg::kWordsLinkNotAssigned, "WordsLink not assigned"},
    {msg::kNoFieldNames, "No FieldNames specified"},
    {msg::kMissingIndexFieldName, "Missing IndexFieldName"},
    {msg::kPropertiesNotFound, "Properties not found"},
    {msg::kReadOnlyProperty, "ReadOnly property"},
    {msg::kTooManyOmitWords, "Too many omit words"},
    {msg::kReverseNotAvailable, "Reverse not available"},
    {msg::kMaskLengthTooLong, "Mask Length too long"},
    {msg::kAnyCharIsOneChar, "AnyChar = OneChar"},
};

}  // namespace

// The view points at a string literal, so it stays valid for the whole run of the program.
std::string_view ScrivelMessageText(int messageNumber) {
  for (const MessageEntry& entry : kMessages)
    if (entry.number == messageNumber) return entry.text;
  return {};
}

// The text is copied into a std::string because std::runtime_error has no constructor for a
// string_view.
EScrivel::EScrivel(int messageNumber)
    : std::runtime_error(std::string(ScrivelMessageText(messageNumber))), errorCode_(messageNumber) {}

void RaiseScrivel(int messageNumber) { throw EScrivel(messageNumber); }

}  // namespace rb
