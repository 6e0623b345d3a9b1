#include "app/shell/screens/zq_damaged_store_alert.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "app/kit/ui/zq_alert_controller.h"
#include "app/kit/ui/zq_kit_text.h"
#include "platform/foundation/localizer.h"

std::string zqDamagedStoresText(const std::vector<platform::DamagedStore> &stores) {
  std::string text;
  for (const auto &store : stores) {
    const bool kept = !store.keptAs.empty();
    const char *key =
        store.kind == platform::StoreKind::Database
            ? (kept ? "应用的数据库已损坏，无法读取。原文件已另存为“%@”，应用将使用新的数据库继续"
                      "运行，之前添加的设备、收藏和告警记录需要重新添加。"
                    : "应用的数据库“%@”已损坏，无法读取，也无法另存。应用将使用新的数据库继续运"
                      "行，之前添加的设备、收藏和告警记录需要重新添加。")
            : (kept ? "应用的设置文件已损坏，无法读取。原文件已另存为“%@”，应用将以默认设置继续"
                      "运行，之前的设置需要重新设定。"
                    : "应用的设置文件“%@”已损坏，无法读取，也无法另存。应用将以默认设置继续运行，"
                      "之前的设置需要重新设定。");
    if (!text.empty()) text += "\n\n";
    text += platform::stringWithFormat(localizedText(key).toStdString(),
                                       kept ? store.keptAs : store.path);
  }
  return text;
}

QMessageBox *zqTellDamagedStores(QWidget *owner) {
  const auto stores = platform::takeDamagedStores();
  if (stores.empty()) return nullptr;
  auto *box = new ZQAlertController(QMessageBox::Warning, localizedText("数据损坏"),
                                    QString::fromStdString(zqDamagedStoresText(stores)),
                                    QMessageBox::NoButton, owner);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->addButton(localizedText("确定"), QMessageBox::AcceptRole);
  box->setWindowModality(Qt::WindowModal);
  box->show();
  return box;
}
