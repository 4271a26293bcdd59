// Durable single-record commits on the real disk, next to the floor the disk itself sets.
//
// Ours: a table file through the buffer manager, one record added and committed per transaction;
//   the commit returns once its journal entry is flushed (fdatasync), as the program's saves do.
// Floor: one 8 KB pwrite to a file whose blocks already exist, then fdatasync (the call the engine
//   makes), per commit; nothing can commit durably with less.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "bench/support/BenchReport.h"
#include "engine/common/ForwardingFileSystem.h"
#include "engine/table/BufferManager.h"
#include "engine/table/TableFile.h"

namespace {

// Counts flushes on the way to the real files.
class CountingFiles : public ff::ForwardingFileSystem {
 public:
  CountingFiles() : ForwardingFileSystem(ff::PosixFiles()) {}
  int flushes = 0;
  std::unique_ptr<ff::FileHandle> Open(const std::string& p, ff::OpenMode m) override {
    return std::make_unique<Handle>(*this, inner_.Open(p, m));
  }

 private:
  class Handle : public ff::ForwardingFileHandle {
   public:
    Handle(CountingFiles& owner, std::unique_ptr<ff::FileHandle> inner)
        : ForwardingFileHandle(std::move(inner)), owner_(owner) {}
    void Flush() override {
      ++owner_.flushes;
      ForwardingFileHandle::Flush();
    }

   private:
    CountingFiles& owner_;
  };
};

double RawWriteFlushPerSecond(const std::string& folder, int count) {
  std::string path = folder + "/raw.bin";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  std::vector<char> block(8192, 'r');
  // The blocks exist and are on disk before the clock starts, so each flush writes data only.
  for (int i = 0; i < 16; ++i)
    if (::pwrite(fd, block.data(), block.size(), off_t(i) * 8192) != ssize_t(block.size())) break;
  ::fsync(fd);
  bench::Stopwatch watch;
  for (int i = 0; i < count; ++i) {
    if (::pwrite(fd, block.data(), block.size(), off_t(i % 16) * 8192) != ssize_t(block.size())) break;
    ::fdatasync(fd);
  }
  double seconds = watch.Seconds();
  ::close(fd);
  return count / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchOptions options = bench::ParseOptions(argc, argv);
  int count = options.quick ? 150 : 1500;
  bench::ScratchFolder folder("commit");
  CountingFiles files;
  ff::BufferManager buffers;
  ff::TffDataDictionary dictionary(8192);
  dictionary.AddField("ID", "", ff::fftInt32, 0, 0, true);
  dictionary.AddField("Title", "", ff::fftNullAnsiStr, 40, 0, false);
  dictionary.AddIndex("ID", "", 0, 1, {0}, {}, false, true, false);
  std::unique_ptr<ff::TableFile> table;
  {
    auto tx = buffers.StartTransaction(1);
    table = ff::TableFile::Create(files, buffers, folder.Path() + "/Bench.FF2", dictionary, *tx);
    buffers.Commit(*tx);
  }
  std::vector<uint8_t> record(size_t(table->Dictionary().GetRecordLength()));
  files.flushes = 0;
  bench::Stopwatch watch;
  for (int32_t i = 0; i < count; ++i) {
    table->Dictionary().InitRecord(record.data());
    table->Dictionary().SetRecordField(0, record.data(), reinterpret_cast<const uint8_t*>(&i));
    auto tx = table->StartTransaction();
    table->AddRecord(*tx, record.data());
    buffers.Commit(*tx);
  }
  double commits = count / watch.Seconds();
  double raw = RawWriteFlushPerSecond(folder.Path(), count);
  bench::ReportComparison("durable single-record commits", commits, "raw-8k-pwrite-fdatasync", raw, "ops/s",
                          bench::Better::kHigher);
  bench::ReportFigure("flushes per commit", double(files.flushes) / count, "flushes");
  return 0;
}
