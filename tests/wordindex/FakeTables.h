// In-memory stand-ins for the inventory table and the Words table, with the failure points the
// tests need (a post that fails, a table that is missing a field).
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "wordindex/TrbTextDataSet.h"
#include "wordindex/TrbWordsDataSet.h"

namespace rbtest {

// The inventory side: rows of named text values, ordered by the integer key field when the
// current index is on it.
class FakeTextTable : public rb::TrbTextDataSet {
 public:
  struct Field {
    std::string name;
    rb::TextFieldKind kind;
  };
  using Row = std::map<std::string, std::optional<std::string>>;

  // The field list alone decides what HasField and FieldKind answer, so a test can leave a field
  // out of it whatever the rows contain. keyField must name a value that each row holds as integer
  // text.
  FakeTextTable(std::vector<Field> fields, std::string keyField)
      : fields_(std::move(fields)), key_(std::move(keyField)) {}

  void AddRow(Row row) {
    rows_.push_back(std::move(row));
    orderStale_ = true;
  }
  // Read only when the rows are reordered, so set it before choosing the index or adding the rows.
  // IndexDescending reports it for whichever index is set, but the rows are reversed only under
  // the key index.
  bool descending = false;

  bool Active() override { return active_; }
  void Open() override { active_ = true; }
  void Close() override { active_ = false; }
  std::string DatabaseName() override { return "dbInventory"; }
  std::string TableName() override { return "Inventory"; }

  bool HasField(std::string_view name) override {
    return std::any_of(fields_.begin(), fields_.end(), [&](const Field& f) { return f.name == name; });
  }
  rb::TextFieldKind FieldKind(std::string_view name) override {
    for (const Field& f : fields_)
      if (f.name == name) return f.kind;
    return rb::TextFieldKind::tfOther;
  }
  // A field counts as null both when the row has no entry for it and when the entry holds no
  // value.
  bool FieldIsNull(std::string_view name) override {
    auto it = Current().find(std::string(name));
    return it == Current().end() || !it->second;
  }
  // The field must not be null: check FieldIsNull first, as the value is taken out without a test
  // here.
  std::string FieldText(std::string_view name) override { return *Current().at(std::string(name)); }
  int32_t FieldInteger(std::string_view name) override { return std::stoi(FieldText(name)); }

  std::string IndexName() override { return indexFields_.empty() ? "" : "By" + indexFields_; }
  // Index names are "By" plus the field list, so "ByID" selects "ID" and an empty name clears the
  // index. A name of one character throws from substr.
  void SetIndexName(std::string_view name) override {
    indexFields_ = name.empty() ? "" : std::string(name.substr(2));
    Reorder();
  }
  std::string IndexFieldNames() override { return indexFields_; }
  void SetIndexFieldNames(std::string_view names) override {
    indexFields_ = std::string(names);
    // Counts changes made through the field names only; SetIndexName leaves the counter alone.
    // Neither moves position_, so another row can become current after the reorder.
    ++indexChanges;
    Reorder();
  }
  // "ID;Name" gives "ID". Without a semicolon find returns npos and the whole list comes back.
  std::string FirstIndexField() override { return indexFields_.substr(0, indexFields_.find(';')); }
  bool IndexDescending() override { return descending && !indexFields_.empty(); }

  void First() override {
    Order();
    position_ = 0;
  }
  void Last() override {
    Order();
    // In an empty table this gives -1, the position before the first row.
    position_ = static_cast<int>(rows_.size()) - 1;
  }
  // The position stops one past the last row here and at -1 in Prior, which are the places Eof and
  // Bof test for. An empty table is at both ends at once.
  void Next() override { position_ = std::min<int>(position_ + 1, static_cast<int>(rows_.size())); }
  void Prior() override { position_ = std::max(position_ - 1, -1); }
  bool Eof() override { return rows_.empty() || position_ >= static_cast<int>(rows_.size()); }
  bool Bof() override { return rows_.empty() || position_ < 0; }
  // Scans in the current order, so it works under any index. When the key is not found the
  // position stays where it was, unlike in FindNearest.
  bool FindKey(std::string_view field, int32_t key) override {
    if (field != key_) throw std::logic_error("only the key field can be searched");
    Order();
    for (size_t i = 0; i < order_.size(); ++i)
      if (KeyOf(order_[i]) == key) return position_ = static_cast<int>(i), true;
    return false;
  }
  void FindNearest(int32_t key) override {
    Order();
    // Starts past the end, so Eof holds if no key is large enough. With ascending keys 2, 5 and 9,
    // a search for 6 stops at position 2 and one for 10 ends at 3.
    position_ = static_cast<int>(order_.size());
    for (size_t i = 0; i < order_.size(); ++i)
      if (KeyOf(order_[i]) >= key) {
        position_ = static_cast<int>(i);
        return;
      }
  }
  std::string GetBookmark() override {
    if (Eof() || Bof()) return {};
    // The bookmark is the row's place in rows_, not its place in the order, so it still finds the
    // row after an index change. Deleting an earlier row shifts the numbers and makes it point
    // elsewhere.
    return std::to_string(Order()[position_]);
  }
  void GotoBookmark(const std::string& bookmark) override {
    // An empty bookmark, which GetBookmark returns when no row is current, makes stoi throw.
    const int row = std::stoi(bookmark);
    Order();
    position_ = static_cast<int>(std::find(order_.begin(), order_.end(), row) - order_.begin());
  }
  int64_t RecordCount() override { return static_cast<int64_t>(rows_.size()); }

  // Throws from at() when no row is current, since a position of -1 turns into a huge unsigned
  // index.
  int CurrentKey() { return KeyOf(Order().at(position_)); }
  int indexChanges = 0;

  // Changes a field of the current row, as an edit of the record would.
  void SetCurrentField(const std::string& name, std::optional<std::string> value) {
    if (Eof() || Bof()) throw std::logic_error("no current row");
    rows_[Order()[position_]][name] = std::move(value);
    // The changed field may be the key, so the order has to be rebuilt before its next use. The
    // position is kept, and after a key change it can stand on a different row.
    orderStale_ = true;
  }
  // Removes the current row; the next row becomes current.
  void DeleteCurrent() {
    if (Eof() || Bof()) throw std::logic_error("no current row");
    const int row = Order()[position_];
    rows_.erase(rows_.begin() + row);
    // Erasing shifts the numbers of the later rows, so order_ is rebuilt at once instead of being
    // marked stale.
    Reorder();
  }
  // Every row's key and field values, in no particular order.
  const std::vector<Row>& Rows() const { return rows_; }

 private:
  const Row& Current() {
    if (Eof() || Bof()) throw std::logic_error("no current row");
    return rows_[Order()[position_]];
  }
  // Rows are sorted once after a batch of additions, not on every one.
  const std::vector<int>& Order() {
    if (orderStale_) Reorder();
    return order_;
  }
  // Throws if the row lacks the key entry or its text does not start with a number.
  int KeyOf(int row) const { return std::stoi(*rows_[row].at(key_)); }
  void Reorder() {
    orderStale_ = false;
    order_.resize(rows_.size());
    std::iota(order_.begin(), order_.end(), 0);
    // Under any other index, or none, the rows keep the order in which they were added. The
    // comparison is with the whole field list, so "ID;Name" does not sort by ID.
    if (indexFields_ == key_) {
      std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return KeyOf(a) < KeyOf(b); });
      if (descending) std::reverse(order_.begin(), order_.end());
    }
  }

  std::vector<Field> fields_;
  std::string key_;
  std::vector<Row> rows_;
  std::vector<int> order_;
  std::string indexFields_;
  // An index into order_, from -1 (before the first row) to the number of rows (past the last).
  int position_ = 0;
  bool active_ = false;
  bool orderStale_ = false;
};

// The Words side: rows of typed values with an insert/edit buffer, ordered by rbWord (and
// rbSegment) while the "rbWord" index is current.
class FakeWordsTable : public rb::TrbWordsDataSet {
 public:
  using Value = std::variant<std::monostate, std::string, int32_t, std::vector<uint8_t>>;
  using Row = std::map<std::string, Value, std::less<>>;

  // Set to n > 0 to make the n-th post from now on fail.
  int failPostNumber = 0;
  // "post WORD" and "delete WORD" for every row written or deleted, in order.
  std::vector<std::string> writeLog;
  // Counts the cancels that dropped a pending row; a Cancel with nothing pending is not counted.
  int cancels = 0;

  bool exists = false;
  bool exclusive = false;
  // Nesting depth of DisableControls, back at 0 once each call has been matched by EnableControls.
  int controlsDisabled = 0;
  int transactionsStarted = 0;
  int commits = 0;
  // Only the name "rbWord" sorts the rows; with another name they are visited in storage order.
  std::string orderIndex;
  std::vector<rb::WordsFieldDef> fields;
  std::vector<rb::WordsIndexDef> indexes;
  std::vector<Row> rows;
  // The exclusive flag at each post: a make writes under exclusive use.
  std::vector<bool> postedExclusive;

  bool Active() override { return active_; }
  void Open() override {
    if (!exists) throw std::runtime_error("table does not exist");
    active_ = true;
    position_ = 0;
  }
  void Close() override { active_ = false; }
  void SetExclusive(bool on) override {
    // Exclusive use has to be settled while the table is closed, so callers must close, set it and
    // then open again.
    if (active_) throw std::logic_error("exclusive use changed while open");
    exclusive = on;
  }
  void DeleteTable() override {
    if (!exists) throw std::runtime_error("no such table");
    exists = false;
    rows.clear();
    fields.clear();
    indexes.clear();
  }
  // Replaces the whole table: rows and indexes of an earlier one are gone, and the indexes have to
  // be added again afterwards.
  void CreateTable(const std::vector<rb::WordsFieldDef>& defs) override {
    fields = defs;
    indexes.clear();
    rows.clear();
    exists = true;
  }
  void AddIndex(const rb::WordsIndexDef& index) override { indexes.push_back(index); }
  bool HasField(std::string_view name) override { return FindField(name) != nullptr; }
  int FieldSize(std::string_view name) override { return FindField(name) ? FindField(name)->size : 0; }
  void SetIndexName(std::string_view name) override { orderIndex = std::string(name); }
  void DisableControls() override { ++controlsDisabled; }
  void EnableControls() override { --controlsDisabled; }
  // Transactions are only counted. Posts and deletes reach rows at once, and nothing is rolled
  // back.
  void StartTransaction() override { ++transactionsStarted; }
  void Commit() override { ++commits; }

  // Without a segment the first match in the current order wins, which under the "rbWord" index is
  // the lowest segment. A miss leaves the position unchanged.
  bool Locate(std::string_view word, std::optional<int> segment) override {
    const std::vector<int> order = Order();
    for (size_t i = 0; i < order.size(); ++i) {
      const Row& row = rows[order[i]];
      if (StringOf(row, "rbWord") != word) continue;
      if (segment && IntOf(row, "rbSegment") != *segment) continue;
      position_ = static_cast<int>(i);
      return true;
    }
    return false;
  }
  void FindNearest(std::string_view word) override {
    const std::vector<int> order = Order();
    position_ = static_cast<int>(order.size());
    for (size_t i = 0; i < order.size(); ++i)
      if (StringOf(rows[order[i]], "rbWord") >= word) {
        position_ = static_cast<int>(i);
        return;
      }
  }
  void First() override { position_ = 0; }
  // Next and Prior do not stop at the ends, so a caller must test Eof or Bof before it reads a
  // row.
  void Next() override { ++position_; }
  void Prior() override { --position_; }
  bool Eof() override { return position_ >= static_cast<int>(rows.size()); }
  bool Bof() override { return position_ < 0; }

  // A row left pending by a failed write must be cancelled before the next one starts.
  void Insert() override {
    if (inEdit_) throw std::logic_error("insert while a row is pending");
    edit_ = Row{};
    // -1 marks the buffer as a new row, which Post appends instead of storing it over an existing
    // one.
    editing_ = -1;
    inEdit_ = true;
  }
  void Edit() override {
    if (inEdit_) throw std::logic_error("edit while a row is pending");
    editing_ = Order().at(position_);
    // The edit works on a copy, so Cancel leaves the stored row untouched.
    edit_ = rows[editing_];
    inEdit_ = true;
  }
  void Post() override {
    if (!inEdit_) throw std::logic_error("post without insert or edit");
    // Counts down to the failing post: with 2, the first post succeeds and the second throws. The
    // counter is then 0, so later posts work again. The row stays pending after a failure, and
    // Cancel must clear it before the next Insert, Edit or Delete.
    if (failPostNumber > 0 && --failPostNumber == 0) throw std::runtime_error("disk full");
    for (const rb::WordsFieldDef& field : fields)
      if (field.required && std::holds_alternative<std::monostate>(ValueOf(edit_, field.name)))
        throw std::runtime_error("required field missing: " + field.name);
    // Recorded after the checks, so a failed post leaves no trace in either log.
    postedExclusive.push_back(exclusive);
    writeLog.push_back("post " + StringOf(edit_, "rbWord"));
    if (editing_ >= 0)
      rows[editing_] = edit_;
    else
      rows.push_back(edit_);
    inEdit_ = false;
  }
  void Cancel() override {
    if (inEdit_) ++cancels;
    inEdit_ = false;
  }
  void Delete() override {
    if (inEdit_) throw std::logic_error("delete during insert or edit");
    const int row = Order().at(position_);
    writeLog.push_back("delete " + StringOf(rows[row], "rbWord"));
    // The position is kept, so the row that followed the deleted one becomes current.
    rows.erase(rows.begin() + row);
  }
  bool InEdit() const { return inEdit_; }

  bool IsNull(std::string_view field) override {
    return std::holds_alternative<std::monostate>(ValueOf(Current(), field));
  }
  std::string GetString(std::string_view field) override { return StringOf(Current(), field); }
  int32_t GetInteger(std::string_view field) override { return IntOf(Current(), field); }
  std::vector<uint8_t> GetBytes(std::string_view field) override { return BytesOf(Current(), field); }
  std::vector<uint8_t> GetBlob(std::string_view field) override { return BytesOf(Current(), field); }
  void SetString(std::string_view field, std::string_view value) override {
    const rb::WordsFieldDef* def = Writable(field);
    // Cuts the text to the declared field size, as a fixed-width column would: with size 3, "CAFE"
    // is stored as "CAF".
    Buffer()[std::string(field)] = std::string(value.substr(0, static_cast<size_t>(def->size)));
  }
  void SetInteger(std::string_view field, int32_t value) override {
    Writable(field);
    Buffer()[std::string(field)] = value;
  }
  void SetBytes(std::string_view field, const std::vector<uint8_t>& value) override {
    Writable(field);
    Buffer()[std::string(field)] = value;
  }
  void SetBlob(std::string_view field, const std::vector<uint8_t>& value) override {
    Writable(field);
    Buffer()[std::string(field)] = value;
  }

  // Test helpers.
  const Row* FindRow(const std::string& word, std::optional<int> segment = std::nullopt) const {
    for (const Row& row : rows)
      if (StringOf(row, "rbWord") == word && (!segment || IntOf(row, "rbSegment") == *segment)) return &row;
    return nullptr;
  }
  static std::string StringOf(const Row& row, std::string_view field) {
    // A missing field and one holding another type both read as an empty string; IntOf and BytesOf
    // likewise fall back to 0 and to no bytes.
    const Value& v = ValueOf(row, field);
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
  }
  static int32_t IntOf(const Row& row, std::string_view field) {
    const Value& v = ValueOf(row, field);
    return std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : 0;
  }
  static std::vector<uint8_t> BytesOf(const Row& row, std::string_view field) {
    const Value& v = ValueOf(row, field);
    return std::holds_alternative<std::vector<uint8_t>>(v) ? std::get<std::vector<uint8_t>>(v) : std::vector<uint8_t>();
  }
  // Positions the table on a row, as a reading engine's locate would.
  void PositionOn(const Row* row) {
    const std::vector<int> order = Order();
    for (size_t i = 0; i < order.size(); ++i)
      if (&rows[order[i]] == row) position_ = static_cast<int>(i);
  }

 private:
  static const Value& ValueOf(const Row& row, std::string_view field) {
    // A static null lets the function return a reference even when the row has no such entry.
    static const Value kNull;
    auto it = row.find(field);
    return it == row.end() ? kNull : it->second;
  }
  const rb::WordsFieldDef* FindField(std::string_view name) const {
    for (const rb::WordsFieldDef& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
  const rb::WordsFieldDef* Writable(std::string_view field) {
    // The setters go through here, so a write outside Insert or Edit, or to a field the table was
    // created without, fails loudly.
    if (!inEdit_) throw std::logic_error("field set outside insert or edit");
    const rb::WordsFieldDef* def = FindField(field);
    if (!def) throw std::runtime_error("no such field");
    return def;
  }
  Row& Buffer() { return edit_; }
  const Row& Current() {
    // While a row is pending, reads see its buffer and not the stored row at the position.
    if (inEdit_) return edit_;
    const std::vector<int> order = Order();
    if (position_ < 0 || position_ >= static_cast<int>(order.size())) throw std::logic_error("no current row");
    return rows[order[position_]];
  }
  // Worked out afresh on each call, because rows is public and tests can change it directly. The
  // position is an index into this order.
  std::vector<int> Order() const {
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    if (orderIndex == "rbWord")
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Compares the word first and then the segment, so the segments of one word follow each
        // other in rising order.
        return std::pair(StringOf(rows[a], "rbWord"), IntOf(rows[a], "rbSegment")) <
               std::pair(StringOf(rows[b], "rbWord"), IntOf(rows[b], "rbSegment"));
      });
    return order;
  }

  bool active_ = false;
  int position_ = 0;
  Row edit_;
  // Storage index of the row being edited, or -1 for an insert.
  int editing_ = -1;
  bool inEdit_ = false;
};

}  // namespace rbtest
