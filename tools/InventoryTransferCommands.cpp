// quillery-tool inventory export and import: the records of an inventory to and from a file of
// comma- or tab-separated values, through the program's database objects and word index.
#include "tools/InventoryTransferCommands.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "engine/common/SharedReadFiles.h"
#include "tools/InventoryFolders.h"
#include "tools/OutputFile.h"
#include "tools/SettledRead.h"
#include "tools/ToolCommand.h"
#include "transfer/InventoryExport.h"
#include "transfer/InventoryImport.h"
#include "transfer/TransferProgress.h"
#include "wordindex/EScrivel.h"

namespace tool {

namespace {

namespace fs = std::filesystem;
using transfer::TransferStep;

const char* kExportUsage = "usage: inventory export DATA_DIR NAME [FILE] [--tsv] [--force]";
const char* kImportUsage = "usage: inventory import DATA_DIR NAME FILE [--pictures-from DIR] [--tsv]";

// The command's words after DATA_DIR and NAME: files, --tsv, --force (export) and
// --pictures-from DIR (import).
struct TransferArgs {
  std::string dataDir;
  std::string name;
  std::vector<std::string> files;
  bool tsv = false;
  bool force = false;
  std::optional<std::string> picturesFrom;
};

std::optional<TransferArgs> ReadArgs(const std::vector<std::string>& args, bool takesPictures) {
  if (args.size() < 2) return std::nullopt;
  TransferArgs read{args[0], args[1], {}, false, false, std::nullopt};
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--tsv") {
      read.tsv = true;
    } else if (!takesPictures && args[i] == "--force") {
      read.force = true;
    } else if (takesPictures && args[i] == "--pictures-from" && i + 1 < args.size() && !read.picturesFrom) {
      read.picturesFrom = fs::absolute(args[++i]).lexically_normal().string();
    } else if (args[i].rfind("--", 0) == 0) {
      return std::nullopt;
    } else {
      read.files.push_back(args[i]);
    }
  }
  return read;
}

bool IsTabSeparatedName(const std::string& file) {
  std::string extension = fs::path(file).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".tsv" || extension == ".tab";
}

std::string Counted(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void ShowProgress(TransferStep step, int64_t done, int64_t total) {
  switch (step) {
    case TransferStep::kChecking:
      std::fprintf(stderr, "quillery-tool: import: %lld rows checked\n", static_cast<long long>(done));
      break;
    case TransferStep::kWriting:
      std::fprintf(stderr, "quillery-tool: import: %lld of %lld rows\n", static_cast<long long>(done),
                   static_cast<long long>(total));
      break;
    case TransferStep::kIndexing:
      std::fprintf(stderr, "quillery-tool: import: %lld records indexed\n", static_cast<long long>(done));
      break;
    case TransferStep::kCommitting:
      std::fprintf(stderr, "quillery-tool: import: writing %lld records to disk\n", static_cast<long long>(total));
      break;
    case TransferStep::kExporting:
      std::fprintf(stderr, "quillery-tool: export: %lld of %lld rows\n", static_cast<long long>(done),
                   static_cast<long long>(total));
      break;
  }
}

// Connects the named inventory's folder and runs action with the catalogue and the folder.
template <class Action>
int WithInventory(const TransferArgs& args, Action action) {
  auto root = DataRoot(args.dataDir);
  if (!root) return 1;
  Catalogue c(*root, false);
  auto folder = ExistingFolder(c, args.name, false);
  if (!folder) return 1;
  if (!c.data.ConnectInventoryFolder(*folder)) return Fail("The folder " + *folder + " cannot be connected.");
  return action(c, *folder);
}

// Where an export goes while it is written: rows stream to a file, never into memory, and a read
// that must be repeated (the inventory changed under it) starts the file again.
class ExportTarget {
 public:
  explicit ExportTarget(std::string path) : path_(std::move(path)) {
    // Whole rows of many cells go out in few writes.
    out_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    Restart();
  }
  ExportTarget(const ExportTarget&) = delete;
  ExportTarget& operator=(const ExportTarget&) = delete;

  std::ostream& Stream() { return out_; }
  void Restart() {
    if (out_.is_open()) out_.close();
    out_.clear();
    out_.open(path_, std::ios::binary | std::ios::trunc);
    if (!out_) throw std::runtime_error("Cannot write " + path_ + ".");
  }
  void Close() {
    out_.close();
    if (!out_) throw std::runtime_error("Cannot write " + path_ + ".");
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::array<char, 1 << 16> buffer_{};
  std::ofstream out_;
};

// A file written whole or not at all: it takes its name only when complete, so a failed export
// leaves any earlier file of that name as it was.
class FileBeingWritten : public ExportTarget {
 public:
  explicit FileBeingWritten(std::string path) : ExportTarget(path + ".part"), final_(std::move(path)) {}
  ~FileBeingWritten() {
    if (!done_) ::unlink(Path().c_str());
  }
  void Finish() {
    Close();
    if (::rename(Path().c_str(), final_.c_str()) != 0) throw std::runtime_error("Cannot write " + final_ + ".");
    done_ = true;
  }

 private:
  std::string final_;
  bool done_ = false;
};

// Standard output cannot be taken back, so the rows wait in a work file until the read has
// settled, and then go out whole.
class SpooledOutput : public ExportTarget {
 public:
  SpooledOutput() : ExportTarget(WorkFileName()) {}
  ~SpooledOutput() { ::unlink(Path().c_str()); }
  void CopyToStandardOutput() {
    Close();
    std::ifstream in(Path(), std::ios::binary);
    std::cout << in.rdbuf() << std::flush;
    if (!in || !std::cout) throw std::runtime_error("the records cannot be written to standard output");
  }

 private:
  static std::string WorkFileName() {
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/quillery-export-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("No work file can be made for the export in " + pattern + ".");
    ::close(fd);
    return pattern;
  }
};

}  // namespace

int ExportInventory(const std::vector<std::string>& words) {
  std::optional<TransferArgs> args = ReadArgs(words, false);
  if (!args || args->files.size() > 1) return Fail(kExportUsage);
  const char delimiter = args->tsv ? '\t' : ',';
  const std::optional<std::string> file =
      args->files.empty() ? std::nullopt : std::optional(fs::absolute(args->files[0]).string());
  if (file)
    if (auto problem = OutputFile::Problem(args->dataDir, *file, args->force)) return Fail(*problem);
  // A reader: it works while a writer has the inventory open, and writes what it read once the
  // inventory stood still for the whole read.
  ff::BecomeSharedReader();
  return WithInventory(*args, [&](Catalogue& c, const std::string& folder) {
    transfer::ThrottledProgress progress(ShowProgress);
    transfer::InventoryExport exporter(c.data, c.messages);
    std::optional<FileBeingWritten> toFile;
    std::optional<SpooledOutput> spool;
    ExportTarget& target = file ? static_cast<ExportTarget&>(toFile.emplace(*file)) : spool.emplace();
    bool first = true;
    const int64_t records = SettledRead(folder, [&] {
      if (!first) target.Restart();
      first = false;
      return exporter.Write(target.Stream(), delimiter, &progress);
    });
    if (!file) {
      spool->CopyToStandardOutput();
      return 0;
    }
    toFile->Finish();
    std::printf("exported %s to %s\n", Counted(records, "record", "records").c_str(), file->c_str());
    return 0;
  });
}

int ImportInventory(const std::vector<std::string>& words) {
  std::optional<TransferArgs> args = ReadArgs(words, true);
  if (!args || args->files.size() != 1) return Fail(kImportUsage);
  const std::string file = fs::absolute(args->files[0]).string();
  transfer::ImportOptions options;
  options.delimiter = args->tsv || IsTabSeparatedName(file) ? '\t' : ',';
  options.picturesFrom = args->picturesFrom;
  return WithInventory(*args, [&](Catalogue& c, const std::string& folder) {
    transfer::ThrottledProgress progress(ShowProgress);
    transfer::ImportSummary summary;
    try {
      summary = transfer::InventoryImport(c.data, folder, c.messages).Run(file, options, &progress);
    } catch (const rb::EScrivel& e) {
      std::string text = e.what();
      if (e.ErrorCode() == rb::msg::kDictionaryInvalidated)
        text += ": the word index no longer matches the records; make it again ('quillery-tool index make').";
      return Fail(text + " Nothing was imported.");
    } catch (const std::exception& e) {
      return Fail(std::string(e.what()) + " Nothing was imported.");
    }
    if (summary.records == 0) {
      std::printf("the file holds no records; nothing was imported\n");
      return 0;
    }
    std::string said = "imported " + Counted(summary.records, "record", "records") + " (IDs " +
                       std::to_string(summary.firstId) + " to " + std::to_string(summary.lastId) + ")";
    if (summary.pictures > 0) said += ", " + Counted(summary.pictures, "picture", "pictures");
    if (summary.listItems > 0) said += ", " + Counted(summary.listItems, "new list entry", "new list entries");
    std::printf("%s\n", said.c_str());
    if (summary.picturesSkipped > 0)
      std::printf("%s in the Pictures column skipped: give --pictures-from DIR to import them\n",
                  Counted(summary.picturesSkipped, "picture", "pictures").c_str());
    return 0;
  });
}

}  // namespace tool
