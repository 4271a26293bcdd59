// Accent and case folding of index words, for a search that forgives both.
//
// Each Windows-1252 character folds to the capital letters a person types for it without
// accents: é è ê ë to E, ß to SS, æ to AE, ø to O, þ to TH, and so on; every other character
// folds to its ANSI upper case. The stored words are never folded: folding happens when a
// search is made, on top of the index.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace rb {

// The folded form of each character code: one or two capitals, or the code's upper case.
const std::array<std::string_view, 256>& FoldTable();

// The folded form of a word.
std::string FoldWord(std::string_view word);

// Whether folding a word does no more than upper-case it: a word typed without accents, which
// may find every spelling that folds to it. A word typed with accents finds only that spelling.
bool FoldsAsTyped(std::string_view word);

}  // namespace rb
