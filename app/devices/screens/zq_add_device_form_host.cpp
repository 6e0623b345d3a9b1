#include "app/devices/screens/zq_add_device_form_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/codes/zq_code_manager.h"
#include "app/devices/screens/zq_device_form_common.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

constexpr int kAddCaptionWidth = 96;

}  // namespace

QWidget *zqAddFormRow(QWidget *form, const char *captionKey, QWidget *control,
                      QPushButton *trailing, const QString &trailingText) {
  if (trailing) {
    trailing->setFlat(true);
    trailing->setText(trailingText.isEmpty() ? QString::fromUtf8("›") : trailingText);
    trailing->setMinimumWidth(28);
    trailing->setStyleSheet(ZQKitStyle::sheet("font-size: $bodySize; color: $hint; border: none;"));
  }
  return zqFormRow(form, QString("addRow_") + control->objectName(), captionKey, kAddCaptionWidth,
                   control, trailing);
}

void zqAddFormChoiceRows(QWidget *form, const char *prefix, ZQAddDeviceFormHost *host, QLabel **sdk,
                         QLabel **live, QLabel **playback) {
  const std::string p(prefix);
  *sdk = zqFormValue((p + "SdkTypeLabel").c_str());
  auto *sdkButton = new QPushButton;
  zqAddFormRow(form, "媒体流协议", *sdk, sdkButton);
  *live = zqFormValue((p + "LiveLabel").c_str());
  auto *liveButton = new QPushButton;
  zqAddFormRow(form, "预览码流", *live, liveButton);
  *playback = zqFormValue((p + "PlaybackLabel").c_str());
  auto *playbackButton = new QPushButton;
  zqAddFormRow(form, "回放码流", *playback, playbackButton);
  QObject::connect(sdkButton, &QPushButton::clicked, form, [host] { host->chooseSdkType(); });
  QObject::connect(liveButton, &QPushButton::clicked, form, [host] { host->chooseLiveStream(); });
  QObject::connect(playbackButton, &QPushButton::clicked, form,
                   [host] { host->choosePlaybackStream(); });
}

void zqAddFormShowChoices(QLabel *sdk, QLabel *live, QLabel *playback, const std::string &sdkType,
                          int32_t liveStreamType, int32_t recordingStreamType) {
  using app::ZQCodeManager;
  sdk->setText(QString::fromStdString(ZQCodeManager::sdkTypeStringByCode(sdkType)));
  live->setText(QString::fromStdString(ZQCodeManager::streamTypeStringByCode(liveStreamType)));
  playback->setText(
      QString::fromStdString(ZQCodeManager::playBackStreamTypeStringByCode(recordingStreamType)));
}

void zqAddFormShowPassword(QPushButton *button, QLineEdit *field) {
  field->setEchoMode(QLineEdit::Password);
  button->setCheckable(true);
  QObject::connect(button, &QPushButton::clicked, field, [button, field] {
    field->setEchoMode(button->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
    button->setText(localizedText(button->isChecked() ? "隐藏" : "显示"));
    field->clearFocus();
  });
}

QWidget *zqAddFormStartView(const char *name, ZQAddDeviceFormHost *host, QPushButton **button) {
  auto *view = new QWidget;
  view->setObjectName(name);
  auto *h = new QHBoxLayout(view);
  h->setContentsMargins(24, 24, 24, 12);
  *button = new QPushButton(localizedText("开始预览"), view);
  (*button)->setObjectName(QString(name) + "Button");
  (*button)->setFixedHeight(44);
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  (*button)->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: $white; color: $text; border: 1px "
                        "solid $frameGrey; border-radius: $smallRadius; font-size: $buttonSize; }"
                        " QPushButton:pressed { color: %1; }"
                        " QPushButton:disabled { color: $startDisabled; }")
          .arg(theme));
  h->addWidget(*button);
  QObject::connect(*button, &QPushButton::clicked, view, [host] { host->startLive(); });
  return view;
}
