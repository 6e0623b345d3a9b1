// Factory default, configuration backup and restore of the device service.
// The backup's attachments stream from the runtime into a temporary file
// beside the target, renamed over it only when the whole call succeeded; the
// restore streams the file into the request. Neither holds a file in memory.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sdk/base/address.h"
#include "sdk/base/log.h"
#include "sdk/base/login_info.h"
#include "sdk/base/url.h"
#include "sdk/onvif/device_onvif.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

// Seconds a whole backup or restore exchange may take: the file may be
// large, but a device that trickles it must still end the call some time.
constexpr int kFileTransferLimit = 600;

// What the write callbacks of one backup call share.
struct BackupSink {
  std::string path;
  std::string tempPath;
  FILE *file = nullptr;
  uint64_t written = 0;
  uint64_t cap = 0;
  int attachments = 0;
};

BackupSink *sinkOf(struct soap *soap) {
  COnvifCall *call = COnvifCall::fromSoap(soap);
  return call != nullptr ? static_cast<BackupSink *>(call->m_opData) : nullptr;
}

void *mime_write_open(struct soap *soap, void *, const char *, const char *, const char *,
                      enum soap_mime_encoding) {
  BackupSink *sink = sinkOf(soap);
  if (sink == nullptr) return nullptr;
  if (CreateDirectory(sink->path.c_str()) != 0) {
    soap_sender_fault(soap, "Cannot Create Directory ", sink->path.c_str());
    return nullptr;
  }
  // Each attachment starts the file anew: the last one is what is kept.
  if (sink->file != nullptr) {
    fclose(sink->file);
    sink->file = nullptr;
  }
  if (sink->tempPath.empty()) {
    std::string pattern = sink->path + ".partXXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
      soap_sender_fault(soap, "Cannot save data to file", sink->path.c_str());
      return nullptr;
    }
    close(fd);
    sink->tempPath = pattern;
  }
  sink->file = fopen(sink->tempPath.c_str(), "wb");
  if (sink->file == nullptr) {
    soap_sender_fault(soap, "Cannot save data to file", sink->path.c_str());
    return nullptr;
  }
  sink->written = 0;
  ++sink->attachments;
  return sink->file;
}

int mime_write(struct soap *soap, void *handle, const char *buf, size_t len) {
  BackupSink *sink = sinkOf(soap);
  FILE *file = static_cast<FILE *>(handle);
  if (sink == nullptr || file == nullptr) return SOAP_EOF;
  sink->written += len;
  if (sink->written > sink->cap) {
    soap_sender_fault(soap, "Backup larger than allowed", sink->path.c_str());
    return SOAP_LENGTH;
  }
  while (len > 0) {
    const size_t n = fwrite(buf, 1, len, file);
    if (n == 0) {
      soap->errnum = errno;
      return SOAP_EOF;
    }
    buf += n;
    len -= n;
  }
  return SOAP_OK;
}

void mime_write_close(struct soap *soap, void *handle) {
  BackupSink *sink = sinkOf(soap);
  if (handle == nullptr) return;
  fclose(static_cast<FILE *>(handle));
  if (sink != nullptr && sink->file == handle) sink->file = nullptr;
}

void *mime_read_open(struct soap *, void *handle, const char *id, const char *type, const char *) {
  SDK_LOG(4, "Opening streaming outbound MIME channel for id=%s type=%s fd=0x%x.",
          id != nullptr ? id : "", type != nullptr ? type : "",
          static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle)));
  return handle;
}

size_t mime_read(struct soap *, void *handle, char *buf, size_t len) {
  if (handle == nullptr) return 0;
  return fread(buf, 1, len, static_cast<FILE *>(handle));
}

void mime_read_close(struct soap *, void *handle) {
  SDK_LOG(4, "Closing streaming outbound MIME channel.");
  if (handle == nullptr) SDK_LOG(4, "input param invalid, handle[%p].", handle);
}

// Writes inline backup data to the temporary file.
bool writeInline(BackupSink &sink, const unsigned char *data, int size) {
  if (CreateDirectory(sink.path.c_str()) != 0) return false;
  std::string pattern = sink.path + ".partXXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  sink.tempPath = pattern;
  size_t left = static_cast<size_t>(size);
  while (left > 0) {
    const ssize_t n = write(fd, data, left);
    if (n <= 0) {
      close(fd);
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return close(fd) == 0;
}

}  // namespace

int CDeviceOnvif::setSystemFactoryDefault(int type) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "setSystemFactoryDefault");
  if (int rc = call.start()) return rc;
  _tds__SetSystemFactoryDefault req = {};
  req.FactoryDefault = static_cast<tt__FactoryDefaultType>(type);
  _tds__SetSystemFactoryDefaultResponse rsp = {};
  return call.finish(call.invoke(soap_call___tds__SetSystemFactoryDefault, &req, &rsp),
                     "Set System Factory Default fail");
}

int CDeviceOnvif::getConfigFile(const std::string &path) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "getConfigFile");
  if (int rc = call.open()) return rc;
  BackupSink sink;
  sink.path = path;
  sink.cap = onvifCallLimits().maxBackupBytes;
  call.m_opData = &sink;
  struct soap *soap = call.soap();
  call.setTransferTimeouts(GetNetworkParam().getFileRepTimeOut());
  // The whole reply may be as large as the backup plus its envelope.
  soap->recv_maxlength = sink.cap + onvifCallLimits().maxReplyBytes;
  soap->transfer_timeout = kFileTransferLimit;
  soap->fmimewriteopen = mime_write_open;
  soap->fmimewrite = mime_write;
  soap->fmimewriteclose = mime_write_close;
  auto discard = [&sink]() {
    if (sink.file != nullptr) fclose(sink.file);
    sink.file = nullptr;
    if (!sink.tempPath.empty()) unlink(sink.tempPath.c_str());
  };
  if (call.sign() != 0) return kOnvifFail;
  _tds__GetSystemBackup req = {};
  _tds__GetSystemBackupResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tds__GetSystemBackup, &req, &rsp),
                             "Get System Backup fail");
  if (rc != 0) {
    discard();
    return rc;
  }
  if (sink.attachments == 0) {
    // A device without MTOM sends the data inline; a reply with neither
    // attachment nor data saved nothing and is no success.
    const tt__BackupFile *file = rsp.__sizeBackupFiles > 0 ? rsp.BackupFiles : nullptr;
    const _xop__Include *inc =
        file != nullptr && file->Data != nullptr ? &file->Data->xop__Include : nullptr;
    if (inc == nullptr || inc->__ptr == nullptr || inc->__size <= 0) {
      SDK_LOG(4, "Backup data is null, url : %s", UrlForLog(m_devUrl).c_str());
      return kOnvifFail;
    }
    if (static_cast<uint64_t>(inc->__size) > sink.cap ||
        !writeInline(sink, inc->__ptr, inc->__size)) {
      SDK_LOG(4, "Cannot save data to file %s", path.c_str());
      discard();
      return kOnvifFail;
    }
  }
  if (sink.file != nullptr) {
    fclose(sink.file);
    sink.file = nullptr;
  }
  if (rename(sink.tempPath.c_str(), path.c_str()) != 0) {
    SDK_LOG(4, "Cannot save data to file %s", path.c_str());
    discard();
    return kOnvifFail;
  }
  return 0;
}

int CDeviceOnvif::setConfigFile(const std::string &path) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "setConfigFile");
  if (int rc = call.open()) return rc;
  struct soap *soap = call.soap();
  soap->mode = SOAP_ENC_MTOM;
  soap->imode = SOAP_ENC_MTOM;
  soap->omode = SOAP_ENC_MTOM;
  call.setTransferTimeouts(GetNetworkParam().getFileRepTimeOut());
  soap->transfer_timeout = kFileTransferLimit;
  soap->fmimeread = mime_read;
  soap->fmimereadopen = mime_read_open;
  soap->fmimereadclose = mime_read_close;
  _tds__RestoreSystem req = {};
  req.BackupFiles = soap_new_tt__BackupFile(soap);
  if (req.BackupFiles == nullptr) return call.noMemory();
  req.BackupFiles->Data = soap_new_tt__AttachmentData(soap);
  if (req.BackupFiles->Data == nullptr) return call.noMemory();
  req.__sizeBackupFiles = 1;
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) slash = path.find_last_of('\\');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (call.sign() != 0) return kOnvifFail;
  FILE *file = fopen(path.c_str(), "rb");
  if (file == nullptr) {
    SDK_LOG(4, "Cannot open file %s", path.c_str());
    return kOnvifFail;
  }
  struct FileCloser {
    FILE *f;
    ~FileCloser() { fclose(f); }
  } closer{file};
  fseek(file, 0, SEEK_END);
  const long length = ftell(file);
  fseek(file, 0, SEEK_SET);
  // The attachment's size is a 32-bit count.
  if (length < 0 || length > 0x7fffffffL) {
    SDK_LOG(4, "Cannot open file %s", path.c_str());
    return kOnvifFail;
  }
  req.BackupFiles->Name = call.dup(name);
  req.BackupFiles->Data->xop__Include.__ptr = reinterpret_cast<unsigned char *>(file);
  req.BackupFiles->Data->xop__Include.__size = static_cast<int>(length);
  req.BackupFiles->Data->xop__Include.id = call.dup(name);
  if (req.BackupFiles->Name == nullptr || req.BackupFiles->Data->xop__Include.id == nullptr) {
    return call.noMemory();
  }
  _tds__RestoreSystemResponse rsp = {};
  return call.finish(call.invoke(soap_call___tds__RestoreSystem, &req, &rsp),
                     "Restore system fail");
}

}  // namespace ns_RirIRE
