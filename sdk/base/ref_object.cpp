#include "sdk/base/ref_object.h"

namespace ns_RirIRE {

CRefObject::CRefObject() = default;

CRefObject::~CRefObject() = default;

int CRefObject::AddRef() {
  CWriteLockGuard guard(m_refLock);
  return ++m_refCount;
}

int CRefObject::ReleaseRef() {
  int count;
  {
    CWriteLockGuard guard(m_refLock);
    count = --m_refCount;
  }
  // The lock lives inside the object, so it must be released before the
  // object goes away.
  if (count == 0) delete this;
  return count;
}

int CRefObject::GetRefCount() {
  CReadLockGuard guard(m_refLock);
  return m_refCount;
}

}  // namespace ns_RirIRE
