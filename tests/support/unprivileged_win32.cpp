// Windows has no root who reads past permission bits in the way these tests mean, so a test
// that asks for an unprivileged run simply runs where it is.
#include "support/unprivileged.h"

namespace plexidune::testing {

UnprivilegedRun runCurrentTestUnprivileged() { return {UnprivilegedRun::Outcome::RunHere, {}}; }

}  // namespace plexidune::testing
