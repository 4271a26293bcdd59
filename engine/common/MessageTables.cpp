/*
 * Turns error numbers into the engine's message texts. The texts sit in four constant tables, and
 * one shared search, Find, serves them all. Three functions each look in a single table and return
 * a view of the text, while ResultCodeText picks the table from the range the code falls in and
 * returns an owned, length-limited string. A number without a text gives an empty result, not an
 * error. Placeholders such as %s and %d come back as they stand, so filling them in is left to the
 * caller.
 */
#include "engine/common/MessageTables.h"

#include <utility>

namespace ff {

namespace {

using Entry = std::pair<int, std::string_view>;

// The numbers come from named constants. A text's placeholders must agree in order and type with
// the values its caller supplies: kNoSuchFileNumber, for one, takes a string and then an integer.
// ResultCodeText finds an entry here only if its number lies from 256 to 511.
constexpr Entry kGeneral[] = {
    {gen::kBadBlockSize, "The block size must be 4KB, 8KB, 16KB or 32KB only [size used: %d]"},
    {gen::kDictionaryReadOnly, "Once a table has been built, cannot modify its dictionary [%s]"},
    {gen::kDuplicateFieldName, "There is a duplicate field name in the dictionary [%s, field %s]"},
    {gen::kDuplicateIndexName, "There is a duplicate index name in the dictionary [%s, index %s]"},
    {gen::kNoSuchFileNumber, "File number does not exist in dictionary [%s, file %d]"},
    {gen::kIndexFieldMissing, "Composite index refers to field number that does not exist [%s, field %d]"},
    {gen::kNoFields, "Dictionary has no field definitions, it cannot be used until at least one is defined [%s]"},
    {gen::kRecordTooLong,
     "The sum of the field lengths in the dictionary is greater than the maximum record length [%s]"},
    {gen::kTooManyIndexes, "The maximum number of indexes have already been added [%s]"},
    {gen::kIndexWithoutFields, "There must be at least one field in a composite index [%s]"},
    {gen::kNoSuchItem, "Field, index or file number does not exist in the dictionary [%s, item %d]"},
    {gen::kUnknownFieldType, "Unknown field type encountered in a case statement [%d]"},
    {gen::kCannotCompareBlobs, "Cannot compare BLOB fields in a table"},
    {gen::kStreamReadError, "The stored data dictionary is corrupt [%s]"},
};

// Numbers here must stay within 54528 to 54783, the range ResultCodeText sends to this table; one
// outside it would be found only through DatasetMessageText. Some texts end in "%s%s", two strings
// with nothing between them, so any separator has to come with the values.
constexpr Entry kDataset[] = {
    {54537, "Please specify a [%s] for this component"},
    {54538, "Cannot open DB object without specifying an owner name"},
    {54551, "The database must be closed before performing this operation"},
    {54557, "The table must be closed before performing this operation"},
    {54561, "The table is unnamed; cannot retrieve field information"},
    {54562, "TffTable.OpenCursor: unable to obtain handle"},
    {54564, "Field being set is not part of an index"},
    {54569, "TffTable.tcCreateHandle: no table name specified"},
    {54572, "BIG TROUBLE: we got a readonly error when using readonly"},
    {54578, "The field is readonly but BLOB stream is being opened for read/write access"},
    {54579, "The BLOB stream is being opened for read/write access but the table is not being edited"},
    {54580, "Field type '%s' specified for field '%s' is not supported"},
    {54582, "No SQL statement specified"},
    {54583, "The query must be closed before performing this operation"},
    {54584, "Query execution failed: %s%s"},
    {54585, "Query set parameters failed: %s%s"},
    {54586, "Query preparation failed: %s%s"},
};

// ResultCodeText sends 1008 to 1279 here, so a new client text needs a number in that range to be
// found by both routes.
constexpr Entry kClient[] = {
    {1008, "Client is not connected to a server engine"},
    {1009, "Unknown client"},
    {1010, "Unknown session"},
};

// Holds the codes outside the three ranges that ResultCodeText tests first. An entry added here
// with a number inside one of those ranges, such as 300 or 1100, would never be found, because the
// search would go to the other table. None of these texts has a placeholder, so they can be shown
// as they are. Long texts are split into adjacent literals, which join without a gap, so the space
// between two words must stand inside one of them.
constexpr Entry kResultCodes[] = {
    {8705, "At beginning of table."},
    {8706, "At end of table."},
    {8709, "No current record."},
    {8710, "Could not find record."},
    {9218, "Write failure."},
    {9473, "Insufficient memory for this operation."},
    {9475, "Insufficient disk space."},
    {9479, "Invalid key."},
    {9729, "Key violation."},
    {9732, "Field value required."},
    {9986, "Invalid parameter."},
    {9990, "Invalid handle to the function."},
    {9992, "Cannot open file."},
    {9997, "Index does not exist."},
    {9998, "Invalid BLOB offset."},
    {10009, "Name not unique in this context."},
    {10014, "Unknown database."},
    {10018, "The alias references a directory that does not exist."},
    {10019, "Translate Error. Value out of bounds."},
    {10020, "Unknown field."},
    {10021, "Bookmarks do not match table."},
    {10024, "Table does not exist."},
    {10029, "Invalid BLOB length."},
    {10030, "Invalid BLOB handle."},
    {10031, "Table is open."},
    {10039, "Invalid table name."},
    {10048, "Invalid index type"},
    {10054, "Name is too long."},
    {10241, "Record locked by another user."},
    {10242, "Unlock failed."},
    {10245, "File is locked."},
    {10249, "Lock time out."},
    {10253, "Table cannot be opened for exclusive use."},
    {10256, "A user transaction is already in progress."},
    {10257, "No user transaction is currently in progress."},
    {10501, "Database is read only."},
    {10502, "Field is read only."},
    {10503, "Table is encrypted."},
    {10763, "Table is read only."},
    {11271, "Communication error."},
    {11896, "BLOB is corrupt."},
    {13058, "BLOB has been modified."},
    {13060, "Table already exists."},
    {15360, "FF SERVER ERROR: Cannot open file"},
    {15361, "FF SERVER ERROR: Cannot close file"},
    {15362, "FF SERVER ERROR: Cannot read from file"},
    {15363, "FF SERVER ERROR: Cannot write to file"},
    {15366, "FF SERVER ERROR: Cannot seek in file"},
    {15367, "FF SERVER ERROR: Cannot flush file"},
    {15368, "FF SERVER ERROR: Cannot set end of file"},
    {15369, "FF SERVER ERROR: Cannot get file size"},
    {15370, "FF SERVER ERROR: Cannot rename file"},
    {15371, "FF SERVER ERROR: Cannot delete file"},
    {15372, "FF SERVER ERROR: Cannot lock file"},
    {15379, "FF SERVER ERROR: Temporary storage is full. More space may need to be allocated."},
    {15392, "FF SERVER ERROR: SQL preparation failed"},
    {15393, "FF SERVER ERROR: SQL execution failed"},
    {15394, "FF SERVER ERROR: SQL parameter binding failed"},
    {15409, "FF SERVER ERROR: Invalid block number"},
    {15411, "FF SERVER ERROR: Record accessed is deleted"},
    {15412, "FF SERVER ERROR: Invalid record reference number"},
    {15413, "FF SERVER ERROR: Invalid data block"},
    {15421, "FF SERVER ERROR: Invalid stream block"},
    {15422, "FF SERVER ERROR: Corrupt stream"},
    {15423, "FF SERVER ERROR: Data dictionary missing"},
    {15424, "FF SERVER ERROR: Invalid index block"},
    {15425, "FF SERVER ERROR: Index pages not half filled"},
    {15426, "FF SERVER ERROR: Key not found on delete"},
    {15427, "FF SERVER ERROR: Key found on add"},
    {15428, "FF SERVER ERROR: Invalid index page"},
    {15429, "FF SERVER ERROR: Invalid index header"},
    {15430, "FF SERVER ERROR: Key too long"},
    {15431, "FF SERVER ERROR: Index is corrupt"},
    {15432, "FF SERVER ERROR: Invalid index number"},
    {15433, "FF SERVER ERROR: Table has reached its maximum size"},
    {15443,
     "FF SERVER ERROR: The transaction was corrupt due to an earlier failure and has been rolled back. No commit took "
     "place."},
    {15444, "FF SERVER ERROR: The server-side filter timed out."},
    {15445, "Timed out waiting for reply."},
    {15456, "A deadlock was detected.  This transaction was chosen as the victim."},
    {15457,
     "The server operation timed out.  This typically occurs if a lock could not be obtained on a table or file "
     "block."},
    {15460, "FF SERVER ERROR: File of an older format"},
    {15461, "The operation could not be completed in the allotted time."},
    {15462, "FF SERVER ERROR: Background task failed"},
    {15463, "The table cannot be opened because it was created with a newer version of Stowbase."},
    {15488, "FF SERVER ERROR: Unsupported block size"},
    {15489, "FF SERVER ERROR: Cursor is read only"},
    {15514, "FF SERVER ERROR: File is shorter than its header says"},
    {15520, "FF SERVER ERROR: Unknown (server exception object has unknown error code)"},
    {15521, "FF SERVER ERROR: Unknown (unexpected exception object raised)"},
    {15522, "FF SERVER ERROR: No SQL engine"},
    {15570, "FF SERVER ERROR: Table is in use"},
};

// Taking the array by reference keeps its length N in the type, so tables of different sizes share
// this code and no count has to be kept in step when an entry is added.
template <size_t N>
std::string_view Find(const Entry (&table)[N], int number) {
  // Goes through the entries in order and stops at the first match. The tables therefore need not
  // be sorted, but if a number were listed twice the later text would stay hidden. The returned
  // view points at a string literal, so it stays valid for the whole run.
  for (const auto& [n, text] : table)
    if (n == number) return text;
  // An empty view means the number is unknown; callers can test for it with empty().
  return {};
}

}  // namespace

// This and the next two functions search their one table whatever the number's range, so a number
// from another table gives an empty view.
std::string_view GeneralMessageText(int number) { return Find(kGeneral, number); }
std::string_view DatasetMessageText(int number) { return Find(kDataset, number); }
std::string_view ClientMessageText(int number) { return Find(kClient, number); }

// The ranges include both ends and do not overlap, so the order of the tests does not matter. For
// example, 54582 gives "No SQL statement specified" from the dataset table, 1009 gives "Unknown
// client", and 10245 fits no range and gives "File is locked." from the result codes. A code
// inside a range but absent from its table, such as 1100, gives an empty string and is not looked
// up in kResultCodes.
std::string ResultCodeText(TffResult code) {
  std::string_view text;
  if (code >= 54528 && code <= 54783)
    text = DatasetMessageText(code);
  else if (code >= 256 && code <= 511)
    text = GeneralMessageText(code);
  else if (code >= 1008 && code <= 1279)
    text = ClientMessageText(code);
  else
    text = Find(kResultCodes, code);
  // Keeps at most 127 characters; shorter texts pass whole, as the 118 characters of 15443 do. The
  // cut is made before any placeholder is filled, so it does not limit the length of a finished
  // message. Copying into a string gives the caller its own text, and an empty view becomes an
  // empty string.
  return std::string(text.substr(0, 127));
}

}  // namespace ff
