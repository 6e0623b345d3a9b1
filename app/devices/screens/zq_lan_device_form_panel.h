#pragma once
// What the LAN-device edit's two forms, by address and by DDNS, stand on:
// a column whose name row comes first and whose account rows (user name,
// password) and choice rows (live stream, playback stream, media-stream
// protocol) close it, the typing limits of those rows, their values shown
// and read back, the choosers' taps handed to the screen (which owns the
// choices both forms show), and the rows a device's kind drops. A form adds
// the rows of its own after the name and gives every widget the name it
// has on that form. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "app/devices/zq_modify_local_device_form.h"

class ZQLanDeviceFormPanel : public QObject {
 public:
  // What a form needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual void liveChooserTapped() = 0;
    virtual void playbackChooserTapped() = 0;
    virtual void protocolChooserTapped() = 0;
  };

  // The object names a form gives the widgets every form has.
  struct Names {
    const char *column, *name, *userName, *password, *live, *playback, *protocol;
  };

  ~ZQLanDeviceFormPanel() override;

  void showStreams(const QString &live, const QString &playback);
  void showProtocol(const QString &label);
  // The bar's notch inset on both sides.
  void setInset(int inset);

 protected:
  // The host outlives the form.
  ZQLanDeviceFormPanel(Host &host, const Names &names);

  // The column, inside `content`.
  void makeColumn(QWidget *content);
  // The name row, the column's first but for a caption above it.
  QWidget *addNameRow();
  // A row of the form's own, named by its caption, its chooser the edits'
  // arrow.
  QWidget *addRow(const char *captionKey, QWidget *control, QPushButton *chooser = nullptr);
  // The account and choice rows at the column's end.
  void addClosingRows();
  // The name and account values in the fields.
  void showShared(const ZQModifyLocalDeviceForm &form);
  // What the name and account fields hold, and the protocol the label
  // stands for, into `form`.
  void readShared(ZQModifyLocalDeviceForm &form) const;
  // The playback row, the protocol row (`protocolRowShown`: each form has
  // its own flag) and the live row's offset as the device's kind has them.
  void applySharedLayout(const ZQModifyLocalDeviceLayout &layout, bool protocolRowShown);

  QWidget *column_ = nullptr;
  QLineEdit *nameField_ = nullptr, *userNameField_ = nullptr, *passwordField_ = nullptr;
  QLabel *liveLabel_ = nullptr, *playbackLabel_ = nullptr, *protocolLabel_ = nullptr;
  QPushButton *liveButton_ = nullptr, *playbackButton_ = nullptr, *protocolButton_ = nullptr;
  QWidget *liveRow_ = nullptr, *playbackRow_ = nullptr, *protocolRow_ = nullptr;

 private:
  Host &host_;
  Names names_;
};
