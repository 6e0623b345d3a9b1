/*
 * Registers screenshot builders that show either a share sheet or a mail composer over a plain
 * grey host screen, at two phone sizes. Registering only stores closures; when one runs, it sets
 * the screen metrics, builds and shows the host, and then presents the chosen controller on it.
 * The items, the mail account and the draft are fixed sample values made in memory, so the shots
 * need no files on disk.
 */
#include <QLabel>
#include <QVBoxLayout>

#include "app/files/shots/files_shots.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/share_sheet.h"

namespace {

enum class ShareShot { Sheet, Composer };

// A plain screen standing in for the files screen behind the sheet.
QWidget *filesShareShot(ShareShot kind, QSize size, QSize mode) {
  // The metrics are process-wide state that an earlier shot may have left at another mode or
  // orientation, so both are set before a widget is built.
  platform::ui::ScreenMetrics::setModePixelSize(mode);
  platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Portrait);
  auto *host = new platform::ui::ViewController;
  host->resize(size);
  host->setAutoFillBackground(true);
  QPalette pal = host->palette();
  pal.setColor(QPalette::Window, QColor(0xee, 0xee, 0xee));
  host->setPalette(pal);
  auto *layout = new QVBoxLayout(host);
  auto *title = new QLabel(localizedText("文件管理"), host);
  title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  layout->addWidget(title);
  layout->addStretch(1);
  host->show();

  platform::SmtpAccount account;
  account.host = "smtp.talvex.test";
  account.address = "owner@talvex.test";
  if (kind == ShareShot::Sheet) {
    std::vector<platform::ui::ShareSheetItem> items(2);
    items[0].kind = platform::ui::ShareSheetItem::kFile;
    items[0].path = "/tmp/20240102101112.mp4";
    items[1].kind = platform::ui::ShareSheetItem::kPicture;
    items[1].mimeType = "image/jpeg";
    host->presentViewController(new platform::ui::ShareSheet(items, account), false);
  } else {
    platform::MailMessage draft;
    draft.to = {"friend@talvex.test"};
    draft.subject = localizedText("文件分享").toStdString();
    // 3 << 20 is 3145728 bytes, so this attachment weighs 3 MiB; the filler text gives it a size
    // without a real recording.
    draft.attachments = {{"20240102101112.mp4", "video/mp4", std::string(3 << 20, 'm')},
                         {"a.jpg.jpg", "image/jpeg", std::string(48000, 'j')}};
    host->presentViewController(new platform::ui::MailComposer(account, draft), false);
  }
  return host;
}

}  // namespace

void registerFilesShareShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const struct {
    const char *suffix;
    // The size is in points and the mode in pixels: 750 / 375 makes 2 pixels a point on the first
    // phone, 1125 / 375 makes 3 on the second.
    QSize size, mode;
  } phones[] = {{"phone", {375, 667}, {750, 1334}}, {"notched", {375, 812}, {1125, 2436}}};
  for (const auto &p : phones) {
    // The closures can run after this function has returned, so they capture these copies by
    // value.
    const QSize size = p.size, mode = p.mode;
    ShotRegistry::add(Shot{std::string("files.share-sheet-") + p.suffix,
                           [=] { return filesShareShot(ShareShot::Sheet, size, mode); }, size});
    ShotRegistry::add(Shot{std::string("files.mail-composer-") + p.suffix,
                           [=] { return filesShareShot(ShareShot::Composer, size, mode); }, size});
  }
}
