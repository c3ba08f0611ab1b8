#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/CommandLine.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Parse.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Core/Ticker.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameMapsSettings.h"
#include "Engine/Framework/LevelFileLoader.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/UI/SorvoFrontEndSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#include <cmath>

#include <cctype>

KP_IMPLEMENT_CLASS(UKPCoopClientSubsystem)

UKPCoopClientSubsystem* UKPCoopClientSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UKPCoopClientSubsystem>() : nullptr;
}

UKPCoopClientSubsystem* UKPCoopClientSubsystem::GetIfInSession(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (!World || !KPCoop::IsCoopWorld(World))
    {
        return nullptr;
    }
    return Get(WorldContext);
}

void UKPCoopClientSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    FString Id;
    if (!FParse::Value(FCommandLine::Get(), TEXT("KPPlayerId="), Id) || Id.TrimStartAndEnd().IsEmpty())
    {
        FConfigCache::Get().GetString(TEXT("KPCoop"), TEXT("PlayerId"), Id, GGameUserSettingsIni);
    }
    if (Id.TrimStartAndEnd().IsEmpty())
    {
        // A new id is kept for good at once: the host knows a returning player by it.
        Id = FGuid::NewGuid().ToString(EGuidFormats::DigitsLower);
        FConfigCache::Get().SetString(TEXT("KPCoop"), TEXT("PlayerId"), Id, GGameUserSettingsIni);
        if (!FConfigCache::Get().Flush(GGameUserSettingsIni))
        {
            UE_LOG(LogKelpmoor, Warning, TEXT("Could not write the new co-op player id to the user settings."));
        }
    }
    PlayerId = KPCoop::SanitizeId(Id);
    ChatHistoryLimit = FKPChatHistoryEntry::GetHistoryLimit(GetDefault<UKPCoopSettings>()->ChatHistoryLines);
    const FString CommandLine = FCommandLine::Get();
    bInCoopSession = CommandLine.Contains(TEXT("KPGameModeCoop")) || FParse::Param(FCommandLine::Get(), TEXT("KPCoopSession"));
    TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("KPCoopClient"), 0.f,
                                                        [this](float DeltaSeconds) { return Tick(DeltaSeconds); });
}

void UKPCoopClientSubsystem::Deinitialize()
{
    FTSTicker::RemoveTicker(TickerHandle);
    TickerHandle.Reset();
    Super::Deinitialize();
}

FString UKPCoopClientSubsystem::MakeItemKey(const AActor* Item)
{
    const UWorld* World = Item ? Item->GetWorld() : nullptr;
    if (!World)
    {
        return FString();
    }
    const ULevel* Level = Item->GetLevel();
    const FString Package = Level && !Level->IsPersistentLevel() ? Level->GetName() : World->GetPackageName();
    return UWorld::RemovePIEPrefix(Package) + TEXT(":") + Item->GetName();
}

bool UKPCoopClientSubsystem::IsOwnPlayerId(const FString& Id) const
{
    if (Id.Equals(PlayerId, ESearchCase::IgnoreCase))
    {
        return true;
    }
    const UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    const APlayerController* Local = World ? World->GetFirstPlayerController() : nullptr;
    if (!Local || !Local->IsLocalController())
    {
        return false;
    }
    return !Id.IsEmpty() && Id.Equals(AKPGameModeCoop::GetCoopPlayerId(Local), ESearchCase::IgnoreCase);
}

bool UKPCoopClientSubsystem::IsWorldInSession() const
{
    const UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    return KPCoop::IsCoopWorld(World);
}

bool UKPCoopClientSubsystem::Tick(float DeltaSeconds)
{
    const bool bInSession = IsWorldInSession();
    if (bInSession != bSessionActive)
    {
        SetSessionActive(bInSession);
    }
    if (!bSessionActive)
    {
        return true;
    }
    MoneyClaimTimer += DeltaSeconds;
    if (MoneyClaimTimer >= MoneyClaimSeconds)
    {
        MoneyClaimTimer = 0.0;
        FlushMoneyClaims();
    }
    if (bRestorePending)
    {
        ApplyRestoredSession();
    }
    return true;
}

void UKPCoopClientSubsystem::SetCrewGameState(AKPGameStateCoop* State)
{
    CrewGameState = State;
    bInCoopSession = true;
}

void UKPCoopClientSubsystem::SetSessionActive(bool bActive)
{
    bSessionActive = bActive;
    USorvoEconomySubsystem* Economy = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    if (!Economy)
    {
        return;
    }
    if (bActive)
    {
        bInCoopSession = true;
        // A dropped connection lands where leaving the session does.
        UGameMapsSettings::SetGameDefaultMap(GetReturnMap());
        const AKPGameStateCoop* State = CrewGameState.Get();
        Economy->SetCoopPoolMode(true, State ? static_cast<float>(State->PoolUnits * 0.01) : 0.f,
                                 [this](float Amount, ECompanyTransactionCategory Category, const FString& Description) {
                                     return HandlePoolMoneyChange(Amount, Category, Description);
                                 });
    }
    else
    {
        Economy->SetCoopPoolMode(false, 0.f, {});
        PendingIncomeUnits.Reset();
        PendingIncomeLabels.Reset();
        PendingRunningCostUnits.Reset();
        PendingRunningCostLabels.Reset();
        CrewGameState.Reset();
        AfkWarningDeadline = 0.f;
        SessionEndDeadline = 0.f;
        bRestorePending = false;
    }
    OnSessionStateChanged.Broadcast();
}

FString UKPCoopClientSubsystem::GetReturnMap()
{
    static const TCHAR* const MenuMap = TEXT("/Game/Levels/L_MainMenu");
    if (FLevelFileLoader::DoesLevelFileExist(MenuMap))
    {
        return MenuMap;
    }
    const USorvoFrontEndSettings* FrontEnd = GetDefault<USorvoFrontEndSettings>();
    const FString First = FrontEnd ? FrontEnd->FirstGameplayLevelName.ToString() : FString(TEXT("L_World"));
    return First.StartsWith(TEXT("/")) ? First : TEXT("/Game/Levels/") + First;
}

void UKPCoopClientSubsystem::HandlePoolUnitsChanged(int64 PoolUnits, int64 DeltaUnits)
{
    if (USorvoEconomySubsystem* Economy =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
    {
        Economy->SetCoopPoolFunds(static_cast<float>(PoolUnits * 0.01), static_cast<float>(DeltaUnits * 0.01));
    }
    OnSessionStateChanged.Broadcast();
}

int64 UKPCoopClientSubsystem::GetPendingRunningCostTotal() const
{
    int64 Total = 0;
    for (const auto& Pair : PendingRunningCostUnits)
    {
        Total += Pair.Value;
    }
    return Total;
}

float UKPCoopClientSubsystem::HandlePoolMoneyChange(float Amount, ECompanyTransactionCategory Category,
                                                    const FString& Description)
{
    if (!std::isfinite(Amount) || std::fabs(Amount) <= 1e-8f)
    {
        return 0.f;
    }
    using ECategory = ECompanyTransactionCategory;
    const uint8 Key = static_cast<uint8>(Category);
    if (Amount > 0.f)
    {
        const double Now = FPlatformTime::Seconds();
        const bool bDelivery = KPCoop::IsDeliveryIncome(Key);
        if (bDelivery)
        {
            LastDeliveryIncomeTime = Now;
        }
        if (!bDelivery && !(Category == ECategory::Bonus && Now - LastDeliveryIncomeTime <= BonusClaimWindowSeconds))
        {
            ++UnclaimedIncomeChanges;
            return 0.f;
        }
        const double Value = static_cast<double>(Amount) * 100.0 + IncomeCarry;
        const double Units = std::floor(Value);
        IncomeCarry = Value - Units;
        if (Units > 0.0)
        {
            PendingIncomeUnits.FindOrAdd(Key) += static_cast<int64>(Units);
            PendingIncomeLabels.Add(Key, Description);
        }
        // The pool itself moves only when the host takes the claim.
        return Amount;
    }
    if (!KPCoop::IsPoolRunningCost(Key))
    {
        return 0.f;
    }
    const int64 Requested = KPCoop::CreditsToUnits(-static_cast<double>(Amount));
    const AKPGameStateCoop* State = CrewGameState.Get();
    const int64 Available = FMath::Max<int64>(0, (State ? State->PoolUnits : 0) - GetPendingRunningCostTotal());
    int64 Applied = FMath::Min(Requested, Available);
    if (Applied < 1)
    {
        Applied = 0;
    }
    if (Requested > 0)
    {
        // Each spending category waits on its own, so that each reaches the host as its own charge.
        PendingRunningCostUnits.FindOrAdd(Key) += Requested;
        PendingRunningCostLabels.Add(Key, Description);
    }
    return static_cast<float>(-static_cast<double>(Applied) / 100.0);
}

void UKPCoopClientSubsystem::FlushMoneyClaims()
{
    const UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    APlayerController* Local = World ? World->GetFirstPlayerController() : nullptr;
    UKPCoopControllerComponent* Link =
        Local && Local->IsLocalController() ? Local->FindComponentByClass<UKPCoopControllerComponent>() : nullptr;
    if (!Link)
    {
        return; // the amounts wait
    }
    for (const auto& [Key, Units] : PendingIncomeUnits)
    {
        if (Units <= 0) continue;
        const FString* Label = PendingIncomeLabels.Find(Key);
        ++IncomeClaimsSent;
        LastClaimId = NextClaimId;
        Link->ServerClaimIncome(NextClaimId++, Units, Key, Label ? *Label : FString());
    }
    for (const auto& [Key, Units] : PendingRunningCostUnits)
    {
        if (Units <= 0) continue;
        const FString* Label = PendingRunningCostLabels.Find(Key);
        ++RunningCostsSent;
        Link->ServerRunningCost(NextSpendId++, Units, Key, Label ? *Label : FString());
    }
    PendingIncomeUnits.Reset();
    PendingIncomeLabels.Reset();
    PendingRunningCostUnits.Reset();
    PendingRunningCostLabels.Reset();
}

void UKPCoopClientSubsystem::StoreRestoredSession(const FString& InPlayerId, const FString& Token,
                                                  const TArray<uint8>& UpgradeCategories, const TArray<int32>& UpgradeTiers,
                                                  const TArray<FKPCargoLoad>& Cargo)
{
    RestoredPlayerId = InPlayerId;
    ReconnectToken = Token;
    RestoredUpgradeCategories = UpgradeCategories;
    RestoredUpgradeTiers = UpgradeTiers;
    RestoredCargo = Cargo;
    bRestorePending = true;
    ApplyRestoredSession();
}

void UKPCoopClientSubsystem::ApplyRestoredSession()
{
    ASorvoVanPawn* Van = KPCoop::GetLocalVan(this);
    if (!Van)
    {
        return; // tried again every frame until the truck exists
    }
    bRestorePending = false;
    if (UTruckUpgradeComponent* Upgrades = Van->GetUpgradeComponent())
    {
        const int32 Count = FMath::Min(RestoredUpgradeCategories.Num(), RestoredUpgradeTiers.Num());
        for (int32 Index = 0; Index < Count; ++Index)
        {
            if (!StaticEnum<EUpgradeCategory>()->IsValidEnumValue(RestoredUpgradeCategories[Index])) continue;
            for (int32 Tier = 0; Tier <= RestoredUpgradeTiers[Index]; ++Tier)
            {
                Upgrades->ApplyPeerTier(static_cast<EUpgradeCategory>(RestoredUpgradeCategories[Index]), Tier);
            }
        }
    }
    if (!RestoredCargo.IsEmpty() && Van->CollectionSphere)
    {
        TArray<FWasteCargoLoad> Loads;
        for (const FKPCargoLoad& Load : RestoredCargo)
        {
            if (!StaticEnum<EWasteType>()->IsValidEnumValue(Load.WasteType)) continue;
            Loads.Add(FWasteCargoLoad{static_cast<EWasteType>(Load.WasteType), Load.WeightKg, Load.SellValue, Load.ContaminatedKg});
        }
        Van->CollectionSphere->RestoreCargoLoads(Loads);
    }
    RestoredUpgradeCategories.Reset();
    RestoredUpgradeTiers.Reset();
    RestoredCargo.Reset();
}

void UKPCoopClientSubsystem::AddSystemLine(const FString& Text)
{
    FKPChatLine Line;
    Line.Kind = EKPChatKind::System;
    Line.Text = Text;
    HandleChatLine(Line);
}

void UKPCoopClientSubsystem::ClearChatHistory()
{
    ChatHistory.Reset();
    ChatLinesSinceClear = 0;
    OnChatChanged.Broadcast();
}

void UKPCoopClientSubsystem::SetPendingLeave(EKPJoinError Why, const FString& Message)
{
    PendingLeaveError = Why;
    PendingLeaveMessage = Message;
}

void UKPCoopClientSubsystem::BeginHosting()
{
    if (!bHasHostedOrJoinedSession)
    {
        if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
        {
            Save->SaveGameNow();
        }
    }
    bHasHostedOrJoinedSession = true;
    bCoopActive = true;
}

void UKPCoopClientSubsystem::BeginJoining()
{
    BeginHosting();
}

void UKPCoopClientSubsystem::LeaveSession(bool bFlag, const FString& Message)
{
    bLeaving = true;
    bCoopActive = false;
    bInCoopWorld = false;
    bPendingLeaveFlag = bFlag;
    PendingLeaveMessage = Message;
    bLeaving = false;
}

FString UKPCoopClientSubsystem::TakePendingSessionMessage(bool& bOutFlag)
{
    bOutFlag = bPendingLeaveFlag;
    FString Message = PendingLeaveMessage;
    PendingLeaveMessage.Empty();
    bPendingLeaveFlag = false;
    return Message;
}

void UKPCoopClientSubsystem::PlaySolo()
{
    if (bCoopActive)
    {
        LeaveSession(false, FString());
    }
    bStartedForCoopSession = false;
    const USorvoFrontEndSettings* FrontEnd = GetDefault<USorvoFrontEndSettings>();
    UGameplayStatics::OpenLevel(this, FrontEnd->FirstGameplayLevelName);
}

FString UKPCoopClientSubsystem::FilterBlockedWords(const FString& Text, const TArray<FString>& BlockedWords)
{
    if (BlockedWords.Num() == 0)
    {
        return Text;
    }
    std::string Out = Text.Std();
    size_t Index = 0;
    while (Index < Out.size())
    {
        if (!std::isalnum(static_cast<unsigned char>(Out[Index])))
        {
            ++Index;
            continue;
        }
        size_t End = Index;
        while (End < Out.size() && std::isalnum(static_cast<unsigned char>(Out[End])))
        {
            ++End;
        }
        const FString Word(Out.substr(Index, End - Index).c_str());
        for (const FString& Blocked : BlockedWords)
        {
            if (!Blocked.IsEmpty() && Word.Equals(Blocked, ESearchCase::IgnoreCase))
            {
                for (size_t Char = Index; Char < End; ++Char)
                {
                    Out[Char] = '*';
                }
                break;
            }
        }
        Index = End;
    }
    return FString(Out.c_str());
}

void UKPCoopClientSubsystem::HandleChatLine(const FKPChatLine& Line)
{
    if (Line.Kind != EKPChatKind::System && !Line.SenderId.IsEmpty() && MutedPlayerIds.Contains(Line.SenderId))
    {
        return;
    }
    const FString Shown = FilterBlockedWords(Line.Text, GetDefault<UKPCoopSettings>()->BlockedWords);
    FKPChatHistoryEntry::AppendToHistory(ChatHistory,
                                         FKPChatHistoryEntry::FromLine(Line, Shown, FPlatformTime::Seconds()),
                                         ChatHistoryLimit);
    ++ChatLinesReceived;
    ++ChatLinesSinceClear;
    OnChatChanged.Broadcast();
}

bool UKPCoopClientSubsystem::CanClaimItem(const ACollectibleItem* Item) const
{
    const AKPGameStateCoop* State = CrewGameState.Get();
    if (!State || !Item || Item->SupportsPartialCollection())
    {
        return true;
    }
    const FString Key = MakeItemKey(Item);
    return !State->CollectedItems.Items.ContainsByPredicate([&](const FKPCollectedItem& Entry) {
        return Entry.bOneShot && Entry.Path.Equals(Key, ESearchCase::IgnoreCase) && !IsOwnPlayerId(Entry.CollectorId);
    });
}

void UKPCoopClientSubsystem::NotifyCollected(ACollectibleItem* Item, EWasteType WasteType, float WeightKg,
                                             float SellValue, float Fraction)
{
    UWorld* World = Item ? Item->GetWorld() : nullptr;
    if (!World)
    {
        return;
    }
    if (World->GetNetMode() != NM_Client)
    {
        // The host's own collection is authoritative as it stands: it goes straight into the crew's list.
        if (AKPGameStateCoop* State = World->GetGameState<AKPGameStateCoop>())
        {
            State->RecordCollectedItem(MakeItemKey(Item), PlayerId, Fraction, !Item->SupportsPartialCollection());
        }
        return;
    }
    APlayerController* Local = World->GetFirstPlayerController();
    UKPCoopControllerComponent* Link =
        Local && Local->IsLocalController() ? Local->FindComponentByClass<UKPCoopControllerComponent>() : nullptr;
    if (!Link)
    {
        return;
    }
    ++ClaimsSent;
    const USceneComponent* Root = Item->GetRootComponent();
    Link->ServerClaimCollection(MakeItemKey(Item), Item->IsNameStableForNetworking(), !Item->SupportsPartialCollection(),
                                static_cast<uint8>(WasteType), WeightKg, SellValue, Fraction,
                                FVector_NetQuantize(Root ? Root->GetComponentLocation() : FVector(0.0, 0.0, 0.0)));
}
