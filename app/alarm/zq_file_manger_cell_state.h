#pragma once
// What the thumbnail cell of the picture grids decides without drawing: the
// configuration a reused cell is in, so that a picture that arrives for an
// earlier configuration is dropped, and the date text of a local file.

#include <cstdint>
#include <string>

// Each configuration of a cell takes the next generation; a late answer
// carries the generation it was asked in and is shown only while that is
// still the cell's.
class ZQCellGeneration {
 public:
  uint64_t next() { return ++current_; }
  uint64_t current() const { return current_; }
  bool isCurrent(uint64_t generation) const { return generation == current_; }

 private:
  uint64_t current_ = 0;
};

// "yyyy/MM/dd" of a local file's "yyyy-MM-dd" creation date; "" when the
// text does not read as a date.
std::string zqFileCellDateText(const std::string &creationDate);
