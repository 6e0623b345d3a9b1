// ONVIF logins per second up to the first stream address: the device object
// logs in (service addresses, scopes, video sources, media profiles, the
// version page) and asks for channel 1's main stream, against libcurl
// replaying the same requests in the same order, each on a fresh handle
// (one connection each; the device object reuses one kept-alive connection),
// reading the replies without parsing them.
//
//   onvif_login_bench --port N [--host 127.0.0.1] [--count 200]
//                     [--user admin] [--password P] [--mode stream]
//
// --mode stream only logs in to the first stream address COUNT times, one
// after another, touching nothing else of the device (no journal, no reset:
// the device may sit behind a proxy that counts what goes through), and
// prints
//   login calls=<n> failures=<n> seconds=<s> ms=<per login>
// (bench/onvif_login_latency.py runs it that way).
//
// The device must accept a token more than once (tools/onvif_sim.py with
// "nonce_replay": false): libcurl replays the envelopes of one login that
// the simulator journaled. Prints
//   login calls=<n> failures=<n> requests=<per login> seconds=<s> rps=<r>
//   libcurl calls=<n> failures=<n> requests=<per login> seconds=<s> rps=<r>
//   ratio login/libcurl=<x>
// Exit code 1 when any login or replayed request failed.
#include <cJSON.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_onvif_common.h"
#include "sdk/base/login_info.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/media_zeze_records.h"

using namespace ns_RirIRE;

namespace {

using Result = OnvifBenchResult;

struct Request {
  std::string path;
  std::string body;  // empty: a GET
};

long send(const std::string &url, const std::string *body, std::string &reply) {
  CURL *curl = curl_easy_init();
  if (curl == nullptr) return -1;
  curl_slist *headers = nullptr;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  if (body != nullptr) {
    headers = curl_slist_append(nullptr, "Content-Type: application/soap+xml; charset=utf-8");
    // The device object sends its bodies at once; libcurl would otherwise
    // wait for a "100 Continue" before a large one.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onvifBenchCollect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  long status = 0;
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return status;
}

std::string get(const std::string &url) {
  std::string reply;
  send(url, nullptr, reply);
  return reply;
}

// The requests of one login as the simulator journaled them.
std::vector<Request> journal(const std::string &base) {
  std::vector<Request> out;
  cJSON *arr = cJSON_Parse(get(base + "/__sim/log").c_str());
  for (cJSON *e = arr ? arr->child : nullptr; e; e = e->next) {
    const cJSON *op = cJSON_GetObjectItem(e, "op");
    const cJSON *path = cJSON_GetObjectItem(e, "path");
    const cJSON *body = cJSON_GetObjectItem(e, "body");
    if (!cJSON_IsString(op) || !cJSON_IsString(path)) continue;
    Request r;
    r.path = path->valuestring;
    if (std::string(op->valuestring) != "GET" && cJSON_IsString(body)) r.body = body->valuestring;
    out.push_back(r);
  }
  cJSON_Delete(arr);
  return out;
}

// One login up to the first stream address: 0, or the failing step's code.
int loginToStream(const CLoginInfo &info) {
  CNetOnvif dev;
  if (const int rc = dev.login(info, 0, nullptr)) return rc;
  tagTALVEXPreviewInfo preview{};
  preview.dwChannelID = 1;
  std::string url, user, password;
  const int rc = dev.getLivingStreamUrl(&preview, url, user, password);
  if (rc == 0 && url.empty()) return -1;
  return rc;
}

void print(const char *name, const Result &r, size_t requests) {
  std::printf("%s calls=%ld failures=%ld requests=%zu seconds=%.3f rps=%.1f\n", name, r.calls,
              r.failures, requests, r.seconds, r.rps());
}

}  // namespace

int main(int argc, char **argv) {
  OnvifBenchArgs args;
  args.count = 200;
  if (!parseOnvifBenchArgs(argc, argv, "onvif_login_bench", args)) return 2;
  const std::string &host = args.host, &user = args.user, &password = args.password;
  const unsigned port = args.port;
  const long count = args.count;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const std::string base = "http://" + host + ":" + std::to_string(port);
  CLoginInfo info;
  info.m_strServerIP = host;
  info.m_dwPort = port;
  info.m_strUserName = user;
  info.m_strPassword = password;

  if (args.mode == "stream") {
    Result r;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
      ++r.calls;
      if (loginToStream(info) != 0) ++r.failures;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("login calls=%ld failures=%ld seconds=%.3f ms=%.1f\n", r.calls, r.failures,
                r.seconds, r.calls > 0 ? 1000.0 * r.seconds / static_cast<double>(r.calls) : 0.0);
    curl_global_cleanup();
    return r.failures == 0 ? 0 : 1;
  }

  // One login on a clean journal gives the requests libcurl replays.
  const std::string empty;
  std::string ignored;
  send(base + "/__sim/reset", &empty, ignored);
  if (const int rc = loginToStream(info)) {
    std::fprintf(stderr, "the first login failed: %d\n", rc);
    return 1;
  }
  // The simulator journals the version page's 404 with the SOAP requests,
  // so each request of the login is replayed once.
  const std::vector<Request> requests = journal(base);
  if (requests.size() < 2) {
    std::fprintf(stderr, "no requests in the simulator's journal\n");
    return 1;
  }

  Result login;
  auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < count; ++i) {
    ++login.calls;
    if (loginToStream(info) != 0) ++login.failures;
    // The journal would grow by every login's requests.
    if (i % 50 == 49) send(base + "/__sim/reset", &empty, ignored);
  }
  login.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  print("login", login, requests.size());

  Result lib;
  t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < count; ++i) {
    ++lib.calls;
    bool ok = true;
    for (const Request &r : requests) {
      std::string reply;
      const long status = send(base + r.path, r.body.empty() ? nullptr : &r.body, reply);
      // The version page is missing on the simulator (404), as it is for the
      // device object; a SOAP request must succeed.
      if (status != 200 && !(r.body.empty() && status == 404)) ok = false;
    }
    if (!ok) ++lib.failures;
    if (i % 50 == 49) send(base + "/__sim/reset", &empty, ignored);
  }
  lib.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  print("libcurl", lib, requests.size());
  std::printf("ratio login/libcurl=%.2f\n", lib.rps() > 0 ? login.rps() / lib.rps() : 0.0);
  curl_global_cleanup();
  return login.failures == 0 && lib.failures == 0 ? 0 : 1;
}
