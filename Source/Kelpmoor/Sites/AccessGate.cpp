/*
 * Keeps a barrier in one of two states, Idle or Authorized for a single vehicle id. An entry gate
 * is moved to Authorized from outside through AuthorizeTruck, while an exit gate does it itself
 * when a player's van touches the entry trigger. Either way the van's departure from the exit
 * trigger calls Close, which returns the gate to Idle, forgets the id and resets the weighbridge.
 * An auto-close countdown is refreshed or set on the way.
 */
#include "Kelpmoor/Sites/AccessGate.h"

#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Sites/WeighbridgeCheckpoint.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"


KP_BEGIN_CLASS(AAccessGate)
KP_PROPERTY(bIsExitGate, Editable)
KP_PROPERTY(ExitGateCloseSeconds, Editable)
KP_REFERENCE(AssociatedWeighbridge, Editable)
KP_REFERENCE(AssociatedFacility, Editable)
KP_PROPERTY(TriggerExtent, Editable)
KP_PROPERTY(EntryTriggerForwardOffset, Editable)
KP_PROPERTY(ExitTriggerForwardOffset, Editable)
KP_REFERENCE(EntryTrigger, Plain)
KP_REFERENCE(ExitTrigger, Plain)
KP_END_CLASS()

AAccessGate::AAccessGate()
{
    EntryTrigger = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("EntryTrigger")));
    EntryTrigger->SetupAttachment(GateRoot);
    // Member initialisers have already run, so with the defaults the entry box covers X from -500
    // to -100 and the exit box from 400 to 800.
    EntryTrigger->SetRelativeLocation(FVector(EntryTriggerForwardOffset, 0.0, 0.0));
    EntryTrigger->SetBoxExtent(TriggerExtent, false);
    EntryTrigger->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")), false);
    ExitTrigger = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("ExitTrigger")));
    ExitTrigger->SetupAttachment(GateRoot);
    ExitTrigger->SetRelativeLocation(FVector(ExitTriggerForwardOffset, 0.0, 0.0));
    ExitTrigger->SetBoxExtent(TriggerExtent, false);
    ExitTrigger->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")), false);
}

void AAccessGate::BeginPlay()
{
    Super::BeginPlay();
    if (EntryTrigger) EntryTrigger->OnComponentBeginOverlap.AddUniqueDynamic(this, &AAccessGate::HandleEntryTriggerBeginOverlap);
    if (ExitTrigger) ExitTrigger->OnComponentEndOverlap.AddUniqueDynamic(this, &AAccessGate::HandleExitTriggerEndOverlap);
}

// The vehicle already admitted passes this test again; while the gate is Authorized only a
// different id is turned away.
bool AAccessGate::CanAuthorizeTruck(const ASorvoVanPawn* Truck) const
{
    if (!Truck || !Truck->VehicleId.IsValid()) return false;
    return !(GateState == EAccessGateState::Authorized && AuthorizedVehicleId != Truck->VehicleId);
}

bool AAccessGate::AuthorizeTruck(ASorvoVanPawn* Truck)
{
    if (!CanAuthorizeTruck(Truck)) return false;
    GateState = EAccessGateState::Authorized;
    AuthorizedVehicleId = Truck->VehicleId;
    Open();
    return true;
}

bool AAccessGate::IsAuthorizedFor(const ASorvoVanPawn* Truck) const
{
    return GateState == EAccessGateState::Authorized && Truck && Truck->VehicleId == AuthorizedVehicleId;
}

void AAccessGate::SetTriggerLayout(const FVector& EntryLocation, const FVector& ExitLocation, const FVector& Extent)
{
    TriggerExtent = Extent;
    if (EntryTrigger)
    {
        EntryTrigger->SetBoxExtent(Extent);
        EntryTrigger->SetRelativeLocation(EntryLocation);
    }
    if (ExitTrigger)
    {
        ExitTrigger->SetBoxExtent(Extent);
        ExitTrigger->SetRelativeLocation(ExitLocation);
    }
}

void AAccessGate::Close()
{
    // Noted so that closing a gate with nobody admitted stops after the base class's part, which
    // gives one weighbridge reset per admission.
    const bool bWasAuthorized = GateState == EAccessGateState::Authorized;
    Super::Close();
    if (!bWasAuthorized) return;
    GateState = EAccessGateState::Idle;
    AuthorizedVehicleId = FGuid();
    if (AssociatedWeighbridge) AssociatedWeighbridge->ResetForNextTruck();
}

// Projects the vehicle onto the horizontal line from exit box to entry box and lets it lag the
// entry centre by at most the box's half depth along that line. With the default layout, unrotated
// and unscaled, the half depth is 200, so a root at X = -100 still counts as arriving and one at X
// = 0 does not. Both triggers must exist. If they share one horizontal spot, the direction is zero
// and every vehicle passes.
bool AAccessGate::IsArrivingFromEntrySide(const AActor* Vehicle) const
{
    const FVector Entry = EntryTrigger->GetComponentLocation();
    FVector Toward = Entry - ExitTrigger->GetComponentLocation();
    Toward.Z = 0.0;
    Toward = Toward.GetSafeNormal();
    const FVector Extent = EntryTrigger->GetUnscaledBoxExtent();
    const FVector Scale = EntryTrigger->GetComponentScale();
    const double HalfDepth = FMath::Abs(FVector::DotProduct(Toward, EntryTrigger->GetForwardVector())) * (Extent.X * Scale.X) +
                             FMath::Abs(FVector::DotProduct(Toward, EntryTrigger->GetRightVector())) * (Extent.Y * Scale.Y);
    const USceneComponent* Root = Vehicle->GetRootComponent();
    const FVector At = Root ? Root->GetComponentLocation() : FVector(0.0, 0.0, 0.0);
    return FVector::DotProduct(At - Entry, Toward) >= -HalfDepth;
}

void AAccessGate::HandleEntryTriggerBeginOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                                                 UPrimitiveComponent* OtherComp, int32 OtherBodyIndex, bool bFromSweep,
                                                 const FHitResult& SweepResult)
{
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(OtherActor);
    if (!Van) return;
    if (!bIsExitGate)
    {
        // The paid vehicle is on its way: keep the gate up for it.
        if (GateState == EAccessGateState::Authorized && Van->VehicleId == AuthorizedVehicleId && bAutoCloseAfterDelay)
            AutoCloseCountdown = AutoCloseDelaySeconds;
        return;
    }
    // An exit gate takes one van at a time: until Close returns it to Idle, others touching the
    // trigger are ignored.
    if (!Van->IsPlayerControlled() || GateState != EAccessGateState::Idle) return;
    if (!IsArrivingFromEntrySide(Van) || !Van->VehicleId.IsValid()) return;
    GateState = EAccessGateState::Authorized;
    AuthorizedVehicleId = Van->VehicleId;
    Open();
    // Set after Open, so this duration stands whatever Open itself does to the countdown.
    AutoCloseCountdown = ExitGateCloseSeconds;
}

void AAccessGate::HandleExitTriggerEndOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                                              UPrimitiveComponent* OtherComp, int32 OtherBodyIndex)
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(OtherActor);
    if (!Van || GateState != EAccessGateState::Authorized || Van->VehicleId != AuthorizedVehicleId) return;
    // Overlaps end per component, so the gate waits until no part of the van is left in the box.
    if (ExitTrigger && ExitTrigger->IsOverlappingActor(Van)) return;
    Close();
}
