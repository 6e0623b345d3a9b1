// The PTZ panel's tool bar, its zoom box and the moves they send.
#include "app/live/screens/zq_live_ptz_panel.h"

#include <algorithm>

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"
#include "app/panes/screens/zq_live_pane_grid.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>
#include <string>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/screens/ptz_control_view.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/localizer.h"

namespace {

using zq_live::ZQPtzCommand::kStop;
// The start codes for focus. The matching stop is one lower: 0x0204 is stopped by 0x0203, and
// 0x0202 by 0x0201.
constexpr int32_t kPtzFocusPlus = 0x0204;
constexpr int32_t kPtzFocusMinus = 0x0202;
// A share's permission place for steering the camera.
constexpr std::size_t kPtzSharePermission = 1;

std::string ptzText(const char *key) { return platform::Localizer::localizedString(key); }

QPushButton *ptzToolButton(QWidget *parent, const char *name) {
  auto *b = new zq_live_layout::ZQLiveStateButton(parent);
  b->setObjectName(name);
  b->setFocusPolicy(Qt::NoFocus);
  b->setFlat(true);
  return b;
}

struct PtzToolLook {
  const char *normalPortrait, *normalLandscape, *selectedPortrait, *selectedLandscape;
};
// The rows follow the order of the buttons array in setPTZViewFrameWithIsPortrait(): zoom, focus,
// ctrl, preset. Move one and the other must move too.
constexpr PtzToolLook kPtzToolLooks[4] = {
    {"zoom_normal", "zoom_suspend_normal", "zoom_selected", "zoom_selected1"},
    {"focus_normal", "focus_suspend_normal", "focus_selected", "focus_selected1"},
    {"preset_add_normal", "preset_add_landscaped_normal", "preset_add_selected",
     "preset_add_selected1"},
    {"preset_normal", "preset_suspend_normal", "preset_selected", "preset_selected1"},
};

// A press-and-hold button's ends: the press, and the hold's end however it
// comes — lifted inside or outside the button, the button going away under
// the finger, or the window losing the focus (another window's or a
// dialog's, which keeps the release from the button). Qt's clicked and
// released signals miss the last three.
class ZQPtzHoldWatcher : public QObject {
 public:
  // The button is the watcher's parent, so Qt deletes the watcher with it and a bare new is
  // enough.
  ZQPtzHoldWatcher(QPushButton *button, std::function<void()> down, std::function<void()> up)
      : QObject(button), down_(std::move(down)), up_(std::move(up)) {
    button->installEventFilter(this);
  }

 protected:
  // Returning false lets the button still handle the event, so its pressed look and its own
  // signals keep working.
  bool eventFilter(QObject *, QEvent *event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) down_();
        break;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) up_();
        break;
      // One hold can end more than once here, say by a release and then a hide. The callback must
      // therefore put up with repeated calls; the panel's does, by testing ptzMoveHeld_.
      case QEvent::Hide:
      case QEvent::WindowDeactivate:
      case QEvent::UngrabMouse: up_(); break;
      default: break;
    }
    return false;
  }

 private:
  std::function<void()> down_, up_;
};

}  // namespace

// The state and the links are held by reference and must outlive the panel.
ZQLivePtzPanel::ZQLivePtzPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                               const ZQLivePanelLinks &links)
    : host_(std::move(host)), state_(state), links_(links) {}

ZQLivePtzPanel::~ZQLivePtzPanel() {
  // First of all, so that a hold watcher firing during the teardown finds its weak pointer empty
  // and leaves the panel alone.
  life_.reset();
  // The sheet's table may outlive the panel by a moment as the screen's
  // children go; it asks nothing of a panel that is gone.
  if (ptzPresetTableView) {
    ptzPresetTableView->setDataSource(nullptr);
    ptzPresetTableView->setDelegate(nullptr);
  }
}

// ------------------------------------------------------------ open, close

void ZQLivePtzPanel::showSuperPTZView() {
  setTitle_(ptzText("云台控制"));
  ptzDirectionShown_ = true;
  // The style goes both to the stored settings and to the screen state.
  // hideSuperPTZViewWithHidePTZCOontrol(true) takes both back.
  ZQAppStorage::sharedInstance().writePlayStyle(1);
  setPaneControlStyle_(zq_live::kZQPtzStyleDirection);
  state_.setPlayStyle(zq_live::ZQLivePlayStyle::Ptz);
  PTZToolView->show();
  PTZToolView->raise();
  if (ZQLiveCollectionViewCell *cell = links_.selection->selectCell()) cell->ptzControlView->show();
  // The mode opens on the direction arrows, with no tool selected and the zoom box closed.
  AllPTZButtonGrayed();
  hideAllPTZView();
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PanelOverPanes);
}

// With true the PTZ mode ends. With false the tool bar goes but the play style and the pane's
// control view stay. Either way the title changes, the tools are deselected and a held move is
// stopped.
void ZQLivePtzPanel::hideSuperPTZViewWithHidePTZCOontrol(bool hidePTZControl) {
  setTitle_(ptzText("实况"));
  if (PTZToolView) PTZToolView->hide();
  if (hidePTZControl) {
    stopHeldPtzMove_();
    ptzDirectionShown_ = false;
    if (ZQLiveCollectionViewCell *cell = links_.selection->selectCell())
      cell->ptzControlView->hide();
    ZQAppStorage::sharedInstance().writePlayStyle(0);
    setPaneControlStyle_(zq_live::kZQPtzStyleDirection);
    state_.setPlayStyle(zq_live::ZQLivePlayStyle::Normal);
  }
  AllPTZButtonGrayed();
  hideAllPTZView();
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PanelOverPanes);
}

// Brings the arrows back as well, so a tool that wants them hidden must hide them after this call.
void ZQLivePtzPanel::hideAllPTZView() {
  hidePTZZoomView();
  if (ZQLiveCollectionViewCell *cell = links_.selection->selectCell())
    cell->ptz().setPtzArrowHidden(false);
}

void ZQLivePtzPanel::hidePTZZoomView() {
  // The box goes with the finger still on a button: that move ends here.
  stopHeldPtzMove_();
  // Hiding the box hides its buttons, and their watchers report the hold's end once more. The stop
  // has already been sent by then, so that report does nothing.
  if (PTZZoomView) PTZZoomView->hide();
  if (presetCoverView) presetCoverView->hide();
}

void ZQLivePtzPanel::AllPTZButtonGrayed() {
  // The buttons are null until creatPTZToolView() has run.
  for (QPushButton *b : {PTZButtonZoom, PTZButtonFocus, PTZButtonPreset})
    if (b) b->setChecked(false);
}

void ZQLivePtzPanel::setPaneControlStyle_(int32_t style) {
  // Goes through the PTZ mode panel, which keeps the screen's style and the selected pane's in
  // step.
  links_.ptzMode->setPaneControlStyle(style);
}

// ------------------------------------------------------------ zoom, focus

void ZQLivePtzPanel::onPTZZoomClick() {
  // The box is made at the first use and shared by zoom and focus.
  if (!PTZZoomView) creatPTZZoomView();
  // The style, not the button's checked state, tells whether this is a second press. A second
  // press closes the box and returns to the arrows.
  const bool wasZoom = links_.ptzMode->paneControlStyle() == zq_live::kZQPtzStyleZoom;
  hideAllPTZView();
  AllPTZButtonGrayed();
  if (wasZoom) {
    setPaneControlStyle_(zq_live::kZQPtzStyleDirection);
    return;
  }
  PTZZoomView->show();
  PTZZoomView->raise();
  zoomFocusLabel->setText(QString::fromStdString(ptzText("变倍")));
  PTZButtonZoom->setChecked(true);
  setPaneControlStyle_(zq_live::kZQPtzStyleZoom);
  // Last, because hideAllPTZView() above has just shown the arrows.
  if (ZQLiveCollectionViewCell *cell = links_.selection->selectCell())
    cell->ptz().setPtzArrowHidden(true);
}

void ZQLivePtzPanel::onPTZFocusClick() {
  if (!PTZZoomView) creatPTZZoomView();
  // Going from zoom to focus takes one press: the style is not focus yet, so the box closes,
  // ending any held zoom, and opens again under the focus label.
  const bool wasFocus = links_.ptzMode->paneControlStyle() == zq_live::kZQPtzStyleFocus;
  hideAllPTZView();
  AllPTZButtonGrayed();
  if (wasFocus) {
    setPaneControlStyle_(zq_live::kZQPtzStyleDirection);
    return;
  }
  PTZZoomView->show();
  PTZZoomView->raise();
  zoomFocusLabel->setText(QString::fromStdString(ptzText("聚焦")));
  PTZButtonFocus->setChecked(true);
  setPaneControlStyle_(zq_live::kZQPtzStyleFocus);
  if (ZQLiveCollectionViewCell *cell = links_.selection->selectCell())
    cell->ptz().setPtzArrowHidden(true);
}

void ZQLivePtzPanel::onPTZAddZoomClickDown() {
  // One plus button serves both tools; the checked tool picks the command.
  if (PTZButtonZoom && PTZButtonZoom->isChecked())
    currentPtzCmd = zq_live::ZQPtzCommand::kZoomIn;
  else if (PTZButtonFocus && PTZButtonFocus->isChecked())
    currentPtzCmd = kPtzFocusPlus;
  ptzStartWithCmd(currentPtzCmd);
}

void ZQLivePtzPanel::onPTZCunBackZoomClickDown() {
  if (PTZButtonZoom && PTZButtonZoom->isChecked())
    currentPtzCmd = zq_live::ZQPtzCommand::kZoomOut;
  else if (PTZButtonFocus && PTZButtonFocus->isChecked())
    currentPtzCmd = kPtzFocusMinus;
  ptzStartWithCmd(currentPtzCmd);
}

void ZQLivePtzPanel::onPTZAddZoomClickUp() {
  // A press can be followed by several ends of the hold, or have been refused. Only a move that
  // really started gets a stop, and only one.
  if (!ptzMoveHeld_) return;
  // Focus plus stops with 0x0204 - 1 = 0x0203; zoom uses the general stop.
  ptzStopWithCmd(PTZButtonFocus && PTZButtonFocus->isChecked() ? kPtzFocusPlus - 1 : kStop);
}

void ZQLivePtzPanel::onPTZCunBackZoomClickUp() {
  if (!ptzMoveHeld_) return;
  // Focus minus stops with 0x0202 - 1 = 0x0201.
  ptzStopWithCmd(PTZButtonFocus && PTZButtonFocus->isChecked() ? kPtzFocusMinus - 1 : kStop);
}

// Reads the command last started rather than the checked buttons, because
// hideSuperPTZViewWithHidePTZCOontrol() may have unchecked them before it gets here.
void ZQLivePtzPanel::stopHeldPtzMove_() {
  if (!ptzMoveHeld_) return;
  // Focus stops one below its start; a zoom (or anything else) stops all.
  const bool focus = currentPtzCmd == kPtzFocusPlus || currentPtzCmd == kPtzFocusMinus;
  ptzStopWithCmd(focus ? currentPtzCmd - 1 : kStop);
}

// ------------------------------------------------------------ sending

bool ZQLivePtzPanel::ptzAllowedOn_(const Device &device) {
  // The user's own devices are not restricted. A null device passes too, but the senders here have
  // already ruled it out.
  if (!device || !device->isShareDevice()) return true;
  const auto share = device->shareDeviceInfo();
  // A shared device needs all three: a function share, its share details, and the steering
  // permission among them. Failing any of them the user sees a toast, so this is more than a
  // silent query.
  if (device->isFuncShareDevice() && share && share->shareInfoHasPermissType(kPtzSharePermission))
    return true;
  QMTKToast::showWithText(ptzText("用户无权限"));
  return false;
}

namespace {

// The first pane of the page (the steered one in PTZ mode) and its device.
bool ptzPaneOfPage(const std::shared_ptr<zq_live::ZQLiveModel> &model, zq_live::ZQPtzSend &send) {
  // Trust what is in send only when this returns true: the channel is filled in before the device
  // is looked up, and stays set when no device is found.
  if (!model) return false;
  const auto cells = model->getCurrentPageCellList();
  if (cells.empty() || !cells.front() || !cells.front()->channelInfo) return false;
  send.channel = cells.front()->channelInfo;
  send.device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(send.channel->deviceId());
  return send.device != nullptr;
}

}  // namespace

void ZQLivePtzPanel::ptzStartWithCmd(int32_t cmd) {
  // Recorded even if the send is refused below; ptzMoveHeld_ alone tells whether a move is
  // running.
  currentPtzCmd = cmd;
  zq_live::ZQPtzSend send;
  // The pane is looked up first, since the permission check needs the device it finds.
  if (!ptzPaneOfPage(host_->liveModel(), send) || !ptzAllowedOn_(send.device)) return;
  send.command = currentPtzCmd;
  // 0 marks the start of a move; ptzStopWithCmd() sends 1 for its end.
  send.optionTag = 0;
  send.speed = static_cast<int32_t>(ZQAppStorage::sharedInstance().readPTZRevolutions());
  // Set only once every check has passed, so the release after a refused start sends nothing.
  ptzMoveHeld_ = true;
  (ptzSender_ ? ptzSender_ : zq_live::sendPtzThroughFacades)(send);
}

void ZQLivePtzPanel::ptzStopWithCmd(int32_t cmd) {
  currentPtzCmd = cmd;
  // Whatever comes of it, the held move is over: a second release or the
  // panel closing sends nothing more.
  const bool held = ptzMoveHeld_;
  // Cleared before the pane lookup, so the hold is over even when the page has no pane left to
  // send to.
  ptzMoveHeld_ = false;
  zq_live::ZQPtzSend send;
  if (!ptzPaneOfPage(host_->liveModel(), send)) return;
  // A refused start has nothing to stop; a stop after a granted start goes
  // even when the share changed meanwhile.
  if (!held && !ptzAllowedOn_(send.device)) return;
  send.command = currentPtzCmd;
  send.optionTag = 1;
  send.speed = static_cast<int32_t>(ZQAppStorage::sharedInstance().readPTZRevolutions());
  (ptzSender_ ? ptzSender_ : zq_live::sendPtzThroughFacades)(send);
}

void ZQLivePtzPanel::onPTZControlErrorNotification(const platform::Notification &n) {
  const auto code = static_cast<int32_t>(n.userInfo.value("lastErrorCode").asInt());
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  const auto selected = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  const Device device = selected ? selected->deviceInfo() : nullptr;
  // These devices have their error texts looked up with 1 as the second argument, all others, and
  // no device at all, with 0.
  const bool sdk3OrPlatform =
      device && (device->DVRType() == 2 || device->sdkKind() == ZQDeviceKind::SDK3);
  const std::string message = app::ZQCodeManager::errorStringByCode(code, sdk3OrPlatform ? 1 : 0);
  // Shown before the model is checked, so the user learns of the error even without a pane to
  // write it on.
  QMTKToast::showWithText(message);
  if (!liveModel) return;
  ZQLiveCollectionViewCell *view = links_.selection->paneViewAt(liveModel->oldIndexPath.load());
  if (!view) return;
  // Stays empty when the channel has no details; the pane's label then ends in the bare dash.
  std::string name;
  if (selected && selected->channelInfo)
    if (auto detail = selected->channelInfo->channelDetailInfo()) name = detail->channelName();
  view->infoLabel->setText(QString::fromStdString(message + " - " + name));
}

// ------------------------------------------------------------ views

void ZQLivePtzPanel::creatPTZToolView() {
  // Parented to the screen's view, which deletes the tool bar and the buttons in it.
  PTZToolView = new QWidget(host_->panelParent());
  PTZToolView->setObjectName("PTZToolView");
  PTZButtonZoom = ptzToolButton(PTZToolView, "PTZButtonZoom");
  PTZButtonFocus = ptzToolButton(PTZToolView, "PTZButtonFocus");
  PTZButtonCtrl = ptzToolButton(PTZToolView, "PTZButtonCtrl");
  PTZButtonPreset = ptzToolButton(PTZToolView, "PTZButtonPreset");
  QObject::connect(PTZButtonZoom, &QPushButton::clicked, PTZToolView, [this] { onPTZZoomClick(); });
  QObject::connect(PTZButtonFocus, &QPushButton::clicked, PTZToolView,
                   [this] { onPTZFocusClick(); });
  QObject::connect(PTZButtonCtrl, &QPushButton::clicked, PTZToolView, [this] { onPTZCtrlClick(); });
  QObject::connect(PTZButtonPreset, &QPushButton::clicked, PTZToolView,
                   [this] { onPTZPresetClick(); });
  // Stays out of sight until showSuperPTZView().
  PTZToolView->hide();
  setPTZViewFrameWithIsPortrait(!state_.landscape());
}

void ZQLivePtzPanel::creatPTZZoomView() {
  PTZZoomView = new QWidget(host_->panelParent());
  PTZZoomView->setObjectName("PTZZoomView");
  PTZZoomView->resize(150, 50);  // before the corners, which clip to the size now
  zq_live_layout::setViewColor(PTZZoomView,
                               ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kShadeAlpha));
  zq_live_layout::setCornerRadius(PTZZoomView, 4);
  PTZZoomView->setProperty("borderColor", ZQKitStyle::colour(ZQKitPalette::kOutline));
  // The box's 150 points divide evenly: a margin of 16, a button of 29 up to 45, the label's 60 up
  // to 105, the second button up to 134, and 16 left over. Change one width and the other
  // positions must follow.
  auto makeButton = [this](const char *name, const char *image, int x) {
    auto *b = ptzToolButton(PTZZoomView, name);
    b->setGeometry(x, 10, 29, 29);
    zqLiveSetButtonImage(b, ZQControlState::Normal, image);
    // The same image for the pressed state, so the icon does not change under the finger.
    zqLiveSetButtonImage(b, ZQControlState::Highlighted, image);
    const QString normal = ZQKitStyle::hex(ZQKitPalette::kPtzButton);
    QColor selected = themeColorWithName("navigation.backgroundcolor.portrait");
    b->setStyleSheet(
        ZQKitStyle::sheet(
            "QPushButton { background-color: %1; border: 1px solid %3;"
            " border-radius: $smallRadius; } QPushButton:checked { background-color: %2; }")
            .arg(normal, selected.name(), ZQKitStyle::cover(51)));
    return b;
  };
  PTZAddButton = makeButton("PTZAddButton", "ptz_zoom-in", 16);
  PTZCutDownButton = makeButton("PTZCutDownButton", "ptz_zoom-out", 105);
  // A finger that slides off the button, or a hold the system cancels, must
  // still end the move it started; the buttons going with the screen after
  // the panel find it gone.
  const std::weak_ptr<int> life = life_;
  new ZQPtzHoldWatcher(
      PTZAddButton,
      [this, life] {
        if (life.lock()) onPTZAddZoomClickDown();
      },
      [this, life] {
        if (life.lock()) onPTZAddZoomClickUp();
      });
  new ZQPtzHoldWatcher(
      PTZCutDownButton,
      [this, life] {
        if (life.lock()) onPTZCunBackZoomClickDown();
      },
      [this, life] {
        if (life.lock()) onPTZCunBackZoomClickUp();
      });
  zoomFocusLabel = new QLabel(PTZZoomView);
  zoomFocusLabel->setObjectName("zoomFocusLabel");
  zoomFocusLabel->setGeometry(45, 0, 60, 50);
  zoomFocusLabel->setAlignment(Qt::AlignCenter);
  QFont font = zoomFocusLabel->font();
  font.setPixelSize(ZQKitPalette::kButtonSize);
  zoomFocusLabel->setFont(font);
  zqSetRole(zoomFocusLabel, "onDark");
  PTZZoomView->setAttribute(Qt::WA_StyledBackground);
  // The name selector keeps the border and background to the box itself; without it the label and
  // the buttons inside would take them too.
  PTZZoomView->setStyleSheet(
      ZQKitStyle::sheet("#PTZZoomView { background-color: %1; border: 1px solid $outline;"
                        " border-radius: $smallRadius; }")
          .arg(ZQKitStyle::cover(ZQKitPalette::kShadeAlpha)));
  PTZZoomView->hide();
  // Called again now that the box exists, because the earlier layout of the tool bar had no box to
  // place.
  setPTZViewFrameWithIsPortrait(!state_.landscape());
}

void ZQLivePtzPanel::setPtzViewsFrameWithIsPortrait(bool portrait) {
  // Either view may not have been made yet. The zoom box needs no line here, as it is placed along
  // with the tool bar.
  if (presetCoverView) setPreSetViewFrameWithIsPortrait(portrait);
  if (PTZToolView) setPTZViewFrameWithIsPortrait(portrait);
}

void ZQLivePtzPanel::setPTZViewFrameWithIsPortrait(bool portrait) {
  if (!PTZToolView) return;
  const zq_live::ZQLiveScreenProfile screen = zq_live_layout::profile();
  // Taken from the screen's profile and not from a widget's width, so portrait and landscape each
  // work from the same two numbers.
  const int S = static_cast<int>(screen.shortSide()), L = static_cast<int>(screen.longSide());
  const int b = static_cast<int>(screen.safeBottomInset(portrait));
  QPushButton *const buttons[4] = {PTZButtonZoom, PTZButtonFocus, PTZButtonCtrl, PTZButtonPreset};
  if (portrait) {
    // With a long side of 844 and a bottom inset of 34 the top is 844 - 79 - 57 - 34 = 674. The
    // bar ends at 753, leaving 57 points above the inset.
    PTZToolView->setGeometry(0, L - 79 - 57 - b, S, 79);
    zq_live_layout::setViewColor(PTZToolView, Qt::white);
    zq_live_layout::setCornerRadius(PTZToolView, 0);
  } else {
    // Above the pane's ▼, whose 28 points stand round 0.92 of its height,
    // rather than over it.
    const int arrowTop = static_cast<int>(0.92 * S) - 14;
    // The higher of two places wins. With a short side of 390 and an inset of 21, the screen's
    // edge allows 390 - 50 - 16 - 21 = 303. The arrow's top is 358 - 14 = 344, which allows 344 -
    // 8 - 50 = 286, so the bar stands at 286.
    PTZToolView->setGeometry((L - 400) / 2, std::min(S - 50 - 16 - b, arrowTop - 8 - 50), 400, 50);
    zq_live_layout::setViewColor(
        PTZToolView, ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kShadeAlpha));
    // Half the height of 50, which makes the ends round.
    zq_live_layout::setCornerRadius(PTZToolView, 25);
  }
  // In portrait the multiplication comes before the division, so rounding does not add up: a width
  // of 390 gives 0, 97, 195 and 292. In landscape the buttons start at 55, 135, 215 and 295, and
  // the last ends at 345, leaving 55 on the right as on the left.
  for (int i = 0; i < 4; ++i) {
    if (portrait)
      buttons[i]->setGeometry(S * i / 4, 0, S / 4, 79);
    else
      buttons[i]->setGeometry(55 + 80 * i, 0, 50, 50);
    const PtzToolLook &look = kPtzToolLooks[i];
    zqLiveSetButtonImage(buttons[i], ZQControlState::Normal,
                         portrait ? look.normalPortrait : look.normalLandscape);
    zqLiveSetButtonImage(buttons[i], ZQControlState::Selected,
                         portrait ? look.selectedPortrait : look.selectedLandscape, true);
  }
  // The box does not exist before the first zoom or focus press.
  if (!PTZZoomView) return;
  QRect box(0, 0, 150, 50);
  if (portrait) {
    const QRect panes = paneArea_();
    // Only the horizontal centre counts; the height given here is replaced by moveBottom().
    box.moveCenter(QPoint(host_->panelParent()->width() / 2, 0));
    // QRect's bottom is its last row, hence the extra 1. For panes from 100 with a height of 400
    // the bottom is 485, so the rows 486 to 499 make the gap of 14.
    box.moveBottom(panes.y() + panes.height() - 14 - 1);
  } else {
    box.moveCenter(QPoint(host_->panelParent()->width() / 2, 0));
    // Measured from the tool bar, which must have its new place by now. With the bar at 286 the
    // box's last row is 275, ten rows clear of it.
    box.moveBottom(PTZToolView->y() - 10 - 1);
  }
  PTZZoomView->setGeometry(box);
}

QRect ZQLivePtzPanel::paneArea_() const {
  // Without a pane area to go by, the whole parent view stands in for it.
  return links_.selection->paneArea().value_or(host_->panelParent()->rect());
}

void ZQLivePtzPanel::setTitle_(const std::string &text) {
  links_.views->titleLabel->setText(QString::fromStdString(text));
}
