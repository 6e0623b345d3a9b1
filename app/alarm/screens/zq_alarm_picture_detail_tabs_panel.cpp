/*
 * Keeps two tabs that act as an exclusive pair and reports to the host which picture the chosen
 * one stands for. A click first updates the checked look and tab_, then calls tabChosen(), so a
 * host that reads tab() in that call already gets the new value. The pictures are read from the
 * host at each click and are not kept here.
 */
#include "app/alarm/screens/zq_alarm_picture_detail_tabs_panel.h"

#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

using namespace zqalarm;

ZQAlarmPictureDetailTabsPanel::ZQAlarmPictureDetailTabsPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

void ZQAlarmPictureDetailTabsPanel::build(QWidget *topBar) {
  pictureTypeView = new QWidget(topBar);
  gifButton = new QPushButton(localizedText("动图"), pictureTypeView);
  pictureButton = new QPushButton(localizedText("图片"), pictureTypeView);
  for (QPushButton *b : {gifButton, pictureButton}) {
    // A click on a checkable button flips its state, so pressing the chosen tab again would
    // uncheck it. The click handlers set both states explicitly afterwards, which keeps it
    // checked.
    b->setCheckable(true);
    b->setFlat(true);
    b->setStyleSheet(ZQKitStyle::sheet(
        "QPushButton { color: $white; background: transparent; border: none;"
        " border-bottom: 2px solid transparent; font-size: $bodySize; }"
        "QPushButton:checked { color: $accent; border-bottom: 2px solid $accent; }"));
  }
  // The pair is 180 x 44 upright and turned alike: laid out once, side by
  // side, so neither lies over the other in any orientation.
  gifButton->setGeometry(0, 0, 90, 44);
  pictureButton->setGeometry(90, 0, 90, 44);
  QObject::connect(gifButton, &QPushButton::clicked, gifButton, [this] { onGifButtonClick(); });
  QObject::connect(pictureButton, &QPushButton::clicked, pictureButton,
                   [this] { onPictureButtonClick(); });
}

void ZQAlarmPictureDetailTabsPanel::onGifButtonClick() {
  setSelectedForTopViewForSelectedButton(gifButton, pictureButton);
  const ZQPagerItems &pictures = host_->pictures();
  // The pointer leads into the host's own list, so it is good only while that list is unchanged.
  // With a single picture both tabs hand over the same one.
  host_->tabChosen(pictures.empty() ? nullptr : &pictures.front());
}

void ZQAlarmPictureDetailTabsPanel::onPictureButtonClick() {
  setSelectedForTopViewForSelectedButton(pictureButton, gifButton);
  const ZQPagerItems &pictures = host_->pictures();
  host_->tabChosen(pictures.empty() ? nullptr : &pictures.back());
}

void ZQAlarmPictureDetailTabsPanel::setSelectedForTopViewForSelectedButton(QPushButton *selected,
                                                                           QPushButton *normal) {
  selected->setChecked(true);
  normal->setChecked(false);
  // Any selected button other than pictureButton counts as the first tab. resetTab() changes tab_
  // alone and leaves the checked look as it is.
  tab_ = selected == pictureButton ? ZQPictureTab::Last : ZQPictureTab::First;
}
