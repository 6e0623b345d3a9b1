// Runs the STUN client's queries against one server host in both dialects
// and prints what they answer; the NAT lab test runs it inside the lab's
// phone namespace.
//   stun_probe <server host>
// prints "NAT classic <n>", "NAT private <n>" and, for the mapped-address
// queries from local ports 20001 (classic) and 20002 (private),
// "MAPPED <dialect> <local port> <address> <port>" or "MAPPED <dialect>
// <local port> none".
#include <stdio.h>

#include <string>

#include "cloud/stun/stun_api.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: stun_probe <server host>\n");
    return 2;
  }
  std::string host = argv[1];
  printf("NAT classic %d\n", Libcloud_StunGetNatType(host.c_str()));
  printf("NAT private %d\n", Libcloud_StunGetNatTypeV1(host.c_str()));
  struct Query {
    const char *name;
    int localPort;
    int (*fn)(const char *, int, const char *, int, char *, int *);
    int serverPort;
  } queries[] = {{"classic", 20001, Libcloud_StunGetMappedAddress, 3478},
                 {"private", 20002, Libcloud_StunGetMappedAddressV1, 4000}};
  for (const Query &q : queries) {
    char addr[16] = {};
    int port = 0;
    if (q.fn("", q.localPort, host.c_str(), q.serverPort, addr, &port) == 0) {
      printf("MAPPED %s %d %s %d\n", q.name, q.localPort, addr, port);
    } else {
      printf("MAPPED %s %d none\n", q.name, q.localPort);
    }
  }
  return 0;
}
