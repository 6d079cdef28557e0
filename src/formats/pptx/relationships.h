// A part's relationships (its _rels/NAME.rels part): which parts it leads to, and why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/common/result.h"
#include "formats/pptx/package.h"

namespace plexidune::formats::pptx {

struct Relationship {
  std::string id;
  std::string type;    // the full type URI
  std::string target;  // an absolute part name; empty when external or outside the package
};

// The relationships of `partName` ("/" for the package's own); none when it has no
// relationships part. A relationships part that is not sound XML is a refusal.
Result<std::vector<Relationship>> readRelationships(Package& package, std::string_view partName);

// The part a target names, relative to the folder of `source`: an absolute part name, or
// empty when it leaves the package or names no part.
std::string resolveTarget(std::string_view source, std::string_view target);

// True when the type URI ends with "/kind" (transitional and strict types share the end).
bool isKind(const Relationship& relationship, std::string_view kind);

// The first relationship of that kind, or null.
const Relationship* firstOfKind(const std::vector<Relationship>& relationships,
                                std::string_view kind);
const Relationship* withId(const std::vector<Relationship>& relationships, std::string_view id);

}  // namespace plexidune::formats::pptx
