// Recursive-descent parser for the statement language:
//
//   Statement   = (Select | Delete) [";"] EOF
//   Select      = SELECT ("*" | ColumnRef {"," ColumnRef}) FROM TableName
//                 [WHERE Condition] [ORDER BY OrderItem {"," OrderItem}]
//   Delete      = DELETE FROM TableName [WHERE Condition]
//   TableName   = Name ["." Name]                      (database "." table)
//   ColumnRef   = Name ["." Name]                      (table "." column)
//   Name        = ident | "quoted ident"
//   OrderItem   = ColumnRef [ASC | DESC]
//   Condition   = Term {OR Term}
//   Term        = Factor {AND Factor}
//   Factor      = "(" Condition ")" | Predicate
//   Predicate   = ColumnRef CompareOp Integer | Integer CompareOp ColumnRef
//               | StringOperand LIKE StringOperand [ESCAPE SQLString]
//   StringOperand = ColumnRef | UPPER "(" StringOperand ")" | SQLString
//   Integer     = ["+" | "-"] integer_
//
// Parsing stops at the first error, which goes into the listing with its line and column.
// Nesting of parentheses and UPPER is bounded so that hostile text cannot exhaust the stack.
#pragma once

#include <memory>
#include <string_view>

#include "engine/sql/SqlErrorListing.h"
#include "engine/sql/SqlSyntaxTree.h"

namespace ff::sql {

// Deepest nesting of parentheses and UPPER the parser accepts.
constexpr int kMaxSqlNesting = 200;

struct SqlParseResult {
  bool empty = false;                       // the text holds no statement
  std::unique_ptr<SqlStatement> statement;  // set when parsing succeeded
  SqlErrorListing errors;
};

SqlParseResult ParseSql(std::string_view text);

}  // namespace ff::sql
