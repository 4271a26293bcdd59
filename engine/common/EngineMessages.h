// Numbers of the engine's message table.
//
// Faults inside the engine are raised as EffException carrying one of these numbers; the engine
// interface translates the number into a result code (ResultTranslation.h). The numbers are fixed
// because that translation is keyed on them; EngineMessageText gives each its text.
#pragma once

#include <string_view>

namespace ff::msg {

// Operating-system failures on a file (0 to 10).
constexpr int kFileOpenError = 0;
constexpr int kFileCloseError = 1;
constexpr int kFileReadError = 2;
constexpr int kFileWriteError = 3;
constexpr int kFileSeekError = 4;
constexpr int kFileFlushError = 5;
constexpr int kFileSetEofError = 6;
constexpr int kFileSizeError = 7;
constexpr int kFileRenameError = 8;
constexpr int kFileDeleteError = 9;
constexpr int kFileLockError = 10;

// Table file format (32 to 37).
constexpr int kNotFormattedFile = 32;
constexpr int kBadBlockNumber = 33;
constexpr int kEncryptedFile = 34;
constexpr int kRecordDeleted = 35;
constexpr int kBadRefNumber = 36;
constexpr int kNotDataBlock = 37;

// BLOBs (48 to 54).
constexpr int kBlobDeleted = 48;
constexpr int kBadBlobNumber = 49;
constexpr int kNotBlobBlock = 50;
constexpr int kBlobLinkCorrupt = 51;
constexpr int kBlobTruncateTooLong = 52;
constexpr int kBlobOffsetTooLong = 53;
constexpr int kBlobIsFile = 54;
constexpr int kBlobTooLarge = 55;

// Stream blocks (64 to 66).
constexpr int kNotStreamBlock = 64;
constexpr int kStreamCorrupt = 65;
constexpr int kDictionaryMissing = 66;

// Index blocks and keys (80 to 88).
constexpr int kNotIndexBlock = 80;
constexpr int kMergeNotHalfFull = 81;
constexpr int kKeyNotFoundOnDelete = 82;
constexpr int kKeyFoundOnAdd = 83;
constexpr int kBadIndexPage = 84;
constexpr int kBadIndexHeader = 85;
constexpr int kKeyTooLong = 86;
constexpr int kIndexCorrupt = 87;
constexpr int kBadIndexNumber = 88;

// File-level limits (112 to 115).
constexpr int kTableFull = 112;
constexpr int kOldFormatFile = 113;
constexpr int kBadBlockSize = 114;
constexpr int kFileTooSmall = 115;

// Engine objects (144 to 200).
constexpr int kUnknownClient = 144;
constexpr int kUnknownSession = 145;
constexpr int kUnknownAlias = 146;
constexpr int kPathMissing = 147;
constexpr int kUnknownDatabaseId = 148;
constexpr int kTableMissing = 149;
constexpr int kUnknownIndex = 150;
constexpr int kUnknownCursor = 151;
constexpr int kUnknownStatement = 152;
constexpr int kNoSqlEngine = 153;
constexpr int kExclusiveRefused = 160;
constexpr int kDatabaseReadOnly = 161;
constexpr int kTableExclusiveRefused = 162;
constexpr int kTableReadOnly = 163;
constexpr int kLockTimedOutFile = 164;
constexpr int kLockRejectedFile = 165;
constexpr int kLockRefusedOther = 166;
constexpr int kTableLocked = 167;
constexpr int kLockTimedOut = 168;
constexpr int kNoCurrentRecord = 169;
constexpr int kUnknownField = 172;
constexpr int kEndOfTable = 173;
constexpr int kBeginOfTable = 174;
constexpr int kTableExists = 175;
constexpr int kValueOutOfBounds = 179;
constexpr int kBookmarkMismatch = 182;
constexpr int kCommitFailed = 183;
constexpr int kInvalidKey = 184;
constexpr int kUnknownTransaction = 185;
constexpr int kDeadlock = 186;
constexpr int kLockRejected = 187;
constexpr int kRecordLockTimedOut = 188;
constexpr int kFileLockedByOther = 189;
constexpr int kOperationTimedOut = 190;
constexpr int kTaskFailed = 191;
constexpr int kAliasTooLong = 192;
constexpr int kInvalidTableName = 193;
constexpr int kTableInUse = 194;
constexpr int kTableOpen = 195;
constexpr int kCursorReadOnly = 196;
constexpr int kDiskFull = 199;
constexpr int kNewerVersion = 200;
constexpr int kAutoIncExhausted = 201;

// Temporary storage and SQL (257, 272 to 274).
constexpr int kTempStorageFull = 257;
constexpr int kSqlPrepareFailed = 272;
constexpr int kSqlExecFailed = 273;
constexpr int kSqlBindFailed = 274;

// The text of an engine message number, or an empty view when the number is unknown.
std::string_view EngineMessageText(int number);

}  // namespace ff::msg
