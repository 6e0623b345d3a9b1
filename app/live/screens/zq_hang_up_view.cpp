#include "app/live/screens/zq_hang_up_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/live/screens/zq_live_talk_pictures.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace {

// The card's column, top down: the title 0–44, its rule, "对讲中…" 25 below
// the rule, the button 55 above the card's bottom and "挂断" 90 below
// "对讲中…" (a little over the button's bottom edge).
constexpr int kHangUpCardWidth = 230, kHangUpCardHeight = 260;

QLabel *hangUpLabelOf(QWidget *parent, const QString &text, std::uint32_t colour) {
  auto *label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPixelSize(ZQKitPalette::kButtonSize);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(ZQKitStyle::clearText(ZQKitStyle::hex(colour)));
  return label;
}

}  // namespace

ZQHangUpView *ZQHangUpView::showHangUpView() {
  QWidget *window = zqkit::keyWindow();
  if (!window) return nullptr;
  auto *bar = new ZQHangUpView(window);
  bar->setGeometry(window->rect());
  bar->layoutCard_();
  bar->show();
  bar->raise();
  return bar;
}

ZQHangUpView::ZQHangUpView(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  initSubviews();
  addGesture();
  addNotification();
}

ZQHangUpView::~ZQHangUpView() {
  if (parentWidget()) parentWidget()->removeEventFilter(this);
}

void ZQHangUpView::initSubviews() {
  contentView = new QWidget(this);
  contentView->setObjectName("hangUpCard");
  contentView->setAttribute(Qt::WA_StyledBackground);
  contentView->setStyleSheet(
      ZQKitStyle::sheet("#hangUpCard { background: $white; border-radius: $boxRadius; }"));
  contentView->resize(kHangUpCardWidth, 300);
  const QString title = QString::fromStdString(zqLiveTalkManager().titleInfo());
  infoLabel = hangUpLabelOf(contentView, title, ZQKitPalette::kText);
  infoLabel->setGeometry(0, 0, kHangUpCardWidth, 44);
  auto *line = new QWidget(contentView);
  line->setObjectName("hangUpLine");
  line->setAttribute(Qt::WA_StyledBackground);
  line->setStyleSheet(ZQKitStyle::sheet("#hangUpLine { background: $rule; }"));
  line->setGeometry(0, 44, kHangUpCardWidth, 1);
  intercomingLabel = hangUpLabelOf(contentView, localizedText("对讲中…"), ZQKitPalette::kText);
  intercomingLabel->setGeometry(0, 70, kHangUpCardWidth, 44);
  hangUpButton = new QPushButton(contentView);
  hangUpButton->setFlat(true);
  zqSetRole(hangUpButton, "bare");
  hangUpButton->setIcon(zqLiveTalkPicture("live_hang_up", {85, 85}));
  hangUpButton->setIconSize({85, 85});
  hangUpButton->setProperty("image.0", "live_hang_up");
  hangUpButton->setGeometry((kHangUpCardWidth - 85) / 2, kHangUpCardHeight - 55 - 85, 85, 85);
  connect(hangUpButton, &QPushButton::clicked, this, [this] { onHangUpButtonClicked(); });
  // Over the button's bottom edge, drawn above it.
  hangUpLabel = hangUpLabelOf(contentView, localizedText("挂断"), ZQKitPalette::kHangUpRed);
  hangUpLabel->setGeometry(0, 70 + 44 + 90, kHangUpCardWidth, 44);
  hangUpLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  hangUpLabel->raise();
}

// A tap on the cover (not on the card) is the bar's own touch.
void ZQHangUpView::addGesture() {}

void ZQHangUpView::mouseReleaseEvent(QMouseEvent *event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  if (!rect().contains(event->position().toPoint())) return;
  if (contentView->geometry().contains(event->position().toPoint())) return;
  tapAction();
}

void ZQHangUpView::addNotification() {
  // A turn of the phone is a new shape of the window.
  if (parentWidget()) parentWidget()->installEventFilter(this);
  const std::weak_ptr<int> life = life_;
  observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kEventCloseVoiceIntercomCallBack, [this, life](const platform::Notification &) {
        auto queue = platform::mainQueue();
        if (queue->isMainThread()) {
          handleClosedVoiceIntercomNoti();
          return;
        }
        queue->async([this, life] {
          if (life.lock()) handleClosedVoiceIntercomNoti();
        });
      }));
}

bool ZQHangUpView::eventFilter(QObject *watched, QEvent *event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) orientationChangedNoti();
  return QWidget::eventFilter(watched, event);
}

void ZQHangUpView::orientationChangedNoti() {
  if (QWidget *window = parentWidget()) setGeometry(window->rect());
  layoutCard_();
}

void ZQHangUpView::layoutCard_() {
  contentView->setGeometry((width() - kHangUpCardWidth) / 2, (height() - kHangUpCardHeight) / 2,
                           kHangUpCardWidth, kHangUpCardHeight);
}

void ZQHangUpView::handleClosedVoiceIntercomNoti() { dismiss(); }

void ZQHangUpView::tapAction() { dismiss(); }

void ZQHangUpView::dismiss() {
  hide();
  close();  // deleted once the loop turns
}

// A close that fails keeps the bar: the talk goes on, and saying so beats
// a bar that vanishes over a talk still running.
void ZQHangUpView::onHangUpButtonClicked() {
  QMTKProgressHUD::showLoading();
  const std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global()->async([this, life] {
    const bool closed = zqLiveTalkManager().closeCurrentVoiceIntercomStateClosed();
    platform::mainQueue()->async([this, life, closed] {
      QMTKProgressHUD::dismiss();
      if (!closed) {
        QMTKToast::showWithText(localizedText("关闭失败").toStdString());
        return;
      }
      platform::NotificationCenter::defaultCenter().post(
          zqnotice::kEventCloseVoiceIntercomCallBack);
      if (life.lock()) dismiss();
    });
  });
}

void ZQHangUpView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kTalkCoverAlpha));
}
