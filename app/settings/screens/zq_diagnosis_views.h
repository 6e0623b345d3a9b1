#pragma once
// The diagnosis export screen's views: the page with its bar, the head row
// of the current pack, a recorder's history rows and empty-list view, and
// the mask with the loading card. Each holds the view model weakly and
// sends taps to it; none talks to the device.

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <mutex>

#include "app/settings/screens/zq_table_view_model.h"
#include "app/settings/zq_diagnosis_view_model.h"
#include "platform/ui/table_view.h"

class ZQBaseNavigationBar;

class ZQDiagnosisHeaderView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQDiagnosisHeaderView(QWidget *parent = nullptr);
  void bingViewModel(const std::shared_ptr<ZQDiagnosisViewModel> &viewModel);
  void exportDiagnosisButtonClick();
  QLabel *titleLabel;
  QLabel *subLabel;
  QPushButton *exportButton;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  std::weak_ptr<ZQDiagnosisViewModel> viewModel_;
};

class ZQDiagnosisTableViewCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  static const char *const kIdentifier;  // "ZQDiagnosisTableViewCell"
  explicit ZQDiagnosisTableViewCell(QWidget *parent = nullptr);
  void setCellWithViewModel(const std::shared_ptr<ZQDiagnosisViewModel> &viewModel,
                            const QString &name, const QString &size, bool downloadStatus);
  void exportDiagnosisCellButtonClick();
  QLabel *fileImage;
  QLabel *titleLabel;
  QLabel *sizeLabel;
  QLabel *subLabel;
  QPushButton *exportButton;
  QWidget *separateLine;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  std::mutex mutex_;
  std::weak_ptr<ZQDiagnosisViewModel> viewModel_;
};

class ZQLoadingView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQLoadingView(QWidget *parent = nullptr);
  ~ZQLoadingView() override;
  void bindViewModel(const std::shared_ptr<ZQDiagnosisViewModel> &viewModel);
  void loadButtonClick();
  // One of the card states of the view model.
  void showState(int64_t state);
  QLabel *loadStateImageView;
  QLabel *loadDescirptionLabel;
  QPushButton *loadButton;
  QWidget *separateLine;
  QString pictureName() const { return picture_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void setPicture(const QString &name, QSize size);
  std::weak_ptr<ZQDiagnosisViewModel> viewModel_;
  QString picture_;
  QSize pictureSize_{90, 88};
};

class ZQDiagnosisPageView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQDiagnosisPageView(QWidget *parent = nullptr);
  ~ZQDiagnosisPageView() override;
  // The bar belongs to the screen; the page sits under it.
  void initSubViewsWithViewModel(const std::shared_ptr<ZQDiagnosisViewModel> &viewModel);
  void showLoadingView();
  void dismissLoadingView();
  bool isLoadingShown() const;

  ZQDiagnosisHeaderView *headerView = nullptr;
  QWidget *historyViewHeader = nullptr;
  platform::ui::TableView *tableView = nullptr;
  std::unique_ptr<ZQTableViewModel> tableViewModel;
  QWidget *maskView = nullptr;  // a child of the screen, above the bar too
  ZQLoadingView *loadingView = nullptr;
  QLabel *noHistoryImage = nullptr;
  QLabel *noHistoryLabel = nullptr;
  // Where the mask goes (the whole screen).
  QWidget *maskParent = nullptr;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void place();
  std::weak_ptr<ZQDiagnosisViewModel> viewModel_;
};
