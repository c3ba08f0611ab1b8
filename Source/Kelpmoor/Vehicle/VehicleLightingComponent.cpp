/*
 * Gathers the owner's tagged lights, adds a spot beam per headlight side and a body lamp, and
 * switches them as the vehicle drives. BeginPlay collects and builds, then puts them out; after
 * that, headlight changes go through SetHeadlightsOn and SetMainBeamActive, while the tick handles
 * brake lights, reverse lights and the automatic switching. The main beam overrides the headlight
 * switch without changing it, so releasing it returns to the switch's state. HeadlightLights and
 * HeadlightBaseIntensities run in parallel, index by index, and must grow together. Brake and
 * reverse lights need the driving model handed over by Initialize.
 */
#include "Kelpmoor/Vehicle/VehicleLightingComponent.h"

#include "Engine/Framework/Actor.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Render/LightComponent.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/SpotLightComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/GameLightingSettings.h"

KP_BEGIN_CLASS(UVehicleLightingComponent)
KP_PROPERTY(MainBeamIntensityMultiplier, Editable)
KP_PROPERTY(bAddHeadlightBeams, Editable)
KP_PROPERTY(BeamIntensityCandelas, Editable)
KP_PROPERTY(BeamReachCm, Editable)
KP_PROPERTY(BeamInnerConeDegrees, Editable)
KP_PROPERTY(BeamOuterConeDegrees, Editable)
KP_PROPERTY(BeamDownAngleDegrees, Editable)
KP_PROPERTY(bAutoHeadlights, Editable)
KP_PROPERTY(BodyLampIntensityCandelas, Editable)
KP_PROPERTY(BodyLampReachCm, Editable)
KP_END_CLASS()

namespace
{
float VehicleHeadlightScale()
{
    const UGameLightingSettings* Settings = GetDefault<UGameLightingSettings>();
    return Settings ? Settings->VehicleHeadlightBrightnessScale : 1.f;
}

void VehicleLightsShow(const TArray<ULightComponent*>& Lights, bool bVisible)
{
    for (ULightComponent* Light : Lights)
        if (Light) Light->SetVisibility(bVisible, true);
}
} // namespace

UVehicleLightingComponent::UVehicleLightingComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

void UVehicleLightingComponent::Initialize(UStaticMeshComponent* InChassisMesh, USorvoVanMovementComponent* InMovement)
{
    ChassisMesh = InChassisMesh;
    VanMovement = InMovement;
}

void UVehicleLightingComponent::BeginPlay()
{
    Super::BeginPlay();
    GatherVehicleLights();
    bHeadlightsOn = false;
    // Called directly because SetHeadlightsOn(false) would return early with the flag already
    // false, leaving lights that start out visible lit.
    ShowHeadlights(false);
    VehicleLightsShow(BrakeLights, false);
    VehicleLightsShow(ReverseLights, false);
}

void UVehicleLightingComponent::GatherVehicleLights()
{
    // Emptying the lists first lets the gathering run again without listing a light twice.
    // HeadlightBeams is kept for now, since the loop below needs it to recognise beams from an
    // earlier run.
    HeadlightLights.Empty();
    HeadlightBaseIntensities.Empty();
    BrakeLights.Empty();
    ReverseLights.Empty();
    AActor* Owner = GetOwner();
    if (Owner)
    {
        TArray<ULightComponent*> Lights;
        Owner->GetComponents(Lights);
        const FName Scaled("HeadlightBrightnessScaled");
        for (ULightComponent* Light : Lights)
        {
            // Beams added by an earlier run are still components of the owner; they are skipped
            // here and destroyed in BuildHeadlightBeams.
            if (!Light || HeadlightBeams.Contains(Cast<USpotLightComponent>(Light))) continue;
            if (Light->ComponentHasTag(FName("Headlight")))
            {
                // The tag makes the brightness scale apply once per light. Without it a second
                // gathering at scale 0.5 would leave a light at 0.25 of its intensity.
                if (!Light->ComponentHasTag(Scaled))
                {
                    Light->ComponentTags.Add(Scaled);
                    Light->SetIntensity(Light->Intensity * VehicleHeadlightScale());
                }
                HeadlightLights.Add(Light);
                HeadlightBaseIntensities.Add(Light->Intensity);
            }
            if (Light->ComponentHasTag(FName("BrakeLight"))) BrakeLights.Add(Light);
            if (Light->ComponentHasTag(FName("Reverse"))) ReverseLights.Add(Light);
        }
    }
    // Runs after the loop because the beams are placed from the headlights just found.
    BuildHeadlightBeams();
    BuildBodyLamp();
}

void UVehicleLightingComponent::BuildBodyLamp()
{
    if (BodyLamp) BodyLamp->DestroyComponent();
    BodyLamp = nullptr;
    AActor* Owner = GetOwner();
    USceneComponent* Root = Owner ? Owner->GetRootComponent() : nullptr;
    if (!Root || BodyLampIntensityCandelas <= 0.f) return;
    // Above the back of the body, a little behind it: it lights the back and the roof the chase camera sees.
    FVector Back(-300.0, 0.0, 300.0);
    // With a chassis mesh the lamp follows its size: bounds of X from -250 and Z up to 200 put it
    // at X -400, Z 300, midway across the width.
    if (ChassisMesh)
    {
        FBox Bounds(ForceInit);
        if (ChassisMesh->GetLocalBounds(Bounds) && Bounds.IsValid)
            Back = FVector(Bounds.Min.X - 150.0, 0.5 * (Bounds.Min.Y + Bounds.Max.Y), Bounds.Max.Z + 100.0);
    }
    UPointLightComponent* Lamp = NewObject<UPointLightComponent>(Owner);
    Owner->AddOwnedComponent(Lamp);
    Lamp->SetupAttachment(Root);
    Lamp->RegisterComponent();
    Lamp->SetRelativeLocation(Back);
    Lamp->SetIntensityUnits(ELightUnits::Candelas);
    Lamp->SetIntensity(BodyLampIntensityCandelas);
    Lamp->SetLightColor(FLinearColor(1.f, 0.93f, 0.82f), true);
    Lamp->SetAttenuationRadius(BodyLampReachCm);
    Lamp->SetCastShadows(false);
    // A lamp rebuilt while the lights are on has to come up lit, because the switches act on
    // changes.
    Lamp->SetVisibility(bHeadlightsOn || bMainBeamActive, true);
    BodyLamp = Lamp;
}

void UVehicleLightingComponent::ShowHeadlights(bool bShown)
{
    VehicleLightsShow(HeadlightLights, bShown);
    if (BodyLamp) BodyLamp->SetVisibility(bShown, true);
}

void UVehicleLightingComponent::UpdateAutoHeadlights(float DeltaTime)
{
    // The clock starts at 1, so the first tick already checks; later checks come once a full
    // second has added up.
    AutoHeadlightClock += DeltaTime;
    if (AutoHeadlightClock < 1.f) return;
    AutoHeadlightClock = 0.f;
    const APawn* Pawn = Cast<APawn>(GetOwner());
    // Returning before bWasDark is updated keeps the change pending: a vehicle nobody drives at
    // dusk gets its headlights at the first check after a player takes it over.
    if (!bAutoHeadlights || !Pawn || !Pawn->IsPlayerControlled()) return;
    const ADayNightCycleManager* Clock = FindDayNightCycleManager(this);
    if (!Clock) return;
    const int8 bDark = Clock->IsNight() ? 1 : 0;
    // Acting on a change alone leaves the driver's own switching alone until the next dusk or
    // dawn.
    if (bDark == bWasDark) return;
    // Dusk and dawn switch them; a day start leaves them as they are.
    if (bWasDark >= 0 || bDark) SetHeadlightsOn(bDark != 0);
    bWasDark = bDark;
}

void UVehicleLightingComponent::BuildHeadlightBeams()
{
    for (USpotLightComponent* Beam : HeadlightBeams)
        if (Beam) Beam->DestroyComponent();
    HeadlightBeams.Empty();
    AActor* Owner = GetOwner();
    USceneComponent* Root = Owner ? Owner->GetRootComponent() : nullptr;
    // Without a tagged headlight there is no place to put a beam, so none is made.
    if (!bAddHeadlightBeams || !Root || HeadlightLights.IsEmpty()) return;

    // Averages the headlight positions per side, so several lamps in one cluster share one beam:
    // lamps at Y 60 and 80 give a beam at Y 70.
    FVector Sum[2] = {FVector::ZeroVector, FVector::ZeroVector};
    int32 Count[2] = {0, 0};
    for (ULightComponent* Light : HeadlightLights)
    {
        if (!Light) continue;
        const FVector World = Light->GetComponentLocation();
        // The side is judged in the root's own space, so it holds for whichever way the vehicle
        // faces. A lamp exactly on the centre line counts as side 1.
        const int32 Side = Root->GetComponentTransform().InverseTransformPosition(World).Y < 0.0 ? 0 : 1;
        Sum[Side] += World;
        ++Count[Side];
    }
    const FRotator RootRotation = Root->GetComponentRotation();
    const float Intensity = BeamIntensityCandelas * VehicleHeadlightScale();
    for (int32 Side = 0; Side < 2; ++Side)
    {
        if (Count[Side] == 0) continue;
        USpotLightComponent* Beam = NewObject<USpotLightComponent>(Owner);
        Owner->AddOwnedComponent(Beam);
        Beam->SetupAttachment(Root);
        Beam->RegisterComponent();
        // The aim is set in world space from the root's present rotation: a pitch of 2 with 8
        // degrees down gives -6. The attachment then carries it along with the vehicle.
        Beam->SetWorldLocationAndRotation(Sum[Side] / double(Count[Side]),
                                          FRotator(RootRotation.Pitch - BeamDownAngleDegrees, RootRotation.Yaw, 0.0));
        Beam->SetIntensityUnits(ELightUnits::Candelas);
        Beam->SetIntensity(Intensity);
        Beam->SetLightColor(FLinearColor(1.f, 0.95f, 0.85f), true);
        Beam->SetAttenuationRadius(BeamReachCm);
        Beam->SetInnerConeAngle(BeamInnerConeDegrees);
        // Keeps the outer cone at least as wide as the inner one, whatever values are set.
        Beam->SetOuterConeAngle(FMath::Max(BeamOuterConeDegrees, BeamInnerConeDegrees));
        Beam->SetCastShadows(false);
        Beam->SetVisibility(false, true);
        HeadlightBeams.Add(Beam);
        // Joining the headlight lists makes the beams follow the same switches and main-beam
        // scaling as the vehicle's own lamps. The loop over HeadlightLights above has ended, so
        // appending is possible here.
        HeadlightLights.Add(Beam);
        HeadlightBaseIntensities.Add(Intensity);
    }
}

void UVehicleLightingComponent::SetHeadlightsOn(bool bNewHeadlightsOn)
{
    if (bNewHeadlightsOn == bHeadlightsOn) return;
    bHeadlightsOn = bNewHeadlightsOn;
    // While the main beam is held the new state is just stored; SetMainBeamActive applies it on
    // release.
    if (!bMainBeamActive) ShowHeadlights(bHeadlightsOn);
}

void UVehicleLightingComponent::SetMainBeamActive(bool bNewMainBeamActive)
{
    if (bNewMainBeamActive == bMainBeamActive) return;
    bMainBeamActive = bNewMainBeamActive;
    for (int32 Index = 0; Index < HeadlightLights.Num(); ++Index)
    {
        ULightComponent* Light = HeadlightLights[Index];
        if (!Light) continue;
        // Scales from the stored base, not the current intensity, so repeated use doesn't build
        // up: a base of 12000 goes to 36000 at multiplier 3 and back to 12000.
        const float Base = HeadlightBaseIntensities.IsValidIndex(Index) ? HeadlightBaseIntensities[Index] : Light->Intensity;
        Light->SetIntensity(bMainBeamActive ? Base * MainBeamIntensityMultiplier : Base);
        Light->SetVisibility(bMainBeamActive || bHeadlightsOn, true);
    }
    if (BodyLamp) BodyLamp->SetVisibility(bMainBeamActive || bHeadlightsOn, true);
}

void UVehicleLightingComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    UpdateAutoHeadlights(DeltaTime);
    // The automatic headlights above work without a driving model; brake and reverse lights can't.
    if (!VanMovement) return;
    const bool bBraking = VanMovement->GetIsBraking();
    // Visibility is touched on a change alone, not every frame. The flag starts false, which
    // matches BeginPlay putting these lights out.
    if (bBraking != bBrakeLightsOn)
    {
        bBrakeLightsOn = bBraking;
        VehicleLightsShow(BrakeLights, bBrakeLightsOn);
    }
    // The small negative limit keeps a standing vehicle, at speed 0, from counting as reversing.
    const bool bReversing = VanMovement->GetForwardSpeed() < -0.0001f;
    if (bReversing != bReverseLightsOn)
    {
        bReverseLightsOn = bReversing;
        VehicleLightsShow(ReverseLights, bReversing);
    }
}
