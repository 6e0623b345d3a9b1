#include "app/devices/screens/zq_video_list_table_view_cell.h"

#include <QFontMetricsF>
#include <cmath>

#include "app/devices/screens/zq_devices_manager_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

ZQVideoListTableViewCell::ZQVideoListTableViewCell(QWidget *parent)
    : platform::ui::TableViewCell(kReuseIdentifier, parent),
      dmLogo(new QLabel(this)),
      dmLabel(new QLabel(this)),
      dmMoreButton(new QPushButton(this)),
      dmType(new QLabel(this)),
      dmRedPointImage(new QLabel(this)),
      dmWiFiSignalTitle(new QLabel(this)),
      dmWiFiSignalImage(new QLabel(this)),
      deviceOffLineLabel(new QLabel(this)) {
  setAttribute(Qt::WA_StyledBackground);
  zqSetRole(this, "panel");
  dmLogo->setObjectName("dmLogo");
  dmLabel->setObjectName("dmLabel");
  dmLabel->setFont(systemFontOfSize(16));
  dmType->setObjectName("dmType");
  dmType->setFont(systemFontOfSize(12));
  dmWiFiSignalTitle->setObjectName("dmWiFiSignalTitle");
  dmWiFiSignalTitle->setFont(systemFontOfSize(12));
  dmWiFiSignalImage->setObjectName("dmWiFiSignalImage");
  dmRedPointImage->setObjectName("dmRedPointImage");
  zqDevicesManagerSetPicture(dmRedPointImage, "red_point", QSize(8, 8));
  dmRedPointImage->hide();
  deviceOffLineLabel->setObjectName("deviceOffLineLabel");
  deviceOffLineLabel->setFont(systemFontOfSize(12));
  deviceOffLineLabel->setText(localizedText("离线"));
  deviceOffLineLabel->setStyleSheet(ZQKitStyle::sheet("color: $faint;"));
  deviceOffLineLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  dmMoreButton->setObjectName("dmMoreButton");
  dmMoreButton->setFlat(true);
  zqSetRole(dmMoreButton, "noBorder");
  dmMoreButton->setIcon(QIcon(zqDevicesManagerPicture("more", QSize(20, 20))));
  dmMoreButton->setIconSize(QSize(20, 20));
  resize(390, kRowHeight);
}

double ZQVideoListTableViewCell::makeWidthByCurrentLabelText(const QLabel *label) {
  if (!label) return 2;
  const QFontMetricsF metrics(label->font());
  return std::ceil(metrics.boundingRect(label->text()).width()) + 2;
}

void ZQVideoListTableViewCell::updateControlsFrame() {
  dmTypeWidth = makeWidthByCurrentLabelText(dmType);
  dmWiFiSignalTitleWidth = makeWidthByCurrentLabelText(dmWiFiSignalTitle);
  place();
}

void ZQVideoListTableViewCell::resizeEvent(QResizeEvent *event) {
  platform::ui::TableViewCell::resizeEvent(event);
  place();
}

void ZQVideoListTableViewCell::place() {
  const int w = width();
  dmLogo->setGeometry(15, 13, 30, 30);
  dmRedPointImage->setGeometry(41, 11, 8, 8);
  dmMoreButton->setGeometry(w - 50, 0, 50, kRowHeight);
  deviceOffLineLabel->setGeometry(w - 100, 0, 48, kRowHeight);
  const int textLeft = 58;
  const int nameRight = deviceOffLineLabel->isHidden() ? w - 52 : w - 102;
  dmLabel->setGeometry(textLeft, 8, std::max(0, nameRight - textLeft), 22);
  const int typeWidth = static_cast<int>(dmTypeWidth);
  dmType->setGeometry(textLeft, 32, typeWidth, 17);
  const int wifiLeft = textLeft + typeWidth + 12;
  const int titleWidth = static_cast<int>(dmWiFiSignalTitleWidth);
  dmWiFiSignalTitle->setGeometry(wifiLeft, 32, titleWidth, 17);
  dmWiFiSignalImage->setGeometry(wifiLeft + titleWidth + 2, 33, 16, 14);
}
