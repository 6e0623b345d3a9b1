// The PTZ panel's presets: the sheet, the number picker, go-to, add and
// delete.
#include <QApplication>
#include <QLineEdit>
#include <QMargins>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_sdk_device.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_alert_text_field.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/live/screens/zq_live_ptz_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/live/screens/zq_ptz_presets_table_cell.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_ptz_presets.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"

using zq_live::ZQLivePtzPresets;

namespace {

// The title's 44, the table's 182 and the go-to button's 44 make up these 270 pixels. The screen's
// bottom inset is not in it; reloadRotationPtzPresetView adds that below.
constexpr int kPresetSheetHeight = 270;
constexpr int kPresetSlideMs = 300;
constexpr int kPresetNameLimit = 20;

std::string presetText(const char *key) { return platform::Localizer::localizedString(key); }
QString presetQText(const char *key) { return QString::fromStdString(presetText(key)); }

// The dimmed background: a tap that reaches it (controls keep theirs) is
// handed on with its place.
class ZQPtzPresetBackground : public QWidget {
 public:
  using QWidget::QWidget;
  // Called with the point in this widget's own coordinates, the same ones the sheet's geometry()
  // uses as its child, so the two compare directly. May be left empty; the tap is then just
  // swallowed.
  std::function<void(QPointF)> onTap;

 protected:
  // Accepting the press keeps it from passing on to the screen underneath, which a plain QWidget
  // would let happen.
  void mousePressEvent(QMouseEvent *event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent *event) override {
    event->accept();
    if (onTap) onTap(event->position());
  }
};

// With the table 182 high, four rows fit whole (176) and 6 pixels of a fifth show, so longer lists
// scroll.
constexpr int kPresetRowHeight = 44;

// The rows' and the picker's delegate, handing each call to the panel.
class ZQLivePtzDelegates : public ZQPTZPresetViewDelegate,
                           public ZQPtzPresetsTableViewCellDelegate {
 public:
  // A plain pointer back to the panel: the panel holds this object through ptzDelegates_, so it is
  // made by the panel and released with it.
  explicit ZQLivePtzDelegates(ZQLivePtzPanel *panel) : panel_(panel) {}
  void getPresetWithNumber(int64_t number) override { panel_->getPresetWithNumber(number); }
  void ptzCancelBtnClicked() override { panel_->ptzCancelBtnClicked(); }
  void ptzPresetsButtonWithBean(const ZQChannelPTZInfo &p) override {
    panel_->ptzPresetsButtonWithBean(p);
  }
  void deletePtzPresetsWithBean(const ZQChannelPTZInfo &p) override {
    panel_->deletePtzPresetsWithBean(p);
  }

 private:
  ZQLivePtzPanel *panel_;
};

// Makes the shared delegate on first use and returns the same object afterwards, so the rows and
// the picker talk to one instance. The slot keeps ownership. The downcast relies on the slot
// holding nothing but what this function put there.
ZQLivePtzDelegates *presetDelegates(std::shared_ptr<ZQPTZPresetViewDelegate> &slot,
                                    ZQLivePtzPanel *panel) {
  if (!slot) slot = std::make_shared<ZQLivePtzDelegates>(panel);
  return static_cast<ZQLivePtzDelegates *>(slot.get());
}

// The HUD over a call that blocks the main thread: shown, and drawn before
// the call starts.
void presetHudUp() {
  QMTKProgressHUD::showLoading();
  // Running the event loop once lets the HUD paint before the caller blocks. User input is held
  // back for later, so a second tap cannot start another move from inside this call; other pending
  // events do run here, and callers must allow for that.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

// ------------------------------------------------------------ loading

void ZQLivePtzPanel::onPTZPresetClick() {
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  const auto selected = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  if (!selected || !ptzAllowedOn_(selected->deviceInfo())) return;
  // True is the state that shows the go-to button, false the one that hides it. Setting it here
  // makes each opening start in go-to mode, whatever mode the sheet was left in.
  isPTZEdit = true;
  switchEditStatus();
  QMTKProgressHUD::showLoading();
  // Emptied before the load starts, so the previous channel's presets are not taken for this one's
  // while the answer is awaited.
  ptzPersetDevList.clear();
  std::weak_ptr<zq_live::ZQLiveModel> model = liveModel;
  // The load runs off the main thread. The job holds the model and the life token weakly, so it
  // keeps neither the model nor the panel alive, and it does not use the panel pointer itself; it
  // only passes it on to the main queue.
  platform::DispatchQueue::global()->async([this, model, life = std::weak_ptr<int>(life_)] {
    std::vector<ZQChannelPTZInfo> list;
    bool ok = false;
    // If the model is gone by now, ok stays false and the answer is handled like a failed read.
    if (auto m = model.lock()) ok = ZQLivePtzPresets::loadPtzPersetsList(*m, list);
    platform::mainQueue()->async([this, life, ok, list = std::move(list)]() mutable {
      // Must come before any member is touched: the panel may have been destroyed while the list
      // was loading, and then this pointer dangles.
      if (!life.lock()) return;
      ptzPersetDevList = std::move(list);
      // Three outcomes: a list with entries opens the sheet; a successful read with no entries
      // shows a toast and leaves the views as they are; a failed read opens the number picker,
      // where a preset can still be called by number.
      if (ok && !ptzPersetDevList.empty()) {
        QMTKProgressHUD::dismiss();
        hideAllPTZView();
        AllPTZButtonGrayed();
        showPtzPresetView();
      } else if (ok) {
        QMTKProgressHUD::dismiss();
        QMTKToast::showWithText(presetText("当前无预置位"));
      } else {
        // The picker is built on the first failed read and reused after that.
        if (!presetCoverView) creatPresetView();
        hideAllPTZView();
        AllPTZButtonGrayed();
        presetCoverView->show();
        presetCoverView->raise();
        PTZButtonPreset->setChecked(true);
        setPaneControlStyle_(zq_live::kZQPtzStylePresets);
        // There may be no selected cell on screen; the panel's style is set all the same and there
        // are just no arrows to hide.
        if (ZQLiveCollectionViewCell *cell = links_.selection->selectCell())
          cell->ptz().setPtzArrowHidden(true);
        QMTKProgressHUD::dismiss();
      }
    });
  });
}

// ------------------------------------------------------------ the sheet

void ZQLivePtzPanel::showPtzPresetView() {
  // Loading comes first: showPtzView animates ptzPresetView, which does not exist until the sheet
  // has been built once.
  loadPtzPresetView();
  showPtzView();
}

void ZQLivePtzPanel::loadPtzPresetView() {
  // The sheet is built once and then only hidden and shown. On later openings its mode is already
  // right, because onPTZPresetClick called switchEditStatus on the existing views.
  if (ptzPresetBgView) {
    ptzPresetBgView->show();
    return;
  }
  QWidget *screenView = host_->panelParent();
  auto *background = new ZQPtzPresetBackground(screenView);
  background->setObjectName("ptzPresetBgView");
  zq_live_layout::setViewColor(background,
                               ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDimAlpha));
  // Every tap that reaches the background is reported, including one on a part of the sheet that
  // does not handle it, so removePtzPresetViewAction decides by position.
  background->onTap = [this](QPointF p) { removePtzPresetViewAction(p); };
  ptzPresetBgView = background;
  ptzPresetView = new QWidget(background);
  ptzPresetView->setObjectName("ptzPresetView");
  zq_live_layout::setViewColor(ptzPresetView, Qt::white);
  ptzPresetTitleView = new QWidget(ptzPresetView);
  auto *title = new QLabel(presetQText("预置位管理"), ptzPresetTitleView);
  title->setObjectName("ptzPresetTitleLabel");
  title->setAlignment(Qt::AlignCenter);
  QFont bold = title->font();
  bold.setPixelSize(ZQKitPalette::kButtonSize);
  bold.setBold(true);
  title->setFont(bold);
  zqSetRole(title, "black");
  ptzEditButton = new QPushButton(ptzPresetTitleView);
  ptzEditButton->setObjectName("ptzEditButton");
  ptzEditButton->setFlat(true);
  ptzEditButton->setFocusPolicy(Qt::NoFocus);
  // The background is the connection's context, so the connection ends when the background is
  // destroyed.
  QObject::connect(ptzEditButton, &QPushButton::clicked, background,
                   [this] { onEditPTZPresetAction(); });
  ptzPresetViewSeparte = new QLabel(ptzPresetView);
  surePtzPresetSeparte = new QLabel(ptzPresetView);
  for (QLabel *line : {ptzPresetViewSeparte, surePtzPresetSeparte})
    zq_live_layout::setViewColor(line, ZQKitStyle::colour(ZQKitPalette::kLineLight));
  ptzPresetTableView = new platform::ui::TableView(ptzPresetView);
  ptzPresetTableView->setObjectName("ptzPresetTableView");
  ptzPresetTableView->registerCell(ZQPtzPresetsTableCell::kReuseIdentifier,
                                   [] { return new ZQPtzPresetsTableCell; });
  ptzPresetTableView->setTableFooterView(new QWidget);
  ptzPresetTableView->setDataSource(this);
  ptzPresetTableView->setDelegate(this);
  surePtzButton = new QPushButton(presetQText("转到预置位"), ptzPresetView);
  surePtzButton->setObjectName("surePtzButton");
  surePtzButton->setFont(bold);
  surePtzButton->setFocusPolicy(Qt::NoFocus);
  surePtzButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: %1; border: none; background: transparent; }"
                        " QPushButton:pressed { background-color: $groundSoft; }")
          .arg(themeColorWithName("navigation.backgroundcolor.portrait").name()));
  QObject::connect(surePtzButton, &QPushButton::clicked, background,
                   [this] { ptzPresetSureAction(); });
  // The title is as wide as the sheet first was, less the mode button's room.
  const QSize screen = screenView->size();
  title->setGeometry(26, 0, std::max(0, screen.width() - 52), 44);
  // On the first opening the call from onPTZPresetClick returned early, as no button existed yet,
  // so the mode is applied here. It has to follow the creation of surePtzButton and the table,
  // which switchEditStatus uses after checking ptzEditButton alone.
  switchEditStatus();
  background->show();
}

void ZQLivePtzPanel::showPtzView() {
  // Nothing is chosen when the sheet opens, so the go-to button pressed straight away sends
  // nothing and just closes the sheet.
  for (ZQChannelPTZInfo &preset : ptzPersetDevList) preset.isSelectPTZcell = false;
  reloadRotationPtzPresetView();
  // Read after the layout above, which has put the sheet at its resting place. With a parent 844
  // high and a bottom inset of 34, the sheet grows from y 844, height 0, to y 540, height 304.
  const QRect end = ptzPresetView->geometry();
  auto *slide = new QPropertyAnimation(ptzPresetView, "geometry", ptzPresetView);
  slide->setDuration(platform::ui::Animations::duration(kPresetSlideMs));
  slide->setStartValue(QRect(end.x(), host_->panelParent()->height(), end.width(), 0));
  slide->setEndValue(end);
  // The end frame was fixed when the slide began. If the screen turned meanwhile, the animation
  // would finish on the old frame, so the layout is worked out again at the end.
  QObject::connect(slide, &QPropertyAnimation::finished, ptzPresetView,
                   [this] { reloadRotationPtzPresetView(); });
  platform::ui::Animations::start(slide);
}

void ZQLivePtzPanel::dismissPtzPresetView() {
  if (!ptzPresetView) return;
  // Starts from the frame the sheet has now, not from its resting place, so there is no jump. It
  // ends with no height at the bottom edge; the next showPtzView lays it out anew.
  const QRect from = ptzPresetView->geometry();
  auto *slide = new QPropertyAnimation(ptzPresetView, "geometry", ptzPresetView);
  slide->setDuration(platform::ui::Animations::duration(kPresetSlideMs));
  slide->setStartValue(from);
  slide->setEndValue(QRect(from.x(), host_->panelParent()->height(), from.width(), 0));
  // The dimmed background stays up until the slide is over; hiding it sooner would take the sheet,
  // its child, away with it.
  QObject::connect(slide, &QPropertyAnimation::finished, ptzPresetView, [this] {
    if (ptzPresetBgView) ptzPresetBgView->hide();
  });
  platform::ui::Animations::start(slide);
}

void ZQLivePtzPanel::removePtzPresetViewAction(QPointF pointInBackground) {
  // An unhandled tap on the sheet, such as one on its title, travels up to the background as well.
  // The test keeps it from closing the sheet.
  if (ptzPresetView && !ptzPresetView->geometry().contains(pointInBackground.toPoint()))
    dismissPtzPresetView();
}

void ZQLivePtzPanel::reloadRotationPtzPresetView() {
  // Also called on rotation, when the sheet may never have been opened; there is then nothing to
  // lay out.
  if (!ptzPresetBgView) return;
  const bool portrait = !state_.landscape();
  const zq_live::ZQLiveScreenProfile screen = zq_live_layout::profile();
  const int W = host_->panelParent()->width(), H = host_->panelParent()->height();
  const int b = static_cast<int>(screen.safeBottomInset(portrait));
  // Only a notched screen held sideways gets side margins. At a width of 844 the sheet starts at x
  // 44 and is 844 - 88 = 756 wide, which leaves 44 on the right too.
  const bool sideInset = !portrait && screen.isNotched();
  const int x = sideInset ? 44 : 0;
  const int w = sideInset ? W - 88 : W;
  ptzPresetBgView->setGeometry(0, 0, W, H);
  // The sheet is taller by the inset b, so its white reaches the bottom edge while the controls,
  // placed from the top down, stay above the inset.
  ptzPresetView->setGeometry(x, H - kPresetSheetHeight - b, w, kPresetSheetHeight + b);
  ptzPresetTitleView->setGeometry(0, 0, w, 44);
  ptzEditButton->setGeometry(w - 52, 0, 44, 44);
  ptzPresetViewSeparte->setGeometry(0, 43, w, 1);
  ptzPresetTableView->setGeometry(0, 44, w, 182);
  // 223.5 and 1.5 points: the line takes the pixel rows they cover.
  surePtzPresetSeparte->setGeometry(0, 223, w, 2);
  surePtzButton->setGeometry(0, 225, w, 44);
  // Puts the sheet above sibling views that were created or raised since it was last laid out.
  ptzPresetBgView->raise();
  ptzPresetTableView->reloadData();
}

void ZQLivePtzPanel::onEditPTZPresetAction() {
  // The marks live in ptzPersetDevList, not in the cells, so a chosen preset stays chosen across a
  // change of mode.
  isPTZEdit = !isPTZEdit;
  switchEditStatus();
}

void ZQLivePtzPanel::switchEditStatus() {
  // Called before the sheet's first opening too; only isPTZEdit has an effect then, and
  // loadPtzPresetView applies it later.
  if (!ptzEditButton) return;
  const char *image = isPTZEdit ? "ptz_edit" : "basic_checkbox_checked";
  for (ZQControlState state :
       {ZQControlState::Normal, ZQControlState::Selected, ZQControlState::Highlighted})
    zqLiveSetButtonImage(ptzEditButton, state, image, true);
  surePtzButton->setHidden(!isPTZEdit);
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  const auto selected = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  const Device device = selected ? selected->deviceInfo() : nullptr;
  // A platform's presets cannot be deleted from here.
  ptzEditButton->setHidden(device && device->DVRType() == 2);
  // Each row receives the mode when its cell is filled, so the rows change over only through a
  // reload.
  ptzPresetTableView->reloadData();
}

// ------------------------------------------------------------ rows

int ZQLivePtzPanel::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(ptzPersetDevList.size());
}

int ZQLivePtzPanel::heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) {
  return kPresetRowHeight;
}

platform::ui::TableViewCell *ZQLivePtzPanel::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  const int row = indexPath.row;
  // The list can shrink without an immediate reload, as when onPTZPresetClick clears it, so a row
  // the table still remembers may no longer exist.
  if (row < 0 || row >= static_cast<int>(ptzPersetDevList.size())) return nullptr;
  auto *cell = static_cast<ZQPtzPresetsTableCell *>(
      table->dequeueReusableCell(ZQPtzPresetsTableCell::kReuseIdentifier));
  if (!cell) return nullptr;
  // The row's separator and margins reach the table's edges.
  cell->setSeparatorInset(QMargins());
  cell->setLayoutMargins(QMargins());
  const ZQChannelPTZInfo &preset = ptzPersetDevList[static_cast<size_t>(row)];
  ZQLivePtzDelegates *delegates = presetDelegates(ptzDelegates_, this);
  cell->delegate = delegates;
  // Cells are reused, so everything a row shows is set again here: its preset, mark, number, name
  // and mode. A value left out would carry over from the row the cell served before.
  cell->setPtzInfoBean(preset);
  cell->ptzPersetButton()->setChecked(preset.isSelectPTZcell);
  cell->ptzPersetID()->setText(QString::number(preset.ID));
  cell->ptzPersetName()->setText(QString::fromStdString(preset.ptzName));
  cell->setCellWithDelegate(delegates, isPTZEdit);
  return cell;
}

void ZQLivePtzPanel::ptzPresetsButtonWithBean(const ZQChannelPTZInfo &chosen) {
  // Choosing one preset clears the others: with 1, 2 and 5 listed and 2 marked, choosing 5 leaves
  // only 5 marked. It is not a toggle; choosing the marked one again keeps it marked.
  for (ZQChannelPTZInfo &preset : ptzPersetDevList) preset.isSelectPTZcell = preset.ID == chosen.ID;
  if (ptzPresetTableView) ptzPresetTableView->reloadData();
}

// ------------------------------------------------------------ going there

void ZQLivePtzPanel::ptzPresetSureAction() {
  // The numbers are copied out first because getPresetWithNumber runs pending events through
  // presetHudUp, and those could change the list while it is being walked.
  std::vector<int32_t> chosen;
  for (const ZQChannelPTZInfo &preset : ptzPersetDevList)
    if (preset.isSelectPTZcell) chosen.push_back(preset.ID);
  for (int32_t id : chosen) getPresetWithNumber(id);
  dismissPtzPresetView();
}

// Both the sheet's go-to button and the picker end up here. The PTZ views are closed and the pane
// is put back to the direction style before any check, so that happens even when no move is sent.
void ZQLivePtzPanel::getPresetWithNumber(int64_t number) {
  hideAllPTZView();
  AllPTZButtonGrayed();
  setPaneControlStyle_(zq_live::kZQPtzStyleDirection);
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  const auto selected = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  if (!selected || !selected->channelInfo) return;
  const auto channel = selected->channelInfo;
  // The device is looked up by the channel's device id. All the early returns come before the HUD
  // goes up, so none of them leaves it on screen.
  const Device device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
  if (!device || !ptzAllowedOn_(device)) return;
  // The picker's delegate passes 64 bits and the device calls take 32, so the number has to fit an
  // int32_t.
  const auto index = static_cast<int32_t>(number);
  presetHudUp();
  // The platform test has to come first: a device of type 2 goes through the platform login
  // whatever its sdkKind. The remaining devices are then split by SDK kind.
  if (device->DVRType() == 2)
    ZQTalvexSDK::ptzPreset(ZQTalvexSDK::Login::Platform, channel, device, index);
  else if (device->sdkKind() == ZQDeviceKind::SDK3)
    ZQTalvexSDK::ptzPresetSDK3(channel, device, index);
  else
    ZQSDK::ptzPreset(channel, device, index);
  QMTKProgressHUD::dismiss();
}

// Leaves the panel as getPresetWithNumber does, but sends no move.
void ZQLivePtzPanel::ptzCancelBtnClicked() {
  hideAllPTZView();
  AllPTZButtonGrayed();
  setPaneControlStyle_(zq_live::kZQPtzStyleDirection);
}

// ------------------------------------------------------------ the picker

void ZQLivePtzPanel::creatPresetView() {
  presetCoverView = new QWidget(host_->panelParent());
  presetCoverView->setObjectName("presetCoverView");
  zq_live_layout::setViewColor(presetCoverView,
                               ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDimAlpha));
  presetView = ZQPTZPresetView::instanceView(presetCoverView);
  presetView->resize(250, 245);
  zq_live_layout::setCornerRadius(presetView, 6);
  // The same delegate object the rows use, made here if the sheet has never been opened.
  presetView->delegate = presetDelegates(ptzDelegates_, this);
  // Built hidden; onPTZPresetClick shows it. The layout call below checks the cover only, so
  // presetView must exist before it.
  presetCoverView->hide();
  setPreSetViewFrameWithIsPortrait(!state_.landscape());
}

void ZQLivePtzPanel::setPreSetViewFrameWithIsPortrait(bool portrait) {
  if (!presetCoverView) return;
  const zq_live::ZQLiveScreenProfile screen = zq_live_layout::profile();
  // The size comes from the screen's sides and the wanted orientation, not from the parent widget,
  // so it does not matter whether the parent has been resized yet during a turn.
  const int S = static_cast<int>(screen.shortSide()), L = static_cast<int>(screen.longSide());
  presetCoverView->setGeometry(portrait ? QRect(0, 0, S, L) : QRect(0, 0, L, S));
  QRect picker(0, 0, 250, 245);
  // Centred, then lifted by 20. For sides 390 and 844 in portrait the cover's centre is (194,
  // 421), the picker's becomes (194, 401), and its top left corner lands at (70, 279).
  picker.moveCenter(presetCoverView->rect().center() - QPoint(0, 20));
  presetView->setGeometry(picker);
}

// ------------------------------------------------------------ delete

void ZQLivePtzPanel::deletePtzPresetsWithBean(const ZQChannelPTZInfo &preset) {
  // Kept as a copy, since the row's entry may be replaced while the question is open.
  // deletePTZInfo reads it once the user confirms.
  channelPTZInfo = preset;
  deletePTZAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), presetQText("确认删除？"), 0, host_->panelParent(), presetQText("取消"), [] {},
      presetQText("删除"),
      [this, life = std::weak_ptr<int>(life_)] {
        if (life.lock()) deletePTZInfo();
      },
      ZQCustomAlertView::Action::Destroys);
}

void ZQLivePtzPanel::deletePTZInfo() {
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  // The selection and the share's permission are checked when the user confirms, as either may
  // have changed while the question was open.
  const auto selected = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  if (!selected || !ptzAllowedOn_(selected->deviceInfo())) return;
  QMTKProgressHUD::showLoading();
  std::weak_ptr<zq_live::ZQLiveModel> model = liveModel;
  // The job gets its own copy: channelPTZInfo belongs to the main thread and another delete
  // question may overwrite it meanwhile.
  const ZQChannelPTZInfo preset = channelPTZInfo;
  platform::DispatchQueue::global()->async([this, model, preset, life = std::weak_ptr<int>(life_)] {
    bool ok = false;
    if (auto m = model.lock()) ok = ZQLivePtzPresets::deletePtzPerset(*m, preset);
    platform::mainQueue()->async([this, life, ok, preset] {
      if (!life.lock()) return;
      QMTKProgressHUD::dismiss();
      const std::vector<std::string> values = {std::to_string(preset.ID), preset.ptzName};
      if (ok) {
        // Removed by number rather than by row, because the list may have been reloaded while the
        // device was answering. After a failure the list is left as it was.
        ptzPersetDevList.erase(
            std::remove_if(ptzPersetDevList.begin(), ptzPersetDevList.end(),
                           [&](const ZQChannelPTZInfo &p) { return p.ID == preset.ID; }),
            ptzPersetDevList.end());
        if (ptzPresetTableView) ptzPresetTableView->reloadData();
      }
      // The name fills a place; it is never read as a format.
      QMTKToast::showErrorWithText(ZQLivePtzPresets::fillPercents(
          presetText(ok ? "预置位: % %删除成功" : "预置位: % %删除失败"), values));
    });
  });
}

// ------------------------------------------------------------ add

void ZQLivePtzPanel::onPTZCtrlClick() {
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  const auto selected = liveModel ? liveModel->selectLiveCell() : nullptr;
  const Device device = selected ? selected->deviceInfo() : nullptr;
  if (!device || !ptzAllowedOn_(device)) return;
  std::weak_ptr<zq_live::ZQLiveModel> model = liveModel;
  // Takes the model alone and not the panel, so the work can finish after the panel has gone and
  // needs no life token. If the model is gone, nothing is added.
  auto addInBackground = [model](std::optional<std::string> name) {
    QMTKProgressHUD::showLoading();
    platform::DispatchQueue::global()->async([model, name] {
      if (auto m = model.lock()) ZQLivePtzPresets::addPtzPersetCtrl(*m, name);
    });
  };
  switch (device->DVRType()) {
    case 2: QMTKToast::showWithText(presetText("VMS暂不支持预置位添加")); return;
    // This type is added without asking for a name; the empty optional tells addPtzPersetCtrl that
    // none was given.
    case 1: addInBackground(std::nullopt); return;
    case 0: break;
    default: return;
  }
  // The kit's alert with the name's field; either button closes it.
  auto *dialog = new ZQAlertController(QMessageBox::NoIcon, QString(), presetQText("添加预置位"),
                                       QMessageBox::NoButton, host_->panelParent());
  dialog->setObjectName("PTZCtrlAlert");
  // Closing deletes the dialog, and the QPointers PTZCtrlAlert and PTZCtrlNameTextField then turn
  // null by themselves.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  PTZCtrlNameTextField = zqAddAlertTextField(dialog, presetQText("请输入预置位名称"));
  ZQInputLimit::limitTextField(PTZCtrlNameTextField, kPresetNameLimit);
  QPushButton *cancel = dialog->addButton(presetQText("取消"), QMessageBox::RejectRole);
  cancel->setObjectName("cancel");
  QPushButton *confirm = dialog->addButton(presetQText("确认"), QMessageBox::AcceptRole);
  confirm->setObjectName("confirm");
  QObject::connect(confirm, &QPushButton::clicked, dialog, [this, addInBackground] {
    // A field that no longer exists counts as an empty name and is turned away below.
    const std::string name = PTZCtrlNameTextField ? PTZCtrlNameTextField->text().toStdString() : "";
    // Trimming serves this test only: a name of spaces is refused, while one with spaces around it
    // goes on as typed.
    if (QString::fromStdString(name).trimmed().isEmpty()) {
      QMTKToast::showErrorWithText(presetText("请输入预置位名称"));
    } else if (ZQStringExt::isContrainPTZName(name)) {
      QMTKToast::showErrorWithText(presetText("预置位名称限制提示语"));
    } else {
      addInBackground(name);
    }
  });
  PTZCtrlAlert = dialog;
  // Returns at once; the answer arrives later through the confirm button's connection.
  dialog->show();
}
