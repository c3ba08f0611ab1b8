#pragma once
// A site entrance or exit barrier: an entry gate opens for the one vehicle its weighbridge checkpoint has
// admitted and closes behind it; an exit gate opens by itself for a player's vehicle arriving from its side.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Math/Vector.h"
#include "Kelpmoor/Sites/WasteCenterGate.h"

class AWeighbridgeCheckpoint;
class ASorvoVanPawn;
class UBoxComponent;
class UPrimitiveComponent;
struct FHitResult;

KP_ENUM(EAccessGateState, uint8, Idle, Authorized)

class AAccessGate : public AWasteCenterGate
{
    KP_CLASS(AAccessGate, AWasteCenterGate)

public:
    AAccessGate();

    // Exit gate (opens by itself) instead of an entry gate.
    bool bIsExitGate = false;
    // An exit gate closes this long after it opened, s.
    float ExitGateCloseSeconds = 15.f;
    // The checkpoint whose fee admits vehicles; reset when the gate closes.
    AWeighbridgeCheckpoint* AssociatedWeighbridge = nullptr;
    // The site the gate belongs to.
    AActor* AssociatedFacility = nullptr;
    // Half extent of both trigger boxes, cm.
    FVector TriggerExtent = FVector(200.0, 300.0, 150.0);
    // X of the entry trigger under the gate root, cm.
    float EntryTriggerForwardOffset = -300.f;
    // X of the exit trigger under the gate root, cm.
    float ExitTriggerForwardOffset = 600.f;

    UBoxComponent* EntryTrigger = nullptr;
    UBoxComponent* ExitTrigger = nullptr;

    void BeginPlay() override;
    void Close() override;

    // Admits one vehicle and opens; false for no vehicle, one without an id, or while another is admitted.
    bool AuthorizeTruck(ASorvoVanPawn* Truck);
    // Whether AuthorizeTruck would admit the vehicle now.
    bool CanAuthorizeTruck(const ASorvoVanPawn* Truck) const;
    bool IsAuthorizedFor(const ASorvoVanPawn* Truck) const;
    EAccessGateState GetGateState() const { return GateState; }
    const FGuid& GetAuthorizedVehicleId() const { return AuthorizedVehicleId; }
    void SetTriggerLayout(const FVector& EntryLocation, const FVector& ExitLocation, const FVector& Extent);

    void HandleEntryTriggerBeginOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                                        int32 OtherBodyIndex, bool bFromSweep, const FHitResult& SweepResult);
    void HandleExitTriggerEndOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                                     int32 OtherBodyIndex);

private:
    // The vehicle's centre is not past the entry box on the exit side.
    bool IsArrivingFromEntrySide(const AActor* Vehicle) const;

    EAccessGateState GateState = EAccessGateState::Idle;
    FGuid AuthorizedVehicleId;
};
