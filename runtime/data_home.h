// The per-user data folder's root as the XDG rule reads it.
#pragma once

namespace rt {

// An XDG_DATA_HOME that is empty or relative is treated as unset (SDL would otherwise take it
// as given, and an empty one puts the data at the root of the file system).
void dropInvalidDataHome();

}  // namespace rt
