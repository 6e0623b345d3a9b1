/*
 * Builds the library lists and the person and plate forms with fixed sample data. Registration
 * pairs each shot name with a kind of screen and a phone size, and the stored builder passes these
 * to libraryShot. That creates the screen, gives it its device and data, pushes it and loads its
 * view, and only then fills in form fields. The pixel mode is shared state that is set first and
 * cleared when the returned controller is destroyed.
 */
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/library/shots/library_shots.h"
#include "app/library/screens/zq_library_import_detail_view_controller.h"
#include "app/library/screens/zq_face_import_view_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;
using platform::ui::Shot;
using platform::ui::ShotRegistry;

// Several kinds share a screen and differ only in their data. PersonForm has no test of its own in
// libraryShot: it takes the last branch, as would any kind added here without a branch.
enum class LibraryShot { Faces, FacesEmpty, Cars, PersonForm, PersonFilled, PlateForm };

// A drawn face picture as the crop screen would hand it over.
std::string libraryShotFace() {
  QImage face(300, 300, QImage::Format_RGB32);
  face.fill(QColor("#DCE6F0"));
  QPainter p(&face);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor("#F1C9A5"));
  p.drawEllipse(QRectF(90, 60, 120, 150));
  p.setBrush(QColor("#3A3A3A"));
  p.drawEllipse(QRectF(120, 115, 14, 10));
  p.drawEllipse(QRectF(166, 115, 14, 10));
  p.setBrush(QColor("#5B7FA6"));
  // Reaches y 320 in a picture 300 high, so the lower edge of the shoulders is cut off.
  p.drawRoundedRect(QRectF(60, 220, 180, 100), 40, 40);
  // Painting has to be finished before the image is encoded.
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  face.save(&buffer, "JPEG", 85);
  // The copy goes by the array's length, so zero bytes inside the JPEG data are kept.
  return bytes.toStdString();
}

QWidget *libraryShot(QSize window, QSize mode, LibraryShot kind) {
  ScreenMetrics::setModePixelSize(mode);
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto *nav = new ZQBaseNavigationController;
  // The mode has to outlast this function, because the window may be painted after it is returned.
  // Its reset is therefore tied to the controller's end.
  QObject::connect(nav, &QObject::destroyed, [] { ScreenMetrics::clearModePixelSize(); });
  nav->resize(window);
  platform::ui::ViewController *screen = nullptr;
  if (kind == LibraryShot::Faces || kind == LibraryShot::FacesEmpty) {
    auto *list = new ZQFaceImportViewController;
    list->setDeviceInfo(device);
    // The empty variant never calls setFileList, so it shows the list as the screen starts out. In
    // the data, the inner lists of key and value pairs become JSON objects, while json::array
    // keeps the outer level an array.
    if (kind == LibraryShot::Faces)
      list->setFileList(nlohmann::json::array({{{"ID", 1}, {"Name", "员工库"}},
                                               {{"ID", 2}, {"Name", "访客库"}},
                                               {{"ID", 3}, {"Name", "Blocklist"}}}));
    screen = list;
  } else if (kind == LibraryShot::Cars) {
    auto *list = new ZQCarImportViewController;
    list->setDeviceInfo(device);
    list->setFileList(nlohmann::json::array(
        {{{"ID", 1}, {"Name", "内部车辆"}}, {{"ID", 2}, {"Name", "Visitors' cars"}}}));
    screen = list;
  } else if (kind == LibraryShot::PlateForm) {
    auto *form = new ZQCarImportDetailViewController;
    form->library.name = "内部车辆";
    form->deviceInfo = device;
    screen = form;
  } else {
    auto *form = new ZQFaceImportDetailViewController;
    form->library.name = "员工库";
    form->deviceInfo = device;
    screen = form;
  }
  nav->pushViewController(screen, false);
  // The view is loaded before the fields below are touched, since they are reached through the
  // form's own widgets.
  screen->loadViewIfNeeded();
  if (kind == LibraryShot::PlateForm) {
    // The cast is unchecked. It holds because this kind created exactly this type above, so the
    // two conditions must be changed together.
    static_cast<ZQCarImportDetailViewController *>(screen)->carNumberTextField->setText(
        QString::fromUtf8("京A12345"));
  }
  if (kind == LibraryShot::PersonFilled) {
    auto *form = static_cast<ZQFaceImportDetailViewController *>(screen);
    form->nameTextField->setText(QString::fromUtf8("张伟"));
    // Sex, certificate and country are labels, not text fields, so their text and the black colour
    // are set directly instead of going through a choice.
    form->sexLabel->setText(localizedText("男"));
    form->sexLabel->setStyleSheet(ZQKitStyle::sheet("font-size: 15px; color: $black;"));
    form->certificatesLabel->setText(localizedText("身份证"));
    form->certificatesLabel->setStyleSheet(ZQKitStyle::sheet("font-size: 15px; color: $black;"));
    form->certificatesNumberTextField->setText("330106199001011234");
    form->countryLabel->setText(QString::fromUtf8("中国"));
    form->countryLabel->setStyleSheet(ZQKitStyle::sheet("font-size: 15px; color: $black;"));
    form->provinceTextField->setText(QString::fromUtf8("浙江"));
    form->cityTextField->setText(QString::fromUtf8("杭州"));
    form->didSelectPhoto(libraryShotFace());
  }
  // The controller is the key window only while show() runs. Clearing it afterwards leaves no
  // pointer to a window that the caller may delete.
  zqkit::setKeyWindow(nav);
  nav->show();
  zqkit::setKeyWindow(nullptr);
  // A short pump lets pending work run before the window is handed over.
  platform::ui::pumpFor(0.05);
  return nav;
}

}  // namespace

void registerLibraryListShots() {
  const std::pair<const char *, LibraryShot> kinds[] = {
      {"faces-list", LibraryShot::Faces},
      {"faces-empty", LibraryShot::FacesEmpty},
      {"cars-list", LibraryShot::Cars},
      {"person-form-empty", LibraryShot::PersonForm},
      {"person-form-filled", LibraryShot::PersonFilled},
      {"plate-form-typed", LibraryShot::PlateForm}};
  const QSize plain{375, 667}, plainMode{750, 1334};
  const QSize notched{375, 812}, notchedMode{1125, 2436};
  for (const auto &[name, kind] : kinds) {
    const std::string base = std::string("library.") + name;
    // A plain copy for the lambdas: capturing a structured binding is not allowed before C++20.
    const LibraryShot k = kind;
    ShotRegistry::add(Shot{base, [=] { return libraryShot(plain, plainMode, k); }, plain});
    ShotRegistry::add(
        Shot{base + "-notched", [=] { return libraryShot(notched, notchedMode, k); }, notched});
  }
  // Landscape on a notched phone moves the content clear of the notch.
  const QSize wide{812, 375};
  // Only one list and the filled form are also shown turned.
  for (const auto &[name, kind] : {std::pair{"faces-list", LibraryShot::Faces},
                                   std::pair{"person-form-filled", LibraryShot::PersonFilled}}) {
    const LibraryShot k = kind;
    ShotRegistry::add(Shot{std::string("library.") + name + "-landscape",
                           [=] { return libraryShot(wide, notchedMode, k); }, wide});
  }
}
