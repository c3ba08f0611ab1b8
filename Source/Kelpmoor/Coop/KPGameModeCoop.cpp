#include "Kelpmoor/Coop/KPGameModeCoop.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPCoopVehicleSyncComponent.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#include <cmath>

KP_IMPLEMENT_CLASS(AKPGameModeCoop)

AKPGameModeCoop::AKPGameModeCoop()
{
    GameStateClass = AKPGameStateCoop::StaticClass();
    PlayerStateClass = AKPPlayerStateCoop::StaticClass();
}

AKPGameModeCoop* AKPGameModeCoop::Get(const UObject* WorldContext)
{
    const UWorld* World = KPCoop::ResolveWorld(WorldContext);
    return World ? World->GetAuthGameMode<AKPGameModeCoop>() : nullptr;
}

void AKPGameModeCoop::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    Super::InitGame(MapName, Options, ErrorMessage);
    if (!Session)
    {
        Session = NewObject<UKPSessionState>(this);
        Session->Ledger.MaxEntries = GetDefault<UKPCoopSettings>()->LedgerCapacity;
        Session->StartServerTime = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    }
}

FString AKPGameModeCoop::InitNewPlayer(APlayerController* NewPlayerController, const FUniqueNetIdRepl& UniqueId,
                                       const FString& Options, const FString& Portal)
{
    FString Error = Super::InitNewPlayer(NewPlayerController, UniqueId, Options, Portal);
    if (AKPPlayerStateCoop* State = NewPlayerController ? NewPlayerController->GetPlayerState<AKPPlayerStateCoop>() : nullptr)
    {
        State->CoopPlayerId = KPCoop::SanitizeId(UGameplayStatics::ParseOption(Options, TEXT("KPPid")));
    }
    return Error;
}

FString AKPGameModeCoop::GetCoopPlayerId(const AController* Controller)
{
    const APlayerState* State = Controller ? Controller->GetPlayerState<APlayerState>() : nullptr;
    const AKPPlayerStateCoop* Coop = Cast<AKPPlayerStateCoop>(State);
    if (Coop && !Coop->CoopPlayerId.IsEmpty())
    {
        return Coop->CoopPlayerId;
    }
    return State ? State->GetPlayerName() : (Controller ? Controller->GetName() : FString());
}

namespace
{
FString KPPlayerNameOf(const AController* Controller)
{
    const APlayerState* State = Controller ? Controller->GetPlayerState<APlayerState>() : nullptr;
    return State ? State->GetPlayerName() : (Controller ? Controller->GetName() : FString());
}
} // namespace

// ---- The session's pool and ledger ------------------------------------------------------------------

int64 AKPGameModeCoop::AddPoolIncome(int64 Units)
{
    if (!Session || Units <= 0)
    {
        return 0;
    }
    const int64 Added = FMath::Min(Units, FMath::Max<int64>(KPCoop::MaxPoolUnits - Session->PoolUnits, 0));
    Session->PoolUnits += Added;
    Session->TotalEarnedUnits += Added;
    return Added;
}

int64 AKPGameModeCoop::TakeFromPool(int64 Units)
{
    if (!Session || Units <= 0)
    {
        return 0;
    }
    const int64 Taken = FMath::Min(Units, FMath::Max<int64>(Session->PoolUnits, 0));
    Session->PoolUnits -= Taken;
    Session->TotalSpentUnits += Taken;
    return Taken;
}

void AKPGameModeCoop::AddLedgerEntry(const FString& PlayerName, const FString& What, int64 AmountUnits, bool bMerge)
{
    if (!Session)
    {
        return;
    }
    const UWorld* World = GetWorld();
    const float Now = static_cast<float>((World ? World->GetTimeSeconds() : 0.0) - Session->StartServerTime);
    TArray<FKPLedgerEntry>& Entries = Session->Ledger.Entries;
    if (bMerge && !Entries.IsEmpty())
    {
        FKPLedgerEntry& Last = Entries.Last();
        const bool bSameSign = (Last.AmountUnits >= 1) == (AmountUnits >= 1);
        if (Last.PlayerName.Equals(PlayerName, ESearchCase::IgnoreCase) &&
            Last.What.Equals(What.LeftChars(FKPCrewLedger::MaxDescriptionChars), ESearchCase::IgnoreCase) && bSameSign &&
            Now - Last.SessionSeconds < 10.f)
        {
            Last.AmountUnits += AmountUnits;
            Last.BalanceAfterUnits = Session->PoolUnits;
            Last.SessionSeconds = Now;
            return;
        }
    }
    Session->Ledger.AddLine(Now, PlayerName, What, AmountUnits, Session->PoolUnits);
}

void AKPGameModeCoop::SyncReplicatedState()
{
    AKPGameStateCoop* State = GetWorld() ? GetWorld()->GetGameState<AKPGameStateCoop>() : nullptr;
    if (!State || !Session)
    {
        return;
    }
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    State->CopyFromSession(*Session, Settings->LedgerReplicatedTail, Settings->IncomeFeedLines);
}

// ---- Requests ----------------------------------------------------------------------------------------

bool AKPGameModeCoop::AdmitRequest(const APlayerController* Controller) const
{
    const UWorld* World = GetWorld();
    if (!Session || bEnded || !World || !Controller || Controller->GetWorld() != World)
    {
        return false;
    }
    return World->GetPlayerControllers().Contains(const_cast<APlayerController*>(Controller)) &&
           Controller->GetPlayerState<AKPPlayerStateCoop>() &&
           Controller->FindComponentByClass<UKPCoopControllerComponent>();
}

void AKPGameModeCoop::NoteUntakenRequest(const TCHAR* What)
{
    if (!UntakenRequestsLogged.Contains(What))
    {
        UntakenRequestsLogged.Add(What);
        UE_LOG(LogKelpmoor, Log, TEXT("This host does not take %s requests yet; they are dropped."), What);
    }
}

void AKPGameModeCoop::HandleBuySharedItem(APlayerController* Controller, EKPSharedItem Item)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    if (KPCoop::GetSharedItemPriceUnits(Item) <= 0)
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("shared item %d is not for sale"), static_cast<int32>(Item)));
        return;
    }
    NoteUntakenRequest(TEXT("shared item"));
}

void AKPGameModeCoop::HandleCareerAction(APlayerController* Controller, EKPCareerAction Action, int32 IntArg, FName NameArg,
                                         float FloatArg)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    switch (Action)
    {
    case EKPCareerAction::AcceptContract:
    case EKPCareerAction::AbandonContract:
    case EKPCareerAction::DeliverToContracts:
        if (UFactoryContractSubsystem* Board = Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr)
            Board->HostApplyCrewAction(Controller, Action, IntArg, NameArg, FloatArg);
        return;
    case EKPCareerAction::PlayCard:
    case EKPCareerAction::ConsumeCardUses:
    case EKPCareerAction::ConsumeCollectionCharge:
        if (UCardSubsystem* Cards = Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr)
            Cards->HostApplyCrewAction(Controller, Action, IntArg, NameArg);
        return;
    case EKPCareerAction::BuyCrewVehicle:
    case EKPCareerAction::DriveCrewVehicle:
        NoteUntakenRequest(TEXT("crew fleet"));
        return;
    }
    NoteSuspicious(Controller, FString::Printf(TEXT("unknown career action %d"), static_cast<int32>(Action)));
}

FString AKPGameModeCoop::ApplyClaim(APlayerController* Controller, const FString& ItemKey, float& OutKg, float& OutValue,
                                    EWasteType& OutType)
{
    UWorld* World = GetWorld();
    ASorvoVanPawn* Van = Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
    UCollectionComponent* Collection = Van ? Van->CollectionSphere : nullptr;
    if (!World || !Collection)
    {
        return TEXT("no truck to load it into");
    }
    ACollectibleItem* Item = nullptr;
    for (TActorIterator<ACollectibleItem> It(World); It; ++It)
    {
        if (IsValid(*It) && UKPCoopClientSubsystem::MakeItemKey(*It).Equals(ItemKey, ESearchCase::IgnoreCase))
        {
            Item = *It;
            break;
        }
    }
    if (!Item || Item->IsActorBeingDestroyed() || !Item->CanBeCollected() || Item->IsRewardOnly())
    {
        return TEXT("it isn't there any more");
    }
    const bool bPartial = Item->SupportsPartialCollection();
    const AKPGameStateCoop* State = World->GetGameState<AKPGameStateCoop>();
    const FString Key = UKPCoopClientSubsystem::MakeItemKey(Item);
    if (!bPartial && State && State->CollectedItems.Items.ContainsByPredicate([&Key](const FKPCollectedItem& Entry) {
            return Entry.bOneShot && Entry.Path.Equals(Key, ESearchCase::IgnoreCase);
        }))
    {
        return TEXT("someone else took it first");
    }
    const double Reach = double(Collection->GetScaledSphereRadius()) + ClaimReachAllowanceCm;
    if (FVector::DistSquared(Collection->GetComponentLocation(), Item->GetActorLocation()) > Reach * Reach)
    {
        return TEXT("it's out of your truck's reach");
    }
    const EWasteType Type = Item->WasteType;
    if (!Collection->IsWasteTypeAllowed(Type) || Collection->IsWasteTypeFull(Type))
    {
        return TEXT("your truck has no room for it");
    }
    float Fraction = 1.f;
    if (bPartial)
    {
        const float Room = Collection->GetRemainingCapacityKg(Type);
        if (Item->WeightKg > Room && Item->WeightKg > 0.0001f)
        {
            Fraction = Room / Item->WeightKg;
            if (Fraction < 0.001f)
            {
                return TEXT("your truck has no room for it");
            }
        }
    }
    OutType = Type;
    OutKg = Item->WeightKg * Fraction;
    OutValue = Item->SellValue * Fraction;
    FWasteCargoLoad& Load = Collection->FindOrAddCargoLoad(Type);
    Load.WeightKg += OutKg;
    Load.SellValue += OutValue;
    Collection->TotalCargoWeightKg += OutKg;
    Collection->TotalCargoSellValue += OutValue;
    Collection->OnSorvoAmountChanged.Broadcast(Type, Load.WeightKg);

    if (AKPGameStateCoop* Shared = World->GetGameState<AKPGameStateCoop>())
    {
        Shared->RecordCollectedItem(Key, GetCoopPlayerId(Controller), Fraction, !bPartial);
    }
    Item->OnCollectedBy(Van);
    if (bPartial)
    {
        Item->ApplyPartialCollection(Fraction);
    }
    else
    {
        Item->Collect();
    }
    return FString();
}

bool AKPGameModeCoop::HandleClaimCollection(APlayerController* Controller, const FString& ItemKey, bool, bool,
                                            uint8 WasteType, float WeightKg, float SellValue, float, const FVector_NetQuantize&)
{
    if (!AdmitRequest(Controller))
    {
        return false;
    }
    float Kg = 0.f, Value = 0.f;
    EWasteType Type = EWasteType::MixedWaste;
    const FString Refusal = ApplyClaim(Controller, ItemKey, Kg, Value, Type);
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    if (!Refusal.IsEmpty())
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("collection claim of %s refused (%s)"), *ItemKey, *Refusal));
        // The answer names what the client loaded, so that it takes that back out.
        if (Link) Link->ClientCollectionResult(ItemKey, false, WasteType, WeightKg, SellValue, Refusal);
        return false;
    }
    if (Link) Link->ClientCollectionResult(ItemKey, true, static_cast<uint8>(Type), Kg, Value, FString());
    return true;
}

void AKPGameModeCoop::HandleClaimIncome(APlayerController* Controller, int64 ClaimId, int64 Units, uint8 Category,
                                        const FString&)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    if (!(KPCoop::IsDeliveryIncome(Category) || Category == static_cast<uint8>(ECompanyTransactionCategory::Bonus)) ||
        Units <= 0)
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("income claim refused (category %d, units %lld)"),
                                                   static_cast<int32>(Category), static_cast<long long>(Units)));
        return;
    }
    NoteUntakenRequest(TEXT("income claim"));
}

void AKPGameModeCoop::HandleDecidePurchase(APlayerController* Controller, int32, bool)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    NoteUntakenRequest(TEXT("purchase decision"));
}

void AKPGameModeCoop::HandleHostCommand(APlayerController* Controller, EKPHostCommand, const FString&, int32)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    NoteUntakenRequest(TEXT("host command"));
}

void AKPGameModeCoop::HandlePlacePing(APlayerController* Controller, const FVector_NetQuantize& Location)
{
    // A place that is not a number, or farther than 5 x 10^7 cm from the world's origin, is ignored.
    const bool bFinite = std::isfinite(Location.X) && std::isfinite(Location.Y) && std::isfinite(Location.Z);
    if (!AdmitRequest(Controller) || !bFinite || Location.SizeSquared() > 2.5e15)
    {
        return;
    }
    NoteUntakenRequest(TEXT("map ping"));
}

void AKPGameModeCoop::HandleReportPlayer(APlayerController* Controller, const FString&, const FString&)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    NoteUntakenRequest(TEXT("player report"));
}

void AKPGameModeCoop::HandleReportStatus(APlayerController* Controller, EKPTruckStatus, const TArray<FKPCargoLoad>&, bool)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    NoteUntakenRequest(TEXT("truck status"));
}

void AKPGameModeCoop::HandleRunningCost(APlayerController* Controller, int64 SpendId, int64 Units, uint8 Category,
                                        const FString&)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    const int64 Cap = KPCoop::CreditsToUnits(GetDefault<UKPCoopSettings>()->MaxRunningCostCredits);
    if (Units <= 0 || Units > Cap || !KPCoop::IsPoolRunningCost(Category) || SpendId < 1)
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("running cost refused (units %lld, category %d, id %lld)"),
                                                   static_cast<long long>(Units), static_cast<int32>(Category),
                                                   static_cast<long long>(SpendId)));
        return;
    }
    NoteUntakenRequest(TEXT("running cost"));
}

void AKPGameModeCoop::HandleSendChat(APlayerController* Controller, const FString&)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    NoteUntakenRequest(TEXT("chat"));
}

void AKPGameModeCoop::NoteSuspicious(const AController* Controller, const FString& Reason)
{
    if (!Controller)
    {
        return;
    }
    const FString Key = GetCoopPlayerId(Controller);
    const int32 Count = ++SuspicionCountByPlayer.FindOrAdd(Key);
    UE_LOG(LogKelpmoor, Warning, TEXT("Suspicious request from %s (%d so far): %s"), *Key, Count, *Reason);
}

int32 AKPGameModeCoop::GetSuspicionCount(const AController* Controller) const
{
    const int32* Count = Controller ? SuspicionCountByPlayer.Find(GetCoopPlayerId(Controller)) : nullptr;
    return Count ? *Count : 0;
}

void AKPGameModeCoop::HandleRequestRespawn(APlayerController* Controller)
{
    UWorld* World = GetWorld();
    if (!AdmitRequest(Controller))
    {
        return;
    }
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Controller->GetPawn());
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    if (!Van || !Link)
    {
        return;
    }
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    const double Now = World->GetTimeSeconds();
    const double Cooldown = Settings->RespawnCooldownSeconds;
    const double Elapsed = Now - Link->LastRespawnTime;
    if (Elapsed < Cooldown)
    {
        const int32 Remaining = FMath::CeilToInt(static_cast<float>(Cooldown - Elapsed));
        Link->ClientSystemMessage(FString::Printf(TEXT("Respawn ready in %d s."), Remaining));
        return;
    }
    Link->LastRespawnTime = Now;

    // The fee comes from the crew pool; an empty pool does not stop the respawn.
    if (const int64 Charged = TakeFromPool(KPCoop::CreditsToUnits(Settings->RespawnCostCredits)))
    {
        AddLedgerEntry(KPPlayerNameOf(Controller), TEXT("Respawn"), -Charged, /*bMerge=*/false);
        SyncReplicatedState();
    }

    AActor* Start = FindPlayerStart(Controller);
    const FVector Location = Start ? Start->GetActorLocation() : Van->GetActorLocation();
    const FRotator Rotation = Start ? FRotator(0.0, Start->GetActorRotation().Yaw, 0.0) : Van->GetActorRotation();
    if (Van->CoopSync)
    {
        Van->CoopSync->ServerTeleport(Location, Rotation);
    }
    else
    {
        Van->SetActorLocationAndRotation(Location, Rotation, false, nullptr, ETeleportType::TeleportPhysics);
    }
}

void AKPGameModeCoop::HandleRequestUpgrade(APlayerController* Controller, uint8 Category, int32 TierIndex)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    if (!KPCoop::CheckCrewActionSender(Controller, TEXT("upgrade")))
    {
        return;
    }
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Controller->GetPawn());
    UTruckUpgradeComponent* Upgrades = Van ? Van->GetUpgradeComponent() : nullptr;
    const bool bKnown = StaticEnum<EUpgradeCategory>()->IsValidEnumValue(Category);
    const EUpgradeCategory Which = static_cast<EUpgradeCategory>(Category);
    const FTruckUpgradeCategoryDefinition* Definition =
        bKnown ? GetDefault<UTruckUpgradeSettings>()->FindCategory(Which) : nullptr;
    FString Reason;
    if (!Upgrades || !Definition)
    {
        Reason = TEXT("That upgrade can't be fitted to your truck.");
    }
    else if (TierIndex != Upgrades->GetCurrentTierIndex(Which) + 1 || !Definition->Tiers.IsValidIndex(TierIndex))
    {
        Reason = TEXT("Already bought (or out of order).");
    }
    else if (Upgrades->CanPurchaseNextUpgrade(Which, Reason))
    {
        const FTruckUpgradeTierDefinition& Tier = Definition->Tiers[TierIndex];
        const int64 Price = KPCoop::CreditsToUnits(Tier.Cost);
        if (!Session || Session->PoolUnits < Price)
        {
            Reason = FString::Printf(TEXT("Not enough in the crew pool (needs %s)."), *KPCoop::FormatUnits(Price));
        }
        else
        {
            TakeFromPool(Price);
            Upgrades->ApplyPeerTier(Which, TierIndex);
            AddLedgerEntry(KPPlayerNameOf(Controller), FString::Printf(TEXT("Upgrade: %s"), *Tier.TierName), -Price,
                           /*bMerge=*/false);
            SyncReplicatedState();
            Link->ClientPurchaseResult(Category, TierIndex, true, FString());
            return;
        }
    }
    NoteSuspicious(Controller, FString::Printf(TEXT("upgrade request refused (%s)"), *Reason));
    Link->ClientPurchaseResult(Category, TierIndex, false, Reason);
}
