// Program entry: builds the application and hands over to the start-up sequence.
#include "app/Startup.h"

int main(int argc, char* argv[])
{
    return runQuillforge(argc, argv);
}
