#pragma once
// The rights grid of a function share without widgets: the offered
// positions, each cell's flag, the string the cells compose and the frames
// of the grid and of one cell. The screen's grid view mirrors this state.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct ZQShareRect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ZQShareRect &o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

class ZQShareFuncCheckState {
 public:
  static constexpr double kRowHeight = 114;

  // One cell per entry of `positions`, in that order, all unchecked.
  explicit ZQShareFuncCheckState(std::vector<int> positions = {});

  const std::vector<int> &funcPermissionType() const { return positions_; }
  std::size_t cellCount() const { return positions_.size(); }
  bool isChecked(std::size_t cell) const;
  void setIsChecked(std::size_t cell, bool checked);
  // A tap on a cell: position 0 stays as it is, any other flag inverts.
  void tapCell(std::size_t cell);
  // Whether the cell has a check box (every position but 0).
  bool hasCheckBox(std::size_t cell) const;

  // Each cell takes the flag at its position; a missing string or one of
  // fewer than six fields changes nothing.
  void setSubViewsCheckedStatusWithFuncSharePermissionStr(const std::optional<std::string> &text);
  // Six flags, 1 where a checked cell sits, 0 everywhere else.
  std::string getFuncSharePermissionStrWithSubViewsCheckedStatus() const;

  // Frames for a grid `width` wide: three cells a row, rows 114 high, and
  // the separator under the first row.
  std::vector<ZQShareRect> cellFrames(double width) const;
  static ZQShareRect sepLineFrame(double width);

  // A cell's parts for its size.
  struct CellFrames {
    ZQShareRect icon, checkBox, cover, nameLabel;
  };
  static CellFrames cellSubviewFrames(double w, double h);

  // A position's icon image and name key (empty past the known rights).
  static std::string iconImageName(int position);
  static std::string nameKey(int position);

 private:
  std::vector<int> positions_;
  std::vector<bool> checked_;
};
