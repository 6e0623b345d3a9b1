#include "app/playback/zq_calendar_title_layout.h"

namespace zq_playback {

namespace {
constexpr double kTitleArrowSide = 30;
constexpr double kTitleArrowGap = 10;
constexpr double kTitleCloseSide = 36;
constexpr double kTitleCloseInset = 8;
constexpr double kTitleLineTop = 44;
constexpr double kIndicatorSide = 40;
}  // namespace

std::string zqCalendarMonthTitle(uint64_t year, uint64_t month) {
  return std::to_string(year) + "-" + std::to_string(month);
}

ZQCalendarTitleFrames zqCalendarTitleFrames(double width, double height, double textWidth,
                                            double textHeight) {
  ZQCalendarTitleFrames f;
  const double cy = height / 2;
  f.text = {(width - textWidth) / 2, cy - textHeight / 2, textWidth, textHeight};
  f.prev = {f.text.x - kTitleArrowGap - kTitleArrowSide, cy - kTitleArrowSide / 2, kTitleArrowSide,
            kTitleArrowSide};
  f.next = {f.text.right() + kTitleArrowGap, cy - kTitleArrowSide / 2, kTitleArrowSide,
            kTitleArrowSide};
  f.close = {width - kTitleCloseInset - kTitleCloseSide, cy - kTitleCloseSide / 2, kTitleCloseSide,
             kTitleCloseSide};
  f.line = {0, kTitleLineTop, width, 1};
  return f;
}

ZQCalendarIndicatorCircle zqCalendarIndicatorCircle(double width, double height) {
  const ZQRecordingsRect box{(width - kIndicatorSide) / 4, (height - kIndicatorSide) / 4,
                             kIndicatorSide, kIndicatorSide};
  return {box, box, {box.x + box.x, box.y + box.y, kIndicatorSide, kIndicatorSide}};
}

}  // namespace zq_playback
