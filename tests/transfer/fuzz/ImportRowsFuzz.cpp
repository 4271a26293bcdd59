// Reads arbitrary bytes as a file of records for an inventory with every kind of element, as an
// import's check reads it: every input is read to its end or refused with a message, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "inventory/ElementKind.h"
#include "transfer/ImportRefused.h"
#include "transfer/ImportRows.h"

namespace {

transfer::RecordColumns EveryKind() {
  using inventory::DefinitionRow;
  return transfer::RecordColumns(inventory::DefinitionRows{
      DefinitionRow{inventory::ekText, "Serial No", 20, 0, 0, 0, 0, 1},
      DefinitionRow{inventory::ekMoney, "Price", 9, 0, 0, 0, 0, 2},
      DefinitionRow{inventory::ekQuantity, "Count", 0, 0, 0, 0, 0, 3},
      DefinitionRow{inventory::ekDate, "Bought On", 0, 0, 0, 0, 0, 4},
      DefinitionRow{inventory::ekTime, "At", 0, 0, 0, 0, 0, 5},
      DefinitionRow{inventory::ekMemo, "Notes", 0, 0, 0, 0, 0, 6},
      DefinitionRow{inventory::ekDropDownEmpty, "Shelf", 10, 0, 0, 0, 0, 7},
      DefinitionRow{inventory::ekPicture, "Photo", 0, 0, 0, 0, 0, 8},
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const transfer::RecordColumns columns = EveryKind();
  static const std::string path = "/tmp/quillery-fuzz-rows-" + std::to_string(::getpid()) + ".csv";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  // The first byte picks the delimiter, as --tsv does.
  const char delimiter = size > 0 && (data[0] & 1) ? '\t' : ',';
  try {
    transfer::ImportRows rows(path, delimiter, columns);
    transfer::ImportRow row;
    while (rows.Next(row)) {
    }
  } catch (const transfer::ImportRefused&) {
  }
  ::unlink(path.c_str());
  return 0;
}
