// The talk-device chooser: the devices that can talk as a whole, in a panel
// that slides up from the bottom over a dimmed background, one switch per
// device. Its rows ask for the list again as they are drawn, so they always
// show the devices' current state.
#include "app/live/screens/zq_live_talk_panel.h"

#include <QMouseEvent>
#include <QPropertyAnimation>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/live/screens/zq_live_talk_pictures.h"
#include "app/live/screens/zq_voice_intercom_device_table_view_cell.h"
#include "app/panes/zq_live_screen_layout.h"
#include "platform/foundation/logger.h"
#include "platform/ui/animations.h"
#include "platform/ui/screen_metrics.h"

namespace {

// Builds, places and removes the device-talk chooser, and turns a tap on a row's switch into an
// open, a close or a conflict question. A long press fills voiceIntercomDevList and, once the
// microphone is granted, raises a background holding the sliding panel, whose table then pulls its
// rows from ZQLiveTalkPanel. Row numbers are indexes into that list, which is rebuilt on each
// count. One frame calculation, from the screen's size and orientation, serves both opening and
// rotation. The widgets belong to the screen and can outlive the panel, so their callbacks check a
// weak life token.
constexpr int kTalkChooserHeight = 270, kTalkChooserRowsTop = 45;

// The background takes the taps that land on it, never those on a control
// of the panel (they are the controls' own).
class TalkChooserBackground : public QWidget {
 public:
  TalkChooserBackground(QWidget *parent, std::function<void(QPointF)> tapped)
      : QWidget(parent), tapped_(std::move(tapped)) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(ZQKitStyle::groundColour(ZQKitStyle::cover(ZQKitPalette::kDimAlpha)));
  }

 protected:
  // QWidget's default handler ignores a press and passes it to the parent; accepting it keeps the
  // touch here, so the matching release arrives here too.
  void mousePressEvent(QMouseEvent *event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent *event) override {
    // A release dragged outside the background does not count as a tap. The position is in the
    // background's own coordinates, the same ones the panel's geometry uses.
    if (rect().contains(event->position().toPoint())) tapped_(event->position());
  }

 private:
  std::function<void(QPointF)> tapped_;
};

// The panel swallows the touches its controls leave, so none reaches the
// background.
class TalkChooserPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void mousePressEvent(QMouseEvent *event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

// Both rectangles are in the coordinates of the screen widget, whose origin the background shares;
// bottomMargin is the strip already included in the panel's height below its last control.
struct TalkChooserFrames {
  QRect background, panel;
  int bottomMargin = 0;
};

TalkChooserFrames talkChooserFrames(QSize screen, bool landscape) {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  // With no mode size reported, both tests are false and the panel gets no margin and no inset.
  const bool notched = mode && zqIsNotchScreenMode(mode->width(), mode->height());
  const bool tablet = mode && zqIsLargeTabletMode(mode->width(), mode->height());
  TalkChooserFrames f;
  // The notch test wins over the tablet test. A notched 390 x 844 portrait screen gives margin 34,
  // height 304 and a panel from y 540; turned to 844 x 390 it gives margin 21, height 291, x 44,
  // width 756 and y 99.
  f.bottomMargin = notched ? (landscape ? 21 : 34) : tablet ? 20 : 0;
  const bool inset = landscape && notched;
  const int x = inset ? 44 : 0;
  const int w = inset ? screen.width() - 88 : screen.width();
  const int h = kTalkChooserHeight + f.bottomMargin;
  f.background = QRect(QPoint(0, 0), screen);
  f.panel = QRect(x, screen.height() - h, w, h);
  return f;
}

void talkSlide(QWidget *view, QRect to, std::function<void()> done = {}) {
  // The animation is a child of the view it moves, and the view is also the context of the
  // finished connection: a view destroyed in mid-slide takes the animation with it and done is not
  // run.
  auto *slide = new QPropertyAnimation(view, "geometry");
  slide->setDuration(platform::ui::Animations::duration(300));
  slide->setStartValue(view->geometry());
  slide->setEndValue(to);
  if (done) QObject::connect(slide, &QPropertyAnimation::finished, view, std::move(done));
  platform::ui::Animations::start(slide);
}

}  // namespace

// ---------------------------------------------------------------- the list

int64_t ZQLiveTalkPanel::voiceIntercomDevListDeviceNum() {
  // The list is refilled from a snapshot each time, by the long press as well as by the table's
  // row count and cells. An index taken earlier may therefore name another device, or none, after
  // this call.
  voiceIntercomDevList.clear();
  auto &devices = ZQDeviceInfoManager::sharedInstance();
  const bool large = devices.isPlentifulModel();
  for (const Device &d : devices.deviceInfoList.snapshot()) {
    if (!d) continue;
    const bool online = large ? d->isShowDeviceOnLine() : d->isDeviceSDKLoggedIn();
    if (!online) continue;
    if (d->DVRType() != 0 && d->DVRType() != 1) continue;
    if (d->isDemoDevice()) continue;
    // A shared device has to pass all four tests: function sharing, a share type other than 3,
    // share details present, and permission 2 among them. A device that is not shared skips this
    // block.
    if (d->isShareDevice()) {
      const auto share = d->shareDeviceInfo();
      if (!d->isFuncShareDevice() || d->deviceShareType() == 3 || !share ||
          !share->shareInfoHasPermissType(2))
        continue;
    }
    voiceIntercomDevList.push_back(d);
  }
  return static_cast<int64_t>(voiceIntercomDevList.size());
}

bool ZQLiveTalkPanel::isVoiceIntercomStateWithIndex(int64_t row) {
  auto &talk = zqLiveTalkManager();
  // A channel talk belongs to a pane, so while one runs no row counts as talking, even the row of
  // the same device.
  if (!talk.hasOpenVoiceIntercome() || talk.isChannel()) return false;
  if (row < 0 || row >= static_cast<int64_t>(voiceIntercomDevList.size())) return false;
  const Device talking = talk.intercomingDeviceInfo();
  return talking && talking->deviceId() == voiceIntercomDevList[size_t(row)]->deviceId();
}

void ZQLiveTalkPanel::reloadVoiceIntercomTable_() {
  if (voiceIntercomTableView) voiceIntercomTableView->reloadData();
}

// ------------------------------------------------------------- a row's tap

void ZQLiveTalkPanel::selectButtonChangeWithIndexPath(platform::ui::IndexPath indexPath) {
  APP_LOG_INFO("selectButtonChangeWithIndexPath");
  // The origin and the row are noted before anything is decided, so that the steps shared with the
  // talk button can tell this request came from the chooser.
  voiceTableviewIndex = indexPath.row;
  isCollectionCellOrTableviewCell = 1;
  updateDeviceVoiceintercomInDeviceList(indexPath.row);
}

void ZQLiveTalkPanel::updateDeviceVoiceintercomInDeviceList(int64_t row) {
  // The list may have shrunk since the row was drawn. The tapped switch is then put back to off,
  // if the table is still there and still has a cell for that row.
  if (row < 0 || row >= static_cast<int64_t>(voiceIntercomDevList.size())) {
    QMTKToast::showWithText(localizedText("未知错误").toStdString());
    if (voiceIntercomTableView)
      if (auto *cell = dynamic_cast<ZQVoiceIntercomDeviceTableViewCell *>(
              voiceIntercomTableView->cellForRowAtIndexPath({0, static_cast<int>(row)})))
        cell->voiceIntercomSwitch->setChecked(false);
    return;
  }
  // A shared pointer of its own keeps the device valid here even if the list is rebuilt while the
  // request is handled.
  const Device device = voiceIntercomDevList[size_t(row)];
  // With no talk running, the request goes to the sound check; 6 means this row's device is the
  // one talking, so the tap closes it; 2 and 5 ask the conflict question, which is told which kind
  // it is. The null cell says that no pane is involved. Other codes change nothing.
  switch (const int code = hasAnotherDeviceInVoiceIntercom()) {
    case 0: checkSoundAlertViewShowOrNoWithDeviceInfo(device, nullptr); break;
    case 6: closeDeviceVoiceintercomInTableViewWithDeviceInfo(device); break;
    case 2:
    case 5: checkVoiceintercomAlertViewShowOrNoWithDeviceInfo(device, nullptr, code); break;
    default: break;
  }
}

// ----------------------------------------------------------- the long press

void ZQLiveTalkPanel::onIntercomButtonLongPressed() {
  ZQUmengAnalysisTool::uploadEventWithAttribute({}, "um_jqview_live_voiceIntercomLongPress");
  // Counting also fills the list. With no device able to talk, the user gets a message and is not
  // asked for the microphone.
  if (voiceIntercomDevListDeviceNum() == 0) {
    QMTKToast::showWithText(localizedText("暂无设备支持语音对讲").toStdString());
    return;
  }
  requestTalkMicrophone_([this] { showVoiceIntercomSelectView(); });
}

// ------------------------------------------------------------ the panel

void ZQLiveTalkPanel::showVoiceIntercomSelectView() {
  // A chooser already open is laid out again and its rows reloaded, instead of a second one being
  // stacked over it.
  if (voiceIntercomBgView) {
    reloadRotationVoiceIntercomView();
    return;
  }
  loadVoiceIntercomView();
}

void ZQLiveTalkPanel::loadVoiceIntercomView() {
  QWidget *screen = host_->panelParent();
  const TalkChooserFrames f = talkChooserFrames(screen->size(), state_.landscape());
  auto *background =
      new TalkChooserBackground(screen, [this, life = std::weak_ptr<int>(life_)](QPointF p) {
        // The background is a child of the screen, not of this object, so a tap may arrive after
        // the panel is destroyed; the token is checked before any member is touched.
        if (life.lock()) removeVoiceIntercomViewAction(p);
      });
  background->setObjectName("voiceIntercomBgView");
  background->setGeometry(f.background);
  voiceIntercomBgView = background;
  auto *panel = new TalkChooserPanel(background);
  panel->setObjectName("voiceIntercomView");
  panel->setAttribute(Qt::WA_StyledBackground);
  panel->setStyleSheet(ZQKitStyle::sheet(
      "#voiceIntercomView, #voiceIntercomView QAbstractScrollArea, #voiceIntercomView QLabel"
      " { background: $white; color: $text; }"));
  voiceIntercomView = panel;

  voiceIntercomTitleLabel = new QLabel(localizedText("选择对讲设备"), panel);
  QFont bold = voiceIntercomTitleLabel->font();
  bold.setPixelSize(ZQKitPalette::kLargeSize);
  bold.setBold(true);
  voiceIntercomTitleLabel->setFont(bold);
  voiceIntercomTitleLabel->setAlignment(Qt::AlignCenter);
  voiceIntercomTitleLabel->setWordWrap(true);
  talkSeparatorTop_ = new QLabel(panel);
  talkSeparatorBottom_ = new QLabel(panel);
  for (QLabel *line : {talkSeparatorTop_.data(), talkSeparatorBottom_.data()}) {
    line->setScaledContents(true);
    line->setProperty("image", "share_line");
  }

  voiceIntercomTableView = new platform::ui::TableView(panel);
  voiceIntercomTableView->setObjectName("voiceIntercomTableView");
  voiceIntercomTableView->registerCell(ZQVoiceIntercomDeviceTableViewCell::kReuseIdentifier,
                                       [] { return new ZQVoiceIntercomDeviceTableViewCell(); });
  // An empty footer: no separators under the last row.
  auto *footer = new QWidget;
  footer->setFixedHeight(0);
  voiceIntercomTableView->setTableFooterView(footer);
  voiceIntercomTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  voiceIntercomTableView->viewport()->setAutoFillBackground(true);
  zqSetRole(voiceIntercomTableView->viewport(), "panel");
  // The rows are answered by comparing the asking table with voiceIntercomTableView, so that
  // member has to be set before the first reload, as it is here.
  voiceIntercomTableView->setDataSource(this);
  voiceIntercomTableView->setDelegate(this);

  talkCancelButton_ = new QPushButton(localizedText("取消"), panel);
  talkCancelButton_->setObjectName("voiceIntercomCancel");
  talkCancelButton_->setFlat(true);
  talkCancelButton_->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: grey; border: none; background: $white;"
                        " font-size: $buttonSize; }"
                        "QPushButton:pressed { background: $groundSoft; }"));
  QObject::connect(talkCancelButton_, &QPushButton::clicked, talkCancelButton_,
                   [this, life = std::weak_ptr<int>(life_)] {
                     if (life.lock()) dismissVoiceIntercomSelectView();
                   });

  // Up from below the screen's bottom edge.
  panel->setGeometry(f.panel.x(), screen->height(), f.panel.width(), 0);
  // The children get their final places while the panel still has no height. No layout manager
  // moves them, so the slide merely uncovers them as the panel grows.
  layoutVoiceIntercomView_();
  panel->setGeometry(f.panel.x(), screen->height(), f.panel.width(), 0);
  background->show();
  background->raise();
  voiceIntercomTableView->reloadData();
  talkSlide(panel, f.panel);
}

// The panel's content, for its full height.
void ZQLiveTalkPanel::layoutVoiceIntercomView_() {
  if (!voiceIntercomBgView || !voiceIntercomView) return;
  const TalkChooserFrames f = talkChooserFrames(host_->panelParent()->size(), state_.landscape());
  voiceIntercomBgView->setGeometry(f.background);
  const int w = f.panel.width();
  voiceIntercomTitleLabel->setGeometry(0, 0, w, kTalkChooserRowsTop);
  // The picture is asked for with a width of at least 1, even if the screen has no width yet.
  const QPixmap line = zqLiveTalkPicture("share_line", {std::max(1, w), 2});
  talkSeparatorTop_->setPixmap(line);
  talkSeparatorTop_->setGeometry(0, 43, w, 2);
  // The 90 is the 45 of the title and the 45 of the cancel button. With margin 34 this is 304 - 90
  // - 34 = 180, so the rows end at 225, where the button begins, and four rows of 44 fit whole.
  const int rows = f.panel.height() - 90 - f.bottomMargin;
  if (voiceIntercomTableView) voiceIntercomTableView->setGeometry(0, kTalkChooserRowsTop, w, rows);
  talkSeparatorBottom_->setPixmap(line);
  talkSeparatorBottom_->setGeometry(0, 223, w, 2);
  talkCancelButton_->setGeometry(0, 225, w, 45);
}

void ZQLiveTalkPanel::reloadRotationVoiceIntercomView() {
  if (!voiceIntercomBgView || !voiceIntercomView) return;
  layoutVoiceIntercomView_();
  // The panel jumps to its new place without a slide; the layout above sets the background and the
  // panel's children but not the panel itself.
  voiceIntercomView->setGeometry(
      talkChooserFrames(host_->panelParent()->size(), state_.landscape()).panel);
  voiceIntercomBgView->raise();
  reloadVoiceIntercomTable_();
}

void ZQLiveTalkPanel::removeVoiceIntercomViewAction(QPointF pointInBackground) {
  // The panel swallows its own touches, but a press that starts on the background and is released
  // over the panel still ends up here, with a point inside the panel. Such a drag leaves the
  // chooser open.
  if (voiceIntercomView && voiceIntercomView->geometry().contains(pointInBackground.toPoint()))
    return;
  dismissVoiceIntercomSelectView();
}

void ZQLiveTalkPanel::dismissVoiceIntercomSelectView() {
  // The members are cleared below as soon as the slide starts, so a second tap during the slide
  // finds nothing to dismiss.
  if (!voiceIntercomBgView || !voiceIntercomView) return;
  QPointer<QWidget> background = voiceIntercomBgView;
  // The table slides away with the panel: it is answered no rows from now,
  // and is let go of by a panel destroyed before it.
  leavingTable_ = voiceIntercomTableView;
  voiceIntercomTableView = nullptr;
  const QWidget *screen = host_->panelParent();
  // The background is deleted once the slide ends and takes the panel, the table and the button
  // with it as its children. Deleting it earlier would cut the slide short.
  talkSlide(voiceIntercomView, QRect(0, screen->height(), screen->width(), 0), [background] {
    if (background) background->deleteLater();
  });
  // Cleared now rather than at the end of the slide, so that opening again meanwhile builds a
  // fresh chooser instead of laying out the one that is leaving.
  voiceIntercomBgView = nullptr;
  voiceIntercomView = nullptr;
}
