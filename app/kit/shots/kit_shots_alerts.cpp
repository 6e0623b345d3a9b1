// The kit's prompts, each over a plain screen of the phone-shaped window:
// the custom alert, the system-tip question, the cloud notice (long, scrolled
// a third of the way), the HUDs, a toast and the four popover backgrounds.
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/kit/shots/kit_shots.h"
#include "app/kit/screens/qmtk_widget_presenter.h"
#include "app/kit/screens/xc_hud_helper.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_notice_alert_view.h"
#include "app/kit/screens/zq_popover_custom_views.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/registry.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;

// A plain screen: a title bar and a few rows, so that the prompt has
// something to dim.
QWidget *plainScreen(const char *title) {
  // The host has no parent: whoever runs the shot gets it and owns it. Each prompt function below
  // starts with this call and then puts its prompt on top.
  auto *host = new QWidget;
  host->resize(platform::ui::kDefaultWindowSize);
  host->setObjectName("plainScreen");
  host->setAttribute(Qt::WA_StyledBackground);
  // The id selector keeps this background to the host. A bare "background:" rule would pass down
  // to the child widgets as well.
  host->setStyleSheet(ZQKitStyle::sheet("#plainScreen { background: $groundSoft; }"));
  auto *layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  // The one-pixel gap lets the host's soft ground show between the white rows, which draws the
  // separator lines.
  layout->setSpacing(1);
  auto *bar = new QLabel(localizedText(title), host);
  bar->setFixedHeight(64);
  bar->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  bar->setContentsMargins(0, 0, 0, 12);
  bar->setStyleSheet(ZQKitStyle::sheet(
      "background: $themeBlue; color: white; font-size: 17px; font-weight: bold;"));
  layout->addWidget(bar);
  for (const char *row : {"设备列表", "实时预览", "录像回放", "本地文件", "设置"}) {
    auto *r = new QLabel(localizedText(row), host);
    r->setFixedHeight(52);
    r->setContentsMargins(16, 0, 0, 0);
    r->setStyleSheet(ZQKitStyle::sheet("background: white; color: $text; font-size: 15px;"));
    layout->addWidget(r);
  }
  layout->addStretch();
  // The host becomes the key window before a prompt is built. Several prompts below, such as
  // showMutlAlertView() and the toasts, are shown without being handed the host, so this has to
  // come first.
  zqkit::setKeyWindow(host);
  return host;
}

// Wraps a shot so that the key window is cleared once the screen is built. plainScreen() sets it,
// and without the reset it would go on naming a screen that now belongs to the caller. `make` is
// captured by value because the shot runs long after add() has returned.
void add(const char *name, std::function<QWidget *()> make) {
  ShotRegistry::add(Shot{name, [make] {
                           QWidget *w = make();
                           zqkit::setKeyWindow(nullptr);
                           return w;
                         }});
}

// The screen comes before the alert: showMutlAlertView() gets the alert alone, and plainScreen()
// is what sets the key window.
QWidget *customAlert() {
  QWidget *host = plainScreen("实时预览");
  ZQCustomAlertView *alert = ZQCustomAlertView::alertView();
  alert->onKnownControlClick();  // "do not remind again" ticked
  ZQCustomAlertView::showMutlAlertView(alert);
  return host;
}

QWidget *newDeviceAlert() {
  QWidget *host = plainScreen("设备列表");
  ZQCustomAlertView *alert = ZQCustomAlertView::alertView();
  // The tag, text and button titles are all in place before the alert is shown, so the picture has
  // none of the default wording they replace.
  alert->setTag(ZQCustomAlertView::kNewDeviceTag);
  alert->subtitleLabel->setText(localizedText("检测到局域网内有新设备"));
  alert->leftButton->setText(localizedText("取消"));
  alert->rightButton->setText(localizedText("查看"));
  ZQCustomAlertView::showMutlAlertView(alert);
  return host;
}

QWidget *alertView() {
  QWidget *host = plainScreen("实时预览");
  ZQCustomAlertView *alert = ZQCustomAlertView::question();
  alert->alertFlag = 1;
  alert->showAlertViewWithContentStr(localizedText("开启声音将关闭语音对讲，是否继续？"), nullptr);
  alert->showQuestion();
  return host;
}

// Thirty copies of one sentence, each on its own line, to make the notice longer than its panel.
// trimmed() drops the last line break, which would otherwise leave an empty line at the end.
QString longNotice() {
  QString text;
  for (int i = 1; i <= 30; ++i)
    text +=
        localizedText("尊敬的用户：为了提供更好的服务，云平台将于本周六凌晨进行系统升级维护。") +
        "\n";
  return text.trimmed();
}

QWidget *noticeAlert(bool longText) {
  QWidget *host = plainScreen("设置");
  auto *notice = new ZQNoticeAlertView(
      localizedText("公告"),
      longText ? longNotice()
               : localizedText("云平台将于本周六凌晨进行系统升级维护，届时部分功能暂停使用。"),
      localizedText("确定"), localizedText("取消"));
  notice->showAlertView();
  // The bar is moved after showAlertView(), because its maximum depends on how the text was laid
  // out. A maximum of 300 gives 100; a maximum of 0, where nothing overflows, leaves the text at
  // the top. The notice may have no scroll view, hence the null check.
  if (longText && notice->scrollView) {
    QScrollBar *bar = notice->scrollView->verticalScrollBar();
    bar->setValue(bar->maximum() / 3);
  }
  return host;
}

QWidget *hudLoading() {
  QWidget *host = plainScreen("本地文件");
  // This HUD is handed no host, unlike showSuccess() and showError() below, so it relies on the
  // key window set by plainScreen().
  XCHudHelper::sharedInstance()->showHudOnWindow(localizedText("缓冲中..."), QPixmap(), true, 0);
  return host;
}

QWidget *hudSuccess() {
  QWidget *host = plainScreen("设置");
  XCHudHelper::showSuccess(localizedText("保存成功"), host);
  return host;
}

QWidget *hudError() {
  QWidget *host = plainScreen("本地文件");
  XCHudHelper::showError(localizedText("未知错误"), host);
  return host;
}

QWidget *toast() {
  QWidget *host = plainScreen("实时预览");
  // The presenter is a local and is gone when this function returns, before the picture is taken.
  // The toast has to outlast it to be seen.
  QMTKWidgetPresenter presenter;
  presenter.showToast(platform::Localizer::localizedString("图像参数保存成功"),
                      QMTKToastKind::Plain, QMTKToastPlace::Centre, 3);
  return host;
}

QWidget *toastError() {
  QWidget *host = plainScreen("实时预览");
  QMTKWidgetPresenter presenter;
  // The same route as toast(), with the error kind and the top place, so the two shots cover both
  // settings.
  presenter.showToast(platform::Localizer::localizedString("图像参数保存失败，请重试"),
                      QMTKToastKind::Error, QMTKToastPlace::Top, 3);
  return host;
}

// A menu of `rows` over a popover background, anchored on the bottom bar.
// On a long screen the background is only the arrow under the menu, and the
// menu (`card`, or the background's frame less its insets) draws its own card.
template <class Background>
QWidget *popover(const char *title, std::vector<const char *> rows, QRect frame, QRect card = {}) {
  QWidget *host = plainScreen(title);
  auto *bottomBar = new QLabel(host);
  // Fixed numbers for a window 390 wide and 844 high: the bar runs from y 784 to the lower edge.
  // Another window size needs them changed here and in the callers' rectangles.
  bottomBar->setGeometry(0, 844 - 60, 390, 60);
  bottomBar->setStyleSheet("background: #222222;");
  auto *bg = new Background(frame, host);
  // Created after the background, so Qt stacks it above that sibling and the rows stay readable.
  auto *menu = new QWidget(host);
  menu->setObjectName("menu");
  // A default QRect is null, so a caller that leaves `card` out gets a menu fitted inside the
  // background.
  if (card.isNull()) {
    const ZQLayoutInsets in = Background::contentViewInsets();
    // The menu is the frame less the insets, with 4 more pixels off the top and 12 off the bottom.
    // With insets of 5 on each side, QRect(230, 70, 150, 132) would become QRect(235, 79, 140,
    // 106).
    menu->setGeometry(
        frame.adjusted(int(in.left), int(in.top) + 4, -int(in.right), -int(in.bottom) - 12));
  } else {
    menu->setGeometry(card);
    menu->setAttribute(Qt::WA_StyledBackground);
    menu->setStyleSheet("#menu { background: rgba(51,51,51,235); border-radius: 6px; }");
  }
  auto *layout = new QVBoxLayout(menu);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // With no margins or spacing the labels share the menu's height evenly: three rows in 126 pixels
  // get 42 each, four rows in 160 get 40.
  for (const char *row : rows) {
    auto *r = new QLabel(localizedText(row), menu);
    r->setAlignment(Qt::AlignCenter);
    r->setStyleSheet("color: white; font-size: 14px; background: transparent;");
    layout->addWidget(r);
  }
  bg->show();
  menu->show();
  return host;
}

}  // namespace

// Nothing is built here. Each entry keeps a function that makes its screen when the shot is run.
void registerAlertShots() {
  add("kit.custom-alert", customAlert);
  add("kit.custom-alert-new-device", newDeviceAlert);
  add("kit.alert-view", alertView);
  add("kit.notice-alert", [] { return noticeAlert(true); });
  add("kit.notice-alert-short", [] { return noticeAlert(false); });
  add("kit.hud-loading", hudLoading);
  add("kit.hud-success", hudSuccess);
  add("kit.hud-error", hudError);
  add("kit.toast", toast);
  add("kit.toast-error-top", toastError);
  add("kit.popover-help", [] {
    return popover<ZQHelpPopverCustomView>("设置", {"使用帮助", "常见问题", "意见反馈"},
                                           QRect(230, 70, 150, 132));
  });
  add("kit.popover-recording", [] {
    return popover<ZQRecordingPopverCustomView>("录像回放", {"抓图", "录像", "声音"},
                                                QRect(120, 300, 150, 132));
  });
  // 844 - 60 - 8 is 776, eight pixels above the bottom bar. The card is 160 high and starts at
  // 616, so it ends where the background's frame begins.
  add("kit.popover-screen-count", [] {
    // The background spans the screen; the arrow sits over the middle button.
    return popover<ZQScreenPopverCustomView>("实时预览", {"1画面", "4画面", "6画面", "9画面"},
                                             QRect(0, 844 - 60 - 8, 390, 0),
                                             QRect(135, 844 - 60 - 8 - 160, 100, 160));
  });
  // The card starts at 650 and is 126 high, so it too ends at 776, on the frame's upper edge.
  add("kit.popover-stream", [] {
    // The background spans the screen; the arrow sits over the fourth button.
    return popover<ZQPopverCustomView>("实时预览", {"高清", "标清", "流畅"},
                                       QRect(0, 844 - 60 - 8, 390, 0),
                                       QRect(213, 844 - 60 - 8 - 126, 100, 126));
  });
}
