#include "app/shell/screens/zq_damaged_store_alert.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

QMessageBox *showAlert(QWidget *owner, const std::vector<platform::DamagedStore> &stores) {
  auto *box = new ZQAlertController(QMessageBox::Warning, localizedText("数据损坏"),
                                    QString::fromStdString(zqDamagedStoresText(stores)),
                                    QMessageBox::NoButton, owner);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->addButton(localizedText("确定"), QMessageBox::AcceptRole);
  // Told once the person has closed it, not once it is shown: it may
  // stand under the start's cover or be closed with the window unread, and
  // the next start then tells it again.
  QObject::connect(box, &QDialog::finished, box,
                   [stores] { platform::markDamagedStoresTold(stores); });
  // No window modality: that would make it a sheet, a window of its own;
  // the alert's cover keeps the window's controls out of reach.
  box->show();
  return box;
}

// The words of one store's notice: the key of the kept store's sentence,
// and of one that stayed where it was.
struct StoreWords {
  const char *kept, *notKept;
};

StoreWords wordsOf(platform::StoreKind kind) {
  switch (kind) {
    case platform::StoreKind::Database:
      return {
          "应用的数据库已损坏，无法读取。原文件已另存为“%@”，应用将使用新的数据库继续"
          "运行，之前添加的设备、收藏和告警记录需要重新添加。",
          "应用的数据库“%@”已损坏，无法读取，也无法另存。应用将使用新的数据库继续运"
          "行，之前添加的设备、收藏和告警记录需要重新添加。"};
    case platform::StoreKind::Settings:
      return {
          "应用的设置文件已损坏，无法读取。原文件已另存为“%@”，应用将以默认设置继续"
          "运行，之前的设置需要重新设定。",
          "应用的设置文件“%@”已损坏，无法读取，也无法另存。应用将以默认设置继续运行，"
          "之前的设置需要重新设定。"};
    case platform::StoreKind::Keychain:
      return {
          "应用的密钥文件已损坏，无法读取。原文件已另存为“%@”，之前保存的设备密码和账号"
          "登录信息已无法读取，需要重新输入。",
          "应用的密钥文件“%@”已损坏，无法读取，也无法另存。之前保存的设备密码和账号登录"
          "信息已无法读取，需要重新输入。"};
    case platform::StoreKind::ReadOnlyDatabase:
      return {nullptr,
              "应用的数据库“%@”只能读取，无法写入。本次添加、修改的设备、收藏和告警记录都不会保"
              "存。请检查该文件的权限后重新启动应用。"};
    case platform::StoreKind::DatabaseDamagedAtRun:
      return {nullptr,
              "应用的数据库“%@”在运行中损坏，之后的更改可能无法保存。下次启动时原文件将另存，"
              "应用将使用新的数据库。"};
  }
  return {nullptr, nullptr};
}

// Holds the stores until the owner is shown: an alert shown before would
// stand in a window of its own beside the app's.
class ShownWatch : public QObject {
 public:
  ShownWatch(QWidget *owner, std::vector<platform::DamagedStore> stores)
      : QObject(owner), owner_(owner), stores_(std::move(stores)) {
    owner->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == owner_ && event->type() == QEvent::Show) {
      owner_->removeEventFilter(this);
      // After the show has run through: the window is laid out by then.
      QTimer::singleShot(0, owner_, [owner = owner_, stores = stores_, self = this] {
        if (owner) showAlert(owner, stores);
        self->deleteLater();
      });
    }
    return false;
  }

 private:
  QPointer<QWidget> owner_;
  std::vector<platform::DamagedStore> stores_;
};

}  // namespace

std::string zqDamagedStoresText(const std::vector<platform::DamagedStore> &stores) {
  std::string text;
  for (const auto &store : stores) {
    const StoreWords words = wordsOf(store.kind);
    const bool kept = !store.keptAs.empty() && words.kept;
    const char *key = kept ? words.kept : words.notKept;
    if (!key) continue;
    if (!text.empty()) text += "\n\n";
    text += platform::stringWithFormat(localizedText(key).toStdString(),
                                       kept ? store.keptAs : store.path);
  }
  // The lock's kind is kept in the settings and beside its verifier in the
  // keychain, so that either alone brings the lock back; with both lost,
  // the app opens without it, and the person is told.
  const auto lost = [&](platform::StoreKind kind) {
    for (const auto &store : stores)
      if (store.kind == kind) return true;
    return false;
  };
  if (lost(platform::StoreKind::Settings) && lost(platform::StoreKind::Keychain)) {
    if (!text.empty()) text += "\n\n";
    text += localizedText(
                "密码保护的设置和验证信息都已无法读取：如之前设置了数字密码或手势密码，它已失效，"
                "应用现在没有密码保护。请在“选项 → 密码保护”中重新设置。")
                .toStdString();
  }
  return text;
}

QMessageBox *zqTellDamagedStores(QWidget *owner) {
  auto stores = platform::takeDamagedStores();
  if (stores.empty() || !owner) return nullptr;
  if (!owner->isVisible()) {
    new ShownWatch(owner, std::move(stores));
    return nullptr;
  }
  return showAlert(owner, stores);
}

namespace {

// Tells what is noted after the start (a store found read-only or torn
// while the app runs) over the owner, on the main loop.
class NotedWatch : public QObject {
 public:
  explicit NotedWatch(QWidget *owner) : QObject(owner) {
    QPointer<QWidget> target(owner);
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        platform::kDamagedStoreNoted, [target](const platform::Notification &) {
          platform::mainQueue()->async([target] {
            if (target) zqTellDamagedStores(target);
          });
        });
  }

 private:
  platform::ObserverToken token_;
};

}  // namespace

void zqWatchDamagedStores(QWidget *owner) {
  if (owner) new NotedWatch(owner);
}
