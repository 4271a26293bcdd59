/*
 * Clears out pictures whose record ID lies above the highest saved record, and finds a new record
 * ID that no picture row uses. RemoveAbove deletes rows first, in a transaction, then scans the
 * folder for copies by name, so copies without a row are found as well. Both public operations
 * reach the table through OpenImages, which puts it on the InvID index. RemoveAbove leaves the
 * shared table closed, while FirstIdWithoutPictures closes it only if it was closed before.
 */
#include "inventory/DraftPictures.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "engine/client/TffDatabase.h"
#include "engine/client/TffTable.h"
#include "inventory/PictureRows.h"
#include "platform/PathResolver.h"

namespace inventory {

namespace {

constexpr const char* kInvIDIndex = "InvID";

// Reads a decimal number from the front of text; 0 when there is none or it does not fit.
int32_t LeadingNumber(std::string_view& text) {
  int32_t value = 0;
  // from_chars would accept a minus sign, so callers check for a digit first. On failure text is
  // left as it was.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return 0;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return value;
}

}  // namespace

DraftPictures::DraftPictures(ff::TffDatabase& database, ff::TffTable& images, std::string imagesFolder)
    : database_(database), images_(images), imagesFolder_(std::move(imagesFolder)) {}

int32_t DraftPictures::IdOfCopyName(const std::string& name) {
  std::string_view rest(name);
  // A copy is written to "." + its name + "." + six letters first.
  if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
  if (rest.empty() || rest.front() < '0' || rest.front() > '9') return 0;
  // "12_3.jpg" and ".12_3.jpg.abcdef" both give 12; "12_0.jpg", "12_3x.jpg" and an ID too large
  // for 32 bits give 0.
  const int32_t id = LeadingNumber(rest);
  if (id < 1 || rest.empty() || rest.front() != '_') return 0;
  rest.remove_prefix(1);
  if (rest.empty() || rest.front() < '0' || rest.front() > '9' || LeadingNumber(rest) < 1) return 0;
  return rest.empty() || rest.front() == '.' ? id : 0;
}

bool DraftPictures::OpenImages() {
  if (images_.Active()) {
    if (images_.IndexName() != kInvIDIndex) images_.SetIndexName(kInvIDIndex);
    return true;
  }
  if (!database_.TableExists(images_.TableName())) return false;
  images_.SetIndexName(kInvIDIndex);
  images_.Open();
  return true;
}

int32_t DraftPictures::FirstIdWithoutPictures(int32_t nextId) {
  const bool wasOpen = images_.Active();
  if (nextId < 1 || !OpenImages()) return nextId;
  images_.Last();
  // With the InvID index in force the last row has the highest ID. With nextId 8, a highest ID of
  // 11 gives 12, and one of 7 leaves 8. The 64-bit type keeps the comparison with INT32_MAX and
  // the + 1 from overflowing.
  const int64_t highest = images_.IsEmpty() ? 0 : images_.FieldByName("ID").AsInteger();
  if (!wasOpen) images_.Close();
  if (highest < nextId) return nextId;
  return highest >= INT32_MAX ? 0 : static_cast<int32_t>(highest + 1);
}

DraftPictures::Removed DraftPictures::RemoveAbove(int32_t highestRecordId) {
  Removed removed;
  std::set<int32_t> ids;
  // Nothing can lie above INT32_MAX, and the test keeps highestRecordId + 1 from overflowing.
  if (highestRecordId < INT32_MAX && OpenImages()) {
    PictureRows rows(database_, images_, imagesFolder_);
    database_.StartTransaction();
    try {
      rows.DeleteRowsFrom(highestRecordId + 1);
      database_.Commit();
    } catch (...) {
      // A failed Commit may already have ended the transaction, so this is asked before rolling
      // back.
      if (database_.InTransaction()) database_.Rollback();
      images_.Close();
      throw;
    }
    images_.Close();
    removed.rows = static_cast<int>(rows.Files().size());
    for (const std::string& file : rows.Files()) {
      const int32_t id = IdOfCopyName(std::filesystem::path(file).filename().string());
      if (id > 0) ids.insert(id);
    }
  }
  // The copies, with or without a row, and the half-written ones, all found by their names.
  std::optional<std::system_error> failure;
  // Takes the iterator's errors, so a missing folder means no copies rather than an exception.
  std::error_code listing;
  for (std::filesystem::directory_iterator entry(platform::ResolvePath(imagesFolder_), listing), end;
       !listing && entry != end; entry.increment(listing)) {
    const int32_t id = IdOfCopyName(entry->path().filename().string());
    // Names that are not picture copies have ID 0 and are skipped here, as highestRecordId is 0 or
    // more.
    if (id <= highestRecordId || !entry->is_regular_file()) continue;
    if (::unlink(entry->path().c_str()) != 0) {
      // A file that has already gone is no failure. Otherwise the first error is kept and the scan
      // goes on, so one stubborn copy does not keep the rest.
      if (errno != ENOENT && !failure)
        failure.emplace(errno, std::generic_category(), "Cannot delete the picture file " + entry->path().string());
      continue;
    }
    ++removed.files;
    ids.insert(id);
  }
  removed.ids.assign(ids.begin(), ids.end());
  if (failure) throw *failure;
  return removed;
}

}  // namespace inventory
