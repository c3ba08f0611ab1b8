#pragma once
// The wayfinding console commands' work: the dump of what the player is pointed to and the level
// layout audit. Their lines are on-screen debug messages, which also go to the log.
#include "Engine/Core/CoreMinimal.h"

class UWorld;

// "Wayfinding: level = ..., N signs, M target(s)" and one line per target.
void DumpWayfinding(UWorld* World);
// Checks that every drop-off and destination says what it takes and every placed bin type has somewhere
// to tip; shows each problem and a summary. Returns the number of problems.
int32 RunWayfindingAudit(UWorld* World);
