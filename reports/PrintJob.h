// The program prints one job at a time, as a person would expect of one printer: a report or a
// picture started while another is printing is refused with "Already printing...".
#pragma once

namespace reports {

class PrintJobClaim {
 public:
  // True while a claim is held anywhere in the program.
  static bool Busy();

  PrintJobClaim();
  ~PrintJobClaim();
  PrintJobClaim(const PrintJobClaim&) = delete;
  PrintJobClaim& operator=(const PrintJobClaim&) = delete;
};

// The busy cursor for as long as the object lives.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace reports
