/*
 * Puts up the menus and the question the device forms use for stream and protocol choices. The
 * stream and protocol functions supply the options and leave the menu to zqShowChoiceSheet, which
 * reports a pick as a number; the protocol sheet turns that number back into text. Answers come
 * through callbacks, not through the returned widgets.
 */
#include "app/devices/screens/zq_device_form_sheets.h"

#include <QAction>
#include <QMenu>

#include "app/devices/zq_modify_local_device_saver.h"
#include "app/codes/zq_device_kind.h"
#include "app/kit/screens/qmtk_action_sheet.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"

QMenu *zqShowChoiceSheet(QWidget *owner, const QString &title, const ZQSheetOptions &options,
                         std::function<void(int)> chosen, std::function<void()> after) {
  auto *sheet = new QMenu(owner);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  QAction *heading = sheet->addAction(title);
  // Disabled, the title stands as the first row but cannot be picked, so it needs no callback.
  heading->setEnabled(false);
  for (const auto &[text, value] : options) {
    const int v = value;
    // The owner is the connection's context, so a tap after its deletion reaches no callback. The
    // choice is reported before the redraw, which would otherwise still show the old value. Either
    // function may be empty.
    QObject::connect(sheet->addAction(text), &QAction::triggered, owner, [chosen, after, v] {
      if (chosen) chosen(v);
      if (after) after();
    });
  }
  QObject::connect(sheet->addAction(localizedText("取消")), &QAction::triggered, owner, [after] {
    if (after) after();
  });
  QMTKActionSheet::show(sheet);
  return sheet;
}

QMenu *zqShowLiveStreamSheet(QWidget *owner, std::function<void(int)> chosen,
                             std::function<void()> after) {
  return zqShowChoiceSheet(owner, localizedText("请选择码流"),
                           {{localizedText("自动"), 4},
                            {localizedText("高清"), 1},
                            {localizedText("标清"), 2},
                            {localizedText("流畅"), 3}},
                           std::move(chosen), std::move(after));
}

QMenu *zqShowPlaybackStreamSheet(QWidget *owner, std::function<void(int)> chosen,
                                 std::function<void()> after) {
  return zqShowChoiceSheet(owner, localizedText("请选择码流"),
                           {{localizedText("清晰"), 1}, {localizedText("流畅"), 3}},
                           std::move(chosen), std::move(after));
}

QMenu *zqShowProtocolSheet(QWidget *owner, std::function<void(const char *)> chosen,
                           std::function<void()> after) {
  // The choices as the records store them.
  static const std::string kProtocols[] = {"Default", zqDeviceKindText(ZQDeviceKind::SDK2),
                                           zqDeviceKindText(ZQDeviceKind::SDK3)};
  // The numbers are positions in kProtocols, so both lists must keep the same order: picking 1
  // hands over the second text, that of ZQDeviceKind::SDK2. The pointer stays valid after the
  // sheet is gone, because the strings are static.
  return zqShowChoiceSheet(
      owner, localizedText("选择协议"),
      {{localizedText("默认"), 0}, {localizedText("协议2"), 1}, {localizedText("协议3"), 2}},
      [chosen](int v) {
        if (chosen) chosen(kProtocols[v].c_str());
      },
      std::move(after));
}

QMessageBox *zqConfirmClosingTalk(QWidget *owner, const char *confirmKey,
                                  std::shared_ptr<ZQDeviceInfoBean> device,
                                  std::function<void()> next) {
  // Tested twice, as the form can disappear while the question is up and again while the talk
  // closes. In the first case the talk is left alone. next is called untested and must be set.
  QPointer<QWidget> guard(owner);
  return ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("切换媒体流协议后，将关闭语音对讲，是否继续？"), 1, owner,
      localizedText("取消"), nullptr, localizedText(confirmKey), [guard, device, next] {
        if (!guard) return;
        ZQModifyLocalDeviceNeighbours::closeTalkThen(device, [guard, next] {
          if (guard) next();
        });
      });
}
