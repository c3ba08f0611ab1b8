#include "Kelpmoor/Coop/KPSessionState.h"

KP_IMPLEMENT_CLASS(UKPSessionState)

TOptional<FString> UKPSessionState::GetClaimRefusal(const FString& ItemPath, bool bStandsInWorld) const
{
    const FString* CollectorId = ClaimedItems.Find(ItemPath);
    if (!CollectorId)
    {
        return {};
    }
    if (!bStandsInWorld)
    {
        return FString("already collected");
    }
    const FKPSessionPlayer* Collector = Players.Find(*CollectorId);
    const FString Name = Collector ? Collector->PlayerName : FString("someone else");
    return FString::Printf("already collected by %s", *Name);
}
