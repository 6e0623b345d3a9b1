// The stream button of the middle bar and its four options in each mode,
// and the restart of the selected pane on the chosen stream.
#include "app/live/screens/zq_live_stream_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"

#include <QMouseEvent>
#include <QPointer>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_popover_custom_views.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/live/screens/zq_live_option_button.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_stream.h"
#include "app/panes/zq_play_time_alert_tool.h"

using zq_live_layout::placeIn;
using zq_live_layout::toRect;

namespace {

// The options' pop-over: `content` over the pop-over background, above
// `anchor` and pointing at it.
class LiveStreamPopover : public platform::ui::ViewController {
 public:
  // The card is laid out from the size `content` already has, so
  // setStreamViewFrameWithIsPortrait(true) must have sized the options' view before a pop-over is
  // made. The pop-over only borrows that view: both pointers are guarded ones, since either widget
  // can be deleted while the pop-over is up.
  LiveStreamPopover(QWidget *content, QWidget *owner, const QRect &anchorInWindow, QSize window,
                    bool longScreen)
      : content_(content), owner_(owner) {
    setObjectName("streamPopover");
    const QSize preferred = content->size();
    QRect card;
    if (longScreen) {
      // As wide as the screen allows; its arrow hangs below it.
      const int w = std::min(preferred.width(), window.width());
      // Centred in the window, with its bottom 8 above the button. In a window 390 wide, with a
      // view of 300 x 100 and a button whose top is at 700, the card starts at x = 45, y = 592.
      card = QRect((window.width() - w) / 2, anchorInWindow.top() - 8 - preferred.height(), w,
                   preferred.height());
    } else {
      card =
          QRect(anchorInWindow.center().x() - preferred.width() / 2,
                anchorInWindow.top() - preferred.height(), preferred.width(), preferred.height());
      // Centring on a button near an edge can push the card outside the window: a button centred
      // at x = 39 with a card 200 wide gives -61, which becomes 0. The inner max keeps the upper
      // bound from going negative when the card is wider than the window, because std::clamp needs
      // its low bound not above its high one.
      card.moveLeft(std::clamp(card.left(), 0, std::max(0, window.width() - card.width())));
    }
    // A card taller than the room above the button starts at the window's top and may then cover
    // the button.
    card.moveTop(std::max(0, card.top()));
    background_ = new ZQPopverCustomView(card, this);
    // setParent hides a widget, hence the explicit show. The background is made before this, and
    // raise keeps the options above it.
    content->setParent(this);
    content->setGeometry(card);
    content->show();
    content->raise();
  }
  // The options' view has to leave before the base class deletes its children, or the next
  // pop-over would have nothing to show. A view that has since been given another parent is left
  // where it is.
  ~LiveStreamPopover() override {
    if (!content_ || content_->parentWidget() != this) return;
    if (!owner_) return;  // gone with the pop-over
    content_->hide();
    content_->setParent(owner_);
  }

 protected:
  // The press and the view's geometry are both in the pop-over's coordinates. A press on the card
  // that no option takes also arrives here, and leaves the pop-over open.
  void mousePressEvent(QMouseEvent *event) override {
    if (content_ && !content_->geometry().contains(event->position().toPoint()))
      dismissViewControllerAnimated(true);
  }

 private:
  QPointer<QWidget> content_;
  QPointer<QWidget> owner_;
  QWidget *background_ = nullptr;
};

}  // namespace

// The button and view members are references bound to slots of the views record, so `links` and
// its record must exist before the panel and outlive it. The slots may still be empty here:
// initStreamViews fills them.
ZQLiveStreamPanel::ZQLiveStreamPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                                     const ZQLivePanelLinks &links)
    : streamButton(links.views->streamButton),
      streamButton1(links.views->streamButton1),
      streamButton2(links.views->streamButton2),
      streamButton3(links.views->streamButton3),
      streamButton4(links.views->streamButton4),
      streamView(links.views->streamView),
      host_(std::move(host)),
      state_(state),
      links_(links) {}

ZQLiveStreamPanel::~ZQLiveStreamPanel() = default;

// Has to run before the other methods, which use the button, the options and both containers
// without testing them. The options start out as children of streamView; the layout methods move
// them between the two containers afterwards.
void ZQLiveStreamPanel::initStreamViews() {
  QWidget *screen = &host_->screen();
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  streamButton = new zq_live_layout::ZQLiveStateButton(links_.views->middleView);
  streamButton->setObjectName("streamButton");
  streamButton->setGeometry(toRect(zq_live::zqLiveStreamButtonBuiltFrame(p.width)));
  // These two languages get a picture on the button, chosen by whether the screen is in landscape
  // or full screen; the others get a localized text.
  if (ZQPublicUtil::isEnglishLanguage() || ZQPublicUtil::isJantiLanguage())
    zqLiveSetButtonImage(
        streamButton, ZQControlState::Normal,
        zq_live::zqLiveStreamButtonFirstImage(state_.landscape() || state_.fullScreen()));
  else
    streamButton->setText(localizedText("流畅"));
  // The buttons are the screen's children: their taps reach a panel still
  // there.
  const std::weak_ptr<int> life = life_;
  // Passing `button` as the context ends the connection with the button. The weak pointer covers
  // the other case, a button that outlives the panel: `this` is touched only after the lock
  // succeeds.
  const auto tap = [this, life](QPushButton *button, void (ZQLiveStreamPanel::*action)()) {
    QObject::connect(button, &QPushButton::clicked, button, [this, life, action] {
      if (life.lock()) (this->*action)();
    });
  };
  tap(streamButton, &ZQLiveStreamPanel::onStreamButtonClick);

  streamView = new QWidget(screen);
  streamView->setObjectName("streamView");
  zq_live_layout::setViewColor(
      streamView, ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kLandBarAlpha));
  streamView->hide();
  streamPopVC = new QWidget(screen);
  streamPopVC->setObjectName("streamPopVC");
  streamPopVC->hide();

  const char *titles[] = {"高清", "标清", "流畅"};
  // Taking the address of a reference member gives the address of the record's slot, so the
  // assignment through this array in the loop below fills the views record itself.
  QPushButton **options[] = {&streamButton1, &streamButton2, &streamButton3, &streamButton4};
  // The first two titles take as many lines as their option holds, the
  // third one line cut at its end, the fourth (a picture) a smaller font.
  using zq_live_layout::ZQTitleFit;
  const ZQTitleFit fits[] = {ZQTitleFit::Wrap, ZQTitleFit::Wrap, ZQTitleFit::TruncateTail,
                             ZQTitleFit::ShrinkToFit};
  for (int i = 0; i < 4; ++i) {
    auto *b = new zq_live_layout::ZQLiveOptionButton(fits[i], streamView);
    b->setObjectName(QString("streamButton%1").arg(i + 1));
    b->setFont(systemFontOfSize(14));
    // There are three titles for four options. The test keeps index 3 from reading past the end of
    // `titles`; that option gets its pictures from setStreamBttonImageWithIsPortrait.
    if (i < 3) b->setText(localizedText(titles[i]));
    *options[i] = b;
  }
  zq_live_layout::setTitleColors(streamButton4, Qt::white, Qt::white, Qt::white);
  tap(streamButton1, &ZQLiveStreamPanel::onstreamButton1Click);
  tap(streamButton2, &ZQLiveStreamPanel::onstreamButton2Click);
  tap(streamButton3, &ZQLiveStreamPanel::onstreamButton3Click);
  // Not made with `tap`, because this option calls the host and not a method of the panel.
  QObject::connect(streamButton4, &QPushButton::clicked, streamButton4, [this, life] {
    if (life.lock()) host_->chooseUserDefinedStream();
  });
}

// Landscape is tested first, so it wins when the screen is in full screen as well. The full-screen
// box hides the head and right bars while it is open, and actionStreamButton brings them back once
// a stream is chosen.
void ZQLiveStreamPanel::onStreamButtonClick() {
  // The colours depend on the container about to open, so they are set before it is shown. Full
  // screen outside landscape gets the portrait look.
  setStreamBttonImageWithIsPortrait(!state_.landscape());
  if (state_.landscape()) {
    links_.grid->showView(streamView, true, false);
  } else if (state_.fullScreen()) {
    links_.layout->rightToolView()->hide();
    links_.views->headView->hide();
    streamView->show();
    streamView->raise();
  } else {
    presentStreamPopover_();
  }
}

void ZQLiveStreamPanel::presentStreamPopover_() {
  platform::ui::ViewController &screen = host_->screen();
  QWidget *window = screen.window();
  // The pop-over works in window coordinates, so the button's corner is mapped from its own
  // coordinates into the window's. The button must be inside that window for the mapping to hold.
  const QRect anchor(streamButton->mapTo(window, QPoint(0, 0)), streamButton->size());
  // The screen is passed as the owner, so it is the parent streamPopVC returns to when the
  // pop-over is destroyed.
  auto *popover = new LiveStreamPopover(streamPopVC, &screen, anchor, window->size(),
                                        zq_live_layout::profile().isLongScreen());
  // Pop-overs appear in place; the screens' slide is for whole screens.
  screen.presentViewController(popover, false);
}

// Touches colours and pictures only; frames and parents are left to the two setStreamViewFrame
// methods. The three text options share one set of title colours, while the fourth shows its state
// through a picture for each.
void ZQLiveStreamPanel::setStreamBttonImageWithIsPortrait(bool portrait) {
  const auto look =
      zq_live::zqLiveStreamOptionsLook(portrait, zq_live_layout::profile().isLongScreen());
  const QColor selected = themeColorWithName("navigation.backgroundcolor.portrait");
  for (QPushButton *option : {streamButton1, streamButton2, streamButton3})
    zq_live_layout::setTitleColors(option, ZQKitStyle::colour(look.titleNormal), selected,
                                   ZQKitStyle::colour(look.titleDisabled));
  zqLiveSetButtonImage(streamButton4, ZQControlState::Normal, look.customNormal);
  zqLiveSetButtonImage(streamButton4, ZQControlState::Selected, look.customSelected, true);
  zqLiveSetButtonImage(streamButton4, ZQControlState::Disabled, look.customDisabled);
}

// Lays out the options for the current mode. The portrait branch also moves them into streamPopVC.
// The other branch leaves their parent alone: setStreamViewFrameWithIsFullScreen(true) is what
// moves them into streamView.
void ZQLiveStreamPanel::setStreamViewFrameWithIsPortrait(bool portrait) {
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  const auto mode =
      zq_live::zqLiveStreamOptionsMode(portrait, state_.fullScreen(), p.isLongScreen());
  const auto l = zq_live::zqLiveStreamOptionsLayout(mode, p.width, p.height);
  // The order must match `l.options`, since the frames are handed out by index at the end.
  QPushButton *options[] = {streamButton1, streamButton2, streamButton3, streamButton4};
  const QColor selected = themeColorWithName("navigation.backgroundcolor.portrait");
  if (portrait) {
    // Clears out children of the pop-over's view other than the four options. Only direct children
    // are listed: deleting one also deletes its own children, which a recursive list would still
    // point to. The list is a copy, so deleting while looping does not disturb it.
    for (QWidget *old : streamPopVC->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      if (std::find(std::begin(options), std::end(options), old) == std::end(options)) delete old;
    // Only the size matters here. The pop-over reads it as the preferred size and sets the
    // position itself.
    streamPopVC->resize(toRect(l.container).size());
    zq_live_layout::setViewColor(streamPopVC, mode == zq_live::ZQLiveStreamOptionsMode::PortraitLong
                                                  ? ZQKitStyle::colour(ZQKitPalette::kStreamChosen)
                                                  : QColor(Qt::transparent));
    // The user-defined option comes last, so that it takes the overlap.
    for (QPushButton *option : options) placeIn(option, streamPopVC);
    ZQButtonCategory::setBackgroundColor(streamButton, Qt::transparent, ZQControlState::Normal);
    zq_live_layout::setCornerRadius(streamButton, 0);
    zq_live_layout::setTitleColors(streamButton, ZQKitStyle::colour(ZQKitPalette::kListText),
                                   selected, ZQKitStyle::colour(ZQKitPalette::kFaint));
  } else {
    streamView->setGeometry(toRect(l.container));
    // containerAlpha is a fraction, scaled to 0..255 and cut to a whole number: 0.5 gives 127.
    zq_live_layout::setViewColor(
        streamView,
        ZQKitStyle::colour(ZQKitPalette::kBlack, static_cast<int>(255 * l.containerAlpha)));
    zq_live_layout::setTitleColors(streamButton, Qt::white, selected,
                                   ZQKitStyle::colour(ZQKitPalette::kFaint));
  }
  for (int i = 0; i < 4; ++i) options[i]->setGeometry(toRect(l.options[i]));
  // A new layout closes a side view or box that was open; the next tap on the stream button shows
  // it again.
  streamView->hide();
}

// Sets parents and visibility only. The frames come from setStreamViewFrameWithIsPortrait, which
// reads the full-screen state for itself.
void ZQLiveStreamPanel::setStreamViewFrameWithIsFullScreen(bool fullScreen) {
  streamView->hide();
  if (!fullScreen) return;
  links_.views->middleView->hide();
  placeIn(streamView, &host_->screen());
  for (QPushButton *option : {streamButton1, streamButton2, streamButton3, streamButton4})
    placeIn(option, streamView);
}

// The numbers are stream types and follow the order of the titles in initStreamViews: 1 for the
// first title, 2 for the second, 3 for the third.
void ZQLiveStreamPanel::onstreamButton1Click() { actionStreamButton(streamButton1, 1); }
void ZQLiveStreamPanel::onstreamButton2Click() { actionStreamButton(streamButton2, 2); }
void ZQLiveStreamPanel::onstreamButton3Click() { actionStreamButton(streamButton3, 3); }

// Puts the bars back and closes the pop-over, then takes one of two ways. A type that is already
// playing is only recorded as the choice; another type ends the recording, is set on the channel
// and restarts the pane.
void ZQLiveStreamPanel::actionStreamButton(QPushButton *, int32_t streamType) {
  if (state_.fullScreen()) {
    streamView->hide();
    links_.views->headView->show();
    links_.layout->rightToolView()->show();
  }
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  platform::ui::ViewController &screen = host_->screen();
  // In portrait the presented controller is the options' pop-over, and dismissing it lets
  // streamPopVC go back to the screen.
  if (screen.presentedViewController()) screen.dismissViewControllerAnimated(true);
  links_.views->soundButton->setChecked(false);
  // Each step gives null when the one before it did, so a null channel stands for a pane without a
  // channel as well as for no selected pane.
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  const std::shared_ptr<ZQLiveCellBean> cell = liveModel ? liveModel->selectLiveCell() : nullptr;
  const std::shared_ptr<ZQChannelInfoBean> channel = cell ? cell->channelInfo : nullptr;
  if (cell) {
    cell->isPlaying = false;
    cell->frameCount = 8;
    cell->hasFrameData = false;
  }
  if (channel) {
    const std::shared_ptr<ZQDeviceInfoBean> device =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
    const auto local = device ? device->localDeviceInfo() : nullptr;
    const bool demoChannel4 =
        local && local->isDemo && channel->channelDetailInfo()->channelIndex() == 4;
    // Playing, with no start or stop of it running (3): a start running
    // may open another type than the one still playing.
    const bool settled = channel->streamState() == 3;
    const int32_t playing = channel->previewInfoBean()->liveStreamTypePlaying();
    if (zq_live::zqLiveStreamOptionIsCurrent(streamType, playing, demoChannel4, settled)) {
      // Nothing to restart, but the choice is the person's: a start the
      // pane count has queued keeps the stream playing.
      channel->previewInfoBean()->setLiveStreamType(playing);
      // Kept as a bare pointer: it tells which channel the choice was made for and holds no share
      // in that channel's lifetime.
      if (cell) cell->streamChosenFor.store(channel.get());
      if (liveModel) liveModel->saveSelectLiveCellLiveStream(streamType);
      return;
    }
  }
  showLoadingWhenChangeStream();
  for (QPushButton *option : {streamButton1, streamButton2, streamButton3, streamButton4})
    option->setChecked(false);
  links_.grid->showView(streamView, false, true);
  // The recording has to end before the stream under it changes. The video button's handler is
  // called only while a recording runs, so here the call ends one.
  if (cell && cell->isRecording.load())
    links_.capture->onVideoButtonClickWithButton(links_.views->videoButton);
  if (ZQLiveCollectionViewCell *view = links_.selection->paneViewAt(liveModel->oldIndexPath.load()))
    if (view->playerView) view->playerView->setIsAutoRotateBowl(false);
  links_.remind->hideRemindView();
  if (!channel) return;
  // The restart is given no stream type, so the type must be on the channel before it is called.
  channel->previewInfoBean()->setLiveStreamType(streamType);
  if (cell) cell->streamChosenFor.store(channel.get());
  const std::weak_ptr<int> life = life_;
  // The choice is saved from the callback, not at the tap. The model is asked of the host again
  // there, so the callback does not keep the present one alive.
  liveModel->restartLiveWithSuccess([this, life, streamType] {
    if (!life.lock()) return;
    state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneFocus);
    if (const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel())
      model->saveSelectLiveCellLiveStream(streamType);
  });
}

// Marks the selected pane as waiting for a picture and puts its view into the loading state, ahead
// of the restart.
void ZQLiveStreamPanel::showLoadingWhenChangeStream() {
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  if (!liveModel) return;
  const std::shared_ptr<ZQLiveCellBean> selected = liveModel->selectLiveCell();
  const auto page = liveModel->getCachePageCellList();
  int64_t position = 0;
  for (size_t i = 0; i < page.size(); ++i)
    if (selected && page[i] == selected) {
      page[i]->hasFrameData = false;
      position = static_cast<int64_t>(i);
      break;
    }
  // Turns a place on the page into the pane's index over all pages. With 4 panes a page, page 2
  // and position 1, the item is 4 * 2 + 1 = 9. Pages count from 0, and the cast comes first so
  // that the product is made in 64 bits.
  const int64_t item =
      static_cast<int64_t>(state_.paneCount()) * liveModel->getCurrentPageNum() + position;
  if (ZQLiveCollectionViewCell *view = links_.selection->paneViewAt(item)) {
    view->loadingWhileChangeStream();
    links_.grid->updateThumPictureWithCellView(view, ZQPaneIndexPath{0, item});
  }
}
