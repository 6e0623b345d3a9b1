#pragma once
// Hands local pictures, recordings, files and alarm events to the desktop's
// share sheet (platform/ui/share_sheet.h), converted as zq_share_conversion.h
// lays down, and closes whatever a screen presents on top.

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/files/zq_share_conversion.h"

namespace platform::ui {
class ViewController;
struct ShareSheetItem;
}  // namespace platform::ui

class ZQSystemShareUtil {
 public:
  // Sees the converted items in place of the sheet (tests); empty: the sheet.
  using Presenter =
      std::function<void(const std::vector<ZQShareOutput> &items,
                         platform::ui::ViewController *currentViewController, QWidget *sourceView)>;
  static void setPresenter(Presenter presenter);

  // Converts the items and presents the share sheet from the screen, on the
  // main thread (the caller waits for that when it runs elsewhere). Nothing
  // to share: a log line only. Without a network a toast first.
  static void sharePictureAndVideoWithFileList(const std::vector<ZQShareItem> &fileList,
                                               platform::ui::ViewController *currentViewController,
                                               QWidget *sourceView);
  // The conversion, its warnings shown as toasts.
  static std::vector<ZQShareOutput> separateFileWithFileList(const std::vector<ZQShareItem> &list);
  // NO only for a recording whose file the photo album cannot take.
  static bool checkSupportVideoWithVideoItem(const ZQFileBean &file);
  // Dismisses the screen presented on top of it, if any.
  static void closeShareControllerWithCurrentViewController(platform::ui::ViewController *screen);
  static platform::ui::ViewController *getTheTopViewController(
      platform::ui::ViewController *screen);

  // The app's answers for the conversion: the album's check, pictures read
  // with Qt, the code tables, the device list and localisation.
  static ZQShareConversionRules conversionRules();
  // The sheet's completion: a log line, and the toast of the four reported
  // activities (our mail counting as the phone's).
  static void shareCompleted(const std::string &activity, bool completed, const std::string &error);
  static std::vector<platform::ui::ShareSheetItem> sheetItems(
      const std::vector<ZQShareOutput> &items);
};
