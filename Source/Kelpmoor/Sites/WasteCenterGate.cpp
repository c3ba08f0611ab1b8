/*
 * Drives a barrier from two commands, with Tick doing the timed work. Open and Close switch
 * bIsOpen and TargetFraction at once; Tick then moves SwingFraction after the target, turns the
 * hinge, runs the automatic close and retries a blocker that could not yet become solid. Ticking
 * is switched off when none of this is under way, so code that starts such work must enable it.
 * SetArmLength lays out the arm, end rest and blocker along X, independently of the swing.
 */
#include "Kelpmoor/Sites/WasteCenterGate.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Audio/GameAudioSettings.h"

KP_BEGIN_CLASS(AWasteCenterGate)
KP_PROPERTY(GateName, Editable)
KP_PROPERTY(OpenPitchDegrees, Editable)
KP_PROPERTY(SwingDurationSeconds, Editable)
KP_PROPERTY(bAutoCloseAfterDelay, Editable)
KP_PROPERTY(AutoCloseDelaySeconds, Editable)
KP_PROPERTY(bBlockWhenClosed, Editable)
KP_PROPERTY(ArmLengthCm, Editable)
KP_PROPERTY(bShowEndRest, Editable)
KP_REFERENCE(GateRoot, Plain)
KP_REFERENCE(HingeMount, Plain)
KP_REFERENCE(BarrierBase, Plain)
KP_REFERENCE(BarrierArm, Plain)
KP_REFERENCE(ArmSegments, Plain)
KP_REFERENCE(ArmTip, Plain)
KP_REFERENCE(ArmSign, Plain)
KP_REFERENCE(ArmMast, Plain)
KP_REFERENCE(ArmStayNear, Plain)
KP_REFERENCE(ArmStayFar, Plain)
KP_REFERENCE(EndRest, Plain)
KP_REFERENCE(Blocker, Plain)
KP_END_CLASS()

namespace
{
struct FGateMeshes
{
    UStaticMesh* Cabinet = nullptr;
    UStaticMesh* ArmRoot = nullptr;
    UStaticMesh* Segment = nullptr;
    UStaticMesh* Tip = nullptr;
    UStaticMesh* Sign = nullptr;
    UStaticMesh* Mast = nullptr;
    UStaticMesh* Stay = nullptr;
    UStaticMesh* Rest = nullptr;
};

const FGateMeshes& GateMeshesLoadedOnce()
{
    // The static is filled on the first call and shared by later gates. A mesh that failed to load
    // stays null and is not tried again.
    static const FGateMeshes Meshes = [] {
        auto Load = [](const TCHAR* Name) {
            return LoadObject<UStaticMesh>(nullptr, *FString::Printf(TEXT("/Game/Meshes/AccessGate/%s.%s"), Name, Name));
        };
        FGateMeshes M;
        M.Cabinet = Load(TEXT("SM_AccessGate_Cabinet"));
        M.ArmRoot = Load(TEXT("SM_AccessGate_ArmRoot"));
        M.Segment = Load(TEXT("SM_AccessGate_ArmSegment"));
        M.Tip = Load(TEXT("SM_AccessGate_ArmTip"));
        M.Sign = Load(TEXT("SM_AccessGate_ArmSign"));
        M.Mast = Load(TEXT("SM_AccessGate_ArmMast"));
        M.Stay = Load(TEXT("SM_AccessGate_ArmStay"));
        M.Rest = Load(TEXT("SM_AccessGate_Rest"));
        return M;
    }();
    return Meshes;
}

UStaticMeshComponent* GateArmPart(AWasteCenterGate* Gate, const TCHAR* Name, USceneComponent* Parent, UStaticMesh* Mesh)
{
    UStaticMeshComponent* Part = Gate->CreateDefaultSubobject<UStaticMeshComponent>(FName(Name));
    Part->SetupAttachment(Parent);
    Part->SetStaticMesh(Mesh);
    // The moving arm has no collision of its own; stopping vehicles is left to the Blocker box.
    Part->SetCollisionProfileName(FName(TEXT("NoCollision")), false);
    return Part;
}
} // namespace

AWasteCenterGate::AWasteCenterGate()
{
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.bStartWithTickEnabled = false;
    const FGateMeshes& Meshes = GateMeshesLoadedOnce();

    GateRoot = CreateDefaultSubobject<USceneComponent>(FName(TEXT("GateRoot")));
    SetRootComponent(GateRoot);
    HingeMount = CreateDefaultSubobject<USceneComponent>(FName(TEXT("HingeMount")));
    HingeMount->SetupAttachment(GateRoot);
    // The hinge sits 135 cm above the root and carries the arm parts, so turning this one
    // component swings them together.
    HingeMount->SetRelativeLocation(FVector(0.0, 0.0, 135.0));

    BarrierBase = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("BarrierBase")));
    BarrierBase->SetupAttachment(GateRoot);
    BarrierBase->SetStaticMesh(Meshes.Cabinet);
    BarrierBase->SetCollisionProfileName(FName(TEXT("BlockAll")), false);

    BarrierArm = GateArmPart(this, TEXT("BarrierArm"), HingeMount, Meshes.ArmRoot);
    ArmSegments = CreateDefaultSubobject<UInstancedStaticMeshComponent>(FName(TEXT("ArmSegments")));
    ArmSegments->SetupAttachment(HingeMount);
    ArmSegments->SetStaticMesh(Meshes.Segment);
    ArmSegments->SetCollisionProfileName(FName(TEXT("NoCollision")), false);
    ArmTip = GateArmPart(this, TEXT("ArmTip"), HingeMount, Meshes.Tip);
    ArmSign = GateArmPart(this, TEXT("ArmSign"), HingeMount, Meshes.Sign);
    ArmMast = GateArmPart(this, TEXT("ArmMast"), HingeMount, Meshes.Mast);
    ArmStayNear = GateArmPart(this, TEXT("ArmStayNear"), HingeMount, Meshes.Stay);
    ArmStayFar = GateArmPart(this, TEXT("ArmStayFar"), HingeMount, Meshes.Stay);

    EndRest = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("EndRest")));
    EndRest->SetupAttachment(GateRoot);
    EndRest->SetStaticMesh(Meshes.Rest);
    EndRest->SetCollisionProfileName(FName(TEXT("BlockAll")), false);

    Blocker = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("Blocker")));
    Blocker->SetupAttachment(GateRoot);
    Blocker->SetBoxExtent(FVector(400.0, 25.0, 100.0), false);
    Blocker->SetRelativeLocation(FVector(400.0, 0.0, 100.0));
    Blocker->SetCollisionProfileName(FName(TEXT("NoCollision")), false);
}

void AWasteCenterGate::OnConstruction(const FTransform& Transform)
{
    SetArmLength(ArmLengthCm);
}

void AWasteCenterGate::BeginPlay()
{
    Super::BeginPlay();
    // Comes before UpdateBlocker, whose overlap test uses the box sized here.
    SetArmLength(ArmLengthCm);
    UpdateBlocker();
}

void AWasteCenterGate::Open()
{
    SetActorTickEnabled(true);
    TargetFraction = 1.f;
    // Placed before the early return, so calling Open on an open gate restarts the countdown
    // without a second sound or broadcast. The delay includes the swing: 8 s with a 1.5 s swing
    // leaves the arm fully up for about 6.5 s.
    if (bAutoCloseAfterDelay) AutoCloseCountdown = AutoCloseDelaySeconds;
    if (bIsOpen) return;
    // Set before UpdateBlocker, which reads it, and before the broadcast, so listeners that query
    // the gate get the new state.
    bIsOpen = true;
    UpdateBlocker();
    PlayBarrierSound();
    OnGateOpenStateChanged.Broadcast(true);
}

void AWasteCenterGate::Close()
{
    SetActorTickEnabled(true);
    TargetFraction = 0.f;
    // Ends a running countdown, so a gate closed by command is not closed again by the timer.
    AutoCloseCountdown = -1.f;
    if (!bIsOpen) return;
    bIsOpen = false;
    UpdateBlocker();
    PlayBarrierSound();
    OnGateOpenStateChanged.Broadcast(false);
}

void AWasteCenterGate::PlayBarrierSound()
{
    const UGameAudioSettings* Audio = GetDefault<UGameAudioSettings>();
    if (!Audio || Audio->BarrierMoveSound.IsNull()) return;
    USoundBase* Sound = Audio->BarrierMoveSound.LoadSynchronous();
    if (!Sound) return;
    const FVector At = GateRoot ? GateRoot->GetComponentLocation() : GetActorLocation();
    UGameplayStatics::PlaySoundAtLocation(this, Sound, At, 1.f, 1.f);
}

void AWasteCenterGate::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const float Gap = TargetFraction - SwingFraction;
    if (FMath::Abs(Gap) > 1e-8f)
    {
        // A gate without a swing time goes straight to where it is going; otherwise it would never arrive
        // and tick for ever.
        if (SwingDurationSeconds <= 0.f || Gap * Gap < 1e-8f)
            SwingFraction = TargetFraction;
        else
        {
            // The fraction moves at a constant rate: with a 1.5 s swing, a 0.03 s tick adds 0.02,
            // and a gate reversed halfway needs half the time to return. The clamp prevents
            // overshoot, and gaps below 0.0001 snap to the target above.
            const float Step = DeltaSeconds / SwingDurationSeconds;
            SwingFraction += FMath::Clamp(Gap, -Step, Step);
        }
        if (HingeMount) HingeMount->SetRelativeRotation(FRotator(SwingFraction * OpenPitchDegrees, 0.0, 0.0));
    }
    // Zero still counts as running, so a delay of 0 closes the gate on the next tick.
    if (AutoCloseCountdown >= 0.f)
    {
        AutoCloseCountdown -= DeltaSeconds;
        if (AutoCloseCountdown <= 0.f)
        {
            // Close is virtual, so the countdown is ended here and not left to an override.
            AutoCloseCountdown = -1.f;
            Close();
        }
    }
    if (bBlockerPending) UpdateBlocker();
    // The countdown keeps an open gate ticking after its arm has come to rest. The tolerance
    // matches the one above, so a gap is either still being closed or counts as arrived.
    if (AutoCloseCountdown < 0.f && !bBlockerPending && FMath::Abs(TargetFraction - SwingFraction) <= 1e-8f)
        SetActorTickEnabled(false);
}

void AWasteCenterGate::UpdateBlocker()
{
    bBlockerPending = false;
    if (!Blocker) return;
    if (!bBlockWhenClosed || bIsOpen)
    {
        Blocker->SetCollisionProfileName(FName(TEXT("NoCollision")));
        return;
    }
    UWorld* World = GetWorld();
    // Without a world there is nothing to test, and the box counts as free.
    bool bOccupied = false;
    if (World)
    {
        FCollisionObjectQueryParams Objects;
        Objects.AddObjectTypesToQuery(ECC_Pawn);
        Objects.AddObjectTypesToQuery(ECC_PhysicsBody);
        Objects.AddObjectTypesToQuery(ECC_Vehicle);
        FCollisionQueryParams Params(FName(TEXT("GateBlocker")), false, this);
        bOccupied = World->OverlapAnyTestByObjectType(Blocker->GetComponentLocation(), Blocker->GetComponentQuat(), Objects,
                                                      FCollisionShape::MakeBox(Blocker->GetScaledBoxExtent()), Params);
    }
    if (bOccupied)
    {
        Blocker->SetCollisionProfileName(FName(TEXT("NoCollision")));
        bBlockerPending = true;
        // Tick repeats the test each frame until the box is free. It has to be enabled here
        // because BeginPlay can reach this point with ticking off.
        SetActorTickEnabled(true);
        return;
    }
    Blocker->SetCollisionProfileName(FName(TEXT("BlockAll")));
    // Setting a profile replaces the channel responses, so the camera exception must be applied
    // again after each switch to BlockAll.
    Blocker->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
}

void AWasteCenterGate::SetArmLength(float LengthCm)
{
    const double L = FMath::Max(double(LengthCm), 100.0);
    // The raised value is written back, so ArmLengthCm holds the length actually built.
    ArmLengthCm = float(L);
    if (BarrierArm) BarrierArm->SetRelativeTransform(FTransform::Identity);
    if (ArmSegments)
    {
        // The segments fill the stretch from 50 cm to 15 cm before the end. The count is rounded
        // to the nearest 100 cm piece and the pieces are then scaled to fit: an 800 cm arm has 735
        // cm to fill and gets 7 segments of 105 cm. The shortest arm, 100 cm, still gets one of 35
        // cm.
        const int32 Count = FMath::Max(1, int32(FMath::FloorToDouble((L - 65.0) / 100.0 + 0.5)));
        const double Length = (L - 65.0) / Count;
        ArmSegments->ClearInstances();
        for (int32 I = 0; I < Count; ++I)
            ArmSegments->AddInstance(FTransform(FQuat::Identity, FVector(50.0 + I * Length, 0.0, 0.0), FVector(Length / 100.0, 1.0, 1.0)));
    }
    if (ArmTip) ArmTip->SetRelativeLocation(FVector(L - 15.0, 0.0, 0.0));
    if (ArmSign)
    {
        ArmSign->SetRelativeLocation(FVector(L / 2.0, 0.0, 0.0));
        ArmSign->SetVisibility(L >= 400.0);
    }
    if (ArmMast) ArmMast->SetVisibility(L >= 600.0);
    auto PlaceStay = [L](UStaticMeshComponent* Stay, double Fraction, bool bVisible) {
        if (!Stay) return;
        const FVector Anchor(30.0, 0.0, 95.0);
        // A stay runs from its anchor down to a point 12 cm above the arm's axis and is stretched
        // to that distance. On an 800 cm arm the near one spans 330 cm along and 83 cm down, about
        // 340 cm, for a scale of 3.4.
        const FVector Span = FVector(Fraction * L, 0.0, 12.0) - Anchor;
        Stay->SetRelativeLocation(Anchor);
        Stay->SetRelativeRotation(Span.Rotation());
        Stay->SetRelativeScale3D(FVector(Span.Size() / 100.0, 1.0, 1.0));
        Stay->SetVisibility(bVisible);
    };
    PlaceStay(ArmStayNear, 0.45, L >= 600.0);
    // The far stay needs a longer arm than the mast and near stay, so the default 800 cm shows
    // only those two.
    PlaceStay(ArmStayFar, 0.8, L >= 1000.0);
    if (EndRest)
    {
        EndRest->SetRelativeLocation(FVector(L - 25.0, 0.0, 0.0));
        EndRest->SetVisibility(bShowEndRest);
        // Hiding a component does not remove its collision, so an unseen rest would otherwise
        // still block.
        EndRest->SetCollisionProfileName(FName(bShowEndRest ? TEXT("BlockAll") : TEXT("NoCollision")));
    }
    if (Blocker)
    {
        // Half extent and centre are both half the length, so the box reaches from the hinge to
        // the arm's end and from 0 to 200 cm in height.
        Blocker->SetBoxExtent(FVector(L / 2.0, 25.0, 100.0));
        Blocker->SetRelativeLocation(FVector(L / 2.0, 0.0, 100.0));
    }
}
