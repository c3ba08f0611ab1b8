#pragma once
// The three rival waste firms: they sign up the player's customers whose bins were left full for days (and
// give them back, the more readily the better the player's reputation), bid for new contracts posted in
// their home regions and take them off the board unless the player accepts first. The state is the save
// part "rivals".
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TickableGameObject.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/Types/EventRecords.h"

class IConsoleObject;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnRivalMessage, const FString&, Message, const FLinearColor&, Color);

class URivalSubsystem : public UGameInstanceSubsystem, public FTickableGameObject
{
    KP_CLASS(URivalSubsystem, UGameInstanceSubsystem)

public:
    // Good news (customers back, a bid beaten) and losses or warnings.
    static const FLinearColor GoodNewsColour;
    static const FLinearColor LossColour;

    FOnRivalMessage OnRivalMessage;
    // The last day waste was collected from each property's bins.
    TMap<FName, int32> ServedDays;
    // The saved state.
    FRivalSaveData RivalData;
    // The draws of the chances, uniform in [0, 1]; a test may put its own here.
    TFunction<float()> RandomUnit;

    // The rivals of the context's game instance, or none.
    static URivalSubsystem* Get(const UObject* WorldContext);

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;
    void Tick(float DeltaSeconds) override;
    bool IsTickable() const override { return bInitialised; }

    // The daily customer pass for the new day (also for each day skipped).
    void AdvanceRivalDay(int32 Day);
    // The contract board posted a contract: the region's rival may bid for it.
    void HandleContractGenerated(const FFactoryContract& Contract);
    // The player accepted a contract: a bid on it is beaten.
    void HandleContractAccepted(const FFactoryContract& Contract);
    // Records today as the day the property's bins were last served (None is ignored).
    void NotifyPropertyServed(FName PropertyId);
    // Lost customers of the firm in the region; None matches every firm or region.
    int32 CountLostCustomers(FName RivalId, FName RegionId) const;
    const FRivalBid* FindBid(int32 ContractId) const;
    const FRivalRecord* FindRecord(FName RivalId) const;
    // max(Deadline - contract clock, 0); 0 without the contract board.
    float GetBidTimeRemaining(const FRivalBid& Bid) const;
    // The current day of the world's clock; without one the last day passed, at least 1.
    int32 GetCurrentDay() const;
    // Hands the lost properties to the loaded world's waste areas when they have not had them yet.
    void SyncLostProperties();
    // Writes the save part "rivals" now.
    void SaveRivals();
    // The rivals' state changed since it was last saved.
    bool IsDirty() const { return bDirty; }

    // The console commands' bodies.
    void WriteStatusToLog() const;
    void RunDayNow();
    void WinBackAll();

protected:
    FRivalRecord& FindOrAddRecord(FName RivalId);
    FString GetRegionDisplayName(FName RegionId) const;
    float Draw() const;
    void SendMessage(const FString& Message, const FLinearColor& Colour);
    void RegisterConsoleCommands();
    void UnregisterConsoleCommands();

    bool bInitialised = false;
    bool bDirty = false;
    float SaveTimer = 0.f;
    float BidCheckTimer = 0.f;
    TWeakObjectPtr<UWorld> SyncedWorld;
    int32 SyncedLostCount = -1;
    TArray<IConsoleObject*> ConsoleCommands;
};
