/*
 * Lays out registered litter patches as the camera nears them and runs the player's road sweeper
 * over them. Each tick does the layout pass, then flushes waste batched on earlier ticks, then
 * sweeps the patches within reach and pays out the experience in one sum. Patches add and remove
 * themselves through a list of weak pointers. The console functions walk the world's actors
 * instead, because patches that began play cleared are not in that list.
 */
#include "Kelpmoor/Collection/LitterPatchSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/LitterPatch.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_IMPLEMENT_CLASS(ULitterPatchSubsystem)

namespace {
// Radius of a circle around the patch's rectangle plus a 100 cm margin, so the patch's rotation
// does not matter. Half sizes of 600 and 250 give 650 + 100 = 750.
double LitterPatchReach(const ALitterPatch* Patch)
{
    return double(float(FMath::Sqrt(Patch->HalfSizeCm.X * Patch->HalfSizeCm.X + Patch->HalfSizeCm.Y * Patch->HalfSizeCm.Y) + 100.0));
}

// Height is ignored here; SweepLitterPatch checks it for each piece.
double LitterPatchDist2D(const FVector& A, const FVector& B)
{
    return FMath::Sqrt((A.X - B.X) * (A.X - B.X) + (A.Y - B.Y) * (A.Y - B.Y));
}
} // namespace

ULitterPatchSubsystem* ULitterPatchSubsystem::Get(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<ULitterPatchSubsystem>() : nullptr;
}

// Registering twice is harmless, which ALitterPatch::Restore relies on. A second entry would have
// the same patch visited twice per tick.
void ULitterPatchSubsystem::RegisterPatch(ALitterPatch* Patch)
{
    if (Patch && !Patches.ContainsByPredicate([Patch](const TWeakObjectPtr<ALitterPatch>& E) { return E.Get() == Patch; }))
    {
        Patches.Add(Patch);
    }
}

void ULitterPatchSubsystem::UnregisterPatch(ALitterPatch* Patch)
{
    const int32 Index = Patches.IndexOfByPredicate([Patch](const TWeakObjectPtr<ALitterPatch>& E) { return E.Get() == Patch; });
    if (Index != INDEX_NONE)
    {
        Patches.RemoveAtSwap(Index);
    }
}

void ULitterPatchSubsystem::Tick(float DeltaTime)
{
    if (Patches.Num() == 0)
    {
        return;
    }
    UWorld* World = GetWorld();
    LayoutTimer += DeltaTime;
    // Layout is spread out: at most 6 patches every quarter second, with the rest waiting for
    // later passes. Loading meshes and adding instances for many patches in one frame could cause
    // a hitch.
    if (LayoutTimer >= 0.25f)
    {
        LayoutTimer = 0.f;
        if (const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(World, 0))
        {
            const FVector View = Camera->GetCameraLocation();
            int32 LaidOut = 0;
            for (const TWeakObjectPtr<ALitterPatch>& Entry : Patches)
            {
                ALitterPatch* Patch = Entry.Get();
                if (LaidOut >= 6)
                {
                    break;
                }
                // A default patch is laid out from 750 + 20000 = 20750 cm away, well beyond its
                // default cull distance of 12000, so its pieces exist before they come into view.
                if (Patch && !Patch->IsLaidOut() &&
                    LitterPatchDist2D(Patch->GetActorLocation(), View) <= LitterPatchReach(Patch) + 20000.0)
                {
                    Patch->Rebuild();
                    ++LaidOut;
                }
            }
        }
    }
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(World, 0));
    UCollectionComponent* Collection = Van ? Van->CollectionSphere : nullptr;
    // Runs before the sweep, so pieces taken this tick wait for a later flush. Swept waste is
    // handed on in groups about half a second apart, and dropped if the player no longer has a van
    // with a collection component.
    if (Batch.Entries.Num() > 0)
    {
        Batch.SecondsSinceFlush += DeltaTime;
        if (!Collection)
        {
            Batch.Reset();
        }
        else if (Batch.SecondsSinceFlush >= 0.5f)
        {
            Collection->FlushSweptWaste(Batch);
        }
    }
    FTransform Box;
    FVector Extent;
    // Collection must be tested first: it is set only when Van is, which makes the Van calls after
    // it valid.
    if (!Collection || !Van->IsRoadSweeper() || !Van->IsSweeperActive() || !Collection->GetSweepBox(Box, Extent))
    {
        return;
    }
    const double BoxReach = double(float(FMath::Sqrt(Extent.X * Extent.X + Extent.Y * Extent.Y)));
    float Exp = 0.f;
    // Goes backwards because RemoveAtSwap moves the last entry into the gap. That entry has
    // already been visited, so none is skipped.
    for (int32 Index = Patches.Num() - 1; Index >= 0; --Index)
    {
        ALitterPatch* Patch = Patches[Index].Get();
        if (!Patch)
        {
            Patches.RemoveAtSwap(Index);
            continue;
        }
        // A cheap circle test that spares distant patches the walk over their pieces. Cleared
        // patches stay in the list and are passed over here.
        if (!Patch->IsCleared() &&
            LitterPatchDist2D(Patch->GetActorLocation(), Box.GetLocation()) <= LitterPatchReach(Patch) + BoxReach)
        {
            // Experience counts whole pieces, even partly taken ones: 4 pieces at 0.5 add 2.
            Exp += float(Patch->SweepLitterPatch(Box, Extent, Collection, Batch)) * Patch->ExpPerPiece;
        }
    }
    if (Exp > 0.f)
    {
        if (UPlayerProgressionSubsystem* Progression = UPlayerProgressionSubsystem::Get(this))
        {
            Progression->AddEXP(Exp);
        }
    }
}

FString ULitterPatchSubsystem::GetStatusLine(UWorld* World)
{
    int32 Total = 0;
    int32 Cleared = 0;
    int32 LaidOut = 0;
    int32 Left = 0;
    int32 Decorative = 0;
    for (TActorIterator<ALitterPatch> It(World); It; ++It)
    {
        const ALitterPatch* Patch = *It;
        if (!IsValid(Patch))
        {
            continue;
        }
        ++Total;
        Cleared += Patch->IsCleared() ? 1 : 0;
        LaidOut += Patch->IsLaidOut() ? 1 : 0;
        // A cleared patch counts as 0 although some pieces may have remained when it was hidden.
        // One not laid out yet counts its full PieceCount, which is why the line says "about".
        Left += Patch->IsCleared() ? 0 : Patch->IsLaidOut() ? Patch->GetRemainingPieces() : Patch->PieceCount;
        Decorative += Patch->bDecorative ? 1 : 0;
    }
    return FString::Printf(TEXT("Litter.Status: %d/%d patches cleared (%d laid out), about %d pieces left; %d of them "
                                "pavement/verge patches."),
                           Cleared, Total, LaidOut, Left, Decorative);
}

void ULitterPatchSubsystem::ConsoleStatus(UWorld* World)
{
    if (World)
    {
        UE_LOG(LogKelpmoor, Display, TEXT("%s"), *GetStatusLine(World));
    }
}

void ULitterPatchSubsystem::ConsoleRestore(UWorld* World)
{
    if (!World || !World->IsGameWorld() || UWasteAreaSubsystem::RefuseOnCrewClient(World, TEXT("Litter.Restore")))
    {
        return;
    }
    int32 Count = 0;
    // Includes patches that were never cleared; they are laid out afresh too and count towards the
    // total.
    for (TActorIterator<ALitterPatch> It(World); It; ++It)
    {
        if (IsValid(*It))
        {
            It->Restore();
            ++Count;
        }
    }
    UE_LOG(LogKelpmoor, Display, TEXT("Litter.Restore: %d patches back in full."), Count);
}
