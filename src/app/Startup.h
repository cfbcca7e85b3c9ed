// The program's start-up and end: the splash, the main window and the other
// single windows created in their order, the message loop, and the splash
// picture shown while the process ends.
#pragma once

int runQuillforge(int argc, char* argv[]);
