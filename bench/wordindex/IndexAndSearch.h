// Makes the word index of generated inventory records on real tables and searches it, and does
// the same work with SQLite FTS5 in the same run.
#pragma once

#include "InventoryText.h"

void BenchIndexAndSearch(bool quick, benchtext::WordSource& source);
