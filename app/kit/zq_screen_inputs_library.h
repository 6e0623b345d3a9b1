#pragma once
// The typed inputs of the face and vehicle library screens
// (app/library/screens), opened with ZQOpen (app/kit/screens/zq_open.h).
// Each screen is one class over the library kind; the routing table keeps a
// name for each kind.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/foundation/zq_device_info_bean.h"

enum class ZQLibraryKind { Faces, Vehicles };

// A device's libraries of one kind: the reply's library array as JSON text.
struct ZQLibraryListInput {
  ZQLibraryKind kind = ZQLibraryKind::Faces;
  std::shared_ptr<ZQDeviceInfoBean> device;
  std::string fileList = "[]";
  std::string identifier() const {
    return kind == ZQLibraryKind::Faces ? "ZQFaceImportViewController"
                                        : "ZQCarImportViewController";
  }
};

// A library's import form: one licence plate for a vehicle library, one
// person with a face photo for a face library.
struct ZQLibraryImportDetailInput {
  ZQLibraryKind kind = ZQLibraryKind::Faces;
  std::shared_ptr<ZQDeviceInfoBean> device;
  int32_t libraryId = 0;
  std::string libraryName;
  std::string identifier() const {
    return kind == ZQLibraryKind::Faces ? "ZQFaceImportDetailViewController"
                                        : "ZQCarImportDetailViewController";
  }
};

// The page an import ends on: success for result code 0, else failure with
// the code's message; the library's name as its title, and the handler of
// its second button (continue adding, or import again).
struct ZQImportResultInput {
  std::string title;
  int64_t code = 0;
  std::function<void()> handler;
  std::string identifier() const {
    return code == 0 ? "ZQFaceImportSuccessViewController" : "ZQFaceImportFailViewController";
  }
};
