#include "app/wifi/zq_wifi_older_page_layouts.h"

#include <algorithm>

namespace {

ZQWiFiFrame olderPageCentred(double containerWidth, double y, double w, double h) {
  return {(containerWidth - w) / 2, y, w, h};
}

}  // namespace

ZQWiFiAutoSearchLayout ZQWiFiAutoSearchLayout::compute(const ZQWiFiAddDevMetrics &m, double width,
                                                       double height) {
  ZQWiFiAutoSearchLayout l;
  const double bar = m.headerHeight();
  const double side = m.sideSpace();
  const double home = m.homeIndicator();
  l.barHeight = bar;
  l.barSide = side;

  const double addHeight = m.v(22) + m.v(44) + m.v(5) + m.v(21) + m.v(39) + home;
  l.addArea = {0, height - addHeight, width, addHeight};
  l.addButton = olderPageCentred(width, m.v(22), m.h(230), m.v(44));
  const double inset = m.h(30) + side;
  l.unfindButton = {inset, l.addButton.bottom() + m.v(5), width - 2 * inset, m.v(21)};

  const double statusTop = bar + (m.isLand ? m.v(40) : m.v(140));
  l.statusArea = {0, statusTop, width, m.v(90) + m.v(24) + m.v(48) + m.v(95) + m.v(44)};
  l.statusImage = olderPageCentred(width, 0, m.h(110), m.v(90));
  l.statusTitle = {inset, l.statusImage.bottom(), width - 2 * inset, m.v(24)};
  l.statusSubTitle = {inset, l.statusTitle.bottom(), width - 2 * inset, m.v(48)};
  l.retryButton = olderPageCentred(width, l.statusSubTitle.bottom() + m.v(95), m.h(230), m.v(44));
  // A low landscape page has no room for the full gap above the retry
  // button: it moves up, never under the sub-title, so it stays on the page.
  const double retryBottomLimit = height - home - m.v(10) - statusTop;
  if (l.retryButton.bottom() > retryBottomLimit) {
    l.retryButton.y = std::max(l.statusSubTitle.bottom(), retryBottomLimit - l.retryButton.height);
    l.statusArea.height = l.retryButton.bottom();
  }

  l.listArea = {0, bar, width, l.addArea.y - bar};
  const double indicatorSize = m.v(30);
  l.indicator = {width - (m.h(15) + side) - indicatorSize, 0, indicatorSize, indicatorSize};
  const double titleLeft = m.h(13) + side;
  l.listTitle = {titleLeft, (indicatorSize - m.v(24)) / 2, l.indicator.x - titleLeft, m.v(24)};
  l.table = {side, l.indicator.bottom(), width - 2 * side, l.listArea.height - indicatorSize};
  return l;
}

ZQWifiAddDeviceLayout ZQWifiAddDeviceLayout::compute(const ZQWiFiAddDevMetrics &m, double width,
                                                     double height) {
  ZQWifiAddDeviceLayout l;
  const double bar = m.headerHeight();
  const double side = m.sideSpace();
  l.barHeight = bar;
  l.barSide = side;
  l.content = {0, bar, width, height - bar};
  l.image = olderPageCentred(width, m.isLand ? m.v(20) : m.v(120), m.h(100), m.v(90));
  const double inset = m.h(30) + side;
  l.title = {inset, l.image.bottom() + m.v(20), width - 2 * inset, m.v(24)};
  l.subTitle = {inset, l.title.bottom(), width - 2 * inset, m.v(24)};
  l.finishButton = olderPageCentred(width, l.subTitle.bottom() + (m.isLand ? m.v(20) : m.v(110)),
                                    m.h(227), m.v(44));
  return l;
}
