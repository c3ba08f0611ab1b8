#pragma once
// The co-op bridge: small helpers that tell gameplay code whether a crew session is running and which
// screens belong to the solo career only.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/CoopRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

// The career actions a crew member's game sends to the host instead of applying them itself.
KP_ENUM(EKPCareerAction, uint8, AcceptContract, AbandonContract, DeliverToContracts, PlayCard, ConsumeCardUses,
        ConsumeCollectionCharge, BuyCrewVehicle, DriveCrewVehicle, BuyUpgrade)

class APlayerController;
class UClass;
class UTruckUpgradeComponent;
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

// 0 solo, 1 authority (host, dedicated server or standalone co-op), 2 client.
int32 GetRole(const UObject* WorldContext);
// True while the host applies a crew member's career action.
bool IsApplyingCrewAction();
// True in a co-op world unless the host is applying a crew member's career action.
bool ShouldForwardToHost(const UObject* WorldContext);
// Sends a career action to the host through the local controller's co-op component; false without one.
bool ForwardCareerAction(const UObject* WorldContext, EKPCareerAction Action, int32 IntArg, FName NameArg,
                         float FloatArg);
// Asks the host to put the local player's truck back at the depot, through the local controller's co-op
// component; false when there is none to send it.
bool RequestRespawn(const UObject* WorldContext);
// Asks the host to buy tier TierIndex of Category for the crew member's vehicle from the crew's pool.
// Always false: the tier arrives later from the host. Reason says "Buying from the crew pool..." when the
// request went out, "Not connected to the session." when there is no session link.
bool RequestUpgrade(const UObject* WorldContext, const UTruckUpgradeComponent* Component, EUpgradeCategory Category,
                    int32 TierIndex, FString& OutReason);

// On the host only: the amount in whole units (nothing below 1) into the crew pool, with a ledger line.
void AwardCrewIncome(const UObject* WorldContext, float Amount, const FString& Description);
// True in a co-op world whose co-op settings hide ambient AI.
bool ShouldHideAmbientAI(const UObject* WorldContext);

// The host's first check of a crew member's career action: the sender is a player of this session's
// world with its co-op controller component, the host holds authority, and the sender is within its rate limit
// (every crew member may take the board's and the cards' actions whatever the spending mode). A refusal is
// logged with the reason.
bool CheckCrewActionSender(APlayerController* Sender, EKPCareerAction Action);

// Marks the host as applying a crew member's action for as long as it lives.
class FScopedCrewAction
{
public:
    FScopedCrewAction();
    ~FScopedCrewAction();
    FScopedCrewAction(const FScopedCrewAction&) = delete;
    FScopedCrewAction& operator=(const FScopedCrewAction&) = delete;
};
} // namespace KPCoop
