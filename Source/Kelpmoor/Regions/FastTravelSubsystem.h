#pragma once
// Fast travel to the known places of the current region: the destination list with its fees and travel
// times, the checks of a trip, and the trip itself once no screen or modal is open.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/TickableWorldSubsystem.h"

class ASorvoVanPawn;
class APetrolStationBase;
class USpringArmComponent;
class UWorldSubsystem;

// One place fast travel can take the vehicle to (the screen holds copies).
struct FFastTravelDestination
{
    FText PlaceName;
    FText KindLabel;
    // Where the vehicle is expected to land; distance, fee and time are measured to it.
    FVector Location = FVector(0.0, 0.0, 0.0);
    // A point the landing faces.
    FVector FacePoint = FVector(0.0, 0.0, 0.0);
    // The actor the destination stands for.
    TWeakObjectPtr<AActor> Place;
    // The petrol station by which the vehicle lands; empty when the region has none.
    TWeakObjectPtr<AActor> ArrivalStation;
    FText ArrivalNote;
    // Road spots were found for the landing.
    bool bOnRoad = false;
    float DistanceCm = 0.f;
    // A whole amount.
    float TravelFee = 0.f;
    float TravelHours = 0.f;
};

class UFastTravelSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UFastTravelSubsystem, UTickableWorldSubsystem)

public:
    static UFastTravelSubsystem* Get(const UObject* WorldContext);

    bool DoesSupportWorldType(const EWorldType::Type WorldType) const override;
    void Tick(float DeltaTime) override;

    // Built anew on every call, nearest first.
    TArray<FFastTravelDestination> GatherDestinations();
    bool CanTravelTo(const FFastTravelDestination& Destination, FText& OutReason) const;
    // True when the trip is accepted and pending; a new request replaces a pending one.
    bool RequestTravel(const FFastTravelDestination& Destination, bool bDiscardCargo, FText& OutReason);
    bool IsTravelPending() const { return bTravelPending; }
    const FFastTravelDestination& GetPendingDestination() const { return PendingDestination; }

    // Where the vehicle would land for the destination, with a short account of how it was found; moves nothing.
    bool FindLanding(const FFastTravelDestination& Destination, FTransform& OutLanding, FString& OutAccount) const;

    // "FastTravel.Audit" and "FastTravel.To".
    static void ConsoleAudit(UWorld* World);
    static void ConsoleTravelTo(const TArray<FString>& Words, UWorld* World);

    static const FLinearColor TripColour;
    static const FLinearColor RefusalColour;

protected:
    void FastTravelTo();
    void RestorePlayerView();
    void PushMessage(const FString& Message, const FLinearColor& Colour) const;
    // Road spots around a point, with the junction clearance dropped when none is found.
    void GatherArrivalSpots(const FVector& Around, TArray<FTransform>& OutSpots) const;

    FFastTravelDestination PendingDestination;
    bool bTravelPending = false;
    bool bDiscardCargo = false;
    TWeakObjectPtr<USpringArmComponent> HeldSpringArm;
    bool bHeldCameraLag = false;
    int32 CameraCountdown = 0;
    int32 ViewCountdown = 0;
};

// Total cargo weight of the player's vehicle in that subsystem's world, kg; 0 without one.
float GetCargoKg(const UWorldSubsystem* Subsystem);
// The first local player's pawn of that subsystem's world when it is a van.
ASorvoVanPawn* GetPlayerVan(const UWorldSubsystem* Subsystem);
