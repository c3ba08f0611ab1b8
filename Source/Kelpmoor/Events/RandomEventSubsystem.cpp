/*
 * Runs one random roadside event at a time, from choosing it to paying for it. Tick either updates
 * the running event or waits for the next start time, when a weighted draw picks a type and
 * StartEvent tries places until SetUpEvent succeeds. Progress comes from polling the pile, the
 * target bins or the spawned items, and from NotifyEventItemCollected. Success and timeout pass
 * through FinishEvent, while CancelEvent skips rewards and penalties; both end in EndEventCleanUp,
 * which removes the actors and schedules the next event. Spawned actors are held by weak pointers,
 * so code checks them before use.
 */
#include "Kelpmoor/Events/RandomEventSubsystem.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorSpawnParameters.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Events/EventPlacement.h"
#include "Kelpmoor/Events/EventWasteItem.h"
#include "Kelpmoor/Events/HouseClearancePile.h"
#include "Kelpmoor/Events/RandomEventSettings.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/UI/HUD/JobAreaMarker.h"
#include "Kelpmoor/UI/HUD/JobAreaHighlightComponent.h"
#include "Kelpmoor/UI/HUD/MinimapSettings.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/WeatherSubsystem.h"

#include <algorithm>
#include <cmath>

KP_IMPLEMENT_CLASS(URandomEventSubsystem)

namespace {
// Gives the enumerator's name, which also appears in the player's job messages and the bonus
// transaction text.
FString RandomEventTypeName(ERandomEventType Type)
{
    return StaticEnum<ERandomEventType>()->GetNameStringByValue(int64(Type));
}

// Ignores height, so a bin up or down a hill is judged by its distance on the map.
double RandomEventFlatDistance(const FVector& A, const FVector& B)
{
    return std::sqrt((A.X - B.X) * (A.X - B.X) + (A.Y - B.Y) * (A.Y - B.Y));
}

// The order of the tests matters: a commercial wheelie bin makes the place a shop even when its
// property kind is flats. Whatever matches neither test counts as a house.
EClearanceSiteKind RandomEventClearanceKindOf(const AWasteBin* Bin)
{
    if (Bin->PropertyKind == EBinPropertyKind::Business || Bin->BinType == EWasteBinType::CommercialWheelie)
        return EClearanceSiteKind::Shop;
    if (Bin->PropertyKind == EBinPropertyKind::Flats)
        return EClearanceSiteKind::Flat;
    return EClearanceSiteKind::House;
}
} // namespace

URandomEventSubsystem* URandomEventSubsystem::Get(const UObject* WorldContext)
{
    // A null context or one without a world gives null, so callers have to check the result.
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<URandomEventSubsystem>() : nullptr;
}

bool URandomEventSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    // Limits the subsystem to played worlds; in other kinds of world Get has nothing to return.
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

double URandomEventSubsystem::Now() const
{
    // Event times, cooldowns and the schedule are all in seconds of this world clock, so they mean
    // nothing in another world. Saving therefore converts them to time left.
    const UWorld* World = GetWorld();
    return World ? World->GetTimeSeconds() : 0.0;
}

float URandomEventSubsystem::BinFillFraction(const AWasteBin* Bin)
{
    // A missing bin or one with practically no capacity reads as empty, which also avoids dividing
    // by zero. An overfull bin reads as 1: 130 kg in a 100 kg bin gives 1, not 1.3.
    if (!Bin || Bin->MaxCapacityKg <= 1e-4f)
        return 0.f;
    return FMath::Clamp(Bin->CurrentFillKg / Bin->MaxCapacityKg, 0.f, 1.f);
}

float URandomEventSubsystem::GetSecondsRemaining() const
{
    // Clamped at zero because the end time may already have passed when the next update has not
    // yet run.
    return bEventActive ? float(FMath::Max(double(ActiveEvent.EndTime) - Now(), 0.0)) : 0.f;
}

AHouseClearancePile* URandomEventSubsystem::GetClearancePile() const { return ClearancePile.Get(); }
AWasteBin* URandomEventSubsystem::GetPlaceBin() const { return PlaceBin.Get(); }

void URandomEventSubsystem::ForceClearanceKind(EClearanceSiteKind Kind)
{
    // The kind filters places in GatherEventPlaces for as long as the flag is set. ConsoleTrigger
    // clears the flag after its one start attempt.
    ForcedClearanceKind = Kind;
    bForceClearanceKind = true;
}

bool URandomEventSubsystem::IsHourInWindow(float EarliestHour, float LatestHour, double Hour)
{
    // Equal hours mean the whole day, not an empty window.
    if (std::fabs(EarliestHour - LatestHour) <= 1e-8)
        return true;
    // The window includes its first hour and excludes its last: 8 to 18 accepts 8.0 but not 18.0.
    if (EarliestHour < LatestHour)
        return Hour >= EarliestHour && Hour < LatestHour;
    // A window with a later start than end runs over midnight: 22 to 5 accepts 23 and 3 but not
    // 12.
    return Hour >= EarliestHour || Hour < LatestHour;
}

void URandomEventSubsystem::Tick(float DeltaSeconds)
{
    // The storm check comes before the throttle and so runs on each tick. It remembers a storm
    // while it lasts and acts once the weather has changed, no event is running and events are
    // enabled.
    const URandomEventSettings* Settings = GetDefault<URandomEventSettings>();
    const UWeatherSubsystem* Weather = UWeatherSubsystem::Get(this);
    if (Weather && Weather->GetWeather() == EWeatherType::Storm)
        bStormPending = true;
    else if (bStormPending && !bEventActive && Settings->bEnableRandomEvents)
    {
        // Cleared before the attempt, so one storm leads to one try, whether or not a place is
        // found. This route goes straight to StartEvent and skips the draw's cooldown, hour and
        // repeat checks.
        bStormPending = false;
        StartEvent(ERandomEventType::StormDamage);
    }

    // The remaining work runs about four times a second, which bounds how late a timeout or an
    // emptied bin is noticed.
    TickAccumulator += DeltaSeconds;
    if (TickAccumulator < 0.25f)
        return;
    TickAccumulator = 0.f;
    if (bEventActive)
    {
        // The running event is updated before the enabled setting is looked at, so switching
        // random events off lets the current one finish.
        UpdateEvent();
        return;
    }
    if (!Settings->bEnableRandomEvents)
        return;
    // A negative time means nothing is scheduled yet. With a first delay of 4 minutes, the first
    // pass here sets the start 240 seconds ahead.
    if (NextEventTime < 0.0)
        NextEventTime = Now() + Settings->FirstEventDelayMinutes * 60.0;
    else if (NextEventTime <= Now())
        TryStartRandomEvent();
}

void URandomEventSubsystem::TryStartRandomEvent()
{
    const URandomEventSettings* Settings = GetDefault<URandomEventSettings>();
    // Places and vehicle checks depend on the player's pawn, so without one the attempt is put off
    // by half a minute.
    if (!UGameplayStatics::GetPlayerPawn(this, 0))
    {
        ScheduleNextEvent(0.5f, 0.5f);
        return;
    }
    const double Time = Now();
    const UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this);
    // Game hours run on past a day, so they are reduced to the hour of the day: 49.5 becomes 1.5.
    // Without the area subsystem, noon is assumed.
    const double Hour = Areas ? std::fmod(Areas->GetGameHours(), 24.0) : 12.0;
    TArray<const FRandomEventProfile*> Candidates;
    for (const FRandomEventProfile& Profile : Settings->Events)
    {
        // The type started last is left out, so the draw does not repeat it directly. LastType is
        // negative when there is none.
        if (!Profile.bEnabled || Profile.Weight <= 0.f || (LastType >= 0 && int32(Profile.Type) == LastType))
            continue;
        const double* End = CooldownEndTimes.Find(uint8(Profile.Type));
        if (End && *End > Time)
            continue;
        if (!IsHourInWindow(Profile.EarliestHour, Profile.LatestHour, Hour))
            continue;
        Candidates.Add(&Profile);
    }
    float Sum = 0.f;
    for (const FRandomEventProfile* Profile : Candidates)
        Sum += Profile->Weight;
    while (Candidates.Num() > 0 && Sum > 0.f)
    {
        // Weighted draw: R falls by each weight in turn, and the candidate that brings it to zero
        // or below wins. With weights 1, 2, 1 and R at 2.4, the first leaves 1.4 and the second
        // -0.6, so index 1 is chosen.
        float R = FMath::FRand() * Sum;
        // Starts at the last candidate so that rounding which leaves R slightly above zero still
        // yields a valid index.
        int32 Chosen = Candidates.Num() - 1;
        for (int32 i = 0; i < Candidates.Num(); ++i)
        {
            R -= Candidates[i]->Weight;
            if (R <= 0.f)
            {
                Chosen = i;
                break;
            }
        }
        // On success NextEventTime stays as it is; Tick ignores it during the event and
        // EndEventCleanUp sets it anew.
        if (StartEvent(Candidates[Chosen]->Type))
            return;
        // A type that found no place leaves the draw together with its weight, so the sum keeps
        // matching the remaining candidates and the loop ends.
        Sum -= Candidates[Chosen]->Weight;
        Candidates.RemoveAt(Chosen);
    }
    // No type could start now; the whole choice is made again in 30 seconds, when the player may
    // be elsewhere.
    NextEventTime = Now() + 30.0;
}

bool URandomEventSubsystem::StartEvent(ERandomEventType Type)
{
    // The guard protects the running event, because SetUpEvent overwrites the shared event state
    // before it knows whether it will succeed.
    if (bEventActive)
        return false;
    const FRandomEventProfile* Profile = GetDefault<URandomEventSettings>()->FindProfile(Type);
    if (!Profile)
        return false;
    // The places come best first, or shuffled, and at most 12 are tried, which limits the
    // placement searches and spawning done in one call.
    TArray<AWasteBin*> Places = GatherEventPlaces(*Profile);
    for (int32 i = 0; i < Places.Num() && i < 12; ++i)
        if (SetUpEvent(*Profile, Places[i]))
            return true;
    return false;
}

TArray<AWasteBin*> URandomEventSubsystem::GatherEventPlaces(const FRandomEventProfile& Profile)
{
    // All collects the bins that fit the event type, InRange those that also lie at the preferred
    // distance.
    TArray<AWasteBin*> All, InRange;
    UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this);
    const APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0);
    if (!Areas || !Pawn)
        return All;
    const URandomEventSettings* Settings = GetDefault<URandomEventSettings>();
    const FVector PawnAt = Pawn->GetActorLocation();
    for (const TWeakObjectPtr<AWasteBin>& Weak : Areas->GetBins())
    {
        AWasteBin* Bin = Weak.Get();
        // Overflow bins and hidden bins cannot mark a place.
        if (!Bin || Bin->bIsOverflowBin || Bin->IsHidden())
            continue;
        // A sofa or a street party belongs at homes, so just the household bin types qualify.
        if ((Profile.Type == ERandomEventType::BulkySofa || Profile.Type == ERandomEventType::StreetParty) &&
            Bin->BinType != EWasteBinType::Wheelie && Bin->BinType != EWasteBinType::Recycling)
            continue;
        if (Profile.Type == ERandomEventType::HouseClearance)
        {
            // A clearance needs a property to clear: bins of these types are dropped when they
            // have no property kind, but stay when they have one.
            const EWasteBinType T = Bin->BinType;
            if (Bin->PropertyKind == EBinPropertyKind::None &&
                (T == EWasteBinType::IndustrialWheelie || T == EWasteBinType::LargeContainer ||
                 T == EWasteBinType::Specialist || T == EWasteBinType::FreeStanding))
                continue;
            if (bForceClearanceKind && RandomEventClearanceKindOf(Bin) != ForcedClearanceKind)
                continue;
        }
        All.Add(Bin);
        const double D = RandomEventFlatDistance(Bin->GetHomeLocation(), PawnAt);
        if (D >= Settings->MinDistanceFromTruckCm && D <= Settings->MaxDistanceFromTruckCm)
            InRange.Add(Bin);
    }
    // The distance range is a preference. When no bin lies in it, any fitting bin will do, so a
    // small map can still have events.
    TArray<AWasteBin*> Result = InRange.Num() > 0 ? InRange : All;
    // Shuffles from the end by swapping each entry with a random one at or before it, so
    // StartEvent tries places in random order.
    for (int32 i = Result.Num() - 1; i >= 1; --i)
        std::swap(Result[i], Result[FMath::RandRange(0, i)]);

    if (Profile.Type == ERandomEventType::MayorVisit)
    {
        // The scoring compares each candidate with all bins, so it is held to 40 of the shuffled
        // places; the others are dropped from the result.
        const int32 Count = FMath::Min(Result.Num(), 40);
        TArray<TPair<int32, AWasteBin*>> Scored;
        for (int32 i = 0; i < Count; ++i)
        {
            // The score favours busy places, with a commercial wheelie bin worth two. Three
            // household bins and two commercial ones within the radius score 7. The candidate
            // counts itself.
            int32 Score = 0;
            for (const TWeakObjectPtr<AWasteBin>& Weak : Areas->GetBins())
            {
                const AWasteBin* Other = Weak.Get();
                if (Other && !Other->bIsOverflowBin &&
                    FVector::Dist(Other->GetHomeLocation(), Result[i]->GetHomeLocation()) <= Profile.TargetBinRadiusCm)
                    Score += Other->BinType == EWasteBinType::CommercialWheelie ? 2 : 1;
            }
            Scored.Add(TPair<int32, AWasteBin*>(Score, Result[i]));
        }
        // Highest score first. The sort is stable, so places with equal scores keep their shuffled
        // order.
        std::stable_sort(Scored.begin(), Scored.end(),
                         [](const TPair<int32, AWasteBin*>& A, const TPair<int32, AWasteBin*>& B) { return A.Key > B.Key; });
        Result.Empty();
        for (const auto& Pair : Scored)
            Result.Add(Pair.Value);
    }
    return Result;
}

bool URandomEventSubsystem::SetUpEvent(const FRandomEventProfile& Profile, AWasteBin* Place)
{
    const URandomEventSettings* Settings = GetDefault<URandomEventSettings>();
    // Wipes what a failed attempt at an earlier place may have left. Callers must have made sure
    // that no event is running.
    ActiveEvent = FActiveRandomEvent();
    // Piles and items spawned below are stamped with the same EventCounter value. It goes up only
    // after success, so a failed attempt leaves the number to the next one.
    ActiveEvent.EventId = EventCounter;
    ClearHighlights();
    SpawnedItems.Empty();
    TargetBins.Empty();
    ClearancePile.Reset();
    CollectedCount = 0;

    const FClearanceSiteProfile* Site = nullptr;
    if (Profile.Type == ERandomEventType::HouseClearance)
    {
        Site = Settings->FindClearanceSite(RandomEventClearanceKindOf(Place));
        if (!Site || !SpawnClearancePile(*Site, Place))
            return false;
        // Clearance progress is counted in percent, so Required is 100 whatever the pile weighs.
        ActiveEvent.Required = 100;
        ActiveEvent.Objective = TEXT("Park beside the pile - loaded");
        ActiveEvent.bShowProgress = true;
    }
    else if (Profile.Type == ERandomEventType::MayorVisit)
    {
        // Required takes the number of bins actually picked, which can be below the profile's
        // TargetBinCount.
        if (!PickTargetBins(Profile, Place))
            return false;
        ActiveEvent.Required = TargetBins.Num();
        ActiveEvent.Objective = TEXT("Empty the bins");
    }
    else
    {
        // Likewise, items that found no spot are not counted, so the event asks just for what was
        // really spawned.
        const int32 Count = SpawnEventItems(Profile, Place);
        if (Count < 1)
            return false;
        ActiveEvent.Required = Count;
        ActiveEvent.Objective =
            Profile.Type == ERandomEventType::BulkySofa ? TEXT("Collect the sofa") : TEXT("Collect the rubbish");
    }
    // Done after the steps that can fail, so a rejected place keeps its fill levels. Bins are
    // raised to the fraction but not lowered: at 0.8, a bin at 0.5 goes up and one at 0.9 stays.
    if (Profile.FillLocationBinsTo > 0.f)
    {
        TArray<AWasteBin*> LocationBins;
        Place->GetLocationBins(LocationBins);
        for (AWasteBin* Bin : LocationBins)
            if (Bin && BinFillFraction(Bin) < Profile.FillLocationBinsTo)
                Bin->SetFillFraction(Profile.FillLocationBinsTo);
    }

    const double Time = Now();
    // From here on the event counts as running, and the remaining steps cannot fail.
    ++EventCounter;
    bEventActive = true;
    PlaceBin = Place;
    ActiveEvent.Type = Profile.Type;
    ActiveEvent.Title = Site ? Site->Title : Profile.Title;
    ActiveEvent.PlaceName = FormatPlaceText(Place, UGameplayStatics::GetPlayerPawn(this, 0));
    // The site's own announcement wins over the profile's general one; the place name then
    // replaces {Place} in whichever was used.
    const FString Announcement = Site && !Site->Announcement.IsEmpty() ? Site->Announcement : Profile.Announcement;
    ActiveEvent.Announcement = Announcement.Replace(TEXT("{Place}"), *ActiveEvent.PlaceName);
    // The location is the pile, else the first item, else the bin's home. UpdateEvent later moves
    // it to whatever still needs attention.
    if (AHouseClearancePile* Pile = ClearancePile.Get())
        ActiveEvent.Location = Pile->GetActorLocation();
    else if (SpawnedItems.Num() > 0 && SpawnedItems[0].IsValid())
        ActiveEvent.Location = SpawnedItems[0]->GetActorLocation();
    else
        ActiveEvent.Location = Place->GetHomeLocation();
    ActiveEvent.RewardCredits = Profile.RewardCredits;
    ActiveEvent.StartTime = float(Time);
    ActiveEvent.EndTime = float(Time + Profile.TimeLimitSeconds);
    // An event that costs no reputation of either sort on failure is optional; FinishEvent then
    // shows its failure in grey instead of red.
    ActiveEvent.bOptional = Profile.ReputationPenaltyOnFail <= 0.f && Profile.LocalReputationPenaltyOnFail <= 0.f;
    LastType = int32(Profile.Type);
    // The cooldown runs from the start of the event, not its end: 10 minutes at time 100 blocks
    // the type until 700.
    CooldownEndTimes.Add(uint8(Profile.Type), Time + Profile.CooldownMinutes * 60.0);

    PushEventMessage(FString::Printf("%s  %s", *ActiveEvent.Title, *ActiveEvent.Announcement),
                     FLinearColor(1.f, 0.78f, 0.2f, 1.f));
    PlayEventSound(Settings->EventStartSound);
    // Broadcast last, so listeners see an event that is completely filled in.
    OnRandomEventStarted.Broadcast(ActiveEvent);
    return true;
}

bool URandomEventSubsystem::SpawnClearancePile(const FClearanceSiteProfile& Site, AWasteBin* Place)
{
    UWorld* World = GetWorld();
    if (!World || Site.Shares.Num() == 0)
        return false;
    const URandomEventSettings* Settings = GetDefault<URandomEventSettings>();
    APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0);
    // The pile's weight follows what the player's van can carry. In any other pawn the capacity
    // stays 0 and the minimum weight applies.
    float Capacity = 0.f;
    if (const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Pawn))
    {
        // Vans with a shared pool take the pool's capacity; the others the gap between greatest
        // gross weight and base weight, not below zero.
        if (Van->UpgradeComponent && Van->UpgradeComponent->IsSharedCapacityPool())
            Capacity = Van->UpgradeComponent->GetSharedPoolCapacityKg();
        else if (Van->VanMovement)
            Capacity = FMath::Max(Van->VanMovement->GetMaxGrossVehicleWeightKg() -
                                      Van->VanMovement->GetBaseVehicleWeightKg(),
                                  0.f);
    }
    // Half extents in cm, largest first, so a tight place gets a smaller pile before it is given
    // up. The first is 4.6 m long.
    const FVector Sizes[3] = {FVector(230.0, 170.0, 120.0), FVector(190.0, 140.0, 110.0), FVector(150.0, 120.0, 100.0)};
    FEventPlacement::FSpot Spot;
    const FVector* Size = nullptr;
    for (const FVector& Candidate : Sizes)
        if (FEventPlacement::FindEventSpot(this, Place->GetHomeLocation(), Candidate, Settings->ItemScatterMaxCm + 200.f,
                                           Pawn, Spot))
        {
            // Points into the local array, which outlives the loop, so the size is still valid for
            // SetUp below.
            Size = &Candidate;
            break;
        }
    if (!Size)
        return false;
    FActorSpawnParameters Params;
    // The spot has already been searched for, so the spawn must not be refused because of a
    // collision.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    AHouseClearancePile* Pile = World->SpawnActor<AHouseClearancePile>(Spot.Location + FVector(0.0, 0.0, 2.0),
                                                                        Spot.Rotation, Params);
    if (!Pile)
        return false;
    const float MinF = Settings->ClearanceMinCapacityFraction;
    // Keeps the range from turning round when the maximum is set below the minimum.
    const float MaxF = FMath::Max(Settings->ClearanceMaxCapacityFraction, MinF);
    // With fractions 0.3 and 0.6, a capacity of 1000 kg and a draw of 0.5, the total is 450 kg.
    // With 400 kg and a draw of 0 it would be 120, so the default minimum of 200 applies.
    const float Total = FMath::Max((MinF + FMath::FRand() * (MaxF - MinF)) * Capacity, Settings->ClearanceMinTotalKg);
    Pile->SetUp(EventCounter, Site, Total, *Size);
    ClearancePile = Pile;
    return true;
}

bool URandomEventSubsystem::PickTargetBins(const FRandomEventProfile& Profile, AWasteBin* Place)
{
    UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this);
    if (!Areas || Profile.TargetBinCount < 1)
        return false;
    TArray<AWasteBin*> Candidates;
    for (const TWeakObjectPtr<AWasteBin>& Weak : Areas->GetBins())
    {
        AWasteBin* Bin = Weak.Get();
        // Skips bins the player could not empty with the current vehicle, as well as those hidden
        // or put away.
        if (Bin && !Bin->bIsOverflowBin && !Bin->IsHidden() && !Bin->bPutAway && CanVehicleCollect(Bin) &&
            FVector::Dist(Bin->GetHomeLocation(), Place->GetHomeLocation()) <= Profile.TargetBinRadiusCm)
            Candidates.Add(Bin);
    }
    // At least two bins are needed, or one when the profile asks for one. The test comes before
    // any bin is changed, so a rejected place leaves no trace.
    if (Candidates.Num() < FMath::Min(Profile.TargetBinCount, 2))
        return false;
    const FVector At = Place->GetHomeLocation();
    // Nearest to the place first, so the picked bins form a cluster around it.
    std::stable_sort(Candidates.begin(), Candidates.end(), [&At](const AWasteBin* A, const AWasteBin* B) {
        return FVector::DistSquared(A->GetHomeLocation(), At) < FVector::DistSquared(B->GetHomeLocation(), At);
    });
    for (int32 i = 0; i < Candidates.Num() && i < Profile.TargetBinCount; ++i)
    {
        AWasteBin* Bin = Candidates[i];
        TargetBins.Add(Bin);
        // A bin that is already nearly empty would count as done at once, so it is raised to the
        // minimum fill.
        if (BinFillFraction(Bin) < Profile.TargetBinMinFill)
            Bin->SetFillFraction(Profile.TargetBinMinFill);
        AddHighlight(Bin);
    }
    return TargetBins.Num() > 0;
}

int32 URandomEventSubsystem::SpawnEventItems(const FRandomEventProfile& Profile, AWasteBin* Place)
{
    UWorld* World = GetWorld();
    if (!World || Profile.Items.Num() == 0)
        return 0;
    const URandomEventSettings* Settings = GetDefault<URandomEventSettings>();
    APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0);
    // The list holds each item of the profile once, followed by the random extra copies. Its
    // pointers refer to the profile's array, which is not changed here.
    TArray<const FRandomEventItemSpec*> List;
    for (const FRandomEventItemSpec& Spec : Profile.Items)
        List.Add(&Spec);
    // The upper limit is raised to the lower one when it is smaller, so the random range stays
    // valid.
    const int32 Extra =
        FMath::RandRange(Profile.MinExtraCopies, FMath::Max(Profile.MaxExtraCopies, Profile.MinExtraCopies));
    for (int32 i = 0; i < Extra; ++i)
        List.Add(&Profile.Items[FMath::RandRange(0, Profile.Items.Num() - 1)]);

    for (const FRandomEventItemSpec* Spec : List)
    {
        // Taken as a mesh of 100 cm at scale 1, so half of it is 50 cm times the scale.
        const FVector HalfExtent = Spec->Scale * 50.0;
        FEventPlacement::FSpot Spot;
        if (!FEventPlacement::FindEventSpot(this, Place->GetHomeLocation(), HalfExtent, Settings->ItemScatterMaxCm, Pawn,
                                            Spot))
            continue;
        // A turn of up to 20 degrees either way keeps the items from lying in line with the spot's
        // direction.
        const FRotator Rotation(0.0, Spot.Rotation.Yaw + FMath::FRandRange(-20.0, 20.0), 0.0);
        // Lifts the centre by half the height plus 2 cm of clearance: a Z scale of 0.4 gives 22 cm
        // above the spot.
        const FVector Location = Spot.Location + FVector(0.0, 0.0, 50.0 * Spec->Scale.Z + 2.0);
        // Deferred spawning lets the fields below be set before FinishSpawning completes the
        // actor, so it starts with its real weight, size and event id.
        AEventWasteItem* Item = World->SpawnActorDeferred<AEventWasteItem>(
            AEventWasteItem::StaticClass(), FTransform(Rotation, Location), nullptr, nullptr,
            ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
        if (!Item)
            continue;
        Item->ItemName = Spec->Name;
        Item->WeightKg = Spec->WeightKg;
        Item->CollectSeconds = Spec->CollectSeconds;
        // The value follows the weight at 0.3 per kg, so a 40 kg item is worth 12.
        Item->SellValue = 0.3f * Spec->WeightKg;
        Item->EventId = EventCounter;
        Item->Color = Spec->Color;
        if (Item->Mesh)
            Item->Mesh->SetRelativeScale3D(Spec->Scale);
        Item->GroundRestOffset = float(50.0 * Spec->Scale.Z);
        Item->WasteType = Spec->WasteType;
        Item->FinishSpawning(FTransform(Rotation, Location));
        SpawnedItems.Add(Item);
        AddHighlight(Item);
    }
    // Storm debris is mixed, so single items the vehicle cannot take are removed and the event
    // goes on with the rest. The loop runs backwards because RemoveAt shifts later entries.
    if (Profile.Type == ERandomEventType::StormDamage)
        for (int32 i = SpawnedItems.Num() - 1; i >= 0; --i)
        {
            AEventWasteItem* Item = SpawnedItems[i].Get();
            if (Item && !CanVehicleCollect(Item))
            {
                // Goes before Destroy, because the highlight is found through the actor that its
                // weak key still resolves to.
                RemoveHighlight(Item);
                Item->bRemovedByEvent = true;
                Item->Destroy();
                SpawnedItems.RemoveAt(i);
            }
        }
    // For the other types the first item decides: if the vehicle cannot take it, this attempt is
    // dropped and everything spawned is removed.
    if (SpawnedItems.Num() > 0 && SpawnedItems[0].IsValid() && !CanVehicleCollect(SpawnedItems[0].Get()))
    {
        ClearEventActors();
        return 0;
    }
    // A profile with several items should look like a heap, so a single item is not enough to
    // start it.
    if (Profile.Items.Num() >= 2 && SpawnedItems.Num() <= 1)
    {
        ClearEventActors();
        return 0;
    }
    return SpawnedItems.Num();
}

bool URandomEventSubsystem::CanVehicleCollect(const ACollectibleItem* Item) const
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    const UCollectionComponent* C = Van ? Van->CollectionSphere : nullptr;
    // Without a van or its collection component there is nothing to test against, so the item is
    // accepted.
    if (!C || !Item)
        return true;
    return !C->IsSweeperMode() && C->IsWasteTypeAllowed(Item->WasteType) && C->CanLiftItemSize(Item);
}

void URandomEventSubsystem::NotifyEventItemCollected(AEventWasteItem* Item)
{
    // Ignores items of an earlier event, which may still be lying about with another id.
    if (!bEventActive || !Item || Item->EventId != ActiveEvent.EventId)
        return;
    ++CollectedCount;
    // The item leaves the list before UpdateEvent runs. Otherwise finishing the event here would
    // have the clean-up mark and destroy an item that is being collected.
    for (int32 i = SpawnedItems.Num() - 1; i >= 0; --i)
        if (!SpawnedItems[i].IsValid() || SpawnedItems[i].Get() == Item)
            SpawnedItems.RemoveAt(i);
    RemoveHighlight(Item);
    UpdateEvent();
}

void URandomEventSubsystem::UpdateEvent()
{
    if (!bEventActive)
        return;
    const URandomEventSettings* Settings = GetDefault<URandomEventSettings>();
    if (ActiveEvent.Type == ERandomEventType::HouseClearance)
    {
        const AHouseClearancePile* Pile = ClearancePile.Get();
        // With the pile gone there is nothing left to load, so the event is cancelled without
        // reward or penalty.
        if (!Pile)
        {
            CancelEvent();
            return;
        }
        double Loaded = 0.0, Total = 0.0;
        for (const AHouseClearancePile::FLoad& Load : Pile->Loads)
        {
            Loaded += Load.LoadedKg;
            Total += Load.TotalKg;
        }
        // A pile without weight counts as fully loaded, which avoids dividing by zero.
        ActiveEvent.Progress = Total > 0.0 ? float(FMath::Clamp(Loaded / Total, 0.0, 1.0)) : 1.f;
        // Done stays at 99 until the pile itself reports Emptied, so rounding cannot finish the
        // event early: 99.9 percent loaded still gives 99.
        ActiveEvent.Done = Pile->State == EClearancePileState::Emptied
                               ? ActiveEvent.Required
                               : FMath::Min(int32(std::floor(ActiveEvent.Progress * 100.f)), ActiveEvent.Required - 1);
        switch (Pile->State)
        {
        case EClearancePileState::Loading: ActiveEvent.Objective = TEXT("Loading... stay put - loaded"); break;
        case EClearancePileState::WrongVehicle:
            ActiveEvent.Objective = FString::Printf("Needs a truck that takes %s - loaded", *Pile->MissingTypesText);
            break;
        case EClearancePileState::TruckFull:
            ActiveEvent.Objective = TEXT("Truck full - unload and come back - loaded");
            break;
        default: ActiveEvent.Objective = TEXT("Park beside the pile - loaded"); break;
        }
    }
    else if (ActiveEvent.Type == ERandomEventType::MayorVisit)
    {
        int32 Done = 0;
        for (const TWeakObjectPtr<AWasteBin>& Weak : TargetBins)
        {
            AWasteBin* Bin = Weak.Get();
            // A bin that no longer exists or cannot be collected counts as done, so it cannot
            // block the event. The count starts from zero on each pass and follows the current
            // fill levels.
            const bool bDone = !Bin || BinFillFraction(Bin) <= Settings->BinEmptiedFill || !Bin->CanBeCollected();
            if (!bDone)
                continue;
            ++Done;
            if (Bin)
                RemoveHighlight(Bin);
        }
        ActiveEvent.Done = Done;
    }
    else
    {
        ActiveEvent.Done = FMath::Min(CollectedCount, ActiveEvent.Required);
        for (int32 i = SpawnedItems.Num() - 1; i >= 0; --i)
            if (!SpawnedItems[i].IsValid())
                SpawnedItems.RemoveAt(i);
        // Items can vanish without being collected. With 5 required, 3 collected and the other 2
        // gone, the goal is out of reach, so the event is cancelled instead of running out its
        // time.
        if (SpawnedItems.Num() == 0 && ActiveEvent.Done < ActiveEvent.Required)
        {
            CancelEvent();
            return;
        }
    }
    if (const AActor* Focus = GetFocusActor())
    {
        const AWasteBin* Bin = Cast<AWasteBin>(Focus);
        // Bins give their home location, as in SetUpEvent, so a bin being moved about does not
        // drag the event's position along.
        ActiveEvent.Location = Bin ? Bin->GetHomeLocation() : Focus->GetActorLocation();
    }
    // Completion is tested before the time limit, so a job finished in the same update as the
    // timeout still succeeds.
    if (ActiveEvent.Done >= ActiveEvent.Required)
        FinishEvent(true);
    else if (ActiveEvent.EndTime <= Now())
        FinishEvent(false);
}

void URandomEventSubsystem::FinishEvent(bool bSucceeded)
{
    const URandomEventSettings* Settings = GetDefault<URandomEventSettings>();
    // Rewards and penalties come from the profile. If it cannot be found, both branches are
    // skipped and only the clean-up runs.
    const FRandomEventProfile* Profile = Settings->FindProfile(ActiveEvent.Type);
    AWasteBin* Place = PlaceBin.Get();
    UGameInstance* Instance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr;
    UPlayerProgressionSubsystem* Progression = Instance ? Instance->GetSubsystem<UPlayerProgressionSubsystem>() : nullptr;
    const FString TypeName = RandomEventTypeName(ActiveEvent.Type);
    if (Profile && bSucceeded)
    {
        if (ActiveEvent.RewardCredits > 0.f)
            if (USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
                Economy->AddCreditsWithCategory(ActiveEvent.RewardCredits, ECompanyTransactionCategory::Bonus,
                                                FString::Printf("Event: %s", *TypeName));
        if (Progression)
        {
            Progression->AddEXP(Profile->RewardEXP);
            Progression->AddReputation(Profile->RewardReputation);
        }
        // Local reputation is capped at 0 here: -5 plus 8 gives 0, so success can make up for lost
        // standing but not build a surplus.
        if (Place)
            Place->LocalReputation = FMath::Min(Place->LocalReputation + Profile->LocalReputationOnSuccess, 0.f);
        PushEventMessage(FString::Printf("Job complete: %s  %s", *TypeName,
                                         *FormatMoneySigned(ActiveEvent.RewardCredits, 0)),
                         FLinearColor(0.35f, 0.95f, 0.45f, 1.f));
        PlayEventSound(Settings->EventCompleteSound);
    }
    else if (Profile)
    {
        if (Profile->ReputationPenaltyOnFail > 0.f && Progression)
            Progression->AddReputation(-Profile->ReputationPenaltyOnFail);
        // The lower bound is -100: -97 minus 5 gives -100.
        if (Profile->LocalReputationPenaltyOnFail > 0.f && Place)
            Place->LocalReputation = FMath::Max(Place->LocalReputation - Profile->LocalReputationPenaltyOnFail, -100.f);
        const FString Message = !Profile->FailMessage.IsEmpty() ? Profile->FailMessage
                                                                 : FString::Printf("%s - time's up.", *TypeName);
        PushEventMessage(Message, ActiveEvent.bOptional ? FLinearColor(0.8f, 0.8f, 0.8f, 1.f)
                                                        : FLinearColor(1.f, 0.4f, 0.35f, 1.f));
        PlayEventSound(Settings->EventFailSound);
    }
    EndEventCleanUp(bSucceeded);
}

void URandomEventSubsystem::EndEventCleanUp(bool bSucceeded)
{
    const URandomEventSettings* Settings = GetDefault<URandomEventSettings>();
    // Copied first, so the broadcast at the end passes on the event as it stood before anything
    // was cleared.
    const FActiveRandomEvent Ended = ActiveEvent;
    ClearEventActors();
    TargetBins.Empty();
    PlaceBin.Reset();
    // Cleared and rescheduled before the broadcast, so a listener finds no event running and could
    // start another.
    bEventActive = false;
    ScheduleNextEvent(Settings->MinMinutesBetweenEvents, Settings->MaxMinutesBetweenEvents);
    OnRandomEventEnded.Broadcast(Ended, bSucceeded);
}

void URandomEventSubsystem::CancelEvent()
{
    if (bEventActive)
        EndEventCleanUp(false);
}

void URandomEventSubsystem::ClearEventActors()
{
    for (const TWeakObjectPtr<AEventWasteItem>& Weak : SpawnedItems)
        if (AEventWasteItem* Item = Weak.Get())
        {
            // Marks the removal as the event's own doing. It has to be set before Destroy so that
            // it is in place for whatever runs during the removal.
            Item->bRemovedByEvent = true;
            Item->Destroy();
        }
    SpawnedItems.Empty();
    if (AHouseClearancePile* Pile = ClearancePile.Get())
    {
        // These calls need the live pile, so they come before Destroy.
        Pile->FlushSweptBatch();
        Pile->FadeOutLoadingSound();
        if (Pile->Highlight)
            Pile->Highlight->SetShown(false);
        Pile->Destroy();
    }
    ClearancePile.Reset();
    ClearHighlights();
}

void URandomEventSubsystem::ScheduleNextEvent(float MinMinutes, float MaxMinutes)
{
    // A uniform draw between the limits: 6 to 12 minutes with a draw of 0.5 gives 9 minutes, or
    // 540 seconds. A maximum below the minimum is treated as equal to it.
    NextEventTime = Now() + (MinMinutes + FMath::FRand() * (FMath::Max(MaxMinutes, MinMinutes) - MinMinutes)) * 60.0;
}

AActor* URandomEventSubsystem::GetFocusActor() const
{
    if (!bEventActive)
        return nullptr;
    // Picks what the player should head for: the pile, else the first item still there, else the
    // first target bin not yet emptied, and at last the place itself.
    if (AHouseClearancePile* Pile = ClearancePile.Get())
        return Pile;
    for (const TWeakObjectPtr<AEventWasteItem>& Weak : SpawnedItems)
        if (AEventWasteItem* Item = Weak.Get())
            return Item;
    // The same threshold as in UpdateEvent, so a bin counted as done is not pointed at.
    const float Emptied = GetDefault<URandomEventSettings>()->BinEmptiedFill;
    for (const TWeakObjectPtr<AWasteBin>& Weak : TargetBins)
        if (AWasteBin* Bin = Weak.Get())
            if (BinFillFraction(Bin) > Emptied)
                return Bin;
    return PlaceBin.Get();
}

FString URandomEventSubsystem::FormatPlaceText(const AWasteBin* Bin, const APawn* Pawn)
{
    if (!Bin)
        return FString();
    // A named location needs neither distance nor direction.
    if (!Bin->LocationName.IsEmpty())
        return Bin->LocationName;
    FString Name;
    switch (Bin->BinType)
    {
    case EWasteBinType::Wheelie:
    case EWasteBinType::Recycling: Name = TEXT("the houses"); break;
    case EWasteBinType::CommercialWheelie: Name = TEXT("the shops"); break;
    case EWasteBinType::IndustrialWheelie: Name = TEXT("the industrial units"); break;
    case EWasteBinType::FreeStanding: Name = TEXT("the street bins"); break;
    default: Name = TEXT("the bins"); break;
    }
    if (!Pawn)
        return Name;
    const FVector From = Pawn->GetActorLocation();
    const FVector To = Bin->GetHomeLocation();
    const double Metres = RandomEventFlatDistance(From, To) * 0.01;
    // The angle from the player to the bin, measured from the minimap's north and brought into one
    // turn. With north at yaw 0, a bin straight along +Y gives 90.
    const double Bearing = std::fmod(FMath::RadiansToDegrees(std::atan2(To.Y - From.Y, To.X - From.X)) -
                                         GetDefault<UMinimapSettings>()->NorthYawDegrees + 360.0,
                                     360.0);
    static const TCHAR* Directions[8] = {TEXT("north"), TEXT("north-east"), TEXT("east"), TEXT("south-east"),
                                         TEXT("south"), TEXT("south-west"), TEXT("west"), TEXT("north-west")};
    // Rounds to the nearest of eight directions: 90 gives index 2, east. 350 rounds to 8, and the
    // remainder brings it back to 0, north.
    const TCHAR* Direction = Directions[int32(std::lround(Bearing / 45.0)) % 8];
    // Short distances are rounded to 10 m, so 347 m reads as 350 m; from 1000 m on, one decimal of
    // a kilometre is shown.
    if (Metres < 1000.0)
        return FString::Printf("%s %.0f m %s", *Name, std::round(Metres / 10.0) * 10.0, Direction);
    return FString::Printf("%s %.1f km %s", *Name, Metres / 1000.0, Direction);
}

void URandomEventSubsystem::AddHighlight(AActor* Actor)
{
    if (!Actor)
        return;
    // One marker per actor: adding an actor again changes nothing.
    for (const auto& Pair : Highlights)
        if (Pair.Key.Get() == Actor)
            return;
    // The marked area matches the reach of the van's collection sphere, so it shows where to stop;
    // 250 cm serves when there is no such sphere.
    float Padding = 250.f;
    if (const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0)))
        if (Van->CollectionSphere)
            Padding = Van->CollectionSphere->GetScaledSphereRadius();
    Highlights.Add(TPair<TWeakObjectPtr<AActor>, TWeakObjectPtr<AJobAreaMarker>>(
        Actor, AJobAreaMarker::SpawnForActor(this, Actor, Padding)));
}

void URandomEventSubsystem::RemoveHighlight(AActor* Actor)
{
    for (int32 i = Highlights.Num() - 1; i >= 0; --i)
        if (Highlights[i].Key.Get() == Actor)
        {
            // The marker may already be gone, but its entry is removed in any case.
            if (AJobAreaMarker* Marker = Highlights[i].Value.Get())
                Marker->Destroy();
            Highlights.RemoveAt(i);
        }
}

void URandomEventSubsystem::ClearHighlights()
{
    for (const auto& Pair : Highlights)
        if (AJobAreaMarker* Marker = Pair.Value.Get())
            Marker->Destroy();
    Highlights.Empty();
}

void URandomEventSubsystem::PushEventMessage(const FString& Text, const FLinearColor& Colour)
{
    UWorld* World = GetWorld();
    const AKelpmoorPlayerController* Controller =
        World ? Cast<AKelpmoorPlayerController>(World->GetFirstPlayerController()) : nullptr;
    // Without a controller or message log the text is dropped; the event does not depend on it.
    if (Controller && Controller->MessageLogHUDWidget)
        Controller->MessageLogHUDWidget->PushMessage(Text, Colour);
}

void URandomEventSubsystem::PlayEventSound(const TSoftObjectPtr<USoundBase>& Sound)
{
    if (Sound.IsNull())
        return;
    // The sound is loaded on the spot if needed, so its first use can block for a moment.
    if (USoundBase* Loaded = Sound.LoadSynchronous())
        UGameplayStatics::PlaySound2D(this, Loaded, 1.f, 1.f);
}

void URandomEventSubsystem::ApplySaveData(const FRandomEventSaveData& Data)
{
    // A running event keeps its own state, so saved data is not applied over it.
    if (!Data.bValid || bEventActive)
        return;
    const double Time = Now();
    // Saved times are seconds left and are added to the present clock: 180 seconds left, loaded at
    // time 5, gives 185. A negative value restores "not scheduled yet".
    NextEventTime = Data.SecondsUntilNextEvent < 0.f ? -1.0 : Time + Data.SecondsUntilNextEvent;
    CooldownEndTimes.Empty();
    // StormDamage is taken as the last type, so a type added after it must be used here instead,
    // or its saved cooldown and LastType would be dropped.
    const int32 TypeCount = int32(ERandomEventType::StormDamage) + 1;
    for (const auto& Pair : Data.CooldownSecondsLeft)
        if (int32(Pair.Key) < TypeCount)
            CooldownEndTimes.Add(Pair.Key, Time + FMath::Max(Pair.Value, 0.f));
    LastType = Data.LastType >= 0 && Data.LastType < TypeCount ? Data.LastType : -1;
}

void URandomEventSubsystem::WriteSaveData(FRandomEventSaveData& OutData) const
{
    const double Time = Now();
    OutData.bValid = true;
    // An overdue start is written as 0, since negative values are kept for "not scheduled".
    OutData.SecondsUntilNextEvent = NextEventTime < 0.0 ? -1.f : float(FMath::Max(NextEventTime - Time, 0.0));
    OutData.CooldownSecondsLeft.Empty();
    // Cooldowns that have run out are left out, as a missing entry means the same.
    for (const auto& Pair : CooldownEndTimes)
        if (Pair.Value > Time)
            OutData.CooldownSecondsLeft.Add(Pair.Key, float(Pair.Value - Time));
    OutData.LastType = LastType;
}

void URandomEventSubsystem::ConsoleTrigger(const TArray<FString>& Words, UWorld* World)
{
    URandomEventSubsystem* Events = Get(World);
    if (!Events)
        return;
    // A running event is cancelled first, because StartEvent refuses to begin a second one.
    Events->CancelEvent();
    const FString First = Words.Num() > 0 ? Words[0].ToLower() : FString();
    ERandomEventType Type;
    if (First.StartsWith(TEXT("sofa")))
        Type = ERandomEventType::BulkySofa;
    else if (First.StartsWith(TEXT("party")))
        Type = ERandomEventType::StreetParty;
    else if (First.StartsWith(TEXT("fly")))
        Type = ERandomEventType::FlyTip;
    else if (First.StartsWith(TEXT("mayor")))
        Type = ERandomEventType::MayorVisit;
    else if (First.StartsWith(TEXT("clear")) || First.StartsWith(TEXT("house")))
        Type = ERandomEventType::HouseClearance;
    else if (First.StartsWith(TEXT("storm")))
        Type = ERandomEventType::StormDamage;
    else
        Type = ERandomEventType(FMath::RandRange(0, int32(ERandomEventType::HouseClearance)));
    if (Type == ERandomEventType::HouseClearance)
    {
        // The kind is the second word after "clear", while "house" as the first word names both
        // the event and the kind: "clear flat" forces a flat, "house" a house. With no known word,
        // any kind may come up.
        const FString KindWord = First.StartsWith(TEXT("house")) ? First
                                 : Words.Num() > 1             ? Words[1].ToLower()
                                                               : FString();
        if (KindWord.StartsWith(TEXT("house")))
            Events->ForceClearanceKind(EClearanceSiteKind::House);
        else if (KindWord.StartsWith(TEXT("flat")))
            Events->ForceClearanceKind(EClearanceSiteKind::Flat);
        else if (KindWord.StartsWith(TEXT("shop")) || KindWord.StartsWith(TEXT("office")))
            Events->ForceClearanceKind(EClearanceSiteKind::Shop);
    }
    const bool bStarted = Events->StartEvent(Type);
    // Reset whether or not the start worked, so later random clearances are free to choose their
    // kind.
    Events->bForceClearanceKind = false;
    if (!bStarted)
        UE_LOG(LogKelpmoor, Log, TEXT("Events.Trigger: nowhere suitable for that event."));
}

void URandomEventSubsystem::ConsoleCancel(const TArray<FString>& Words, UWorld* World)
{
    // Ends the event without reward or penalty; with none running, CancelEvent does nothing.
    if (URandomEventSubsystem* Events = Get(World))
        Events->CancelEvent();
}

void URandomEventSubsystem::ConsoleStatus(const TArray<FString>& Words, UWorld* World)
{
    URandomEventSubsystem* Events = Get(World);
    if (!Events)
        return;
    // Read once, so the time left and the time to the next event are measured from the same
    // moment. An unscheduled or overdue start is shown as 0 seconds.
    const double Time = Events->Now();
    if (Events->bEventActive)
        UE_LOG(LogKelpmoor, Log, TEXT("Random event: %s at %s -- %d/%d, %.0f s left"),
               *RandomEventTypeName(Events->ActiveEvent.Type), *Events->ActiveEvent.PlaceName, Events->ActiveEvent.Done,
               Events->ActiveEvent.Required, FMath::Max(double(Events->ActiveEvent.EndTime) - Time, 0.0));
    else
        UE_LOG(LogKelpmoor, Log, TEXT("Random events: none running, next in %.0f s (enabled: %s)"),
               FMath::Max(Events->NextEventTime - Time, 0.0),
               GetDefault<URandomEventSettings>()->bEnableRandomEvents ? TEXT("yes") : TEXT("no"));
}
