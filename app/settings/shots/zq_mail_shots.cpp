// The feedback form filled in with two pictures, and the user-experience
// page with the log switch on, over a settings store of their own.
#include <QImage>
#include <QPainter>
#include <QBuffer>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/settings/shots/settings_shots.h"
#include "app/settings/screens/zq_feedback_view_controller.h"
#include "app/settings/screens/zq_user_experience_view_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// scratch must stay above storage, whose initializer already uses the scratch defaults. The
// constructor's body runs after both and leaves no keychain store selected; mailShotStore selects
// one.
struct MailShotStore {
  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
  MailShotStore() { ZQKeyChain::useStore(nullptr); }
};

MailShotStore &mailShotStore() {
  // Never deleted, because the two globals set below keep pointers into it.
  static MailShotStore *const store = new MailShotStore;
  // Both stores are selected on every call and not just the first, since other areas' shots put
  // their own storage in place, or none, in between.
  ZQKeyChain::useStore(&store->scratch.keychain);
  ZQPublicUtil::useStorage(&store->storage);
  return *store;
}

// Metrics are set before the stack is built and given back when it is destroyed. Loading the view
// here matters to feedbackShot, which fills in the page's fields directly afterwards.
QWidget *mailShotStack(platform::ui::ViewController *screen, QSize size, QSize mode) {
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Portrait);
  auto *nav = new ZQBaseNavigationController;
  QObject::connect(nav, &QObject::destroyed, [] {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  });
  nav->resize(size);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  return nav;
}

// A little scene for the pictures: sky, a hill and a sun.
std::vector<uint8_t> mailShotPicture(QColor sky) {
  QImage image(828, 620, QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(image.rect(), sky);
  p.setBrush(QColor(70, 140, 70));
  p.setPen(Qt::NoPen);
  // Much larger than the picture on purpose: it runs from -200 to 1000 across and from 380 to 980
  // down, so only its top shows, as a hill along the lower 240 rows.
  p.drawEllipse(QRect(-200, 380, 1200, 600));
  p.setBrush(QColor(250, 210, 60));
  p.drawEllipse(QRect(600, 80, 140, 140));
  p.end();
  QByteArray jpeg;
  // The picture is encoded into memory, as the form takes the bytes of a file and not an image.
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 60);
  return {jpeg.begin(), jpeg.end()};
}

QWidget *feedbackShot(QSize size, QSize mode) {
  // Written before the screen is made, so that the page finds it on loading.
  mailShotStore().storage.writeAppModel(1);
  auto *screen = new ZQFeedBackViewController;
  QWidget *stack = mailShotStack(screen, size, mode);
  screen->textView->setPlainText(
      QString::fromUtf8("门口的摄像机晚上经常离线，重启路由器后能恢复一会儿。"));
  // Both pictures carry the same file name, so the sky is what tells them apart on the form.
  const QColor skies[] = {QColor(120, 180, 230), QColor(230, 150, 110)};
  for (const QColor &sky : skies) {
    ZQFileBean bean;
    bean.fileName = "IMG_0001.JPG";
    bean.imageData = mailShotPicture(sky);
    screen->imageArray.push_back(bean);
  }
  screen->contactTextField->setText("ann@example.com");
  // The pictures were added straight to the array, so the page has to be told to show them.
  screen->refreshView();
  return stack;
}

QWidget *experienceShot(QSize size, QSize mode) {
  // Both switches are stored before the page is created, as it is not touched again after loading.
  mailShotStore().storage.writeLogSwitchFlag(true);
  mailShotStore().storage.writeBetaPlanFlag(false);
  return mailShotStack(new ZQExperienceViewController, size, mode);
}

}  // namespace

void registerMailShots() {
  struct Size {
    const char *suffix;
    QSize size;  // points
    QSize mode;  // the screen's pixels
  };
  const Size sizes[] = {{"", QSize(375, 667), QSize(750, 1334)},
                        {"-notched", QSize(375, 812), QSize(1125, 2436)}};
  for (const Size &s : sizes) {
    // Each closure keeps its own copies, because the sizes array is gone when the shots are made.
    const QSize size = s.size, mode = s.mode;
    platform::ui::ShotRegistry::add({std::string("settings.feedback") + s.suffix,
                                     [size, mode] { return feedbackShot(size, mode); }, size});
    platform::ui::ShotRegistry::add({std::string("settings.experience") + s.suffix,
                                     [size, mode] { return experienceShot(size, mode); }, size});
  }
}
