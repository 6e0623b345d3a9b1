// The operation catalogue as data, for checks of order, counts and marks.
#pragma once

#include <cstddef>
#include <string_view>

namespace ns_RirIRE {

struct CatalogueDeviceOp {
  int slot;
  const char *name;
  int group;
  const char *marks;  // "a", "o", "m", "a,o" ...
  bool hasSignature;
};

struct CatalogueFamilyOp {
  int id;  // the operation's id on the unserved path
  const char *cls;
  const char *name;
  const char *marks;  // "ch", "rec", "alt", "tvwall", "ch,alt"
  bool hasSignature;
};

// An operation answered by the unserved path (its body is not built yet).
struct CatalogueUnservedOp {
  int id;
  const char *name;  // "Class::operation"
};

extern const CatalogueDeviceOp kCatalogueDeviceOps[];
extern const size_t kCatalogueDeviceOpCount;
extern const CatalogueFamilyOp kCatalogueFamilyOps[];
extern const size_t kCatalogueFamilyOpCount;
extern const CatalogueUnservedOp kCatalogueUnservedOps[];
extern const size_t kCatalogueUnservedOpCount;

// Unserved-path id of a family operation (also the ones only a second try
// uses), -1 when unknown.
int catalogueFamilyOpId(const char *cls, const char *name);

}  // namespace ns_RirIRE
