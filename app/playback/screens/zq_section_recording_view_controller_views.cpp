// The segment overview's views and its portrait and landscape layouts.

#include <QFont>
#include <QLabel>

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

using zq_live_layout::toRect;
using Overview = ZQSectionRecordingViewController;

namespace {

// Takes no keyboard focus, so a tap does not move it away from the screen. The button comes
// without frame, images or colours, which depend on the orientation and are set by the layout
// methods below.
QPushButton *overviewButton(QWidget *parent, const char *name) {
  auto *button = new QPushButton(parent);
  button->setObjectName(name);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFlat(true);
  return button;
}

// Changes the view's current font and so keeps its family. Leaving out the last argument also
// switches bold off. A pixel size does not scale with the display's DPI, unlike a point size.
void setPixelFont(QWidget *view, int pixels, bool bold = false) {
  QFont font = view->font();
  font.setPixelSize(pixels);
  font.setBold(bold);
  view->setFont(font);
}

}  // namespace

// ------------------------------------------------------------- the views

void Overview::initMainView() {
  // Made first because the grid and its background are stacked under it. The views get no frames
  // in this method; until layoutFor has run they have no proper place or look.
  headView = new ZQBaseNavigationItemView(this);
  headView->setObjectName("headView");
  // Shared by back and close. Both are children of the head view, so their frames are in its
  // coordinates and they are raised together with it.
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
  // Hidden on the first level, where there is no deeper level to close. The head layout sets this
  // button's frame but does not show it, so a rotation leaves it hidden.
  rightBarButton->hide();
  titleLabel = new QLabel(headView);
  titleLabel->setObjectName("titleLabel");
  setPixelFont(titleLabel, 16, true);
  titleLabel->setAlignment(Qt::AlignCenter);
  titleLabel->setStyleSheet("color: white; background: transparent;");
  // Without a pane or a channel the title stays empty. It is read once here, so the pane has to be
  // set before the views are made.
  if (recordCellBean_ && recordCellBean_->channelInfo)
    titleLabel->setText(
        QString::fromStdString(recordCellBean_->channelInfo->channelDetailInfo()->channelName()));

  bgCollectionView = new QWidget(this);
  bgCollectionView->setObjectName("bgCollectionView");
  zq_live_layout::setViewColor(bgCollectionView, colorWithHexString("#f2f3f7"));
  // Newer siblings lie on top of older ones, so this one has to be moved below the head
  // explicitly. The grid is made after it and so covers it.
  bgCollectionView->stackUnder(headView);
  collectionView = new ZQLivePaneGrid(this);
  collectionView->setObjectName("collectionView");
  collectionView->setStyleSheet("ZQLivePaneGrid { background: #94989d; border: none; }");
  // The grid's inner widget covers the grid's own background, so it needs the same grey to show in
  // the gaps between cells.
  zq_live_layout::setViewColor(collectionView->widget(), colorWithHexString("#94989d"));
  collectionView->setScrollEnabled(false);
  // The grid holds no segments but asks through these callbacks. They capture this, which is sound
  // because the grid is a child and goes with the controller.
  collectionView->numberOfItems = [this] { return numberOfItemsInSection(); };
  collectionView->sizeForItem = [this](int64_t item) { return sizeForItemAtIndexPath(item); };
  // As many rows as columns, worked out from the current number of segments: 4 give 2 by 2 and 9
  // give 3 by 3. It is asked for anew, so a change of count needs no other setting here.
  collectionView->columnsAndRows = [this] {
    const int d = zq_playback::zqSectionOverviewGridDivisor(segments().size());
    return QSize(d, d);
  };
  collectionView->configureCell = [this](ZQLiveCollectionViewCell *cell, int64_t item) {
    configureCell(cell, item);
  };
  collectionView->stackUnder(headView);

  count_->makeViews(this);

  timeSelectView = new QWidget(this);
  timeSelectView->setObjectName("timeSelectView");
  timeSelectButton = overviewButton(timeSelectView, "timeSelectButton");
  setPixelFont(timeSelectButton, 14);
  // The button passes itself as the sender, as the other buttons here do, so a handler can also be
  // called directly with its button.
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

// Made on first use. Both layouts ask for it to set its frame, so it exists after the first layout
// at the latest.
ZQToastView *Overview::toastView() {
  if (!toastView_) {
    toastView_ = ZQToastView::instanceView(this);
    toastView_->setObjectName("toastView");
    // Starts fully transparent, so that merely laying it out shows nothing.
    toastView_->setAlpha(0);
  }
  return toastView_;
}

// ------------------------------------------------------------- layouts

void Overview::layoutFor(platform::ui::Orientation orientation) {
  if (platform::ui::ScreenMetrics::isLandscape(orientation)) {
    // The flag must be set before the frames: the range title picks its colours by isLandScreen
    // while the layout runs. In the other order a rotation would leave dark text on the dark
    // landscape button.
    isLandScreen = true;
    statusBarHidden = true;
    setLandFrame();
  } else if (platform::ui::ScreenMetrics::isPortrait(orientation)) {
    isLandScreen = false;
    statusBarHidden = false;
    setFrame();
  } else {
    // An orientation that is neither portrait nor landscape keeps the current layout, and
    // laidOutOrientation_ goes on naming the one that is really on screen.
    return;
  }
  laidOutOrientation_ = orientation;
}

// Each step works out its own frames from the device profile and the flag passed to it, so one can
// be repeated without the others. The strip and the count panel place their own views and have to
// get the same flag.
void Overview::setFrame() {
  zq_live_layout::setViewColor(this, colorWithHexString("#f3f3f3"));
  setHeadViewFrameWithIsPortrait(true);
  setCollectionViewFrameWithIsPortrait(true);
  setBottomTabBarViewFrameWithIsPortrait(true);
  strip_->setRecordFileAndTimeFrameWithIsPortrait(true);
  setTimeSelectFrameWithIsPortrait(true);
  count_->setSectionSelectViewFrameWithIsPortrait(true);
  strip_->setMaskViewFrameWithIsPortrait(true);
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), true);
  toastView()->setGeometry(toRect(f.toast));
}

// The same steps as in portrait with the flag turned round. A step added to one method belongs in
// the other as well, or a view keeps its old frame after a rotation.
void Overview::setLandFrame() {
  zq_live_layout::setViewColor(this, Qt::black);
  setHeadViewFrameWithIsPortrait(false);
  setCollectionViewFrameWithIsPortrait(false);
  setBottomTabBarViewFrameWithIsPortrait(false);
  strip_->setRecordFileAndTimeFrameWithIsPortrait(false);
  setTimeSelectFrameWithIsPortrait(false);
  count_->setSectionSelectViewFrameWithIsPortrait(false);
  strip_->setMaskViewFrameWithIsPortrait(false);
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), false);
  toastView()->setGeometry(toRect(f.toast));
}

void Overview::setHeadViewFrameWithIsPortrait(bool portrait) {
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), portrait);
  headView->setGeometry(toRect(f.head));
  // This flag has the opposite sense to portrait, hence the negation.
  headView->setStyleWithIsLand(!portrait);
  leftBarButton->setGeometry(toRect(f.back));
  rightBarButton->setGeometry(toRect(f.close));
  titleLabel->setGeometry(toRect(f.title));
  // Views made after the head would otherwise cover it where they overlap.
  headView->raise();
  headView->show();
}

void Overview::setCollectionViewFrameWithIsPortrait(bool portrait) {
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), portrait);
  collectionView->setGeometry(toRect(f.grid));
  bgCollectionView->setGeometry(toRect(f.grid));
  // The cell sizes come from sizeForItem, so the grid has to ask again once its own frame has
  // changed. Reloading before setGeometry would use the old frame.
  collectionView->reloadData();
}

// The file name is put together from stem, state and orientation: "split" disabled in landscape is
// "split_disable_Land", and in portrait "split_disable". The names differ by orientation, so this
// runs again on a rotation.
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
    // Pressed and selected share one picture; there is no separate pressed file.
    zqRecordSetButtonImage(b.button, ZQControlState::Highlighted, stem + "_selected" + land, true);
    zqRecordSetButtonImage(b.button, ZQControlState::Disabled, stem + "_disable" + land);
  }
}

// In portrait the bar behind supplies the dark ground, so the button is transparent. In landscape
// the bar is transparent and the button brings its own ground at 153/255, or 60 percent. The
// radius of 22 is half the icon's 44, which makes a disc of a button that size. A null button is
// ignored.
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
  // The style depends on the orientation but the icon size does not, so the landscape and portrait
  // pictures are drawn in the same 44 by 44 box.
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
  // Half the height turns the short sides into half circles: a button 30 high gets 15. Without
  // round ends the corners are square.
  const double radius = f.timeSelectRoundEnds ? f.timeSelectButton.height / 2 : 0;
  timeSelectButton->setStyleSheet(
      portrait ? QString("QPushButton { background: #FFFFFF; border: 1px solid #DEE2ED; "
                         "border-radius: %1px; color: #424242; }")
                     .arg(radius)
               : QString("QPushButton { background: rgba(0, 0, 0, 128); border: none; "
                         "border-radius: %1px; color: #FFFFFF; }")
                     .arg(radius));
  timeSelectView->show();
  // The visible title carries its own colours in rich text, which the style sheet above does not
  // change. It is therefore built again from the stored plain title. Before a title has been set
  // this is an empty string.
  setTimeSelectButtonTitleColorWithTitle(
      timeSelectButton->property("title").toString().toStdString());
}

// ------------------------------------------------------- the range title

void Overview::showTime() {
  // One copy serves both the check and the range, so the two agree on the list.
  const Segments list = segments();
  const int64_t row = currentSectionIndexPath.row;
  // An empty list or a row outside it leaves the old title standing. The row serves as a check
  // alone: the title covers the whole level, such as 09:00 to 11:00, and not the selected segment.
  if (row < 0 || row >= static_cast<int64_t>(list.size())) return;
  const zq_playback::ZQSectionRange range = zq_playback::zqSectionLevelRange(list);
  setTimeSelectButtonTitleColorWithTitle(zq_playback::zqSectionRangeTitle(range.start, range.end));
}

void Overview::setTimeSelectButtonTitleColorWithTitle(const std::string &title) {
  // The plain text is kept on the button because the label holds markup. The layout reads it back
  // after a rotation.
  timeSelectButton->setProperty("title", QString::fromStdString(title));
  const auto runs = zq_playback::zqSectionRangeTitleRuns(title, isLandScreen);
  const QString plain = isLandScreen ? "#FFFFFF" : "#424242";
  QLabel *label = ZQSectionStripPanel::titleLabelOf(timeSelectButton);
  label->setTextFormat(Qt::RichText);
  // With no runs to pick out, the title is written in one colour. It is escaped because the label
  // reads rich text, where a "<" or "&" in the title would be taken as markup.
  if (runs.empty()) {
    label->setText(QString("<span style=\"color:%1; font-size:14px\">%2</span>")
                       .arg(plain, QString::fromStdString(title).toHtmlEscaped()));
    return;
  }
  // The runs get their own styling, and the rest of the title takes the plain colour.
  label->setText(ZQSectionStripPanel::styledTitle(title, plain, runs));
}
