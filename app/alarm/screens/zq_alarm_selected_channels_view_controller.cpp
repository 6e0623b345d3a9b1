/*
 * Lists an alarm's linked channels as tickable rows and starts live view or playback of the ticked
 * ones. A tap on a row or on its box ends in setCellSelectedBtn, which asks model_ whether the
 * tick is allowed, stores it and refreshes the start button. The button takes a copy of the model
 * to a worker queue, returns to the main queue with the chosen channels and hands them to
 * startChannelsOn. That function is static, so it also works without a chooser on screen. The mode
 * must be set before the view loads, because setting it later does not redraw the button.
 */
#include "app/alarm/screens/zq_alarm_selected_channels_view_controller.h"

#include <QPointer>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_live.h"
#include "app/kit/zq_screen_inputs_playback.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

constexpr int kStartButtonHeight = 50;

// One hand-off is shared by the whole program. Being a function-local static it is built on first
// use, so it can be installed during start-up whatever the order of other statics. It is empty
// until then, which startChannelsOn tests before calling it.
ZQAlarmSelectedChannelsViewController::LiveChannelsHandOff &zqLinkedLiveHandOff() {
  static ZQAlarmSelectedChannelsViewController::LiveChannelsHandOff handOff;
  return handOff;
}

}  // namespace

void ZQAlarmSelectedChannelsViewController::setLiveChannelsHandOff(LiveChannelsHandOff handOff) {
  zqLinkedLiveHandOff() = std::move(handOff);
}

ZQAlarmSelectedChannelsViewController::ZQAlarmSelectedChannelsViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setObjectName("ZQAlarmSelectedChannelsViewController");
}

// The channels may arrive before the view loads, when channelsTableView is still null.
// tableLoaded_ tells the two cases apart, and the first load is then done by initTableView.
void ZQAlarmSelectedChannelsViewController::setChannelsArray(const Channels &channels) {
  model_.channelsArray = channels;
  if (tableLoaded_) channelsTableView->reloadData();
}

// The title label belongs to the navigation bar and is only borrowed here. The ticks are reset
// before the table and the button are filled, since both read them from the model.
void ZQAlarmSelectedChannelsViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(false);
  navTitleLabel = bar->titleLabel;
  channelsTableView = new platform::ui::TableView(this);
  startPlayBtn = new QPushButton(this);
  startPlayBtn->setObjectName("startPlayBtn");
  connect(startPlayBtn, &QPushButton::clicked, this, [this] { onPlayBtnClicked(); });
  // Every visit starts with nothing ticked.
  model_.selectedChannelDic.clear();
  model_.selectedChannelCounts = 0;
  initNavTitleLabel();
  initTableView();
  updateStartPlayBtnState();
}

void ZQAlarmSelectedChannelsViewController::initNavTitleLabel() {
  navTitleLabel->setText(localizedText(model_.navTitle().c_str()));
}

void ZQAlarmSelectedChannelsViewController::initTableView() {
  channelsTableView->setObjectName("channelsTableView");
  channelsTableView->setFrameShape(QFrame::NoFrame);
  channelsTableView->setRowHeight(ZQSelecteChannelTableViewCell::kRowHeight);
  auto *footer = new QWidget;
  footer->resize(0, 0);
  channelsTableView->setTableFooterView(footer);
  // The cell maker, the data source and the delegate are all in place before the first reloadData,
  // which asks for rows through them. tableLoaded_ is set just before that reload, so later
  // changes of the channels reload the table themselves.
  channelsTableView->registerCell(ZQSelecteChannelTableViewCell::kReuseIdentifier,
                                  [] { return new ZQSelecteChannelTableViewCell; });
  channelsTableView->setDataSource(this);
  channelsTableView->setDelegate(this);
  tableLoaded_ = true;
  channelsTableView->reloadData();
}

// Draws the button from the model alone, so it must run after each change of the ticks. With three
// channels ticked for playback the text is 开始回放（3）; when nothing can start, the number is left
// out, the text turns faint and the button is disabled.
void ZQAlarmSelectedChannelsViewController::updateStartPlayBtnState() {
  const QString text = localizedText(
      model_.viewTypeMode == ZQAlarmChannelsStart::Playback ? "开始回放" : "开始实况");
  const bool any = model_.canStart();
  const QString colour = any ? themeColorWithName("navigation.backgroundcolor.portrait").name()
                             : ZQKitStyle::hex(ZQKitPalette::kFaint);
  startPlayBtn->setText(any ? QString("%1（%2）").arg(text).arg(model_.selectedChannelCounts)
                            : text);
  // ZQKitStyle::sheet gets the text with its $ names first, and %1 is filled in afterwards. The
  // disabled state is listed with the others so that Qt's own disabled look does not replace the
  // colour chosen above.
  startPlayBtn->setStyleSheet(
      ZQKitStyle::sheet(
          "QPushButton, QPushButton:pressed, QPushButton:disabled { background: $white;"
          " color: %1; border: none; border-top: 1px solid $lineLight; font-size: $buttonSize; }")
          .arg(colour));
  startPlayBtn->setProperty("titleColor", colour);
  startPlayBtn->setEnabled(any);
}

// Asks the model and puts up the limit alert when it refuses. The false result tells the caller to
// leave the box and the stored tick as they were. Apart from the reset in initViews, this class
// never writes the count of ticks itself.
bool ZQAlarmSelectedChannelsViewController::checkSelectedChannelCounts(bool adding) {
  if (model_.checkSelectedChannelCounts(adding)) return true;
  limitAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("最多支持4路回放"), 1, this, localizedText("确认"), nullptr,
      QString(), nullptr);
  return false;
}

// The new state is the opposite of what the box shows now, so the box must not have toggled itself
// before this is called, or the tap would be undone. The limit is checked before anything changes,
// and the button is redrawn last, from the finished state.
void ZQAlarmSelectedChannelsViewController::setCellSelectedBtn(QPushButton *button, int row) {
  if (!button || row < 0 || row >= static_cast<int>(model_.channelsArray.size())) return;
  const bool ticking = !button->isChecked();
  if (!checkSelectedChannelCounts(ticking)) return;
  button->setChecked(ticking);
  // Ticks are kept by row number as text, not by channel: ticking the third row stores "Yes" under
  // "2". Unticking stores "No" and keeps the entry.
  model_.selectedChannelDic[std::to_string(row)] = ticking ? "Yes" : "No";
  updateStartPlayBtnState();
}

int ZQAlarmSelectedChannelsViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(model_.channelsArray.size());
}

platform::ui::TableViewCell *ZQAlarmSelectedChannelsViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  // The cast is unchecked and relies on initTableView having registered this identifier with a
  // maker of exactly this class.
  auto *cell = static_cast<ZQSelecteChannelTableViewCell *>(
      table->dequeueReusableCell(ZQSelecteChannelTableViewCell::kReuseIdentifier));
  cell->cellIndexPath = indexPath;
  // The state first: the channel's filling sets the box from it.
  cell->selectedState = QString::fromStdString(model_.stateOfRow(indexPath.row));
  if (indexPath.row < static_cast<int>(model_.channelsArray.size()))
    cell->setChannelInfo(model_.channelsArray[indexPath.row]);
  cell->selecteChannelCellDelegate = this;
  return cell;
}

void ZQAlarmSelectedChannelsViewController::didSelectRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  // The table may have no cell for the row, or one of another class; both give null here and the
  // tap is dropped.
  auto *cell =
      dynamic_cast<ZQSelecteChannelTableViewCell *>(table->cellForRowAtIndexPath(indexPath));
  if (cell) setCellSelectedBtn(cell->selectedBtn, indexPath.row);
}

void ZQAlarmSelectedChannelsViewController::onSelecteChannelSelectedBtnClicked(
    QPushButton *button, platform::ui::IndexPath indexPath) {
  setCellSelectedBtn(button, indexPath.row);
}

void ZQAlarmSelectedChannelsViewController::onBackBtnClicked() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

// The model is copied so that the worker never reads model_ while the main thread changes it. The
// screen can be closed meanwhile, so self is tested back on the main queue, where widgets are
// destroyed. The loading indicator must end on each path: here if the screen is gone, otherwise in
// startChannelsOn.
void ZQAlarmSelectedChannelsViewController::onPlayBtnClicked() {
  if (!model_.canStart()) return;
  QMTKProgressHUD::showLoading();
  QPointer<ZQAlarmSelectedChannelsViewController> self(this);
  const ZQAlarmSelectedChannelsModel ticks = model_;
  platform::DispatchQueue::global()->async([self, ticks] {
    const Channels chosen = ticks.chosenChannels();
    platform::mainQueue()->async([self, chosen] {
      if (!self) {
        QMTKProgressHUD::dismiss();
        return;
      }
      self->startChannels(chosen);
    });
  });
}

void ZQAlarmSelectedChannelsViewController::openWith(const ZQAlarmSelectedChannelsInput &input) {
  setViewTypeMode(input.start);
  alarmTime = QString::fromStdString(input.alarmTime);
  setChannelsArray(input.channels);
}

void ZQAlarmSelectedChannelsViewController::startChannels(const Channels &chosen) {
  startChannelsOn(navigationController(), chosen,
                  model_.viewTypeMode == ZQAlarmChannelsStart::Playback, alarmTime,
                  window() ? window()->size() : platform::ui::kDefaultWindowSize);
}

// Live view gets its channels in the typed input, while the recordings screen gets only its origin
// there and the channels and time through a notice. With no navigation controller nobody takes
// over the new screen, so it is deleted later instead of pushed. Every way out dismisses the
// loading indicator.
void ZQAlarmSelectedChannelsViewController::startChannelsOn(platform::ui::NavigationController *nav,
                                                            const Channels &chosen, bool playback,
                                                            const QString &alarmTime,
                                                            QSize bounds) {
  platform::ui::ViewController *screen =
      playback ? ZQOpen(ZQRecordingsInput{.origin = ZQRecordingsOrigin::Alarm})
               : ZQOpen(ZQLiveInput{.alarmEventChannels = chosen});
  if (!screen) {
    QMTKProgressHUD::dismiss();
    return;
  }
  if (playback) {
    platform::UserInfo info;
    // The notice carries its own copy of the list, so an observer may keep it after this call has
    // returned.
    info.setObject("bean", std::make_shared<Channels>(chosen));
    info.set("time", platform::Value(alarmTime.toStdString()));
    info.set("isSingle", platform::Value(ZQAlarmSelectedChannelsModel::isSingleFor(chosen)));
    // Loading the view makes the screen observe the notice before it comes.
    // The panes hold the alarm's channels and time before the screen comes
    // on: a push shows it at once, and its appearance starts the page and
    // sets the time line from the selected pane.
    screen->resize(bounds);
    screen->loadViewIfNeeded();
    platform::NotificationCenter::defaultCenter().post(zqnotice::kStartPlaybackList, nullptr, info);
    if (nav)
      nav->pushViewController(screen, true);
    else
      screen->deleteLater();
    QMTKProgressHUD::dismiss();
    return;
  }
  // A program without live view's screens has no hand-off: its stand-in
  // keeps the typed input.
  if (zqLinkedLiveHandOff()) zqLinkedLiveHandOff()(screen, chosen);
  screen->resize(bounds);
  if (nav)
    nav->pushViewController(screen, true);
  else
    screen->deleteLater();
  QMTKProgressHUD::dismiss();
}

// Chooses the bar height and side insets, then places the table and the button. A notched screen
// gets an 88-point bar in portrait and 44-point insets in landscape. An orientation that is
// neither keeps the previous values. The bar gets its metrics before the base layout runs, and
// contentTop() is read after it.
void ZQAlarmSelectedChannelsViewController::viewDidLayoutSubviews() {
  using platform::ui::ScreenMetrics;
  const auto orientation = ScreenMetrics::statusBarOrientation(window());
  const auto mode = ScreenMetrics::modePixelSize();
  const bool notched = mode && zqIsNotchedScreenPixelSize(mode->width(), mode->height());
  if (ScreenMetrics::isPortrait(orientation)) {
    navViewHeight = notched ? 88 : 64;
    tableViewLeft = tableViewRight = 0;
  } else if (ScreenMetrics::isLandscape(orientation)) {
    navViewHeight = 64;
    tableViewLeft = tableViewRight = notched ? 44 : 0;
  }
  if (ZQBaseNavigationBar *bar = navigationBar())
    bar->setMetrics(navViewHeight, tableViewLeft, tableViewRight);
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!channelsTableView) return;
  const int top = contentTop();
  // The button sits at the bottom but never rises above the content. With a height of 640 and a
  // top of 64 it starts at 590 and the table gets 526; with a height of 100 it starts at 64 and
  // the table gets 0.
  const int buttonTop = std::max(top, height() - kStartButtonHeight);
  channelsTableView->setGeometry(tableViewLeft, top,
                                 std::max(0, width() - tableViewLeft - tableViewRight),
                                 std::max(0, buttonTop - top));
  startPlayBtn->setGeometry(0, buttonTop, width(), kStartButtonHeight);
}

// Makes the screen available by name. The maker returns a new screen without a parent, so whoever
// asks for it must take ownership.
void registerAlarmSelectedChannelsScreens() {
  platform::ui::ScreenRegistry::add("ZQAlarmSelectedChannelsViewController",
                                    [] { return new ZQAlarmSelectedChannelsViewController; });
}
