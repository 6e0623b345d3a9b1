// Clean-up of a heap gSOAP context on every way out of a scope: a service
// call allocates its context into a variable, puts a CSoapGuard over that
// variable and may return (or throw) from anywhere.
#pragma once

#include "stdsoap2.h"

namespace ns_RirIRE {

class CSoapGuard {
 public:
  // Remembers the variable only; the context is read at scope exit, so one
  // allocated after the guard is made is still cleaned up.
  explicit CSoapGuard(struct soap **ppSoap) : m_ppSoap(ppSoap) {}
  ~CSoapGuard() { Clean(m_ppSoap); }
  CSoapGuard(const CSoapGuard &) = delete;
  CSoapGuard &operator=(const CSoapGuard &) = delete;

  // Deletes the context's managed instances, ends the exchange, frees the
  // context and nulls the variable. Nothing for a null variable or context,
  // so a caller that cleaned up itself causes no second clean-up.
  static void Clean(struct soap **ppSoap) {
    if (ppSoap == nullptr || *ppSoap == nullptr) return;
    struct soap *soap = *ppSoap;
    soap_destroy(soap);
    soap_end(soap);
    soap_free(soap);
    *ppSoap = nullptr;
  }

 private:
  struct soap **m_ppSoap;
};

}  // namespace ns_RirIRE
