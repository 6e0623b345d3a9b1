// The image settings panel's shots ("live.image-settings.*"): portrait with
// the brightness tab open, landscape, and the rotation tab in portrait. The
// panel is not a screen of its own: the live screen opens it.
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <memory>

#include "app/live/shots/live_shots.h"
#include "app/live/screens/zq_image_setting_view.h"
#include "platform/ui/registry.h"

namespace {

// A stand-in for the live picture behind the panel: sky, ground and a house.
QWidget *imageShotHost(QSize size) {
  QPixmap picture(size);
  QPainter p(&picture);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor(0x5a, 0x8f, 0xc8));
  sky.setColorAt(0.6, QColor(0xb8, 0xd4, 0xe8));
  // The stops at 0.6 and 0.61 nearly meet, which turns the gradient into a sharp horizon instead
  // of a slow fade from blue to green. At a height of 844 the change falls between about y 506 and
  // y 515.
  sky.setColorAt(0.61, QColor(0x6b, 0x8e, 0x4e));
  sky.setColorAt(1, QColor(0x3f, 0x5e, 0x2c));
  p.fillRect(picture.rect(), sky);
  const int w = size.width(), h = size.height();
  p.setBrush(QColor(0xd9, 0xc9, 0xa3));
  p.setPen(Qt::NoPen);
  // House and roof are placed as fractions of the host, so one drawing serves both orientations.
  // In 390 x 844 the wall starts at (78, 337) and is 97 x 168, ending just above the horizon; the
  // roof runs from x 68 to x 185 with its peak at (126, 253).
  p.drawRect(w / 5, h * 4 / 10, w / 4, h / 5);
  p.setBrush(QColor(0xa0, 0x3c, 0x2c));
  p.drawPolygon(QPolygon({QPoint(w / 5 - 10, h * 4 / 10), QPoint(w / 5 + w / 8, h * 3 / 10),
                          QPoint(w / 5 + w / 4 + 10, h * 4 / 10)}));
  // The painter is closed before the label takes the pixmap, so that the label shares a finished
  // picture and not one still being painted.
  p.end();
  auto *host = new QLabel;
  host->setPixmap(picture);
  host->resize(size);
  return host;
}

std::shared_ptr<ZQImageSettingModel> imageShotModel() {
  auto m = std::make_shared<ZQImageSettingModel>();
  m->isSupportSharpness = m->isSupport2DNoiseReduce = true;
  m->isSupportImageRotation = m->isSupportNormal = m->isSupportHorizontal = true;
  m->isSupportVertical = m->isSupportHorzAndVert = true;
  // Brightness is the one value at 150 among neighbours at 128, which lets its row be told apart
  // from the others in the shot.
  m->initParamentsWithDic(ZQImageSettingModel::Params{{"Brightness", 150},
                                                      {"Contrast", 128},
                                                      {"Saturation", 128},
                                                      {"Sharpness", 128},
                                                      {"ImageRotation", 2},
                                                      {"2DNoiseReduce", 128},
                                                      {"3DNoiseReduce", 0}});
  return m;
}

QWidget *imageShot(QSize size, bool land, bool rotationTab) {
  QWidget *host = imageShotHost(size);
  auto *panel = new ZQImageSettingView(host, size, land);
  // The panel asks for the connection through this callback. Answering true lets it be shown with
  // no device behind it.
  panel->isConnected = [] { return true; };
  panel->imageSettingModel = imageShotModel();
  // The frame call has to agree with the `land` flag already given to the constructor. The model
  // is assigned before this and before initData(), so both run with the shot's values in place.
  land ? panel->setLandFrame() : panel->setFrame();
  panel->initData();
  panel->show();
  // The tab is switched through the panel's own click handler, once the panel is filled and shown,
  // so the shot takes the same path as a tap on the button.
  if (rotationTab) panel->buttonClicked(panel->imageRotationButton);
  return host;
}

}  // namespace

void registerImageSettingShots() {
  using platform::ui::ShotRegistry;
  // The size is written twice, for the host inside the lambda and for the registered shot, and the
  // two must be changed together. Nothing is built here: the widgets are made when the lambda
  // runs.
  ShotRegistry::add({"live.image-settings.portrait",
                     [] {
                       return imageShot({390, 844}, false, false);
                     },
                     QSize(390, 844)});
  ShotRegistry::add({"live.image-settings.landscape",
                     [] {
                       return imageShot({844, 390}, true, false);
                     },
                     QSize(844, 390)});
  ShotRegistry::add({"live.image-settings.rotation",
                     [] {
                       return imageShot({390, 844}, false, true);
                     },
                     QSize(390, 844)});
  ShotRegistry::add({"live.image-settings.landscape-rotation",
                     [] {
                       return imageShot({844, 390}, true, true);
                     },
                     QSize(844, 390)});
}
