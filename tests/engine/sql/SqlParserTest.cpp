/*
 * Checks the parser from both sides: which statements it accepts and what tree they produce, and
 * which message and position it reports for those it refuses. A parse has three outcomes, namely a
 * statement, an error listing, or a text that holds no statement at all. Accepted texts are
 * checked through the nodes of the condition tree, refused ones through the rendered listing,
 * which is compared character for character. The remaining tests cover reserved words, a zero byte
 * inside the text and very deep nesting.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/sql/SqlLexer.h"
#include "engine/sql/SqlParser.h"

namespace ff::sql {
namespace {

SqlParseResult Parse(const std::string& text) { return ParseSql(text); }

// For texts that must be refused. It also checks that the text was not reported as empty, since
// that outcome has no statement either. Rendering needs the same text that was parsed, because the
// errors hold only positions in it.
std::string ListingOf(const std::string& text) {
  SqlParseResult result = ParseSql(text);
  EXPECT_FALSE(result.statement) << text;
  EXPECT_FALSE(result.empty) << text;
  return result.errors.Render(text);
}

TEST(SqlParserTest, AcceptsEveryStatementTheProgramIssues) {
  // Besides the plain queries, the list covers mixed letter case, quoted names, a closing
  // semicolon, a database qualifier, literals left of the operator, names with bytes above 127,
  // and all three kinds of line break.
  const char* statements[] = {
      "SELECT * FROM Images where Images.ID = 5 ORDER BY Images.ID, Images.SecID",
      "DELETE FROM Images where (Images.ID = 5 AND Images.SecID = 2)",
      "DELETE FROM Images where Images.ID = 17",
      "SELECT Type, Name, Length FROM InventoryDef where ((InventoryDef.Type > 1) AND "
      "(InventoryDef.Type < 9)) OR (InventoryDef.Type = 14)",
      "SELECT * FROM InventoryDef where (InventoryDef.Type = 12) AND (InventoryDef.TabOrder = 3)",
      "Select * From Inventory WHERE Inventory.ID = 0",
      "SELECT ID, \"ItemName\", \"Color\" FROM Inventory WHERE UPPER(\"Color\") LIKE '%RED%'",
      "select id from inventory where upper(Color) like '%o''brien%'",
      "SELECT * FROM Images;",
      "DELETE FROM Images",
      "SELECT * FROM Inventory.Images WHERE -3 <= ID AND +4 >= SecID OR ID <> 7",
      "SELECT * FROM T WHERE Name LIKE 'a!%b' ESCAPE '!' ORDER BY Name DESC, ID ASC",
      "SELECT Cat\xE9gorie FROM T WHERE 'x' LIKE UPPER(UPPER(Cat\xE9gorie))",
      "SELECT *\r\nFROM Images\nWHERE\rID = 1",
  };
  for (const char* text : statements) {
    SqlParseResult result = Parse(text);
    EXPECT_TRUE(result.statement) << text << "\n" << result.errors.Render(text);
  }
}

TEST(SqlParserTest, AndBindsTighterThanOr) {
  SqlParseResult result = Parse("SELECT * FROM T WHERE A = 1 OR B = 2 AND C = 3 OR (D = 4)");
  ASSERT_TRUE(result.statement);
  const SqlCondition& root = *result.statement->where;
  ASSERT_EQ(root.kind, SqlCondition::Kind::kOr);
  // Terms joined by OR become children of one node instead of nested pairs, so A, the AND of B and
  // C, and D sit side by side. The parentheses around D leave no node of their own.
  ASSERT_EQ(root.children.size(), 3u);
  EXPECT_EQ(root.children[0]->column.name, "A");
  ASSERT_EQ(root.children[1]->kind, SqlCondition::Kind::kAnd);
  EXPECT_EQ(root.children[1]->children[1]->column.name, "C");
  EXPECT_EQ(root.children[2]->column.name, "D");
}

TEST(SqlParserTest, ParenthesesOverridePrecedence) {
  SqlParseResult result = Parse("SELECT * FROM T WHERE (A = 1 OR B = 2) AND C = 3");
  ASSERT_TRUE(result.statement);
  const SqlCondition& root = *result.statement->where;
  ASSERT_EQ(root.kind, SqlCondition::Kind::kAnd);
  // The parenthesised OR stays a child of the AND, whereas without the parentheses the root would
  // be the OR.
  EXPECT_EQ(root.children[0]->kind, SqlCondition::Kind::kOr);
}

// The tree keeps the column on the left and the number on the right, so the operator has to be
// mirrored when the literal comes first: 5 < ID is stored as ID > 5. Equal and not equal stay as
// they are. The last case has its column on the left already and tests the smallest 64-bit value,
// whose digits without the minus sign would not fit.
TEST(SqlParserTest, LiteralOnTheLeftIsTurnedRound) {
  struct Case {
    const char* condition;
    SqlCompareOp op;
    int64_t value;
  } cases[] = {
      {"5 < ID", SqlCompareOp::kGreater, 5},
      {"-5 >= ID", SqlCompareOp::kLessEqual, -5},
      {"+7 = ID", SqlCompareOp::kEqual, 7},
      {"0 <> ID", SqlCompareOp::kNotEqual, 0},
      {"ID <= -9223372036854775808", SqlCompareOp::kLessEqual, INT64_MIN},
  };
  for (const Case& c : cases) {
    SqlParseResult result = Parse(std::string("SELECT * FROM T WHERE ") + c.condition);
    ASSERT_TRUE(result.statement) << c.condition;
    const SqlCondition& compare = *result.statement->where;
    EXPECT_EQ(compare.column.name, "ID") << c.condition;
    EXPECT_EQ(compare.op, c.op) << c.condition;
    EXPECT_EQ(compare.value, c.value) << c.condition;
  }
}

TEST(SqlParserTest, NamesQualifiersAndLiterals) {
  SqlParseResult result = Parse(
      "select \"Item Name\", Images.\"SecID\" FROM Db.Images WHERE \"Item Name\" LIKE 'it''s "
      "''%''' "
      "ESCAPE '\\' order by Images.ID desc");
  ASSERT_TRUE(result.statement);
  const SqlStatement& s = *result.statement;
  EXPECT_EQ(s.databaseName, "Db");
  EXPECT_EQ(s.tableName, "Images");
  ASSERT_EQ(s.columns.size(), 2u);
  EXPECT_EQ(s.columns[0].name, "Item Name");
  EXPECT_TRUE(s.columns[0].quoted);
  EXPECT_EQ(s.columns[1].qualifier, "Images");
  // Each doubled quote inside the literal yields one quote, and the last quote of the three closes
  // it.
  EXPECT_EQ(s.where->pattern->literal, "it's '%'");
  EXPECT_EQ(s.where->escape, '\\');
  ASSERT_EQ(s.orderBy.size(), 1u);
  EXPECT_TRUE(s.orderBy[0].descending);
  EXPECT_EQ(s.orderBy[0].column.Text(), "Images.ID");
}

TEST(SqlParserTest, TextWithoutStatementIsEmpty) {
  for (const char* text : {"", "   ", ";", " \r\n ; \t"}) EXPECT_TRUE(Parse(text).empty) << text;
  // One semicolon may stand alone, but a second one makes the text an error instead of an empty
  // one.
  EXPECT_FALSE(Parse("; ;").empty);
}

TEST(SqlParserTest, ErrorListings) {
  struct Case {
    const char* text;
    const char* listing;
  } cases[] = {
      {"SELEC * FROM Images", "    1  SELEC * FROM Images\r\n*****  ^ \"SELECT\" expected\r\n    1 error"},
      {"SELECT *\r\nFROM Images\r\nWHER ID = 1",
       "    1  SELECT *\r\n    2  FROM Images\r\n    3  WHER ID = 1\r\n*****  ^ EOF expected\r\n   "
       " 1 error"},
      {"SELECT * FROM\n", "    1  SELECT * FROM\r\n    2  \r\n*****  ^ ident expected\r\n    1 error"},
      {"SELECT * FROM T\n;;\n", "    1  SELECT * FROM T\r\n    2  ;;\r\n*****   ^ EOF expected\r\n    1 error"},
  };
  for (const Case& c : cases) EXPECT_EQ(ListingOf(c.text), c.listing) << c.text;
}

// One-line statements: the message and the column (1-based) its marker points at.
TEST(SqlParserTest, ErrorMessagesAndColumns) {
  // When something is missing at the end, the column is one past the last character: the text
  // ending in WHERE has 21 characters and its error is at 22. A token of the wrong kind is
  // reported where it starts, so 'x' gives column 28. Every case expects a single error, so one
  // mistake must not cause follow-up messages.
  struct Case {
    const char* text;
    int column;
    const char* message;
  } cases[] = {
      {"SELECT * FORM Images", 10, "\"FROM\" expected"},
      {"SELECT * FROM T WHERE ID = 'x'", 28, "integer_ expected"},
      {"SELECT * FROM T WHERE ID = -", 29, "integer_ expected"},
      {"SELECT * FROM Select", 15, "ident expected"},
      {"SELECT * FROM T x", 17, "EOF expected"},
      {"SELECT * FROM T WHERE", 22, "invalid Condition"},
      {"SELECT * FROM T WHERE (ID = 1", 30, "\")\" expected"},
      {"SELECT * FROM T WHERE ID", 25, "invalid Predicate"},
      {"SELECT * FROM T WHERE 1 = 2", 27, "ident expected"},
      {"SELECT * FROM T WHERE N LIKE 5", 30, "invalid StringOperand"},
      {"SELECT * FROM T WHERE N LIKE 'a' ESCAPE 'ab'", 41, "invalid EscapeCharacter"},
      {"SELECT * FROM T WHERE ID = 99999999999999999999", 28, "integer_ out of range"},
      {"SELECT * FROM T WHERE N LIKE 'open", 30, "invalid StringOperand"},
      {"SELECT * FROM T WHERE UPPER N LIKE 'a'", 29, "\"(\" expected"},
      {"SELECT * FROM T ORDER ID", 23, "\"BY\" expected"},
      {"SELECT * FROM T ORDER BY ID,", 29, "ident expected"},
      {"SELECT ID, FROM T", 12, "ident expected"},
      {"SELECT * FROM T WHERE \"ID = 1", 23, "invalid Condition"},
      {"DELETE Images", 8, "\"FROM\" expected"},
      {"INSERT INTO T", 1, "\"SELECT\" expected"},
      {"SELECT * FROM T WHERE ID == 1", 27, "integer_ expected"},
  };
  for (const Case& c : cases) {
    // The marker line has two spaces after its stars, like the gap after a line number, then
    // column - 1 more. Column 1 therefore puts the caret right under the first character of the
    // source.
    std::string expected = "    1  " + std::string(c.text) + "\r\n*****  " +
                           std::string(static_cast<size_t>(c.column - 1), ' ') + "^ " + c.message + "\r\n    1 error";
    EXPECT_EQ(ListingOf(c.text), expected) << c.text;
  }
}

TEST(SqlParserTest, ZeroByteIsRefusedNotSkipped) {
  // The length is passed explicitly, because building the string from a plain literal would stop
  // at the zero byte and test a shorter text. 34 counts the zero as one character.
  std::string text("SELECT * FROM T WHERE N LIKE 'a\0b'", 34);
  SqlParseResult result = ParseSql(text);
  EXPECT_FALSE(result.statement);
  std::string listing = result.errors.Render(text);
  // The source line is part of the listing, so its zero byte must not be copied into it.
  EXPECT_EQ(listing.find('\0'), std::string::npos);
  EXPECT_NE(listing.find("invalid StringOperand"), std::string::npos) << listing;
}

TEST(SqlParserTest, ReservedWordsAreNotNames) {
  // The engine's reserved words, written out here on their own as the oracle.
  std::istringstream reserved(
      "ABS ALL AND ANY AS ASC AVG BETWEEN BOTH BY CASE CEILING CHARACTER_LENGTH CHAR_LENGTH "
      "COALESCE COUNT CROSS CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER DATE DAY "
      "DEFAULT DELETE DESC DISTINCT ELSE END ESCAPE EXISTS EXP EXTRACT FALSE FLOOR FOR FROM "
      "FULL GROUP HAVING HOUR IN INNER INSERT INTERVAL IS JOIN LEADING LEFT LIKE LOG LOWER "
      "MATCH MAX MIN MINUTE MONTH NOINDEX NOREDUCE NOT NULL NULLIF OR ORDER OUTER PARTIAL "
      "POSITION POWER RAND RIGHT ROUND SECOND SELECT SESSION_USER SET SOME SUBSTRING SUM "
      "SYSTEM_USER TABLE THEN TIME TIMESTAMP TO TRAILING TRIM TRUE UNIQUE UNKNOWN UPDATE UPPER "
      "USER USING VALUES WHEN WHERE YEAR");

  for (std::string word; reserved >> word;) {
    std::string lower = word;
    // The cast to unsigned char is required, as tolower is undefined for negative values other
    // than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Both spellings are tried, because reserved words are recognised without regard to letter
    // case.
    for (const std::string& spelled : {std::string(word), lower}) {
      SqlParseResult result = Parse("SELECT x FROM " + spelled);
      ASSERT_FALSE(result.statement) << spelled;
      EXPECT_EQ(result.errors.FirstMessage(), "ident expected") << spelled;
    }
    // Quoted, a reserved word is an ordinary name.
    EXPECT_TRUE(Parse(std::string("SELECT \"") + word + "\" FROM T").statement) << word;
  }
  // The columns the program queries are not reserved.
  for (const char* name : {"ID", "SecID", "Type", "Name", "Length", "TabOrder", "Images", "Value"})
    EXPECT_FALSE(IsReservedWord(name)) << name;
}

// Wraps one comparison in the given number of parenthesis pairs, so depth 2 gives ((ID = 1)).
std::string Nested(int depth) {
  return "SELECT * FROM T WHERE " + std::string(depth, '(') + "ID = 1" + std::string(depth, ')');
}

TEST(SqlParserTest, NestingIsBoundedAndHostileDepthFailsCleanly) {
  EXPECT_TRUE(Parse(Nested(kMaxSqlNesting)).statement);
  // The limit itself is accepted and one level more is refused. The depth of 200000 must end with
  // the same message, which requires the parser to stop at the limit instead of recursing until
  // the stack runs out.
  for (int depth : {kMaxSqlNesting + 1, 200000}) {
    SqlParseResult result = Parse(Nested(depth));
    ASSERT_FALSE(result.statement);
    EXPECT_EQ(result.errors.FirstMessage(), "Condition nested too deeply");
  }
  std::string uppers = "SELECT * FROM T WHERE ";
  // The calls are left open, so this text could not parse at any depth. What counts is that the
  // parser returns with an error instead of exhausting the stack on nested operands.
  for (int i = 0; i < 100000; ++i) uppers += "UPPER(";
  EXPECT_FALSE(Parse(uppers).statement);
}

}  // namespace
}  // namespace ff::sql
