/*
 * Runs a freight train along a spline: it builds the vehicles from mesh parts, drives them in and
 * out, and shows their loads. The owner gives it a track, then calls PlaceStanding or
 * StartArrival, and later StartDeparture; OnArrived and OnGone report the ends of a run. While in
 * service, Tick first moves one number, FrontDistance, then PlaceTrain derives the vehicle poses
 * from it, and UpdateEffects follows with sound, fans and smoke. The state decides what may
 * happen: Away is hidden and ticks slowly, Arriving brakes towards a mark, Standing waits, and
 * Departing runs until the train is off the track. On the move, a check ten times a second stops
 * the train for anything on the line ahead.
 */
#include "Kelpmoor/Sites/RailFreightTrain.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundAttenuation.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"
#include "Engine/Physics/OverlapResult.h"
#include "Engine/Render/SplineComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/StaticMeshSocket.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"

KP_BEGIN_CLASS(ARailFreightTrain)
KP_PROPERTY(Consist, Editable)
KP_PROPERTY(bRearLoco, Editable)
KP_PROPERTY(bSealedContainersInEmptySlots, Editable)
KP_PROPERTY(LineSpeedKmh, Editable)
KP_PROPERTY(CreepSpeedKmh, Editable)
KP_PROPERTY(AccelerationCm, Editable)
KP_PROPERTY(BrakingCm, Editable)
KP_PROPERTY(EmergencyBrakingCm, Editable)
KP_PROPERTY(RailTopCm, Editable)
KP_PROPERTY(LookAheadCm, Editable)
KP_PROPERTY(ClearanceHalfWidthCm, Editable)
KP_PROPERTY(ClearLineWaitSeconds, Editable)
KP_PROPERTY(HornSound, Editable)
KP_PROPERTY(EngineLoopSound, Editable)
KP_PROPERTY(HornCooldownSeconds, Editable)
KP_PROPERTY(IdleSmokePerSecond, Editable)
KP_PROPERTY(PowerSmokePerSecond, Editable)
KP_PROPERTY(SmokeColor, Editable)
KP_PROPERTY(FanIdleDegreesPerSecond, Editable)
KP_PROPERTY(FanPowerDegreesPerSecond, Editable)
KP_PROPERTY(IdleShiverCm, Editable)
KP_PROPERTY(EffectsRangeCm, Editable)
KP_PROPERTY(LocoMesh, Editable)
KP_PROPERTY(LocoBogieMesh, Editable)
KP_PROPERTY(LocoWheelsetMesh, Editable)
KP_PROPERTY(FanMesh, Editable)
KP_PROPERTY(FlatMesh, Editable)
KP_PROPERTY(BoxWagonMesh, Editable)
KP_PROPERTY(BoxLoadMesh, Editable)
KP_PROPERTY(WagonBogieMesh, Editable)
KP_PROPERTY(WagonWheelsetMesh, Editable)
KP_PROPERTY(SealedContainerMesh, Editable)
KP_PROPERTY(HookContainerMesh, Editable)
KP_PROPERTY(HookContainerScale, Editable)
KP_END_CLASS()

double ARailFreightTrain::LastLineWarningTime = -1000.0;

namespace {
// Marks the components made by BuildConsist, so that a rebuild can find and destroy them without
// touching TrainRoot or EngineAudio.
const FName RailPartTag(TEXT("RailPart"));
// Speeds are set in km/h but moved in cm/s: 36 km/h * 27.78 = 1000 cm/s.
constexpr float RailKmhToCmS = 27.777779f;

TSoftObjectPtr<UStaticMesh> RailRollingMesh(const TCHAR* Name)
{
    // Only the path is stored here; the mesh is loaded by LoadSynchronous in BuildConsist or
    // ShowLoads.
    return TSoftObjectPtr<UStaticMesh>(
        FSoftObjectPath(FString::Printf(TEXT("/Game/Environment/Rail/Ruvozez/Rolling/%s.%s"), Name, Name)));
}

// The socket's place in the mesh, or the fallback when the mesh lacks it.
bool RailSocket(const UStaticMesh* Mesh, const FString& Name, FVector& OutLocation)
{
    const UStaticMeshSocket* Socket = Mesh ? Mesh->FindSocket(FName(*Name)) : nullptr;
    // OutLocation stays untouched on failure, so a caller must put its fallback there first.
    // BuildConsist does so and ignores the result.
    if (!Socket) return false;
    OutLocation = Socket->RelativeLocation;
    return true;
}

FTransform RailFacing(const FVector& Location, const FVector& Forward, double RollDegrees = 0.0)
{
    // The rotation comes from the direction alone, so a banked track does not tilt the result;
    // roll is whatever the caller passes.
    FRotator Rotation = Forward.Rotation();
    Rotation.Roll = RollDegrees;
    return FTransform(Rotation, Location);
}
} // namespace

ARailFreightTrain::ARailFreightTrain()
{
    PrimaryActorTick.bCanEverTick = true;
    // Half a second is the out-of-service rate. EnterService drops it to zero, which means every
    // frame, and LeaveService restores it.
    PrimaryActorTick.TickInterval = 0.5f;
    // Order is front to rear, behind the leading loco. These three flats give six container slots.
    Consist = {ERailWagonType::BoxWagon, ERailWagonType::BoxWagon, ERailWagonType::ContainerFlat,
               ERailWagonType::ContainerFlat, ERailWagonType::ContainerFlat};
    HornSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Train_Horn.Train_Horn")));
    EngineLoopSound =
        TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Train_Engine_Loop.Train_Engine_Loop")));
    LocoMesh = RailRollingMesh(TEXT("SM_Ruvozez_Loco"));
    LocoBogieMesh = RailRollingMesh(TEXT("SM_Ruvozez_LocoBogie"));
    LocoWheelsetMesh = RailRollingMesh(TEXT("SM_Ruvozez_Wheelset_Loco"));
    FanMesh = RailRollingMesh(TEXT("SM_Ruvozez_RadiatorFan"));
    FlatMesh = RailRollingMesh(TEXT("SM_Ruvozez_Wagon_Flat"));
    BoxWagonMesh = RailRollingMesh(TEXT("SM_Ruvozez_Wagon_Box"));
    BoxLoadMesh = RailRollingMesh(TEXT("SM_Ruvozez_Wagon_BoxLoad"));
    WagonBogieMesh = RailRollingMesh(TEXT("SM_Ruvozez_WagonBogie"));
    WagonWheelsetMesh = RailRollingMesh(TEXT("SM_Ruvozez_Wheelset_Wagon"));
    SealedContainerMesh = RailRollingMesh(TEXT("SM_Ruvozez_WasteContainer"));
    HookContainerMesh = TSoftObjectPtr<UStaticMesh>(
        FSoftObjectPath(TEXT("/Game/Meshes/IndustrialContainer/SM_IndustrialContainer_Body.SM_IndustrialContainer_Body")));
    TrainRoot = CreateDefaultSubobject<USceneComponent>(FName(TEXT("TrainRoot")));
    SetRootComponent(TrainRoot);
    EngineAudio = CreateDefaultSubobject<UAudioComponent>(FName(TEXT("EngineAudio")));
    EngineAudio->SetupAttachment(TrainRoot);
    // Playback waits for EnterService, since the sound asset is not assigned until BeginPlay.
    EngineAudio->bAutoActivate = false;
    EngineAudio->bOverrideAttenuation = true;
    EngineAudio->AttenuationOverrides.SetInnerRadius(1500.f);
    EngineAudio->AttenuationOverrides.FalloffDistance = 22000.f;
}

// ---- Consist -----------------------------------------------------------------------------------------------

void ARailFreightTrain::BuildConsist()
{
    // This runs from both OnConstruction and BeginPlay, so the parts of the previous build must go
    // first or the train would be doubled.
    for (UActorComponent* Part : GetComponentsByTag(UActorComponent::StaticClass(), RailPartTag)) Part->DestroyComponent();
    Vehicles.Reset();
    UStaticMesh* Loco = LocoMesh.LoadSynchronous();
    UStaticMesh* Flat = FlatMesh.LoadSynchronous();
    UStaticMesh* Box = BoxWagonMesh.LoadSynchronous();
    // All three body meshes are required, even if the consist uses no flat or no box wagon.
    // Without them Vehicles stays empty, IsInService is false and the train does not run.
    if (!Loco || !Flat || !Box) return;

    // Makes one tagged mesh part. Without a parent it hangs on TrainRoot and PlaceTrain sets its
    // world pose; with a parent and socket it rides along. Blocking parts still let the camera
    // channel through.
    auto MakePart = [this](USceneComponent* Parent, UStaticMesh* Mesh, FName Socket, bool bBlocking) {
        UStaticMeshComponent* Part = NewObject<UStaticMeshComponent>(this);
        Part->ComponentTags.Add(RailPartTag);
        Part->SetStaticMesh(Mesh);
        Part->SetupAttachment(Parent ? Parent : TrainRoot, Socket);
        if (bBlocking)
        {
            Part->SetCollisionProfileName(FName(TEXT("BlockAll")));
            Part->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
        }
        else
            Part->SetCollisionProfileName(FName(TEXT("NoCollision")));
        // A component created at run time does not appear until it is registered, and
        // SetupAttachment has to come before that.
        Part->RegisterComponent();
        return Part;
    };

    TArray<TPair<bool, ERailWagonType>> Kinds;
    // The wagon type given for a loco is only a filler, because bIsLoco is tested first wherever
    // the type matters.
    Kinds.Add({true, ERailWagonType::ContainerFlat});
    for (ERailWagonType Type : Consist) Kinds.Add({false, Type});
    if (bRearLoco) Kinds.Add({true, ERailWagonType::ContainerFlat});
    for (int32 i = 0; i < Kinds.Num(); ++i)
    {
        FRailVehicleParts V;
        V.bIsLoco = Kinds[i].Key;
        // Index 0 is the front loco, so a loco at a later index is the rear one and faces
        // backwards. With five wagons and bRearLoco that is index 6.
        V.bReversed = V.bIsLoco && i > 0;
        V.WagonType = Kinds[i].Value;
        UStaticMesh* BodyMesh = V.bIsLoco ? Loco : V.WagonType == ERailWagonType::BoxWagon ? Box : Flat;
        UStaticMesh* BogieMesh = V.bIsLoco ? LocoBogieMesh.LoadSynchronous() : WagonBogieMesh.LoadSynchronous();
        UStaticMesh* WheelMesh = V.bIsLoco ? LocoWheelsetMesh.LoadSynchronous() : WagonWheelsetMesh.LoadSynchronous();
        // Fallback sizes for meshes without the sockets: a loco is 1104 + 1104 = 2208 cm long and
        // a wagon 1788 cm. The RailSocket calls below overwrite them where a socket exists.
        FVector Front(V.bIsLoco ? 1104.0 : 894.0, 0, 0), Rear(V.bIsLoco ? -1104.0 : -894.0, 0, 0);
        FVector Bogie(V.bIsLoco ? 660.0 : 600.0, 0, 0), Axle(0, 0, V.bIsLoco ? 53.0 : 46.0);
        RailSocket(BodyMesh, TEXT("Coupler_F"), Front);
        RailSocket(BodyMesh, TEXT("Coupler_R"), Rear);
        RailSocket(BodyMesh, TEXT("Bogie_1"), Bogie);
        RailSocket(BogieMesh, TEXT("Axle_01"), Axle);
        // Length runs from coupler to coupler, so vehicles set end to end by PlaceTrain meet at
        // their couplers. Only the front bogie is read; the rear one is taken to sit at the same
        // distance behind the centre.
        V.Length = float(Front.X - Rear.X);
        V.BogieOffset = float(Bogie.X);
        V.WheelRadius = float(Axle.Z);
        V.Body = MakePart(nullptr, BodyMesh, NAME_None, true);
        for (int32 b = 0; b < 2; ++b)
        {
            UStaticMeshComponent* BogiePart = MakePart(nullptr, BogieMesh, NAME_None, false);
            V.Bogies.Add(BogiePart);
            // Loco bogies have three axles and wagon bogies two. Wheels hang on the bogie's axle
            // sockets, so they follow it and need only their own spin.
            for (int32 a = 1; a <= (V.bIsLoco ? 3 : 2); ++a)
                V.Wheels.Add(MakePart(BogiePart, WheelMesh, FName(*FString::Printf(TEXT("Axle_%02d"), a)), false));
        }
        if (V.bIsLoco)
            for (int32 f = 1; f <= 2; ++f)
                V.Fans.Add(MakePart(V.Body, FanMesh.LoadSynchronous(), FName(*FString::Printf(TEXT("Fan_%02d"), f)), false));
        else if (V.WagonType == ERailWagonType::BoxWagon)
        {
            V.Load = MakePart(V.Body, BoxLoadMesh.LoadSynchronous(), FName(TEXT("Load")), false);
            // ShowLoads scales from this stored height. Reading back the current scale instead
            // would multiply one fill level onto the last.
            V.LoadBaseScaleZ = float(V.Load->GetRelativeScale3D().Z);
        }
        else
            for (int32 s = 1; s <= 2; ++s)
                V.Slots.Add(MakePart(V.Body, SealedContainerMesh.LoadSynchronous(), FName(*FString::Printf(TEXT("Slot_%02d"), s)), true));
        Vehicles.Add(V);
    }
    // New parts know nothing of the current load, so the stored fill and container count are
    // applied again after each build.
    ShowLoads();
}

// Counts from Consist rather than from the built parts, so the answer does not depend on
// BuildConsist having run.
int32 ARailFreightTrain::GetContainerSlotCount() const
{
    int32 Slots = 0;
    for (ERailWagonType Type : Consist) Slots += Type == ERailWagonType::ContainerFlat ? 2 : 0;
    return Slots;
}

// Sums the built vehicles, so it is zero until BuildConsist has succeeded.
float ARailFreightTrain::GetTotalLength() const
{
    float Total = 0.f;
    for (const FRailVehicleParts& V : Vehicles) Total += V.Length;
    return Total;
}

void ARailFreightTrain::SetLoadDisplay(float Fill, int32 Containers)
{
    LoadFill = FMath::Clamp(Fill, 0.f, 1.f);
    // There is no upper limit here: a count above the number of slots simply shows them all as
    // loaded.
    LoadedContainerCount = FMath::Max(Containers, 0);
    ShowLoads();
}

void ARailFreightTrain::ShowLoads()
{
    UStaticMesh* Hook = HookContainerMesh.LoadSynchronous();
    UStaticMesh* Sealed = SealedContainerMesh.LoadSynchronous();
    int32 SlotIndex = 0;
    for (FRailVehicleParts& V : Vehicles)
    {
        if (V.Load)
        {
            // At 2 percent or less the load is hidden instead of being drawn as a thin sheet.
            V.Load->SetHiddenInGame(LoadFill <= 0.02f);
            FVector Scale = V.Load->GetRelativeScale3D();
            // Height grows linearly with the fill: 0.5 gives 0.08 + 0.935 = 1.015 times the base
            // height, and a full load gives 1.95 times.
            Scale.Z = V.LoadBaseScaleZ * (0.08f + 1.87f * LoadFill);
            V.Load->SetRelativeScale3D(Scale);
        }
        for (UStaticMeshComponent* Slot : V.Slots)
        {
            // SlotIndex runs on across the wagons, so containers fill from the front. Three
            // containers take both slots of the first flat and the first slot of the second.
            const bool bLoaded = SlotIndex++ < LoadedContainerCount;
            const bool bShown = bLoaded || bSealedContainersInEmptySlots;
            Slot->SetStaticMesh(bLoaded ? Hook : Sealed);
            Slot->SetRelativeScale3D(FVector(bLoaded ? HookContainerScale : 1.f));
            Slot->SetHiddenInGame(!bShown);
            // Collision follows visibility, otherwise an empty slot would still block as an
            // invisible container.
            Slot->SetCollisionEnabled(bShown ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
        }
    }
}

// ---- Service -----------------------------------------------------------------------------------------------

void ARailFreightTrain::SetTrack(USplineComponent* Track)
{
    TrackRef = Track;
}

// Being in service takes more than the state: without a track or built vehicles there is nothing
// to move, and Tick does nothing.
bool ARailFreightTrain::IsInService() const
{
    return State != ERailTrainState::Away && TrackRef.IsValid() && Vehicles.Num() > 0;
}

void ARailFreightTrain::EnterService()
{
    SetActorHiddenInGame(false);
    SetActorEnableCollision(true);
    // The world check keeps the engine silent in editor views, where OnConstruction can also place
    // the train.
    if (EngineAudio && !EngineAudio->IsPlaying() && GetWorld() && GetWorld()->IsGameWorld()) EngineAudio->Play();
    SetActorTickInterval(0.f);
    // The train is put in place at once as a teleport, so it does not show up where it was last
    // seen.
    PlaceTrain(false);
}

void ARailFreightTrain::LeaveService()
{
    SetActorHiddenInGame(true);
    SetActorEnableCollision(false);
    if (EngineAudio) EngineAudio->Stop();
    SetActorTickInterval(0.5f);
}

// Sets the train down at a distance along the track without a run. OnArrived is not broadcast, as
// that happens only in MoveTrain.
void ARailFreightTrain::PlaceStanding(float Distance)
{
    FrontDistance = TargetDistance = Distance;
    Speed = 0.f;
    State = ERailTrainState::Standing;
    bLineBlocked = false;
    EnterService();
}

void ARailFreightTrain::StartArrival(float StopDistance)
{
    // The front starts at the beginning of the track, so the other vehicles lie before it, on the
    // straight extension that SampleTrack provides.
    FrontDistance = 0.f;
    TargetDistance = StopDistance;
    // The train comes in already at line speed; MoveTrain brakes it from there.
    Speed = LineSpeedKmh * RailKmhToCmS;
    Direction = 1;
    State = ERailTrainState::Arriving;
    bLineBlocked = false;
    BlockedSeconds = 0.f;
    EnterService();
}

void ARailFreightTrain::StartDeparture(int32 InDirection)
{
    // Only a standing train can leave; a call in another state is ignored. The speed is zero at
    // this point and MoveTrain builds it up.
    if (State != ERailTrainState::Standing) return;
    // A negative value reverses the train out, while zero counts as forwards. This has to be set
    // before SoundHorn, which picks the loco by direction.
    Direction = InDirection < 0 ? -1 : 1;
    State = ERailTrainState::Departing;
    BoostSeconds = 2.5f;
    BlockedSeconds = 0.f;
    SoundHorn();
}

void ARailFreightTrain::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    BuildConsist();
    if (IsInService()) PlaceTrain(false);
}

void ARailFreightTrain::BeginPlay()
{
    Super::BeginPlay();
    BuildConsist();
    HornAttenuation = NewObject<USoundAttenuation>(this);
    HornAttenuation->Attenuation.bAttenuate = true;
    HornAttenuation->Attenuation.bSpatialize = true;
    HornAttenuation->Attenuation.SetInnerRadius(3000.f);
    HornAttenuation->Attenuation.FalloffDistance = 60000.f;
    Exhaust = UFXMeshParticles::Create(this, TEXT("/Engine/BasicShapes/Sphere.Sphere"), SmokeColor, 0.35f, 220, true);
    if (EngineAudio)
    {
        EngineAudio->SetSound(EngineLoopSound.LoadSynchronous());
        // Attaching comes after BuildConsist, because a rebuild destroys the earlier bodies. The
        // engine is then heard from the front loco.
        if (Vehicles.Num() > 0) EngineAudio->AttachToComponent(Vehicles[0].Body, FAttachmentTransformRules::KeepRelativeTransform);
    }
    // A random start gives the train its own phase in the idle shiver.
    AnimTime = FMath::FRand();
    // The state may have been set before play began, for instance by PlaceStanding. Such a train
    // enters service now that its sound is assigned; one that is Away is hidden.
    if (State != ERailTrainState::Away)
        EnterService();
    else
        LeaveService();
}

void ARailFreightTrain::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (EngineAudio) EngineAudio->Stop();
    Super::EndPlay(EndPlayReason);
}

// ---- Track -------------------------------------------------------------------------------------------------

FTransform ARailFreightTrain::SampleTrack(float Distance) const
{
    const USplineComponent* Track = TrackRef.Get();
    if (!Track) return GetActorTransform();
    const float Length = Track->GetSplineLength();
    // The spline is sampled only within its length, and the rest is added as a straight line along
    // the end direction. On a 74500 cm track, distance 76000 lies 1500 cm past the end, and -500
    // lies 500 cm before the start.
    const float Clamped = FMath::Clamp(Distance, 0.f, Length);
    // This is the track's own direction and hides the member Direction, which holds 1 or -1 for
    // the way of travel.
    const FVector Direction = Track->GetDirectionAtDistanceAlongSpline(Clamped, ESplineCoordinateSpace::World);
    const FVector Up = Track->GetUpVectorAtDistanceAlongSpline(Clamped, ESplineCoordinateSpace::World);
    const FVector Location = Track->GetLocationAtDistanceAlongSpline(Clamped, ESplineCoordinateSpace::World) +
                             Direction * double(Distance - Clamped) + Up * RailTopCm;
    return RailFacing(Location, Direction);
}

void ARailFreightTrain::PlaceTrain(bool bMoving)
{
    // A moving train is set without the teleport flag, so physics can treat the change as motion.
    // A placed one teleports and gives no push to what it touches.
    const ETeleportType Teleport = bMoving ? ETeleportType::None : ETeleportType::TeleportPhysics;
    // A train held by a blocked line counts as standing too, because its speed falls below 1 cm/s.
    const bool bStanding = State == ERailTrainState::Standing || Speed < 1.f;
    const bool bShiver = bStanding && IdleShiverCm > 0.f && IsCameraInRange();
    float Front = FrontDistance;
    for (FRailVehicleParts& V : Vehicles)
    {
        // Works from the front backwards. With FrontDistance 20000 and a 2208 cm loco, the centre
        // is 18896, the bogies sit at 19556 and 18236, and the next vehicle starts at 17792.
        const float Centre = Front - V.Length * 0.5f;
        Front -= V.Length;
        FTransform A = SampleTrack(Centre + V.BogieOffset);
        FTransform B = SampleTrack(Centre - V.BogieOffset);
        // With the points swapped, Forward runs against the track, which turns the body of the
        // rear loco round with no further special case.
        if (V.bReversed) Swap(A, B);
        // The body spans its two bogie points like a chord, so on a curve it cuts the corner as a
        // real vehicle does.
        const FVector Mid = (A.GetTranslation() + B.GetTranslation()) * 0.5;
        FVector Forward = (A.GetTranslation() - B.GetTranslation()).GetSafeNormal();
        // Both points coincide when the bogie offset is zero, and the track direction then stands
        // in.
        if (Forward.IsNearlyZero()) Forward = A.GetUnitAxis(0);
        const FVector Up = (A.GetUnitAxis(2) + B.GetUnitAxis(2)).GetSafeNormal(UE_SMALL_NUMBER, FVector(0, 0, 1));
        double Roll = 0.0;
        FVector Lift(0, 0, 0);
        if (V.bIsLoco && bShiver)
        {
            Roll = 0.06 * FMath::Sin(1.7 * AnimTime);
            // The lift is added to the body alone, so the bogies stay on the rails. With
            // IdleShiverCm at 1 it stays within 1.5 cm either way.
            Lift = Up * (IdleShiverCm * (0.5 * FMath::Sin(71.0 * AnimTime) + FMath::Sin(2.3 * AnimTime)));
        }
        const FTransform Body = RailFacing(Mid + Lift, Forward, Roll);
        V.Body->SetWorldLocationAndRotation(Body.GetTranslation(), Body.Rotator(), false, nullptr, Teleport);
        if (V.Bogies.Num() == 2)
        {
            const FVector BogieFacing = V.bReversed ? -Forward : Forward;
            V.Bogies[0]->SetWorldLocationAndRotation(A.GetTranslation(), BogieFacing.Rotation(), false, nullptr, Teleport);
            V.Bogies[1]->SetWorldLocationAndRotation(B.GetTranslation(), BogieFacing.Rotation(), false, nullptr, Teleport);
        }
        // Distance divided by radius is the angle in radians: 92 cm on a 46 cm wheel is 2 radians,
        // or about 114.6 degrees. The lower limit of 1 avoids dividing by zero.
        float Pitch = FMath::RadiansToDegrees(RolledDistance / FMath::Max(V.WheelRadius, 1.f));
        if (!V.bReversed) Pitch = -Pitch;
        Pitch = FMath::Fmod(Pitch, 360.f);
        for (UStaticMeshComponent* Wheel : V.Wheels) Wheel->SetRelativeRotation(FRotator(Pitch, 0.0, 0.0));
    }
}

// ---- Motion ------------------------------------------------------------------------------------------------

void ARailFreightTrain::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (!IsInService()) return;
    AnimTime += DeltaSeconds;
    MoveTrain(DeltaSeconds);
    // MoveTrain may just have sent the train away, and a hidden train must not be placed or given
    // effects.
    if (!IsInService()) return;
    PlaceTrain(State == ERailTrainState::Arriving || State == ERailTrainState::Departing);
    UpdateEffects(DeltaSeconds);
}

void ARailFreightTrain::MoveTrain(float Dt)
{
    if (State == ERailTrainState::Away || State == ERailTrainState::Standing)
    {
        // While the train stands, engine power fades out gradually, and sound, fans and smoke
        // settle with it.
        Power -= Power * FMath::Min(1.2f * Dt, 1.f);
        return;
    }
    LineCheckTimer += Dt;
    // Checks run in fixed steps of 0.1 s whatever the frame rate. A frame of 0.25 s runs two and
    // carries 0.05 s over, which lets RunLineCheck count time by its calls.
    while (LineCheckTimer >= 0.1f)
    {
        LineCheckTimer -= 0.1f;
        RunLineCheck();
    }
    float Target = LineSpeedKmh * RailKmhToCmS;
    // The limit is the speed from which BrakingCm can still stop in the distance left: at 50 cm/s²
    // with 10000 cm to go, sqrt(2 * 50 * 10000) = 1000 cm/s. The creep speed is the floor, so the
    // train does not crawl to a halt short of the mark.
    if (State == ERailTrainState::Arriving)
        Target = FMath::Max(FMath::Min(Target, FMath::Sqrt(2.f * BrakingCm * FMath::Max(TargetDistance - FrontDistance, 0.f))),
                            CreepSpeedKmh * RailKmhToCmS);
    // A blocked line overrides the creep floor too, so this has to come after it.
    if (bLineBlocked) Target = 0.f;
    const float Before = Speed;
    if (Speed > Target)
        Speed = FMath::Max(Speed - Dt * (bLineBlocked ? EmergencyBrakingCm : BrakingCm), Target);
    else
        Speed = FMath::Min(Speed + Dt * AccelerationCm, Target);
    // Power aims for 1 while gaining speed, 0.45 while holding it, and 0 while braking or stopped.
    // The next line eases towards that aim, and its cap of 1 prevents overshoot on a long frame.
    const float Aim = Speed - Before > 0.0001f ? 1.f : (Speed > 1.f && Target >= Speed - 1.f) ? 0.45f : 0.f;
    Power += (Aim - Power) * FMath::Min(1.5f * Dt, 1.f);
    // FrontDistance stays the position of the front loco in both directions; in reverse it
    // shrinks.
    FrontDistance += Speed * Dt * Direction;
    RolledDistance += Speed * Dt * Direction;

    if (State == ERailTrainState::Arriving && FrontDistance >= TargetDistance - 1.f)
    {
        FrontDistance = TargetDistance;
        Speed = 0.f;
        State = ERailTrainState::Standing;
        // The state is already Standing when listeners are called, so one of them may call
        // StartDeparture straight away.
        OnArrived.Broadcast(this);
        return;
    }
    if (State == ERailTrainState::Departing)
    {
        const USplineComponent* Track = TrackRef.Get();
        const float Length = Track ? Track->GetSplineLength() : 0.f;
        // The whole train must be 20 m past the track. Forwards the tail counts: on a 74500 cm
        // track an 11148 cm train is gone once its front passes 87648. In reverse the front is the
        // trailing end, so it is tested directly.
        const bool bGone = Direction > 0 ? FrontDistance - GetTotalLength() > Length + 2000.f : FrontDistance < -2000.f;
        if (bGone)
        {
            Speed = 0.f;
            State = ERailTrainState::Away;
            // LeaveService comes before the broadcast. In the other order, a listener that started
            // a new arrival would have its train hidden again.
            LeaveService();
            OnGone.Broadcast(this);
        }
    }
}

AActor* ARailFreightTrain::FindLineBlocker() const
{
    UWorld* World = GetWorld();
    if (!World) return nullptr;
    // Looks as far as normal braking needs plus a margin: at 1000 cm/s and 50 cm/s² that is 10000
    // cm plus LookAheadCm.
    const float Reach = Speed * Speed / (2.f * FMath::Max(BrakingCm, 1.f)) + LookAheadCm;
    // In reverse the tail leads, one train length behind FrontDistance.
    const float Lead = Direction > 0 ? FrontDistance : FrontDistance - GetTotalLength();
    FCollisionQueryParams Params(FName(TEXT("RailLineAhead")), false, this);
    FCollisionObjectQueryParams Objects;
    // Only pawns, physics bodies and vehicles are looked for, so static scenery beside or on the
    // track does not stop the train.
    Objects.AddObjectTypesToQuery(ECC_Pawn);
    Objects.AddObjectTypesToQuery(ECC_PhysicsBody);
    Objects.AddObjectTypesToQuery(ECC_Vehicle);
    // The path is covered by short boxes, each turned to the track, so the search follows curves.
    // A reach of 4000 cm gives boxes of 1500, 1500 and 1000 cm, centred 800, 2300 and 3550 cm
    // ahead of the leading end.
    for (float Start = 0.f; Start < Reach; Start += 1500.f)
    {
        const float Chunk = FMath::Min(1500.f, Reach - Start);
        const FTransform At = SampleTrack(Lead + Direction * (Start + Chunk * 0.5f + 50.f));
        TArray<FOverlapResult> Hits;
        World->OverlapMultiByObjectType(Hits, At.GetTranslation() + At.GetUnitAxis(2) * 250.0, At.GetRotation(), Objects,
                                        FCollisionShape::MakeBox(FVector(Chunk * 0.5f, ClearanceHalfWidthCm, 350.f)), Params);
        for (const FOverlapResult& Hit : Hits)
        {
            AActor* Actor = Hit.GetActor();
            // The train itself, other trains and actors it owns do not count as obstacles.
            if (!Actor || Actor == this || Cast<ARailFreightTrain>(Actor) || Actor->GetOwner() == this) continue;
            const UPrimitiveComponent* Component = Hit.GetComponent();
            // Pawns stop the train whatever their weight. Loose simulated objects below 400 kg are
            // ignored, so a light crate does not hold up the service.
            if (Cast<APawn>(Actor) || !Component || !Component->IsSimulatingPhysics() || Component->GetMass() >= 400.f)
                return Actor;
        }
    }
    return nullptr;
}

void ARailFreightTrain::RunLineCheck()
{
    AActor* Blocker = FindLineBlocker();
    if (Blocker)
    {
        // The horn sounds when the line becomes blocked, not on each check that finds it still
        // blocked.
        if (!bLineBlocked) SoundHorn();
        bLineBlocked = true;
        // The clear time must be unbroken, so a new obstacle starts the wait again.
        BlockedSeconds = 0.f;
        UWorld* World = GetWorld();
        const APawn* Pawn = Cast<APawn>(Blocker);
        APlayerController* Local = World ? World->GetFirstPlayerController() : nullptr;
        // The message is for the local player's own pawn only. LastLineWarningTime is static, so
        // all trains together show it at most once in 8 seconds.
        if (Pawn && Local && Pawn->GetController() == Local && World->GetTimeSeconds() - LastLineWarningTime > 8.0)
        {
            LastLineWarningTime = World->GetTimeSeconds();
            const AKelpmoorPlayerController* Kelpmoor = Cast<AKelpmoorPlayerController>(Local);
            if (Kelpmoor && Kelpmoor->MessageLogHUDWidget)
                Kelpmoor->MessageLogHUDWidget->PushMessage(TEXT("Clear the line -- the Ruvozez freight is waiting for you to move."),
                                                           FLinearColor(1.f, 0.62f, 0.15f, 1.f));
        }
    }
    else if (bLineBlocked)
    {
        BlockedSeconds += 0.1f;
        // The small tolerance absorbs rounding in the repeated 0.1 steps, so a wait of 2 seconds
        // ends on the 20th clear check and not one later.
        if (BlockedSeconds >= ClearLineWaitSeconds - 0.0001f)
        {
            bLineBlocked = false;
            BoostSeconds = 1.5f;
        }
    }
}

void ARailFreightTrain::SoundHorn()
{
    USoundBase* Sound = HornSound.LoadSynchronous();
    UWorld* World = GetWorld();
    if (!Sound || Vehicles.Num() == 0 || !World) return;
    // Within the cooldown the call is dropped, so HornCount counts only calls that got past it.
    if (World->GetTimeSeconds() - LastHornTime < HornCooldownSeconds) return;
    LastHornTime = World->GetTimeSeconds();
    ++HornCount;
    const FRailVehicleParts* Leading = nullptr;
    for (int32 i = 0; i < Vehicles.Num(); ++i)
    {
        // Searches from the leading end for the first loco. A train that reverses without a rear
        // loco finds the front one, at its trailing end.
        const FRailVehicleParts& V = Vehicles[Direction > 0 ? i : Vehicles.Num() - 1 - i];
        if (V.bIsLoco)
        {
            Leading = &V;
            break;
        }
    }
    FVector At = GetActorLocation();
    if (Leading && Leading->Body)
        At = Leading->Body->DoesSocketExist(FName(TEXT("Horn"))) ? Leading->Body->GetSocketLocation(FName(TEXT("Horn")))
                                                                 : Leading->Body->GetComponentLocation();
    UGameplayStatics::PlaySoundAtLocation(this, Sound, At, 1.f, 1.f, 0.f, HornAttenuation);
}

// ---- Effects -----------------------------------------------------------------------------------------------

bool ARailFreightTrain::IsCameraInRange() const
{
    UWorld* World = GetWorld();
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    if (!Controller || !Controller->PlayerCameraManager || Vehicles.Num() == 0) return false;
    const FVector Camera = Controller->PlayerCameraManager->GetCameraLocation();
    // The distance is measured from the front vehicle, so the train's length is added to keep a
    // camera near the tail in range.
    return FVector::Dist(Camera, Vehicles[0].Body->GetComponentLocation()) <= GetTotalLength() + EffectsRangeCm;
}

void ARailFreightTrain::UpdateEffects(float Dt)
{
    if (EngineAudio && EngineAudio->IsPlaying())
    {
        // Volume runs from 0.55 at idle to 1.15 at full power, and pitch from 0.85 to 1.25.
        EngineAudio->SetVolumeMultiplier(0.55f + 0.6f * Power);
        EngineAudio->SetPitchMultiplier(0.85f + 0.4f * Power);
    }
    const bool bBoosting = BoostSeconds > 0.f;
    // The boost runs down before the range test, so it also ends on time when no camera is near.
    BoostSeconds = FMath::Max(BoostSeconds - Dt, 0.f);
    if (!IsCameraInRange()) return;
    FanAngle = FMath::Fmod(FanAngle + (FanIdleDegreesPerSecond + (FanPowerDegreesPerSecond - FanIdleDegreesPerSecond) * Power) * Dt, 360.f);
    int32 LocoIndex = 0;
    for (FRailVehicleParts& V : Vehicles)
    {
        if (!V.bIsLoco) continue;
        for (int32 k = 0; k < V.Fans.Num(); ++k)
        {
            const float Yaw = (k == 1 ? 0.83f : 1.f) * FanAngle * (LocoIndex == 1 ? 0.91f : 1.f) + 20.f * k + 47.f * LocoIndex;
            V.Fans[k]->SetRelativeRotation(FRotator(0.0, Yaw, 0.0));
        }
        ++LocoIndex;
    }
    const float G = bBoosting ? 1.f : Power;
    // The rate slides from idle to power smoke, and a boost uses 1.6 times the power rate. With 2
    // and 10 per second, half power gives 6 and a boost 16.
    PuffAccumulator += (IdleSmokePerSecond + (PowerSmokePerSecond * (bBoosting ? 1.6f : 1.f) - IdleSmokePerSecond) * G) * Dt;
    // Fractions carry over to the next frame, so the puff rate does not depend on the frame rate.
    while (PuffAccumulator >= 1.f)
    {
        PuffAccumulator -= 1.f;
        for (int32 i = 0; i < Vehicles.Num(); ++i)
        {
            const FRailVehicleParts& V = Vehicles[i];
            if (!V.bIsLoco) continue;
            const bool bLeading = Direction > 0 ? i == 0 : i == Vehicles.Num() - 1;
            // A loco that is not leading joins in about 35 percent of the beats, and its puffs are
            // the idle kind.
            if (!bLeading && FMath::FRand() >= 0.35f) continue;
            for (const TCHAR* Socket : {TEXT("Exhaust_01"), TEXT("Exhaust_02")})
                if (V.Body->DoesSocketExist(FName(Socket))) Puff(V.Body->GetSocketLocation(FName(Socket)), bLeading ? G : 0.f, bBoosting);
        }
    }
}

// X blends each puff from idle at 0 to full power at 1, and a boost raises the upper end of size
// and lifetime.
void ARailFreightTrain::Puff(const FVector& Location, float X, bool bBoosting)
{
    if (!Exhaust) return;
    auto R = [] { return FMath::FRand(); };
    auto Between = [&](float A, float B) { return A + (B - A) * R(); };
    FFXParticleSpawn Spawn;
    Spawn.Location = Location + FVector(Between(-10.f, 10.f), Between(-10.f, 10.f), 0.f);
    // Upward speed is 136 to 184 at idle and 408 to 552 at full power, as both the base and the
    // random spread grow with X.
    Spawn.Velocity = FVector(Between(-25.f, 25.f), Between(-25.f, 25.f), 136.f + 272.f * X + 48.f * R() * (1.f + 2.f * X));
    Spawn.Rotation = FRotator(Between(0.f, 360.f), Between(0.f, 360.f), Between(0.f, 360.f));
    Spawn.RotationRate = FRotator(Between(-30.f, 30.f), Between(-30.f, 30.f), Between(-30.f, 30.f));
    const float StartSize = (X + 1.f) * 0.35f;
    Spawn.StartScale = FVector(StartSize);
    const float EndLow = 1.6f + 0.8f * R();
    const float EndHigh = bBoosting ? 5.2f + 2.6f * R() : 3.6f + 1.8f * R();
    // Final size is 1.6 to 2.4 at idle and 3.6 to 5.4 at full power, or 5.2 to 7.8 during a boost.
    Spawn.EndScale = FVector(EndLow + (EndHigh - EndLow) * X);
    const float LifeLow = 2.125f + 0.75f * R();
    const float LifeHigh = bBoosting ? 5.1f + 1.8f * R() : 3.825f + 1.35f * R();
    Spawn.Lifetime = LifeLow + (LifeHigh - LifeLow) * X;
    Spawn.Gravity = -40.f;
    Spawn.Drag = 0.6f;
    Spawn.FadeInFraction = 0.05f;
    // Comes to about 0.23 normally and 0.38 during a boost.
    Spawn.StartFade = 0.18f + (0.45f - 0.18f) * (0.18f + (0.75f - 0.18f) * (bBoosting ? 1.f : 0.f));
    Spawn.EndFade = 0.f;
    Exhaust->SpawnParticle(Spawn);
}
