// Moved to platform/Utf8Text.h; kept until the search engines include it there.
#pragma once

#include "platform/Utf8Text.h"
