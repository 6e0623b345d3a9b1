#pragma once
// The root of the app's screens: once its view is loaded a screen sets
// itself up in five steps, always in this order, each screen calling its
// base's step first: its data, then its views, its theme, its listeners,
// and last what it loads.

#include <QObject>

#include "platform/ui/view_controller.h"

class QMTKViewController : public platform::ui::ViewController {
  Q_OBJECT

 public:
  explicit QMTKViewController(QWidget *parent = nullptr) : platform::ui::ViewController(parent) {}

 protected:
  void viewDidLoad() override;

  virtual void initData() {}
  virtual void initViews() {}
  virtual void loadTheme() {}
  virtual void initListener() {}
  virtual void loadData() {}
};
