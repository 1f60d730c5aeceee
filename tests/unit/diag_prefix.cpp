// Test binaries write diagnostics behind the game's own prefix, as the game's main sets it.
#include "runtime/diag.h"

namespace {

[[maybe_unused]] const bool kPrefixSet = (rt::setDiagPrefix("kestrand: "), true);

}  // namespace
