/*
 * Turns the number of an engine fault into its wording. RaiseEngineError looks the number up here,
 * passes the text and the caller's arguments to FormatText, and throws an EffException that
 * carries both the number and the result. The texts are therefore templates, and their
 * placeholders form a contract with the code that raises each number. The table is constant and a
 * lookup changes nothing, so no set-up is needed and threads can look up texts at the same time. A
 * new fault needs a constant in the header and a row here.
 */
#include "engine/common/EngineMessages.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ff::msg {

namespace {

// Rows are found by number, so their order and the gaps between numbers do not matter, but the
// placeholders do: raisers pass arguments in this order and of these kinds. kBlobTruncateTooLong
// takes a text and then four numbers. kLockTimedOutFile takes three texts, kLockTimedOut two, and
// kDeadlock two texts and a number, so changing which one is raised means changing the arguments
// too. The last %s of kBlobLinkCorrupt follows the bracket directly, so its argument must bring
// its own separator. In kNewerVersion the two literals join into one, and the space after
// "version" keeps the words apart.
constexpr std::pair<int, std::string_view> kTexts[] = {
    {kFileOpenError, "INTERNAL: Error when opening file [%s, error %d, %s]"},
    {kFileCloseError, "INTERNAL: Error when closing file [%s, error %d, %s]"},
    {kFileReadError, "INTERNAL: Error when reading from file [%s, error %d, %s]"},
    {kFileWriteError, "INTERNAL: Error when writing to file [%s, error %d, %s]"},
    {kFileSeekError, "INTERNAL: Error when seeking in file [%s, error %d, %s]"},
    {kFileFlushError, "INTERNAL: Error when flushing file [%s, error %d, %s]"},
    {kFileSetEofError, "INTERNAL: Error when setting end of file [%s, error %d, %s]"},
    {kFileSizeError, "INTERNAL: Error when getting size of file [%s, error %d, %s]"},
    {kFileRenameError, "INTERNAL: Error when renaming file [%s, error %d, %s]"},
    {kFileDeleteError, "INTERNAL: Error when deleting file [%s, error %d, %s]"},
    {kFileLockError, "INTERNAL: Error when locking file [%s, error %d, %s]"},
    {kNotFormattedFile, "[%s] is not a Stowbase formatted file, or its file header is corrupt"},
    {kBadBlockNumber, "Block number is either < 0, or >= number of blocks in file [%s, block %d]"},
    {kEncryptedFile, "[%s] is an encrypted file, which this engine cannot read"},
    {kRecordDeleted, "Record has been deleted, cannot read/delete/update it [%s, ref %d]"},
    {kBadRefNumber, "Number is not a valid Stowbase record reference number [%s, ref %d]"},
    {kNotDataBlock, "Block just read from file is not a valid data block [%s, block %d]"},
    {kBlobDeleted, "BLOB has been deleted, cannot read/delete it [%s, (%d, %d)]"},
    {kBadBlobNumber, "Number is not a valid Stowbase BLOB number [%s, (%d, %d)]"},
    {kNotBlobBlock, "Block just read from file is not a valid BLOB data block [%s, %d]"},
    {kBlobLinkCorrupt, "Internal link to BLOB segment has been corrupted [%s, (%d, %d)]%s"},
    {kBlobTruncateTooLong, "Truncate length is greater than length of BLOB [%s, (%d, %d), offset %d, length %d]"},
    {kBlobOffsetTooLong, "Offset value is greater than the length of the BLOB [%s, (%d, %d), offset %d, length %d]"},
    {kBlobIsFile, "Cannot write to a file BLOB [%s, (%d, %d)]"},
    {kBlobTooLarge, "BLOB size exceeds maximum size. [size: %d]"},
    {kNotStreamBlock, "Block just read from file is not a valid stream block [%s, block %d]"},
    {kStreamCorrupt, "The stream stored in the file is corrupt [%s, block %d]"},
    {kDictionaryMissing, "The data dictionary is not present in the file [%s]"},
    {kNotIndexBlock, "Block just read from file is not a valid index block [%s, block %d]"},
    {kMergeNotHalfFull,
     "INTERNAL: MergeChildren called with pages not half-filled, suspect corruption [%s, left %d, right %d]"},
    {kKeyNotFoundOnDelete, "Key was not found in index when attempting to delete it"},
    {kKeyFoundOnAdd, "Key was found in index when attempting to add it"},
    {kBadIndexPage, "Index page is corrupt [%s, block %d]"},
    {kBadIndexHeader, "Index header is corrupt [%s, block %d]"},
    {kKeyTooLong, "Key is longer than the maximum key length [%s, length %d]"},
    {kIndexCorrupt, "Index is corrupt [%s, index %d]"},
    {kBadIndexNumber, "Index number does not exist in the table [%s, index %d]"},
    {kTableFull, "This table has grown to its maximum size: pack the table or remove unneeded data"},
    {kOldFormatFile, "File %s (signature %d) could not be opened because it is a Stowbase 1.0 file."},
    {kBadBlockSize, "The block size of the file is not supported [%s, size %d]"},
    {kFileTooSmall, "The file is shorter than its header says [%s]"},
    {kUnknownClient, "Unknown client [%d]"},
    {kUnknownSession, "Unknown session [%d]"},
    {kUnknownAlias, "Unknown alias [%s]"},
    {kPathMissing, "The path does not exist [%s]"},
    {kUnknownDatabaseId, "Unknown database [%d]"},
    {kTableMissing, "Table does not exist [%s]"},
    {kUnknownIndex, "Index does not exist [%s]"},
    {kUnknownCursor, "Unknown cursor [%d]"},
    {kUnknownStatement, "Unknown statement [%d]"},
    {kNoSqlEngine, "No SQL engine is attached to the server engine"},
    {kExclusiveRefused, "The database cannot be opened for exclusive use [%s]"},
    {kDatabaseReadOnly, "The database is read only [%s]"},
    {kTableExclusiveRefused, "The table cannot be opened for exclusive use [%s]"},
    {kTableReadOnly, "The table is read only [%s]"},
    {kLockTimedOutFile, "A lock request (type %s, %s, file %s) timed out."},
    {kLockRejectedFile, "A lock request (type %s, %s, file %s) was rejected."},
    {kLockRefusedOther, "A lock request was refused [%s]"},
    {kTableLocked, "The table is locked [%s]"},
    {kLockTimedOut, "A lock request (type %s, %s) timed out."},
    {kNoCurrentRecord, "No current record"},
    {kUnknownField, "Unknown field [%s]"},
    {kEndOfTable, "At end of table"},
    {kBeginOfTable, "At beginning of table"},
    {kTableExists, "Table already exists [%s]"},
    {kValueOutOfBounds, "Value out of bounds [%s]"},
    {kBookmarkMismatch, "Bookmark does not match the table or index"},
    {kCommitFailed,
     "A transaction failed during commit, probably due to running out of disk space, or other disk problem"},
    {kInvalidKey, "Invalid key"},
    {kUnknownTransaction, "Unknown transaction"},
    {kDeadlock, "A lock request (type %s, %s) resulted in a deadlock.  Transaction %d was chosen as the victim."},
    {kLockRejected, "A lock request (type %s, %s) was rejected."},
    {kRecordLockTimedOut, "A record lock request (type %s, %s) timed out."},
    {kFileLockedByOther, "The file is locked by another user [%s]"},
    {kOperationTimedOut, "The operation could not be completed in the allotted time."},
    {kTaskFailed, "The background task failed [%s]"},
    {kAliasTooLong, "Name is too long [%s]"},
    {kInvalidTableName, "Invalid table name [%s]"},
    {kTableInUse, "The table is in use [%s]"},
    {kTableOpen, "The table is open [%s]"},
    {kCursorReadOnly, "The cursor is read only"},
    {kDiskFull, "The disk is out of free space"},
    {kNewerVersion,
     "Cannot open table %s. It was created with version %5.4f of Stowbase, which is newer than this server's version "
     "(%5.4f)."},
    {kAutoIncExhausted,
     "The auto-increment value of table %s has reached its highest value (%u): no more records can be added"},
    {kTempStorageFull, "Temporary storage is full, reaching %d MB in size. More space may need to be allocated."},
    {kSqlPrepareFailed, "SQL preparation failed"},
    {kSqlExecFailed, "SQL execution failed"},
    {kSqlBindFailed, "SQL parameter binding failed"},
};

}  // namespace

// Returns the template as stored, with its placeholders still unfilled; formatting is left to the
// caller. The view points into a string literal, which lives as long as the program, so it can be
// kept without copying. For example, 173 gives "At end of table", while 170 lies in the gap
// between 169 and 172 and gives an empty view. A negative number is no special case: it matches no
// row.
std::string_view EngineMessageText(int number) {
  // The numbers jump, for example from 10 to 32 and from 201 to 257, so they cannot index the
  // array and the rows are compared one by one. If two rows had the same number, the earlier one
  // would win.
  for (const auto& [n, text] : kTexts)
    if (n == number) return text;
  // A miss is not an error here. RaiseEngineError still throws with the number it was given, only
  // with a message built from an empty template, so a forgotten row shows up at run time and not
  // when compiling.
  return {};
}

}  // namespace ff::msg
