#include <gtest/gtest.h>

#include "engine/common/ResultTranslation.h"
#include "engine/sql/SqlReply.h"
#include "engine/sql/TffSqlEngine.h"
#include "tests/engine/sql/FakeSqlDatabase.h"
#include "tests/engine/sql/SqlTestTables.h"

namespace ff {
namespace {

using sql::testing::FakeSqlDatabase;
using sql::testing::RowBuilder;

constexpr uint32_t kClient = 11;
constexpr uint32_t kDatabase = 22;

// Stands in for the server engine: one database, result cursors kept in a list.
class FakeServer : public SqlServerLink {
 public:
  std::shared_ptr<sql::SqlDatabaseAccess> Database(uint32_t clientId, uint32_t databaseId) override {
    return clientId == kClient && databaseId == kDatabase ? database : nullptr;
  }
  uint32_t OpenResultCursor(uint32_t, uint32_t, std::unique_ptr<sql::SqlResultTable> result,
                            std::string& reply) override {
    sql::WriteReplyInt32(reply, static_cast<int32_t>(result->RowCount()));
    results.push_back(std::move(result));
    return 100 + static_cast<uint32_t>(results.size());
  }

  std::shared_ptr<FakeSqlDatabase> database = std::make_shared<FakeSqlDatabase>();
  std::vector<std::unique_ptr<sql::SqlResultTable>> results;
};

class TffSqlEngineTest : public ::testing::Test {
 protected:
  TffSqlEngineTest() : images_(server_.database->AddTable(sql::testing::ImagesSchema())) {
    images_.indexes = {{1, 0, true}};
    for (int sec = 1; sec <= 3; ++sec)
      images_.Insert(RowBuilder(*images_.schema).Int("ID", 5).Int("SecID", sec).Done());
  }

  TffStatementId Alloc() {
    TffStatementId id = 0;
    EXPECT_EQ(engine_.SQLAlloc(kClient, kDatabase, 10000, id), res::kOk);
    EXPECT_NE(id, 0u);
    return id;
  }

  // The failure text a reply carries.
  static std::string ReplyText(const std::string& reply) {
    size_t pos = 0;
    return sql::ReadReplyText(reply, pos).value_or("<no text>");
  }

  FakeServer server_;
  TffSqlEngine engine_{server_};
  sql::testing::FakeTableData& images_;
};

TEST_F(TffSqlEngineTest, SyntaxErrorRepliesWithTheListing) {
  TffStatementId id = Alloc();
  std::string reply;
  TffResult result = engine_.SQLPrepare(id, "SELEC * FROM Images", reply);
  EXPECT_EQ(result, ResultForEngineMessage(msg::kSqlPrepareFailed));
  EXPECT_EQ(ReplyText(reply), "    1  SELEC * FROM Images\r\n*****  ^ \"SELECT\" expected\r\n    1 error");
}

TEST_F(TffSqlEngineTest, PrepareFailuresCarryTheirText) {
  struct Case {
    const char* text;
    const char* reply;
  } cases[] = {
      {"  ", "Statement is empty"},
      {"SELECT Nope FROM Images", "Unknown field:Nope"},
      {"DELETE FROM Pictures",
       "Unable to open table: Pictures. Ensure the table exists and is not in use by another "
       "process. (Table does not exist [Pictures])"},
  };
  for (const Case& c : cases) {
    TffStatementId id = Alloc();
    std::string reply;
    EXPECT_NE(engine_.SQLPrepare(id, c.text, reply), res::kOk) << c.text;
    EXPECT_EQ(ReplyText(reply), c.reply) << c.text;
  }
}

TEST_F(TffSqlEngineTest, SelectRepliesWithItsResultCursor) {
  TffStatementId id = Alloc();
  std::string reply;
  ASSERT_EQ(engine_.SQLPrepare(id, "SELECT SecID FROM Images WHERE ID = 5 AND SecID > 1", reply), res::kOk);
  uint32_t cursor = 0;
  ASSERT_EQ(engine_.SQLExec(id, /*liveResult=*/true, cursor, reply), res::kOk);
  EXPECT_EQ(cursor, 101u);
  size_t pos = 0;
  EXPECT_EQ(sql::ReadReplyInt32(reply, pos), 101);
  EXPECT_EQ(sql::ReadReplyInt32(reply, pos), 2) << "the server's part follows the cursor ID";
  // A statement runs again with a fresh result each time.
  ASSERT_EQ(engine_.SQLExec(id, false, cursor, reply), res::kOk);
  EXPECT_EQ(cursor, 102u);
}

TEST_F(TffSqlEngineTest, DeleteRepliesWithCursorZeroAndRowsAffected) {
  TffStatementId id = Alloc();
  std::string reply;
  ASSERT_EQ(engine_.SQLPrepare(id, "DELETE FROM Images where Images.ID = 5;", reply), res::kOk);
  uint32_t cursor = 7;
  ASSERT_EQ(engine_.SQLExec(id, false, cursor, reply), res::kOk);
  size_t pos = 0;
  EXPECT_EQ(cursor, 0u);
  EXPECT_EQ(sql::ReadReplyInt32(reply, pos), 0);
  EXPECT_EQ(sql::ReadReplyInt32(reply, pos), 3);
  EXPECT_EQ(images_.LiveRows(), 0u);
  EXPECT_EQ(server_.database->lastTimeoutMs, 10000) << "the statement's time-out bounds its lock waits";
}

TEST_F(TffSqlEngineTest, ExecutionFailureRepliesWithItsText) {
  TffStatementId id = Alloc();
  std::string reply;
  ASSERT_EQ(engine_.SQLPrepare(id, "DELETE FROM Images", reply), res::kOk);
  images_.lockedByOther = true;
  uint32_t cursor = 0;
  EXPECT_EQ(engine_.SQLExec(id, false, cursor, reply), ResultForEngineMessage(msg::kLockRejectedFile));
  EXPECT_EQ(ReplyText(reply), "A lock request (type Exclusive, Table, file Images) was rejected.");
  EXPECT_EQ(images_.LiveRows(), 3u);
}

TEST_F(TffSqlEngineTest, HandlesAreCheckedAndFreed) {
  TffStatementId id = 0;
  EXPECT_EQ(engine_.SQLAlloc(kClient, 999, 0, id), res::kInvalidHandle);
  TffStatementId a = Alloc();
  TffStatementId b = Alloc();
  EXPECT_NE(a, b);
  std::string reply;
  uint32_t cursor = 0;
  EXPECT_NE(engine_.SQLExec(a, false, cursor, reply), res::kOk) << "not prepared";
  EXPECT_EQ(engine_.SQLFree(a), res::kOk);
  EXPECT_EQ(engine_.SQLFree(a), res::kInvalidHandle);
  EXPECT_EQ(engine_.SQLPrepare(a, "SELECT * FROM Images", reply), res::kInvalidHandle);
  engine_.FreeClientStatements(kClient);
  EXPECT_EQ(engine_.StatementCount(), 0u);
  EXPECT_EQ(engine_.SQLFree(b), res::kInvalidHandle);
}

}  // namespace
}  // namespace ff
