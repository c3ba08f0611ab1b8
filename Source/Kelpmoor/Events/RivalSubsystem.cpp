/*
 * Lets rival firms compete for the player's customers and contracts. Once a day AdvanceRivalDay
 * surveys the bins of the loaded world, draws which lost customers return and which neglected ones
 * leave, and hands the lost set to the waste areas. In between, contract board events open and
 * beat bids, and Tick settles the expired ones by the contract clock. ServedDays is the working
 * map of served days; RivalData.Served is its saved form, rebuilt on each save and read back in
 * Initialize. Smaller changes just set bDirty, which Tick writes in batches and Deinitialize
 * writes at the end.
 */
#include "Kelpmoor/Events/RivalSubsystem.h"

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/LevelStreaming.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Events/RivalSettings.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Types/GameRandom.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

#include <cmath>

KP_BEGIN_CLASS(URivalSubsystem)
KP_PROPERTY(RivalData, Plain)
KP_END_CLASS()

const FLinearColor URivalSubsystem::GoodNewsColour(0.55f, 1.f, 0.55f, 1.f);
const FLinearColor URivalSubsystem::LossColour(1.f, 0.55f, 0.4f, 1.f);

namespace {
// The package of the level holding the bin: the world's own map, or the streamed level's; empty without one.
FString RivalBinMapName(const AWasteBin* Bin)
{
    UWorld* World = Bin->GetWorld();
    ULevel* Level = Bin->GetLevel();
    if (!World || !Level) return FString();
    if (Level == World->PersistentLevel) return World->GetPackageName();
    for (ULevelStreaming* Streaming : ULevelStreaming::GetStreamingLevels(World))
        if (Streaming && Streaming->GetLoadedLevel() == Level)
        {
            FString Package = Streaming->GetWorldAssetPackageName();
            int32 Dot = INDEX_NONE;
            // Cuts an object suffix off at the first dot: "/Game/Maps/Harbour.Harbour" becomes
            // "/Game/Maps/Harbour".
            if (Package.FindChar(TEXT('.'), Dot)) Package = Package.Left(Dot);
            return Package;
        }
    // A level that is neither the persistent one nor in the streaming list counts as part of the
    // world's own map.
    return World->GetPackageName();
}

// Totals of one property, summed over its bins; FillSum / BinCount is the average fill. BinCount
// can stay 0 for a surveyed property, so check it before dividing.
struct FRivalSurveyEntry
{
    FName RegionId;
    float FillSum = 0.f;
    int32 BinCount = 0;
};

// Gives null for a missing world or one without a game instance, and the console commands then do
// nothing.
URivalSubsystem* RivalsOfWorld(UWorld* World)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<URivalSubsystem>() : nullptr;
}

void RivalConsoleStatus(const TArray<FString>&, UWorld* World)
{
    if (const URivalSubsystem* Rivals = RivalsOfWorld(World)) Rivals->WriteStatusToLog();
}

void RivalConsoleDay(const TArray<FString>&, UWorld* World)
{
    if (URivalSubsystem* Rivals = RivalsOfWorld(World)) Rivals->RunDayNow();
}

void RivalConsoleWinBackAll(const TArray<FString>&, UWorld* World)
{
    if (URivalSubsystem* Rivals = RivalsOfWorld(World)) Rivals->WinBackAll();
}

// The commands exist once however many game instances run; the last one to end removes them.
int32 GRivalConsoleUsers = 0;
TArray<IConsoleObject*> GRivalConsoleObjects;
} // namespace

URivalSubsystem* URivalSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = WorldContext ? UGameplayStatics::GetGameInstance(WorldContext) : nullptr;
    return Instance ? Instance->GetSubsystem<URivalSubsystem>() : nullptr;
}

// ---- life ----

void URivalSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // The save and the contract board have to be up first: the state is read from the one and the
    // events of the other are bound below.
    USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>();
    UFactoryContractSubsystem* Board = Collection.InitializeDependency<UFactoryContractSubsystem>();
    if (const USorvoSaveGame* Object = Save ? Save->LoadSaveGameObject() : nullptr)
        RivalData = Object->RivalData;
    ServedDays.Reset();
    // Without a save object both the state and this map start empty. Should a property be listed
    // twice, the later entry wins.
    for (const FRivalServed& Served : RivalData.Served)
        ServedDays.Add(Served.PropertyId, Served.Day);
    // Customers of firms no longer in the settings come back to the player.
    const URivalSettings* Settings = GetDefault<URivalSettings>();
    // With no settings at all, every lost customer comes back.
    RivalData.Lost.RemoveAll([Settings](const FRivalLostCustomer& Lost) { return !Settings || !Settings->FindRival(Lost.RivalId); });
    if (Board)
    {
        Board->OnContractGenerated.AddUniqueDynamic(this, &URivalSubsystem::HandleContractGenerated);
        Board->OnContractAccepted.AddUniqueDynamic(this, &URivalSubsystem::HandleContractAccepted);
    }
    RegisterConsoleCommands();
    // Set last, because IsTickable and Tick both wait for it and must not see a half-loaded state.
    bInitialised = true;
}

void URivalSubsystem::Deinitialize()
{
    // Up to 30 seconds of changes may still be waiting for Tick's batched save, so they are
    // written here, before the subsystem goes down.
    if (bDirty) SaveRivals();
    if (UFactoryContractSubsystem* Board = GetGameInstance() ? GetGameInstance()->GetSubsystem<UFactoryContractSubsystem>() : nullptr)
    {
        Board->OnContractGenerated.RemoveDynamic(this, &URivalSubsystem::HandleContractGenerated);
        Board->OnContractAccepted.RemoveDynamic(this, &URivalSubsystem::HandleContractAccepted);
    }
    UnregisterConsoleCommands();
    bInitialised = false;
    Super::Deinitialize();
}

void URivalSubsystem::RegisterConsoleCommands()
{
    // Only the step from 0 to 1 registers. A second game instance raises the count to 2 and just
    // copies the list below.
    if (GRivalConsoleUsers++ == 0)
    {
        IConsoleManager& Console = IConsoleManager::Get();
        const auto Add = [&Console](const TCHAR* Name, const TCHAR* Help, void (*Body)(const TArray<FString>&, UWorld*)) {
            // A name that is already registered is left alone and not added to the list, so
            // UnregisterConsoleCommands removes only commands created here.
            if (Console.FindConsoleObject(Name)) return;
            if (IConsoleCommand* Command = Console.RegisterConsoleCommand(Name, Help, FConsoleCommandWithWorldAndArgsDelegate::CreateStatic(Body)))
                GRivalConsoleObjects.Add(Command);
        };
        Add(TEXT("Rivals.Status"), TEXT("Rivals: customers taken, bids, records."), &RivalConsoleStatus);
        Add(TEXT("Rivals.Day"), TEXT("Runs the rivals' day-start pass now (as if the day had turned)."), &RivalConsoleDay);
        Add(TEXT("Rivals.WinBackAll"), TEXT("Gives back every customer the rivals hold."), &RivalConsoleWinBackAll);
    }
    ConsoleCommands = GRivalConsoleObjects;
}

void URivalSubsystem::UnregisterConsoleCommands()
{
    ConsoleCommands.Empty();
    // With two users the first call takes the count from 2 to 1 and stops; the second reaches 0
    // and removes the commands. The first test keeps an unmatched call from driving the count
    // below zero.
    if (GRivalConsoleUsers <= 0 || --GRivalConsoleUsers > 0) return;
    for (IConsoleObject* Command : GRivalConsoleObjects)
        IConsoleManager::Get().UnregisterConsoleObject(Command);
    GRivalConsoleObjects.Empty();
}

// ---- helpers ----

float URivalSubsystem::Draw() const
{
    // Each chance in this class is rolled through here, so setting RandomUnit makes a whole day
    // pass repeatable.
    return RandomUnit ? RandomUnit() : FGameRandom::Unit();
}

void URivalSubsystem::SendMessage(const FString& Message, const FLinearColor& Colour)
{
    UE_LOG(LogKelpmoor, Log, TEXT("Rivals: %s"), *Message);
    OnRivalMessage.Broadcast(Message, Colour);
}

int32 URivalSubsystem::GetCurrentDay() const
{
    UGameInstance* Instance = GetGameInstance();
    const ADayNightCycleManager* Clock = Instance ? FindDayNightCycleManager(Instance->GetWorld()) : nullptr;
    return Clock ? Clock->GetDayNumber() : FMath::Max(RivalData.LastDay, 1);
}

// The reference points into the Records array, and adding another record can move that array. Use
// it at once, as the callers do, and do not keep it across a second call.
FRivalRecord& URivalSubsystem::FindOrAddRecord(FName RivalId)
{
    if (FRivalRecord* Found = RivalData.Records.FindByPredicate([RivalId](const FRivalRecord& R) { return R.RivalId == RivalId; }))
        return *Found;
    FRivalRecord& Added = RivalData.Records.AddDefaulted_GetRef();
    Added.RivalId = RivalId;
    return Added;
}

const FRivalRecord* URivalSubsystem::FindRecord(FName RivalId) const
{
    return RivalData.Records.FindByPredicate([RivalId](const FRivalRecord& R) { return R.RivalId == RivalId; });
}

// The pointer is into the Bids array and holds only until a bid is added or removed.
const FRivalBid* URivalSubsystem::FindBid(int32 ContractId) const
{
    return RivalData.Bids.FindByPredicate([ContractId](const FRivalBid& B) { return B.ContractId == ContractId; });
}

int32 URivalSubsystem::CountLostCustomers(FName RivalId, FName RegionId) const
{
    int32 Count = 0;
    for (const FRivalLostCustomer& Lost : RivalData.Lost)
        if ((RivalId.IsNone() || Lost.RivalId == RivalId) && (RegionId.IsNone() || Lost.RegionId == RegionId)) ++Count;
    return Count;
}

float URivalSubsystem::GetBidTimeRemaining(const FRivalBid& Bid) const
{
    const UFactoryContractSubsystem* Board = GetGameInstance() ? GetGameInstance()->GetSubsystem<UFactoryContractSubsystem>() : nullptr;
    return Board ? FMath::Max(Bid.Deadline - Board->GetContractClockSeconds(), 0.f) : 0.f;
}

FString URivalSubsystem::GetRegionDisplayName(FName RegionId) const
{
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    const FRegionDefinition* Region = Regions ? Regions->FindRegion(RegionId) : nullptr;
    return Region ? Region->DisplayName.ToString() : RegionId.ToString();
}

void URivalSubsystem::SyncLostProperties()
{
    UGameInstance* Instance = GetGameInstance();
    UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    UWasteAreaSubsystem* Areas = World ? World->GetSubsystem<UWasteAreaSubsystem>() : nullptr;
    // Returns before anything is noted as synced, so Tick tries again each frame until the world
    // has its waste areas.
    if (!Areas) return;
    // Cheap enough for every frame: the set is rebuilt only for a new world or a changed number of
    // lost customers. The number alone misses a swap, so code that replaces entries must first set
    // SyncedLostCount to -1.
    if (SyncedWorld.Get() == World && SyncedLostCount == RivalData.Lost.Num()) return;
    TSet<FName> Properties;
    for (const FRivalLostCustomer& Lost : RivalData.Lost)
        Properties.Add(Lost.PropertyId);
    Areas->SetRivalProperties(Properties);
    SyncedWorld = World;
    SyncedLostCount = RivalData.Lost.Num();
}

void URivalSubsystem::SaveRivals()
{
    // The saved list is rebuilt from the map each time, so edits made directly to RivalData.Served
    // are lost here.
    RivalData.Served.Reset();
    for (const TPair<FName, int32>& Entry : ServedDays)
    {
        FRivalServed& Served = RivalData.Served.AddDefaulted_GetRef();
        Served.PropertyId = Entry.Key;
        Served.Day = Entry.Value;
    }
    if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        // The lambda holds its own copy of the state and does not depend on this object or on
        // later changes to it.
        const FRivalSaveData Data = RivalData;
        Save->ModifySave(TEXT("rivals"), [Data](USorvoSaveGame* Object) { Object->RivalData = Data; });
    }
    bDirty = false;
    SaveTimer = 0.f;
}

// ---- the daily customer pass ----

void URivalSubsystem::AdvanceRivalDay(int32 Day)
{
    const URivalSettings* Settings = GetDefault<URivalSettings>();
    // A day runs at most once: with LastDay at 5, calls for day 5 or earlier return here. While
    // rivals are switched off LastDay stands still.
    if (!Settings || !Settings->bRivalsEnabled || RivalData.LastDay >= Day) return;
    RivalData.LastDay = Day;
    UGameInstance* Instance = GetGameInstance();
    UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    if (!World) return;

    // Survey of the loaded world's bins, by property, in the order first met.
    TMap<FName, FRivalSurveyEntry> Survey;
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    for (TActorIterator<AWasteBin> It(World); It; ++It)
    {
        AWasteBin* Bin = *It;
        // Bins without a property and overflow bins say nothing about how a customer is served, so
        // they stay out of the survey.
        if (!Bin || Bin->IsActorBeingDestroyed() || Bin->PropertyKind == EBinPropertyKind::None || Bin->PropertyId.IsNone() ||
            Bin->bIsOverflowBin)
            continue;
        FRivalSurveyEntry& Entry = Survey.FindOrAdd(Bin->PropertyId);
        // The first bin that yields a region settles it for the whole property, which spares the
        // level search for the others. A property whose map belongs to no region keeps None.
        if (Entry.RegionId.IsNone() && Regions)
        {
            const FString Map = RivalBinMapName(Bin);
            const FRegionDefinition* Region = Map.IsEmpty() ? nullptr : Regions->FindRegionForMap(Map);
            if (Region) Entry.RegionId = Region->RegionId;
        }
        // Tested only after the entry exists: a property with all its bins put away still counts
        // towards its region's total and can still be won back, but with BinCount 0 it cannot be
        // neglected.
        if (Bin->bPutAway) continue;
        // Each bin adds 0 to 1: 30 kg in a 20 kg bin counts as 1, not 1.5, so one overfull bin
        // cannot outweigh the rest. A bin without capacity counts as empty and avoids a division
        // by zero.
        Entry.FillSum += Bin->MaxCapacityKg > 0.0001f ? FMath::Clamp(Bin->CurrentFillKg / Bin->MaxCapacityKg, 0.f, 1.f) : 0.f;
        Entry.BinCount += 1;
    }
    TMap<FName, int32> PropertiesInRegion;
    for (const TPair<FName, FRivalSurveyEntry>& Entry : Survey)
        PropertiesInRegion.FindOrAdd(Entry.Value.RegionId) += 1;

    const UPlayerProgressionSubsystem* Progression = Instance->GetSubsystem<UPlayerProgressionSubsystem>();
    const float Reputation = Progression ? Progression->GetReputation() : 0.f;
    // WinBackPerReputation is in percentage points per point of reputation. With a base chance of
    // 0.1, a value of 0.5 and reputation 40 this gives 0.1 + 40 * 0.5 * 0.01 = 0.3. The cap of 0.9
    // keeps a return from ever being certain.
    const float WinBack = FMath::Clamp(Settings->WinBackChance + Reputation * Settings->WinBackPerReputation * 0.01f, 0.f, 0.9f);

    // Win-backs first, so a customer that came back starts its neglect count from zero today.
    TMap<FName, int32> BackToday;
    // Runs backwards so that RemoveAt does not shift entries still to be visited. The latest
    // losses therefore roll first and have first call on the region's daily limit.
    for (int32 Index = RivalData.Lost.Num() - 1; Index >= 0; --Index)
    {
        // A copy, since the entry is removed before its region and firm are used.
        const FRivalLostCustomer Lost = RivalData.Lost[Index];
        // Customers whose property is not in the loaded world stay with the rival and get no roll.
        if (!Survey.Contains(Lost.PropertyId)) continue;
        // Checked before the roll, so a region that has reached its limit uses up no random draws.
        if (BackToday.FindRef(Lost.RegionId) >= Settings->MaxWinBackPerDay) continue;
        if (Draw() > WinBack) continue;
        RivalData.Lost.RemoveAt(Index);
        BackToday.FindOrAdd(Lost.RegionId) += 1;
        FindOrAddRecord(Lost.RivalId).CustomersWonBack += 1;
    }
    for (const TPair<FName, int32>& Back : BackToday)
    {
        const FRivalDef* Rival = Settings->FindRivalForRegion(Back.Key);
        SendMessage(FString::Printf(TEXT("%d customer%s in %s came back from %s. Their bins are out for you again."), Back.Value,
                                    Back.Value == 1 ? TEXT("") : TEXT("s"), *GetRegionDisplayName(Back.Key),
                                    Rival ? *Rival->DisplayName.ToString() : TEXT("the competition")),
                    GoodNewsColour);
    }

    // Neglect and defection.
    TMap<FName, int32> TakenToday;
    // Built afresh from today's neglected properties, which makes the count one of days in a row.
    // Neglect on days 1 and 2 but not on day 3 starts again at 1 on day 4.
    TArray<FRivalNeglect> NewNeglect;
    for (const TPair<FName, FRivalSurveyEntry>& Pair : Survey)
    {
        const FName PropertyId = Pair.Key;
        const FRivalSurveyEntry& Entry = Pair.Value;
        if (RivalData.Lost.ContainsByPredicate([PropertyId](const FRivalLostCustomer& L) { return L.PropertyId == PropertyId; }))
            continue;
        const int32* Served = ServedDays.Find(PropertyId);
        // Only a customer served lately, but not today, can be neglected; one with no served day
        // does not count. On day 10 with a window of 7, a last service on days 3 to 9 qualifies,
        // day 2 is too old and day 10 too recent. The bin count comes first to guard the division.
        const bool bNeglected = Entry.BinCount > 0 && Served && Day - *Served <= Settings->ServedWindowDays && *Served < Day &&
                                Entry.FillSum / float(Entry.BinCount) >= Settings->NeglectedFill;
        if (!bNeglected) continue;
        const FRivalNeglect* Before = RivalData.Neglect.FindByPredicate([PropertyId](const FRivalNeglect& N) { return N.PropertyId == PropertyId; });
        // Today is included, so a property neglected for the first time has 1.
        const int32 Days = (Before ? Before->Days : 0) + 1;
        const FRivalDef* Rival = Settings->FindRivalForRegion(Entry.RegionId);
        // Counted anew for each property, so customers taken earlier in this pass already use up
        // room.
        const int32 HeldInRegion = Entry.RegionId.IsNone() ? RivalData.Lost.Num() : CountLostCustomers(NAME_None, Entry.RegionId);
        // Rounds the allowed share down and asks whether one more loss still fits. Of 12
        // properties with a share of 0.25 a region may lose 3: with 2 held there is room, with 3
        // there is none. With 3 properties the limit is 0 and none can leave.
        const bool bRoom = int32(std::floor(float(PropertiesInRegion.FindRef(Entry.RegionId)) * Settings->MaxLostShare)) >= HeldInRegion + 1;
        // The roll comes last and is made only when everything else allows a loss. An Aggression
        // of 0.5 gives exactly DefectChance, and 1 doubles it.
        if (Rival && bRoom && TakenToday.FindRef(Entry.RegionId) < Settings->MaxTakenPerDay && Days >= Settings->NeglectDaysToDefect &&
            Draw() < 2.f * Settings->DefectChance * Rival->Aggression)
        {
            FRivalLostCustomer& Lost = RivalData.Lost.AddDefaulted_GetRef();
            Lost.PropertyId = PropertyId;
            Lost.RivalId = Rival->RivalId;
            Lost.RegionId = Entry.RegionId;
            FindOrAddRecord(Rival->RivalId).CustomersTaken += 1;
            TakenToday.FindOrAdd(Entry.RegionId) += 1;
            // Skips the neglect entry below, so a customer who later returns has no old days
            // against it.
            continue;
        }
        // A neglected property that stays keeps its count and can roll again on the next neglected
        // day.
        FRivalNeglect& Neglect = NewNeglect.AddDefaulted_GetRef();
        Neglect.PropertyId = PropertyId;
        Neglect.Days = Days;
    }
    RivalData.Neglect = NewNeglect;
    for (const TPair<FName, int32>& Taken : TakenToday)
    {
        const FRivalDef* Rival = Settings->FindRivalForRegion(Taken.Key);
        SendMessage(FString::Printf(TEXT("%s signed up %d of your customers in %s -- their bins were left full for days. Keep the "
                                         "streets clean to win them back."),
                                    Rival ? *Rival->DisplayName.ToString() : TEXT("A rival"), Taken.Value, *GetRegionDisplayName(Taken.Key)),
                    LossColour);
    }

    // Forces the sync: one customer back and one lost leaves the number the same although the set
    // has changed.
    SyncedLostCount = -1;
    SyncLostProperties();
    bDirty = true;
    SaveRivals();
}

// ---- contracts ----

void URivalSubsystem::HandleContractGenerated(const FFactoryContract& Contract)
{
    const URivalSettings* Settings = GetDefault<URivalSettings>();
    if (!Settings || !Settings->bRivalsEnabled || Contract.bIsCleanupContract || Contract.bIsSpecial || Contract.bIsServiceContract)
        return;
    UGameInstance* Instance = GetGameInstance();
    const URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
    // The bidder is the rival of the region the player is in when the contract is posted.
    const FRivalDef* Rival = Regions ? Settings->FindRivalForRegion(Regions->GetCurrentRegionId()) : nullptr;
    // Scaled like defection: Aggression 0.5 gives exactly BidChance.
    if (!Rival || Draw() > 2.f * Rival->Aggression * Settings->BidChance) return;
    const UFactoryContractSubsystem* Board = Instance->GetSubsystem<UFactoryContractSubsystem>();
    FRivalBid& Bid = RivalData.Bids.AddDefaulted_GetRef();
    Bid.ContractId = Contract.ContractId;
    Bid.RivalId = Rival->RivalId;
    Bid.ContractName = Contract.ContractName;
    // An absolute time on the contract clock, not a countdown: a bid made at 1200 with 300 seconds
    // ends at 1500.
    Bid.Deadline = (Board ? Board->GetContractClockSeconds() : 0.f) + Settings->BidSeconds;
    // The minutes are rounded up, so 90 seconds reads as 2 min.
    SendMessage(FString::Printf(TEXT("%s are bidding for the %s contract. Accept it within %d min or it's theirs."),
                                *Rival->DisplayName.ToString(), *Contract.ContractName, int32(std::ceil(Settings->BidSeconds / 60.f))),
                LossColour);
    bDirty = true;
}

void URivalSubsystem::HandleContractAccepted(const FFactoryContract& Contract)
{
    const int32 Index = RivalData.Bids.IndexOfByPredicate([&Contract](const FRivalBid& B) { return B.ContractId == Contract.ContractId; });
    if (Index == INDEX_NONE) return;
    // Copied because the firm's id is needed after the entry is gone. The beaten bid is credited
    // only here; Tick drops a bid whose contract has left the board without any record.
    const FRivalBid Bid = RivalData.Bids[Index];
    RivalData.Bids.RemoveAt(Index);
    FindOrAddRecord(Bid.RivalId).BidsBeaten += 1;
    const URivalSettings* Settings = GetDefault<URivalSettings>();
    const FRivalDef* Rival = Settings ? Settings->FindRival(Bid.RivalId) : nullptr;
    SendMessage(FString::Printf(TEXT("You beat %s to the %s contract."), Rival ? *Rival->DisplayName.ToString() : *Bid.RivalId.ToString(),
                                *Contract.ContractName),
                GoodNewsColour);
    bDirty = true;
}

// ---- served days ----

void URivalSubsystem::NotifyPropertyServed(FName PropertyId)
{
    if (PropertyId.IsNone()) return;
    const int32 Today = GetCurrentDay();
    int32* Entry = ServedDays.Find(PropertyId);
    // Emptying several bins of one property on the same day changes nothing after the first, so it
    // does not mark the state for saving again.
    if (Entry && *Entry == Today) return;
    ServedDays.Add(PropertyId, Today);
    bDirty = true;
}

// ---- the frame ----

void URivalSubsystem::Tick(float DeltaSeconds)
{
    const URivalSettings* Settings = GetDefault<URivalSettings>();
    if (!bInitialised || !Settings || !Settings->bRivalsEnabled) return;
    // Asked every frame because the world can change under a game instance that lives on.
    SyncLostProperties();

    BidCheckTimer -= DeltaSeconds;
    // Bids are checked about once a second. The timer keeps falling while there are none, so the
    // first bid after a quiet spell is looked at on the next tick.
    if (BidCheckTimer <= 0.f && !RivalData.Bids.IsEmpty())
    {
        BidCheckTimer = 1.f;
        if (UFactoryContractSubsystem* Board = GetGameInstance() ? GetGameInstance()->GetSubsystem<UFactoryContractSubsystem>() : nullptr)
        {
            const float Now = Board->GetContractClockSeconds();
            for (int32 Index = RivalData.Bids.Num() - 1; Index >= 0; --Index)
            {
                const FRivalBid Bid = RivalData.Bids[Index];
                const bool bOnBoard = Board->AvailableContracts.ContainsByPredicate(
                    [&Bid](const FFactoryContract& C) { return C.ContractId == Bid.ContractId; });
                // The contract went some other way, so nobody wins: no message and no record.
                if (!bOnBoard)
                {
                    RivalData.Bids.RemoveAt(Index);
                    bDirty = true;
                    continue;
                }
                // The deadline itself already counts as too late for the player.
                if (Now < Bid.Deadline) continue;
                RivalData.Bids.RemoveAt(Index);
                Board->RemoveAvailableContract(Bid.ContractId);
                FindOrAddRecord(Bid.RivalId).ContractsWon += 1;
                const FRivalDef* Rival = Settings->FindRival(Bid.RivalId);
                SendMessage(FString::Printf(TEXT("%s won the %s contract -- you didn't take it in time."),
                                            Rival ? *Rival->DisplayName.ToString() : *Bid.RivalId.ToString(), *Bid.ContractName),
                            LossColour);
                bDirty = true;
            }
        }
    }

    // Counts from the last save, not from the change: after 40 quiet seconds a change is written
    // on the next tick, while in a busy stretch this path writes at most every 30 seconds.
    SaveTimer += DeltaSeconds;
    if (bDirty && SaveTimer >= 30.f) SaveRivals();
}

// ---- console ----

void URivalSubsystem::WriteStatusToLog() const
{
    const URivalSettings* Settings = GetDefault<URivalSettings>();
    UE_LOG(LogKelpmoor, Log, TEXT("Rivals.Status: %s, last day pass %d, %d customers taken, %d open bids, %d properties served"),
           Settings && Settings->bRivalsEnabled ? TEXT("on") : TEXT("off"), RivalData.LastDay, RivalData.Lost.Num(),
           RivalData.Bids.Num(), ServedDays.Num());
    for (const FRivalLostCustomer& Lost : RivalData.Lost)
        UE_LOG(LogKelpmoor, Log, TEXT("  customer %s in %s: with %s"), *Lost.PropertyId.ToString(), *Lost.RegionId.ToString(),
               *Lost.RivalId.ToString());
    for (const FRivalBid& Bid : RivalData.Bids)
        UE_LOG(LogKelpmoor, Log, TEXT("  bid by %s for contract %d \"%s\": %.0f s left"), *Bid.RivalId.ToString(), Bid.ContractId,
               *Bid.ContractName, GetBidTimeRemaining(Bid));
    for (const FRivalRecord& Record : RivalData.Records)
        UE_LOG(LogKelpmoor, Log, TEXT("  %s: %d customers taken, %d won back, %d contracts won, %d bids beaten"),
               *Record.RivalId.ToString(), Record.CustomersTaken, Record.CustomersWonBack, Record.ContractsWon, Record.BidsBeaten);
}

void URivalSubsystem::RunDayNow()
{
    const int32 Day = GetCurrentDay();
    UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    // A career with nobody served yet: every property counts as served the day before.
    if (ServedDays.IsEmpty() && World)
    {
        for (TActorIterator<AWasteBin> It(World); It; ++It)
            if (!It->PropertyId.IsNone()) ServedDays.Add(It->PropertyId, Day - 1);
    }
    // Sets the last day back so that the pass for tomorrow gets through even if it has already
    // run. On day 5 it runs as day 6 and leaves LastDay at 6, so the real turn to day 6 brings no
    // second pass.
    RivalData.LastDay = Day;
    AdvanceRivalDay(Day + 1);
}

// Only the customers are returned: the firms' records and neglect counts stay as they are, and no
// message is sent.
void URivalSubsystem::WinBackAll()
{
    RivalData.Lost.Reset();
    SyncedLostCount = -1;
    SyncLostProperties();
    bDirty = true;
    SaveRivals();
}
