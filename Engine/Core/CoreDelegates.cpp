/*
 * Gives the engine's exit notification its single process-wide instance.
 */
#include "Engine/Core/CoreDelegates.h"

FSimpleMulticastDelegate FCoreDelegates::OnPreExit;
