/*
 * Runs a state machine that closes the road, lifts the span and then undoes both, driven by a list
 * of weakly held requesters. Tick advances BarrierFraction and LiftFraction and picks the next
 * state, EnterState does the one-off work of a change (road block, sounds), and ApplyPose turns
 * the fractions into positions. The arms move only in Closing and Reopening and the span only in
 * Raising and Lowering, so the span moves only while the arms are fully down. BuildParts lays
 * everything out from the editable sizes and has to run before BeginPlay copies the block
 * transforms to the obstacle proxies.
 */
#include "Kelpmoor/World/LiftBridge.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"

#include <cmath>

KP_BEGIN_CLASS(ALiftBridge)
KP_PROPERTY(TowersMesh, Editable)
KP_PROPERTY(SpanMesh, Editable)
KP_PROPERTY(RoadMesh, Editable)
KP_PROPERTY(BarrierMesh, Editable)
KP_PROPERTY(SpanHalfLengthCm, Editable)
KP_PROPERTY(RoadZ, Editable)
KP_PROPERTY(LiftHeightCm, Editable)
KP_PROPERTY(LiftSeconds, Editable)
KP_PROPERTY(WarningSeconds, Editable)
KP_PROPERTY(BarrierSeconds, Editable)
KP_PROPERTY(BarrierSetbackCm, Editable)
KP_PROPERTY(LaneWidthCm, Editable)
KP_PROPERTY(AlarmSound, Editable)
KP_PROPERTY(MotorSound, Editable)
KP_PROPERTY(Root, Plain)
KP_PROPERTY(Towers, Plain)
KP_PROPERTY(Span, Plain)
KP_PROPERTY(BlockWest, Plain)
KP_PROPERTY(BlockEast, Plain)
KP_PROPERTY(DeckVolume, Plain)
KP_END_CLASS()

namespace {
const TCHAR* const LiftBridgeFolder = TEXT("/Game/Environment/Port/LiftBridge/");
const FName LiftBridgeDeckTag(TEXT("LiftBridgeDeck"));

// Format must hold one %s, which takes the folder. With the quiet load flags a missing asset gives
// null without a warning, so users of the result have to allow for null.
UStaticMesh* LiftBridgeMesh(const TCHAR* Format)
{
    return LoadObject<UStaticMesh>(nullptr, *FString::Printf(Format, LiftBridgeFolder), nullptr, LOAD_NoWarn | LOAD_Quiet);
}

float LiftBridgeEase(float X)
{
    X = FMath::Clamp(X, 0.f, 1.f);
    return X * X * (3.f - 2.f * X);
}

// The component stays silent until EnterState plays it, because auto-activation is off. Radius is
// the sphere of full volume and Falloff the distance beyond it over which the sound fades.
UAudioComponent* LiftBridgeAudio(AActor* Owner, USceneComponent* Parent, USoundBase* Sound, const FVector& At, float Radius, float Falloff)
{
    auto* Audio = NewObject<UAudioComponent>(Owner);
    Audio->SetupAttachment(Parent);
    Audio->SetRelativeLocation(At);
    Audio->SetSound(Sound);
    Audio->SetAutoActivate(false);
    Audio->bOverrideAttenuation = true;
    Audio->AttenuationOverrides.AttenuationShape = EAttenuationShape::Sphere;
    Audio->AttenuationOverrides.SetInnerRadius(Radius);
    Audio->AttenuationOverrides.FalloffDistance = Falloff;
    Audio->RegisterComponent();
    return Audio;
}
} // namespace

ALiftBridge::ALiftBridge()
{
    PrimaryActorTick.bCanEverTick = true;
    Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    Root->SetMobility(EComponentMobility::Static);
    SetRootComponent(Root);
    Towers = CreateDefaultSubobject<UStaticMeshComponent>(FName("Towers"));
    Towers->SetupAttachment(Root);
    Towers->SetCollisionProfileName(FName(TEXT("BlockAll")));
    Towers->SetMobility(EComponentMobility::Static);
    // Unlike the towers, the span is not made static, since ApplyPose moves it.
    Span = CreateDefaultSubobject<UStaticMeshComponent>(FName("Span"));
    Span->SetupAttachment(Root);
    Span->SetCollisionProfileName(FName(TEXT("BlockAll")));
    // Iterates over the addresses of the two fields, so that the new components are stored in the
    // fields themselves and not in a loop copy. Both start without collision; SetRoadBlocked
    // switches it.
    for (UBoxComponent** Block : {&BlockWest, &BlockEast})
    {
        *Block = CreateDefaultSubobject<UBoxComponent>(FName(Block == &BlockWest ? TEXT("BlockWest") : TEXT("BlockEast")));
        (*Block)->SetupAttachment(Root);
        (*Block)->SetCollisionProfileName(FName(TEXT("BlockAll")));
        (*Block)->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        (*Block)->SetGenerateOverlapEvents(false);
    }
    // Never collides; it only carries the box that IsDeckOccupied tests with. It hangs from Root
    // and not from Span, so it stays at road level during a lift.
    DeckVolume = CreateDefaultSubobject<UBoxComponent>(FName("DeckVolume"));
    DeckVolume->SetupAttachment(Root);
    DeckVolume->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    DeckVolume->SetGenerateOverlapEvents(false);

    TowersMesh = LiftBridgeMesh(TEXT("%sSM_Port_LiftBridge_Towers.SM_Port_LiftBridge_Towers"));
    SpanMesh = LiftBridgeMesh(TEXT("%sSM_Port_LiftBridge_Span.SM_Port_LiftBridge_Span"));
    BarrierMesh = LiftBridgeMesh(TEXT("%sSM_Port_LiftBridge_Barrier.SM_Port_LiftBridge_Barrier"));
    RoadMesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Road/RoadSimple/SM_Road_Path_Original.SM_Road_Path_Original"), nullptr,
                                       LOAD_NoWarn | LOAD_Quiet);
    AlarmSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Bridge_Alarm.Bridge_Alarm")));
    MotorSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Bridge_Motor.Bridge_Motor")));
}

void ALiftBridge::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    BuildParts();
}

// Runs from OnConstruction and again from BeginPlay, so each group of generated components is
// destroyed before it is rebuilt; otherwise every run would add a second set.
void ALiftBridge::BuildParts()
{
    Towers->SetStaticMesh(TowersMesh);
    Span->SetStaticMesh(SpanMesh);
    const double H = LaneWidthCm / 2.0;
    // Distance from the bridge's centre to the barriers and blocks: 1800 + 4500 = 6300 cm with the
    // defaults.
    const double BlockX = BarrierSetbackCm + SpanHalfLengthCm;
    BlockWest->SetBoxExtent(FVector(120.0, H, 250.0), false);
    // With a 620 cm lane, H is 310, so this box covers Y from -660 to -40 and leaves the other
    // lane open. The east box mirrors it on the positive side.
    BlockWest->SetRelativeLocation(FVector(-BlockX, -H - 40.0, RoadZ + 270.0));
    BlockEast->SetBoxExtent(FVector(120.0, H, 250.0), false);
    BlockEast->SetRelativeLocation(FVector(BlockX, H + 40.0, RoadZ + 270.0));
    DeckVolume->SetBoxExtent(FVector(SpanHalfLengthCm + 200.0, 900.0, 300.0), false);
    // The box starts 20 cm above RoadZ (320 - 300) and reaches 200 cm past each end of the span,
    // so something just about to leave or enter the deck counts too.
    DeckVolume->SetRelativeLocation(FVector(0.0, 0.0, RoadZ + 320.0));

    for (USplineMeshComponent* Piece : DeckRoad)
        if (IsValid(Piece)) Piece->DestroyComponent();
    DeckRoad.Reset();
    if (RoadMesh)
    {
        // The floor of 100 cm keeps the division below from blowing up on a mesh with no length.
        const double MeshLength = FMath::Max(RoadMesh->GetBoundingBox().GetSize().X, 100.0);
        // Rounds to whole pieces and then stretches them to fit exactly: a 700 cm mesh on a 9000
        // cm span gives 12.86, so 13 pieces of about 692 cm. There is at least one piece.
        const int32 Count = FMath::Max(1, int32(std::lround(2.0 * SpanHalfLengthCm / MeshLength)));
        const double D = 2.0 * SpanHalfLengthCm / Count;
        for (int32 I = 0; I < Count; ++I)
        {
            auto* Piece = NewObject<USplineMeshComponent>(this);
            Piece->SetMobility(EComponentMobility::Movable);
            Piece->SetStaticMesh(RoadMesh);
            Piece->ForwardAxis = ESplineMeshAxis::X;
            // Attached to the span, so the road surface rises with it without being posed
            // separately.
            Piece->SetupAttachment(Span);
            // Both tangents equal the piece's length along X, which makes the spline straight and
            // evenly spaced.
            Piece->SetStartAndEnd(FVector(I * D - SpanHalfLengthCm, 0.0, 0.0), FVector(D, 0.0, 0.0),
                                  FVector((I + 1) * D - SpanHalfLengthCm, 0.0, 0.0), FVector(D, 0.0, 0.0));
            Piece->SetCollisionProfileName(FName(TEXT("BlockAll")));
            Piece->RegisterComponent();
            DeckRoad.Add(Piece);
        }
    }

    for (UStaticMeshComponent* Arm : BarrierArms)
        if (IsValid(Arm)) Arm->DestroyComponent();
    BarrierArms.Reset();
    for (int32 I = 0; I < 2; ++I)
    {
        auto* Arm = NewObject<UStaticMeshComponent>(this);
        Arm->SetMobility(EComponentMobility::Movable);
        Arm->SetStaticMesh(BarrierMesh);
        Arm->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Arm->SetupAttachment(Root);
        const double Side = I == 0 ? -1.0 : 1.0;
        // The east arm is turned by 180 degrees to mirror the west one. ApplyPose reads this yaw
        // back, so it has to be set here.
        Arm->SetRelativeLocationAndRotation(FVector(Side * BlockX, Side * (LaneWidthCm + 300.0), RoadZ + 25.0),
                                            FRotator(0.0, I == 0 ? 0.0 : 180.0, 0.0));
        Arm->RegisterComponent();
        BarrierArms.Add(Arm);
    }

    for (UPointLightComponent* Light : WarningLights)
        if (IsValid(Light)) Light->DestroyComponent();
    WarningLights.Reset();
    // The order matters to UpdateLights: Y changes fastest, so even indices lie on the negative Y
    // side and odd ones on the positive.
    for (const double X : {-1.0, 1.0})
        for (const double Y : {-1.0, 1.0})
        {
            auto* Light = NewObject<UPointLightComponent>(this);
            Light->SetupAttachment(Root);
            Light->SetRelativeLocation(FVector(X * (SpanHalfLengthCm + 600.0), Y * 1000.0, RoadZ + 520.0));
            Light->SetLightColor(FLinearColor(1.0f, 0.12f, 0.05f, 1.f), false);
            Light->SetAttenuationRadius(1600.f);
            Light->SetIntensity(0.f);
            Light->SetCastShadows(false);
            Light->RegisterComponent();
            WarningLights.Add(Light);
        }
    // New arms are created with no roll, the lowered pose, so the current fractions must be
    // applied at once.
    ApplyPose();
}

void ALiftBridge::BeginPlay()
{
    Super::BeginPlay();
    BuildParts();
    UWorld* World = GetWorld();
    // Each proxy is a separate actor standing where a block stands, for SetRoadBlocked to hand to
    // the road network. Its box has no collision; the physical stop is the block itself.
    for (UBoxComponent* Block : {BlockWest, BlockEast})
    {
        FActorSpawnParameters Params;
        Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
        AActor* Proxy = World ? World->SpawnActor<AActor>(AActor::StaticClass(), Block->GetComponentTransform(), Params) : nullptr;
        if (!Proxy) continue;
        Proxy->SetFlags(RF_Transient);
        auto* Box = NewObject<UBoxComponent>(Proxy, FName(TEXT("Box")));
        // The extent is unscaled because the block's scale already comes with the transform given
        // to the proxy.
        Box->SetBoxExtent(Block->GetUnscaledBoxExtent(), false);
        Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Proxy->SetRootComponent(Box);
        Box->RegisterComponent();
        // A plain actor has no root to hold a transform when it spawns, so it is placed again once
        // the box is its root.
        Proxy->SetActorTransform(Block->GetComponentTransform());
        ObstacleProxies.Add(Proxy);
    }
    if (USoundBase* Alarm = AlarmSound.LoadSynchronous())
        AlarmAudio = LiftBridgeAudio(this, Root, Alarm, FVector(0.0, 0.0, 800.0), 2500.f, 12000.f);
    if (USoundBase* Motor = MotorSound.LoadSynchronous())
        MotorAudio = LiftBridgeAudio(this, Root, Motor, FVector(0.0, 0.0, LiftHeightCm + 1500.0), 3000.f, 15000.f);
    // Comes last, because entering Open uses the proxies and the alarm component made above.
    EnterState(ELiftBridgeState::Open);
}

void ALiftBridge::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    // Must precede the destruction below, since SetRoadBlocked skips proxies that are no longer
    // valid and they would stay registered.
    SetRoadBlocked(false);
    for (AActor* Proxy : ObstacleProxies)
        if (IsValid(Proxy)) Proxy->Destroy();
    ObstacleProxies.Reset();
    Super::EndPlay(EndPlayReason);
}

// Null is ignored. The reference is weak, so a requester that is destroyed without releasing does
// not hold the bridge up: Tick drops its entry.
void ALiftBridge::RequestLift(UObject* Requester)
{
    if (!Requester) return;
    for (const TWeakObjectPtr<UObject>& Entry : Requesters)
        if (Entry.Get() == Requester) return;
    Requesters.Add(Requester);
}

void ALiftBridge::ReleaseLift(UObject* Requester)
{
    Requesters.RemoveAll([Requester](const TWeakObjectPtr<UObject>& Entry) { return !Entry.IsValid() || Entry.Get() == Requester; });
}

bool ALiftBridge::IsDeckOccupied() const
{
    UWorld* World = GetWorld();
    if (!World || !DeckVolume) return false;
    FCollisionObjectQueryParams Objects;
    for (ECollisionChannel Channel : {ECC_Pawn, ECC_PhysicsBody, ECC_Vehicle}) Objects.AddObjectTypesToQuery(Channel);
    FCollisionQueryParams Params(LiftBridgeDeckTag, false, this);
    for (const AActor* Proxy : ObstacleProxies) Params.AddIgnoredActor(Proxy);
    // The collision shape carries no scale of its own, so the component's scale is multiplied in
    // here.
    const FVector Half = DeckVolume->GetUnscaledBoxExtent() * DeckVolume->GetComponentScale();
    return World->OverlapAnyTestByObjectType(DeckVolume->GetComponentLocation(), DeckVolume->GetComponentQuat(), Objects,
                                             FCollisionShape::MakeBox(Half), Params);
}

// A request is looked at only in Open, Closing and Raised. One that arrives during Lowering or
// Reopening waits until the bridge has reached Open, and the whole closing sequence then runs
// again.
void ALiftBridge::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    StateTime += DeltaSeconds;
    Requesters.RemoveAll([](const TWeakObjectPtr<UObject>& Entry) { return !Entry.IsValid(); });
    const bool bNeeded = !Requesters.IsEmpty();
    switch (State)
    {
    case ELiftBridgeState::Open:
        if (bNeeded) EnterState(ELiftBridgeState::Closing);
        break;
    case ELiftBridgeState::Closing:
        // The lower limit on the duration makes a setting of 0 finish in one step instead of
        // dividing by zero.
        BarrierFraction = FMath::Min(1.f, BarrierFraction + DeltaSeconds / FMath::Max(BarrierSeconds, 0.001f));
        // A request withdrawn before the lift reopens the barriers from wherever they have got to.
        // Otherwise arms, warning time and empty deck must all be satisfied; with the defaults the
        // arms are down after 3 s and the warning ends at 8 s.
        if (!bNeeded)
            EnterState(ELiftBridgeState::Reopening);
        else if (BarrierFraction >= 1.f && StateTime >= WarningSeconds && !IsDeckOccupied())
            EnterState(ELiftBridgeState::Raising);
        break;
    case ELiftBridgeState::Raising:
        LiftFraction = FMath::Min(1.f, LiftFraction + DeltaSeconds / FMath::Max(LiftSeconds, 0.001f));
        if (LiftFraction >= 1.f) EnterState(ELiftBridgeState::Raised);
        break;
    case ELiftBridgeState::Raised:
        // StateTime restarted on entering Raised, so the span stays up for more than 4 s even if
        // the last request has already gone.
        if (!bNeeded && StateTime > 4.f) EnterState(ELiftBridgeState::Lowering);
        break;
    case ELiftBridgeState::Lowering:
        LiftFraction = FMath::Max(0.f, LiftFraction - DeltaSeconds / FMath::Max(LiftSeconds, 0.001f));
        if (LiftFraction <= 0.f) EnterState(ELiftBridgeState::Reopening);
        break;
    case ELiftBridgeState::Reopening:
        BarrierFraction = FMath::Max(0.f, BarrierFraction - DeltaSeconds / FMath::Max(BarrierSeconds, 0.001f));
        if (BarrierFraction <= 0.f) EnterState(ELiftBridgeState::Open);
        break;
    }
    ApplyPose();
    UpdateLights();
}

void ALiftBridge::ApplyPose()
{
    if (Span) Span->SetRelativeLocation(FVector(0.0, 0.0, LiftBridgeEase(LiftFraction) * LiftHeightCm));
    // Fraction 0 gives a roll of -88 degrees, arm up; fraction 1 gives 0, arm down.
    const double Roll = -88.0 * (1.0 - LiftBridgeEase(BarrierFraction));
    for (UStaticMeshComponent* Arm : BarrierArms)
        if (IsValid(Arm)) Arm->SetRelativeRotation(FRotator(0.0, Arm->GetRelativeRotation().Yaw, Roll));
}

void ALiftBridge::UpdateLights()
{
    const UWorld* World = GetWorld();
    // The factor 1.2 makes a blink cycle last about 0.83 s. F is the position within it, and the
    // two lights at each end take opposite halves.
    const double T = (World ? World->GetTimeSeconds() : 0.0) * 1.2;
    const double F = T - std::floor(T);
    for (int32 I = 0; I < WarningLights.Num(); ++I)
    {
        if (!IsValid(WarningLights[I])) continue;
        const bool bOn = State != ELiftBridgeState::Open && ((I % 2 == 0) ? F < 0.5 : F >= 0.5);
        WarningLights[I]->SetIntensity(bOn ? 9000.f : 0.f);
    }
}

// Resets the state's clock but not the fractions, which lets Reopening continue from a
// half-lowered barrier.
void ALiftBridge::EnterState(ELiftBridgeState NewState)
{
    State = NewState;
    StateTime = 0.f;
    switch (NewState)
    {
    case ELiftBridgeState::Open:
        SetRoadBlocked(false);
        // The alarm is faded only here, not when the lift starts. The audio pointers are null when
        // their sound failed to load, hence the checks.
        if (AlarmAudio) AlarmAudio->FadeOut(1.f, 0.f);
        break;
    case ELiftBridgeState::Closing:
        SetRoadBlocked(true);
        if (AlarmAudio) AlarmAudio->Play();
        break;
    case ELiftBridgeState::Raising:
    case ELiftBridgeState::Lowering:
        if (MotorAudio) MotorAudio->Play();
        break;
    case ELiftBridgeState::Raised:
    case ELiftBridgeState::Reopening:
        if (MotorAudio) MotorAudio->FadeOut(1.5f, 0.f);
        break;
    }
}

// The flag and the collision are set before the road network is looked up, so the lanes are still
// blocked physically in a world without that subsystem.
void ALiftBridge::SetRoadBlocked(bool bBlocked)
{
    bRoadBlocked = bBlocked;
    for (UBoxComponent* Block : {BlockWest, BlockEast})
        if (Block) Block->SetCollisionEnabled(bBlocked ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(this);
    if (!Roads) return;
    for (AActor* Proxy : ObstacleProxies)
    {
        if (!IsValid(Proxy)) continue;
        if (bBlocked)
            Roads->RegisterRoadBlocker(Proxy);
        else
            Roads->UnregisterRoadBlocker(Proxy);
    }
}
