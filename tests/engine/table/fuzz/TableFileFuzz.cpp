// Opens arbitrary bytes as a table file, verifies it and reads every record and BLOB: no input may
// crash, hang or read out of bounds. With QUILLERY_FUZZ_WRITE_SEEDS=DIR set, first writes valid
// tables to DIR as starting points.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/common/Exceptions.h"
#include "engine/common/FaultFileSystem.h"
#include "engine/table/BlobStore.h"
#include "engine/table/TableVerifier.h"

namespace {

using namespace ff;

// One integer, one string and one BLOB field, with an index on each of the first two, so a seed
// holds both kinds of key and a reference out to BLOB data.
TffDataDictionary SeedDictionary(int32_t blockSize) {
  TffDataDictionary d(blockSize);
  d.AddField("ID", "", fftInt32, 0, 0, true);
  d.AddField("Name", "", fftNullAnsiStr, 20, 0, false);
  d.AddField("Memo", "", fftBLOBMemo, 0, 0, false);
  d.AddIndex("ID", "", 0, 1, {0}, {}, false, true, false);
  d.AddIndex("Name", "", 0, 1, {1}, {}, true, true, true);
  return d;
}

// Builds the table in a memory file system and returns the file's bytes. BLOB lengths shrink as
// blobBytes / (i + 1): with 20000 bytes and 5 records they are 20000, 10000, 6666, 5000 and 4000,
// so at a block size of 8192 some need several blocks and others are shorter than one.
std::string MakeSeed(int32_t blockSize, int records, size_t blobBytes) {
  FaultFileSystem files;
  files.MakeFolder("/s");
  BufferManager buffers;
  auto tx = buffers.StartTransaction(1);
  auto table = TableFile::Create(files, buffers, "/s/T.FF2", SeedDictionary(blockSize), *tx);
  buffers.Commit(*tx);
  const auto& d = table->Dictionary();
  std::vector<uint8_t> record(size_t(d.GetRecordLength()));
  std::string bytes(blobBytes, 'b');
  for (int32_t i = 0; i < records; ++i) {
    auto change = table->StartTransaction();
    d.InitRecord(record.data());
    d.SetRecordField(0, record.data(), reinterpret_cast<const uint8_t*>(&i));
    // Room for the field's 20 characters and a terminator; the rest of the array is zero. The
    // letter gives namea, nameb and so on, repeating after 26 records.
    char name[21] = "name";
    name[4] = char('a' + i % 26);
    d.SetRecordField(1, record.data(), reinterpret_cast<const uint8_t*>(name));
    // The BLOB comes before the record because its 8-byte reference is stored in the record's
    // third field. Both belong to the same transaction.
    uint64_t blob = table->Blobs().Create(*change);
    table->Blobs().Write(*change, blob, 0, uint32_t(bytes.size() / (i + 1)),
                         reinterpret_cast<const uint8_t*>(bytes.data()));
    d.SetRecordField(2, record.data(), reinterpret_cast<const uint8_t*>(&blob));
    uint64_t ref = table->AddRecord(*change, record.data());
    // Deletes the third record of each three, leaving traces of deletion in the seed: i = 2, 5 and
    // 8 of nine records.
    if (i % 3 == 2) table->DeleteRecord(*change, ref);
    buffers.Commit(*change);
  }
  // Destroyed before the bytes are taken, so nothing the table does on closing can be missed.
  table.reset();
  return files.Contents("/s/T.FF2");
}

void ReadEverything(TableFile& table) {
  const auto& d = table.Dictionary();
  std::vector<uint8_t> record(size_t(d.GetRecordLength()));
  std::vector<uint8_t> bytes(4096);
  for (int32_t index = 0; index < table.IndexCount(); ++index) {
    IndexPosition position;
    // The cap ends the walk of a damaged index whose links lead back on themselves.
    int steps = 0;
    for (bool more = table.First(nullptr, index, position); more && steps < 10000;
         more = table.Next(nullptr, index, position), ++steps) {
      table.ReadRecord(nullptr, position.ref, record.data());
      for (int32_t field = 0; field < d.FieldCount(); ++field) {
        if (!IsBlobType(d.Field(field).type) || d.IsRecordFieldNull(field, record.data())) continue;
        uint64_t blob;
        std::memcpy(&blob, record.data() + d.GetFieldOffset(field), 8);
        // A bad BLOB is skipped and the walk goes on, while an error from ReadRecord or Next
        // leaves the function and ends the reading of this input.
        try {
          table.Blobs().Read(nullptr, blob, 0, uint32_t(bytes.size()), bytes.data());
        } catch (const EffException&) {
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Runs once before the first input, and fuzzing then continues as usual. The streams create
  // files but no folder, so DIR must exist.
  if (const char* folder = std::getenv("QUILLERY_FUZZ_WRITE_SEEDS")) {
    std::ofstream(std::string(folder) + "/small-8k.FF2", std::ios::binary) << MakeSeed(8192, 5, 20000);
    std::ofstream(std::string(folder) + "/small-4k.FF2", std::ios::binary) << MakeSeed(4096, 9, 9000);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FaultFileSystem files;
  files.SetContents("/db/F.FF2", std::string(reinterpret_cast<const char*>(data), size));
  BufferManager buffers(1u << 20);
  try {
    auto table = TableFile::Open(files, buffers, "/db/F.FF2");
    // The inner try lets a table that fails verification still be read, which takes the readers
    // through damaged data. An EffException from Verify goes to the outer handler and skips the
    // reading. Exceptions of other types stay uncaught and count as a crash.
    try {
      TableVerifier(*table).Verify();
    } catch (const VerifyError&) {
    }
    ReadEverything(*table);
  } catch (const EffException&) {
  } catch (const VerifyError&) {
  }
  return 0;
}
