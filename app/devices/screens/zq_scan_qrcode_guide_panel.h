#pragma once
// The QR scanner's usage guide and warning card. The guide covers the
// screen as its views are built, with the texts of the recovery scanner or
// of the others, unless the user asked never to see it again for that
// kind (remembered until the program ends); its help link opens the
// theme's FAQ page when the bundle has one. The warning card shows once
// per installation. Main thread only.

#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QVariantMap>
#include <QWidget>
#include <memory>

#include "app/kit/zq_screen_inputs_shell.h"
#include "app/devices/screens/zq_scan_tip_views.h"

class ZQScanQRCodeGuidePanel : public ZQReSetDevicePwdTipViewDelegate {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the guide and the card cover.
    virtual QWidget *panelParent() = 0;
    // The web page, pushed without animation.
    virtual void pushWebPage(const ZQWebPageInput &page) = 0;
  };

  // `recovery`: the device-password recovery scanner's guide and flag.
  ZQScanQRCodeGuidePanel(std::unique_ptr<Host> host, bool recovery);

  // The guide, unless the user asked never to see it again.
  void showGuideView();
  // The one-time warning card (once per installation).
  void warnningView();
  // Guide and card over the whole of `area`.
  void fit(const QRect &area);
  // A code was taken: the guide goes.
  void hideGuide();
  // The guide above what came up after it, while it shows.
  void keepGuideOnTop();

  void showProblemHelp() override;
  void writePsdGuideFlag(QPushButton *neverPromptButton) override;

  // The view tree holds both; null when not shown or gone.
  QPointer<ZQReSetDevicePwdTipView> hintv;
  QPointer<QWidget> warnningContainer;

 private:
  std::unique_ptr<Host> host_;
  bool recovery_;
};
