/*
 * Runs the production chain on one saved record, Data: waste reaches owned sites, is sorted or
 * dismantled into stock, recipes turn stock into goods, and goods are sold, shipped or given to
 * rebuild projects. Tick drives it, counting down jobs, builds and courier runs, completing what
 * is due and then letting a work pass fill idle lines, so finished outputs can feed jobs started
 * in the same frame. Several player actions pair a const check that words the refusal with an
 * action that repeats the check before changing anything. The actions then broadcast
 * OnProductionChanged and either save at once or mark Data dirty for the timed save.
 */
#include "Kelpmoor/Production/ProductionSubsystem.h"

#include <cmath>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/SettingsTable.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/AIHelperSettings.h"
#include "Kelpmoor/Jobs/AIHelperSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Production/ProductBuyer.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Sites/ProductShipmentBay.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Types/AIHelperRecords.h"
#include "Kelpmoor/Types/GameRandom.h"
#include "Kelpmoor/Sites/WasteFacility.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

KP_BEGIN_CLASS(UProductionSubsystem)
KP_PROPERTY(Data, Plain)
KP_END_CLASS()

const FLinearColor UProductionSubsystem::GoldColour(1.0f, 0.82f, 0.3f, 1.0f);
// Message colours go by kind: gold for money and new property, this pale blue for routine progress
// such as orders, sorting and couriers setting off, green for manufactured goods and fully
// supplied rebuilds.
const FLinearColor UProductionSubsystem::PaleBlueColour(0.75f, 0.85f, 1.0f, 1.0f);
const FLinearColor UProductionSubsystem::GreenColour(0.55f, 1.0f, 0.55f, 1.0f);

namespace {
// Hands out the class default object, one shared read-only instance. Definition pointers taken
// from it therefore stay valid while the arrays in Data grow, shrink and move.
const UProductionSettings* ProductionDataSet()
{
    return GetDefault<UProductionSettings>();
}

// The game instance behind a context: a subsystem's own, else the context's world's.
UGameInstance* ProductionInstanceOf(const UObject* WorldContext)
{
    // A subsystem knows its game instance directly, so services can be looked up for it without
    // going through a world.
    if (const UGameInstanceSubsystem* Subsystem = Cast<UGameInstanceSubsystem>(const_cast<UObject*>(WorldContext)))
        return Subsystem->GetGameInstance();
    if (UGameInstance* Instance = Cast<UGameInstance>(const_cast<UObject*>(WorldContext)))
        return Instance;
    return UGameplayStatics::GetGameInstance(WorldContext);
}

// Null when there is no game instance or the service is absent. Callers answer that with a neutral
// value, such as funds of 0, a card factor of 1 or player level 1, instead of failing.
template <typename T> T* ProductionServiceOf(const UObject* WorldContext)
{
    UGameInstance* Instance = ProductionInstanceOf(WorldContext);
    return Instance ? Instance->GetSubsystem<T>() : nullptr;
}

FString ProductionNumberText(float Value)
{
    return FText::AsNumber(Value).ToString();
}

// Rounds for display; the stored amount keeps its fraction. A batch of 1999.6 kg is shown as two
// thousand, grouped by the current culture.
FString ProductionWholeText(float Value)
{
    FNumberFormattingOptions Options;
    Options.SetMaximumFractionalDigits(0);
    return FText::AsNumber(Value, &Options).ToString();
}

// Separators go between entries, so one entry comes back unchanged and an empty list gives an
// empty string.
FString ProductionJoin(const TArray<FString>& Parts, const TCHAR* Separator)
{
    FString Out;
    for (int32 I = 0; I < Parts.Num(); ++I)
    {
        if (I > 0)
            Out += Separator;
        Out += Parts[I];
    }
    return Out;
}

FString ProductionWasteTypeDisplayName(EWasteType Type)
{
    return UEnum::GetDisplayValueAsText(Type).ToString();
}

bool ProductionAmountsHold(const TArray<FProductionAmount>& List, FName ResourceId)
{
    return List.ContainsByPredicate([ResourceId](const FProductionAmount& A) { return A.ResourceId == ResourceId; });
}

// Turns a saved tier into the number of upgrades that may be indexed. A site that isn't owned
// counts as 0, and a stored tier of 5 on a site with 3 upgrades counts as 3, so the loops over
// Def.Upgrades cannot run past the end.
int32 ProductionInstalledCount(const FProductionSiteDef& Def, const FProductionSiteState* State)
{
    return State ? FMath::Clamp(State->UpgradeTier, 0, Def.Upgrades.Num()) : 0;
}

// The console bodies are plain functions without an object, so this is how they find the subsystem
// of the world they were typed in; null if that world has no game instance.
UProductionSubsystem* ProductionOfWorld(UWorld* World)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<UProductionSubsystem>() : nullptr;
}

// The commands are shared by every running game; each body reaches the game of the world it was typed in.
int32 GProductionConsoleUsers = 0;
// Filled by the first user and emptied by the last. It holds just the commands registered here, so
// a command of the same name that already existed is left alone at shutdown.
TArray<IConsoleObject*> GProductionConsoleObjects;
} // namespace

// Resolves the instance through the context's world, unlike ProductionInstanceOf, which also
// accepts a subsystem or a game instance as its context. Callers must be ready for null.
UProductionSubsystem* UProductionSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UProductionSubsystem>() : nullptr;
}

// ---- life cycle ----

void UProductionSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    // The order matters: load the state, clean it against the data set, raise the id counters, and
    // then start listening and ticking, so that no handler works on half-prepared data.
    Super::Initialize(Collection);
    if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
        Save->LoadProduction(Data);
    const UProductionSettings* Settings = ProductionDataSet();
    Settings->CleanSavedState(Data);
    // The next id must be above the ids in use, because Tick finds finished jobs by id. With a
    // saved counter of 3 and a job numbered 7, the counter becomes 8; an empty save starts at 1.
    int32 NextJob = FMath::Max(Data.NextJobId, 1);
    for (const FProductionJob& Job : Data.Jobs)
        NextJob = FMath::Max(NextJob, Job.JobId + 1);
    Data.NextJobId = NextJob;
    int32 NextOrder = FMath::Max(Data.NextOrderId, 1);
    for (const FProductionOrder& Order : Data.Orders)
        NextOrder = FMath::Max(NextOrder, Order.OrderId + 1);
    Data.NextOrderId = NextOrder;

    // The delegate belongs to the class and not to one drop-off, so it reports points of other
    // running games too. HandleDropOffReady filters those out, and the handle is kept for removal
    // in Deinitialize.
    DropOffReadyHandle = AWasteDropOffPointBase::OnDropOffReady.AddUObject(this, &UProductionSubsystem::HandleDropOffReady);
    RegisterConsoleCommands();

    int32 Findings = 0;
    for (const FString& Line : UProductionSettings::ValidateProductionData())
    {
        // Lines that start with INFO are notes: they go to the verbose log and are left out of the
        // finding count.
        if (Line.StartsWith(TEXT("INFO")))
        {
            UE_LOG(LogKelpmoor, Verbose, TEXT("Production data: %s"), *Line);
        }
        else
        {
            ++Findings;
            UE_LOG(LogKelpmoor, Log, TEXT("Production data: %s"), *Line);
        }
    }
    UE_LOG(LogKelpmoor, Log, TEXT("Production data checked: %d finding(s)"), Findings);
    // The settings tables read from Content/Data: each problem was warned about, naming its file and row,
    // when the table was read.
    TArray<FString> Tables;
    const TArray<FString> TableFindings = FSettingsTable::CheckAll(&Tables);
    UE_LOG(LogKelpmoor, Log, TEXT("Settings tables checked: %d table(s), %d finding(s)"), Tables.Num(), TableFindings.Num());
    // Set last, since IsTickable holds back ticking until the state is complete.
    bTickEnabled = true;
}

// Pending changes are saved first, while the game instance and its save subsystem can still be
// asked for. The static delegate must be released here, or it would keep calling into an object
// that is shutting down.
void UProductionSubsystem::Deinitialize()
{
    if (bDirty)
        SaveProduction();
    AWasteDropOffPointBase::OnDropOffReady.Remove(DropOffReadyHandle);
    DropOffReadyHandle = FDelegateHandle();
    UnregisterConsoleCommands();
    bTickEnabled = false;
    Super::Deinitialize();
}

// The class default object is a template and must not run production, so it is excluded along with
// an instance that isn't initialised yet or is already shut down.
bool UProductionSubsystem::IsTickable() const
{
    return bTickEnabled && !IsTemplate();
}

// The step order carries results forward: finished jobs add stock before the work pass looks for
// inputs, and the save comes last so that it includes the frame's changes. FeedSite also calls
// this with 0 seconds to complete jobs whose time it has set to zero.
void UProductionSubsystem::Tick(float DeltaTime)
{
    // 1. Jobs.
    TArray<int32> Finished;
    // Finished jobs are noted by id first. Completing one broadcasts and the list shrinks, so
    // neither removal nor completion may happen inside this loop.
    for (FProductionJob& Job : Data.Jobs)
    {
        Job.RemainingSeconds -= DeltaTime;
        if (Job.RemainingSeconds <= 0.f)
            Finished.Add(Job.JobId);
    }
    for (int32 JobId : Finished)
    {
        // The id is looked up again for each job because earlier completions have shifted the
        // indices; a job that has gone in the meantime is skipped.
        const int32 Index = Data.Jobs.IndexOfByPredicate([JobId](const FProductionJob& J) { return J.JobId == JobId; });
        if (Index == INDEX_NONE)
            continue;
        // The job is copied and removed before it completes, so the save data cannot hold both the
        // job and its outputs, and CompleteJob doesn't read from an array that is changing.
        const FProductionJob Job = Data.Jobs[Index];
        Data.Jobs.RemoveAt(Index);
        CompleteJob(Job);
    }
    // 2. Rebuilds.
    for (FRebuildState& Rebuild : Data.Rebuilds)
    {
        // A negative BuildSecondsLeft means that building hasn't begun because materials are still
        // owed; zero or more is a running countdown.
        if (Rebuild.bComplete || Rebuild.BuildSecondsLeft < 0.f)
            continue;
        // The countdown may step below zero here, for instance from 0.01 to -0.006.
        // CompleteRebuild is called in the same step and resets it to 0, so the value isn't
        // mistaken for a build that has not begun.
        Rebuild.BuildSecondsLeft -= DeltaTime;
        if (Rebuild.BuildSecondsLeft <= 0.f)
            CompleteRebuild(Rebuild);
    }
    // 3. Couriers.
    AdvanceCouriers(DeltaTime);
    // 4. Work.
    WorkTimer += DeltaTime;
    // Idle lines are looked for once a second, or at once when a job finished, so a freed line
    // doesn't wait for the timer.
    if (!Finished.IsEmpty() || WorkTimer >= 1.f)
    {
        WorkTimer = 0.f;
        RunWorkPass();
    }
    // 5. First orders of a new career.
    if (Data.OrdersDay == 0 && WorkTimer == 0.f)
    {
        // A zero timer means that a work pass has just run, which keeps the search for the clock
        // actor from happening in each frame. AdvanceDay then sets OrdersDay to at least 1, so
        // this start-up step ends after its first success.
        UWorld* World = GetGameWorld();
        TActorIterator<ADayNightCycleManager> Clock(World);
        if (World && Clock)
            AdvanceDay(GetCurrentDay());
    }
    // 6. Save.
    SaveTimer += DeltaTime;
    // Small changes gather behind the dirty flag and are written together once the interval has
    // passed. An immediate save restarts the interval as well.
    if (bDirty && SaveTimer >= ProductionDataSet()->SaveIntervalSeconds)
        SaveProduction();
}

void UProductionSubsystem::MarkDirty()
{
    bDirty = true;
}

// Writes the whole record and restarts the save timer, so a timed save doesn't follow directly on
// an explicit one.
void UProductionSubsystem::SaveProduction()
{
    bDirty = true;
    if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
        Save->SaveProduction(Data);
    bDirty = false;
    SaveTimer = 0.f;
}

// ---- state, stock and money ----

float UProductionSubsystem::GetStock(FName ResourceId) const
{
    // A resource without an entry counts as zero, which matches AddStock removing entries that run
    // empty.
    const float* Held = Data.Inventory.Find(ResourceId);
    return Held ? *Held : 0.f;
}

// The one place where stock changes, with negative deltas for removal. The amount is held at zero
// or above, and an entry of 0.001 or less is dropped so that rounding crumbs don't remain as
// stock. Callers mark the state dirty or save it themselves.
void UProductionSubsystem::AddStock(FName ResourceId, float Delta)
{
    if (ResourceId.IsNone() || std::fabs(Delta) <= 1e-8f)
        return;
    float& Held = Data.Inventory.FindOrAdd(ResourceId);
    Held = FMath::Max(Held + Delta, 0.f);
    if (Held <= 0.001f)
        Data.Inventory.Remove(ResourceId);
}

// Doesn't check that the amounts are there, so HasResources must have passed first. Its tolerance
// fits this: with 4.9995 held and 5 needed the check passes, and AddStock stops at zero instead of
// going to -0.0005.
void UProductionSubsystem::RemoveResources(const TArray<FProductionAmount>& Amounts)
{
    for (const FProductionAmount& Entry : Amounts)
        AddStock(Entry.ResourceId, -Entry.Amount);
}

// Walks the whole list even after a shortfall, so that the player sees all that is lacking at
// once. The 0.001 tolerance forgives float rounding after many small additions. Entries are judged
// one by one, so a resource listed twice isn't added up.
bool UProductionSubsystem::HasResources(const TArray<FProductionAmount>& Amounts, TArray<FString>* OutShortfalls) const
{
    bool bAll = true;
    for (const FProductionAmount& Entry : Amounts)
    {
        const float Held = GetStock(Entry.ResourceId);
        if (Held + 0.001f >= Entry.Amount)
            continue;
        bAll = false;
        // The held amount is rounded down to a tenth. With 4.97 of 5 the text says 4.9; rounding
        // to the nearest would show 5.0 and make the refusal look wrong.
        if (OutShortfalls)
            OutShortfalls->Add(FString::Printf("%s (have %s)", *ProductionDataSet()->FormatAmount(Entry.ResourceId, Entry.Amount),
                                               *ProductionNumberText(std::floor(Held * 10.f) / 10.f)));
    }
    return bAll;
}

float UProductionSubsystem::GetFunds() const
{
    const USorvoEconomySubsystem* Economy = ProductionServiceOf<USorvoEconomySubsystem>(this);
    return Economy ? Economy->GetFunds() : 0.f;
}

// An amount of zero or less succeeds without a transaction, so free sites work even without an
// economy service. The 0.005 allowance lets a price pass that equals the funds except for float
// rounding.
bool UProductionSubsystem::SpendMoney(float Amount, ECompanyTransactionCategory Category, const FString& Label)
{
    if (Amount <= 0.f)
        return true;
    USorvoEconomySubsystem* Economy = ProductionServiceOf<USorvoEconomySubsystem>(this);
    if (!Economy || Amount > Economy->GetFunds() + 0.005f)
        return false;
    Economy->AddCreditsWithCategory(-Amount, Category, Label);
    return true;
}

UWorld* UProductionSubsystem::GetGameWorld() const
{
    return GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
}

// Asks the level's clock first. Without a world or a clock it falls back to the last day handled,
// so orders posted there still get sensible end days; the result is at least 1.
int32 UProductionSubsystem::GetCurrentDay() const
{
    if (UWorld* World = GetGameWorld())
    {
        TActorIterator<ADayNightCycleManager> Clock(World);
        if (Clock)
            return FMath::Max((*Clock)->GetDayNumber(), 1);
    }
    return FMath::Max(Data.OrdersDay, 1);
}

// Noon stands in when no clock is present, which GetExportPriceFactor reads as the normal daytime
// price.
float UProductionSubsystem::GetCurrentHour() const
{
    if (UWorld* World = GetGameWorld())
    {
        TActorIterator<ADayNightCycleManager> Clock(World);
        return Clock ? (*Clock)->GetTimeOfDay() : 12.f;
    }
    return 12.f;
}

int32 UProductionSubsystem::GetPlayerLevel() const
{
    const UPlayerProgressionSubsystem* Progression = ProductionServiceOf<UPlayerProgressionSubsystem>(this);
    return Progression ? Progression->GetCurrentLevel() : 1;
}

void UProductionSubsystem::SendMessage(const FString& Message, const FLinearColor& Colour)
{
    OnProductionMessage.Broadcast(Message, Colour);
}

// Handles a day once: drops lapsed orders, posts new ones and pays rent. OrdersDay is part of the
// saved data, so reloading on the same day pays nothing again. A jump over several days counts as
// one step, with one day's rent and one round of new orders.
void UProductionSubsystem::AdvanceDay(int32 Day)
{
    if (Day <= Data.OrdersDay)
        return;
    Data.OrdersDay = Day;
    const UProductionSettings* Settings = ProductionDataSet();
    // Walks backwards because RemoveAt shifts the later entries; going forwards would skip the
    // order after each removal.
    for (int32 I = Data.Orders.Num() - 1; I >= 0; --I)
    {
        const FProductionOrder Order = Data.Orders[I];
        // The last day still counts. An order with LastDay 7 is kept when day 7 begins and lapses
        // when day 8 begins.
        if (Order.LastDay >= Day)
            continue;
        Data.Orders.RemoveAt(I);
        SendMessage(FString::Printf("Order lapsed: %s wanted %s (%s delivered).", *Order.CustomerName,
                                    *Settings->FormatAmount(Order.ResourceId, Order.Amount),
                                    *Settings->FormatAmount(Order.ResourceId, Order.Delivered)),
                    PaleBlueColour);
    }
    // Comes after the removal, since lapsed orders would otherwise take up places under
    // MaxOpenOrders and block their resource from being ordered again.
    PostNewOrders(Settings->NewOrdersPerDay, Day);
    int32 Blocks = 0;
    float Rent = 0.f;
    for (const FRebuildState& Rebuild : Data.Rebuilds)
    {
        // Unfinished projects and ids that the data set doesn't know are both turned into null
        // here, so a single test skips them.
        const FRebuildProjectDef* Def = Rebuild.bComplete ? Settings->FindRebuild(Rebuild.RebuildId) : nullptr;
        if (!Def)
            continue;
        ++Blocks;
        Rent += Def->RentPerDay;
    }
    if (Rent > 0.f)
    {
        const TCHAR* Plural = Blocks == 1 ? TEXT("") : TEXT("s");
        if (USorvoEconomySubsystem* Economy = ProductionServiceOf<USorvoEconomySubsystem>(this))
            Economy->AddCreditsWithCategory(Rent, ECompanyTransactionCategory::Processing,
                                            FString::Printf("Rent from %d rebuilt block%s", Blocks, Plural));
        SendMessage(FString::Printf("Rent from %d rebuilt block%s: %s", Blocks, Plural, *FormatMoneySigned(Rent, 0)),
                    GoldColour);
    }
    MarkDirty();
    OnProductionChanged.Broadcast();
}

// ---- sites and upgrades ----

const FProductionSiteDef* UProductionSubsystem::FindSiteDef(FName SiteId) const
{
    // The definition describes what a site can be; GetSiteState gives what the player has made of
    // it. Null for an unknown id.
    return ProductionDataSet()->FindSite(SiteId);
}

FString UProductionSubsystem::SiteNameOf(FName SiteId) const
{
    const FProductionSiteDef* Def = FindSiteDef(SiteId);
    return Def ? Def->DisplayName.ToString() : SiteId.ToString();
}

bool UProductionSubsystem::IsSiteOwned(FName SiteId) const
{
    return GetSiteState(SiteId) != nullptr;
}

// Having a state entry is what owning a site means. The pointer leads into Data.Sites and must not
// be kept across a purchase, because adding a site can move the array.
FProductionSiteState* UProductionSubsystem::GetSiteState(FName SiteId)
{
    return Data.Sites.FindByPredicate([SiteId](const FProductionSiteState& S) { return S.SiteId == SiteId; });
}

const FProductionSiteState* UProductionSubsystem::GetSiteState(FName SiteId) const
{
    return Data.Sites.FindByPredicate([SiteId](const FProductionSiteState& S) { return S.SiteId == SiteId; });
}

int32 UProductionSubsystem::GetSiteUpgradeTier(FName SiteId) const
{
    const FProductionSiteState* State = GetSiteState(SiteId);
    return State ? State->UpgradeTier : 0;
}

// UpgradeTier is the number of upgrades installed and so also the index of the next one: at tier 2
// of 3 it returns Upgrades[2], at tier 3 null. Upgrades are therefore bought strictly in list
// order.
const FProductionSiteUpgrade* UProductionSubsystem::GetNextUpgrade(FName SiteId) const
{
    const FProductionSiteDef* Def = FindSiteDef(SiteId);
    const FProductionSiteState* State = GetSiteState(SiteId);
    if (!Def || !State || State->UpgradeTier < 0 || State->UpgradeTier >= Def->Upgrades.Num())
        return nullptr;
    return &Def->Upgrades[State->UpgradeTier];
}

// A base of 1 line with two installed upgrades of 1 extra line each gives 3. The result is at
// least 1 for a known site, so no data row can leave a site unable to work; an unknown site has 0.
int32 UProductionSubsystem::GetSiteLineCount(FName SiteId) const
{
    const FProductionSiteDef* Def = FindSiteDef(SiteId);
    if (!Def)
        return 0;
    int32 Lines = Def->BaseLines;
    const int32 Installed = ProductionInstalledCount(*Def, GetSiteState(SiteId));
    for (int32 I = 0; I < Installed; ++I)
        Lines += Def->Upgrades[I].ExtraLines;
    return FMath::Max(Lines, 1);
}

// Upgrades multiply: 1.25 and 1.2 give 1.5. Each factor is held at 0.1 or more because job times
// are divided by this result, and a zero in the data would make them endless.
float UProductionSubsystem::GetSiteSpeedMultiplier(FName SiteId) const
{
    const FProductionSiteDef* Def = FindSiteDef(SiteId);
    if (!Def)
        return 1.f;
    float Speed = 1.f;
    const int32 Installed = ProductionInstalledCount(*Def, GetSiteState(SiteId));
    for (int32 I = 0; I < Installed; ++I)
        Speed *= FMath::Max(Def->Upgrades[I].SpeedMultiplier, 0.1f);
    return Speed;
}

// Bonuses add up here, unlike speed: 0.05 and 0.1 give 0.15. The result is a fraction on top of
// the normal yield and not a multiplier.
float UProductionSubsystem::GetSiteYieldBonus(FName SiteId) const
{
    const FProductionSiteDef* Def = FindSiteDef(SiteId);
    if (!Def)
        return 0.f;
    float Bonus = 0.f;
    const int32 Installed = ProductionInstalledCount(*Def, GetSiteState(SiteId));
    for (int32 I = 0; I < Installed; ++I)
        Bonus += Def->Upgrades[I].YieldBonus;
    return Bonus;
}

// For a site that isn't owned this gives the bare base capacity, since no upgrade counts as
// installed.
float UProductionSubsystem::GetSiteInputCapacityKg(FName SiteId) const
{
    const FProductionSiteDef* Def = FindSiteDef(SiteId);
    if (!Def)
        return 0.f;
    float Kg = Def->InputStorageKg;
    const int32 Installed = ProductionInstalledCount(*Def, GetSiteState(SiteId));
    for (int32 I = 0; I < Installed; ++I)
        Kg += Def->Upgrades[I].ExtraInputStorageKg;
    return Kg;
}

// Starts from a copy of the base list and adds the types of installed upgrades without duplicates,
// so the definition itself stays unchanged.
TArray<EWasteType> UProductionSubsystem::GetSiteAcceptedWasteTypes(FName SiteId) const
{
    const FProductionSiteDef* Def = FindSiteDef(SiteId);
    if (!Def)
        return {};
    TArray<EWasteType> Types = Def->AcceptedWasteTypes;
    const int32 Installed = ProductionInstalledCount(*Def, GetSiteState(SiteId));
    for (int32 I = 0; I < Installed; ++I)
    {
        for (EWasteType Type : Def->Upgrades[I].ExtraAcceptedWasteTypes)
        {
            if (!Types.Contains(Type))
                Types.Add(Type);
        }
    }
    return Types;
}

// One installed upgrade with the flag is enough. Without it, the resources listed in
// ElectronicsRecoveryResources end up as residue in both sorting and dismantling.
bool UProductionSubsystem::DoesSiteRecoverElectronics(FName SiteId) const
{
    const FProductionSiteDef* Def = FindSiteDef(SiteId);
    if (!Def)
        return false;
    const int32 Installed = ProductionInstalledCount(*Def, GetSiteState(SiteId));
    for (int32 I = 0; I < Installed; ++I)
    {
        if (Def->Upgrades[I].bRecoversElectronics)
            return true;
    }
    return false;
}

// Gates shared by purchase and upgrade. They are tested in the order level, region, required
// sites, and the first failure supplies the text. An absent region service counts as a closed
// region. Upgrades pass NAME_None and an empty list, so for them the level alone decides.
bool UProductionSubsystem::CheckSiteGates(int32 RequiredLevel, FName RequiredRegion, const TArray<FName>& RequiredSites,
                                          FString& OutText) const
{
    OutText.Empty();
    if (GetPlayerLevel() < RequiredLevel)
    {
        OutText = FString::Printf("Needs level %d.", RequiredLevel);
        return false;
    }
    if (!RequiredRegion.IsNone())
    {
        const URegionSubsystem* Regions = ProductionServiceOf<URegionSubsystem>(this);
        if (!Regions || !Regions->IsRegionUnlocked(RequiredRegion))
        {
            const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(RequiredRegion);
            OutText = FString::Printf("Needs the %s region open.",
                                      *(Region ? Region->DisplayName.ToString() : RequiredRegion.ToString()));
            return false;
        }
    }
    for (FName Required : RequiredSites)
    {
        if (!IsSiteOwned(Required))
        {
            OutText = FString::Printf("Buy the %s first.", *SiteNameOf(Required));
            return false;
        }
    }
    return true;
}

namespace {
FString ProductionProjectName(FName ProjectId)
{
    const FRegionRestorationProject* Project = GetDefault<URegionSettings>()->FindProject(ProjectId);
    return Project ? Project->DisplayName.ToString() : ProjectId.ToString();
}

FString ProductionRegionName(FName RegionId)
{
    const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(RegionId);
    return Region ? Region->DisplayName.ToString() : RegionId.ToString();
}
} // namespace

// Tests run from what the player can't change quickly to what can be gathered: ownership, gates,
// restoration project, resources and lastly money. The order decides which reason is shown when
// several apply. Nothing is changed, so screens may call it freely.
bool UProductionSubsystem::CanPurchaseSite(FName SiteId, FString& OutText) const
{
    OutText.Empty();
    const FProductionSiteDef* Def = FindSiteDef(SiteId);
    if (!Def)
    {
        OutText = TEXT("Unknown site.");
        return false;
    }
    if (IsSiteOwned(SiteId))
    {
        OutText = TEXT("Already owned.");
        return false;
    }
    if (!CheckSiteGates(Def->RequiredLevel, Def->RequiredRegion, Def->RequiredSites, OutText))
        return false;
    if (!Def->RequiredProject.IsNone())
    {
        const URegionSubsystem* Regions = ProductionServiceOf<URegionSubsystem>(this);
        if (!Regions || !Regions->IsProjectRestored(Def->RequiredProject))
        {
            OutText = FString::Printf("Restore %s first.", *ProductionProjectName(Def->RequiredProject));
            return false;
        }
    }
    TArray<FString> Shortfalls;
    if (!HasResources(Def->PurchaseResources, &Shortfalls))
    {
        OutText = FString::Printf("Needs %s.", *ProductionJoin(Shortfalls, TEXT(", ")));
        return false;
    }
    const float Funds = GetFunds();
    if (Def->PurchaseCost > Funds + 0.005f)
    {
        OutText = FString::Printf("Needs %s (%s more).", *FormatMoney(Def->PurchaseCost, 0),
                                  *FormatMoney(Def->PurchaseCost - Funds, 0));
        return false;
    }
    return true;
}

// Money goes first because it can still be refused; resources are taken and the state is added
// after that. A refusal therefore leaves stock and ownership untouched.
bool UProductionSubsystem::PurchaseSite(FName SiteId, FString& OutText)
{
    if (!CanPurchaseSite(SiteId, OutText))
        return false;
    // Cannot be null, as CanPurchaseSite has just refused unknown ids.
    const FProductionSiteDef* Def = FindSiteDef(SiteId);
    const FString Name = Def->DisplayName.ToString();
    if (!SpendMoney(Def->PurchaseCost, ECompanyTransactionCategory::BusinessPurchase, FString::Printf("Bought %s", *Name)))
    {
        OutText = TEXT("Not enough money.");
        return false;
    }
    RemoveResources(Def->PurchaseResources);
    // Adding this entry is what makes the site owned. The reference is used for the id alone and
    // then left, since Data.Sites may grow again and move it.
    FProductionSiteState& State = Data.Sites.AddDefaulted_GetRef();
    State.SiteId = SiteId;
    RefreshAllDropOffWasteTypes();
    OutText = FString::Printf("%s is yours.", *Name);
    SendMessage(FString::Printf("New site: %s. %s", *Name, *Def->LocationText.ToString()), GoldColour);
    UMilestoneSubsystem::NotifyMilestone(this, EMilestone::FirstProcessingSite);
    if (SiteId == FName(TEXT("AdvancedComplex")))
        UMilestoneSubsystem::NotifyMilestone(this, EMilestone::IndustrialEmpire);
    // A new factory should have something to work towards, so up to two orders are posted at once
    // if fewer than two are open. This must follow the new site state, because PostNewOrders draws
    // its goods from owned sites.
    if (Def->Kind == EProductionSiteKind::Manufacturing && Data.Orders.Num() < 2)
        PostNewOrders(2, GetCurrentDay());
    SaveProduction();
    OnProductionChanged.Broadcast();
    return true;
}

// Shares the level gate with buying but has no region or site conditions, as these were met when
// the site was bought. CanUpgradeSite returns false both for a site not owned and for one already
// at its last tier.
bool UProductionSubsystem::CanUpgradeSite(FName SiteId, FString& OutText) const
{
    OutText.Empty();
    if (!IsSiteOwned(SiteId))
    {
        OutText = TEXT("Buy the site first.");
        return false;
    }
    const FProductionSiteUpgrade* Next = GetNextUpgrade(SiteId);
    if (!Next)
    {
        OutText = TEXT("Fully upgraded.");
        return false;
    }
    if (!CheckSiteGates(Next->RequiredLevel, NAME_None, {}, OutText))
        return false;
    TArray<FString> Shortfalls;
    if (!HasResources(Next->ResourceCost, &Shortfalls))
    {
        OutText = FString::Printf("Needs %s.", *ProductionJoin(Shortfalls, TEXT(", ")));
        return false;
    }
    const float Funds = GetFunds();
    if (Next->Cost > Funds + 0.005f)
    {
        OutText = FString::Printf("Needs %s (%s more).", *FormatMoney(Next->Cost, 0), *FormatMoney(Next->Cost - Funds, 0));
        return false;
    }
    return true;
}

// Payment comes before resources and tier for the same reason as in PurchaseSite. The label is
// built first, while Next still describes the upgrade being bought.
bool UProductionSubsystem::UpgradeSite(FName SiteId, FString& OutText)
{
    if (!CanUpgradeSite(SiteId, OutText))
        return false;
    const FProductionSiteUpgrade* Next = GetNextUpgrade(SiteId);
    const FString Label = FString::Printf("%s: %s", *SiteNameOf(SiteId), *Next->DisplayName.ToString());
    if (Next->Cost > 0.f)
    {
        USorvoEconomySubsystem* Economy = ProductionServiceOf<USorvoEconomySubsystem>(this);
        if (!Economy || Next->Cost > Economy->GetFunds() + 0.005f)
        {
            OutText = TEXT("Not enough money.");
            return false;
        }
        Economy->AddCreditsWithCategory(-Next->Cost, ECompanyTransactionCategory::Facility, Label);
    }
    RemoveResources(Next->ResourceCost);
    // Raising the tier makes the upgrade's lines, speed, yield and storage count from here on, as
    // these figures are worked out from the tier on each call. The drop-off refresh must follow,
    // since it reads the tier too.
    GetSiteState(SiteId)->UpgradeTier += 1;
    RefreshAllDropOffWasteTypes();
    OutText = Label + TEXT(" installed.");
    SendMessage(OutText, GoldColour);
    SaveProduction();
    OnProductionChanged.Broadcast();
    return true;
}

// Lists the same conditions as CanPurchaseSite, with the same tolerances, but keeps going after a
// failure so that each line carries its own met or unmet flag. A change to one of the two has to
// be made in the other.
TArray<FProductionRequirementLine> UProductionSubsystem::DescribePurchaseRequirements(FName SiteId) const
{
    TArray<FProductionRequirementLine> Lines;
    const FProductionSiteDef* Def = FindSiteDef(SiteId);
    if (!Def)
        return Lines;
    const float Funds = GetFunds();
    Lines.Add({FormatMoney(Def->PurchaseCost, 0), Funds + 0.005f >= Def->PurchaseCost});
    Lines.Add({FString::Printf("Level %d", Def->RequiredLevel), GetPlayerLevel() >= Def->RequiredLevel});
    const URegionSubsystem* Regions = ProductionServiceOf<URegionSubsystem>(this);
    if (!Def->RequiredRegion.IsNone())
        Lines.Add({FString::Printf("Region: %s", *ProductionRegionName(Def->RequiredRegion)),
                   Regions && Regions->IsRegionUnlocked(Def->RequiredRegion)});
    if (!Def->RequiredProject.IsNone())
        Lines.Add({FString::Printf("Restored: %s", *ProductionProjectName(Def->RequiredProject)),
                   Regions && Regions->IsProjectRestored(Def->RequiredProject)});
    for (FName Required : Def->RequiredSites)
        Lines.Add({FString::Printf("Own: %s", *SiteNameOf(Required)), IsSiteOwned(Required)});
    for (const FProductionAmount& Entry : Def->PurchaseResources)
    {
        // The held amount is cut down to whole units: 12.9 reads as 12. The tiny addition keeps a
        // value such as 11.9998, which passes the check for 12, from being shown as 11.
        const float Held = GetStock(Entry.ResourceId);
        Lines.Add({FString::Printf("%s (have %s)", *ProductionDataSet()->FormatAmount(Entry.ResourceId, Entry.Amount),
                                   *FText::AsNumber(static_cast<int32>(std::floor(Held + 0.001f))).ToString()),
                   Held + 0.001f >= Entry.Amount});
    }
    return Lines;
}

// Describes the next upgrade only, and is empty for a site not owned or fully upgraded, because
// GetNextUpgrade gives null for both.
TArray<FProductionRequirementLine> UProductionSubsystem::DescribeUpgradeRequirements(FName SiteId) const
{
    TArray<FProductionRequirementLine> Lines;
    const FProductionSiteUpgrade* Next = GetNextUpgrade(SiteId);
    if (!Next)
        return Lines;
    Lines.Add({FormatMoney(Next->Cost, 0), Next->Cost <= GetFunds() + 0.005f});
    Lines.Add({FString::Printf("Level %d", Next->RequiredLevel), GetPlayerLevel() >= Next->RequiredLevel});
    for (const FProductionAmount& Entry : Next->ResourceCost)
    {
        const float Held = GetStock(Entry.ResourceId);
        Lines.Add({FString::Printf("%s (have %s)", *ProductionDataSet()->FormatAmount(Entry.ResourceId, Entry.Amount),
                                   *FText::AsNumber(static_cast<int32>(std::floor(Held + 0.001f))).ToString()),
                   Held + 0.001f >= Entry.Amount});
    }
    return Lines;
}

// ---- waste intake ----

const FProductionSiteDef* UProductionSubsystem::FindSiteForDropOff(const AWasteDropOffPointBase* DropOff) const
{
    // Only a waste facility with an id can belong to a site; other drop-off points and null give
    // null. The link is by facility id, and if two sites list the same id, the first in the data
    // set gets it.
    const AWasteFacility* Facility = Cast<AWasteFacility>(const_cast<AWasteDropOffPointBase*>(DropOff));
    if (!Facility || Facility->FacilityId.IsNone())
        return nullptr;
    const FName FacilityId = Facility->FacilityId;
    return ProductionDataSet()->Sites.FindByPredicate(
        [FacilityId](const FProductionSiteDef& Def) { return Def.LinkedFacilityIds.Contains(FacilityId); });
}

// True when the linked site is owned, set to process and accepts the type through its base list or
// an installed upgrade. Free room is not part of this answer; GetProcessingRoomKg gives that
// separately.
bool UProductionSubsystem::ShouldProcessWaste(const AWasteDropOffPointBase* DropOff, EWasteType WasteType) const
{
    const FProductionSiteDef* Def = FindSiteForDropOff(DropOff);
    const FProductionSiteState* State = Def ? GetSiteState(Def->SiteId) : nullptr;
    return State && State->bProcessMode && GetSiteAcceptedWasteTypes(Def->SiteId).Contains(WasteType);
}

// Weighs what waits at the site, loose waste as well as queued items. Waste already taken into a
// running job no longer counts, so starting a job frees room.
float UProductionSubsystem::GetSiteLoadKg(FName SiteId) const
{
    const FProductionSiteState* State = GetSiteState(SiteId);
    if (!State)
        return 0.f;
    const UProductionSettings* Settings = ProductionDataSet();
    float Kg = 0.f;
    for (const FWasteCargoLoad& Load : State->InputStock)
        Kg += Load.WeightKg;
    // A queued item is stored by id without a weight, so its weight is rebuilt from its breakdown:
    // 80 kg of outputs and 20 kg of residue count as 100 kg.
    for (FName Item : State->BulkyQueue)
    {
        if (const FItemBreakdownDef* Breakdown = Settings->FindBreakdown(Item))
            Kg += Settings->GetAmountsWeightKg(Breakdown->Outputs) + Breakdown->ResidueKg;
    }
    return Kg;
}

// Zero for a point without a site, and held at zero when the load is above capacity. Ownership
// isn't tested here, so a site not yet bought shows its full base capacity.
float UProductionSubsystem::GetProcessingRoomKg(const AWasteDropOffPointBase* DropOff) const
{
    const FProductionSiteDef* Def = FindSiteForDropOff(DropOff);
    if (!Def)
        return 0.f;
    return FMath::Max(GetSiteInputCapacityKg(Def->SiteId) - GetSiteLoadKg(Def->SiteId), 0.f);
}

// Books a delivery into the site's waiting stock. It doesn't test process mode, accepted type or
// room, which ShouldProcessWaste and GetProcessingRoomKg answer. The negated comparison also turns
// away a weight that is not a number.
void UProductionSubsystem::ReceiveWaste(const AWasteDropOffPointBase* DropOff, EWasteType WasteType, float Kg,
                                        float ContaminatedKg, const TArray<FName>& BulkyItemIds, float BulkyKg)
{
    const FProductionSiteDef* Def = FindSiteForDropOff(DropOff);
    FProductionSiteState* State = Def ? GetSiteState(Def->SiteId) : nullptr;
    if (!State || !(Kg > 0.f))
        return;
    float StockKg = Kg;
    // At a dismantling site bulky items go to a queue by id, and their weight is taken off the
    // loose waste so that it isn't counted twice. Elsewhere the full weight is treated as loose
    // waste of the delivered type.
    if (Def->bDismantlesBulkyItems)
    {
        const UProductionSettings* Settings = ProductionDataSet();
        for (FName Item : BulkyItemIds)
        {
            if (Settings->FindBreakdown(Item))
                State->BulkyQueue.Add(Item);
        }
        StockKg = FMath::Max(Kg - BulkyKg, 0.f);
    }
    if (StockKg > 0.0001f)
    {
        FWasteCargoLoad& Load = FindOrAddInputLoad(*State, WasteType);
        Load.WeightKg += StockKg;
        // Contamination is shared out by weight. Of 1000 kg with 300 kg contaminated and 400 kg of
        // bulky items, 600 kg stay loose and get 600 / 1000 * 300 = 180 kg. The clamp keeps the
        // contaminated part between zero and the loose weight.
        Load.ContaminatedWeightKg += FMath::Max(FMath::Min(StockKg / Kg * ContaminatedKg, StockKg), 0.f);
    }
    MarkDirty();
    OnProductionChanged.Broadcast();
}

// Choosing the mode already set does nothing, so neither a message nor a broadcast is repeated.
// Waste that is already waiting isn't touched; the mode concerns new deliveries.
void UProductionSubsystem::SetProcessMode(FName SiteId, bool bProcess)
{
    FProductionSiteState* State = GetSiteState(SiteId);
    if (!State || State->bProcessMode == bProcess)
        return;
    State->bProcessMode = bProcess;
    SendMessage(FString::Printf("%s: deliveries will now be %s.", *SiteNameOf(SiteId),
                                bProcess ? "PROCESSED into materials" : "SOLD at the market price"),
                PaleBlueColour);
    MarkDirty();
    OnProductionChanged.Broadcast();
}

// Returns false when the drop-off has no owned site, so the caller can tell that the key press had
// no effect here.
bool UProductionSubsystem::ToggleUnloadMode(const AWasteDropOffPointBase* DropOff)
{
    const FProductionSiteDef* Def = FindSiteForDropOff(DropOff);
    const FProductionSiteState* State = Def ? GetSiteState(Def->SiteId) : nullptr;
    if (!State)
        return false;
    SetProcessMode(Def->SiteId, !State->bProcessMode);
    return true;
}

// Gives one of four texts: empty without a site, an offer to buy if it isn't owned, selling, or
// processing with the room left.
FString UProductionSubsystem::GetUnloadModeText(const AWasteDropOffPointBase* DropOff) const
{
    const FProductionSiteDef* Def = FindSiteForDropOff(DropOff);
    if (!Def)
        return FString();
    const UProductionSettings* Settings = ProductionDataSet();
    const FString ToggleKey = Settings->ToggleUnloadModeKey.GetDisplayName().ToString();
    const FString ScreenKey = Settings->ProductionScreenKey.GetDisplayName().ToString();
    const FString Name = Def->DisplayName.ToString();
    const FProductionSiteState* State = GetSiteState(Def->SiteId);
    if (!State)
        return FString::Printf("Selling. Buy the %s (%s) to process it into materials -- %s", *Name,
                               *FormatMoney(Def->PurchaseCost, 0), *ScreenKey);
    if (!State->bProcessMode)
        return FString::Printf("SELLING at the market price.  %s: switch to PROCESS", *ToggleKey);
    // Room is shown rounded down to full hundreds, so 1234 kg reads as 1200. At 1 kg or less the
    // site is reported as full.
    const float Room = GetProcessingRoomKg(DropOff);
    const FString RoomPart =
        Room > 1.f ? FString::Printf(" (room for %s kg)",
                                     *FText::AsNumber(static_cast<int32>(std::floor(Room / 100.f) * 100.f)).ToString())
                   : FString(TEXT(" -- SITE FULL, sorting will free room"));
    return FString::Printf("PROCESSING at your %s%s.  %s: switch to SELL", *Name, *RoomPart, *ToggleKey);
}

// Answers from the sorting yields of owned processing sites and their accepted types, not from
// present stock. Items from dismantling and goods made in factories are not considered.
bool UProductionSubsystem::ProducesCommodity(FName CommodityId) const
{
    if (CommodityId.IsNone())
        return false;
    const UProductionSettings* Settings = ProductionDataSet();
    for (const FProductionSiteState& State : Data.Sites)
    {
        const FProductionSiteDef* Def = FindSiteDef(State.SiteId);
        if (!Def || Def->Kind != EProductionSiteKind::Processing)
            continue;
        for (EWasteType Type : GetSiteAcceptedWasteTypes(State.SiteId))
        {
            const FWasteSortingYield* Yield = Settings->FindSortingYield(State.SiteId, Type);
            if (!Yield)
                continue;
            for (const FProductionAmount& Output : Yield->OutputsPerTonne)
            {
                const FProductionResourceDef* Res = Settings->FindResource(Output.ResourceId);
                if (Res && Res->MarketCommodityId == CommodityId)
                    return true;
            }
        }
    }
    return false;
}

// Copies the types unlocked by installed upgrades onto the drop-off actor. It only adds, and it
// skips types already present, so repeated calls do no harm. A drop-off whose site isn't owned is
// left as it is.
void UProductionSubsystem::RefreshDropOffWasteTypes(AWasteDropOffPointBase* DropOff) const
{
    const FProductionSiteDef* Def = FindSiteForDropOff(DropOff);
    const FProductionSiteState* State = Def ? GetSiteState(Def->SiteId) : nullptr;
    if (!State)
        return;
    const int32 Installed = ProductionInstalledCount(*Def, State);
    for (int32 I = 0; I < Installed; ++I)
    {
        for (EWasteType Type : Def->Upgrades[I].ExtraAcceptedWasteTypes)
        {
            if (!DropOff->AcceptedWasteTypes.Contains(Type))
                DropOff->AcceptedWasteTypes.Add(Type);
        }
    }
}

// Called after a purchase or upgrade to bring facilities already in the world up to date; those
// that appear later come through HandleDropOffReady. The sign is refreshed after the types so that
// it can show them.
void UProductionSubsystem::RefreshAllDropOffWasteTypes() const
{
    UWorld* World = GetGameWorld();
    if (!World)
        return;
    for (TActorIterator<AWasteFacility> It(World); It; ++It)
    {
        RefreshDropOffWasteTypes(*It);
        It->RefreshSign();
    }
}

// Ignores points of other game instances, which reach this handler through the shared class
// delegate.
void UProductionSubsystem::HandleDropOffReady(AWasteDropOffPointBase* DropOff)
{
    UWorld* World = DropOff ? DropOff->GetWorld() : nullptr;
    if (World && World->GetGameInstance() == GetGameInstance())
        RefreshDropOffWasteTypes(DropOff);
}

// ---- sorting and dismantling ----

float UProductionSubsystem::GetCardBonus(ECardEffectType Type) const
{
    // A factor of 1 means no effect, and it is the answer without a card service, so callers can
    // multiply without a special case.
    const UCardSubsystem* Cards = ProductionServiceOf<UCardSubsystem>(this);
    return Cards ? Cards->GetBonusMultiplier(Type) : 1.f;
}

float UProductionSubsystem::GetCardReduction(ECardEffectType Type) const
{
    const UCardSubsystem* Cards = ProductionServiceOf<UCardSubsystem>(this);
    return Cards ? Cards->GetReductionMultiplier(Type) : 1.f;
}

// Appends a running job. The caller must already have taken the inputs out of stock or queue, as
// nothing here does so. Outputs are fixed at this moment; a later upgrade or card doesn't change
// what the job will yield.
void UProductionSubsystem::AddJob(FName SiteId, EProductionJobKind Kind, FName SourceId, const FString& Label,
                                  float Seconds, const TArray<FProductionAmount>& Outputs, float ResidueKg,
                                  float CompletionCost, float DepollutionSeconds)
{
    FProductionJob& Job = Data.Jobs.AddDefaulted_GetRef();
    Job.JobId = Data.NextJobId++;
    Job.SiteId = SiteId;
    Job.Kind = Kind;
    Job.SourceId = SourceId;
    Job.Label = Label;
    Job.Outputs = Outputs;
    Job.ResidueKg = ResidueKg;
    Job.CompletionCost = CompletionCost;
    // A job lasts at least one second. Written this way round, the test also turns a time that is
    // not a number into 1 second, which would otherwise never count down to zero.
    Job.TotalSeconds = Job.RemainingSeconds = Seconds > 1.f ? Seconds : 1.f;
    Job.DepollutionSeconds = DepollutionSeconds;
}

// Fills the idle lines of each owned site. Processing sites take waiting waste, while the others
// try their repeat recipes. It broadcasts once at the end, and the dirty flag stays as it was if
// nothing could be started.
void UProductionSubsystem::RunWorkPass()
{
    bool bStartedAny = false;
    // Sites may be appended while walking (never here), so walk by index.
    for (int32 SiteIndex = 0; SiteIndex < Data.Sites.Num(); ++SiteIndex)
    {
        const FName SiteId = Data.Sites[SiteIndex].SiteId;
        const FProductionSiteDef* Def = FindSiteDef(SiteId);
        if (!Def)
            continue;
        const int32 Lines = GetSiteLineCount(SiteId);
        int32 Started = 0;
        // Two limits apply: no more starts in one pass than the site has lines, and no more
        // running jobs than lines. With 3 lines and 1 job running, at most 2 jobs start.
        while (Started < Lines)
        {
            if (GetActiveJobCount(SiteId) >= Lines)
                break;
            bool bOk = false;
            // Fetched anew in each round, because StartRecipe broadcasts and a listener could
            // change the array that this reference points into.
            FProductionSiteState& State = Data.Sites[SiteIndex];
            if (Def->Kind == EProductionSiteKind::Processing)
            {
                bOk = StartProcessingJob(*Def, State);
            }
            else
            {
                for (int32 I = 0; I < State.RepeatRecipes.Num(); ++I)
                {
                    const FName RecipeId = State.RepeatRecipes[I];
                    FString Ignored;
                    if (!CanStartRecipe(RecipeId, Ignored))
                        continue;
                    // Moves the recipe to the back before it starts, so repeats take turns. With
                    // A, B and C in the list and A short of inputs, B starts and the order becomes
                    // A, C, B. The list is being changed while it is walked, so the loop must end
                    // right after this.
                    State.RepeatRecipes.RemoveAt(I);
                    State.RepeatRecipes.Add(RecipeId);
                    bOk = StartRecipe(RecipeId, Ignored);
                    break;
                }
            }
            // If nothing could start, another round would fail for the same reason, so the site is
            // left until the next pass.
            if (!bOk)
                break;
            ++Started;
            bStartedAny = true;
        }
    }
    if (bStartedAny)
    {
        MarkDirty();
        OnProductionChanged.Broadcast();
    }
}

// Starts one job and returns whether it did. Queued items take precedence over loose waste. The
// caller has already made sure that a line is free.
bool UProductionSubsystem::StartProcessingJob(const FProductionSiteDef& Site, FProductionSiteState& State)
{
    const UProductionSettings* Settings = ProductionDataSet();
    const float Cost = GetCardReduction(ECardEffectType::ProcessingCostReduction);
    // Held above zero because job times are divided by it.
    const float CardSpeed = FMath::Max(GetCardBonus(ECardEffectType::ProcessingSpeedBonus), 0.01f);
    const float Speed = GetSiteSpeedMultiplier(Site.SiteId) * CardSpeed;

    while (!State.BulkyQueue.IsEmpty())
    {
        const FName ItemId = State.BulkyQueue[0];
        // Taken off the queue before the lookup, so an item without a breakdown is dropped and the
        // loop moves on. Left in place, it would block the queue for good.
        State.BulkyQueue.RemoveAt(0);
        const FItemBreakdownDef* Breakdown = Settings->FindBreakdown(ItemId);
        if (!Breakdown)
            continue;
        float Residue = 0.f;
        // Residue is an output parameter, and it already includes electronics the site can't
        // recover.
        const TArray<FProductionAmount> Outputs = ComputeBreakdownOutputs(Site.SiteId, *Breakdown, Residue);
        const float Seconds = (Breakdown->DismantleSeconds + Breakdown->DepollutionSeconds) / Speed;
        // The depollution fee is stored with the card reduction in force now and is charged on
        // completion. The time for depollution is kept separately in the job and is also part of
        // its total.
        AddJob(Site.SiteId, EProductionJobKind::Dismantling, ItemId,
               FString::Printf("Dismantling %s", *Breakdown->DisplayName.ToString()), Seconds, Outputs, Residue,
               Cost * Breakdown->DepollutionFee, Breakdown->DepollutionSeconds / Speed);
        return true;
    }

    // Picks the heaviest waiting type, so the pile that takes up the most room shrinks first.
    // Piles of 0.5 kg or less aren't worth a job and are cleared away instead.
    int32 Largest = INDEX_NONE;
    for (int32 I = 0; I < State.InputStock.Num(); ++I)
    {
        const float Kg = State.InputStock[I].WeightKg;
        if (Kg > 0.5f && (Largest == INDEX_NONE || Kg > State.InputStock[Largest].WeightKg))
            Largest = I;
    }
    if (Largest == INDEX_NONE)
    {
        CompactInputStock(State);
        return false;
    }
    FWasteCargoLoad& Load = State.InputStock[Largest];
    // Type, batch and contaminated share are taken out of the load before CompactInputStock, which
    // may remove entries and shift the array; Load must not be used after that call.
    const EWasteType Type = Load.WasteType;
    const float Batch = FMath::Min(Load.WeightKg, Site.BatchKg);
    // The batch takes its fair share of the contamination. From 5000 kg with 1000 kg contaminated,
    // a batch of 2000 kg takes 400 kg and leaves 3000 kg with 600 kg.
    const float Contaminated = Batch / Load.WeightKg * Load.ContaminatedWeightKg;
    Load.WeightKg -= Batch;
    Load.ContaminatedWeightKg = FMath::Max(Load.ContaminatedWeightKg - Contaminated, 0.f);
    CompactInputStock(State);

    float Residue = 0.f;
    const TArray<FProductionAmount> Outputs = ComputeSortingOutputs(Site.SiteId, Type, Batch, Contaminated, Residue);
    // Time grows with the batch: 500 kg at a site that sorts 2000 kg in 120 seconds takes 30
    // seconds. The minimum applies before the division by speed, so a fast site can go below it.
    const float Seconds =
        FMath::Max(Settings->MinSortingSeconds, Batch * Site.BatchSeconds / FMath::Max(Site.BatchKg, 1.f)) / Speed;
    const FString TypeName = ProductionWasteTypeDisplayName(Type);
    AddJob(Site.SiteId, EProductionJobKind::Sorting, FName(*TypeName),
           FString::Printf("Sorting %s kg %s", *ProductionWholeText(Batch), *TypeName), Seconds, Outputs, Residue, 0.f, 0.f);
    return true;
}

// Works out what a batch yields without changing any state, so the preview and the real job give
// the same figures. Outputs and residue together weigh as much as the batch.
TArray<FProductionAmount> UProductionSubsystem::ComputeSortingOutputs(FName SiteId, EWasteType WasteType, float Kg,
                                                                      float ContaminatedKg, float& OutResidueKg) const
{
    // Set before the early return, so waste without a yield row comes out entirely as residue.
    OutResidueKg = Kg;
    TArray<FProductionAmount> Outputs;
    const UProductionSettings* Settings = ProductionDataSet();
    const FWasteSortingYield* Yield = Settings->FindSortingYield(SiteId, WasteType);
    if (!Yield || Kg <= 0.f)
        return Outputs;
    // Despite its name, this holds the contaminated kilograms, limited to the range from 0 to Kg.
    // The uncontaminated rest is Kg minus this value.
    const float Clean = FMath::Max(FMath::Min(ContaminatedKg, Kg), 0.f);
    // Contaminated waste counts for less. With a multiplier of 0.4, a batch of 1000 kg with 200 kg
    // contaminated gives (80 + 800) * 0.001 = 0.88 effective tonnes.
    const float Tonnes = (Clean * Settings->ContaminatedYieldMultiplier + (Kg - Clean)) * 0.001f;
    // Site bonus and card bonus multiply here: 0.1 from upgrades and a card factor of 1.2 give 1.1
    // * 1.2 = 1.32.
    const float Factor = (1.f + GetSiteYieldBonus(SiteId)) * GetCardBonus(ECardEffectType::ProcessingOutputBonus);
    const bool bElectronics = DoesSiteRecoverElectronics(SiteId);
    for (const FProductionAmount& Entry : Yield->OutputsPerTonne)
    {
        // Skipped electronics need no extra booking, as residue is worked out below as whatever
        // the outputs don't account for.
        if (!bElectronics && Settings->ElectronicsRecoveryResources.Contains(Entry.ResourceId))
            continue;
        Outputs.Add({Entry.ResourceId, Tonnes * Entry.Amount * Factor});
    }
    float Weight = Settings->GetAmountsWeightKg(Outputs);
    // Bonuses must not create mass, so outputs are scaled down to 99 percent of the batch. If 1000
    // kg would yield 1100 kg, each amount is multiplied by 0.9, which gives 990 kg and leaves 10
    // kg of residue.
    if (Weight > 0.f && Weight > 0.99f * Kg)
    {
        const float Scale = 0.99f * Kg / Weight;
        for (FProductionAmount& Output : Outputs)
            Output.Amount *= Scale;
        Weight = 0.99f * Kg;
    }
    OutResidueKg = FMath::Max(Kg - Weight, 0.f);
    return Outputs;
}

// Unlike sorting, this starts from fixed amounts per item. A bonus doesn't add to the total
// weight; it turns part of the residue into more material.
TArray<FProductionAmount> UProductionSubsystem::ComputeBreakdownOutputs(FName SiteId, const FItemBreakdownDef& Breakdown,
                                                                        float& OutResidueKg) const
{
    const UProductionSettings* Settings = ProductionDataSet();
    OutResidueKg = Breakdown.ResidueKg;
    // The card factor is a multiplier, so 1 is taken off to get a fraction that can be added: 0.1
    // from the site and a factor of 1.2 make 0.3.
    const float Bonus = GetSiteYieldBonus(SiteId) + (GetCardBonus(ECardEffectType::ProcessingOutputBonus) - 1.f);
    const bool bElectronics = DoesSiteRecoverElectronics(SiteId);
    TArray<FProductionAmount> Outputs;
    float MaterialKg = 0.f;
    for (const FProductionAmount& Entry : Breakdown.Outputs)
    {
        const FProductionResourceDef* Res = Settings->FindResource(Entry.ResourceId);
        if (!bElectronics && Settings->ElectronicsRecoveryResources.Contains(Entry.ResourceId))
        {
            // What can't be recovered goes to the residue by weight: 2 units of 3 kg add 6 kg. A
            // resource the data set doesn't know counts 1 kg a unit.
            OutResidueKg += Entry.Amount * (Res ? Res->UnitWeightKg : 1.f);
            continue;
        }
        Outputs.Add(Entry);
        // Only resources of the Material kind benefit from the bonus. Their amounts are used
        // directly as kilograms, while components count in pieces and stay as listed.
        if (Res && Res->Kind == EProductionResourceKind::Material)
            MaterialKg += Entry.Amount;
    }
    if (Bonus > 0.f && MaterialKg > 0.f && OutResidueKg > 0.f)
    {
        // The gain is limited by the residue there is. With 40 kg of material, 10 kg of residue
        // and a bonus of 0.1, 4 kg move over: 44 kg and 6 kg. With a bonus of 0.5 all 10 kg move,
        // giving 50 kg and none.
        const float Extra = FMath::Min(MaterialKg * Bonus, OutResidueKg);
        for (FProductionAmount& Output : Outputs)
        {
            const FProductionResourceDef* Res = Settings->FindResource(Output.ResourceId);
            if (Res && Res->Kind == EProductionResourceKind::Material)
                Output.Amount *= 1.f + Extra / MaterialKg;
        }
        OutResidueKg -= Extra;
    }
    return Outputs;
}

TArray<FProductionAmount> UProductionSubsystem::PreviewSorting(FName SiteId, EWasteType WasteType, float Kg,
                                                               float ContaminatedKg, float& OutResidueKg) const
{
    return ComputeSortingOutputs(SiteId, WasteType, Kg, ContaminatedKg, OutResidueKg);
}

// An unknown item gives no outputs and zero residue.
TArray<FProductionAmount> UProductionSubsystem::PreviewBreakdown(FName SiteId, FName ItemId, float& OutResidueKg) const
{
    OutResidueKg = 0.f;
    const FItemBreakdownDef* Breakdown = ProductionDataSet()->FindBreakdown(ItemId);
    return Breakdown ? ComputeBreakdownOutputs(SiteId, *Breakdown, OutResidueKg) : TArray<FProductionAmount>();
}

// Uses the same 0.5 kg limit below which StartProcessingJob ignores a load, so entries too small
// to be picked don't pile up.
void UProductionSubsystem::CompactInputStock(FProductionSiteState& State)
{
    State.InputStock.RemoveAll([](const FWasteCargoLoad& Load) { return Load.WeightKg <= 0.5f; });
}

// Keeps one entry per waste type, so deliveries of the same type merge. The returned reference
// leads into the site's InputStock and is good only until that array changes.
FWasteCargoLoad& UProductionSubsystem::FindOrAddInputLoad(FProductionSiteState& State, EWasteType WasteType)
{
    if (FWasteCargoLoad* Load = State.InputStock.FindByPredicate([WasteType](const FWasteCargoLoad& L) { return L.WasteType == WasteType; }))
        return *Load;
    FWasteCargoLoad& Load = State.InputStock.AddDefaulted_GetRef();
    Load.WasteType = WasteType;
    Load.WeightKg = 0.f;
    Load.SellValue = 0.f;
    Load.ContaminatedWeightKg = 0.f;
    return Load;
}

// Used by the console to push waste through an owned site at once. Unknown sites and waste type
// names are ignored. It finishes the running jobs of all sites along the way, not just those of
// the fed one.
void UProductionSubsystem::FeedSite(FName SiteId, const FString& WasteTypeName, float Kg)
{
    FProductionSiteState* State = GetSiteState(SiteId);
    const int64 Value = StaticEnum<EWasteType>()->GetValueByNameString(WasteTypeName);
    if (!State || Value == INDEX_NONE)
        return;
    FindOrAddInputLoad(*State, static_cast<EWasteType>(Value)).WeightKg += Kg;
    // Each round starts jobs, sets their time to zero and lets Tick complete them. The limit of 50
    // rounds ends the loop even when the waiting weight doesn't go down.
    for (int32 Round = 0; Round < 50; ++Round)
    {
        const FProductionSiteState* Site = GetSiteState(SiteId);
        float Waiting = 0.f;
        for (const FWasteCargoLoad& Load : Site ? Site->InputStock : TArray<FWasteCargoLoad>())
            Waiting += Load.WeightKg;
        // Tiny remainders don't matter: a pile of 0.5 kg or less starts no job, so waiting for
        // exactly zero could use up all the rounds.
        if (Waiting <= 1.f)
            break;
        RunWorkPass();
        for (FProductionJob& Job : Data.Jobs)
            Job.RemainingSeconds = 0.f;
        Tick(0.f);
    }
}

// ---- recipes and jobs ----

int32 UProductionSubsystem::GetActiveJobCount(FName SiteId) const
{
    // Counts running jobs by site id. There is no list of lines; a line is busy simply because a
    // job exists.
    int32 Count = 0;
    for (const FProductionJob& Job : Data.Jobs)
        Count += Job.SiteId == SiteId ? 1 : 0;
    return Count;
}

// Gives the first obstacle in the order recipe, site, upgrade, free line, inputs. The work pass
// also uses it to test repeat recipes and throws the text away.
bool UProductionSubsystem::CanStartRecipe(FName RecipeId, FString& OutText) const
{
    OutText.Empty();
    const FProductionRecipe* Recipe = ProductionDataSet()->FindRecipe(RecipeId);
    if (!Recipe)
    {
        OutText = TEXT("Unknown recipe.");
        return false;
    }
    const FProductionSiteState* State = GetSiteState(Recipe->SiteId);
    if (!State)
    {
        OutText = FString::Printf("Needs the %s.", *SiteNameOf(Recipe->SiteId));
        return false;
    }
    if (State->UpgradeTier < Recipe->RequiredSiteTier)
    {
        const FProductionSiteDef* Def = FindSiteDef(Recipe->SiteId);
        // Tiers count from 1 and the upgrade list from 0, so tier 2 is the one unlocked by
        // Upgrades[1].
        const int32 Index = Recipe->RequiredSiteTier - 1;
        const FString UpgradeName =
            Def && Def->Upgrades.IsValidIndex(Index) ? Def->Upgrades[Index].DisplayName.ToString() : FString();
        OutText = FString::Printf("Needs the %s upgrade.", *UpgradeName);
        return false;
    }
    if (GetActiveJobCount(Recipe->SiteId) >= GetSiteLineCount(Recipe->SiteId))
    {
        OutText = TEXT("Every line is busy.");
        return false;
    }
    TArray<FString> Shortfalls;
    if (!HasResources(Recipe->Inputs, &Shortfalls))
    {
        OutText = FString::Printf("Missing %s.", *ProductionJoin(Shortfalls, TEXT(", ")));
        return false;
    }
    return true;
}

// Inputs leave the stock now and outputs arrive in CompleteJob, so two recipes can't both claim
// the same stock. Nothing is taken when the check fails.
bool UProductionSubsystem::StartRecipe(FName RecipeId, FString& OutText)
{
    if (!CanStartRecipe(RecipeId, OutText))
        return false;
    const FProductionRecipe* Recipe = ProductionDataSet()->FindRecipe(RecipeId);
    RemoveResources(Recipe->Inputs);
    const float Seconds = Recipe->Seconds / (GetSiteSpeedMultiplier(Recipe->SiteId) *
                                             FMath::Max(GetCardBonus(ECardEffectType::ProcessingSpeedBonus), 0.01f));
    const FString Name = Recipe->DisplayName.ToString();
    // The running cost is fixed here with the present card reduction but charged at completion,
    // where the factory multiplier of owned sites is applied as well.
    AddJob(Recipe->SiteId, EProductionJobKind::Manufacturing, RecipeId, Name, Seconds, Recipe->Outputs, 0.f,
           GetCardReduction(ECardEffectType::ProcessingCostReduction) * Recipe->RunningCost, 0.f);
    // Shown as minutes and seconds: 125.7 seconds become 2:05.
    const int32 Whole = static_cast<int32>(std::floor(Seconds));
    OutText = FString::Printf("Started: %s (%d:%02d).", *Name, Whole / 60, Whole % 60);
    MarkDirty();
    OnProductionChanged.Broadcast();
    return true;
}

// Does nothing for an unknown recipe or a site not owned. A recipe is listed at most once, since a
// second entry would give it two turns in the rotation.
void UProductionSubsystem::SetRecipeRepeat(FName RecipeId, bool bRepeat)
{
    const FProductionRecipe* Recipe = ProductionDataSet()->FindRecipe(RecipeId);
    FProductionSiteState* State = Recipe ? GetSiteState(Recipe->SiteId) : nullptr;
    if (!State)
        return;
    if (bRepeat)
    {
        if (!State->RepeatRecipes.Contains(RecipeId))
            State->RepeatRecipes.Add(RecipeId);
    }
    else
    {
        State->RepeatRecipes.Remove(RecipeId);
    }
    MarkDirty();
    OnProductionChanged.Broadcast();
    // Runs at once so that a recipe just switched on needn't wait for the next pass. State isn't
    // used after this, as the broadcast and the pass may change the list.
    RunWorkPass();
}

bool UProductionSubsystem::IsRecipeRepeating(FName RecipeId) const
{
    const FProductionRecipe* Recipe = ProductionDataSet()->FindRecipe(RecipeId);
    const FProductionSiteState* State = Recipe ? GetSiteState(Recipe->SiteId) : nullptr;
    return State && State->RepeatRecipes.Contains(RecipeId);
}

// An unknown recipe gives an empty list, the same as one whose inputs are all there.
TArray<FString> UProductionSubsystem::DescribeMissingInputs(FName RecipeId) const
{
    TArray<FString> Shortfalls;
    if (const FProductionRecipe* Recipe = ProductionDataSet()->FindRecipe(RecipeId))
        HasResources(Recipe->Inputs, &Shortfalls);
    return Shortfalls;
}

// Price factor for exports by hour of day. The evening peak from 16:30 up to 20:00 pays 1.6,
// daytime from 7:00 pays 1, and the remaining hours pay 0.6. Start hours belong to their band and
// end hours don't: 16.5 pays 1.6 and 20 pays 0.6.
float UProductionSubsystem::GetExportPriceFactor(float Hour)
{
    if (Hour >= 16.5f && Hour < 20.f)
        return 1.6f;
    if (Hour >= 7.f && Hour < 16.5f)
        return 1.0f;
    return 0.6f;
}

// Books everything a finished job brings: outputs to stock or straight to sale, then fees,
// experience, card uses, the message and milestones. The job must already be off the list, which
// Tick sees to, or it could complete twice.
void UProductionSubsystem::CompleteJob(const FProductionJob& Job)
{
    const UProductionSettings* Settings = ProductionDataSet();
    const FProductionSiteDef* Def = FindSiteDef(Job.SiteId);
    const FString SiteName = SiteNameOf(Job.SiteId);
    USorvoEconomySubsystem* Economy = ProductionServiceOf<USorvoEconomySubsystem>(this);

    for (const FProductionAmount& Output : Job.Outputs)
    {
        // Resources the site sells by itself, such as power for the grid, never enter the stock;
        // the continue below skips both the stock and the lifetime production figures.
        if (Def && Def->AutoSellResources.Contains(Output.ResourceId))
        {
            const float Factor = GetGameWorld() ? GetExportPriceFactor(GetCurrentHour()) : 1.f;
            const float UnitValue = GetUnitValue(this, Output.ResourceId);
            // Energy is priced like other resources and then scaled by the hour at which the job
            // ends, not the hour at which it began. Without a world the factor is 1.
            const float Value = UnitValue * Output.Amount * Factor;
            const FString AmountText = Settings->FormatAmount(Output.ResourceId, Output.Amount);
            if (Economy)
            {
                Economy->AddCreditsWithCategory(Value, ECompanyTransactionCategory::Processing,
                                                FString::Printf("%s: %s exported", *SiteName, *AmountText));
                Data.LifetimeSalesValue += Value;
            }
            const TCHAR* Suffix = Factor > 1.f ? TEXT(" (evening peak)") : Factor < 1.f ? TEXT(" (overnight)") : TEXT("");
            SendMessage(FString::Printf("%s exported %s to the grid at %s/MWh%s: %s", *SiteName, *AmountText,
                                        *FormatMoney(UnitValue * Factor, 0), Suffix, *FormatMoneySigned(Value, 0)),
                        GoldColour);
            continue;
        }
        AddStock(Output.ResourceId, Output.Amount);
        if (Job.Kind == EProductionJobKind::Manufacturing)
            Data.LifetimeProduced.FindOrAdd(Output.ResourceId) += Output.Amount;
    }
    // One dismantling job stands for exactly one queued item, so adding 1 is right whatever the
    // outputs are.
    if (Job.Kind == EProductionJobKind::Dismantling)
        Data.LifetimeItemsDismantled += 1;

    // The fee is per tonne, hence the 0.001: at 40 per tonne, 250 kg of residue cost 10 before the
    // card reduction. The reduction is read at completion here, unlike the cost stored in the job.
    const float ResidueFee =
        GetCardReduction(ECardEffectType::ProcessingCostReduction) * Settings->ResidueFeePerTonne * Job.ResidueKg * 0.001f;
    float Running = Job.CompletionCost;
    if (Job.Kind == EProductionJobKind::Manufacturing)
    {
        // The best multiplier among owned sites applies to manufacturing wherever it takes place.
        // Multipliers don't stack: 0.8 and 0.9 give 0.8, and starting at 1 means that no site can
        // raise the cost.
        float Lowest = 1.f;
        for (const FProductionSiteState& Owned : Data.Sites)
        {
            if (const FProductionSiteDef* OwnedDef = FindSiteDef(Owned.SiteId))
                Lowest = FMath::Min(Lowest, OwnedDef->FactoryRunningCostMultiplier);
        }
        Running *= Lowest;
    }
    // Residue and running cost are booked as one entry, and amounts too small to show are left
    // out. The funds aren't checked, because the work is already done.
    if (ResidueFee + Running > 0.005f && Economy)
    {
        Economy->AddCreditsWithCategory(-(ResidueFee + Running),
                                        Job.Kind == EProductionJobKind::Manufacturing ? ECompanyTransactionCategory::Processing
                                                                                      : ECompanyTransactionCategory::SiteFee,
                                        FString::Printf("%s: %s", *SiteName, *Job.Label));
    }

    // Experience follows the value of all outputs, including those sold directly above, so selling
    // to the grid isn't a disadvantage. At 0.05 per unit of value, outputs worth 2000 give 100.
    float OutputValue = 0.f;
    for (const FProductionAmount& Output : Job.Outputs)
        OutputValue += GetUnitValue(this, Output.ResourceId) * Output.Amount;
    if (UPlayerProgressionSubsystem* Progression = ProductionServiceOf<UPlayerProgressionSubsystem>(this))
        Progression->AddEXP(OutputValue * Settings->EXPPerValue);
    if (UCardSubsystem* Cards = ProductionServiceOf<UCardSubsystem>(this))
        Cards->ConsumeUsesForTrigger(ECardUsesTrigger::ProcessingBatch);

    const FString OutputsText = Settings->FormatAmounts(Job.Outputs);
    const FString Made = OutputsText.IsEmpty() ? FString(TEXT("nothing usable")) : OutputsText;
    switch (Job.Kind)
    {
    case EProductionJobKind::Sorting:
        SendMessage(FString::Printf("%s: %s -> %s", *SiteName, *Job.Label, *Made), PaleBlueColour);
        break;
    case EProductionJobKind::Dismantling:
        // The job label starts with the word that StartProcessingJob put there. It is cut off so
        // that the message names the item alone; a change to that label has to be made here too.
        SendMessage(FString::Printf("%s done: %s", *Job.Label.Replace(TEXT("Dismantling "), TEXT(""), ESearchCase::IgnoreCase),
                                    *Made),
                    PaleBlueColour);
        break;
    case EProductionJobKind::Manufacturing:
        SendMessage(FString::Printf("%s made: %s", *SiteName, *OutputsText), GreenColour);
        break;
    }
    if (Job.Kind == EProductionJobKind::Manufacturing && !Job.Outputs.IsEmpty())
    {
        UMilestoneSubsystem::NotifyMilestone(this, EMilestone::FirstManufacture);
        // Looks at the first output alone, so a recipe that yields the kit as a by-product further
        // down the list doesn't count.
        if (Job.Outputs[0].ResourceId == FName(TEXT("AutomationKit")))
            UMilestoneSubsystem::NotifyMilestone(this, EMilestone::FirstAutomationKit);
    }
    MarkDirty();
    OnProductionChanged.Broadcast();
}

// ---- stock values and sales ----

float UProductionSubsystem::GetUnitValue(const UObject* WorldContext, FName ResourceId)
{
    // Value of one unit. Resources without a market commodity use their fixed base value, as do
    // those whose market or commodity can't be found; an unknown resource is worth 0.
    const FProductionResourceDef* Res = ProductionDataSet()->FindResource(ResourceId);
    if (!Res)
        return 0.f;
    if (Res->MarketCommodityId.IsNone())
        return Res->BaseValue;
    const UWasteMarketSubsystem* Market = ProductionServiceOf<UWasteMarketSubsystem>(WorldContext);
    FMarketCommodityState State;
    if (!Market || !Market->GetCommodityState(Res->MarketCommodityId, State))
        return Res->BaseValue;
    const UCardSubsystem* Cards = ProductionServiceOf<UCardSubsystem>(WorldContext);
    const float CardMultiplier = Cards ? Cards->GetCommodityValueMultiplier(Res->MarketCommodityId) : 1.f;
    // Market prices are per tonne and stock of such resources is counted in kilograms. A price of
    // 400 with a card factor of 1.1 gives 0.44 per unit.
    return Market->GetCurrentPricePerTon(Res->MarketCommodityId) * CardMultiplier * 0.001f;
}

// Direct and hauled sales differ only in the fraction of the unit value that the resource grants
// to each, so both follow the market in the same way.
float UProductionSubsystem::GetDirectSaleValue(const UObject* WorldContext, FName ResourceId, float Amount)
{
    const FProductionResourceDef* Res = ProductionDataSet()->FindResource(ResourceId);
    return Res ? GetUnitValue(WorldContext, ResourceId) * Amount * Res->DirectSaleFraction : 0.f;
}

float UProductionSubsystem::GetHauledSaleValue(const UObject* WorldContext, FName ResourceId, float Amount)
{
    const FProductionResourceDef* Res = ProductionDataSet()->FindResource(ResourceId);
    return Res ? GetUnitValue(WorldContext, ResourceId) * Amount * Res->HauledSaleFraction : 0.f;
}

// Sells at the direct price without a shipment or a buyer. Asking for more than is held sells what
// there is.
bool UProductionSubsystem::SellStock(FName ResourceId, float Amount, FString& OutText)
{
    const UProductionSettings* Settings = ProductionDataSet();
    const FProductionResourceDef* Res = Settings->FindResource(ResourceId);
    // An unknown resource gives 0 and is refused just below, so Res can be used without a test
    // after that. The negated comparison there also refuses an amount that is not a number.
    const float Selling = Res ? FMath::Min(GetStock(ResourceId), Amount) : 0.f;
    if (!(Selling > 0.001f))
    {
        OutText = TEXT("Nothing to sell.");
        return false;
    }
    // Valued before the delivery is reported, so this sale gets the price the player saw, whatever
    // the market makes of the report.
    const float Value = GetDirectSaleValue(this, ResourceId, Selling);
    AddStock(ResourceId, -Selling);
    Data.LifetimeSalesValue += Value;
    if (!Res->MarketCommodityId.IsNone())
    {
        // The two services use different units: the market is told kilograms and the contracts
        // tonnes, hence the factor 0.001.
        if (UWasteMarketSubsystem* Market = ProductionServiceOf<UWasteMarketSubsystem>(this))
            Market->ReportDelivery(Res->MarketCommodityId, Selling);
        if (UFactoryContractSubsystem* Contracts = ProductionServiceOf<UFactoryContractSubsystem>(this))
            Contracts->DeliverToContracts(Res->MarketCommodityId, Selling * 0.001f);
    }
    const FString AmountText = Settings->FormatAmount(ResourceId, Selling);
    if (USorvoEconomySubsystem* Economy = ProductionServiceOf<USorvoEconomySubsystem>(this))
        Economy->AddCreditsWithCategory(Value, ECompanyTransactionCategory::Processing,
                                        FString::Printf("Sold %s", *AmountText));
    UGameAudioSubsystem::PlayMoneyEarned(this);
    OutText = FString::Printf("Sold %s for %s.", *AmountText, *FormatMoney(Value, 0));
    MarkDirty();
    OnProductionChanged.Broadcast();
    return true;
}

// Lists uses from the whole data set, including sites not owned yet, so the player can see what a
// resource is worth keeping for.
TArray<FString> UProductionSubsystem::DescribeResourceUses(FName ResourceId) const
{
    const UProductionSettings* Settings = ProductionDataSet();
    TArray<FString> Uses;
    for (const FProductionRecipe& Recipe : Settings->Recipes)
    {
        if (ProductionAmountsHold(Recipe.Inputs, ResourceId))
            Uses.Add(FString::Printf("Makes %s (%s)", *Recipe.DisplayName.ToString(), *SiteNameOf(Recipe.SiteId)));
    }
    for (const FProductionSiteDef& Site : Settings->Sites)
    {
        const FString SiteName = Site.DisplayName.ToString();
        if (ProductionAmountsHold(Site.PurchaseResources, ResourceId))
            Uses.Add(FString::Printf("Buys the %s", *SiteName));
        for (const FProductionSiteUpgrade& Upgrade : Site.Upgrades)
        {
            if (ProductionAmountsHold(Upgrade.ResourceCost, ResourceId))
                Uses.Add(FString::Printf("Upgrade: %s (%s)", *Upgrade.DisplayName.ToString(), *SiteName));
        }
    }
    return Uses;
}

// ---- customer orders ----

namespace {
// A uniform pick from Count entries.
int32 ProductionOrderPick(int32 Count)
{
    // Count must be at least 1; zero would give -1. The upper limit keeps the index valid should
    // the random value be exactly 1. With 3 entries, 0.5 gives index 1.
    return FMath::Min(static_cast<int32>(FGameRandom::Unit() * static_cast<float>(Count)), Count - 1);
}
} // namespace

// Filters candidates for the order board. An order needs a known resource, a buyer type and at
// least one customer name, and there is at most one open order per resource. PostNewOrders relies
// on this when it uses FindResource without a null test.
bool UProductionSubsystem::IsExcludedFromNewOrders(FName ResourceId) const
{
    const UProductionSettings* Settings = ProductionDataSet();
    const FProductionResourceDef* Res = Settings->FindResource(ResourceId);
    if (!Res)
        return true;
    const FProductionBuyerTypeDef* Buyer = Settings->FindBuyerType(Res->BuyerId);
    if (Res->BuyerId.IsNone() || !Buyer || Buyer->Customers.IsEmpty())
        return true;
    return Data.Orders.ContainsByPredicate([ResourceId](const FProductionOrder& O) { return O.ResourceId == ResourceId; });
}

// Rounds the wanted amount to whole units and keeps it between 1 and the bound. With a bound of
// 100, a wish for 43.4 becomes 43 and then 40 through the rounding to tens below.
float UProductionSubsystem::ComputeOrderAmount(float Bound, float WantedUnits)
{
    float Amount = FMath::Max(FMath::Min(FMath::Max(Bound, 1.f), std::floor(WantedUnits + 0.5f)), 1.f);
    // Large amounts are rounded to tens to read well, but not beyond the bound: 57 would become 60
    // and goes back to 57 if the bound is 57. Up to 40 the exact number stays.
    if (Amount > 40.f)
        Amount = FMath::Min(std::floor(Amount / 10.f + 0.5f) * 10.f, Bound);
    return Amount;
}

// Rounds to steps of 0.05, so the percentage in the message is a multiple of five: 1.37 becomes
// 1.35.
float UProductionSubsystem::RoundOrderPremium(float Premium)
{
    return std::floor(Premium * 20.f + 0.5f) * 0.05f;
}

// Rounds to steps of 50 and gives at least 50, so even a tiny order carries a visible bonus: 130
// becomes 150, and 10 becomes 50.
float UProductionSubsystem::RoundOrderBonus(float Bonus)
{
    return FMath::Max(std::floor(Bonus / 50.f + 0.5f) * 50.f, 50.f);
}

// Posts up to Count orders for goods the player can make or salvage. Fewer appear when the board
// is full or the candidates run out. It neither saves nor broadcasts; the callers do that after
// their other changes.
void UProductionSubsystem::PostNewOrders(int32 Count, int32 Day)
{
    const UProductionSettings* Settings = ProductionDataSet();
    TArray<FName> Candidates;
    for (const FProductionSiteState& Site : Data.Sites)
    {
        for (const FProductionRecipe& Recipe : Settings->Recipes)
        {
            if (Recipe.SiteId != Site.SiteId || Recipe.RequiredSiteTier > Site.UpgradeTier)
                continue;
            for (const FProductionAmount& Output : Recipe.Outputs)
                Candidates.AddUnique(Output.ResourceId);
        }
    }
    // One owned dismantling site is enough to make all components eligible, even those that no
    // recipe yields.
    const bool bDismantles = Data.Sites.ContainsByPredicate([this](const FProductionSiteState& Site) {
        const FProductionSiteDef* Def = FindSiteDef(Site.SiteId);
        return Def && Def->bDismantlesBulkyItems;
    });
    if (bDismantles)
    {
        for (const FProductionResourceDef& Res : Settings->Resources)
        {
            if (Res.Kind == EProductionResourceKind::Component)
                Candidates.AddUnique(Res.Id);
        }
    }
    Candidates.RemoveAll([this](FName Id) { return IsExcludedFromNewOrders(Id); });

    // Order value rises in a straight line from level 1 to the top level. With a top level of 35,
    // level 18 gives 17 / 34 = 0.5. The lower limit of 1 avoids a division by zero if the top
    // level is set to 1.
    const float Top = static_cast<float>(FMath::Max(Settings->OrderValueTopLevel - 1, 1));
    const float LevelFactor = FMath::Clamp(static_cast<float>(GetPlayerLevel() - 1) / Top, 0.f, 1.f);
    for (int32 Posted = 0; Posted < Count; ++Posted)
    {
        if (Data.Orders.Num() >= Settings->MaxOpenOrders || Candidates.IsEmpty())
            break;
        // The buyer type is drawn first and the resource second. A type with five goods therefore
        // comes up as often as one with a single good, which keeps the customers varied.
        TArray<FName> BuyerIds;
        for (FName Id : Candidates)
            BuyerIds.AddUnique(Settings->FindResource(Id)->BuyerId);
        const FName BuyerId = BuyerIds[ProductionOrderPick(BuyerIds.Num())];
        TArray<FName> OfBuyer;
        for (FName Id : Candidates)
        {
            if (Settings->FindResource(Id)->BuyerId == BuyerId)
                OfBuyer.Add(Id);
        }
        const FName ResourceId = OfBuyer[ProductionOrderPick(OfBuyer.Num())];
        // Taken out so that a second order in the same call can't ask for the same resource; the
        // exclusion filter ran once, before the loop.
        Candidates.Remove(ResourceId);
        const FProductionResourceDef* Res = Settings->FindResource(ResourceId);
        const FProductionBuyerTypeDef* Buyer = Settings->FindBuyerType(BuyerId);

        // Held above zero because the target value is divided by it to get a number of units.
        const float UnitValue = Res ? FMath::Max(GetHauledSaleValue(this, ResourceId, 1.f), 0.01f) : 0.01f;
        const int32 Days = Settings->MinOrderDays + FGameRandom::RandRange(0, FMath::Max(Settings->MaxOrderDays - Settings->MinOrderDays, 0));
        // The level sets the middle and chance spreads it from 0.7 to 1.3. At a factor of 0.5
        // between 3000 and 60000 the middle is 31500, so targets run from 22050 to 40950.
        const float Target = (Settings->OrderValueAtStart + (Settings->OrderValueAtTop - Settings->OrderValueAtStart) * LevelFactor) *
                             (0.7f + 0.6f * FGameRandom::Unit());
        const float UnitWeight = FMath::Max(Res->UnitWeightKg, 0.01f);
        // No order exceeds what fits in the permitted number of shipments. With 18000 kg, 2
        // shipments and 25 kg a piece, that is 1440 pieces.
        const float Cap = FMath::Max(std::floor(Settings->ShipmentMaxWeightKg * Settings->MaxOrderShipments / UnitWeight), 1.f);
        float Largest = 0.f;
        for (const FProductionRecipe& Recipe : Settings->Recipes)
        {
            for (const FProductionAmount& Input : Recipe.Inputs)
            {
                if (Input.ResourceId == ResourceId)
                    Largest = FMath::Max(Largest, Input.Amount);
            }
        }
        // Scales demand by use. If the hungriest recipe takes 4 units a run, 6 runs a day over 3
        // days make 72. A resource that no recipe uses gets a flat daily figure instead: 3 days at
        // 20 make 60.
        const float Demand = Largest > 0.f ? Largest * Settings->OrderRunsPerDay * static_cast<float>(Days)
                                           : static_cast<float>(Days) * Settings->OrderComponentsPerDay;
        // Ample stock can raise the bound above this demand: 200 in stock against a demand of 72
        // permits 200. The shipment cap still applies.
        const float Bound = FMath::Min(FMath::Max(std::floor(GetStock(ResourceId)), Demand), Cap);
        const float Amount = ComputeOrderAmount(Bound, Target / UnitValue);

        FProductionOrder& Order = Data.Orders.AddDefaulted_GetRef();
        Order.OrderId = Data.NextOrderId++;
        Order.BuyerId = BuyerId;
        Order.CustomerName = Buyer->Customers[ProductionOrderPick(Buyer->Customers.Num())];
        Order.ResourceId = ResourceId;
        Order.Amount = Amount;
        Order.Delivered = 0.f;
        const float Premium = Settings->MinOrderPremium + FGameRandom::Unit() * (Settings->MaxOrderPremium - Settings->MinOrderPremium);
        Order.PriceMultiplier = RoundOrderPremium(Premium);
        Order.BonusMoney = RoundOrderBonus(Settings->OrderBonusFraction * Amount * UnitValue);
        // The day of posting counts as the first. An order posted on day 5 for 3 days ends with
        // day 7.
        Order.LastDay = Day + Days - 1;
        SendMessage(FString::Printf("New order: %s wants %s by the end of day %d (+%d%%, %s bonus). Haul it to %s.",
                                    *Order.CustomerName, *Settings->FormatAmount(ResourceId, Amount), Order.LastDay,
                                    static_cast<int32>(std::floor((Order.PriceMultiplier - 1.f) * 100.f + 0.5f)),
                                    *FormatMoney(Order.BonusMoney, 0), *Buyer->DisplayName.ToString().ToLower()),
                    PaleBlueColour);
    }
}

// Spreads a delivery over matching open orders and returns the extra money alone: premium and
// bonus on top of the plain sale value, which the caller pays for the full amount. Goods beyond
// the orders just earn nothing extra.
float UProductionSubsystem::FillOrders(FName ResourceId, float Amount, const TArray<FName>& BuyerIds, float UnitValue,
                                       FString& OutNote)
{
    const UProductionSettings* Settings = ProductionDataSet();
    float Bonus = 0.f;
    TArray<FString> Notes;
    float Left = Amount;
    while (Left > 0.0001f)
    {
        int32 Best = INDEX_NONE;
        for (int32 I = 0; I < Data.Orders.Num(); ++I)
        {
            const FProductionOrder& Order = Data.Orders[I];
            if (Order.ResourceId != ResourceId || !BuyerIds.Contains(Order.BuyerId) ||
                !(FMath::Max(Order.Amount - Order.Delivered, 0.f) > 0.f))
                continue;
            // The order that ends soonest is served first. On equal days the one posted earlier
            // wins, because a later entry must be strictly sooner to replace it.
            if (Best == INDEX_NONE || Order.LastDay < Data.Orders[Best].LastDay)
                Best = I;
        }
        if (Best == INDEX_NONE)
            break;
        FProductionOrder& Order = Data.Orders[Best];
        // Either the order or the delivery is used up by this step. A partly served order thus
        // means that nothing is left to hand out, and the loop ends.
        const float Take = FMath::Min(FMath::Max(Order.Amount - Order.Delivered, 0.f), Left);
        Left -= Take;
        Order.Delivered += Take;
        // Just the part above 1 is added here. For 30 units worth 100 each at a multiplier of 1.4,
        // this is 30 * 100 * 0.4 = 1200.
        Bonus += Take * UnitValue * (Order.PriceMultiplier - 1.f);
        const float Wanted = Order.Amount - Order.Delivered;
        if (Wanted > 0.0001f)
        {
            Notes.Add(FString::Printf("%s still wants %s", *Order.CustomerName, *Settings->FormatAmount(ResourceId, Wanted)));
            continue;
        }
        // The fixed bonus is paid when the order is complete, not in parts. The order is removed
        // at the end, after its name and bonus have been used for the note.
        Bonus += Order.BonusMoney;
        Data.LifetimeOrdersFilled += 1;
        if (UPlayerProgressionSubsystem* Progression = ProductionServiceOf<UPlayerProgressionSubsystem>(this))
            Progression->AddEXP(Order.Amount * UnitValue * Settings->EXPPerValue);
        Notes.Add(FString::Printf("order for %s filled, %s bonus", *Order.CustomerName, *FormatMoney(Order.BonusMoney, 0)));
        Data.Orders.RemoveAt(Best);
    }
    if (!Notes.IsEmpty())
        OutNote = FString::Printf("  (%s)", *ProductionJoin(Notes, TEXT("; ")));
    return Bonus;
}

// The pointers lead into Data.Orders and are good only until an order is added or removed.
TArray<FProductionOrder*> UProductionSubsystem::FindOrdersForResource(FName ResourceId)
{
    TArray<FProductionOrder*> Found;
    for (FProductionOrder& Order : Data.Orders)
    {
        if (Order.ResourceId == ResourceId)
            Found.Add(&Order);
    }
    return Found;
}

// ---- dispatch bays and buyers ----

void UProductionSubsystem::RegisterBay(AProductShipmentBay* Bay)
{
    // Bays are held weakly, since they belong to the level and can vanish with it. Dead entries
    // are cleared on each registration, and registering twice has no effect.
    if (!Bay)
        return;
    RegisteredBays.RemoveAll([](const TWeakObjectPtr<AProductShipmentBay>& Entry) { return !Entry.IsValid(); });
    if (!RegisteredBays.ContainsByPredicate([Bay](const TWeakObjectPtr<AProductShipmentBay>& Entry) { return Entry.Get() == Bay; }))
        RegisteredBays.Add(Bay);
}

void UProductionSubsystem::UnregisterBay(AProductShipmentBay* Bay)
{
    RegisteredBays.RemoveAll(
        [Bay](const TWeakObjectPtr<AProductShipmentBay>& Entry) { return !Entry.IsValid() || Entry.Get() == Bay; });
}

// Works like RegisterBay, but also refreshes the bay signs, because a load may have had no buyer
// until this one appeared.
void UProductionSubsystem::RegisterBuyer(AProductBuyer* Buyer)
{
    if (!Buyer)
        return;
    RegisteredBuyers.RemoveAll([](const TWeakObjectPtr<AProductBuyer>& Entry) { return !Entry.IsValid(); });
    if (!RegisteredBuyers.ContainsByPredicate([Buyer](const TWeakObjectPtr<AProductBuyer>& Entry) { return Entry.Get() == Buyer; }))
        RegisteredBuyers.Add(Buyer);
    // A bay's sign names the buyer of its load.
    for (AProductShipmentBay* Bay : GetRegisteredBays())
        Bay->RefreshSign();
}

void UProductionSubsystem::UnregisterBuyer(AProductBuyer* Buyer)
{
    RegisteredBuyers.RemoveAll(
        [Buyer](const TWeakObjectPtr<AProductBuyer>& Entry) { return !Entry.IsValid() || Entry.Get() == Buyer; });
}

TArray<AProductShipmentBay*> UProductionSubsystem::GetRegisteredBays() const
{
    TArray<AProductShipmentBay*> Bays;
    for (const TWeakObjectPtr<AProductShipmentBay>& Entry : RegisteredBays)
    {
        if (AProductShipmentBay* Bay = Entry.Get())
            Bays.Add(Bay);
    }
    return Bays;
}

TArray<AProductBuyer*> UProductionSubsystem::GetRegisteredBuyers() const
{
    TArray<AProductBuyer*> Buyers;
    for (const TWeakObjectPtr<AProductBuyer>& Entry : RegisteredBuyers)
    {
        if (AProductBuyer* Buyer = Entry.Get())
            Buyers.Add(Buyer);
    }
    return Buyers;
}

// If several bays share an id, the one registered last is returned. A shipment can name a bay that
// isn't loaded, so null is a normal answer.
AProductShipmentBay* UProductionSubsystem::FindRegisteredBay(FName BayId) const
{
    AProductShipmentBay* Found = nullptr;
    for (AProductShipmentBay* Bay : GetRegisteredBays())
    {
        if (Bay->BayId == BayId)
            Found = Bay;
    }
    return Found;
}

// Returns the first registered buyer that takes the resource. CanShip, ShipGoods and SendCourier
// all use it, so the estimate and the courier's destination agree as long as the buyers stay the
// same.
AProductBuyer* UProductionSubsystem::FindBuyerFor(FName ResourceId) const
{
    for (AProductBuyer* Buyer : GetRegisteredBuyers())
    {
        if (Buyer->BuysResource(ResourceId))
            return Buyer;
    }
    return nullptr;
}

// ---- shipments, couriers and deliveries ----

const FProductionShipment* UProductionSubsystem::FindShipment(FName BayId) const
{
    // A bay has at most one shipment, since ShipGoods picks free bays only. An empty id is refused
    // so that it can't match a record without a bay.
    if (BayId.IsNone())
        return nullptr;
    return Data.Shipments.FindByPredicate([BayId](const FProductionShipment& S) { return S.BayId == BayId; });
}

const FProductionCourierRun* UProductionSubsystem::FindCourierRun(FName BayId) const
{
    if (BayId.IsNone())
        return nullptr;
    return Data.Couriers.FindByPredicate([BayId](const FProductionCourierRun& R) { return R.BayId == BayId; });
}

// The largest load that one container can take now, limited by stock and by weight. Materials may
// be fractional, as they are weighed, while other kinds go in whole pieces.
float UProductionSubsystem::GetMaxShipmentAmount(FName ResourceId) const
{
    const UProductionSettings* Settings = ProductionDataSet();
    const FProductionResourceDef* Res = Settings->FindResource(ResourceId);
    if (!Res)
        return 0.f;
    const float Cap = Settings->ShipmentMaxWeightKg / FMath::Max(Res->UnitWeightKg, 0.01f);
    const float Stock = GetStock(ResourceId);
    if (Res->Kind == EProductionResourceKind::Material)
        return FMath::Max(FMath::Min(Stock, Cap), 0.f);
    // Whole pieces, forgiving a rounding error just short of a thousandth (0.999 pieces are not one).
    return FMath::Max(FMath::Min(std::floor(Stock + 0.0009f), std::floor(Cap)), 0.f);
}

namespace {
// Registered and alive (the caller's list), no shipment names it and its container is home.
bool ProductionBayIsFree(const UProductionSubsystem& Production, const AProductShipmentBay* Bay)
{
    return Bay && !Production.FindShipment(Bay->BayId) && !Bay->IsContainerAway();
}
} // namespace

// Tests in the order shippable, in stock, buyer present, bay free. Less than one unit counts as
// none, for materials as well.
bool UProductionSubsystem::CanShip(FName ResourceId, FString& OutText) const
{
    const FProductionResourceDef* Res = ProductionDataSet()->FindResource(ResourceId);
    if (!Res || Res->BuyerId.IsNone())
    {
        OutText = TEXT("Sold at the market, not shipped.");
        return false;
    }
    if (GetMaxShipmentAmount(ResourceId) < 1.f)
    {
        OutText = TEXT("None in stock.");
        return false;
    }
    if (!FindBuyerFor(ResourceId))
    {
        OutText = TEXT("No buyer for it in this region.");
        return false;
    }
    const TArray<AProductShipmentBay*> Bays = GetRegisteredBays();
    if (!Bays.ContainsByPredicate([this](const AProductShipmentBay* Bay) { return ProductionBayIsFree(*this, Bay); }))
    {
        // Tells apart a region without a bay from one whose bays are all in use, as the player has
        // to act differently on each.
        OutText = Bays.IsEmpty() ? TEXT("No dispatch bay in this region.") : TEXT("Every dispatch bay is loaded -- haul one first.");
        return false;
    }
    OutText.Empty();
    return true;
}

// Moves stock into a free bay as a shipment. The goods are no longer in stock from here on;
// DeliverShipment turns them into money or returns what wasn't needed.
bool UProductionSubsystem::ShipGoods(FName ResourceId, float WantedAmount, FString& OutText)
{
    if (!CanShip(ResourceId, OutText))
        return false;
    const UProductionSettings* Settings = ProductionDataSet();
    const FProductionResourceDef* Res = Settings->FindResource(ResourceId);
    // Limited and rounded down again, because the wanted amount may be fractional: 7.8 pieces
    // become 7. Anything that ends below 1, or isn't a number, is refused.
    float Amount = FMath::Min(GetMaxShipmentAmount(ResourceId), WantedAmount);
    if (Res->Kind != EProductionResourceKind::Material)
        Amount = std::floor(Amount);
    if (!(Amount >= 1.f))
    {
        OutText = TEXT("Nothing to ship.");
        return false;
    }
    AProductShipmentBay* Bay = nullptr;
    for (AProductShipmentBay* Candidate : GetRegisteredBays())
    {
        if (ProductionBayIsFree(*this, Candidate))
        {
            Bay = Candidate;
            break;
        }
    }
    if (!Bay)
    {
        OutText = TEXT("No free dispatch bay.");
        return false;
    }
    // Stock is reduced and the shipment added before the save, so the saved state holds the goods
    // exactly once.
    AddStock(ResourceId, -Amount);
    FProductionShipment& Shipment = Data.Shipments.AddDefaulted_GetRef();
    Shipment.BayId = Bay->BayId;
    Shipment.ResourceId = ResourceId;
    Shipment.Amount = Amount;
    Shipment.WeightKg = Amount * Res->UnitWeightKg;
    SaveProduction();
    OnProductionChanged.Broadcast();

    // The bay is brought up to date after the record has been added, and is then offered as a
    // drop-off to the haulage service.
    Bay->SyncFromShipment();
    Bay->NotifyFillChanged();
    Bay->RefreshSign();
    if (UContainerHaulageSubsystem* Haulage = ProductionServiceOf<UContainerHaulageSubsystem>(this))
        Haulage->RegisterDropOff(Bay);

    const AProductBuyer* Buyer = FindBuyerFor(ResourceId);
    // An estimate from the plain hauled value and the buyer's multiplier. Premiums and bonuses
    // from open orders are not included, so a delivery can bring more.
    const float Estimate = GetHauledSaleValue(this, ResourceId, Amount) * (Buyer ? Buyer->PriceMultiplier : 1.f);
    OutText = FString::Printf("%s loaded at %s. Haul it to %s for about %s.", *Settings->FormatAmount(ResourceId, Amount),
                              *Bay->BayName.ToString(), Buyer ? *Buyer->GetDestinationName().ToString() : "a buyer",
                              *FormatMoney(Estimate, 0));
    SendMessage(OutText, PaleBlueColour);
    return true;
}

// Besides the shipment, a courier needs a bay that is loaded, a container at home, a buyer here
// and a free helper. On success the text isn't a refusal but an offer with time and fee.
bool UProductionSubsystem::CanSendCourier(FName BayId, FString& OutText) const
{
    const FProductionShipment* Shipment = FindShipment(BayId);
    if (!Shipment)
    {
        OutText = TEXT("Nothing loaded.");
        return false;
    }
    if (FindCourierRun(BayId))
    {
        OutText = TEXT("A driver is already on it.");
        return false;
    }
    const AProductShipmentBay* Bay = FindRegisteredBay(BayId);
    if (!Bay)
    {
        OutText = TEXT("Drive to the bay's region to send a driver.");
        return false;
    }
    if (Bay->IsContainerAway())
    {
        OutText = TEXT("The container's already on a truck.");
        return false;
    }
    const AProductBuyer* Buyer = FindBuyerFor(Shipment->ResourceId);
    if (!Buyer)
    {
        OutText = TEXT("No buyer open here for it.");
        return false;
    }
    const UAIHelperSubsystem* Helpers = ProductionServiceOf<UAIHelperSubsystem>(this);
    if (!Helpers)
    {
        OutText = TEXT("No AI helpers.");
        return false;
    }
    // A negative slot id means that no helper is free, and the helper service has put the reason
    // in OutText.
    if (Helpers->FindFreeHelper(OutText) < 0)
        return false;
    float Seconds = 0.f;
    float Fee = 0.f;
    ComputeCourierRun(Bay, Buyer, Seconds, Fee);
    OutText = FString::Printf("A helper hauls it to %s: about %d min, %s fee.", *Buyer->GetDestinationName().ToString(),
                              static_cast<int32>(std::ceil(Seconds / 60.f)), *FormatMoney(Fee, 0));
    return true;
}

// Shared by the offer and the actual run, so the fee shown is worked out in the same way as the
// one charged.
void UProductionSubsystem::ComputeCourierRun(const AActor* Bay, const AActor* Buyer, float& OutSeconds, float& OutFee) const
{
    const UProductionSettings* Settings = ProductionDataSet();
    // Assumed distance in centimetres, one kilometre, for when either actor isn't there.
    double Distance = 100000.0;
    if (Bay && Buyer)
    {
        const FVector From = Bay->GetRootComponent() ? Bay->GetRootComponent()->GetComponentLocation() : FVector(0.0, 0.0, 0.0);
        const FVector To = Buyer->GetRootComponent() ? Buyer->GetRootComponent()->GetComponentLocation() : FVector(0.0, 0.0, 0.0);
        Distance = FVector::Dist2D(From, To);
    }
    // Straight-line distance is stretched by the route factor to allow for roads. One kilometre at
    // a factor of 1.4 and 1000 cm/s takes 140 seconds, and 90 seconds of handling make 230. The
    // minimum speed prevents a division by zero.
    OutSeconds = static_cast<float>(Distance) * Settings->CourierRouteFactor / FMath::Max(Settings->CourierSpeedCmS, 100.f) +
                 Settings->CourierHandlingSeconds;
    OutFee = GetDefault<UAIHelperSettings>()->RunningFeePerMinute * OutSeconds / 60.f + Settings->CourierCallOutFee;
}

// Starts the run. The shipment stays in Data.Shipments until arrival, so the bay remains taken
// meanwhile, and the fee isn't charged until delivery.
bool UProductionSubsystem::SendCourier(FName BayId, FString& OutText)
{
    if (!CanSendCourier(BayId, OutText))
        return false;
    const UProductionSettings* Settings = ProductionDataSet();
    const FProductionShipment Shipment = *FindShipment(BayId);
    AProductShipmentBay* Bay = FindRegisteredBay(BayId);
    const AProductBuyer* Buyer = FindBuyerFor(Shipment.ResourceId);
    UAIHelperSubsystem* Helpers = ProductionServiceOf<UAIHelperSubsystem>(this);
    FString Refusal;
    const int32 SlotId = Helpers->FindFreeHelper(Refusal);
    const FAIHelperSlot* Slot = Helpers->FindSlot(SlotId);

    FProductionCourierRun& Run = Data.Couriers.AddDefaulted_GetRef();
    Run.BayId = BayId;
    Run.HelperSlotId = SlotId;
    Run.DriverName = Slot ? Slot->DriverName : FString(TEXT("Your driver"));
    // Stores a description of the buyer and not the actor, so the run can be saved and can finish
    // after the buyer's level has gone.
    Run.Buyer = MakeBuyerInfo(Buyer);
    ComputeCourierRun(Bay, Buyer, Run.TotalSeconds, Run.Fee);
    Run.SecondsLeft = Run.TotalSeconds;
    // The texts below use this copy, since Run points into an array that later calls may change.
    const FProductionCourierRun Started = Run;

    const FString AmountText = Settings->FormatAmount(Shipment.ResourceId, Shipment.Amount);
    Helpers->SetCourierRun(SlotId, true, FString::Printf("Delivering %s to %s", *AmountText, *Started.Buyer.Name));
    // The bay is withdrawn from player haulage and its container marked as away, so the same load
    // can't be hauled twice.
    if (UContainerHaulageSubsystem* Haulage = ProductionServiceOf<UContainerHaulageSubsystem>(this))
        Haulage->UnregisterDropOff(Bay);
    Bay->SetContainerAway(true);
    Bay->RefreshSign();
    OutText = FString::Printf("%s is taking %s to %s (about %d min).", *Started.DriverName, *AmountText, *Started.Buyer.Name,
                              static_cast<int32>(std::ceil(Started.TotalSeconds / 60.f)));
    SendMessage(OutText, PaleBlueColour);
    SaveProduction();
    OnProductionChanged.Broadcast();
    return true;
}

// Counts down the runs and delivers those that arrive. The console calls it with 0 seconds after
// setting the remaining times to zero, which completes them at once.
void UProductionSubsystem::AdvanceCouriers(float Seconds)
{
    UAIHelperSubsystem* Helpers = ProductionServiceOf<UAIHelperSubsystem>(this);
    // Done here and not in Initialize, so that it waits until the helper service exists. The flag
    // makes it happen once per session.
    if (!bCourierTasksRestored && Helpers)
    {
        // Helpers loaded from a save show their task again.
        for (const FProductionCourierRun& Run : Data.Couriers)
            Helpers->SetCourierRun(Run.HelperSlotId, true, FString::Printf("Delivering to %s", *Run.Buyer.Name));
        bCourierTasksRestored = true;
    }
    // Goes backwards because finished runs are removed. A delivery broadcasts, and the list may
    // shrink further in response, hence the index test.
    for (int32 I = Data.Couriers.Num() - 1; I >= 0; --I)
    {
        if (!Data.Couriers.IsValidIndex(I))
            continue;
        Data.Couriers[I].SecondsLeft -= Seconds;
        if (Data.Couriers[I].SecondsLeft > 0.f)
            continue;
        // Copied and removed before the delivery, as DeliverShipment saves; otherwise the save
        // would still hold a run that has arrived.
        const FProductionCourierRun Run = Data.Couriers[I];
        Data.Couriers.RemoveAt(I);
        DeliverShipment(Run.BayId, Run.Buyer, Run.Fee, FString::Printf("%s delivered: ", *Run.DriverName));
        if (Helpers)
            Helpers->SetCourierRun(Run.HelperSlotId, false, FString());
        // The container comes home after the delivery has removed the shipment, which is the point
        // at which the bay becomes free again. If the bay isn't loaded, there is nothing to do
        // here.
        for (AProductShipmentBay* Bay : GetRegisteredBays())
        {
            if (Bay->BayId == Run.BayId)
                Bay->EmptyContainer();
        }
    }
}

// Copies the parts of a buyer that a delivery needs. Without a buyer it gives a neutral one: no
// order types, multiplier 1 and no rebuild project, so the goods are sold at the plain hauled
// value.
FShipmentBuyerInfo UProductionSubsystem::MakeBuyerInfo(const AProductBuyer* Buyer)
{
    FShipmentBuyerInfo Info;
    if (!Buyer)
    {
        Info.Name = TEXT("the buyer");
        Info.PriceMultiplier = 1.f;
        return Info;
    }
    Info.Name = Buyer->GetDestinationName().ToString();
    Info.BuyerIds = Buyer->BuyerIds;
    Info.PriceMultiplier = Buyer->PriceMultiplier;
    Info.RebuildId = Buyer->GetRebuildId();
    return Info;
}

// Delivery by the player: no fee and no driver's name in front of the message.
bool UProductionSubsystem::DeliverBayToBuyer(FName BayId, const AProductBuyer* Buyer)
{
    return DeliverShipment(BayId, MakeBuyerInfo(Buyer), 0.f, FString());
}

// Common end of player and courier deliveries. A buyer with a rebuild id takes what the project
// needs and pays a grant; other buyers pay for the whole load and may fill orders. False means
// that the bay had no shipment, and nothing is changed.
bool UProductionSubsystem::DeliverShipment(FName BayId, const FShipmentBuyerInfo& Buyer, float Fee, const FString& MessagePrefix)
{
    const int32 Index = BayId.IsNone() ? INDEX_NONE
                                       : Data.Shipments.IndexOfByPredicate([BayId](const FProductionShipment& S) { return S.BayId == BayId; });
    if (Index == INDEX_NONE)
        return false;
    // Copied and taken off the list first, so a listener that reacts during the delivery can't
    // deliver the same load again.
    const FProductionShipment Shipment = Data.Shipments[Index];
    Data.Shipments.RemoveAt(Index);
    const UProductionSettings* Settings = ProductionDataSet();
    const FName ResourceId = Shipment.ResourceId;
    const float Amount = Shipment.Amount;
    const FString AmountText = Settings->FormatAmount(ResourceId, Amount);
    USorvoEconomySubsystem* Economy = ProductionServiceOf<USorvoEconomySubsystem>(this);
    FString Text;
    float Earned = 0.f;
    if (!Buyer.RebuildId.IsNone())
    {
        const float Used = DeliverToRebuild(Buyer.RebuildId, ResourceId, Amount);
        const float Left = Amount - Used;
        // A project takes no more than it still needs. With 50 delivered and 35 needed, 15 go back
        // into stock and the grant covers 35.
        if (Left > 0.0001f)
            AddStock(ResourceId, Left);
        const FRebuildProjectDef* Project = Settings->FindRebuild(Buyer.RebuildId);
        const float Grant = GetHauledSaleValue(this, ResourceId, Used) * (Project ? Project->GrantMultiplier : 1.f);
        const FString ProjectName = Project ? Project->DisplayName.ToString() : Buyer.RebuildId.ToString();
        const FString UsedText = Settings->FormatAmount(ResourceId, Used);
        if (Economy)
            Economy->AddCreditsWithCategory(Grant, ECompanyTransactionCategory::Processing,
                                            FString::Printf("Rebuild grant: %s to %s", *UsedText, *ProjectName));
        const FString Surplus =
            Left > 0.0001f ? FString::Printf(" %s not needed, back in stock.", *Settings->FormatAmount(ResourceId, Left)) : FString();
        const FString Needs = DescribeRebuildNeeds(Buyer.RebuildId);
        Text = FString::Printf("%s delivered to %s: grant %s.%s%s", *UsedText, *ProjectName, *FormatMoneySigned(Grant, 0),
                               *Surplus, Needs.IsEmpty() ? "" : *FString::Printf(" Still needs: %s.", *Needs));
        Earned = Grant;
    }
    else
    {
        const float Value = GetHauledSaleValue(this, ResourceId, Amount) * Buyer.PriceMultiplier;
        FString Note;
        // The orders are given the hauled value of one unit without this buyer's multiplier. The
        // premium is thus based on the same value that the order was priced from, and the buyer's
        // multiplier affects the plain sale alone.
        const float Bonus = FillOrders(ResourceId, Amount, Buyer.BuyerIds, GetHauledSaleValue(this, ResourceId, 1.f), Note);
        const float Total = Value + Bonus;
        if (Economy)
            Economy->AddCreditsWithCategory(Total, ECompanyTransactionCategory::Processing,
                                            FString::Printf("Delivered %s to %s%s", *AmountText, *Buyer.Name,
                                                            Bonus > 0.f ? " (customer order)" : ""));
        Text = FString::Printf("%s sold to %s: %s%s", *AmountText, *Buyer.Name, *FormatMoneySigned(Total, 0), *Note);
        Earned = Total;
    }
    Data.LifetimeSalesValue += Earned;
    // Booked as its own entry, so income and courier cost stay separate in the accounts.
    // LifetimeSalesValue is raised before this and isn't reduced by the fee.
    if (Fee > 0.f && Economy)
    {
        Economy->AddCreditsWithCategory(-Fee, ECompanyTransactionCategory::Processing,
                                        FString::Printf("Courier run: %s to %s", *AmountText, *Buyer.Name));
        Text += FString::Printf(" Courier %s.", *FormatMoneySigned(-Fee, 0));
    }
    UGameAudioSubsystem::PlayMoneyEarned(this);
    SendMessage(MessagePrefix + Text, GoldColour);
    for (AProductShipmentBay* Bay : GetRegisteredBays())
    {
        if (Bay->BayId == BayId)
        {
            Bay->SyncFromShipment();
            Bay->NotifyFillChanged();
            Bay->RefreshSign();
        }
    }
    SaveProduction();
    OnProductionChanged.Broadcast();
    return true;
}

// ---- rebuild projects ----

const FRebuildState* UProductionSubsystem::FindRebuild(FName RebuildId) const
{
    // Null until the first delivery, because DeliverToRebuild creates the state on demand. Callers
    // read null as a project without any progress.
    return Data.Rebuilds.FindByPredicate([RebuildId](const FRebuildState& R) { return R.RebuildId == RebuildId; });
}

float UProductionSubsystem::GetRebuildDelivered(FName RebuildId, FName ResourceId) const
{
    const FRebuildState* State = FindRebuild(RebuildId);
    if (!State)
        return 0.f;
    const FProductionAmount* Entry =
        State->Delivered.FindByPredicate([ResourceId](const FProductionAmount& A) { return A.ResourceId == ResourceId; });
    return Entry ? Entry->Amount : 0.f;
}

// Zero for a finished or unknown project and for a resource it doesn't ask for. With 40 required
// and 25 delivered it gives 15; a project without a state needs the full amount.
float UProductionSubsystem::GetRebuildRemainingNeed(FName RebuildId, FName ResourceId) const
{
    const FRebuildProjectDef* Def = ProductionDataSet()->FindRebuild(RebuildId);
    const FRebuildState* State = FindRebuild(RebuildId);
    if (!Def || (State && State->bComplete))
        return 0.f;
    const FProductionAmount* Need =
        Def->Requirements.FindByPredicate([ResourceId](const FProductionAmount& A) { return A.ResourceId == ResourceId; });
    return Need ? FMath::Max(Need->Amount - GetRebuildDelivered(RebuildId, ResourceId), 0.f) : 0.f;
}

// Building time alone counts here, not deliveries, so a project still waiting for materials shows
// 0. With 600 seconds in total and 150 left it gives 0.75.
float UProductionSubsystem::GetRebuildBuildProgress(FName RebuildId) const
{
    const FRebuildState* State = FindRebuild(RebuildId);
    const FRebuildProjectDef* Def = ProductionDataSet()->FindRebuild(RebuildId);
    if (!State || !Def)
        return 0.f;
    if (State->bComplete)
        return 1.f;
    if (State->BuildSecondsLeft >= 0.f)
        return FMath::Clamp(1.f - State->BuildSecondsLeft / FMath::Max(Def->BuildSeconds, 1.f), 0.f, 1.f);
    return 0.f;
}

ERebuildStage UProductionSubsystem::GetRebuildStage(FName RebuildId) const
{
    return FRebuildState::GetStage(FindRebuild(RebuildId));
}

// Empty both for an unknown project and for one fully supplied, so callers simply leave out the
// text then.
FString UProductionSubsystem::DescribeRebuildNeeds(FName RebuildId) const
{
    const FRebuildProjectDef* Def = ProductionDataSet()->FindRebuild(RebuildId);
    if (!Def)
        return FString();
    TArray<FProductionAmount> Needs;
    for (const FProductionAmount& Requirement : Def->Requirements)
    {
        const float Left = GetRebuildRemainingNeed(RebuildId, Requirement.ResourceId);
        if (Left > 0.0001f)
            Needs.Add({Requirement.ResourceId, Left});
    }
    return ProductionDataSet()->FormatAmounts(Needs);
}

// Credits materials to a project and returns how much was used. It takes nothing from stock and
// pays nothing; the caller handles both. When the last need is met, the building countdown starts.
float UProductionSubsystem::DeliverToRebuild(FName RebuildId, FName ResourceId, float Amount)
{
    const FRebuildProjectDef* Def = ProductionDataSet()->FindRebuild(RebuildId);
    if (!Def)
        return 0.f;
    const float Take = FMath::Min(GetRebuildRemainingNeed(RebuildId, ResourceId), Amount);
    if (Take <= 0.0001f)
        return 0.f;
    FRebuildState* State = Data.Rebuilds.FindByPredicate([RebuildId](const FRebuildState& R) { return R.RebuildId == RebuildId; });
    if (!State)
    {
        State = &Data.Rebuilds.AddDefaulted_GetRef();
        State->RebuildId = RebuildId;
        // The negative value marks a build that has not begun. Zero would make Tick treat it as a
        // countdown that has run out.
        State->BuildSecondsLeft = -1.f;
        State->bComplete = false;
    }
    FProductionAmount* Entry =
        State->Delivered.FindByPredicate([ResourceId](const FProductionAmount& A) { return A.ResourceId == ResourceId; });
    if (!Entry)
    {
        Entry = &State->Delivered.AddDefaulted_GetRef();
        Entry->ResourceId = ResourceId;
    }
    Entry->Amount += Take;
    // Tested after this delivery has been added, with the same tolerance as above, so a rounding
    // remainder can't hold up the build.
    const bool bSupplied = !Def->Requirements.ContainsByPredicate([this, RebuildId](const FProductionAmount& Requirement) {
        return GetRebuildRemainingNeed(RebuildId, Requirement.ResourceId) > 0.0001f;
    });
    // The second condition keeps a countdown that is already running from being restarted.
    if (bSupplied && State->BuildSecondsLeft < 0.f)
    {
        State->BuildSecondsLeft = Def->BuildSeconds;
        SendMessage(FString::Printf("%s: everything's delivered -- the builders are in.", *Def->DisplayName.ToString()),
                    GreenColour);
    }
    SaveProduction();
    OnProductionChanged.Broadcast();
    return Take;
}

// Without a region id, finished projects of all regions count. Entries whose project the data set
// doesn't know are left out.
int32 UProductionSubsystem::CountCompletedRebuilds(FName RegionId) const
{
    int32 Count = 0;
    for (const FRebuildState& State : Data.Rebuilds)
    {
        const FRebuildProjectDef* Def = ProductionDataSet()->FindRebuild(State.RebuildId);
        Count += State.bComplete && Def && (RegionId.IsNone() || Def->RegionId == RegionId) ? 1 : 0;
    }
    return Count;
}

// Called from Tick when the time is up and from the console. State is an element of Data.Rebuilds,
// so nothing in here may add to or remove from that array.
void UProductionSubsystem::CompleteRebuild(FRebuildState& State)
{
    // Set first, because the count further down walks the same list and has to include this
    // project.
    State.bComplete = true;
    State.BuildSecondsLeft = 0.f;
    const UProductionSettings* Settings = ProductionDataSet();
    const FRebuildProjectDef* Def = Settings->FindRebuild(State.RebuildId);
    if (Def)
    {
        SendMessage(FString::Printf("%s is rebuilt. Families are moving in: %s rent a day, and their bins go out on collection day.",
                                    *Def->DisplayName.ToString(), *FormatMoney(Def->RentPerDay, 0)),
                    GoldColour);
        if (UPlayerProgressionSubsystem* Progression = ProductionServiceOf<UPlayerProgressionSubsystem>(this))
        {
            Progression->AddEXP(2.f * Def->RentPerDay);
            Progression->AddReputation(20.f);
        }
    }
    UMilestoneSubsystem::NotifyMilestone(this, EMilestone::FirstRebuild);
    const FName RegionId = Def ? Def->RegionId : NAME_None;
    int32 Projects = 0;
    for (const FRebuildProjectDef& Project : Settings->RebuildProjects)
        Projects += Project.RegionId == RegionId ? 1 : 0;
    int32 Complete = 0;
    for (const FRebuildState& Other : Data.Rebuilds)
    {
        const FRebuildProjectDef* OtherDef = Settings->FindRebuild(Other.RebuildId);
        Complete += Other.bComplete && OtherDef && (RegionId.IsNone() || OtherDef->RegionId == RegionId) ? 1 : 0;
    }
    // The district milestone compares finished projects with those the data set lists for the
    // region, so it is reached with the last one.
    if (Complete >= Projects)
        UMilestoneSubsystem::NotifyMilestone(this, EMilestone::DistrictRebuilt);
    SaveProduction();
    OnProductionChanged.Broadcast();
}

// ---- console ----

TArray<FString> UProductionSubsystem::DescribeStatus() const
{
    // One line per entry, meant for the log. It reads the state without changing it, so it can be
    // used at any moment.
    const UProductionSettings* Settings = ProductionDataSet();
    TArray<FString> Lines;
    Lines.Add(FString::Printf("Production: %d site(s) owned, %d job(s), %d shipment(s), %d order(s), day %d",
                              Data.Sites.Num(), Data.Jobs.Num(), Data.Shipments.Num(), Data.Orders.Num(), Data.OrdersDay));
    for (const FProductionSiteState& Site : Data.Sites)
        Lines.Add(FString::Printf("  site %s: tier %d, %s, %s kg waiting, %d queued item(s), %d/%d line(s) busy",
                                  *Site.SiteId.ToString(), Site.UpgradeTier, Site.bProcessMode ? "processing" : "selling",
                                  *ProductionWholeText(GetSiteLoadKg(Site.SiteId)), Site.BulkyQueue.Num(),
                                  GetActiveJobCount(Site.SiteId), GetSiteLineCount(Site.SiteId)));
    for (const FProductionResourceDef& Res : Settings->Resources)
    {
        const float Held = GetStock(Res.Id);
        if (Held > 0.f)
            Lines.Add(FString::Printf("  stock %s", *Settings->FormatAmount(Res.Id, Held)));
    }
    for (const FProductionJob& Job : Data.Jobs)
        Lines.Add(FString::Printf("  job %d at %s: %s, %.0f of %.0f s left", Job.JobId, *Job.SiteId.ToString(), *Job.Label,
                                  Job.RemainingSeconds, Job.TotalSeconds));
    for (const FProductionShipment& Shipment : Data.Shipments)
        Lines.Add(FString::Printf("  shipment at %s: %s", *Shipment.BayId.ToString(),
                                  *Settings->FormatAmount(Shipment.ResourceId, Shipment.Amount)));
    for (const FProductionCourierRun& Run : Data.Couriers)
        Lines.Add(FString::Printf("  courier %s from %s to %s: %.0f of %.0f s left, fee %.0f", *Run.DriverName,
                                  *Run.BayId.ToString(), *Run.Buyer.Name, Run.SecondsLeft, Run.TotalSeconds, Run.Fee));
    for (const FProductionOrder& Order : Data.Orders)
        Lines.Add(FString::Printf("  order %d: %s wants %s (%s delivered) by day %d, x%.2f, bonus %.0f", Order.OrderId,
                                  *Order.CustomerName, *Settings->FormatAmount(Order.ResourceId, Order.Amount),
                                  *Settings->FormatAmount(Order.ResourceId, Order.Delivered), Order.LastDay,
                                  Order.PriceMultiplier, Order.BonusMoney));
    for (const FRebuildState& Rebuild : Data.Rebuilds)
        Lines.Add(FString::Printf("  rebuild %s: %s", *Rebuild.RebuildId.ToString(),
                                  Rebuild.bComplete ? "complete"
                                  : Rebuild.BuildSecondsLeft >= 0.f
                                      ? *FString::Printf("building, %.0f s left", Rebuild.BuildSecondsLeft)
                                      : *FString::Printf("needs %s", *DescribeRebuildNeeds(Rebuild.RebuildId))));
    return Lines;
}

namespace {
void ProductionConsoleStatus(const TArray<FString>& Args, UWorld* World)
{
    if (UProductionSubsystem* Production = ProductionOfWorld(World))
    {
        for (const FString& Line : Production->DescribeStatus())
            UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Line);
    }
}

// Unknown ids are ignored so that no stock arises that the data set can't describe. A negative
// amount takes stock away, down to zero.
void ProductionConsoleGive(const TArray<FString>& Args, UWorld* World)
{
    UProductionSubsystem* Production = ProductionOfWorld(World);
    if (!Production || Args.Num() < 2)
        return;
    const FName ResourceId(*Args[0]);
    if (!ProductionDataSet()->FindResource(ResourceId))
        return;
    Production->AddStock(ResourceId, FCString::Atof(*Args[1]));
    Production->MarkDirty();
    Production->OnProductionChanged.Broadcast();
}

// Skips money, levels and regions by writing the states directly. Sites already owned keep their
// stock and settings and are raised to the top tier.
void ProductionConsoleOwnAll(const TArray<FString>& Args, UWorld* World)
{
    UProductionSubsystem* Production = ProductionOfWorld(World);
    if (!Production)
        return;
    for (const FProductionSiteDef& Def : ProductionDataSet()->Sites)
    {
        FProductionSiteState* State = Production->GetSiteState(Def.SiteId);
        if (!State)
        {
            State = &Production->Data.Sites.AddDefaulted_GetRef();
            State->SiteId = Def.SiteId;
        }
        State->UpgradeTier = Def.Upgrades.Num();
    }
    Production->RefreshAllDropOffWasteTypes();
    Production->SaveProduction();
    Production->OnProductionChanged.Broadcast();
}

void ProductionConsoleFeed(const TArray<FString>& Args, UWorld* World)
{
    UProductionSubsystem* Production = ProductionOfWorld(World);
    if (!Production || Args.Num() < 3)
        return;
    Production->FeedSite(FName(*Args[0]), Args[1], FCString::Atof(*Args[2]));
}

// Only sets the remaining time to zero; the next Tick then completes the jobs in the usual way,
// with fees and messages.
void ProductionConsoleFinishJobs(const TArray<FString>& Args, UWorld* World)
{
    if (UProductionSubsystem* Production = ProductionOfWorld(World))
    {
        for (FProductionJob& Job : Production->Data.Jobs)
            Job.RemainingSeconds = 0.f;
    }
}

// The board is emptied first, otherwise open orders would use up the limit and block their
// resources from being chosen.
void ProductionConsoleNewOrders(const TArray<FString>& Args, UWorld* World)
{
    UProductionSubsystem* Production = ProductionOfWorld(World);
    if (!Production)
        return;
    Production->Data.Orders.Empty();
    Production->PostNewOrders(ProductionDataSet()->MaxOpenOrders, Production->GetCurrentDay());
    Production->SaveProduction();
    Production->OnProductionChanged.Broadcast();
}

// The bay of the shipment loaded last.
FName ProductionNewestShipmentBay(const UProductionSubsystem& Production)
{
    // Relies on ShipGoods adding new shipments at the end, so it must be asked directly after a
    // successful call.
    return Production.Data.Shipments.IsEmpty() ? NAME_None : Production.Data.Shipments.Last().BayId;
}

// Creates the goods, then goes through the real shipping and delivery. At most one container's
// load is moved, so a large order may need several calls.
void ProductionConsoleDeliverOrder(const TArray<FString>& Args, UWorld* World)
{
    UProductionSubsystem* Production = ProductionOfWorld(World);
    if (!Production || Production->Data.Orders.IsEmpty())
        return;
    const UProductionSettings* Settings = ProductionDataSet();
    const FProductionOrder Order = Production->Data.Orders[0];
    const FProductionResourceDef* Res = Settings->FindResource(Order.ResourceId);
    const float Cap = std::floor(Settings->ShipmentMaxWeightKg / FMath::Max(Res ? Res->UnitWeightKg : 1.f, 0.01f));
    const float Amount = FMath::Min(Cap, FMath::Max(Order.Amount - Order.Delivered, 0.f));
    Production->AddStock(Order.ResourceId, Amount);
    FString Text;
    const bool bShipped = Production->ShipGoods(Order.ResourceId, Amount, Text);
    UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Text);
    if (bShipped)
        Production->DeliverBayToBuyer(ProductionNewestShipmentBay(*Production), Production->FindBuyerFor(Order.ResourceId));
}

void ProductionConsoleDeliverRebuild(const TArray<FString>& Args, UWorld* World)
{
    UProductionSubsystem* Production = ProductionOfWorld(World);
    if (!Production)
        return;
    for (AProductBuyer* Site : Production->GetRegisteredBuyers())
    {
        const FName RebuildId = Site->GetRebuildId();
        const FRebuildProjectDef* Def = RebuildId.IsNone() ? nullptr : ProductionDataSet()->FindRebuild(RebuildId);
        if (!Def)
            continue;
        for (const FProductionAmount& Requirement : Def->Requirements)
        {
            const float Need = Production->GetRebuildRemainingNeed(RebuildId, Requirement.ResourceId);
            if (!(Need > 0.0001f))
                continue;
            // Five units more than needed are shipped, so the delivery also goes through the
            // return of surplus to stock. ShipGoods may still cut the load to what one container
            // holds.
            Production->AddStock(Requirement.ResourceId, Need + 5.f);
            FString Text;
            const bool bShipped = Production->ShipGoods(Requirement.ResourceId, Need + 5.f, Text);
            UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Text);
            if (bShipped)
                Production->DeliverBayToBuyer(ProductionNewestShipmentBay(*Production), Site);
            // One resource per call, whether or not it could be shipped; the log line above gives
            // the reason.
            return;
        }
    }
}

void ProductionConsoleCourier(const TArray<FString>& Args, UWorld* World)
{
    UProductionSubsystem* Production = ProductionOfWorld(World);
    if (!Production)
        return;
    if (!Args.IsEmpty() && Args[0].Equals(TEXT("finish"), ESearchCase::IgnoreCase))
    {
        for (FProductionCourierRun& Run : Production->Data.Couriers)
            Run.SecondsLeft = 0.f;
        // Zero elapsed seconds are enough, as runs with no time left are delivered on this call.
        Production->AdvanceCouriers(0.f);
        return;
    }
    for (const FProductionResourceDef& Res : ProductionDataSet()->Resources)
    {
        if (Res.Kind != EProductionResourceKind::Product || !Production->FindBuyerFor(Res.Id))
            continue;
        Production->AddStock(Res.Id, 20.f);
        FString Text;
        const bool bShipped = Production->ShipGoods(Res.Id, 20.f, Text);
        UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Text);
        if (bShipped)
        {
            Production->SendCourier(ProductionNewestShipmentBay(*Production), Text);
            UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Text);
        }
        return;
    }
}

// Passes the full requirement each time, and DeliverToRebuild uses just what is still open. No
// stock is taken and no grant is paid. The countdown is then skipped by completing the project
// directly.
void ProductionConsoleFinishRebuilds(const TArray<FString>& Args, UWorld* World)
{
    UProductionSubsystem* Production = ProductionOfWorld(World);
    if (!Production)
        return;
    for (const FRebuildProjectDef& Def : ProductionDataSet()->RebuildProjects)
    {
        for (const FProductionAmount& Requirement : Def.Requirements)
            Production->DeliverToRebuild(Def.RebuildId, Requirement.ResourceId, Requirement.Amount);
        FRebuildState* State = Production->Data.Rebuilds.FindByPredicate(
            [&Def](const FRebuildState& R) { return R.RebuildId == Def.RebuildId; });
        if (State && !State->bComplete)
            Production->CompleteRebuild(*State);
    }
}
} // namespace

void UProductionSubsystem::RegisterConsoleCommands()
{
    // Commands are global to the process, so only the first running game registers them; later
    // ones just raise the count.
    if (GProductionConsoleUsers++ > 0)
        return;
    IConsoleManager& Console = IConsoleManager::Get();
    const auto Add = [&Console](const TCHAR* Name, const TCHAR* Help, void (*Body)(const TArray<FString>&, UWorld*)) {
        // A name that already exists is left alone and not added to the list, so it won't be
        // removed in UnregisterConsoleCommands either.
        if (Console.FindConsoleObject(Name))
            return;
        if (IConsoleCommand* Command =
                Console.RegisterConsoleCommand(Name, Help, FConsoleCommandWithWorldAndArgsDelegate::CreateStatic(Body)))
            GProductionConsoleObjects.Add(Command);
    };
    Add(TEXT("Production.Status"), TEXT("Owned sites, stock, jobs and shipments."), &ProductionConsoleStatus);
    Add(TEXT("Production.Give"), TEXT("Production.Give <ResourceId> <Amount> -- adds stock."), &ProductionConsoleGive);
    Add(TEXT("Production.OwnAll"), TEXT("Owns every site with every upgrade (no cost)."), &ProductionConsoleOwnAll);
    Add(TEXT("Production.NewOrders"), TEXT("Clears the order board and posts new orders."), &ProductionConsoleNewOrders);
    Add(TEXT("Production.DeliverOrder"), TEXT("Test: gives, ships and delivers one load of the first order's goods."),
        &ProductionConsoleDeliverOrder);
    Add(TEXT("Production.DeliverRebuild"), TEXT("Test: ships and delivers one resource to the first loaded rebuild site."),
        &ProductionConsoleDeliverRebuild);
    Add(TEXT("Production.Courier"),
        TEXT("Production.Courier [finish] -- test: loads 20 goods and sends a helper; 'finish' ends every run."),
        &ProductionConsoleCourier);
    Add(TEXT("Production.Feed"),
        TEXT("Production.Feed <SiteId> <WasteType> <kg> -- test: processes that much waste at an owned site now."),
        &ProductionConsoleFeed);
    Add(TEXT("Production.FinishRebuilds"), TEXT("Delivers everything every rebuild needs and finishes them."),
        &ProductionConsoleFinishRebuilds);
    Add(TEXT("Production.FinishJobs"), TEXT("Finishes every running job now."), &ProductionConsoleFinishJobs);
    ConsoleCommands = GProductionConsoleObjects;
}

void UProductionSubsystem::UnregisterConsoleCommands()
{
    ConsoleCommands.Empty();
    // The first test keeps the count from going negative when there was no matching registration.
    // The commands go when the last running game shuts down, so closing one of two games leaves
    // them usable in the other.
    if (GProductionConsoleUsers <= 0 || --GProductionConsoleUsers > 0)
        return;
    for (IConsoleObject* Command : GProductionConsoleObjects)
        IConsoleManager::Get().UnregisterConsoleObject(Command);
    GProductionConsoleObjects.Empty();
}
