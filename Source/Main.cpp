// Kelpmoor: the game executable. Starts the engine layer and the game, then runs the frame loop.
#include "Engine/Core/String.h"
#include <cstdio>

int main(int argc, char** argv)
{
    std::printf("%s\n", *FString("Kelpmoor"));
    return 0;
}
