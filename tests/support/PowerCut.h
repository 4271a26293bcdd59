// A file system that passes through to the test file system, but the power fails at a chosen
// flush (of a file or of a folder's names): that flush and every later one fail.
#pragma once

#include <memory>
#include <string>

#include "engine/common/Exceptions.h"
#include "engine/common/FaultFileSystem.h"
#include "engine/common/ForwardingFileSystem.h"

namespace testsupport {

class PowerCut : public ff::ForwardingFileSystem {
 public:
  explicit PowerCut(ff::FaultFileSystem& inner) : ForwardingFileSystem(inner) {}
  int flushesBeforeCut = -1;  // -1: never
  bool keepJournals = false;  // the power fails right before a journal is removed

  // The power fails now: from here on nothing is made durable and no journal is removed, as when
  // a program is cut off in the middle of its work.
  void FailNow() {
    flushesBeforeCut = 0;
    keepJournals = true;
  }

  std::unique_ptr<ff::FileHandle> Open(const std::string& p, ff::OpenMode m) override {
    return std::make_unique<Handle>(*this, inner_.Open(p, m));
  }
  std::unique_ptr<ff::FolderHandle> OpenFolder(const std::string& p) override {
    return std::make_unique<Folder>(*this, inner_.OpenFolder(p));
  }
  void Delete(const std::string& p) override {
    if (keepJournals && p.size() > 4 && p.substr(p.size() - 4) == ".FF$") throw ff::EffException(0, "power cut");
    inner_.Delete(p);
  }

 private:
  void CountDown() {
    if (flushesBeforeCut == 0) throw ff::EffException(0, "power cut");
    if (flushesBeforeCut > 0) --flushesBeforeCut;
  }

  class Handle : public ff::ForwardingFileHandle {
   public:
    Handle(PowerCut& owner, std::unique_ptr<ff::FileHandle> inner)
        : ff::ForwardingFileHandle(std::move(inner)), owner_(owner) {}
    void Flush() override {
      owner_.CountDown();
      ff::ForwardingFileHandle::Flush();
    }

   private:
    PowerCut& owner_;
  };
  // Folder flushes (the names of journals and new tables) are flush points too.
  class Folder : public ff::FolderHandle {
   public:
    Folder(PowerCut& owner, std::unique_ptr<ff::FolderHandle> inner) : owner_(owner), inner_(std::move(inner)) {}
    void Flush() override {
      owner_.CountDown();
      inner_->Flush();
    }
    bool TryLock(bool exclusive) override { return inner_->TryLock(exclusive); }
    const std::string& Path() const override { return inner_->Path(); }

   private:
    PowerCut& owner_;
    std::unique_ptr<ff::FolderHandle> inner_;
  };
};

}  // namespace testsupport
