// One tunnel attempt of the binding, then curl and ffprobe through its
// local listeners; the NAT lab test runs it inside the lab's phone
// namespace.
//   tunnel_probe <stun host:port> <server url> <CA file> <net mode> <seconds>
// prints "RESULT <rc> <http port> <rtsp port>", then "HTTP <curl status>
// <bytes>" and "FFPROBE <status> <codec names>" when the tunnel is up.
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <string>

#include "cloud/binding/net_t2u.h"
#include "cloud/libcloud/libcloud_internal.h"

namespace {

std::string runCommand(const std::string &cmd, int *status) {
  std::string out;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) {
    *status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), p)) > 0) out.append(buf, n);
  int rc = pclose(p);
  *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: tunnel_probe <stun> <url> <ca> <net mode> <seconds>\n");
    return 2;
  }
  libcloud::setCaBundle(argv[3]);
  tagSKYHAVENDevNatInfo nat{};
  int rc = 0;
  {
    CNetT2U b;
    setStunIP(&b, argv[1]);
    NetT2U_SetPresetAccountFlag(&b, true);
    NetT2U_SetTimeOut(&b, atoi(argv[5]));
    rc = NetT2U_TryConnect(&b, "user", "secret", "SN0123456789ABCDEFGH", "", argv[2], atoi(argv[4]),
                           0, &nat);
    printf("RESULT %d %d %d\n", rc, nat.dwNatPort[0], nat.dwNatPort[3]);
    fflush(stdout);
    if (rc == 0) {
      int status = 0;
      std::string body =
          runCommand("curl -s --max-time 20 http://127.0.0.1:" + std::to_string(nat.dwNatPort[0]) +
                         "/__sim/log",
                     &status);
      printf("HTTP %d %zu\n", status, body.size());
      std::string codecs = runCommand(
          "ffprobe -v error -rtsp_transport tcp -show_entries stream=codec_name -of csv=p=0 "
          "rtsp://127.0.0.1:" +
              std::to_string(nat.dwNatPort[3]) + "/h264 | tr '\\n' ' '",
          &status);
      printf("FFPROBE %d %s\n", status, codecs.c_str());
      fflush(stdout);
    }
  }
  return rc == 0 ? 0 : 1;
}
