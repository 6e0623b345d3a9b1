#pragma once
// The record-type filter: the user ticks which kinds of recordings the
// selected pane searches for (motion detection, smart, alarm, normal, in
// any combination, or all of them) and confirms; the filter hands the code
// of the ticks (1 to 15, zq_find_data.h) to its delegate, which applies it
// and hides the filter. It covers its owner's view, dimmed, with a
// portrait sheet across the bottom and a landscape card in the middle that
// always tick alike; one of them shows at a time.
//
// Tick boxes are selected (checked) when ticked; a tap leaves the tick to
// the box's action. Each keeps its pictures' names as the properties
// "image" and "image.selected".

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "app/foundation/zq_find_data.h"

class ZQRecordQueryDataByEventSetDelegate {
 public:
  virtual ~ZQRecordQueryDataByEventSetDelegate() = default;
  // The chosen record-type code, 1 (all) to 15.
  virtual void recordQueryListTrueButtonClickWithTtype(int32_t type) = 0;
  virtual void dismissAlarmEventAlertView() {}
};

class ZQRecordQueryListByEventView : public QWidget {
  Q_OBJECT
 public:
  // The filter the layout `identifier` describes ("ZQRecordQueryListByEventView").
  static ZQRecordQueryListByEventView *instanceViewWithId(const std::string &identifier,
                                                          QWidget *parent = nullptr);
  explicit ZQRecordQueryListByEventView(QWidget *parent = nullptr);

  // The owner; it clears this before it goes.
  ZQRecordQueryDataByEventSetDelegate *delegate = nullptr;

  QWidget *alarmEventView = nullptr;     // the portrait sheet
  QWidget *landEventTpyeView = nullptr;  // the landscape card
  QWidget *bgView = nullptr;             // the dimmed cover under them
  QLabel *titleLabel = nullptr;
  QLabel *allTypeLabel = nullptr, *motionTypeLabel = nullptr, *smartTypeLabel = nullptr,
         *alarmTypeLabel = nullptr, *normalTypelabel = nullptr;
  QPushButton *allTypeButton = nullptr, *motionTypeButton = nullptr, *smartTypeButton = nullptr,
              *alarmTypeButton = nullptr, *normalTypeButton = nullptr;
  QPushButton *trueButton = nullptr;
  QLabel *landAllpeLabel = nullptr, *landMotionTypeLabel = nullptr, *landSmartTypeLabel = nullptr,
         *landAlarmTypeLabel = nullptr, *landNormalTypelabel = nullptr;
  QPushButton *landAllTypeButton = nullptr, *landMotionTypeButton = nullptr,
              *landSmartTypeButton = nullptr, *landAlarmTypeButton = nullptr,
              *landNormalTypeButton = nullptr;
  QPushButton *landTrueBtn = nullptr;
  // The portrait sheet's height and its confirm bar's distance from the
  // bottom, from the screen's shape when the filter was made.
  double recordTypeViewHeight = 0;
  double trueButtonBottomConstrant = 0;

  // The four portrait kind boxes: motion, smart, alarm, normal.
  const std::array<QPushButton *, 4> &typeButtonArrary();

  // The landscape card or the portrait sheet, its boxes ticked for `code`
  // in both (all kinds only for 1); a code outside 1 to 15 leaves them.
  // The owner shows the filter and brings it to the front.
  void showWithRecordType(int32_t code, bool islandScreen);
  // The code of the ticked portrait kind boxes.
  int32_t recordType();
  // Ticks both all-kinds boxes when the four kinds are ticked, else none.
  void updateAllTypeButtonStatus();

  // The boxes' actions (either panel's box of a kind runs its kind's) and
  // the confirm buttons'.
  void channelRecordQueryDataByAllEventButtonClick();
  void channelRecordQueryDataByMoveAlarmEventButtonClick();
  void channelRecordQueryDataBySmartButtonClick();
  void channelRecordQueryDataByAlarmButtonClick();
  void channelRecordQueryDataByNormalButtonClick();
  void trueButtonClick();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void awakeFromNib_();
  void buildPortrait_();
  void buildLandscape_();
  void layoutPanels_();
  void toggleKind_(QPushButton *portrait, QPushButton *land);
  void setTicks_(const ZQRecordKinds &kinds);
  std::array<QPushButton *, 4> typeButtons_{};
  bool typeButtonsBuilt_ = false;
};
