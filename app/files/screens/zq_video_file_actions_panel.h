#pragma once
// The recording player's share, export and delete: the upright tool bar
// and its three buttons (the header's three in landscape press the same),
// the share sheet anchored on a large tablet, the export's photo-album
// permission and the two confirmations, answered by the files manager
// screen below on the stack, which exports and deletes. Main thread only.

#include <QObject>
#include <QRect>

#include "app/foundation/zq_file_bean.h"

class QLabel;
class QMessageBox;
class QPushButton;
class QWidget;
struct ZQVideoPlayerLayout;
namespace platform::ui {
class ViewController;
}

class ZQVideoFileActionsPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual ZQFileBean file() = 0;
    // The screen: it presents the sheet and the confirmations, holds the
    // anchor and is left after a delete.
    virtual platform::ui::ViewController *screen() = 0;
    // Only a large tablet's share sheet has an anchor.
    virtual bool largeTablet() = 0;
    virtual bool landscape() = 0;
    // The header's share button in the screen's coordinates.
    virtual QRect headerShareButtonFrame() = 0;
    virtual int screenHeight() = 0;
  };

  // The tool bar on `parent`.
  ZQVideoFileActionsPanel(Host &host, QWidget *parent);
  ~ZQVideoFileActionsPanel() override;

  // The tool bar, its buttons and its separators where the rules put them.
  void place(const ZQVideoPlayerLayout &layout);
  // The anchor made on a large tablet's first need and put over the share
  // button in use; nothing on a phone.
  void updateSourceView();

  void onShareButtonClick();
  void onExportButtonClick();
  void onDeleteButtonClick();
  // The confirmations' answers (index 1 acts).
  void exportAlertClicked(int index);
  void deleteAlertClicked(int index);

  QWidget *bottomView = nullptr;  // the upright tool bar
  // The shade behind the tool bar, or the control bar once turned.
  QLabel *bottomImageView = nullptr;
  QPushButton *shareButton = nullptr, *exportButton = nullptr, *deleteButton = nullptr;
  QWidget *separateLineOne = nullptr, *separateLineTwo = nullptr;
  QPushButton *sourceView = nullptr;  // the share sheet's clear anchor
  QMessageBox *exportAlert = nullptr;
  QMessageBox *deleteAlert = nullptr;

 private:
  Host &host_;
};
