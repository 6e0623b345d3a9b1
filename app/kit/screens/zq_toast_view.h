#pragma once
// The saved-file toast: a 50-point strip over the bottom of the pane area
// with the newest saved file's thumbnail (a video mark over it for a
// recording), what was saved, and a view label that asks every screen
// observing "JUMP_TO_FILEMANAGER" to open the local files. It stays 3 s from
// its first show, then fades out; a show while it is up changes its
// content, not its time.
//
// Main thread only.

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "app/files/zq_files_manager_model.h"
#include "platform/foundation/timer.h"

class ZQToastView : public QWidget {
 public:
  static constexpr double kShowSeconds = 3.0;

  // A new toast, styled by awakeFromNib().
  static ZQToastView *instanceView(QWidget *parent = nullptr);
  explicit ZQToastView(QWidget *parent = nullptr);
  ~ZQToastView() override;

  void awakeFromNib();
  void reloadView();
  void hideToastView();
  void confirmClickOnButton();

  // The opacity the fades leave (1 shown, 0 hidden).
  double alpha() const;
  void setAlpha(double alpha);
  bool hideTimerRunning() const { return hideTimer_ != nullptr; }

  QLabel *imageViewToast = nullptr;
  QLabel *videoImage = nullptr;
  QLabel *toastLabel = nullptr;
  QLabel *checkLabel = nullptr;
  QWidget *bgVIew = nullptr;
  QPushButton *checkButton = nullptr;  // over the view label
  int checkLabelWidth = 0;
  bool isPicture = true;
  // The file whose thumbnail shows; empty path when none.
  const ZQFileBean &shownFile() const { return shownFile_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void layoutParts_();
  void loadThumb_();
  std::unique_ptr<ZQFilesManagerModel> fileModel_;
  std::shared_ptr<platform::Timer> hideTimer_;
  ZQFileBean shownFile_;
};
