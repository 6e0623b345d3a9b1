#include "app/settings/zq_gesture_pad_model.h"

namespace {

// The centre of column or row `index` (0 to 2) for a ring of `reach`
// (radius plus border) and a gap of `gap`.
double padCentre(int index, int reach, int gap) {
  return (2.0 * index + 1) * reach + static_cast<double>(index) * gap;
}

}  // namespace

void ZQGesturePadModel::setOptions(const ZQGesturePadOptions &options) {
  options_ = options;
  selected_.fill(false);
  linePoints_.clear();
  password_.clear();
  touchBegun_ = false;
  movePoint_ = {};
  touchEnabled_ = options_.viewCanTouched;
  for (char c : options_.initPassword)
    if (c >= '1' && c <= '9') selected_[c - '1'] = true;
  for (char c : options_.initPassword) linePoints_.push_back(pointByNumber(c - '0'));
}

double ZQGesturePadModel::viewWidth() const {
  return 6.0 * (options_.outCircleR + options_.outCircleBorderWidth) +
         2.0 * options_.circleHSpaceWidth;
}

double ZQGesturePadModel::viewHeight() const {
  return 6.0 * (options_.outCircleR + options_.outCircleBorderWidth) +
         2.0 * options_.circleVSpaceWidth;
}

ZQPadPoint ZQGesturePadModel::pointByNumber(int number) const {
  if (number < 1 || number > 9) return {};
  const int reach = options_.outCircleR + options_.outCircleBorderWidth;
  const int column = (number - 1) % 3;
  const int row = (number - 1) / 3;
  return {padCentre(column, reach, options_.circleHSpaceWidth),
          padCentre(row, reach, options_.circleVSpaceWidth)};
}

ZQPadRect ZQGesturePadModel::hitRect(int number) const {
  const ZQPadPoint centre = pointByNumber(number);
  const double reach = options_.outCircleR + options_.outCircleBorderWidth;
  return {centre.x - reach, centre.y - reach, 2 * reach, 2 * reach};
}

bool ZQGesturePadModel::isSelected(int number) const {
  return number >= 1 && number <= 9 && selected_[number - 1];
}

int ZQGesturePadModel::selectedCount() const {
  int n = 0;
  for (bool s : selected_) n += s ? 1 : 0;
  return n;
}

bool ZQGesturePadModel::showsFingerSegment() const {
  return !linePoints_.empty() && touchBegun_ && selectedCount() < 9;
}

void ZQGesturePadModel::reset() {
  password_.clear();
  touchEnabled_ = options_.viewCanTouched;
  selected_.fill(false);
  linePoints_.clear();
  touchBegun_ = false;
  movePoint_ = {};
}

void ZQGesturePadModel::handleTouchPoint(ZQPadPoint at) {
  for (int number = 1; number <= 9; ++number) {
    if (selected_[number - 1] || !hitRect(number).contains(at)) continue;
    selected_[number - 1] = true;
    linePoints_.push_back(pointByNumber(number));
    password_ += static_cast<char>('0' + number);
    return;
  }
}

void ZQGesturePadModel::touchBegan(ZQPadPoint at, bool lockedOut) {
  if (!touchEnabled_) return;
  linePoints_.clear();
  selected_.fill(false);
  password_.clear();
  movePoint_ = at;
  touchBegun_ = true;
  if (!lockedOut) handleTouchPoint(at);
}

void ZQGesturePadModel::touchMoved(ZQPadPoint at, bool lockedOut) {
  if (!touchEnabled_ || !touchBegun_) return;
  movePoint_ = at;
  if (!lockedOut) handleTouchPoint(at);
}

ZQGesturePadModel::TouchEnd ZQGesturePadModel::touchEnded(bool lockedOut) {
  if (!touchEnabled_ || !touchBegun_) return TouchEnd::Nothing;
  movePoint_ = {};
  touchBegun_ = false;
  if (!lockedOut && password_.empty()) return TouchEnd::Nothing;
  if (!lockedOut && static_cast<int>(password_.size()) < options_.minPasswordLength) {
    reset();
    return TouchEnd::TooShort;
  }
  touchEnabled_ = false;
  movePoint_ = linePoints_.empty() ? ZQPadPoint{} : linePoints_.back();
  return TouchEnd::Delivered;
}
