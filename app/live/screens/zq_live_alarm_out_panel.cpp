/*
 * A press of the alarm button runs through a chain of checks that can each end it, and only then
 * is the device asked for its outputs. The answer comes in a callback that refills chlAlarmOutList
 * and builds the sheet, whose table reads the list back through the data source methods. A
 * switched row travels from the cell through the row delegate to the live model. Closing slides
 * the sheet out and deletes the background with its child views, which clears the QPointers, so a
 * null alarmOutBgView means no sheet is up. The list outlives the sheet until another answer
 * replaces it.
 */
#include "app/live/screens/zq_live_alarm_out_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"

#include <QMargins>
#include <QPropertyAnimation>

#include "app/alarm/screens/zq_alarm_pictures.h"
#include "app/alarm/zq_alarm_out_model.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/animations.h"

using platform::Localizer;
using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;

namespace {

// Height without the bottom inset: 45 for the title, 180 for the table and 45 for the close
// button. The fixed offsets 223 and 225 in layoutAlarmOutView_ rest on this sum, so they have to
// change together.
constexpr int kAlarmPanelHeight = 270;
// The table is 180 high, so four rows (176) fit whole and a fifth output starts in the last 4.
constexpr int kAlarmPanelRowHeight = 44;
// A share that does not grant the alarm outputs keeps them from a shared
// device.
constexpr std::size_t kAlarmOutSharePermission = 3;

// Hands a row's switch on to the panel, which is not a cell delegate itself. The panel owns this
// object through rowDelegate_, so the raw pointer back stays valid.
class AlarmOutRowDelegate : public ZQAlarmOutTableViewCellDelegate {
 public:
  explicit AlarmOutRowDelegate(ZQLiveAlarmOutPanel *panel) : panel_(panel) {}
  bool alarmOutButtonWithBean(const std::shared_ptr<ZQAlarmOutBean> &bean) override {
    return panel_->alarmOutButtonWithBean(bean);
  }

 private:
  ZQLiveAlarmOutPanel *panel_;
};

struct AlarmPanelInsets {
  int side = 0, bottom = 0;
};
// Reads the state on every call, so a layout after rotation gets the new insets. The casts drop
// fractions: 20.5 becomes 20.
AlarmPanelInsets alarmPanelInsets(const zq_live::ZQLiveScreenState &state) {
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  const bool land = state.landscape();
  return {static_cast<int>(land ? p.landscapeSideInset() : 0),
          static_cast<int>(p.safeBottomInset(!land))};
}

// True means refuse. An own device passes at once; a shared one passes only if it is a function
// share whose share info is present and lists the permission, so missing share info counts as a
// refusal.
bool alarmShareRefuses(const ZQDeviceInfoBean &device) {
  if (!device.isShareDevice()) return false;
  if (!device.isFuncShareDevice()) return true;
  auto share = device.shareDeviceInfo();
  return !share || !share->shareInfoHasPermissType(kAlarmOutSharePermission);
}

QFont alarmPanelBoldFont() {
  QFont font;
  font.setPixelSize(ZQKitPalette::kButtonSize);
  font.setBold(true);
  return font;
}

}  // namespace

// Builds no views; they are made when outputs arrive. The state and the links are kept by
// reference and must outlive the panel.
ZQLiveAlarmOutPanel::ZQLiveAlarmOutPanel(std::unique_ptr<Host> host,
                                         zq_live::ZQLiveScreenState &state,
                                         const ZQLivePanelLinks &links)
    : host_(std::move(host)), state_(state), links_(links) {}

ZQLiveAlarmOutPanel::~ZQLiveAlarmOutPanel() {
  // The sheet's table may outlive the panel by a moment as the screen's
  // children go; it asks nothing of a panel that is gone.
  if (alarmOutTableView) {
    alarmOutTableView->setDataSource(nullptr);
    alarmOutTableView->setDelegate(nullptr);
  }
}

void ZQLiveAlarmOutPanel::onAlarmOutButtonClick() {
  ZQUmengAnalysisTool::uploadEventWithAttribute(platform::Value(), "um_jqview_live_alarmOutPut");
  // The check for an empty selection applies only while the button is off; with it on, the press
  // goes straight to the checks below.
  if (!alarmOutButtonOn_() && links_.selection->checkSelectCellEmpty()) return;
  zq_live::ZQLiveModel *model = host_->liveModel();
  const auto cell = model ? model->getSelectLiveCell() : nullptr;
  // Cell and channel may still be null here. The reach check then gets an empty id, and a missing
  // channel leads to a null device, which is refused further down.
  const auto channel = cell ? cell->channelInfo : nullptr;
  ZQDeviceInfoManager &devices = ZQDeviceInfoManager::sharedInstance();
  // A device added by its address answers over a LAN without a gateway.
  if (!devices.canReach(channel ? channel->deviceId() : std::string())) {
    QMTKToast::showWithText("当前网络不可用");
    return;
  }
  // A missing model is answered like a demo pane, and the test has to come first because the model
  // is dereferenced next.
  if (!model || model->selectLiveCellIsDemo()) {
    QMTKToast::showWithText("用户无权限");
    return;
  }
  const Device device = channel ? devices.deviceInfoByDeviceId(channel->deviceId()) : nullptr;
  // A device that was not found passes this test, so that the next one can refuse it with the
  // message about being online.
  if (device && device->DVRType() == 2) {
    QMTKToast::showWithText("设备不支持");
    return;
  }
  // Past this point device and channel are both non-null, since the device is looked up only
  // through a channel.
  if (!device || !device->isDeviceSDKLoggedIn()) {
    QMTKToast::showWithText("请确认设备是否正常在线");
    return;
  }
  if (alarmShareRefuses(*device)) {
    QMTKToast::showWithText("用户无权限");
    return;
  }
  // Only the query's callback takes this loading sign down, so a query put into alarmOutQuery_
  // must call its handler on failure too.
  QMTKProgressHUD::showLoading();
  zqLetMainLoopDraw();
  const std::weak_ptr<int> life = life_;
  // Taken at the press, so the answer is filtered for the pane that was selected then, even if the
  // selection moves while the device is answering.
  const int32_t channelIndex = channel->channelDetailInfo()->channelIndex();
  // Filled on first use only, so a query set beforehand is kept.
  if (!alarmOutQuery_)
    alarmOutQuery_ = [](const Device &d, ZQDeviceInfoManager::AlarmOutHandler handler) {
      ZQDeviceInfoManager::sharedInstance().queryAlarmOutConfigWithDeviceInfo(d,
                                                                              std::move(handler));
    };
  alarmOutQuery_(device, [this, life, device, channelIndex](std::optional<Outputs> list) {
    // Dismissed before the return below, or a failed query or a destroyed panel would leave the
    // loading sign up.
    QMTKProgressHUD::dismiss();
    // No list leaves the old list and any open sheet as they are. An empty list goes on and opens
    // the sheet with the label that there are no outputs.
    if (!list || life.expired()) return;
    auto share = device->shareDeviceInfo();
    const bool channelShare = device->isShareDevice() && share &&
                              share->deviceShareType == ZQAlarmOutModel::kChannelShareType;
    chlAlarmOutList.clear();
    const bool whole = device->isACSDevice() || device->DVRType() == 0;
    const bool sdk3 = device->sdkKind() == ZQDeviceKind::SDK3;
    // Each output gets a shared copy of its own, because the answer's list ends with this callback
    // while the rows still need their beans.
    for (const ZQAlarmOutBean &out :
         ZQAlarmOutModel::paneOutputs(*list, whole, sdk3, channelShare, channelIndex))
      chlAlarmOutList.push_back(std::make_shared<ZQAlarmOutBean>(out));
    loadAlarmOutView();
    // Observers refresh on this; ZQLiveBarStatePanel answers PaneTools with updateBarStatus.
    state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
  });
}

// A null bean or a missing model gives false as well, without reaching the device.
bool ZQLiveAlarmOutPanel::alarmOutButtonWithBean(const std::shared_ptr<ZQAlarmOutBean> &bean) {
  zq_live::ZQLiveModel *model = host_->liveModel();
  return bean && model && model->setAlarmOutWithAlarmBean(*bean);
}

// Builds the whole sheet anew for every answer. A sheet still up is deleted with its children, and
// the QPointers are pointed at the new views.
void ZQLiveAlarmOutPanel::loadAlarmOutView() {
  QWidget *screen = host_->panelParent();
  if (alarmOutBgView) alarmOutBgView->deleteLater();
  alarmOutTableView = nullptr;
  alarmOutBgView = new QWidget(screen);
  alarmOutBgView->setObjectName("alarmOutBgView");
  zq_live_layout::setViewColor(alarmOutBgView,
                               ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDimAlpha));
  host_->addPanelTapRecognizer(alarmOutBgView, [this](QPoint at) { removeAlarmOutViewAction(at); });

  alarmOutView = new QWidget(alarmOutBgView);
  alarmOutView->setObjectName("alarmOutView");
  zq_live_layout::setViewColor(alarmOutView, Qt::white);

  alarmOutTitleLabel =
      new QLabel(QString::fromStdString(Localizer::localizedString("告警输出")), alarmOutView);
  alarmOutTitleLabel->setWordWrap(true);
  alarmOutTitleLabel->setAlignment(Qt::AlignCenter);
  alarmOutTitleLabel->setFont(alarmPanelBoldFont());
  imageViewSeparte = new QLabel(alarmOutView);

  // Made once and kept across openings, since the cells are given a plain pointer to it.
  if (!rowDelegate_) rowDelegate_ = std::make_unique<AlarmOutRowDelegate>(this);
  alarmOutTableView = new TableView(alarmOutView);
  alarmOutTableView->setObjectName("alarmOutTableView");
  alarmOutTableView->setFrameShape(QFrame::NoFrame);
  alarmOutTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  alarmOutTableView->setTableFooterView(new QWidget);
  alarmOutTableView->registerCell("alarmOutCellIdentifier",
                                  [] { return new ZQAlarmOutTableViewCell; });
  alarmOutTableView->setDataSource(this);
  alarmOutTableView->setDelegate(this);
  noAlarmOutLabel = new QLabel(localizedText("暂无告警输出"), alarmOutView);
  noAlarmOutLabel->setObjectName("noAlarmOutLabel");
  noAlarmOutLabel->setAlignment(Qt::AlignCenter);
  noAlarmOutLabel->setWordWrap(true);
  noAlarmOutLabel->setStyleSheet(ZQKitStyle::sheet(
      "QLabel { color: $greyText; font-size: $bodySize; background: transparent; }"));
  noAlarmOutLabel->setVisible(chlAlarmOutList.empty());
  cancelSeparte = new QLabel(alarmOutView);

  cancelButton =
      new QPushButton(QString::fromStdString(Localizer::localizedString("关闭")), alarmOutView);
  cancelButton->setObjectName("alarmOutCancelButton");
  cancelButton->setFont(alarmPanelBoldFont());
  // A fully transparent theme colour would make the title invisible, so alpha 0 falls back to the
  // bright blue. Any other colour is written by name(), which drops its alpha.
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  cancelButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: %1; background: transparent; border: none; }"
                        "QPushButton:pressed { background-color: $groundSoft; }")
          .arg(theme.alpha() == 0 ? ZQKitStyle::hex(ZQKitPalette::kBrightBlue) : theme.name()));
  // With the background as context, the connection ends when this sheet is deleted.
  QObject::connect(cancelButton, &QPushButton::clicked, alarmOutBgView,
                   [this] { dismissAlarmOutSelectView(); });

  layoutAlarmOutView_(true);
  alarmOutBgView->show();
  alarmOutBgView->raise();
  alarmOutTableView->reloadData();
}

// The sheet's frames for the screen's orientation now; `animateIn` slides
// it up from the bottom edge.
void ZQLiveAlarmOutPanel::layoutAlarmOutView_(bool animateIn) {
  if (!alarmOutBgView || !alarmOutView) return;
  QWidget *screen = host_->panelParent();
  const int W = screen->width(), H = screen->height();
  const AlarmPanelInsets insets = alarmPanelInsets(state_);
  const int w = W - 2 * insets.side;
  const int panelHeight = kAlarmPanelHeight + insets.bottom;
  alarmOutBgView->setGeometry(0, 0, W, H);
  const QRect shown(insets.side, H - panelHeight, w, panelHeight);
  if (animateIn) {
    // The slide has no start value, so Qt starts from the geometry at that moment; it must be set
    // here first, at the bottom edge with height 0.
    alarmOutView->setGeometry(insets.side, H, w, 0);
    auto *slide = new QPropertyAnimation(alarmOutView, "geometry");
    slide->setDuration(platform::ui::Animations::duration(300));
    slide->setEndValue(shown);
    platform::ui::Animations::start(slide);
  } else {
    alarmOutView->setGeometry(shown);
  }
  alarmOutTitleLabel->setGeometry(0, 0, w, 45);
  imageViewSeparte->setGeometry(0, 43, w, 2);  // 43.5 high 1.5 in whole points
  imageViewSeparte->setPixmap(zqAlarmPicture("share_line", imageViewSeparte->size()));
  // With a bottom inset of 34 the panel is 304 high and the table 304 - 90 - 34 = 180, from 45 to
  // 225, where the close button starts. The table is null while a dismissed sheet slides out.
  if (alarmOutTableView) alarmOutTableView->setGeometry(0, 45, w, panelHeight - 90 - insets.bottom);
  if (noAlarmOutLabel) {
    noAlarmOutLabel->setGeometry(20, 45, w - 40, panelHeight - 90 - insets.bottom);
    noAlarmOutLabel->raise();
  }
  cancelSeparte->setGeometry(0, 223, w, 2);
  cancelSeparte->setPixmap(zqAlarmPicture("share_line", cancelSeparte->size()));
  cancelButton->setGeometry(0, 225, w, 45);
}

void ZQLiveAlarmOutPanel::dismissAlarmOutSelectView() {
  if (!alarmOutBgView || !alarmOutView) return;
  // The finished handler holds only this pointer and not the panel, so it can still delete the
  // background after the panel is gone.
  QPointer<QWidget> background = alarmOutBgView;
  // The table goes with the background; nothing reloads it meanwhile.
  alarmOutTableView = nullptr;
  QWidget *screen = host_->panelParent();
  auto *slide = new QPropertyAnimation(alarmOutView, "geometry");
  slide->setDuration(platform::ui::Animations::duration(300));
  slide->setEndValue(QRect(0, screen->height(), screen->width(), 0));
  QObject::connect(slide, &QPropertyAnimation::finished, background, [background] {
    if (background) background->deleteLater();
  });
  platform::ui::Animations::start(slide);
}

void ZQLiveAlarmOutPanel::removeAlarmOutViewAction(QPoint location) {
  // The sheet is a child of the background, so its geometry and the tap share coordinates. Only a
  // tap on the dimmed area closes.
  if (alarmOutView && alarmOutView->geometry().contains(location)) return;
  dismissAlarmOutSelectView();
}

void ZQLiveAlarmOutPanel::reloadRotationAlarmOutView() {
  if (!alarmOutBgView) return;
  layoutAlarmOutView_(false);
  alarmOutBgView->raise();
  if (alarmOutTableView) alarmOutTableView->reloadData();
}

int ZQLiveAlarmOutPanel::numberOfRowsInSection(TableView *, int) {
  return static_cast<int>(chlAlarmOutList.size());
}

int ZQLiveAlarmOutPanel::heightForRowAtIndexPath(TableView *, IndexPath) {
  return kAlarmPanelRowHeight;
}

TableViewCell *ZQLiveAlarmOutPanel::cellForRowAtIndexPath(TableView *table, IndexPath indexPath) {
  auto *cell =
      static_cast<ZQAlarmOutTableViewCell *>(table->dequeueReusableCell("alarmOutCellIdentifier"));
  if (!cell) return nullptr;
  // The row's separator and margins reach the table's edges.
  cell->setSeparatorInset(QMargins());
  cell->setLayoutMargins(QMargins());
  const int row = indexPath.row;
  // A row beyond the list returns the cell with its margins set but no output filled in, rather
  // than indexing past the end.
  if (row < 0 || row >= static_cast<int>(chlAlarmOutList.size())) return cell;
  const std::shared_ptr<ZQAlarmOutBean> &bean = chlAlarmOutList[static_cast<std::size_t>(row)];
  cell->alarmOutSwitch->setOn(false);
  cell->alarmOutSwitch->setOn(bean->isActive);
  // Numbered by place in the filtered list, from one: row 0 reads 告警输出1, whatever index the output
  // has on the device.
  cell->alarmOutNameLabel->setText(QString::fromStdString(platform::stringWithFormat(
      "%@%ld", Localizer::localizedString("告警输出"), static_cast<long>(row + 1))));
  cell->setDelegate(rowDelegate_.get());
  cell->setAlarmOutBean(bean);
  zq_live::ZQLiveModel *model = host_->liveModel();
  const auto selected = model ? model->selectLiveCell() : nullptr;
  // The device is looked up from the pane selected now; without a pane or channel the cell gets
  // null.
  cell->setDeviceInfo(selected && selected->channelInfo
                          ? ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(
                                selected->channelInfo->deviceId())
                          : nullptr);
  return cell;
}

bool ZQLiveAlarmOutPanel::alarmOutButtonOn_() const {
  QPushButton *button = links_.views->alarmOutButton;
  // A missing button counts as off.
  return button && button->isChecked();
}
