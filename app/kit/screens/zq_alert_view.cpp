/*
 * Builds a yes/no question with an opt-out check box and presents it in the key window. The text
 * and the yes handler are filled in first; showing then happens at once or is handed to the launch
 * advertisement to run later. Both answers save the check box before the question is taken down,
 * so a tick counts with "no" as well, while the handler runs for "yes" alone.
 */
#include "app/kit/screens/zq_alert_view.h"

#include <QLabel>
#include <QPushButton>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

// The panel has a fixed size and its children are placed by sums on these two numbers, so a change
// here moves the buttons and stretches the labels.
constexpr int kPanelWidth = 280;
constexpr int kPanelHeight = 170;

}  // namespace

ZQAlertView *ZQAlertView::initWithNib() { return new ZQAlertView; }

// The layout of the question's panel (what an interface file would hold).
ZQAlertView::ZQAlertView(QWidget *parent) : ZQKitAlertFrame(parent) {
  resize(zqkit::screenSize());
  panel = new QWidget(this);
  zqkit::markAlertPanel(panel);
  panel->setObjectName("alertView");
  panel->setAttribute(Qt::WA_StyledBackground);
  panel->setStyleSheet(
      ZQKitStyle::sheet(
          "#alertView { background: white; border-radius: $panelRadius; border: 0.5px solid %1; }")
          .arg(ZQKitStyle::shade(ZQKitPalette::kAlertFrame, 51)));
  panel->resize(kPanelWidth, kPanelHeight);

  systemTip = new QLabel(panel);
  systemTip->setGeometry(0, 16, kPanelWidth, 22);
  systemTip->setAlignment(Qt::AlignCenter);
  systemTip->setFont(systemFontOfSize(17, true));
  zqSetRole(systemTip, "plainText");

  contentLabel = new QLabel(panel);
  contentLabel->setGeometry(20, 44, kPanelWidth - 40, 48);
  contentLabel->setAlignment(Qt::AlignCenter);
  contentLabel->setWordWrap(true);
  contentLabel->setFont(systemFontOfSize(14));
  zqSetRole(contentLabel, "plainText");

  neverPromptButton = new QPushButton(panel);
  neverPromptButton->setGeometry(20, 98, 80, 20);
  neverPromptButton->setCheckable(true);
  // The check box and the two answer buttons refuse the focus, so clicking them does not move it
  // away from where the keys are handled.
  neverPromptButton->setFocusPolicy(Qt::NoFocus);
  QIcon box;
  box.addPixmap(zqkit::imageNamed("checkbox_normal", {15, 15}), QIcon::Normal, QIcon::Off);
  box.addPixmap(zqkit::imageNamed("checkbox_selected", {15, 15}), QIcon::Normal, QIcon::On);
  neverPromptButton->setIcon(box);
  neverPromptButton->setIconSize({15, 15});
  neverPromptButton->setStyleSheet("border: none; background: transparent; text-align: left;");
  connect(neverPromptButton, &QPushButton::clicked, this, [this] {
    // Qt has toggled the checkable button already: undo that, the handler flips it.
    neverPromptButton->setChecked(!neverPromptButton->isChecked());
    NeverPromptButtonClicked();
  });

  neverPromptLable = new QLabel(panel);
  neverPromptLable->setGeometry(40, 98, kPanelWidth - 60, 20);
  neverPromptLable->setFont(systemFontOfSize(12));
  zqSetRole(neverPromptLable, "secondaryText");
  // The caption starts at x 40 and lies over the button, which spans 20 to 100. Letting presses
  // through keeps those 60 shared pixels clickable.
  neverPromptLable->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto button = [&](int x, int w) {
    auto *b = new QPushButton(panel);
    // The buttons start at 170 - 44 = 126 and are 45 high, so their lower border falls just
    // outside the panel.
    b->setGeometry(x, kPanelHeight - 44, w, 45);
    b->setFont(systemFontOfSize(16));
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(ZQKitStyle::sheet(
        QString("QPushButton { background: transparent; color: $themeBlue; border: 1px solid "
                "$lineLight; } QPushButton:pressed { background: %1; }")
            .arg(ZQKitStyle::cover(20))));
    return b;
  };
  // This one covers pixels -1 to 139 and its neighbour 139 to 280. The outer borders fall off the
  // 280-wide panel, and the two inner ones share column 139 as a single divider.
  cancelButton = button(-1, kPanelWidth / 2 + 1);
  sureButton = button(kPanelWidth / 2 - 1, kPanelWidth / 2 + 2);
  connect(cancelButton, &QPushButton::clicked, this, [this] { cancelButtonClicked(); });
  connect(sureButton, &QPushButton::clicked, this, [this] { sureButtonClicked(); });
  // The answers go through click(), so they take the same path as a mouse press, including saving
  // the check box.
  setAnswers([this] { cancelButton->click(); }, [this] { sureButton->click(); });
  setAlertPanel(panel);
}

// Call this before showing, since the constructor leaves the captions empty. The handler may be
// empty, as the yes button tests it before calling.
void ZQAlertView::showAlertViewWithContentStr(const QString &text, std::function<void()> b) {
  resize(zqkit::screenSize());
  systemTip->setText(localizedText("系统提示"));
  neverPromptLable->setText(localizedText("不再提示"));
  sureButton->setText(localizedText("是"));
  cancelButton->setText(localizedText("否"));
  block = std::move(b);
  contentLabel->setText(text);
}

void ZQAlertView::showAlertView() {
  // The closure may be kept by the advertisement and run after the question has been deleted; the
  // guarded pointer then makes it do nothing.
  QPointer<ZQAlertView> self = this;
  auto put = [self] {
    if (!self) return;
    self->presentIn(zqkit::keyWindow());
    self->creatShowAnimation();
  };
  if (ZQADView *ad = ZQADView::launchADView())
    ad->noticeAlertBlock = put;
  else
    put();
}

void ZQAlertView::NeverPromptButtonClicked() {
  neverPromptButton->setChecked(!neverPromptButton->isChecked());
}

void ZQAlertView::cancelButtonClicked() {
  neverPromptButtonState();
  takeDown(false);
}

void ZQAlertView::sureButtonClicked() {
  neverPromptButtonState();
  // The handler runs while the question is still up, and takeDown follows it.
  if (block) block();
  takeDown(false);
}

void ZQAlertView::neverPromptButtonState() {
  // An unticked box writes nothing, so a flag set earlier is not cleared here.
  if (!neverPromptButton->isChecked()) return;
  ZQAppStorage &s = ZQPublicUtil::storage();
  // With alertFlag 2 and a tick, the sound-to-voice-intercom flag is set. A value outside 0 to 3
  // saves nothing, and a flag that is already true is not written again.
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

void ZQAlertView::creatShowAnimation() { animateIn(); }
