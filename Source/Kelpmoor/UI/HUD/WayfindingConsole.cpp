/*
 * Lists what wayfinding points the player at and checks that the waste placed in the level has
 * somewhere to go. Both entry points take the world and send their text through one helper, which
 * writes to the log itself when there is no engine object. The audit depends on its order: it
 * first gathers the waste types that drop-offs and haulage destinations take, then holds the
 * placed bins against those sets.
 */
#include "Kelpmoor/UI/HUD/WayfindingConsole.h"

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"
#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"

namespace
{
// The engine's on-screen messages reach the log too, so headless runs and servers keep every line.
void ShowLine(const FString& Line, float Seconds, const FColor& Colour)
{
    // Key -1 adds each line as a new message instead of replacing an earlier one.
    if (GEngine)
        GEngine->AddOnScreenDebugMessage(-1, Seconds, Colour, Line);
    else
        UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Line);
}
} // namespace

// Does nothing without a world or its wayfinding subsystem. The pawn may be null, when there is no
// controller or it possesses nothing, and is passed on as such.
void DumpWayfinding(UWorld* World)
{
    UWayfindingSubsystem* Wayfinding = World ? World->GetSubsystem<UWayfindingSubsystem>() : nullptr;
    if (!Wayfinding) return;
    const APlayerController* Controller = World->GetFirstPlayerController();
    const APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
    const TArray<FWayfindingTarget>& Targets = Wayfinding->GetTargets(Pawn);
    const FColor Cyan(0, 255, 255, 255);
    ShowLine(FString::Printf(TEXT("Wayfinding: level = %s, %d signs, %d target(s)"),
                             *StaticEnum<EWayfindingAssistance>()->GetNameStringByValue(int64(Wayfinding->Level)),
                             Wayfinding->Signs.Num(), Targets.Num()),
             12.f, Cyan);
    // A place to tip at adds what the visit costs and the load pays there.
    for (const FWayfindingTarget& Target : Targets)
    {
        FString Line = FString::Printf(TEXT("  -> %s | %s | %.0f m"), *Target.Title.ToString(), *Target.Detail.ToString(), Target.Distance * 0.01f);
        if (!Target.CostLine.IsEmpty()) Line += TEXT(" | ") + Target.CostLine.ToString();
        ShowLine(Line, 12.f, Cyan);
    }
}

// The result is also 0 when the world or the subsystem is missing. No summary line is shown then,
// which tells that case from an audit without problems.
int32 RunWayfindingAudit(UWorld* World)
{
    if (!World || !World->GetSubsystem<UWayfindingSubsystem>()) return 0;
    int32 Problems = 0;
    const FColor Orange(243, 156, 18, 255);
    auto Problem = [&Problems, &Orange](const FString& Line) {
        ++Problems;
        ShowLine(Line, 20.f, Orange);
    };
    // Tippable holds types a truck can unload somewhere, HaulOnly those that a destination takes
    // without direct unloading. A type can be in both, and Tippable then wins in the bin check.
    TSet<EWasteType> Tippable;
    TSet<EWasteType> HaulOnly;
    for (TActorIterator<AWasteDropOffPointBase> It(World); It; ++It)
    {
        const AWasteDropOffPointBase* DropOff = *It;
        // A drop-off owned by a haulage destination is left to the next loop. Counted here, its
        // types would pass as tippable even where the destination takes no direct unloading.
        if (Cast<AHaulageDestination>(DropOff->GetOwner())) continue;
        // A shipment bay or supply container holds goods, not tipped waste: its sign names what it holds.
        if (DropOff->AcceptedWasteTypes.IsEmpty() && !DropOff->IsGoodsContainer())
            Problem(FString::Printf(TEXT("waste drop-off '%s' (%s) has no Accepted Waste Types -- nothing tells the player what it takes."),
                                    *DropOff->DropOffName, *DropOff->GetName()));
        for (const EWasteType Type : DropOff->AcceptedWasteTypes) Tippable.Add(Type);
        if (!DropOff->Sign) Problem(FString::Printf(TEXT("waste drop-off '%s' has no sign component."), *DropOff->GetName()));
    }
    for (TActorIterator<AHaulageDestination> It(World); It; ++It)
    {
        const AHaulageDestination* Destination = *It;
        const TArray<EWasteType> Accepted = Destination->GetEffectiveProfile().AcceptedWasteTypes;
        if (Accepted.IsEmpty())
            Problem(FString::Printf(TEXT("haulage destination '%s' accepts no waste types."), *Destination->DestinationName.ToString()));
        for (const EWasteType Type : Accepted) (Destination->bAcceptsDirectTruckUnloading ? Tippable : HaulOnly).Add(Type);
    }
    TMap<EWasteType, int32> BinCounts;
    for (TActorIterator<AWasteBin> It(World); It; ++It)
        if (!(*It)->bIsOverflowBin) ++BinCounts.FindOrAdd((*It)->WasteType);
    // One problem per waste type, not per bin: three bins of a type that only container haulage
    // takes give one line with the count 3 and add 1 to the total.
    for (const TPair<EWasteType, int32>& Count : BinCounts)
    {
        if (Tippable.Contains(Count.Key)) continue;
        const FString Name = UWayfindingSettings::GetSignName(Count.Key).ToString();
        Problem(FString::Printf(TEXT("%d '%s' bin(s) placed but no drop-off container or direct-unloading destination takes %s%s -- a "
                                     "truck can collect it but has nowhere to tip it."),
                                Count.Value, *Name, *Name, HaulOnly.Contains(Count.Key) ? TEXT(" (only container-haulage destinations do)") : TEXT("")));
    }
    ShowLine(FString::Printf(TEXT("Wayfinding audit: %d problem(s) -- see the Output Log for details."), Problems), 20.f,
             Problems == 0 ? FColor(0, 255, 0, 255) : FColor(255, 0, 0, 255));
    return Problems;
}
