// An upward include, written plainly.
#include "app/MainForm.h"
