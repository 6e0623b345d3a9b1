#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/shell/shots/shell_shots.h"
#include "app/shell/screens/zq_base_web_view_controller.h"
#include "app/shell/screens/zq_web_view_controller.h"
#include "platform/ui/registry.h"

namespace {

// A help folder of the shot's own, gone with the shot's widget.
class ZQWebShotFolder : public QObject {
 public:
  explicit ZQWebShotFolder(QObject *owner) : QObject(owner) {}
  QString path(const QString &name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

// A wide picture: the page fits it to 320 points.
void zqWebShotPicture(const QString &file) {
  QImage picture(640, 300, QImage::Format_RGB32);
  picture.fill(QColor("#e8f1fb"));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(ZQKitStyle::colour(ZQKitPalette::kThemeBlue));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(40, 60, 220, 180), 18, 18);
  painter.setBrush(QColor("#3de6ff"));
  painter.drawEllipse(QPointF(450, 150), 90, 90);
  painter.end();
  picture.save(file);
}

void zqWebShotFile(const QString &file, const QByteArray &bytes) {
  QFile out(file);
  if (out.open(QIODevice::WriteOnly)) out.write(bytes);
}

const char *kZQWebShotHelpPage = R"(<html><head><title>帮助</title></head><body>
<h2>添加设备</h2>
<p>在设备列表中点击右上角的“+”，扫描设备机身上的二维码，或手动输入设备的IP地址、端口、用户名和密码。</p>
<p><img src="add-device.png"></p>
<h3>常见问题</h3>
<ul><li>设备离线：请检查设备的网络连接。</li>
<li>密码错误：请确认设备的登录密码。</li></ul>
<p><a href="more.html">更多帮助</a></p>
</body></html>)";

// A two-page manual as the download centre links it.
void zqWebShotManual(const QString &file) {
  QPdfWriter writer(file);
  writer.setPageSize(QPageSize(QPageSize::A5));
  writer.setResolution(96);
  QPainter painter(&writer);
  QFont title = painter.font();
  title.setPixelSize(28);
  title.setBold(true);
  painter.setFont(title);
  painter.drawText(QRect(40, 40, 480, 50), Qt::AlignLeft, QString::fromUtf8("网络摄像机 用户手册"));
  QFont body = painter.font();
  body.setPixelSize(16);
  body.setBold(false);
  painter.setFont(body);
  painter.drawText(QRect(40, 110, 480, 200), Qt::TextWordWrap,
                   QString::fromUtf8("1. 安装前请确认包装内的配件齐全。\n2. 将摄像机接入网络后，"
                                     "在应用中添加设备。\n3. 首次登录请修改默认密码。"));
  painter.fillRect(QRect(40, 330, 480, 160), QColor("#e8f1fb"));
  writer.newPage();
  painter.setFont(title);
  painter.drawText(QRect(40, 40, 480, 50), Qt::AlignLeft, QString::fromUtf8("技术参数"));
  painter.end();
}

// A web page screen in a stack, its page read from the shot's folder.
QWidget *zqWebShotScreen(const QString &title, const QString &page,
                         const std::function<void(ZQWebShotFolder &)> &fill) {
  auto *nav = new ZQBaseNavigationController;
  auto *folder = new ZQWebShotFolder(nav);
  fill(*folder);
  auto *web = new ZQBaseWebViewController;
  web->wkWebView()->fileFolders = {folder->dir.path().toStdString()};
  web->navigationTitle = title;
  web->isLocalUrl = true;
  web->urlString = QUrl::fromLocalFile(folder->path(page)).toString(QUrl::FullyEncoded).mid(7);
  nav->pushViewController(web, false);
  return nav;
}

}  // namespace

void registerWebShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"shell.web.help-page", [] {
                           return zqWebShotScreen(
                               localizedText("帮助"), "help.html", [](ZQWebShotFolder &folder) {
                                 zqWebShotFile(folder.path("help.html"), kZQWebShotHelpPage);
                                 zqWebShotPicture(folder.path("add-device.png"));
                               });
                         }});
  ShotRegistry::add(Shot{"shell.web.manual-pdf", [] {
                           return zqWebShotScreen(localizedText("设备手册"), "manual.pdf",
                                                  [](ZQWebShotFolder &folder) {
                                                    zqWebShotManual(folder.path("manual.pdf"));
                                                  });
                         }});
  ShotRegistry::add(Shot{"shell.web.simple-page", [] {
                           auto *nav = new ZQBaseNavigationController;
                           auto *folder = new ZQWebShotFolder(nav);
                           zqWebShotFile(folder->path("event.html"),
                                         "<h3>移动侦测报警</h3><p>通道 1 于 2026-12-28 "
                                         "09:30:12 检测到移动。</p>");
                           auto *web = new ZQWebViewController;
                           web->webView()->fileFolders = {folder->dir.path().toStdString()};
                           nav->pushViewController(web, false);
                           web->setUrlStr(
                               QUrl::fromLocalFile(folder->path("event.html")).toString());
                           web->setTitleStr(localizedText("报警详情"));
                           return nav;
                         }});
}
