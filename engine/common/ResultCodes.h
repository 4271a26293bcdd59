// Result codes of the engine interface.
//
// Every engine call returns one of these 32-bit values: 0 for success, otherwise a category byte
// times 256 plus a detail byte. The client raises any non-zero code as EffDatabaseError.
#pragma once

#include <cstdint>

namespace ff {

using TffResult = int32_t;

namespace res {
constexpr TffResult kOk = 0;

// Category 0x21 to 0x35: numbering of the older desktop database call interface.
constexpr TffResult kBeginOfTable = 8705;
constexpr TffResult kEndOfTable = 8706;
constexpr TffResult kNoCurrentRecord = 8709;
constexpr TffResult kRecordNotFound = 8710;
constexpr TffResult kWriteFailure = 9218;
constexpr TffResult kOutOfMemory = 9473;
constexpr TffResult kDiskFull = 9475;
constexpr TffResult kKeyViolation = 9729;
constexpr TffResult kFieldValueRequired = 9732;
constexpr TffResult kInvalidParameter = 9986;
constexpr TffResult kInvalidHandle = 9990;
constexpr TffResult kCannotOpenFile = 9992;
constexpr TffResult kIndexDoesNotExist = 9997;
constexpr TffResult kNameNotUnique = 10009;
constexpr TffResult kNameTooLong = 10054;
constexpr TffResult kUnknownDatabase = 10014;
constexpr TffResult kDirectoryMissing = 10018;
constexpr TffResult kTranslateError = 10019;
constexpr TffResult kBookmarksMismatch = 10021;
constexpr TffResult kTableDoesNotExist = 10024;
constexpr TffResult kTableIsOpen = 10031;
constexpr TffResult kInvalidTableName = 10039;
constexpr TffResult kInvalidIndexType = 10048;
constexpr TffResult kRecordLocked = 10241;
constexpr TffResult kFileLocked = 10245;
constexpr TffResult kLockTimeOut = 10249;
constexpr TffResult kNoExclusiveUse = 10253;
constexpr TffResult kTransactionActive = 10256;
constexpr TffResult kNoTransaction = 10257;
constexpr TffResult kDatabaseReadOnly = 10501;
constexpr TffResult kTableReadOnly = 10763;
constexpr TffResult kBlobModified = 13058;
constexpr TffResult kTableExists = 13060;

// Category 0x3C: the engine's own codes.
constexpr TffResult kTempStorageFull = 15379;
constexpr TffResult kRecordDeleted = 15411;
constexpr TffResult kTransactionCorrupt = 15443;
constexpr TffResult kFilterTimedOut = 15444;
constexpr TffResult kReplyTimedOut = 15445;
constexpr TffResult kDeadlock = 15456;
constexpr TffResult kServerTimedOut = 15457;
constexpr TffResult kOperationTimedOut = 15461;
constexpr TffResult kNewerVersion = 15463;
constexpr TffResult kUnknownEngineError = 15520;
constexpr TffResult kUnexpectedException = 15521;

// Client messages raised by the datasets.
constexpr TffResult kDsNameNotSpecified = 54537;
constexpr TffResult kDsNoOwnerName = 54538;
constexpr TffResult kDsDatabaseOpen = 54551;
constexpr TffResult kDsTableOpen = 54557;
constexpr TffResult kDsTableUnnamed = 54561;
constexpr TffResult kDsNoCursorHandle = 54562;
constexpr TffResult kDsFieldNotInIndex = 54564;
constexpr TffResult kDsNoTableName = 54569;
constexpr TffResult kDsReadOnlyTrouble = 54572;
constexpr TffResult kDsBlobFieldReadOnly = 54578;
constexpr TffResult kDsBlobNotEditing = 54579;
constexpr TffResult kDsFieldTypeUnsupported = 54580;
constexpr TffResult kDsNoSql = 54582;
constexpr TffResult kDsQueryOpen = 54583;
constexpr TffResult kDsQueryExecFailed = 54584;
constexpr TffResult kDsQueryParamsFailed = 54585;
constexpr TffResult kDsQueryPrepareFailed = 54586;
}  // namespace res

// The category byte of a result code.
constexpr int ResultCategory(TffResult code) { return (code >> 8) & 0xFF; }

}  // namespace ff
