// Makes the word index of generated inventory records on real tables and searches it, and does
// the same work with SQLite FTS5 in the same run.
#pragma once

#include "InventoryText.h"
#include "bench/support/BenchReport.h"

// 5 000 records with --quick, 100 000 by default, 1 000 000 with three text fields with --large.
void BenchIndexAndSearch(const bench::BenchOptions& options, benchtext::WordSource& source);
