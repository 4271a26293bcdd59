// An engine that reads an existing index: its Properties row (taken by the words link when the
// engine enters its working state) and the record sets of words.
#pragma once

#include <string>

#include "wordindex/TrbEngine.h"

namespace rb {

class TrbReadEngine : public TrbEngine {
 public:
  // Forgets that the index's Properties row was read, then enters and leaves the engine's
  // working state, which reads it again.
  virtual void Initialize() = 0;

  // Reads the record set of word into the engine's record set: the word's row, or for a
  // segmented index every row of the word, each placed at its segment. False, with the record
  // set left empty, when the index has no row for the word.
  virtual bool ReadBits(const std::string& word);

  // The character-set translation is the index's own: it comes from the Properties row.
  void SetAnsi(bool ansi) override;

 protected:
  // Makes the links read the index afresh at the next entry into a working state.
  void ForgetIndex();
  // Enters state, then leaves it again (leaving is done even when the work between fails).
  void EnterAndLeave(TEngineState state);
  // Reads the words link's current row into the scratch buffer; returns the block size.
  int ReadCurrentRow();
};

}  // namespace rb
