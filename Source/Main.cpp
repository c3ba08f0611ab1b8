// Kelpmoor: the game executable. Everything it does lives in the engine loop.
#include "Engine/Launch/EngineLoop.h"

int main(int argc, char** argv)
{
    FEngineLoop EngineLoop;
    return EngineLoop.Run(argc, argv);
}
