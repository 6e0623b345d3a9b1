#pragma once
// The twin library lists of one device: `ZQFaceImportViewController` its
// face libraries, `ZQCarImportViewController` its vehicle libraries. A row
// opens the library's import form; pulling the list down asks the device
// again (off the main thread, so a slow or unreachable device never holds
// the window) and a failed refresh keeps the rows shown.
//
// The device manager opens a list with ZQOpen(ZQLibraryListInput): the
// device record and the reply's library array as JSON text; setDeviceInfo()
// and setFileList() do the same in code.

#include <QLabel>
#include <QPointer>
#include <functional>
#include <optional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/facade/zq_zeze_api.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_library.h"
#include "app/library/zq_library_records.h"
#include "platform/ui/table_view.h"

// How the library screens reach the device: the two list queries and the two
// imports of the app's ZEZE client. Each blocks its thread until the reply.
struct ZQLibraryImportServices {
  using Device = ZQZezeApi::Device;
  using Handler = ZQZezeApi::ResultHandler;
  std::function<void(const Device &, Handler)> getPeopleLibrariesBasicInfo;
  std::function<void(const Device &, Handler)> getCarLibrariesBasicInfo;
  std::function<void(const Device &, int32_t, const nlohmann::json &, Handler)>
      setPeopleLibrariesInfo;
  std::function<void(const Device &, int32_t, const nlohmann::json &, Handler)> setCarLibrariesInfo;
  static ZQLibraryImportServices app();
  // What the screens use; tests replace it.
  static ZQLibraryImportServices &current();
};

class ZQFaceImportViewControllerCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char *kReuseIdentifier = "ZQFaceImportViewControllerCell";
  explicit ZQFaceImportViewControllerCell(QWidget *parent = nullptr);
  // The folder picture and the library's name (the device is not shown);
  // the inset follows the orientation of `screen`'s window (the cell's own
  // when none: a cell not yet in its table is a window of its own).
  void setCellFileInfo(const std::string &fileName, const ZQZezeApi::Device &deviceinfo,
                       const QWidget *screen = nullptr);

  QLabel *cellImageView = nullptr;
  QLabel *cellLable = nullptr;
  int letfBarBtnLeftConstrait = 10;
  int rightBarBtnLeftConstrait = 10;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void placeCell();
};

// What the two lists share; each kind fixes its request, list key, pictures
// and texts, and the form a row opens.
class ZQLibraryListViewController : public ZQBaseViewController,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate,
                                    public ZQOpensWith<ZQLibraryListInput> {
  Q_OBJECT

 public:
  using Device = ZQZezeApi::Device;
  using Kind = ZQLibraryKind;

  Kind kind() const { return kind_; }
  void setDeviceInfo(Device device) { deviceInfo = std::move(device); }
  // The library array of a list reply.
  void setFileList(const nlohmann::json &libraries);
  // The device and the list text; a text that is no array is no libraries.
  void openWith(const ZQLibraryListInput &input) override;
  // The names of the rows, in the device's order.
  std::vector<std::string> fileNames() const;
  size_t fileCount() const;

  void headerRereshingWithTimer();
  void headerRereshing();
  void backViewController();
  bool isRefreshing() const { return refreshing_; }

  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override {
    return 44;
  }
  void didSelectRowAtIndexPath(platform::ui::TableView *table,
                               platform::ui::IndexPath indexPath) override;

  Device deviceInfo;
  std::vector<std::shared_ptr<ZQFaceImportFileInfo>> faceFileList;
  std::vector<std::shared_ptr<ZQCarFileInfo>> carFileList;
  platform::ui::TableView *folderTableview = nullptr;
  QLabel *tipView = nullptr;
  QLabel *refreshHeader = nullptr;  // the pull-down refresh's prompt
  int letfBarBtnLeftConstrait = 0;
  int topNavigationViewHight = 64;

 protected:
  ZQLibraryListViewController(Kind kind, const char *identifier, QWidget *parent);
  void initViews() override;
  void initListener() override;
  void viewDidLayoutSubviews() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void applyReply(int64_t code, const nlohmann::json &response);
  void endRefreshing();

  Kind kind_;
  bool refreshing_ = false;
  int pullStartY_ = -1;
};

class ZQFaceImportViewController : public ZQLibraryListViewController {
  Q_OBJECT
 public:
  explicit ZQFaceImportViewController(QWidget *parent = nullptr);
  platform::ui::TableView *faceFolderTableview() const { return folderTableview; }
};

class ZQCarImportViewController : public ZQLibraryListViewController {
  Q_OBJECT
 public:
  explicit ZQCarImportViewController(QWidget *parent = nullptr);
  platform::ui::TableView *carFolderTableview() const { return folderTableview; }
};

// The library screens' pictures by name ("人脸车牌文件夹", "无人脸库背景图",
// "无车牌库背景图", "添加人脸照片"): the theme's own when it has one, else
// drawn here.
QPixmap zqLibraryPicture(const std::string &name, QSize size);

// What the two import forms share.
class QLineEdit;
namespace ZQLibraryFormRules {
struct Insets;
}
// Pushes the success page (code 0) or the failure page with the code over
// `form`, titled `title`, with the page's one handler.
void zqLibraryPushResultPage(platform::ui::ViewController *form, int64_t code,
                             const std::string &title, std::function<void()> handler);
// Cuts the field to `limit` UTF-8 bytes unless an input method is composing.
void zqLibraryLimitBytes(QLineEdit *field, int64_t limit);
// Seconds since 1970 now.
int64_t zqLibraryNow();
// The form's insets for the window `widget` is in; nothing for an
// orientation of no kind.
std::optional<ZQLibraryFormRules::Insets> zqLibraryFormInsets(const QWidget *widget);
