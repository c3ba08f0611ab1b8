/*
 * Lets a vehicle hitch a full container at a bay, carry it and hand it over at its destination,
 * while the haulage subsystem holds the jobs and rules on each hitch, loan and delivery. Tracked
 * bays and destinations are turned into a single prompt, and the action key carries out that same
 * prompt. HitchedJobId splits the work: at zero the prompt comes from the bays in reach, otherwise
 * from the destinations. Each tick moves the carried container, keeps the delivery highlight up to
 * date and runs the delivery timer, then refreshes the prompt. RefreshHitchPoint has to run before
 * the rear checks mean anything.
 */
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/DeliveryZoneHighlight.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/HauledContainer.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TrailerHitchComponent.h"
#include "Kelpmoor/Vehicle/VehicleBodyMotionComponent.h"

#include <cmath>

KP_BEGIN_CLASS(UContainerHaulageComponent)
KP_PROPERTY(HauledContainerOffset, Editable)
KP_PROPERTY(HitchBlendSeconds, Editable)
KP_PROPERTY(RearHitchReachCm, Editable)
KP_PROPERTY(MaxRearHitchAngleDegrees, Editable)
KP_PROPERTY(bRequireRearHitch, Editable)
KP_PROPERTY(ContainerBounceFrequency, Editable)
KP_PROPERTY(ContainerBounceDamping, Editable)
KP_PROPERTY(MaxContainerLiftCm, Editable)
KP_PROPERTY(MaxContainerPressCm, Editable)
KP_PROPERTY(FocusSwitchMarginCm, Editable)
KP_END_CLASS()

namespace {
const FLinearColor HaulageRefusalColour(1.0f, 0.5f, 0.35f, 1.0f);

// Drops the height so that angles are compared on the ground plane and a slope doesn't count as
// misalignment. A vertical vector comes out as zero, so callers check the length before they
// normalise.
FVector HaulageFlat(const FVector& V)
{
    return FVector(V.X, V.Y, 0.0);
}

// The nearest point of the bay's container box to a point.
FVector HaulageNearestBoxPoint(const AWasteDropOffPointBase* Bay, const FVector& Point, FVector* OutBoxCentre = nullptr)
{
    // The clamp is done in the box's own unscaled axes, so it holds for a bay at any rotation.
    // With a half extent of 100, a local X of 250 becomes 100, while a point inside the box comes
    // back unchanged and so lies at distance 0.
    FTransform Box;
    FVector HalfExtent;
    Bay->GetUnloadZone(Box, HalfExtent);
    if (OutBoxCentre) *OutBoxCentre = Box.GetLocation();
    const FVector Local = Box.InverseTransformPositionNoScale(Point);
    const FVector Clamped(FMath::Clamp(Local.X, -HalfExtent.X, HalfExtent.X), FMath::Clamp(Local.Y, -HalfExtent.Y, HalfExtent.Y),
                          FMath::Clamp(Local.Z, -HalfExtent.Z, HalfExtent.Z));
    return Box.TransformPositionNoScale(Clamped);
}

// The lower priority number wins and the score only settles ties. On a full tie neither beats the
// other, so the candidate found first is kept.
bool HaulagePromptBeats(const FHaulagePrompt& A, const FHaulagePrompt& B)
{
    return A.Priority < B.Priority || (A.Priority == B.Priority && A.Score < B.Score);
}
} // namespace

// One sphere tracks both bays and destinations, which is why the tracked class is as wide as
// AActor. IsTrackableActor narrows it down.
UContainerHaulageComponent::UContainerHaulageComponent()
{
    SetSphereRadius(565.f);
    TrackedActorClass = AActor::StaticClass();
    PrimaryComponentTick.bCanEverTick = true;
}

// ---- Lookups -----------------------------------------------------------------------------------------

UContainerHaulageSubsystem* UContainerHaulageComponent::GetHaulageSubsystem() const
{
    const AActor* Owner = GetOwner();
    UGameInstance* GameInstance = Owner ? Owner->GetGameInstance() : nullptr;
    return GameInstance ? GameInstance->GetSubsystem<UContainerHaulageSubsystem>() : nullptr;
}

ASorvoVanPawn* UContainerHaulageComponent::GetVan() const
{
    return Cast<ASorvoVanPawn>(GetOwner());
}

// Accepts bays flagged as having a haulable container, and haulage destinations. Anything already
// being destroyed is turned away first.
bool UContainerHaulageComponent::IsTrackableActor(const AActor* Actor) const
{
    if (!Actor || Actor->IsActorBeingDestroyed()) return false;
    if (const AWasteDropOffPointBase* Bay = Cast<AWasteDropOffPointBase>(Actor)) return Bay->bHaulableContainer;
    return Actor->IsA(AHaulageDestination::StaticClass());
}

// True only when the subsystem says this van needs no borrowed truck; without a van or subsystem
// the answer is false.
bool UContainerHaulageComponent::IsHaulageTruck() const
{
    const ASorvoVanPawn* Van = GetVan();
    const UContainerHaulageSubsystem* Haulage = GetHaulageSubsystem();
    return Van && Haulage && !Haulage->NeedsBorrowedTruck(Van);
}

// A hitch component without a trailer mesh counts as no hitch here, so callers may use
// GetTrailerMesh on the result unchecked. Code that must tell "no trailer attached" from "no hitch
// at all" has to look the component up itself, as GetBayPrompt does.
UTrailerHitchComponent* UContainerHaulageComponent::GetTrailerHitch() const
{
    const ASorvoVanPawn* Van = GetVan();
    UTrailerHitchComponent* Hitch = Van ? Van->FindComponentByClass<UTrailerHitchComponent>() : nullptr;
    return Hitch && Hitch->GetTrailerMesh() ? Hitch : nullptr;
}

// The mesh whose back end does the hitching: the trailer when there is one, otherwise the van's
// body.
UStaticMeshComponent* UContainerHaulageComponent::GetHitchMesh() const
{
    if (const UTrailerHitchComponent* Hitch = GetTrailerHitch()) return Hitch->GetTrailerMesh();
    const ASorvoVanPawn* Van = GetVan();
    return Van ? Van->VanMesh : nullptr;
}

// HitchPointLocal is in the space of the mesh RefreshHitchPoint measured, so that method must run
// again whenever a trailer comes or goes. Until a point is known, the sphere's own location stands
// in.
FVector UContainerHaulageComponent::GetRearHitchPoint() const
{
    const UStaticMeshComponent* Mesh = GetHitchMesh();
    if (!Mesh || !bHasHitchPoint) return GetComponentLocation();
    return Mesh->GetComponentTransform().TransformPosition(HitchPointLocal);
}

// ---- Hitch point -------------------------------------------------------------------------------------

void UContainerHaulageComponent::RefreshHitchPoint()
{
    ASorvoVanPawn* Van = GetVan();
    if (!Van) return;
    if (!bHomeAttachParentKnown)
    {
        // Remembered once, before the sphere can be moved onto a trailer. The body branch below
        // needs to know where the component first hung.
        HomeAttachParent = GetAttachParent();
        bHomeAttachParentKnown = true;
    }
    // Cleared first, so that an early return leaves no point behind from an earlier trailer or
    // body.
    bHasHitchPoint = false;
    if (UTrailerHitchComponent* Hitch = GetTrailerHitch())
    {
        UStaticMeshComponent* Trailer = Hitch->GetTrailerMesh();
        if (const UStaticMesh* Mesh = Trailer->GetStaticMesh())
        {
            const FBox Box = Mesh->GetBounds();
            // Forward is +X, so Min.X is the back end; the point sits on the local centre line,
            // three tenths of the way up. A box from Z 20 to Z 220 gives 20 + 0.3 * 200 = 80.
            HitchPointLocal = FVector(Box.Min.X, 0.0, Box.Min.Z + 0.3 * (Box.Max.Z - Box.Min.Z));
            bHasHitchPoint = true;
            if (bRequireRearHitch)
            {
                // With rear hitching the tracking sphere is centred on the hitch point, so reach
                // is measured from the back of the trailer and not from the cab.
                if (GetAttachParent() != Trailer) AttachToComponent(Trailer, FAttachmentTransformRules::KeepRelativeTransform);
                SetRelativeLocation(HitchPointLocal);
            }
            return;
        }
    }
    UStaticMeshComponent* Body = Van->VanMesh;
    // Only a component that began on the van's body is handled here. For any other, bHasHitchPoint
    // stays false, and IsRearLinedUp then lets every bay pass.
    if (!Body || HomeAttachParent.Get() != Body) return;
    if (GetAttachParent() != Body) AttachToComponent(Body, FAttachmentTransformRules::KeepRelativeTransform);
    const FBox Box = Van->ComputeLocalBounds();
    HitchPointLocal = FVector(Box.Min.X, 0.0, Box.Min.Z + 0.3 * (Box.Max.Z - Box.Min.Z));
    bHasHitchPoint = true;
    if (bRequireRearHitch) SetRelativeLocation(HitchPointLocal);
}

// ---- Prompt decision ---------------------------------------------------------------------------------

float UContainerHaulageComponent::AlignmentScore(const AWasteDropOffPointBase* Bay) const
{
    // A cost in centimetres, lower being better, used to choose between bays of equal priority.
    // Without a van or bay it is close to the largest float, so it loses to any real score.
    const ASorvoVanPawn* Van = GetVan();
    if (!Van || !Bay) return 3.4e38f;
    const UContainerHaulageSubsystem* Haulage = GetHaulageSubsystem();
    // A vehicle that would have to borrow a truck isn't hitching with its own rear, so it is
    // scored by plain distance from its centre.
    const bool bRear = bRequireRearHitch && bHasHitchPoint && Haulage && !Haulage->NeedsBorrowedTruck(Van);
    const FVector Reference = bRear ? GetRearHitchPoint() : Van->GetActorLocation();
    FVector BoxCentre;
    const FVector Nearest = HaulageNearestBoxPoint(Bay, Reference, &BoxCentre);
    const float D = float(FVector::Dist2D(Reference, Nearest));
    if (!bRear) return D;
    const UStaticMeshComponent* Mesh = GetHitchMesh();
    if (!Mesh) return D;
    const FVector B = HaulageFlat(-Mesh->GetForwardVector());
    const FVector C = HaulageFlat(BoxCentre - Mesh->GetComponentLocation());
    // Either vector may be zero once flattened, and then there is no angle to measure; distance
    // alone decides.
    if (B.SizeSquared() <= 1e-8 || C.SizeSquared() <= 1e-8) return D;
    // Rounding can push the product of two unit vectors just past 1, where acos gives NaN and
    // every later comparison would fail.
    const double Cosine = FMath::Clamp(FVector::DotProduct(B.GetSafeNormal(), C.GetSafeNormal()), -1.0, 1.0);
    // Each degree off the rear axis costs as much as 8 cm of distance. A bay 100 cm away but 30
    // degrees off scores 100 + 240 = 340 and loses to one 300 cm straight behind, at 300.
    return D + 8.f * float(FMath::RadiansToDegrees(std::acos(Cosine)));
}

// Also true when the test doesn't apply: rear hitching switched off, or no hitch point, mesh or
// bay. OutReason is written only when the answer is false.
bool UContainerHaulageComponent::IsRearLinedUp(const AWasteDropOffPointBase* Bay, FText& OutReason) const
{
    const UStaticMeshComponent* Mesh = GetHitchMesh();
    if (!bRequireRearHitch || !bHasHitchPoint || !Mesh || !Bay) return true;
    const FVector P = GetRearHitchPoint();
    const FVector Q = HaulageNearestBoxPoint(Bay, P);
    // Only the ground distance counts, so a container standing higher or lower than the hitch
    // point can still be reached.
    if (FVector::Dist2D(P, Q) > RearHitchReachCm)
    {
        OutReason = NSLOCTEXT("ContainerHaulage", "ReverseToHitch", "Reverse up to the container to hitch it");
        return false;
    }
    const FVector B = HaulageFlat(-Mesh->GetForwardVector());
    // The angle is taken to the nearest point of the box, unlike AlignmentScore, which aims at its
    // centre. Comparing cosines saves the acos: with a limit of 60 degrees the product must reach
    // 0.5, so a rear 45 degrees off (0.707) passes.
    const FVector C = HaulageFlat(Q - Mesh->GetComponentLocation());
    if (B.SizeSquared() > 1e-8 && C.SizeSquared() > 1e-8 &&
        FVector::DotProduct(B.GetSafeNormal(), C.GetSafeNormal()) >= std::cos(FMath::DegreesToRadians(double(MaxRearHitchAngleDegrees))))
        return true;
    OutReason = NSLOCTEXT("ContainerHaulage", "LineUpToHitch", "Line up the rear - containers hitch from the back of the truck");
    return false;
}

FHaulagePrompt UContainerHaulageComponent::GetBayPrompt(AWasteDropOffPointBase* Bay) const
{
    FHaulagePrompt Prompt;
    Prompt.Source = Bay;
    UContainerHaulageSubsystem* Haulage = GetHaulageSubsystem();
    ASorvoVanPawn* Van = GetVan();
    const FContainerHaulJob* Job = Haulage ? Haulage->FindJobBySourceBay(Bay) : nullptr;
    if (!Job || !Van) return Prompt;
    const FText ContainerName = FText::FromString(Job->ContainerName);
    // Set up front so that every early return below still shows its text. Info is display only:
    // TryPerformAction does nothing with it.
    Prompt.Action = EHaulageAction::Info;
    // No destination yet, so nothing can be hitched. A supply job gets its own wording because its
    // station is not the player's choice.
    if (Job->State == EHaulJobState::AwaitingDestination)
    {
        Prompt.Text = Job->SupplyResourceId != NAME_None
                          ? FText::Format(NSLOCTEXT("ContainerHaulage", "SupplyNoStation",
                                                    "{0} - the station that needs it isn't reachable from here"),
                                          ContainerName)
                          : FText::Format(NSLOCTEXT("ContainerHaulage", "ChooseDestination",
                                                    "{0} is full - choose a destination in Contracts (J)"),
                                          ContainerName);
        return Prompt;
    }
    FString Reason;
    // This branch returns either way, so the trailer and line-up checks further down only concern
    // a vehicle that can haul by itself.
    if (Haulage->NeedsBorrowedTruck(Van))
    {
        EVehicleType LentType = EVehicleType::SmallContainerHauler;
        float Fee = 0.f;
        if (Haulage->CanBorrowHaulageTruck(Bay, Van, Reason, LentType, Fee))
        {
            Prompt.Action = EHaulageAction::Borrow;
            Prompt.Priority = 1;
            Prompt.Text = FText::Format(NSLOCTEXT("ContainerHaulage", "BorrowPrompt", "F to borrow a {0} for {1} ({2} rental)"),
                                        UTruckYardSettings::GetVehicleTypeDisplayName(LentType), ContainerName,
                                        FormatMoneyText(Fee, 0));
        }
        else
        {
            Prompt.Text = FText::FromString(Reason);
        }
        return Prompt;
    }
    // Looked up directly because GetTrailerHitch returns null for a hitch without a trailer mesh,
    // and the missing trailer is what must be reported here.
    if (const UTrailerHitchComponent* Hitch = Van->FindComponentByClass<UTrailerHitchComponent>())
    {
        if (!Hitch->IsTrailerPresent())
        {
            Prompt.Text = NSLOCTEXT("ContainerHaulage", "NeedsTrailer",
                                    "Attach a trailer at the Truck Yard (Fleet screen) to haul containers with this truck");
            return Prompt;
        }
    }
    bool bBorrowed = false;
    float Fee = 0.f;
    // The subsystem's verdict comes before the line-up test, so a driver isn't told to reverse up
    // to a container that would then be refused.
    if (!Haulage->CanHitchContainer(Bay, Van, Reason, bBorrowed, Fee))
    {
        Prompt.Text = FText::FromString(Reason);
        return Prompt;
    }
    FText LineUp;
    if (!IsRearLinedUp(Bay, LineUp))
    {
        // A bay that is ready to hitch or offers a loan wins over one that still needs
        // manoeuvring, however close the latter is.
        Prompt.Priority = 2;
        Prompt.Text = LineUp;
        return Prompt;
    }
    // The job's destination may have gone away since it was chosen; the prompt then shows an empty
    // name.
    const AHaulageDestination* Destination = Job->Destination.Get();
    const FText DestinationName = Destination ? Destination->DestinationName : FText::GetEmpty();
    Prompt.Action = EHaulageAction::Hitch;
    Prompt.Priority = 0;
    Prompt.Text = bBorrowed ? FText::Format(NSLOCTEXT("ContainerHaulage", "BorrowedHitchPrompt",
                                                      "F to hitch container to {0} (borrowed truck, {1} rental)"),
                                            DestinationName, FormatMoneyText(Fee, 0))
                            : FText::Format(NSLOCTEXT("ContainerHaulage", "HitchPrompt", "F to hitch container to {0}"), DestinationName);
    return Prompt;
}

// Finds the destination to talk about while a container is hitched. The job's own destination
// comes first whenever it is tracked, even if another is nearer, so neighbouring drop-offs can't
// hide the right one. Another destination is used only to tell the driver it is the wrong place.
FHaulagePrompt UContainerHaulageComponent::GetDeliveryPrompt() const
{
    FHaulagePrompt Prompt;
    UContainerHaulageSubsystem* Haulage = GetHaulageSubsystem();
    const ASorvoVanPawn* Van = GetVan();
    const FContainerHaulJob* Job = Haulage ? Haulage->FindJob(HitchedJobId) : nullptr;
    if (!Job || !Van) return Prompt;
    AHaulageDestination* JobDestination = Job->Destination.Get();
    AHaulageDestination* Target = nullptr;
    if (JobDestination && TrackedActors.Contains(TWeakObjectPtr<AActor>(JobDestination))) Target = JobDestination;
    else
        Target = Cast<AHaulageDestination>(
            FindNearestCandidate([](const AActor* Actor) { return !Actor->IsA(AHaulageDestination::StaticClass()); }));
    if (!Target) return Prompt;
    Prompt.Destination = Target;
    Prompt.Priority = 0;
    if (Target == JobDestination)
    {
        // Being tracked by the sphere isn't enough to deliver: the destination applies its own
        // range to the van's location. TickComponent repeats this test throughout the delivery.
        if (Target->IsWithinDeliveryRange(Van->GetActorLocation()))
        {
            Prompt.Action = EHaulageAction::Deliver;
            Prompt.Text = FText::Format(NSLOCTEXT("ContainerHaulage", "DeliverPrompt", "F to deliver container to {0}"),
                                        Target->DestinationName);
        }
        else
        {
            Prompt.Action = EHaulageAction::Info;
            Prompt.Text = FText::Format(NSLOCTEXT("ContainerHaulage", "ApproachDropOff", "Drive up to {0}'s container drop-off point"),
                                        Target->DestinationName);
        }
        return Prompt;
    }
    Prompt.Action = EHaulageAction::Info;
    Prompt.Text = FText::Format(NSLOCTEXT("ContainerHaulage", "WrongDestination", "{0} is not this contract's destination ({1})"),
                                Target->DestinationName, JobDestination ? JobDestination->DestinationName : FText::GetEmpty());
    return Prompt;
}

// Picks the one prompt that both the screen and the action key use. It isn't const because it
// remembers the chosen bay in FocusedSource, which the next call reads to keep the focus steady.
FHaulagePrompt UContainerHaulageComponent::GetActionPrompt()
{
    if (!GetHaulageSubsystem() || !GetVan() || IsBlockedByMenu()) return FHaulagePrompt();
    // With a container on board the bays are ignored, so a second one can't be hitched through the
    // prompt.
    if (HitchedJobId != 0) return GetDeliveryPrompt();

    UContainerHaulageSubsystem* Haulage = GetHaulageSubsystem();
    // The few bays in reach sit in a small buffer of the call; more than eight spill into an array.
    FHaulagePrompt Inline[8];
    TArray<FHaulagePrompt> Spill;
    int32 Count = 0;
    // Hides the split between the two stores: index 7 is the last in the buffer and index 8 is
    // Spill[0]. References are taken only after the gathering loop, as a growing array would leave
    // them dangling.
    auto Candidate = [&](int32 Index) -> FHaulagePrompt& { return Index < 8 ? Inline[Index] : Spill[Index - 8]; };
    for (const TWeakObjectPtr<AActor>& Entry : TrackedActors)
    {
        AWasteDropOffPointBase* Bay = Cast<AWasteDropOffPointBase>(Entry.Get());
        // Leaves out bays that are gone, whose container is already away or that have no job.
        if (!Bay || Bay->IsActorBeingDestroyed() || Bay->IsContainerAway() || !Haulage->FindJobBySourceBay(Bay)) continue;
        FHaulagePrompt Prompt = GetBayPrompt(Bay);
        Prompt.Score = AlignmentScore(Bay);
        if (Count < 8) Inline[Count] = Prompt;
        else Spill.Add(Prompt);
        ++Count;
    }
    if (Count == 0)
    {
        // With nothing in reach the focus is forgotten, so the next bay is judged without a bias.
        FocusedSource.Reset();
        return FHaulagePrompt();
    }
    int32 Best = 0;
    for (int32 Index = 1; Index < Count; ++Index)
        if (HaulagePromptBeats(Candidate(Index), Candidate(Best))) Best = Index;
    int32 Chosen = Best;
    // The focus stays on the bay the driver was lined up with while it is nearly as good.
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const FHaulagePrompt& Focused = Candidate(Index);
        if (Index == Best || !Focused.Source || Focused.Source != FocusedSource.Get()) continue;
        // The margin stops the prompt flickering between two bays of similar score. With a margin
        // of 40 and a best score of 300, the focused bay is kept up to 340. The margin never makes
        // up for a worse priority number.
        if (Focused.Priority <= Candidate(Best).Priority && Focused.Score <= Candidate(Best).Score + FocusSwitchMarginCm) Chosen = Index;
        break;
    }
    FocusedSource = Candidate(Chosen).Source;
    return Candidate(Chosen);
}

// ---- Prompt publishing -------------------------------------------------------------------------------

void UContainerHaulageComponent::UpdatePrompt()
{
    bool bVisible = false;
    FText Text;
    // A running delivery hides every other prompt, so GetActionPrompt isn't asked until it ends or
    // is cancelled.
    if (bDelivering)
    {
        float Seconds = 1.f;
        // The lower bound keeps the division valid for a destination with no processing time. With
        // 4 seconds, 1.5 elapsed shows 37%.
        if (ActiveDeliveryDestination) Seconds = FMath::Max(ActiveDeliveryDestination->GetEffectiveProfile().ProcessingSeconds, 0.0001f);
        // A hair over the floor, so that seconds summed frame by frame show the whole percent they reach.
        const int32 Percent = FMath::Clamp(int32(std::floor(100.f * DeliveryElapsed / Seconds + 1e-3f)), 0, 100);
        bVisible = true;
        Text = FText::Format(NSLOCTEXT("ContainerHaulage", "DeliveringPrompt", "Delivering container... {0}%"), FText::AsNumber(Percent));
    }
    else
    {
        const FHaulagePrompt Prompt = GetActionPrompt();
        bVisible = Prompt.Action != EHaulageAction::None;
        Text = Prompt.Text;
    }
    if (bVisible) ShowPrompt(Text);
    else HidePrompt();
}

// Clears the remembered visibility and text first, so that UpdatePrompt works from a hidden, empty
// prompt and not from what was last shown.
void UContainerHaulageComponent::ResetPrompt()
{
    bPromptVisible = false;
    PromptText = FText::GetEmpty();
    UpdatePrompt();
}

void UContainerHaulageComponent::OnTrackedActorsChanged()
{
    UpdatePrompt();
}

// Losing the destination from the sphere ends a delivery to it at once. Other actors leaving have
// no effect on the timer.
void UContainerHaulageComponent::OnTrackedActorRemoved(AActor* Actor)
{
    if (bDelivering && Actor && Actor == ActiveDeliveryDestination)
    {
        CancelDelivery();
        UpdatePrompt();
    }
}

// Resets the timer state only. The container stays hitched and the prompt is left to the caller,
// so a cancelled delivery can be started again from zero.
void UContainerHaulageComponent::CancelDelivery()
{
    bDelivering = false;
    DeliveryElapsed = 0.f;
    ActiveDeliveryDestination = nullptr;
}

void UContainerHaulageComponent::BroadcastRefusal(const FString& Reason) const
{
    if (UContainerHaulageSubsystem* Haulage = GetHaulageSubsystem()) Haulage->OnHaulageMessage.Broadcast(Reason, HaulageRefusalColour);
}

// ---- Actions -----------------------------------------------------------------------------------------

bool UContainerHaulageComponent::TryPerformAction()
{
    // Returns whether the key press was used. A press during a delivery counts as used, and so
    // doesn't restart the timer.
    if (bDelivering) return true;
    UContainerHaulageSubsystem* Haulage = GetHaulageSubsystem();
    ASorvoVanPawn* Van = GetVan();
    if (!Haulage || !Van) return false;
    // The prompt is worked out afresh instead of relying on the text on screen, so the action fits
    // the situation at the moment of the press.
    const FHaulagePrompt Prompt = GetActionPrompt();
    FString Reason;
    if (Prompt.Action == EHaulageAction::Hitch && Prompt.Source)
    {
        if (Haulage->HitchContainer(Prompt.Source, Van, Reason))
        {
            UpdatePrompt();
            return true;
        }
        BroadcastRefusal(Reason);
        return false;
    }
    if (Prompt.Action == EHaulageAction::Borrow && Prompt.Source)
    {
        if (Haulage->BorrowHaulageTruck(Prompt.Source, Van, Reason)) return true;
        BroadcastRefusal(Reason);
        return false;
    }
    if (Prompt.Action == EHaulageAction::Deliver && Prompt.Destination)
    {
        // Only starts the timer. TickComponent calls DeliverContainer once the processing time has
        // passed.
        bDelivering = true;
        DeliveryElapsed = 0.f;
        ActiveDeliveryDestination = Prompt.Destination;
        UpdatePrompt();
        return true;
    }
    return false;
}

// Takes over the look and place of the bay's container and sets up everything the carrying code
// needs. A container already on board is released first, as the component holds just one.
void UContainerHaulageComponent::AttachContainer(AWasteDropOffPointBase* Source, int32 JobId, float TowedLoadKg)
{
    if (HitchedJobId != 0) ReleaseContainer();
    UWorld* World = GetWorld();
    if (!World || !GetOwner() || !Source) return;
    ContainerSpawnLocation = FVector(0.0, 0.0, 0.0);
    ContainerSpawnRotation = FRotator(0.0, 0.0, 0.0);
    // The bay's container mesh gives the starting pose for the hitch blend, with the bay's root as
    // second choice. If both are missing the blend starts at the world origin.
    if (const USceneComponent* From = Source->ContainerMesh ? static_cast<USceneComponent*>(Source->ContainerMesh) : Source->GetRootComponent())
    {
        ContainerSpawnLocation = From->GetComponentLocation();
        ContainerSpawnRotation = From->GetComponentRotation();
    }
    FActorSpawnParameters Params;
    // The new actor appears where the bay's container stands, so an overlap must not block the
    // spawn.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    HauledContainer = World->SpawnActor<AHauledContainer>(AHauledContainer::StaticClass(), ContainerSpawnLocation, ContainerSpawnRotation, Params);
    if (HauledContainer) HauledContainer->CopyAppearanceFrom(Source);
    // Set even if no actor was spawned: the job can still be driven and delivered, with nothing
    // visible on the truck.
    HitchedJobId = JobId;
    HitchBlendElapsed = 0.f;
    BounceOffsetCm = 0.f;
    BounceVelocity = 0.f;
    // Starts the motion history anew, so the jump from an earlier container's last position isn't
    // read as a jolt.
    MotionSamples = 0;
    if (ASorvoVanPawn* Van = GetVan())
    {
        if (Van->VanMovement) Van->VanMovement->SetTowedLoadWeightKg(TowedLoadKg);
        if (Van->CollectionSphere) Van->CollectionSphere->SetHaulingContainer(true);
    }
}

// Can be called repeatedly. Clearing the pointer lets UpdateDeliveryHighlight spawn a new
// highlight later.
void UContainerHaulageComponent::DestroyHighlight()
{
    if (DeliveryHighlight) DeliveryHighlight->Destroy();
    DeliveryHighlight = nullptr;
}

// Undoes AttachContainer but doesn't inform the subsystem; EndPlay does that itself before calling
// this.
void UContainerHaulageComponent::ReleaseContainer()
{
    // Must come before the prompt update, which would otherwise go on showing the delivery
    // percentage.
    CancelDelivery();
    UpdatePrompt();
    DestroyHighlight();
    if (HauledContainer) HauledContainer->Destroy();
    HauledContainer = nullptr;
    // Cleared before the last UpdatePrompt, so that the prompt goes back to the bays in reach.
    HitchedJobId = 0;
    if (ASorvoVanPawn* Van = GetVan())
    {
        if (Van->VanMovement && Van->VanMovement->GetTowedLoadWeightKg() != 0.f) Van->VanMovement->SetTowedLoadWeightKg(0.f);
        if (Van->CollectionSphere) Van->CollectionSphere->SetHaulingContainer(false);
    }
    UpdatePrompt();
}

// ---- Carrying ----------------------------------------------------------------------------------------

void UContainerHaulageComponent::UpdateCarriedContainer(float DeltaTime)
{
    // Places the container for this frame in three stages: the rest pose on the truck, then a
    // vertical bounce, then a blend from the bay during the first moments. The visual body is
    // preferred over the van mesh so that the container follows the body's own motion.
    const USceneComponent* Body = nullptr;
    if (const ASorvoVanPawn* Van = GetVan())
    {
        if (Van->BodyMotion && Van->BodyMotion->GetBodyVisual()) Body = Van->BodyMotion->GetBodyVisual();
        else Body = Van->VanMesh;
    }
    else if (const AActor* Owner = GetOwner())
    {
        Body = Owner->GetRootComponent();
    }
    if (!HauledContainer || !Body) return;

    FQuat TargetRotation = Body->GetComponentQuat();
    FVector TargetLocation;
    FTransform Mount;
    const UTrailerHitchComponent* Hitch = GetTrailerHitch();
    if (Hitch && Hitch->GetContainerMountTransform(Mount))
    {
        TargetRotation = Mount.GetRotation();
        // Sets the container's base on the mount. If the base lies 50 below the container's
        // origin, the origin ends up 50 above the mount.
        TargetLocation = Mount.GetLocation() - TargetRotation.RotateVector(HauledContainer->GetMeshBaseOffset());
    }
    else
    {
        // Without a mount, the container's carry point lands on HauledContainerOffset in the
        // body's space, whatever the size of the container.
        TargetLocation = Body->GetComponentLocation() + TargetRotation.RotateVector(HauledContainerOffset - HauledContainer->GetCarryPoint());
    }

    if (DeltaTime > 0.0001f && MaxContainerLiftCm > 0.f)
    {
        const FVector Up = TargetRotation.GetUpVector();
        float Velocity = 0.f;
        float Acceleration = 0.f;
        // Speed needs one earlier position and acceleration two, so both stay zero until enough
        // frames have been seen. Only movement along the container's up axis counts; driving
        // forward on the level causes no bounce.
        if (MotionSamples >= 1) Velocity = float(FVector::DotProduct(TargetLocation - LastTargetLocation, Up)) / DeltaTime;
        if (MotionSamples >= 2) Acceleration = (Velocity - LastUpVelocity) / DeltaTime;
        LastTargetLocation = TargetLocation;
        LastUpVelocity = Velocity;
        MotionSamples = FMath::Min(MotionSamples + 1, 2);
        // Limits a sudden jump of the truck, such as a teleport, to a bounded jolt.
        Acceleration = FMath::Clamp(Acceleration, -1470.f, 1470.f);
        // A long frame simulates at most 0.1 seconds, in steps of 1/120. A frame of 1/60 takes two
        // steps, so the bounce behaves much the same at different frame rates.
        float Remaining = FMath::Min(DeltaTime, 0.1f);
        while (Remaining > 0.f)
        {
            const float Step = FMath::Min(Remaining, 1.f / 120.f);
            Remaining -= Step;
            // A damped spring seen from the moving body: accelerating upwards presses the
            // container down, and dropping away lifts it. The frequency enters as an angular one,
            // in radians per second, and a damping of 1 is critical. The speed is updated before
            // the offset that uses it, which keeps the stepping stable where the reverse order
            // would add energy.
            BounceVelocity -= (2.f * ContainerBounceDamping * ContainerBounceFrequency * BounceVelocity +
                               ContainerBounceFrequency * ContainerBounceFrequency * BounceOffsetCm + Acceleration) *
                              Step;
            BounceOffsetCm += Step * BounceVelocity;
            // At either limit only speed heading further out is removed, so the container can come
            // back on the very next step.
            if (BounceOffsetCm > MaxContainerLiftCm)
            {
                BounceOffsetCm = MaxContainerLiftCm;
                if (BounceVelocity > 0.f) BounceVelocity = 0.f;
            }
            else if (BounceOffsetCm < -MaxContainerPressCm)
            {
                BounceOffsetCm = -MaxContainerPressCm;
                if (BounceVelocity < 0.f) BounceVelocity = 0.f;
            }
        }
        TargetLocation += Up * BounceOffsetCm;
    }
    else
    {
        // With the bounce switched off or no time passed, nothing is left over to jolt the
        // container later.
        BounceOffsetCm = 0.f;
        BounceVelocity = 0.f;
    }

    FVector Location = TargetLocation;
    FQuat Rotation = TargetRotation;
    // Skipped entirely when HitchBlendSeconds is 0. The blend runs towards the moving target, so
    // it ends on the truck without a jump even if the truck drives off meanwhile.
    if (HitchBlendElapsed < HitchBlendSeconds)
    {
        HitchBlendElapsed += DeltaTime;
        const float A = FMath::Clamp(HitchBlendElapsed / FMath::Max(HitchBlendSeconds, 0.0001f), 0.f, 1.f);
        // Eases in and out: a quarter of the time gives 0.0625 * 2.5 = about 0.16 of the way, half
        // the time exactly half.
        const float S = A * A * (3.f - 2.f * A);
        Rotation = FQuat::Slerp(ContainerSpawnRotation.Quaternion(), TargetRotation, S);
        Rotation.Normalize();
        Location = ContainerSpawnLocation + (TargetLocation - ContainerSpawnLocation) * double(S);
    }
    // Moved without a sweep, so obstacles don't hold the container back from its place on the
    // truck.
    HauledContainer->SetActorLocationAndRotation(Location, FRotator(Rotation), false, nullptr, ETeleportType::TeleportPhysics);
}

// Keeps one highlight at the hitched job's destination, for a player-controlled pawn only. It runs
// every tick, so loss of the job, the player or the destination removes the highlight by the next
// tick.
void UContainerHaulageComponent::UpdateDeliveryHighlight()
{
    UContainerHaulageSubsystem* Haulage = GetHaulageSubsystem();
    const FContainerHaulJob* Job = Haulage && HitchedJobId != 0 ? Haulage->FindJob(HitchedJobId) : nullptr;
    const APawn* Pawn = Cast<APawn>(GetOwner());
    AHaulageDestination* Destination = Job ? Job->Destination.Get() : nullptr;
    if (!Job || !Pawn || !Pawn->IsPlayerControlled() || !Destination)
    {
        DestroyHighlight();
        return;
    }
    // Already showing the right place, so most ticks end here. If the destination changes, the
    // same actor is moved on instead of being spawned again.
    if (DeliveryHighlight && DeliveryHighlight->GetShownDestination() == Destination) return;
    if (!DeliveryHighlight)
    {
        UWorld* World = GetWorld();
        FActorSpawnParameters Params;
        Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
        DeliveryHighlight = World ? World->SpawnActor<ADeliveryZoneHighlight>(ADeliveryZoneHighlight::StaticClass(),
                                                                               Destination->GetDeliveryPointLocation(),
                                                                               FRotator(0.0, 0.0, 0.0), Params)
                                  : nullptr;
    }
    if (DeliveryHighlight) DeliveryHighlight->ShowForDestination(Destination);
}

// ---- Frame -------------------------------------------------------------------------------------------

void UContainerHaulageComponent::BeginPlay()
{
    Super::BeginPlay();
    ASorvoVanPawn* Van = GetVan();
    if (!Van) return;
    RefreshHitchPoint();
    // The container follows the body of the same frame.
    if (Van->BodyMotion)
    {
        PrimaryComponentTick.AddPrerequisite(Van->BodyMotion, Van->BodyMotion->PrimaryComponentTick);
        PrimaryComponentTick.SetTickGroup(TG_PostUpdateWork);
    }
}

void UContainerHaulageComponent::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (HitchedJobId != 0)
    {
        // The subsystem hears of the loss while HitchedJobId is still set; ReleaseContainer then
        // clears it along with the container.
        if (UContainerHaulageSubsystem* Haulage = GetHaulageSubsystem()) Haulage->HandleTruckLost(GetVan());
        ReleaseContainer();
    }
    DestroyHighlight();
    Super::EndPlay(EndPlayReason);
}

// The order matters: stale actors are pruned before anything reads the tracked list, and the
// prompt comes last so that it shows the outcome of this frame's delivery step.
void UContainerHaulageComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    PruneTrackedActors();
    if (HitchedJobId != 0) UpdateCarriedContainer(DeltaTime);
    UpdateDeliveryHighlight();
    if (bDelivering)
    {
        UContainerHaulageSubsystem* Haulage = GetHaulageSubsystem();
        ASorvoVanPawn* Van = GetVan();
        AHaulageDestination* Destination = ActiveDeliveryDestination;
        // Checked anew every frame. Driving out of range or losing the destination cancels the
        // delivery, and the time already served is not kept.
        if (Haulage && Van && HitchedJobId != 0 && IsValid(Destination) && !Destination->IsActorBeingDestroyed() &&
            Destination->IsWithinDeliveryRange(Van->GetActorLocation()))
        {
            DeliveryElapsed += DeltaTime;
            if (DeliveryElapsed >= Destination->GetEffectiveProfile().ProcessingSeconds)
            {
                // The timer state is cleared before the subsystem is called, so the component is
                // no longer delivering whatever that call does. A refused delivery needs a fresh
                // press and the full time again.
                CancelDelivery();
                FString Reason;
                if (!Haulage->DeliverContainer(HitchedJobId, Van, Destination, Reason)) BroadcastRefusal(Reason);
            }
        }
        else
        {
            CancelDelivery();
        }
    }
    // bPromptVisible is part of the test so that a prompt still showing after the last tracked
    // actor has gone gets one more update, which can hide it.
    if (bDelivering || HitchedJobId != 0 || bPromptVisible || HasTrackedActor()) UpdatePrompt();
}
