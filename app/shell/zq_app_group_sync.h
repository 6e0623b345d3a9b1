#pragma once
// Writing the shared records for the maker's other app (the root container
// calls createSynConfigInfo; the records' reader is AppGroupManager).

#include <functional>

#include "app/shell/app_group_manager.h"

class ZQAppGroupSync {
 public:
  using Task = std::function<void()>;
  // `runInBackground`: where createSynConfigInfo runs the six writers; the
  // platform's global queue when empty.
  explicit ZQAppGroupSync(ZQAppGroupPeers peers = ZQAppGroupPeers::shared(),
                          std::function<void(Task)> runInBackground = {});

  // The six writers, one after another on one background task.
  void createSynConfigInfo();
  // Each writes nothing unless `isCreate`.
  void createLocalConfigInfoisCreate(bool isCreate);
  void createcloudUserInfoConfigInfoisCreate(bool isCreate);
  void createImageAndVideoConfigInfoisCreate(bool isCreate);
  void createLocalDeviceConfigInfoisCreate(bool isCreate);
  void createAllfavoritesDeviceisCreate(bool isCreate);
  void createLiveScreenNumberisCreate(bool isCreate);

 private:
  ZQAppGroupPeers peers_;
  std::function<void(Task)> runInBackground_;
};
