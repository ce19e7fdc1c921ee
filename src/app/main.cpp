// Program entry.
#include "shell/programentry.h"

int main(int argc, char** argv)
{
    return RunQuillon(argc, argv);
}
