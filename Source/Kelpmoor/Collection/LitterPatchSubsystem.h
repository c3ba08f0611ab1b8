#pragma once
// The live litter patches of a world: laid out when the camera comes near, swept by the player's road
// sweeper into one batch, with experience for every piece.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Kelpmoor/Collection/SweptWasteBatch.h"

class ALitterPatch;
class UWorld;

class ULitterPatchSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(ULitterPatchSubsystem, UTickableWorldSubsystem)

public:
    static ULitterPatchSubsystem* Get(const UObject* WorldContext);

    void Tick(float DeltaTime) override;

    // Adds the patch unless it is listed already.
    void RegisterPatch(ALitterPatch* Patch);
    // Removes the patch; the last entry moves into its place.
    void UnregisterPatch(ALitterPatch* Patch);

    // "Litter.Status" and "Litter.Restore".
    static FString GetStatusLine(UWorld* World);
    static void ConsoleStatus(UWorld* World);
    static void ConsoleRestore(UWorld* World);

    TArray<TWeakObjectPtr<ALitterPatch>> Patches;
    float LayoutTimer = 0.f;
    FSweptWasteBatch Batch;
};
