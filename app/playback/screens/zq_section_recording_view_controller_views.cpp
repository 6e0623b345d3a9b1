// The segment overview's views and its portrait and landscape layouts.

#include <QFont>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>

#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_section_recording_view_controller.h"
#include "app/playback/zq_section_overview_layout.h"
#include "platform/foundation/localizer.h"

using zq_live_layout::toRect;
using Overview = ZQSectionRecordingViewController;

namespace {

QString overviewText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

QPushButton *overviewButton(QWidget *parent, const char *name) {
  auto *button = new QPushButton(parent);
  button->setObjectName(name);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFlat(true);
  return button;
}

// A count button: checkable, so that its selected look is the checked one.
QPushButton *countButton(QWidget *parent, const char *name, const char *key) {
  QPushButton *button = overviewButton(parent, name);
  button->setCheckable(true);
  button->setText(overviewText(key));
  return button;
}

void setPixelFont(QWidget *view, int pixels, bool bold = false) {
  QFont font = view->font();
  font.setPixelSize(pixels);
  font.setBold(bold);
  view->setFont(font);
}

// Normal, selected (the checked look) and disabled title colours, and the
// background, in one style sheet: a button's style owns all of them.
void countButtonLook(QPushButton *button, const QString &normal, int pixels) {
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  const QString selected = theme.alpha() ? theme.name() : QString("#1b86fc");
  button->setStyleSheet(QString("QPushButton { background: transparent; border: none; color: %1; "
                                "font-size: %2px; }"
                                "QPushButton:checked { color: %3; }"
                                "QPushButton:disabled { color: #b2b2b2; }")
                            .arg(normal)
                            .arg(pixels)
                            .arg(selected));
}

}  // namespace

// ------------------------------------------------------------- the views

void Overview::initMainView() {
  headView = new ZQBaseNavigationItemView(this);
  headView->setObjectName("headView");
  const auto barButton = [this](const char *name, const char *image) {
    auto *button = new ZQBaseNavigationMenuButton(headView);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    zqRecordSetButtonImage(button, ZQControlState::Normal, image);
    return button;
  };
  leftBarButton = barButton("leftBarButton", "return");
  connect(leftBarButton, &QPushButton::clicked, this,
          [this] { onLeftBarBackButtonClick(leftBarButton); });
  rightBarButton = barButton("rightBarButton", "close");
  connect(rightBarButton, &QPushButton::clicked, this,
          [this] { onRightBarButtonClick(rightBarButton); });
  rightBarButton->hide();
  titleLabel = new QLabel(headView);
  titleLabel->setObjectName("titleLabel");
  setPixelFont(titleLabel, 16, true);
  titleLabel->setAlignment(Qt::AlignCenter);
  titleLabel->setStyleSheet("color: white; background: transparent;");
  if (recordCellBean_ && recordCellBean_->channelInfo)
    titleLabel->setText(
        QString::fromStdString(recordCellBean_->channelInfo->channelDetailInfo()->channelName()));

  bgCollectionView = new QWidget(this);
  bgCollectionView->setObjectName("bgCollectionView");
  zq_live_layout::setViewColor(bgCollectionView, colorWithHexString("#f2f3f7"));
  bgCollectionView->stackUnder(headView);
  collectionView = new ZQLivePaneGrid(this);
  collectionView->setObjectName("collectionView");
  collectionView->setStyleSheet("ZQLivePaneGrid { background: #94989d; border: none; }");
  zq_live_layout::setViewColor(collectionView->widget(), colorWithHexString("#94989d"));
  collectionView->setScrollEnabled(false);
  collectionView->numberOfItems = [this] { return numberOfItemsInSection(); };
  collectionView->sizeForItem = [this](int64_t item) { return sizeForItemAtIndexPath(item); };
  collectionView->columnsAndRows = [this] {
    const int d = zq_playback::zqSectionOverviewGridDivisor(segments().size());
    return QSize(d, d);
  };
  collectionView->configureCell = [this](ZQLiveCollectionViewCell *cell, int64_t item) {
    configureCell(cell, item);
  };
  collectionView->stackUnder(headView);

  sectionView = new QWidget(this);
  sectionView->setObjectName("sectionView");
  screenButton_4 = countButton(sectionView, "screenButton_4", "四分段");
  connect(screenButton_4, &QPushButton::clicked, this,
          [this] { onScreen4ButtonClick(screenButton_4); });
  screenButton_9 = countButton(sectionView, "screenButton_9", "九分段");
  connect(screenButton_9, &QPushButton::clicked, this,
          [this] { onScreen9ButtonClick(screenButton_9); });
  segmentLine = new QWidget(sectionView);
  segmentLine->setObjectName("segmentLine");
  zq_live_layout::setViewColor(segmentLine, QColor(0xb2, 0xb2, 0xb2, 128));

  timeSelectView = new QWidget(this);
  timeSelectView->setObjectName("timeSelectView");
  timeSelectButton = overviewButton(timeSelectView, "timeSelectButton");
  setPixelFont(timeSelectButton, 14);
  connect(timeSelectButton, &QPushButton::clicked, this,
          [this] { timeButtonClick(timeSelectButton); });

  bottomTabBar = new QWidget(this);
  bottomTabBar->setObjectName("bottomTabBar");
  sectionAgainButton = overviewButton(bottomTabBar, "sectionAgainButton");
  connect(sectionAgainButton, &QPushButton::clicked, this,
          [this] { onSectionAgainButtonClick(sectionAgainButton); });
  sectionPlayButton = overviewButton(bottomTabBar, "sectionPlayButton");
  connect(sectionPlayButton, &QPushButton::clicked, this,
          [this] { onSectionPlayButtonClick(sectionPlayButton); });
  sectionSaveButton = overviewButton(bottomTabBar, "sectionSaveButton");
  connect(sectionSaveButton, &QPushButton::clicked, this,
          [this] { onSavePictureButtonClick(sectionSaveButton); });
}

ZQToastView *Overview::toastView() {
  if (!toastView_) {
    toastView_ = ZQToastView::instanceView(this);
    toastView_->setObjectName("toastView");
    toastView_->setAlpha(0);
  }
  return toastView_;
}

// ------------------------------------------------------------- layouts

void Overview::layoutFor(platform::ui::Orientation orientation) {
  if (platform::ui::ScreenMetrics::isLandscape(orientation)) {
    isLandScreen = true;
    statusBarHidden = true;
    setLandFrame();
  } else if (platform::ui::ScreenMetrics::isPortrait(orientation)) {
    isLandScreen = false;
    statusBarHidden = false;
    setFrame();
  } else {
    return;
  }
  laidOutOrientation_ = orientation;
}

void Overview::setFrame() {
  zq_live_layout::setViewColor(this, colorWithHexString("#f3f3f3"));
  setHeadViewFrameWithIsPortrait(true);
  setCollectionViewFrameWithIsPortrait(true);
  setBottomTabBarViewFrameWithIsPortrait(true);
  strip_->setRecordFileAndTimeFrameWithIsPortrait(true);
  setTimeSelectFrameWithIsPortrait(true);
  setSectionSelectViewFrameWithIsPortrait(true);
  strip_->setMaskViewFrameWithIsPortrait(true);
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), true);
  toastView()->setGeometry(toRect(f.toast));
}

void Overview::setLandFrame() {
  zq_live_layout::setViewColor(this, Qt::black);
  setHeadViewFrameWithIsPortrait(false);
  setCollectionViewFrameWithIsPortrait(false);
  setBottomTabBarViewFrameWithIsPortrait(false);
  strip_->setRecordFileAndTimeFrameWithIsPortrait(false);
  setTimeSelectFrameWithIsPortrait(false);
  setSectionSelectViewFrameWithIsPortrait(false);
  strip_->setMaskViewFrameWithIsPortrait(false);
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), false);
  toastView()->setGeometry(toRect(f.toast));
}

void Overview::setHeadViewFrameWithIsPortrait(bool portrait) {
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), portrait);
  headView->setGeometry(toRect(f.head));
  headView->setStyleWithIsLand(!portrait);
  leftBarButton->setGeometry(toRect(f.back));
  rightBarButton->setGeometry(toRect(f.close));
  titleLabel->setGeometry(toRect(f.title));
  headView->raise();
  headView->show();
}

void Overview::setCollectionViewFrameWithIsPortrait(bool portrait) {
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), portrait);
  collectionView->setGeometry(toRect(f.grid));
  bgCollectionView->setGeometry(toRect(f.grid));
  collectionView->reloadData();
}

void Overview::setSegmentButtonImages_(bool portrait) {
  const std::string land = portrait ? "" : "_Land";
  const struct {
    QPushButton *button;
    const char *stem;
  } buttons[] = {{sectionAgainButton, "split"},
                 {sectionPlayButton, "play"},
                 {sectionSaveButton, "save_picture"}};
  for (const auto &b : buttons) {
    const std::string stem = b.stem;
    zqRecordSetButtonImage(b.button, ZQControlState::Normal, stem + "_normal" + land);
    zqRecordSetButtonImage(b.button, ZQControlState::Selected, stem + "_selected" + land, true);
    zqRecordSetButtonImage(b.button, ZQControlState::Highlighted, stem + "_selected" + land, true);
    zqRecordSetButtonImage(b.button, ZQControlState::Disabled, stem + "_disable" + land);
  }
}

void Overview::setButtonFrameWithIsPortrait(bool portrait, QPushButton *button) {
  if (!button) return;
  const QString look = portrait ? "QPushButton { background: transparent; border: none; }"
                                : "QPushButton { background: rgba(0, 0, 0, 153); border: none; "
                                  "border-radius: 22px; }";
  button->setStyleSheet(look);
}

void Overview::setBottomTabBarViewFrameWithIsPortrait(bool portrait) {
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), portrait);
  bottomTabBar->setGeometry(toRect(f.tabBar));
  zq_live_layout::setViewColor(bottomTabBar,
                               portrait ? colorWithHexString("#353535") : QColor(Qt::transparent));
  sectionAgainButton->setGeometry(toRect(f.again));
  sectionPlayButton->setGeometry(toRect(f.play));
  sectionSaveButton->setGeometry(toRect(f.save));
  setSegmentButtonImages_(portrait);
  for (QPushButton *button : {sectionAgainButton, sectionPlayButton, sectionSaveButton}) {
    setButtonFrameWithIsPortrait(portrait, button);
    button->setIconSize(QSize(44, 44));
  }
  bottomTabBar->show();
}

void Overview::setTimeSelectFrameWithIsPortrait(bool portrait) {
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), portrait);
  timeSelectView->setGeometry(toRect(f.timeSelect));
  timeSelectButton->setGeometry(toRect(f.timeSelectButton));
  const double radius = f.timeSelectRoundEnds ? f.timeSelectButton.height / 2 : 0;
  timeSelectButton->setStyleSheet(
      portrait ? QString("QPushButton { background: #FFFFFF; border: 1px solid #DEE2ED; "
                         "border-radius: %1px; color: #424242; }")
                     .arg(radius)
               : QString("QPushButton { background: rgba(0, 0, 0, 128); border: none; "
                         "border-radius: %1px; color: #FFFFFF; }")
                     .arg(radius));
  timeSelectView->show();
  setTimeSelectButtonTitleColorWithTitle(
      timeSelectButton->property("title").toString().toStdString());
}

void Overview::setSectionSelectViewFrameWithIsPortrait(bool portrait) {
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), portrait);
  sectionView->setGeometry(toRect(f.sectionView));
  screenButton_4->setGeometry(toRect(f.screen4));
  screenButton_9->setGeometry(toRect(f.screen9));
  segmentLine->setGeometry(toRect(f.segmentLine));
  segmentLine->setVisible(f.segmentLineShown);
  if (portrait) {
    sectionView->setStyleSheet("");
    zq_live_layout::setViewColor(sectionView, Qt::transparent);
    sectionView->clearMask();
    countButtonLook(screenButton_4, "#424242", 18);
    countButtonLook(screenButton_9, "#424242", 18);
    screenButton_4->setStyleSheet(screenButton_4->styleSheet() +
                                  "QPushButton { text-align: right; }");
    screenButton_9->setStyleSheet(screenButton_9->styleSheet() +
                                  "QPushButton { text-align: left; }");
  } else {
    zq_live_layout::setViewColor(sectionView, QColor(0, 0, 0, 178));
    // The rounded right-hand corners of the count column.
    QPainterPath path;
    const QRectF r(0, 0, f.sectionView.width, f.sectionView.height);
    path.addRoundedRect(r, 5, 5);
    path.addRect(QRectF(0, 0, 5, r.height()));
    sectionView->setMask(QRegion(path.simplified().toFillPolygon().toPolygon()));
    countButtonLook(screenButton_4, "#FFFFFF", 14);
    countButtonLook(screenButton_9, "#FFFFFF", 14);
  }
  sectionView->show();
}

// ------------------------------------------------------- the range title

void Overview::showTime() {
  const Segments list = segments();
  const int64_t row = currentSectionIndexPath.row;
  if (row < 0 || row >= static_cast<int64_t>(list.size())) return;
  const zq_playback::ZQSectionRange range = zq_playback::zqSectionLevelRange(list);
  setTimeSelectButtonTitleColorWithTitle(zq_playback::zqSectionRangeTitle(range.start, range.end));
}

void Overview::setTimeSelectButtonTitleColorWithTitle(const std::string &title) {
  timeSelectButton->setProperty("title", QString::fromStdString(title));
  const auto runs = zq_playback::zqSectionRangeTitleRuns(title, isLandScreen);
  const QString plain = isLandScreen ? "#FFFFFF" : "#424242";
  QLabel *label = ZQSectionStripPanel::titleLabelOf(timeSelectButton);
  label->setTextFormat(Qt::RichText);
  if (runs.empty()) {
    label->setText(QString("<span style=\"color:%1; font-size:14px\">%2</span>")
                       .arg(plain, QString::fromStdString(title).toHtmlEscaped()));
    return;
  }
  label->setText(ZQSectionStripPanel::styledTitle(title, plain, runs));
}
