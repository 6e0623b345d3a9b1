/*
 * Lays out the recordings screen's head bar in three ways from one stock of elements. An element
 * is made on first use as a child of a hidden shelf and is moved between the shelf and the bar
 * from then on, so its connections, pictures and own shown or hidden state outlast a change of
 * layout. Each layout empties the bar, sets the bar's frame, moves its elements in and only then
 * places them, because the places are worked out from the bar's new size. The sound button is
 * borrowed from the tool set and handed back when the bar is emptied. Taps are passed on to the
 * delegate, if there is one.
 */
#include "app/playback/screens/zq_head_view.h"

#include <initializer_list>

#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/zq_record_bars_layout.h"

namespace {

using zq_playback::ZQRecordingsLayout;

// Takes a button already made, so that callers can choose its class, and returns the same one for
// them to keep.
QPushButton *headViewButton(QPushButton *button, const char *name, const char *image) {
  button->setObjectName(name);
  button->setFocusPolicy(Qt::NoFocus);
  zqRecordSetButtonImage(button, ZQControlState::Normal, image);
  return button;
}

}  // namespace

// The shelf is a hidden child of the bar: whatever stands on it is out of sight even when its own
// state is shown, and is destroyed with the bar.
ZQHeadView::ZQHeadView(ZQrecordButton *tools, QWidget *parent)
    : ZQBaseNavigationItemView(parent), tools_(tools), shelf_(new QWidget(this)) {
  setObjectName("ZQHeadView");
  shelf_->setObjectName("shelf");
  shelf_->hide();
}

// ----------------------------------------------------------- the elements

QLabel *ZQHeadView::titleLabel() {
  if (!titleLabel_) {
    titleLabel_ = new QLabel(localizedText("回放"), shelf_);
    titleLabel_->setObjectName("titleLabel");
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setFont(systemFontOfSize(16, true));
    zqSetRole(titleLabel_, "onDark");
  }
  return titleLabel_;
}

// All three layouts cause this button to be made, full screen included, since setFrameForButton
// reads it even when it stays on the shelf. isAlram must therefore be set before the first layout.
QPushButton *ZQHeadView::leftBarButton() {
  if (!leftBarButton_) {
    // Whether it goes back is fixed now, however isAlram changes later.
    const bool back = isAlram;
    leftBarButton_ = headViewButton(new zq_live_layout::ZQLiveStateButton(shelf_), "leftBarButton",
                                    back ? "return" : "menu");
    // `back` is copied into the handler, so the tap goes on matching the picture chosen above,
    // while the delegate is looked up at the time of the tap.
    connect(leftBarButton_, &QPushButton::clicked, this, [this, back] {
      if (!delegate) return;
      if (back)
        delegate->onLeftNavReturnButtonOnClick();
      else
        delegate->onLeftNavButtonOnClick();
    });
  }
  return leftBarButton_;
}

QPushButton *ZQHeadView::recordCameraListButton() {
  if (!recordCameraListButton_) {
    recordCameraListButton_ = headViewButton(new zq_live_layout::ZQLiveStateButton(shelf_),
                                             "recordCameraListButton", "device_list");
    connect(recordCameraListButton_, &QPushButton::clicked, this, [this] {
      if (delegate) delegate->onRightNavButtonOnClick();
    });
  }
  return recordCameraListButton_;
}

QPushButton *ZQHeadView::fullScreenButton() {
  if (!fullScreenButton_) {
    fullScreenButton_ = headViewButton(new zq_live_layout::ZQLiveStateButton(shelf_),
                                       "fullScreenButton", "rotate_canvas");
    // A first place taken from the bar's frame at this moment; addButtonForLandScreen replaces it
    // with the final one.
    fullScreenButton_->setGeometry(
        zq_live_layout::toRect(zq_playback::zqHeadBarFullScreenButtonAtCreation(
            zq_live_layout::profile(), {
                                           static_cast<double>(x()),
                                           static_cast<double>(y()),
                                           static_cast<double>(width()),
                                           static_cast<double>(height()),
                                       })));
    // Starts hidden, and no layout here shows it: the owner does so when it is wanted. The fisheye
    // buttons below start the same way.
    fullScreenButton_->hide();
    connect(fullScreenButton_, &QPushButton::clicked, this, [this] {
      if (delegate) delegate->onFullScreenButtonClick();
    });
  }
  return fullScreenButton_;
}

QPushButton *ZQHeadView::cancelFullScreenButton() {
  if (!cancelFullScreenButton_) {
    cancelFullScreenButton_ = headViewButton(new zq_live_layout::ZQLiveStateButton(shelf_),
                                             "cancelFullScreenButton", "return");
    // The lowest 44 points of the bar as it is now: in a bar 88 high the button stands at 44.
    cancelFullScreenButton_->setGeometry(0, height() - 44, 44, 44);
    connect(cancelFullScreenButton_, &QPushButton::clicked, this, [this] {
      if (delegate) delegate->cancelFullScreenButtonClicked();
    });
  }
  return cancelFullScreenButton_;
}

QPushButton *ZQHeadView::fishEyeModelButton() {
  if (!fishEyeModelButton_) {
    fishEyeModelButton_ = headViewButton(new zq_live_layout::ZQLiveStateButton(shelf_),
                                         "fishEyeModelButton", "eyefish_normal");
    zqRecordSetButtonImage(fishEyeModelButton_, ZQControlState::Highlighted, "eyefish_selected",
                           true);
    fishEyeModelButton_->setGeometry(0, 0, 44, 44);
    fishEyeModelButton_->hide();
    // The button itself goes along with the tap, unlike in the other handlers except the one for
    // leaving fisheye.
    connect(fishEyeModelButton_, &QPushButton::clicked, this, [this] {
      if (delegate) delegate->onEnterFishEyeModelButtonClick(fishEyeModelButton_);
    });
  }
  return fishEyeModelButton_;
}

QPushButton *ZQHeadView::exitFishEyeModelButton() {
  if (!exitFishEyeModelButton_) {
    exitFishEyeModelButton_ =
        headViewButton(new ZQBaseNavigationMenuButton(shelf_), "exitFishEyeModelButton", "return");
    exitFishEyeModelButton_->setGeometry(0, 0, 44, 44);
    exitFishEyeModelButton_->hide();
    connect(exitFishEyeModelButton_, &QPushButton::clicked, this, [this] {
      if (delegate) delegate->onExitFishEyeModeButtonClick(exitFishEyeModelButton_);
    });
  }
  return exitFishEyeModelButton_;
}

// ------------------------------------------------------------- the layouts

void ZQHeadView::clearBar_() {
  // Goes through the stored pointers and not the getters, which would make all the elements just
  // to put them away. Those not made yet are null and are passed over.
  for (QWidget *element : std::initializer_list<QWidget *>{
           titleLabel_, leftBarButton_, recordCameraListButton_, fullScreenButton_,
           cancelFullScreenButton_, fishEyeModelButton_, exitFishEyeModelButton_})
    if (element) zq_live_layout::placeIn(element, shelf_);
  // Hands back only what this bar holds of the tool set. Nothing is done if the set has been
  // destroyed.
  if (tools_) tools_->takeBackFrom(this);
}

void ZQHeadView::put_(QWidget *element) { zq_live_layout::placeIn(element, this); }

// Works from the bar's present width and height, so the frame must be set first. It places the
// four elements wherever they are, also on the shelf, and makes the missing ones. In a bar of 390
// by 88 the left button gets (0, 44), the list button (346, 44) and the title starts at (390 -
// 200) / 2 = 95.
void ZQHeadView::setFrameForButton() {
  const auto p = zq_playback::zqHeadBarPlaces(width(), height());
  leftBarButton()->setGeometry(zq_live_layout::toRect(p.left));
  recordCameraListButton()->setGeometry(zq_live_layout::toRect(p.list));
  titleLabel()->setGeometry(zq_live_layout::toRect(p.title));
  exitFishEyeModelButton()->setGeometry(zq_live_layout::toRect(p.exitFishEye));
}

void ZQHeadView::addButton() {
  // The bar is emptied first, so that full-screen, fisheye and sound buttons from a landscape
  // layout do not stay in the portrait bar.
  clearBar_();
  setGeometry(zq_live_layout::toRect(
      zq_playback::zqHeadBarFrame(zq_live_layout::profile(), ZQRecordingsLayout::Portrait)));
  // The picture fills the bar again, under everything.
  imageView()->setGeometry(rect());
  imageView()->lower();
  for (QWidget *element : std::initializer_list<QWidget *>{
           leftBarButton(), recordCameraListButton(), titleLabel(), exitFishEyeModelButton()})
    put_(element);
  setStyleWithIsLand(false);
  setFrameForButton();
}

// On a notched phone 844 points wide the bar is 756 wide and starts at 44. From its right end come
// the list button at 712, sound at 662 and the shared place of full screen and fisheye at 612,
// with 6 points between them.
void ZQHeadView::addButtonForLandScreen() {
  clearBar_();
  setGeometry(zq_live_layout::toRect(
      zq_playback::zqHeadBarFrame(zq_live_layout::profile(), ZQRecordingsLayout::Landscape)));
  setStyleWithIsLand(true);
  for (QWidget *element : std::initializer_list<QWidget *>{
           leftBarButton(), recordCameraListButton(), titleLabel(), fullScreenButton(),
           fishEyeModelButton(), exitFishEyeModelButton()})
    put_(element);
  // Null when there is no tool set; the bar is then laid out without a sound button.
  QPushButton *sound = tools_ ? tools_->soundButton() : nullptr;
  if (sound) put_(sound);
  setFrameForButton();
  // setFrameForButton covers only the four standard elements; the three that belong to landscape
  // are placed here from the same bar size.
  const auto p = zq_playback::zqHeadBarPlaces(width(), height());
  if (sound) sound->setGeometry(zq_live_layout::toRect(p.sound));
  // One place for both; the owner keeps one of them hidden.
  fullScreenButton()->setGeometry(zq_live_layout::toRect(p.fullScreen));
  fishEyeModelButton()->setGeometry(zq_live_layout::toRect(p.fishEye));
}

void ZQHeadView::addButtonForFullScreen() {
  clearBar_();
  setGeometry(zq_live_layout::toRect(
      zq_playback::zqHeadBarFrame(zq_live_layout::profile(), ZQRecordingsLayout::FullScreen)));
  setStyleWithIsLand(true);
  put_(cancelFullScreenButton());
  put_(titleLabel());
  QPushButton *sound = tools_ ? tools_->soundButton() : nullptr;
  if (sound) put_(sound);
  // Besides the title this places the list button, though that one is on the shelf. It has to run
  // before the last line, which copies the list button's frame; otherwise the sound button would
  // land where the list button stood in an earlier layout.
  setFrameForButton();
  // In the bar's row whatever height the bar had when the button was made.
  cancelFullScreenButton()->setGeometry(0, height() - 44, 44, 44);
  // The list button is not shown here: the sound button takes its place.
  if (sound) sound->setGeometry(recordCameraListButton()->geometry());
}
