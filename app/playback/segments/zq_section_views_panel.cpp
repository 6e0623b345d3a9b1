// The segment playing screen's own views: made at view load with their
// buttons wired to the panels that answer them, the lazy ones on first
// use, and handed out as the layouts, the bars and the controls read them.
#include "app/playback/segments/zq_section_views_panel.h"

#include <QLabel>

#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/widgets/zq_time_line_view.h"

namespace {

using Views = ZQSectionViewsPanel;

// A plain button whose selected state the code sets (a tap never flips it).
QPushButton *viewsButton(QWidget *parent, const char *name) {
  // The parent owns the button and deletes it with itself. With NoFocus neither a tap nor the Tab
  // key moves the keyboard focus here.
  auto *button = new zq_live_layout::ZQLiveStateButton(parent);
  button->setObjectName(name);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QWidget *viewsPlainView(QWidget *parent, const char *name) {
  auto *view = new QWidget(parent);
  view->setObjectName(name);
  return view;
}

// The size goes in as pixels, not points, so 16 gives text 16 pixels high whatever the display's
// dpi.
QLabel *viewsLabel(QWidget *parent, const char *name, int pointSize, bool bold = false) {
  auto *label = new QLabel(parent);
  label->setObjectName(name);
  QFont font = label->font();
  font.setPixelSize(pointSize);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

}  // namespace

// ------------------------------------------------------------- the views

void Views::initMainView() {
  // wire() must have run before this: the full screen, fish eye, search and zoom peers are used
  // below with no null check. Call it once, since a second call would build a second set of views
  // over the first.
  QWidget *screen = &host_.viewsScreen_();
  headView = new ZQBaseNavigationItemView(screen);
  headView->setObjectName("headView");
  const bool notched = zq_live_layout::profile().isNotched();
  leftBarButton = new ZQBaseNavigationBackButton(headView);
  leftBarButton->setObjectName("leftBarButton");
  // The 44 by 44 button ends at y 88 on a notched screen (44 + 44) and at 64 on others (20 + 44).
  leftBarButton->setGeometry(0, notched ? 44 : 20, 44, 44);
  zqRecordSetButtonImage(leftBarButton, ZQControlState::Normal, "return");
  titleLabel = viewsLabel(headView, "titleLabel", 16, true);
  titleLabel->setAlignment(Qt::AlignCenter);
  zqSetRole(titleLabel, "onDark");
  // The title is read once, here. With no pane, or a pane with no channel, it is empty.
  const ZQSectionViewsHost::Pane pane = host_.sectionPane();
  const auto channel = pane ? pane->channelInfo : nullptr;
  titleLabel->setText(
      QString::fromStdString(channel ? channel->channelDetailInfo()->channelName() : ""));
  peers_.fullScreen->fullScreenButton()->setParent(headView);
  peers_.fullScreen->cancelFullScreenButton()->setParent(headView);
  peers_.fishEye->fishEyeModelButton()->setParent(headView);
  // Changing the parent already hides a widget, but Qt would show it again along with the head
  // bar. An explicit hide() keeps these buttons out of sight until something shows them.
  peers_.fullScreen->fullScreenButton()->hide();
  peers_.fullScreen->cancelFullScreenButton()->hide();
  peers_.fishEye->fishEyeModelButton()->hide();

  bgCollectionView = viewsPlainView(screen, "bgCollectionView");
  zq_live_layout::setViewColor(bgCollectionView, ZQKitStyle::colour(ZQKitPalette::kPaneGrid));
  // Made after the head bar, the ground would lie over it, so it goes beneath.
  bgCollectionView->stackUnder(headView);

  collectionView = new ZQLivePaneGrid(screen);
  collectionView->setObjectName("collectionView");
  zqSetRole(collectionView, "paneGrid");
  zq_live_layout::setViewColor(collectionView, ZQKitStyle::colour(ZQKitPalette::kPaneGrid));
  zq_live_layout::setViewColor(collectionView->widget(),
                               ZQKitStyle::colour(ZQKitPalette::kPaneGrid));
  collectionView->columnsAndRows = [] { return QSize(1, 1); };
  // It has no size until a layout places it.
  collectionView->setGeometry(0, 0, 0, 0);
  // This slips the grid in directly under the head bar and so above the ground, which went under
  // the bar earlier. With the two calls swapped the ground would cover the grid.
  collectionView->stackUnder(headView);

  middleView = viewsPlainView(screen, "middleView");
  cameraButton = viewsButton(screen, "cameraButton");
  videoButton = viewsButton(screen, "videoButton");
  streamButton = viewsButton(screen, "streamButton");
  soundButton = viewsButton(screen, "soundButton");

  timeBgView = viewsPlainView(screen, "timeBgView");
  zq_live_layout::setViewColor(timeBgView, Qt::white);
  timeLineView = new ZQTimeLineView(timeBgView);
  timeLineView->setObjectName("timeLineView");
  timeLineView->isSectionPlay = true;
  middleLineImageView = new QLabel(timeBgView);
  middleLineImageView->setObjectName("middleLineImageView");

  bottomView2 = viewsPlainView(screen, "bottomView2");
  liveButton = viewsButton(screen, "liveButton");
  pauseButton = viewsButton(screen, "pauseButton");
  speedSelectButton = viewsButton(screen, "speedSelectButton");
  bottomLine1 = viewsPlainView(screen, "bottomLine1");
  bottomLine2 = viewsPlainView(screen, "bottomLine2");
  for (QWidget *line : {bottomLine1, bottomLine2})
    zq_live_layout::setViewColor(line, ZQKitStyle::colour(ZQKitPalette::kSegmentLine));

  peers_.search->makeBar(screen);

  // Turned, the time line and the bottom bar lie over the pane's foot: its
  // title stands above their hour labels and buttons while they show.
  for (QWidget *over : {timeBgView, bottomView2}) collectionView->keepTitlesClearOf(over);

  peers_.zoom->sliderButton()->setParent(screen);
  // Qt hides a widget when its parent changes, so the slider button has to be shown again.
  peers_.zoom->sliderButton()->show();
  // The views made since the head bar were stacked above it. This comes last so that the bar and
  // its buttons end on top of them.
  headView->raise();
}

ZQLiveCollectionViewCell *Views::paneCell() const {
  // The grid is one by one, so item 0 is its single pane. Before initMainView() there is no grid
  // and the answer is null.
  return collectionView ? collectionView->cellForItem(0) : nullptr;
}

// ------------------------------------------------------------ lazy views

ZQToastView *Views::toastView() {
  if (!toastView_) {
    toastView_ = ZQToastView::instanceView(&host_.viewsScreen_());
    toastView_->setObjectName("toastView");
    // It starts fully clear, so making the toast does not yet show one.
    toastView_->setAlpha(0);
  }
  return toastView_;
}

QWidget *Views::leftToolView() {
  // The column comes without size or layout. When the screen is already visible, Qt keeps a child
  // added now hidden until show() is called on it.
  if (!leftToolView_) leftToolView_ = viewsPlainView(&host_.viewsScreen_(), "leftToolView");
  return leftToolView_;
}

QWidget *Views::rightToolView() {
  if (!rightToolView_) rightToolView_ = viewsPlainView(&host_.viewsScreen_(), "rightToolView");
  return rightToolView_;
}

void Views::makeBlackView(QWidget *picker) {
  QWidget *screen = &host_.viewsScreen_();
  blackView = viewsPlainView(screen, "blackView");
  // The size is the screen's at the moment of this call.
  blackView->setGeometry(screen->rect());
  zq_live_layout::setViewColor(blackView,
                               ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDimAlpha));
  blackView->setProperty("alpha", 0.5);
  blackView->hide();
  // As the newest child the dimming view lies over its siblings, so it goes back just under the
  // picker, which stays bright and can be tapped. `picker` must be a child of the same screen, as
  // stackUnder() works between siblings.
  blackView->stackUnder(picker);
}

// ------------------------------------------------------------ handed out

ZQSectionPlayingViews Views::handedOut() const {
  // The result is a snapshot of pointers. Before initMainView() nearly all are null, and a view
  // made later does not appear in a copy taken earlier.
  ZQSectionPlayingViews v;
  v.screen = &host_.viewsScreen_();
  v.head = headView;
  v.back = leftBarButton;
  v.title = titleLabel;
  v.blackView = blackView;
  v.paneGround = bgCollectionView;
  v.grid = collectionView;
  v.middle = middleView;
  v.camera = cameraButton;
  v.video = videoButton;
  v.stream = streamButton;
  v.sound = soundButton;
  v.timeBar = timeBgView;
  v.timeLine = timeLineView;
  v.middleLine = middleLineImageView;
  v.bottom = bottomView2;
  v.live = liveButton;
  v.pause = pauseButton;
  v.speed = speedSelectButton;
  v.bottomLine1 = bottomLine1;
  v.bottomLine2 = bottomLine2;
  // The members are read here, not the lazy getters, so handing the views out does not create the
  // tool columns.
  v.leftTools = leftToolView_;
  v.rightTools = rightToolView_;
  return v;
}
