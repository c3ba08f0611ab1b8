#pragma once
// Process-wide notifications of the engine.
#include "Engine/Core/Delegates.h"

class FCoreDelegates
{
public:
    // The engine is about to end: the frame loop has stopped and the world is still up (it tears down
    // right after). Fires once per engine loop's exit.
    static FSimpleMulticastDelegate OnPreExit;
};
