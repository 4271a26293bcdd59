// The word index engine's exception and its message numbers.
//
// Every fault of the word index is raised as EScrivel carrying one of these numbers as its
// ErrorCode and the fixed text of that number as its message.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace rb {

namespace msg {
constexpr int kInconsistentBlobSize = 30465;
constexpr int kDecompressBufferTooSmall = 30470;
constexpr int kCapabilityNotSupported = 30471;
constexpr int kTextDataSetClosed = 30472;
constexpr int kWordsDataSetClosed = 30473;
constexpr int kDataSetNotSupported = 30474;
constexpr int kDictionaryInvalidated = 30476;
constexpr int kInvalidBlockSize = 30477;
constexpr int kInvalidFieldName = 30478;
constexpr int kInvalidParameter = 30480;
constexpr int kInvalidTextDataSet = 30481;
constexpr int kInvalidWordsDataSet = 30482;
constexpr int kLikeNotAvailable = 30483;
constexpr int kCacheNotAssigned = 30488;
constexpr int kTextLinkNotAssigned = 30489;
constexpr int kWordsLinkNotAssigned = 30490;
constexpr int kNoFieldNames = 30491;
constexpr int kMissingIndexFieldName = 30492;
constexpr int kPropertiesNotFound = 30495;
constexpr int kReadOnlyProperty = 30496;
constexpr int kTooManyOmitWords = 30501;
constexpr int kReverseNotAvailable = 30502;
// The wildcard matcher's two errors carry no engine message number. These two are our own, kept
// outside the engine's range so that ErrorCode still tells every fault apart.
constexpr int kMaskLengthTooLong = 30601;
constexpr int kAnyCharIsOneChar = 30602;
}  // namespace msg

// The fixed text of a message number; an unknown number gives an empty text.
std::string_view ScrivelMessageText(int messageNumber);

class EScrivel : public std::runtime_error {
 public:
  explicit EScrivel(int messageNumber);
  int ErrorCode() const { return errorCode_; }

 private:
  int errorCode_;
};

[[noreturn]] void RaiseScrivel(int messageNumber);

}  // namespace rb
