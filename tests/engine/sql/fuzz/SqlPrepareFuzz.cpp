// Prepares arbitrary text against a small Images table and, when it prepares, runs it on a few
// rows: no input may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/sql/SqlErrors.h"
#include "engine/sql/SqlPreparedStatement.h"
#include "tests/engine/sql/FakeSqlDatabase.h"
#include "tests/engine/sql/SqlTestTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ff::sql;
  auto database = std::make_shared<testing::FakeSqlDatabase>();
  testing::FakeTableData& images = database->AddTable(testing::ImagesSchema());
  images.indexes = {{1, 0, true}, {2, 1, false}};
  for (int i = 0; i < 4; ++i) {
    testing::RowBuilder row(*images.schema);
    row.Int("ID", i % 3).Int("SecID", i - 1);
    if (i != 2) row.Str("GraphicType", i ? ".jpg" : "'%_");
    images.Insert(row.Done());
  }
  testing::FakeTableData& def = database->AddTable(testing::InventoryDefSchema());
  def.Insert(testing::RowBuilder(*def.schema).Int("Type", 2).Str("Name", "Caf\xE9").Done());

  SqlPreparedStatement statement(1, 1, 10000, database);
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    statement.Prepare(text);
    if (statement.IsSelect()) {
      statement.ExecuteSelect();
    } else {
      statement.ExecuteDelete();
    }
  } catch (const ff::EffException&) {
    // A clear error is the expected outcome for most inputs.
  }
  return 0;
}
