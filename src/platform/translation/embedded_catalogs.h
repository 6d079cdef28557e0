// The compiled catalogs a Windows program carries: the build writes their bytes into
// embedded_catalogs.cpp from the .po files (po/), one entry for each domain and language.
#pragma once

#include <cstddef>

namespace plexidune::translation {

struct EmbeddedCatalog {
  const char* domain;
  const char* language;  // as the catalog's folder under share/locale names it: "zh_CN", "en"
  const unsigned char* bytes;
  std::size_t size;
};

extern const EmbeddedCatalog kEmbeddedCatalogs[];
extern const std::size_t kEmbeddedCatalogCount;

}  // namespace plexidune::translation
