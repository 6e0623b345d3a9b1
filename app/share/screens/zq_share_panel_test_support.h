#pragma once
// What each share panel's test stands on: the users store in a scratch
// folder, recorded cloud calls, a model of the share screen over them, a
// phone-sized screen to build the panel into, and a host that counts the
// panel's "model changed".

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/share/screens/zq_share_device_test_support.h"
#include "app/share/zq_share_device_model.h"

namespace share_screen_test {

template <class Host>
struct CountingHost : Host {
  explicit CountingHost(int *c) : changed(c) {}
  int *changed;
  void modelChanged() override { ++*changed; }
};

class SharePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    store = std::make_unique<ZQShareUsersStore>(dir.filePath("users.plist").toStdString());
    screen = std::make_unique<QWidget>();
    screen->resize(375, 667);
  }
  // The screen's model in `modle` (1: a change of the share recorded for
  // alice as guest) and `type`, on a camera with `roles`, loaded.
  ZQShareDeviceModel &makeModel(ZQShareMode modle, ZQShareTarget type, const std::string &roles,
                                ZQShareDeviceModel::Presenter shown = {}) {
    model = std::make_unique<ZQShareDeviceModel>(shareServices(calls, store.get()), shown);
    model->setShareVCModle(modle, type, shareDevice(0, roles), nullptr);
    if (modle == ZQShareMode::Change) {
      ZQShareDeviceModel::RecordInfo record;
      record.account = "13800001111(alice)";
      record.permission = "guest";
      record.expired = "3600";
      record.date = kShareNow;
      model->setRecord(record);
    }
    model->load();
    return *model;
  }
  // The button titled `title` of the question `text` the screen shows.
  QAbstractButton *alertButton(const QString &text, const QString &title) {
    for (QMessageBox *box : screen->findChildren<QMessageBox *>()) {
      if (!box->isVisible() || box->text() != text) continue;
      for (QAbstractButton *b : box->buttons())
        if (b->text() == title) return b;
    }
    return nullptr;
  }

  QTemporaryDir dir;
  std::unique_ptr<ZQShareUsersStore> store;
  RecordedShareCalls calls;
  std::unique_ptr<ZQShareDeviceModel> model;
  std::unique_ptr<QWidget> screen;
  int changed = 0;
};

}  // namespace share_screen_test
