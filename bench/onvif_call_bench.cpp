// Calls per second of trt:GetProfiles through the ONVIF call frame
// (CMediaOnvif::getProfiles: context, UsernameToken digest, request, parse,
// records), against libcurl posting the same envelope on a fresh handle per
// request (one connection each, as the frame makes) and reading the reply
// without parsing it.
//
//   onvif_call_bench --port N [--host 127.0.0.1] [--count 2000]
//                    [--user admin] [--password P]
//
// The device must accept a token more than once (tools/onvif_sim.py with
// "nonce_replay": false): the libcurl run replays the envelope the frame
// sent last. Prints
//   frame calls=<n> failures=<n> seconds=<s> rps=<r>
//   libcurl calls=<n> failures=<n> seconds=<s> rps=<r>
//   ratio frame/libcurl=<x>
// Exit code 1 when any call failed.
#include <cJSON.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>

#include "bench_onvif_common.h"
#include "sdk/base/login_info.h"
#include "sdk/onvif/media_onvif.h"

using namespace ns_RirIRE;

namespace {

using Result = OnvifBenchResult;

long post(const std::string &url, const std::string &body, std::string &reply) {
  CURL *curl = curl_easy_init();
  if (curl == nullptr) return -1;
  curl_slist *headers =
      curl_slist_append(nullptr, "Content-Type: application/soap+xml; charset=utf-8");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onvifBenchCollect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  long status = 0;
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return status;
}

// The body of the last GetProfiles request the simulator journaled.
std::string lastEnvelope(const std::string &base) {
  std::string log;
  CURL *curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, (base + "/__sim/log").c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onvifBenchCollect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &log);
  curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  std::string body;
  cJSON *arr = cJSON_Parse(log.c_str());
  for (cJSON *e = arr ? arr->child : nullptr; e; e = e->next) {
    const cJSON *op = cJSON_GetObjectItem(e, "op");
    const cJSON *b = cJSON_GetObjectItem(e, "body");
    if (cJSON_IsString(op) && std::string(op->valuestring) == "GetProfiles" && cJSON_IsString(b)) {
      body = b->valuestring;
    }
  }
  cJSON_Delete(arr);
  return body;
}

void print(const char *name, const Result &r) {
  std::printf("%s calls=%ld failures=%ld seconds=%.3f rps=%.1f\n", name, r.calls, r.failures,
              r.seconds, r.rps());
}

}  // namespace

int main(int argc, char **argv) {
  OnvifBenchArgs args;
  args.count = 2000;
  if (!parseOnvifBenchArgs(argc, argv, "onvif_call_bench", args)) return 2;
  const std::string &host = args.host, &user = args.user, &password = args.password;
  const unsigned port = args.port;
  const long count = args.count;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const std::string base = "http://" + host + ":" + std::to_string(port);
  const std::string url = base + "/onvif/media_service";

  CMediaOnvif media;
  CLoginInfo login;
  login.m_strServerIP = host;
  login.m_dwPort = port;
  login.m_strUserName = user;
  login.m_strPassword = password;
  media.setLoginInfo(login);
  media.setMediaUrl(url);

  Result frame;
  auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < count; ++i) {
    std::list<COnvifMediaProfile> profiles;
    ++frame.calls;
    if (media.getProfiles(profiles) != 0 || profiles.empty()) ++frame.failures;
  }
  frame.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  print("frame", frame);

  const std::string envelope = lastEnvelope(base);
  if (envelope.empty()) {
    std::fprintf(stderr, "no GetProfiles envelope in the simulator's journal\n");
    return 1;
  }
  Result lib;
  t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < count; ++i) {
    std::string reply;
    ++lib.calls;
    if (post(url, envelope, reply) != 200 || reply.find("Profiles") == std::string::npos) {
      ++lib.failures;
    }
  }
  lib.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  print("libcurl", lib);
  std::printf("ratio frame/libcurl=%.2f\n", lib.rps() > 0 ? frame.rps() / lib.rps() : 0.0);
  curl_global_cleanup();
  return frame.failures == 0 && lib.failures == 0 ? 0 : 1;
}
