// File and buffer transfers: raw and multipart uploads, downloads into a file
// or into the caller's buffer.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/http/http.h"
#include "sdk/http/http_internal.h"
#include "wire/http_auth.h"

namespace ns_RirIRE {

using namespace http_detail;

size_t fileReadCallback(char *buffer, size_t size, size_t count, void *userdata) {
  auto *file = static_cast<FILE *>(userdata);
  if (!file) return CURL_READFUNC_ABORT;
  const size_t got = std::fread(buffer, 1, size * count, file);
  // A read error must end the upload as a failure, not as a short body that
  // the device would take for the whole file.
  if (got == 0 && std::ferror(file)) return CURL_READFUNC_ABORT;
  return got;
}

size_t fileWriteCallback(char *data, size_t size, size_t count, void *userdata) {
  auto *file = static_cast<FILE *>(userdata);
  if (!file) return 0;
  return std::fwrite(data, 1, size * count, file);
}

namespace {

// A file download with its cap.
struct HttpFileSink {
  FILE *file = nullptr;
  size_t limit = 0;  // 0: none
  size_t taken = 0;
};

size_t cappedFileWriteCallback(char *data, size_t size, size_t count, void *userdata) {
  auto *sink = static_cast<HttpFileSink *>(userdata);
  const size_t n = size * count;
  if (sink->limit != 0 && n > sink->limit - sink->taken) return 0;  // ends the transfer
  sink->taken += n;
  return fileWriteCallback(data, size, count, sink->file);
}

}  // namespace

size_t bufferWriteCallback(char *data, size_t size, size_t count, void *userdata) {
  auto *desc = static_cast<HttpBufferDesc *>(userdata);
  const size_t n = size * count;
  if (!desc || !desc->received || !desc->buffer) return n;
  const int64_t r = *desc->received;
  const int64_t end = r + static_cast<int64_t>(n);
  if (end <= desc->capacity) std::memcpy(desc->buffer + r, data, n);
  // The count keeps growing past the capacity so that the caller learns the
  // body's real length; it stops at the largest value it can hold.
  *desc->received = end > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                              : static_cast<int32_t>(end);
  return n;
}

namespace {

const char kJson[] = "Content-Type: application/json";
const char kClose[] = "Connection: close";

// A regular file we can open for reading; a directory or a missing or
// unreadable path would otherwise only show up half way through the upload.
FILE *openUpload(const char *path) {
  FILE *f = std::fopen(path, "rb");
  if (!f) return nullptr;
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

bool uploadReadable(const char *path) {
  FILE *f = openUpload(path);
  if (!f) return false;
  std::fclose(f);
  return true;
}

struct UploadAttempt {
  CURLcode rc = CURLE_OK;
  long status = -1;
  HttpCapture capture;
  bool noHandle = false;
};

// One raw upload of `file` (rewound first).
void runRawUpload(const std::string &url, FILE *file, curl_off_t size,
                  const std::vector<std::string> &lines, const char *user, const char *password,
                  UploadAttempt &out) {
  std::rewind(file);
  std::clearerr(file);
  CURL *curl = curl_easy_init();
  if (!curl) {
    out.noHandle = true;
    return;
  }
  curl_slist *headers = nullptr;
  if (!buildHeaderList(std::vector<std::string_view>(lines.begin(), lines.end()), &headers)) {
    curl_easy_cleanup(curl);
    out.rc = CURLE_OUT_OF_MEMORY;
    return;
  }
  applyCommonOptions(curl);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kHttpUploadTimeoutSec);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, fileReadCallback);
  curl_easy_setopt(curl, CURLOPT_READDATA, file);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, size);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, headerCaptureCallback);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &out.capture);
  if (user && password) {
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user);
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password);
  }
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  // The reply body is not used; only the status decides.
  HttpTextSink sink;
  std::string discard;
  sink.text = &discard;
  sink.limit = kHttpDefaultMaxReply;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBodyCallback);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  out.rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
  noteOwnConnectionEnd(out.rc, out.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
}

// A one-part multipart form carrying the file at `path` under `partName`.
curl_mime *makeForm(CURL *curl, const char *partName, const char *path) {
  curl_mime *mime = curl_mime_init(curl);
  if (!mime) return nullptr;
  curl_mimepart *part = curl_mime_addpart(mime);
  if (!part || curl_mime_name(part, partName) != CURLE_OK ||
      curl_mime_filedata(part, path) != CURLE_OK) {
    curl_mime_free(mime);
    return nullptr;
  }
  return mime;
}

}  // namespace

int httpPostFile(const std::string &url, const char *file, const char *user, const char *password,
                 const HttpCallOptions &opts) {
  if (!file) {
    SDK_LOG(4, "httpPostFile, Http post file. Invalid param, pszFile : %p",
            static_cast<const void *>(file));
    return kHttpFail;
  }
  FILE *f = openUpload(file);
  if (!f) {
    SDK_LOG(4, "httpPostFile, Http post file. Open file fail, pszFile : %s", file);
    return kHttpFail;
  }
  curl_off_t size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = ftello(f);
  if (size < 0) {
    std::fclose(f);
    SDK_LOG(4, "httpPostFile, Http post file. Open file fail, pszFile : %s", file);
    return kHttpFail;
  }

  const std::vector<std::string> plain = {"Content-Type: application/octet-stream", kClose};
  const bool haveCredentials = user && password;
  if (haveCredentials && opts.auth == HttpAuthScheme::Basic &&
      !basicAnswerAllowed(urlIsHttps(url), false)) {
    std::fclose(f);
    SDK_LOG(4, "httpPostFile, Basic over plain http refused, password not sent");
    return kHttpAuthFail;
  }
  UploadAttempt out;
  if (haveCredentials && opts.auth == HttpAuthScheme::Basic) {
    runRawUpload(url, f, size, plain, user, password, out);
  } else if (haveCredentials) {
    // Ask first without the password; "Expect: 100-continue" lets a server
    // that wants credentials refuse before the whole file has gone out.
    std::vector<std::string> probe = plain;
    probe.push_back("Expect: 100-continue");
    runRawUpload(url, f, size, probe, nullptr, nullptr, out);
    std::string authLine;
    AuthNext next = out.noHandle || out.rc != CURLE_OK
                        ? AuthNext::Done
                        : nextAuthStep(__func__, url, out.status, out.capture, user, password,
                                       "POST", authLine);
    if (next == AuthNext::Digest) {
      std::vector<std::string> lines = plain;
      lines.push_back(authLine);
      out = UploadAttempt{};
      runRawUpload(url, f, size, lines, nullptr, nullptr, out);
    } else if (next == AuthNext::Basic) {
      out = UploadAttempt{};
      runRawUpload(url, f, size, plain, user, password, out);
    }
  } else {
    runRawUpload(url, f, size, plain, nullptr, nullptr, out);
  }
  std::fclose(f);
  if (out.noHandle) {
    SDK_LOG(4, "httpPostFile, curl_easy_init fail, pCurlHandle : %p", static_cast<void *>(nullptr));
    return kHttpFail;
  }
  if (out.rc == CURLE_OK && out.status == 200) return kHttpOk;
  SDK_LOG(4, "httpPostFile, Http curl perform fail. retcode : %d. Upload fail, retcode : %d",
          static_cast<int>(out.rc), static_cast<int>(out.status));
  return mapCurlCode(out.rc);
}

int httpPostFileByForm(const std::string &url, const std::string &header, const char *file,
                       std::string &reply, const HttpCallOptions &opts) {
  if (!file) {
    SDK_LOG(4, "Http post file by form. Invalid param, pszFile : %p",
            static_cast<const void *>(file));
    return kHttpFail;
  }
  if (!headerLineOk(header)) {
    SDK_LOG(4, "httpPostFileByForm, header line holds a line break, not sent");
    return kHttpFail;
  }
  if (!uploadReadable(file)) {
    SDK_LOG(4, "httpPostFileByForm, Http post file by form. Open file fail, pszFile : %s", file);
    return kHttpFail;
  }
  CURL *curl = curl_easy_init();
  if (!curl) {
    SDK_LOG(4, "httpPostFileByForm, curl_easy_init fail, pCurlHandle : %p",
            static_cast<void *>(curl));
    return kHttpFail;
  }
  curl_mime *form = makeForm(curl, "file", file);
  curl_slist *headers = nullptr;
  if (!form || !buildHeaderList({header, kClose}, &headers)) {
    curl_mime_free(form);
    curl_easy_cleanup(curl);
    SDK_LOG(4,
            "httpPostFileByForm, Http curl perform fail. retcode : %d. post file by commond "
            "fail, retcode : %d",
            static_cast<int>(CURLE_OUT_OF_MEMORY), -1);
    return kHttpFail;
  }
  HttpCapture capture;
  std::string gathered;
  HttpTextSink sink;
  sink.text = &gathered;
  sink.limit = opts.maxReplyBytes;
  applyCommonOptions(curl);
  curl_easy_setopt(curl, CURLOPT_HEADER, 1L);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kHttpUploadTimeoutSec);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &capture);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, headerCaptureCallback);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBodyCallback);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  const CURLcode rc = curl_easy_perform(curl);
  reply = captureText(capture) + gathered;
  long status = -1;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  noteOwnConnectionEnd(rc, status);
  if (opts.status) *opts.status = status;
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  curl_mime_free(form);
  // Every libcurl failure counts, read and write errors included: a read
  // error means the file did not go out whole, a write error that the reply
  // broke our cap.
  if (rc == CURLE_OK) return kHttpOk;
  SDK_LOG(4,
          "httpPostFileByForm, Http curl perform fail. retcode : %d. post file by commond "
          "fail, retcode : %d",
          static_cast<int>(rc), static_cast<int>(status));
  return mapCurlCode(rc);
}

int httpPostMimeAll(const std::string &url, const std::string &header, const std::string &file,
                    std::string &reply, const HttpCallOptions &opts) {
  if (!headerLineOk(header)) {
    SDK_LOG(4, "httpPostMimeAll, header line holds a line break, not sent");
    return kHttpFail;
  }
  if (!uploadReadable(file.c_str())) {
    SDK_LOG(4, "httpPostMimeAll, Open file fail, pszFile : %s", file.c_str());
    return kHttpFail;
  }
  CURL *curl = curl_easy_init();
  if (!curl) {
    SDK_LOG(4, "httpPostMimeAll, curl_easy_init fail, pCurlHandle : %p", static_cast<void *>(curl));
    return kHttpFail;
  }
  void *const handle = curl;  // for the closing log line, after the handle is gone
  curl_mime *form = makeForm(curl, "filename", file.c_str());
  curl_slist *headers = nullptr;
  CURLcode rc = CURLE_OK;
  if (!form || !buildHeaderList({header, kClose}, &headers)) rc = CURLE_OUT_OF_MEMORY;

  HttpCapture capture;
  std::string gathered;
  HttpTextSink sink;
  sink.text = &gathered;
  sink.limit = opts.maxReplyBytes;
  applyCommonOptions(curl);
#define MIME_SET(opt, value)                                                   \
  if (rc == CURLE_OK && (rc = curl_easy_setopt(curl, opt, value)) != CURLE_OK) \
    SDK_LOG(4, "httpPostMimeAll, " #opt " fail, pCurlHandle : %p", static_cast<void *>(curl));
  MIME_SET(CURLOPT_TIMEOUT, kHttpDefaultTimeoutSec)
  MIME_SET(CURLOPT_CONNECTTIMEOUT, kHttpDefaultTimeoutSec)
  MIME_SET(CURLOPT_POST, 1L)
  MIME_SET(CURLOPT_URL, url.c_str())
  MIME_SET(CURLOPT_HTTPHEADER, headers)
  if (rc == CURLE_OK && (rc = curl_easy_setopt(curl, CURLOPT_MIMEPOST, form)) != CURLE_OK)
    SDK_LOG(4, "httpPostMimeAll, CURLOPT_HTTPPOST fail, pCurlHandle : %p",
            static_cast<void *>(curl));
  MIME_SET(CURLOPT_HEADERDATA, &capture)
  MIME_SET(CURLOPT_HEADERFUNCTION, headerCaptureCallback)
  MIME_SET(CURLOPT_WRITEFUNCTION, appendBodyCallback)
  MIME_SET(CURLOPT_WRITEDATA, &sink)
#undef MIME_SET
  if (rc == CURLE_OK) {
    rc = curl_easy_perform(curl);
    long status = -1;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    noteOwnConnectionEnd(rc, status);
    if (rc != CURLE_OK) {
      SDK_LOG(4, "httpPostMimeAll, curl_easy_perform fail, pCurlHandle : %p",
              static_cast<void *>(curl));
    } else {
      reply = captureText(capture) + gathered;
    }
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  curl_mime_free(form);
  if (rc != CURLE_OK) {
    SDK_LOG(4, "httpPostMimeAll, finish fail, pCurlHandle : %p", handle);
    return mapCurlCode(rc);
  }
  return kHttpOk;
}

namespace {

// A GET of `url` with `headers`, the reply's header lines into `capture`
// and its body to `write` over `sink`: the transfer's code, and the reply's
// status in `status` (and the options'). Frees the handle and the list.
CURLcode capturedGet(CURL *curl, curl_slist *headers, const std::string &url,
                     const HttpCallOptions &opts, curl_write_callback write, void *sink,
                     std::string &capture, long &status) {
  HttpCapture cap;
  applyCommonOptions(curl);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &cap);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, headerCaptureCallback);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, opts.followRedirects ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kHttpDefaultTimeoutSec);
  const CURLcode rc = curl_easy_perform(curl);
  capture = captureText(cap);
  status = -1;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  noteOwnConnectionEnd(rc, status);
  if (opts.status) *opts.status = status;
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return rc;
}

}  // namespace

int httpGetFileByHeader(const std::string &url, const std::string &header, const char *file,
                        std::string &capture, const HttpCallOptions &opts) {
  if (!file) {
    SDK_LOG(4, "httpGetFileByHeader. Invalid param, pszFile : %p", static_cast<const void *>(file));
    return kHttpFail;
  }
  if (!headerLineOk(header)) {
    SDK_LOG(4, "httpGetFileByHeader, header line holds a line break, not sent");
    return kHttpFail;
  }
  FILE *f = std::fopen(file, "wb");
  if (!f) {
    SDK_LOG(4, "httpGetFileByHeader, Http get file. Create file on disk fail, pszFile : %s", file);
    return kHttpFail;
  }
  CURL *curl = curl_easy_init();
  curl_slist *headers = nullptr;
  if (!curl || !buildHeaderList({kJson, header, kClose}, &headers)) {
    std::fclose(f);
    std::remove(file);
    if (curl) curl_easy_cleanup(curl);
    SDK_LOG(4, "httpGetFileByHeader, curl_easy_init fail, pCurlHandle : %p",
            static_cast<void *>(nullptr));
    return kHttpFail;
  }
  HttpFileSink sink;
  sink.file = f;
  sink.limit = opts.maxFileBytes;
  long status = -1;
  const CURLcode rc =
      capturedGet(curl, headers, url, opts, cappedFileWriteCallback, &sink, capture, status);
  const bool closed = std::fclose(f) == 0;
  // Only a whole 200 body is worth keeping; a cut-off or refused download
  // must not be mistaken for the file later.
  if (rc != CURLE_OK || status != 200 || !closed) std::remove(file);
  if (rc != CURLE_OK) {
    SDK_LOG(4,
            "httpGetFileByHeader, Http curl perform fail. retcode : %d. Download fail, "
            "retcode : %d",
            static_cast<int>(rc), static_cast<int>(status));
    return mapCurlCode(rc);
  }
  if (!closed) {
    SDK_LOG(4, "httpGetFileByHeader, Http get file. Write file on disk fail, pszFile : %s", file);
    return kHttpFail;
  }
  return kHttpOk;
}

int httpGetDataByHeader(const std::string &url, const std::string &header, int32_t capacity,
                        unsigned char *buffer, int32_t *received, std::string &capture,
                        const HttpCallOptions &opts) {
  if (!buffer || !received || capacity < 0) {
    SDK_LOG(4, "httpGetDataByHeader. Invalid param, pszFile : %p",
            static_cast<const void *>(buffer));
    return kHttpFail;
  }
  if (!headerLineOk(header)) {
    SDK_LOG(4, "httpGetDataByHeader, header line holds a line break, not sent");
    return kHttpFail;
  }
  *received = 0;
  std::memset(buffer, 0, static_cast<size_t>(capacity));
  CURL *curl = curl_easy_init();
  curl_slist *headers = nullptr;
  if (!curl || !buildHeaderList({kJson, header}, &headers)) {
    if (curl) curl_easy_cleanup(curl);
    SDK_LOG(4, "httpGetDataByHeader, curl_easy_init fail, pCurlHandle : %p",
            static_cast<void *>(nullptr));
    return kHttpFail;
  }
  HttpBufferDesc desc;
  desc.buffer = buffer;
  desc.capacity = capacity;
  desc.received = received;
  long status = -1;
  const CURLcode rc =
      capturedGet(curl, headers, url, opts, bufferWriteCallback, &desc, capture, status);
  if (rc != CURLE_OK) {
    SDK_LOG(4,
            "httpGetDataByHeader, Http curl perform fail. retcode : %d. Download fail, "
            "retcode : %d",
            static_cast<int>(rc), static_cast<int>(status));
    return mapCurlCode(rc);
  }
  if (*received > capacity) {
    SDK_LOG(4, "Not enough memory.BufferSize:%d. RealSize:%d", capacity, *received);
    return kHttpFail;
  }
  return kHttpOk;
}

}  // namespace ns_RirIRE
