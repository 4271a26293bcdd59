/*
 * Loads the stored record set of a word from its row or rows in the words link. Each row's block
 * goes first into the engine's scratch buffer and is then decompressed into the engine's one
 * record set. Every ReadBits call clears that set first, so a result lasts only until the next
 * call.
 */
#include "wordindex/TrbReadEngine.h"

#include <algorithm>

#include "wordindex/EScrivel.h"
#include "wordindex/TrbTextLink.h"
#include "wordindex/TrbWordsLink.h"

namespace rb {

void TrbReadEngine::SetAnsi(bool) { RaiseScrivel(msg::kReadOnlyProperty); }

int TrbReadEngine::ReadCurrentRow() {
  // A set stored for a wider range than the table's now (its highest records have gone) needs
  // more room than a set of today's range.
  const size_t room = std::max(static_cast<size_t>(RecordSet()->CompressBufferSize()), WordsLink()->DataSize());
  if (BufferSize() < room) SetBufferSize(room);
  return WordsLink()->ReadData(Buffer(), BufferSize());
}

bool TrbReadEngine::ReadBits(const std::string& word) {
  TrbWordsLink* words = WordsLink();
  if (!words) RaiseScrivel(msg::kWordsLinkNotAssigned);
  TrbBaseBits& bits = *RecordSet();
  bits.Clear();
  if (!Segmented()) {
    if (!words->GotoWord(word, 0)) return false;
    const int size = ReadCurrentRow();
    bits.Decompress(Buffer(), static_cast<size_t>(size), 0, 0);
    return true;
  }
  bool found = false;
  words->PrepareScan(word);
  // Rows of one word must follow each other, since the scan stops at the first other word. Nothing
  // is cleared between rows, so their segments add up in one set.
  while (!words->Eof() && words->GetWord() == word) {
    const int size = ReadCurrentRow();
    bits.Decompress(Buffer(), static_cast<size_t>(size), words->GetSegment(), SegmentSize());
    found = true;
    words->Next();
  }
  return found;
}

void TrbReadEngine::ForgetIndex() {
  if (WordsLink()) WordsLink()->Reset();
  if (TextLink()) TextLink()->Reset();
  ForgetLocation();
}

void TrbReadEngine::EnterAndLeave(TEngineState state) {
  SetState(TEngineStates{state});
  SetState(TEngineStates{});
}

}  // namespace rb
