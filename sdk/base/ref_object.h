// Reference counting shared by every object the SDK hands out as a handle
// (device objects, media sessions, the cloud SDK's objects).
#pragma once

#include "sdk/base/thread.h"

namespace ns_RirIRE {

// The count starts at 1: that first reference belongs to the creator, which
// normally hands it to a registry. Every look-up through a registry takes one
// more reference, so an object erased from its registry while a caller still
// works on it lives until that caller gives its reference back.
class CRefObject {
 public:
  CRefObject();
  virtual ~CRefObject();
  CRefObject(const CRefObject &) = delete;
  CRefObject &operator=(const CRefObject &) = delete;

  // Both return the count after the change.
  int AddRef();
  // Deletes the object (through its virtual destructor) when the count
  // reaches 0; the caller must not touch it afterwards.
  int ReleaseRef();

  int GetRefCount();

 private:
  JRWLock m_refLock;
  int m_refCount = 1;
};

}  // namespace ns_RirIRE
