/*
 * Builds a prompt in one of two layouts, a device prompt and a yes/no question, and decides when a
 * prompt may go on screen. In both layouts the button handlers pass the state of the tick box to
 * the function stored for that button; the question stores its own, the other layout sets none.
 * showAlertView shows a prompt at once or parks it by tag and leaves a function with the possible
 * blockers, through which finishBlockToAddAlertView takes the parked prompts up again. Functions
 * that wait hold the prompt by a guarded pointer, so one destroyed meanwhile is skipped.
 */
#include "app/kit/screens/zq_custom_alert_view.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_alert_layout.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

namespace {

// Over the whole key window, on top. The queue's prompts are kit alerts.
void addToKeyWindow(QWidget *view) {
  // The cast yields null for a null view or for one that is not an alert frame; then nothing is
  // shown.
  if (auto *frame = qobject_cast<ZQKitAlertFrame *>(view)) frame->presentIn(zqkit::keyWindow());
}

}  // namespace

ZQCustomAlertView *ZQCustomAlertView::alertView() { return new ZQCustomAlertView; }

ZQCustomAlertView::ZQCustomAlertView(QWidget *parent) : ZQKitAlertFrame(parent) {
  const QSize screen = zqkit::screenSize();
  resize(screen);
  initSubviews();
}

ZQCustomAlertView *ZQCustomAlertView::question() {
  return new ZQCustomAlertView(QuestionLayout{}, nullptr);
}

ZQCustomAlertView::ZQCustomAlertView(QuestionLayout, QWidget *parent)
    : ZQKitAlertFrame(parent), question_(true) {
  resize(zqkit::screenSize());
  initQuestionSubviews();
}

int ZQCustomAlertView::tag() const { return zqkit::tag(this); }

void ZQCustomAlertView::setTag(int tag) { zqkit::setTag(this, tag); }

void ZQCustomAlertView::initSubviews() {
  const QSize screen = zqkit::screenSize();
  // Taken from the shorter side, so the panel has the same width whichever way the screen is
  // turned.
  const int w = static_cast<int>(
      zq_alert_layout::customAlertPanelWidth(std::min(screen.width(), screen.height())));

  panel = new QWidget(this);
  zqkit::markAlertPanel(panel);
  panel->setObjectName("alertView");
  panel->resize(w, 128);
  panel->setAttribute(Qt::WA_StyledBackground);
  panel->setStyleSheet(
      ZQKitStyle::sheet("#alertView { background: %1; border-radius: $panelRadius; }")
          .arg(ZQKitStyle::hex(ZQKitPalette::kBackground)));
  // Clipped to its rounded corners, as the buttons' borders reach its edges.
  QPainterPath corners;
  corners.addRoundedRect(QRectF(0, 0, w, 128), 6, 6);
  // The mask clips child widgets too, which the style sheet's border radius does not. Its outline
  // is built from the panel's size, so a change of that size must be made here as well.
  panel->setMask(QRegion(corners.toFillPolygon().toPolygon()));

  subtitleLabel = new QLabel(localizedText("检测到您未添加任何设备"), panel);
  subtitleLabel->setGeometry(0, 24, w, 15);
  subtitleLabel->setWordWrap(true);
  subtitleLabel->setAlignment(Qt::AlignCenter);
  subtitleLabel->setFont(systemFontOfSize(13));
  zqSetRole(subtitleLabel, "text");

  knownButton = new QPushButton(panel);
  knownButton->setGeometry(15, 54, 15, 15);
  knownButton->setCheckable(true);
  knownButton->setFlat(true);
  knownButton->setFocusPolicy(Qt::NoFocus);
  QIcon box;
  box.addPixmap(zqkit::imageNamed("checkbox_normal", {15, 15}), QIcon::Normal, QIcon::Off);
  box.addPixmap(zqkit::imageNamed("checkbox_selected", {15, 15}), QIcon::Normal, QIcon::On);
  knownButton->setIcon(box);
  knownButton->setIconSize({15, 15});
  zqSetRole(knownButton, "bare");
  // The box itself is small: a 30 x 30 area around it takes the tap.
  knownButton->setAttribute(Qt::WA_TransparentForMouseEvents);

  knownLabel = new QLabel(localizedText("不再提示"), panel);
  knownLabel->setGeometry(34, 54, w - 34, 15);
  knownLabel->setFont(systemFontOfSize(11));
  zqSetRole(knownLabel, "secondaryText");

  // Created after the box and the label, so it lies above them and gets the tap.
  auto *knownControl = new QPushButton(panel);
  knownControl->setObjectName("knownControl");
  // Works out to (7, 46), 30 x 30: x 7 to 37 and y 46 to 76, around the box at x 15 to 30 and y 54
  // to 69.
  knownControl->setGeometry(15 + 7 - 15, 54 + 7 - 15, 30, 30);
  knownControl->setFlat(true);
  knownControl->setFocusPolicy(Qt::NoFocus);
  zqSetRole(knownControl, "bare");
  connect(knownControl, &QPushButton::clicked, this, [this] { onKnownControlClick(); });

  auto button = [&](const char *title, int x, int width) {
    auto *b = new QPushButton(localizedText(title), panel);
    // Starts at y 84 and is 45 high, one more than the 44 left in the panel, so the bottom border
    // falls outside.
    b->setGeometry(x, 128 - 44, width, 45);
    b->setFont(systemFontOfSize(16, true));
    b->setFocusPolicy(Qt::NoFocus);
    // Overlapping one-point borders draw the rules between and above the buttons.
    b->setStyleSheet(QString("QPushButton { background: transparent; color: %1; border: 1px "
                             "solid %2; } QPushButton:pressed { background: %3; }")
                         .arg(ZQKitStyle::hex(ZQKitPalette::kThemeBlue),
                              ZQKitStyle::hex(ZQKitPalette::kPickerLine), ZQKitStyle::cover(20)));
    return b;
  };
  // With w = 270, for example, left covers columns -1 to 134 and right 134 to 270: they share
  // column 134 as a single rule, and the outer borders at -1 and 270 fall outside the panel.
  leftButton = button("我知道了", -1, (w + 2) / 2);
  rightButton = button("去添加", w / 2 - 1, w / 2 + 2);
  connect(leftButton, &QPushButton::clicked, this, [this] { onleftButtonClick(); });
  connect(rightButton, &QPushButton::clicked, this, [this] { onRightButtonClick(); });
  // The left button is the prompt's dismissal ("got it"), the right its action.
  setAnswers([this] { leftButton->click(); }, [this] { rightButton->click(); });
  // It first stands a little above the middle.
  setAlertPanel(panel);
  setPanelLift(20);
}

// The question's panel, 280 by 170 (what an interface file would hold).
void ZQCustomAlertView::initQuestionSubviews() {
  constexpr int kPanelWidth = 280;
  constexpr int kPanelHeight = 170;
  panel = new QWidget(this);
  zqkit::markAlertPanel(panel);
  panel->setObjectName("alertView");
  panel->setAttribute(Qt::WA_StyledBackground);
  panel->setStyleSheet(
      ZQKitStyle::sheet(
          "#alertView { background: white; border-radius: $panelRadius; border: 0.5px solid %1; }")
          .arg(ZQKitStyle::shade(ZQKitPalette::kAlertFrame, 51)));
  panel->resize(kPanelWidth, kPanelHeight);

  titleLabel = new QLabel(panel);
  titleLabel->setGeometry(0, 16, kPanelWidth, 22);
  titleLabel->setAlignment(Qt::AlignCenter);
  titleLabel->setFont(systemFontOfSize(17, true));
  zqSetRole(titleLabel, "plainText");

  subtitleLabel = new QLabel(panel);
  subtitleLabel->setGeometry(20, 44, kPanelWidth - 40, 48);
  subtitleLabel->setAlignment(Qt::AlignCenter);
  subtitleLabel->setWordWrap(true);
  subtitleLabel->setFont(systemFontOfSize(14));
  zqSetRole(subtitleLabel, "plainText");

  // The box and its text take the tap themselves.
  knownButton = new QPushButton(panel);
  // 80 wide, while the label laid over it starts at x 40 and lets taps through: the text answers
  // from x 40 to 100, and beyond that the tap reaches the panel.
  knownButton->setGeometry(20, 98, 80, 20);
  knownButton->setCheckable(true);
  knownButton->setFocusPolicy(Qt::NoFocus);
  QIcon box;
  box.addPixmap(zqkit::imageNamed("checkbox_normal", {15, 15}), QIcon::Normal, QIcon::Off);
  box.addPixmap(zqkit::imageNamed("checkbox_selected", {15, 15}), QIcon::Normal, QIcon::On);
  knownButton->setIcon(box);
  knownButton->setIconSize({15, 15});
  knownButton->setStyleSheet("border: none; background: transparent; text-align: left;");
  connect(knownButton, &QPushButton::clicked, this, [this] {
    // Qt has toggled the checkable button already: undo that, the handler flips it.
    knownButton->setChecked(!knownButton->isChecked());
    onKnownControlClick();
  });

  knownLabel = new QLabel(panel);
  knownLabel->setGeometry(40, 98, kPanelWidth - 60, 20);
  knownLabel->setFont(systemFontOfSize(12));
  zqSetRole(knownLabel, "secondaryText");
  knownLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto button = [&](int x, int w) {
    auto *b = new QPushButton(panel);
    b->setGeometry(x, kPanelHeight - 44, w, 45);
    b->setFont(systemFontOfSize(16));
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(ZQKitStyle::sheet(
        QString("QPushButton { background: transparent; color: $themeBlue; border: 1px solid "
                "$lineLight; } QPushButton:pressed { background: %1; }")
            .arg(ZQKitStyle::cover(20))));
    return b;
  };
  leftButton = button(-1, kPanelWidth / 2 + 1);
  rightButton = button(kPanelWidth / 2 - 1, kPanelWidth / 2 + 2);
  // Either answer stores a ticked box; yes runs the question's block.
  leftButtonClickedBlock = [this](bool) {
    storeNeverPrompt();
    takeDown(false);
  };
  rightButtonClickedBlock = [this](bool) {
    storeNeverPrompt();
    if (block) block();
    takeDown(false);
  };
  connect(leftButton, &QPushButton::clicked, this, [this] { onleftButtonClick(); });
  connect(rightButton, &QPushButton::clicked, this, [this] { onRightButtonClick(); });
  setAnswers([this] { leftButton->click(); }, [this] { rightButton->click(); });
  setAlertPanel(panel);
}

// Fills in a question but does not present it; showQuestion does that. It needs the question
// layout, as initSubviews creates no titleLabel.
void ZQCustomAlertView::showAlertViewWithContentStr(const QString &text, std::function<void()> b) {
  resize(zqkit::screenSize());
  titleLabel->setText(localizedText("系统提示"));
  knownLabel->setText(localizedText("不再提示"));
  rightButton->setText(localizedText("是"));
  leftButton->setText(localizedText("否"));
  block = std::move(b);
  subtitleLabel->setText(text);
}

void ZQCustomAlertView::showQuestion() {
  // The launch ad may keep `put` past the life of this view, hence the guarded pointer in place of
  // `this`.
  QPointer<ZQCustomAlertView> self = this;
  auto put = [self] {
    if (!self) return;
    self->presentIn(zqkit::keyWindow());
    self->animateIn();
  };
  // When there is a launch ad, the question is handed to it and not shown here; the assignment
  // replaces a function the ad held before.
  if (ZQADView *ad = ZQADView::launchADView())
    ad->noticeAlertBlock = put;
  else
    put();
}

void ZQCustomAlertView::storeNeverPrompt() {
  if (!knownButton->isChecked()) return;
  ZQAppStorage &s = ZQPublicUtil::storage();
  // alertFlag selects which of four stored flags is set; other values store nothing. The flag is
  // read first, so one already set is not written again.
  switch (alertFlag) {
    case 0:
      if (!s.readVoiceIntercomToVoiceIntercomFlag()) s.writeVoiceIntercomToVoiceIntercomFlag(true);
      break;
    case 1:
      if (!s.readVoiceIntercomToSoundFlag()) s.writeVoiceIntercomToSoundFlag(true);
      break;
    case 2:
      if (!s.readSoundToVoiceIntercomFlag()) s.writeSoundToVoiceIntercomFlag(true);
      break;
    case 3:
      if (!s.readRecordVoiceIntercomToSoundFlag()) s.writeRecordVoiceIntercomToSoundFlag(true);
      break;
    default: break;
  }
}

// On a desktop the status bar's orientation follows the window's shape; the
// question keeps the frame's own following of its window.
void ZQCustomAlertView::hostResized() {
  if (question_) {
    ZQKitAlertFrame::hostResized();
    return;
  }
  orientChange();
}

void ZQCustomAlertView::orientChange() {
  using platform::ui::ScreenMetrics;
  refreshFrameWithIsPortrait(
      !ScreenMetrics::isLandscape(ScreenMetrics::statusBarOrientation(window())));
}

void ZQCustomAlertView::refreshFrameWithIsPortrait(bool portrait) {
  const QSize screen = host() ? host()->size() : zqkit::screenSize();
  const int shorter = std::min(screen.width(), screen.height());
  const int longer = std::max(screen.width(), screen.height());
  // The orientation passed in decides, not the shape measured: an 800 x 600 host gives 600 x 800
  // for portrait and 800 x 600 otherwise.
  setGeometry(0, 0, portrait ? shorter : longer, portrait ? longer : shorter);
  setPanelLift(0);
}

void ZQCustomAlertView::onleftButtonClick() {
  // Without a stored function the click does nothing; in particular, closing the prompt is up to
  // that function.
  if (leftButtonClickedBlock) leftButtonClickedBlock(knownButton->isChecked());
}

void ZQCustomAlertView::onRightButtonClick() {
  if (rightButtonClickedBlock) rightButtonClickedBlock(knownButton->isChecked());
}

void ZQCustomAlertView::onKnownControlClick() {
  // The box is flipped here and not by Qt, as knownControl is not checkable; the function then
  // gets the new state.
  knownButton->setChecked(!knownButton->isChecked());
  if (noWarningClickedBlock) noWarningClickedBlock(knownButton->isChecked());
}

// ------------------------------------------------------------ the prompt queue

void ZQCustomAlertView::showAlertView(ZQCustomAlertView *view) {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  ZQNoticeCheckUtil *notice = ZQNoticeCheckUtil::sharedInstance();
  ZQVersionCheckUtil *version = ZQVersionCheckUtil::sharedInstance();
  // One of these five is enough to hold the prompt back.
  const bool blocked = notice->isNoticeOccurring() || storage.imageSetAlertShow ||
                       storage.isShowPrivacyPolicy || version->isShowing ||
                       storage.isShowingLiveLoadView;
  if (!blocked) {
    showMutlAlertView(view);
    return;
  }
  ZQNoticeParkedPrompts &parked = zqNoticeParkedPrompts();
  // One slot per tag: a second upgrade prompt replaces the first. Prompts with another tag have no
  // slot.
  if (view && view->tag() == kUpgradeTag) parked.upgradeAlertView = view;
  if (view && view->tag() == kNewDeviceTag) parked.findDeviceAlertView = view;

  const auto resume = [] { finishBlockToAddAlertView(); };
  // Whichever of these runs first resumes the queue, without testing the other blockers again; a
  // later one finds the slots emptied and does nothing.
  notice->noticeAlertBlock = resume;
  storage.findAlertViewShowBlock = resume;
  storage.isShowPrivacyPolicyBlock = resume;
  storage.isShowStartUpLiveLoadBlock = resume;
  if (version->isShowing) {
    // The version alert's own screen may still be leaving: give it a second.
    version->closeVersionCheckBlock = [] {
      platform::mainQueue()->after(1.0, [] {
        APP_LOG_INFO("AutoUpgrade:show Upgrade Alert View");
        finishBlockToAddAlertView();
      });
    };
  }
}

void ZQCustomAlertView::finishBlockToAddAlertView() {
  ZQNoticeParkedPrompts &parked = zqNoticeParkedPrompts();
  QPointer<QWidget> upgrade = parked.upgradeAlertView;
  QPointer<QWidget> findDevice = parked.findDeviceAlertView;
  // The upgrade goes first. Once it is in the key window, the tag search in showMutlAlertView
  // finds it, and the new-device prompt is left to closeAlertAndUpgradeVCBlock.
  if (upgrade) {
    showMutlAlertView(upgrade);
    parked.upgradeAlertView = nullptr;
  }
  if (findDevice) {
    showMutlAlertView(findDevice);
    parked.findDeviceAlertView = nullptr;
  }
}

void ZQCustomAlertView::showMutlAlertView(QWidget *view) {
  if (!view) return;
  QWidget *window = zqkit::keyWindow();
  // The functions stored below may run long after this call, when the view may be gone.
  QPointer<QWidget> guarded = view;
  switch (zqkit::tag(view)) {
    case kUpgradeTag: {
      ZQLaunchSearchUtils *search = ZQLaunchSearchUtils::sharedInstance();
      // Both kinds look for the other in the window before going up; this one also heeds the
      // search's own record of an alert shown.
      if (!zqkit::viewWithTag(window, kNewDeviceTag) && !search->isAlertViewShowed()) {
        dealFishGuideAndAlertView(view);
      } else {
        // Clearing the block ends this lambda: keep what it needs first.
        search->closeAlertAndNewVCBlock = [guarded] {
          const QPointer<QWidget> view = guarded;
          ZQLaunchSearchUtils::sharedInstance()->closeAlertAndNewVCBlock = nullptr;
          if (view) dealFishGuideAndAlertView(view);
        };
      }
      break;
    }
    case kNewDeviceTag: {
      ZQUpgradeAutoSearchUtil *upgrade = ZQUpgradeAutoSearchUtil::sharedInstance();
      if (!zqkit::viewWithTag(window, kUpgradeTag) && upgrade->hasEnter != "true") {
        addToKeyWindow(view);
      } else {
        upgrade->closeAlertAndUpgradeVCBlock = [guarded] {
          // Copied out first for the same reason as above: the next line destroys this lambda and
          // its captures.
          const QPointer<QWidget> view = guarded;
          ZQUpgradeAutoSearchUtil::sharedInstance()->closeAlertAndUpgradeVCBlock = nullptr;
          if (view) addToKeyWindow(view);
        };
      }
      break;
    }
    // Other tags wait for neither kind.
    default: addToKeyWindow(view);
  }
}

void ZQCustomAlertView::dealFishGuideAndAlertView(QWidget *view) {
  QWidget *window = zqkit::keyWindow();
  QWidget *guide = zqkit::viewWithTag(window, kFishEyeGuideTag);
  // Going beneath the guide takes a guide that sits in some parent; when the tag is found on the
  // window itself, or not at all, the prompt goes on top as usual.
  if (!guide || guide == window || !guide->parentWidget()) {
    addToKeyWindow(view);
    return;
  }
  // The fisheye guide stays on top: the prompt goes directly beneath it.
  if (auto *frame = qobject_cast<ZQKitAlertFrame *>(view)) frame->presentUnder(guide);
}

// Returns as soon as the box is shown; the answer arrives later through buttonClicked, so the
// functions are captured by value. Closing deletes the box, so the returned pointer must not be
// used after that.
ZQAlertController *ZQCustomAlertView::initAlertControllerWithTitle(
    const QString &title, const QString &message, int /*preferredStyle*/, QWidget *viewController,
    const QString &cancelTitle, std::function<void()> cancelBolck, const QString &otherTitle,
    std::function<void()> otherBlock, Action action) {
  auto *box = new ZQAlertController(QMessageBox::NoIcon, title, message, QMessageBox::NoButton,
                                    viewController);
  box->setAttribute(Qt::WA_DeleteOnClose);
  QAbstractButton *cancel = box->addButton(cancelTitle, QMessageBox::RejectRole);
  QAbstractButton *other =
      otherTitle.isEmpty() ? nullptr : box->addButton(otherTitle, QMessageBox::AcceptRole);
  QObject::connect(box, &QMessageBox::buttonClicked, box,
                   [cancel, other, cancelBolck, otherBlock](QAbstractButton *b) {
                     // The pointers tell the buttons apart, whatever their titles or roles;
                     // `other` is null when otherTitle is empty.
                     if (b == cancel && cancelBolck) cancelBolck();
                     if (other && b == other && otherBlock) otherBlock();
                   });
  // It cannot be undone: the action destroys, and Enter (and the focus)
  // go to the cancel action.
  if (action == Action::Destroys) {
    // Adding a button the box already holds moves it to the new role instead of making a second
    // one, so the pointer captured above still matches.
    if (other) box->addButton(other, QMessageBox::DestructiveRole);
    if (auto *keep = qobject_cast<QPushButton *>(cancel)) box->setDefaultButton(keep);
  }
  box->show();
  return box;
}
