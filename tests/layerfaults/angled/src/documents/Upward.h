// An upward include in angle brackets.
#include <app/MainForm.h>
