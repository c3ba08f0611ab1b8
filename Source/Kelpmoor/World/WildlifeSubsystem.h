#pragma once
// Brings the town's animals to life round the player's vehicle: gulls circle the waste centres by day and
// follow a nearly full vehicle, and at night a fox may come out to knock over a well-filled bin nearby.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"

class AActor;
class AFoxActor;
class AGullActor;
class APawn;
class USoundAttenuation;
class UWorld;

class UWildlifeSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UWildlifeSubsystem, UTickableWorldSubsystem)

public:
    static UWildlifeSubsystem* Get(const UObject* WorldContext);
    // Game worlds only.
    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void Deinitialize() override;
    void Tick(float DeltaTime) override;

    // The hour of day (game hours modulo 24), -1 without the waste areas' clock.
    double GetHourOfDay() const;
    bool IsGullTime(bool bIncludeDusk) const;
    bool IsFoxTime() const;
    // Whether Hour lies in [Start, End), wrapping past midnight when End < Start.
    static bool IsInWindow(double Hour, double Start, double End);

    void RescanGullSites();
    void UpdateSiteGulls(const FVector& VehicleLocation);
    void UpdateTruckGulls(APawn* Pawn);
    void DismissGulls(bool bImmediate);
    bool SpawnFox();
    void AddTestGullSite();
    // The "Wildlife.Status" line.
    FString GetStatusLine() const;
    void ReportStatus() const;

    // The one attenuation every animal sound uses.
    static USoundAttenuation* GetWildlifeAttenuation();

    // Console: "Wildlife.Fox", "Wildlife.Status" and "Wildlife.TestFlock".
    static void ConsoleFox(const TArray<FString>& Words, UWorld* World);
    static void ConsoleStatus(const TArray<FString>& Words, UWorld* World);
    static void ConsoleTestFlock(const TArray<FString>& Words, UWorld* World);

    TArray<FVector> GullSites;
    bool bHasGullSites = false;
    float SiteRescanSeconds = 0.f;
    TMap<int32, TArray<TWeakObjectPtr<AGullActor>>> SiteGulls;
    TArray<TWeakObjectPtr<AGullActor>> TruckGulls;
    bool bTruckGullsActive = false;
    TArray<TWeakObjectPtr<AFoxActor>> Foxes;
    float FoxRollAccumulator = 0.f;
    float GullUpdateSeconds = 0.f;

private:
    AGullActor* SpawnGull(const FVector& At, const FVector& Home, AActor* Follow, float Radius, float Height, float Speed);
};
