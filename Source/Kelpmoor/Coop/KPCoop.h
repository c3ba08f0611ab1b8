#pragma once
// The co-op bridge: small helpers that tell gameplay code whether a crew session is running and which
// screens belong to the solo career only.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Kelpmoor/Types/CoopRecords.h"

class UClass;
class UObject;
class UWorld;

namespace KPCoop
{
// A game world that runs networked or has the co-op game state; false without a world.
bool IsCoopWorld(const UWorld* World);
// The fleet, truck yard, showroom, premium shop, production and fast-travel screens (and their subclasses).
bool IsSoloOnlyScreen(const UClass* ScreenClass);
// The system line that explains why a solo-only screen is not available in a session.
FKPChatLine MakeSoloOnlyScreenNotice(const UClass* ScreenClass);
// Asks the server, through the local controller's co-op component, for a crew ping at Location.
void PlacePing(const UObject* WorldContext, const FVector& Location);
// Asks the host, through the local controller's co-op component, to spend one instant-collection charge.
void RequestInstantCollectionCharge(const UObject* WorldContext);
} // namespace KPCoop
