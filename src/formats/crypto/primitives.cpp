// What every backend of the primitives shares.
#include "formats/crypto/primitives.h"

namespace plexidune::formats::crypto {

std::vector<std::byte> digest(HashAlgorithm algorithm, std::initializer_list<Bytes> pieces) {
  Hash hash(algorithm);
  for (Bytes piece : pieces) hash.update(piece);
  return hash.finish();
}

}  // namespace plexidune::formats::crypto
