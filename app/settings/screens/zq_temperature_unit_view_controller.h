#pragma once
// The temperature unit: two rows, Celsius and Fahrenheit, the stored unit
// marked. A tap only moves the mark; the back button stores the marked row
// and leaves, and is the only way back (no edge swipe).

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <cstdint>

#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "platform/ui/table_view.h"

// The temperature row's text for a stored unit, as the options screen's row
// and this screen's choices show it.
QString zqOptionTemperatureText(int64_t unit);

class ZQTemperatureUnitTableViewCell : public platform::ui::TableViewCell {
 public:
  explicit ZQTemperatureUnitTableViewCell(QWidget *parent = nullptr);
  QLabel *temperatureUnitLabel = nullptr;
  QPushButton *selectButton = nullptr;  // checked while the row is marked
  int temperatureUnitLeftConstraint = 20;
  int selectButtonRightConstraint = 0;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
};

class ZQTemperatureUnitViewController : public ZQBaseViewController,
                                        public platform::ui::TableViewDataSource,
                                        public platform::ui::TableViewDelegate {
  Q_OBJECT
 public:
  explicit ZQTemperatureUnitViewController(QWidget *parent = nullptr);

  ZQBaseNavigationItemView *headView = nullptr;
  ZQBaseNavigationMenuButton *leftBarButton = nullptr;
  QLabel *titleLabel = nullptr;
  platform::ui::TableView *tableView = nullptr;
  QStringList dataArray;
  platform::ui::IndexPath lastSelectIndexPath{0, 0};
  platform::ui::IndexPath currentSelectIndexPath{0, 0};

  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override {
    return 44;
  }
  void didSelectRowAtIndexPath(platform::ui::TableView *table,
                               platform::ui::IndexPath indexPath) override;
  std::optional<platform::ui::IndexPath> currentRowInTableView(platform::ui::TableView *) override {
    return currentSelectIndexPath;
  }
  void onLeftBarBackButtonClick();
  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *) override {
    return false;
  }
  unsigned supportedInterfaceOrientations() const override {
    return platform::ui::kMaskAllButUpsideDown;
  }

 protected:
  void initData() override;
  void initViews() override;
  void viewDidLayoutSubviews() override;

 private:
  void initMainView();
  void setFrame();
  void setLandFrame();
  bool notched() const;
  static void mark(platform::ui::TableViewCell *cell, bool marked);
};
