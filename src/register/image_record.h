// The register's view of the pager image: the six addresses through the
// address decoders and the whole configuration as the configuration file
// text, which a row can later be exported back into.
#pragma once

#include "register/register.h"

namespace reg {

// A record of `action` for the image as it is now. Every address is marked
// kept; the caller marks the ones its batch advances.
Record record_of_image(Action action);

}  // namespace reg
