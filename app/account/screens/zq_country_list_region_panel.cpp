/*
 * Builds the strip as a child of the given parent and reports left-button releases on it through
 * an event filter. show() decides from the code whether the strip appears and fills both labels;
 * layOut() then places them, measuring the calling code that show() set. A new region therefore
 * needs show() first and layOut() after it, since both the height taken and the label widths can
 * change.
 */
#include "app/account/screens/zq_country_list_region_panel.h"

#include <QMouseEvent>
#include <algorithm>

#include "app/account/zq_country_list_rules.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

ZQCountryListRegionPanel::ZQCountryListRegionPanel(std::unique_ptr<Host> host, QWidget *parent)
    : host_(std::move(host)) {
  currentRegionView = new QWidget(parent);
  currentRegionView->setObjectName("currentRegionView");
  currentRegionView->setAttribute(Qt::WA_StyledBackground);
  currentRegionView->setStyleSheet(
      ZQKitStyle::sheet("#currentRegionView { background: $background; }"));
  // The labels inherit this direction, so AlignRight stays on the right even when the application
  // runs right to left.
  currentRegionView->setLayoutDirection(Qt::LeftToRight);
  currentRegionView->installEventFilter(this);
  currentRegionLabel = new QLabel(currentRegionView);
  currentRegionLabel->setObjectName("currentRegionLabel");
  currentRegionLabel->setFont(systemFontOfSize(12));
  currentRegionLabel->setTextFormat(Qt::RichText);
  currentRegionPhoneLabel = new QLabel(currentRegionView);
  currentRegionPhoneLabel->setObjectName("currentRegionPhoneLabel");
  currentRegionPhoneLabel->setFont(systemFontOfSize(12));
  currentRegionPhoneLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  zqSetRole(currentRegionPhoneLabel, "slateNote");
  // Presses over the text fall through to the strip, where the event filter sees them.
  for (QLabel *label : {currentRegionLabel, currentRegionPhoneLabel})
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  currentRegionView->hide();
}

ZQCountryListRegionPanel::~ZQCountryListRegionPanel() {
  // Touches the strip, so the parent that owns it must still exist here.
  currentRegionView->removeEventFilter(this);
}

void ZQCountryListRegionPanel::show(const std::string &code) {
  const ZQCountryList &list = host_->countryList();
  // FR gives France, while XX gives an empty name and the strip is hidden.
  const std::string name = list.countryForCode(code).value_or("");
  shown_ = zqCountryListShowsCurrentRegion(code, name);
  currentRegionView->setVisible(shown_);
  if (!shown_) return;
  const QString lead = QString::fromStdString(
      zqCountryCurrentRegionLead(localizedText("当前网络所属地区:").toStdString()));
  const QColor accent = themeColorWithName("navigation.backgroundcolor.portrait");
  // The label renders rich text, so the lead and name are escaped to keep characters such as & or
  // < literal.
  currentRegionLabel->setText(
      QString("<span style='color:%1'>%2：</span><span style='color:%3'>%4</span>")
          .arg(ZQKitStyle::hex(ZQKitPalette::kSlateText), lead.toHtmlEscaped(), accent.name(),
               QString::fromStdString(name).toHtmlEscaped()));
  currentRegionPhoneLabel->setText(
      host_->showsPhoneCode() ? QString::fromStdString(list.phoneCodeForCountry(name).value_or(""))
                              : QString());
}

int ZQCountryListRegionPanel::layOut(int top, int width) {
  if (!shown_) return 0;
  currentRegionView->setGeometry(0, top, width, kHeight);
  // At width 390 with a 24-pixel code, the code starts at 346 and the name gets 321 pixels from
  // 15, leaving a gap of 10. An empty code still takes 10 pixels.
  const int phoneWidth = std::max(10, currentRegionPhoneLabel->fontMetrics().horizontalAdvance(
                                          currentRegionPhoneLabel->text()));
  currentRegionPhoneLabel->setGeometry(width - 20 - phoneWidth, 0, phoneWidth, kHeight);
  currentRegionLabel->setGeometry(15, 0, std::max(0, width - 20 - phoneWidth - 10 - 15), kHeight);
  return kHeight;
}

bool ZQCountryListRegionPanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == currentRegionView && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    host_->regionTapped();
    // Returning true ends the event here; everything else goes on to normal handling.
    return true;
  }
  return QObject::eventFilter(watched, event);
}
