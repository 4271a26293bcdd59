// The parser's error listing: the source lines numbered, each error marked under its line.
//
//     1  SELEC * FROM Images
// *****  ^ "SELECT" expected
//     1 error
//
// Lines are separated by CR LF, as every text the engine hands to a client.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ff::sql {

class SqlErrorListing {
 public:
  void Add(int line, int column, std::string message);
  int Count() const { return static_cast<int>(errors_.size()); }
  bool Empty() const { return errors_.empty(); }
  // The first error's message, for callers that show one line.
  const std::string& FirstMessage() const { return errors_.front().message; }

  std::string Render(std::string_view source) const;

 private:
  struct Error {
    int line;
    int column;
    std::string message;
  };
  std::vector<Error> errors_;
};

// The source split at CR LF, CR or LF, the same line breaks the lexer counts.
std::vector<std::string_view> SplitSourceLines(std::string_view source);

}  // namespace ff::sql
