// An upward include that climbs out of its folder.
#include "../app/MainForm.h"
