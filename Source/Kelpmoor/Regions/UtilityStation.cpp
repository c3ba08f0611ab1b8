/*
 * Shows one restoration project as a station in the world, taking its state from the region
 * subsystem and changing no progress itself. RefreshStage copies the project's stage and delivery
 * count into the actor, then updates meshes, animation and label from that copy. It runs on
 * construction, at the start of play and whenever the subsystem reports a region change. Between
 * those calls Tick drives Animate, which moves OnlineBlend towards 1 or 0 and derives rotor speed,
 * flow height and light levels from it. Rotors, point lights and dynamic materials exist only once
 * play has begun, so Animate tolerates their absence.
 */
#include "Kelpmoor/Regions/UtilityStation.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/StaticMeshSocket.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/World/DistrictRecoverySettings.h"

#include <algorithm>
#include <cmath>

KP_BEGIN_CLASS(AUtilityStation)
KP_PROPERTY(ProjectId, Editable)
KP_PROPERTY(RotorPart, Editable)
KP_PROPERTY(RotorDegreesPerSecond, Editable)
KP_PROPERTY(RepairTestSpeed, Editable)
KP_PROPERTY(FlowRiseCm, Editable)
KP_PROPERTY(LightsBrightness, Editable)
KP_PROPERTY(PointLightCandelas, Editable)
KP_PROPERTY(PointLightRadiusCm, Editable)
KP_PROPERTY(PointLightColor, Editable)
KP_PROPERTY(StatusLampMaterial, Editable)
KP_PROPERTY(SiteHalfExtent, Editable)
KP_PROPERTY(DeliveryLocal, Editable)
KP_PROPERTY(DeliveryRadius, Editable)
KP_PROPERTY(LabelHeightCm, Editable)
KP_END_CLASS()

namespace {
// Uses CreateDefaultSubobject, so it may be called only while the station is being constructed.
// The part hangs off the root component, which must therefore exist already.
UStaticMeshComponent* UtilityStationPart(AUtilityStation* Station, const TCHAR* Name, bool bSolid)
{
    UStaticMeshComponent* Mesh = Station->CreateDefaultSubobject<UStaticMeshComponent>(FName(Name));
    Mesh->SetupAttachment(Station->GetRootComponent());
    Mesh->SetGenerateOverlapEvents(false);
    if (bSolid)
    {
        Mesh->SetCollisionProfileName(FName(TEXT("BlockAll")), false);
        Mesh->bCanEverAffectNavigation = true;
    }
    else
    {
        // Parts that are not solid are pure decoration: they neither block, shape navigation nor
        // cast shadows.
        Mesh->SetCollisionProfileName(FName(TEXT("NoCollision")), false);
        Mesh->bCanEverAffectNavigation = false;
        Mesh->CastShadow = false;
    }
    return Mesh;
}

// Visibility and collision are set separately because hiding a component does not stop it from
// blocking. A part without a mesh stays hidden whatever bShown says.
void UtilityStationShow(UStaticMeshComponent* Mesh, bool bShown, bool bCollision)
{
    if (!Mesh) return;
    Mesh->SetVisibility(bShown && Mesh->GetStaticMesh() != nullptr);
    Mesh->SetCollisionEnabled(bCollision ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
}

// The socket names of the mesh that begin with Prefix (ignoring case), sorted by name.
TArray<const UStaticMeshSocket*> UtilityStationSockets(const UStaticMesh* Mesh, const TCHAR* Prefix)
{
    TArray<const UStaticMeshSocket*> Found;
    if (!Mesh) return Found;
    for (const UStaticMeshSocket* Socket : Mesh->Sockets)
        if (Socket && Socket->SocketName.ToString().StartsWith(Prefix, ESearchCase::IgnoreCase)) Found.Add(Socket);
    // The sort makes the creation order independent of the order in the mesh asset. The comparison
    // is by text, so "Rotor_10" comes before "Rotor_2". The pointers still belong to the mesh.
    std::stable_sort(Found.begin(), Found.end(), [](const UStaticMeshSocket* A, const UStaticMeshSocket* B) {
        return A->SocketName.ToString().Compare(B->SocketName.ToString(), ESearchCase::IgnoreCase) < 0;
    });
    return Found;
}

// Gives the position within a repeating cycle, from 0 up to 1: 2.6 gives 0.6. Animate uses it to
// time blinking.
float UtilityStationFraction(float Value)
{
    return Value - std::floor(Value);
}
} // namespace

AUtilityStation::AUtilityStation()
{
    // An interval of 0 means a tick every frame, which the rotors and fades need to move smoothly.
    PrimaryActorTick.TickInterval = 0.f;
    DestinationName = NSLOCTEXT("Restoration", "StationDefaultName", "Utility Station");
    DestinationType = EHaulageDestinationType::RestorationSite;
    CityId = FName(TEXT("UrbanDecayDistrict"));
    StatusLampMaterial = TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath(TEXT("/Game/Materials/Urban/M_UDStatusLamp.M_UDStatusLamp")));
    BaseMesh = UtilityStationPart(this, TEXT("BaseMesh"), true);
    DamageMesh = UtilityStationPart(this, TEXT("DamageMesh"), true);
    RepairedMesh = UtilityStationPart(this, TEXT("RepairedMesh"), true);
    ScaffoldMesh = UtilityStationPart(this, TEXT("ScaffoldMesh"), true);
    FlowMesh = UtilityStationPart(this, TEXT("FlowMesh"), false);
    LightsMesh = UtilityStationPart(this, TEXT("LightsMesh"), false);
    StatusMesh = UtilityStationPart(this, TEXT("StatusMesh"), false);
}

// ---- Layout and lifecycle ----------------------------------------------------------------------------

void AUtilityStation::OnConstruction(const FTransform& Transform)
{
    // Set again so that a placed station is a restoration site whatever value it held before
    // construction.
    DestinationType = EHaulageDestinationType::RestorationSite;
    FVector Delivery = DeliveryLocal;
    const UStaticMesh* Base = BaseMesh ? BaseMesh->GetStaticMesh() : nullptr;
    // A "Deliver" socket on the base mesh wins over DeliveryLocal. Its location is used as an
    // actor-local point, which holds while BaseMesh sits unmoved at the root. A socket at (300, 0,
    // 20) gives a delivery point at (300, 0, 120), with the label above the same X and Y.
    if (const UStaticMeshSocket* Socket = Base ? Base->FindSocket(FName(TEXT("Deliver"))) : nullptr)
        Delivery = Socket->RelativeLocation + FVector(0.0, 0.0, 100.0);
    FitIntoHostSite(SiteHalfExtent, Delivery, DeliveryRadius, FVector(Delivery.X, Delivery.Y, LabelHeightCm));
    Super::OnConstruction(Transform);
    RefreshStage(true);
}

// The parts are created before RefreshStage so that the new lights and materials get their values
// at once. Snapping makes a project that is already online start fully powered instead of fading
// in.
void AUtilityStation::BeginPlay()
{
    Super::BeginPlay();
    UGameInstance* GameInstance = GetGameInstance();
    if (URegionSubsystem* Regions = GameInstance ? GameInstance->GetSubsystem<URegionSubsystem>() : nullptr)
        Regions->OnRegionsChanged.AddUniqueDynamic(this, &AUtilityStation::HandleRegionsChanged);
    CreateRotorsAndLights();
    RefreshStage(true);
}

// The subsystem lives as long as the game instance and so outlasts the level's actors; the binding
// has to go when the station does.
void AUtilityStation::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    UGameInstance* GameInstance = GetGameInstance();
    if (URegionSubsystem* Regions = GameInstance ? GameInstance->GetSubsystem<URegionSubsystem>() : nullptr)
        Regions->OnRegionsChanged.RemoveDynamic(this, &AUtilityStation::HandleRegionsChanged);
    Super::EndPlay(EndPlayReason);
}

// Appends to Rotors and PointLights without clearing them, so it must run once per station.
// Without a base mesh there are no sockets, and nothing is created, materials included.
void AUtilityStation::CreateRotorsAndLights()
{
    const UStaticMesh* Base = BaseMesh ? BaseMesh->GetStaticMesh() : nullptr;
    if (!Base) return;
    if (UStaticMesh* Rotor = RotorPart.LoadSynchronous())
    {
        for (const UStaticMeshSocket* Socket : UtilityStationSockets(Base, TEXT("Rotor_")))
        {
            UStaticMeshComponent* Part = NewObject<UStaticMeshComponent>(this);
            AddOwnedComponent(Part);
            Part->SetStaticMesh(Rotor);
            Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
            Part->SetupAttachment(BaseMesh, Socket->SocketName);
            // An attached part inherits its socket's scale, so the inverse is applied to keep the
            // rotor at its own size: a socket scale of 2 gives 0.5, net 1. The absolute value
            // leaves a mirrored socket mirrored, and the lower bound prevents division by zero.
            const FVector S = Socket->RelativeScale;
            Part->SetRelativeScale3D(FVector(1.0 / FMath::Max(FMath::Abs(S.X), 0.0001), 1.0 / FMath::Max(FMath::Abs(S.Y), 0.0001),
                                             1.0 / FMath::Max(FMath::Abs(S.Z), 0.0001)));
            Part->RegisterComponent();
            Rotors.Add(Part);
        }
    }
    for (const UStaticMeshSocket* Socket : UtilityStationSockets(Base, TEXT("Light_")))
    {
        UPointLightComponent* Light = NewObject<UPointLightComponent>(this);
        AddOwnedComponent(Light);
        Light->SetupAttachment(BaseMesh, Socket->SocketName);
        Light->SetIntensityUnits(ELightUnits::Candelas);
        // Lights start dark and hidden; Animate raises them with the online blend.
        Light->SetIntensity(0.f);
        Light->SetLightColor(PointLightColor, true);
        Light->SetAttenuationRadius(PointLightRadiusCm);
        Light->SetCastShadows(false);
        Light->SetVisibility(false);
        Light->MaxDrawDistance = 20000.f;
        Light->MaxDistanceFadeRange = 2500.f;
        Light->RegisterComponent();
        PointLights.Add(Light);
    }
    // Each station gets its own material instances, so changing a parameter does not affect other
    // stations. They stay null when the part has no mesh, and Animate then skips them.
    if (LightsMesh && LightsMesh->GetStaticMesh()) LightsMaterial = LightsMesh->CreateDynamicMaterialInstance(0);
    if (StatusMesh && StatusMesh->GetStaticMesh())
        StatusMaterial = StatusMesh->CreateDynamicMaterialInstance(0, StatusLampMaterial.LoadSynchronous());
}

void AUtilityStation::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    Animate(DeltaSeconds);
}

// ---- Supplies ----------------------------------------------------------------------------------------

bool AUtilityStation::AcceptsSupplyResource(FName ResourceId) const
{
    // A supply is accepted only if it belongs to this station's project and has not been delivered
    // yet. Without a region subsystem nothing counts as delivered, so the project's own supplies
    // are still accepted.
    if (ResourceId == NAME_None) return false;
    const FRegionRestorationProject* Project = nullptr;
    if (!GetDefault<URegionSettings>()->FindResource(ResourceId, &Project) || !Project || Project->ProjectId != ProjectId) return false;
    UGameInstance* GameInstance = GetGameInstance();
    const URegionSubsystem* Regions = GameInstance ? GameInstance->GetSubsystem<URegionSubsystem>() : nullptr;
    return !(Regions && Regions->IsRestorationResourceDelivered(ResourceId));
}

// Only re-reads the subsystem and records nothing, so the delivery must already be recorded there
// to show up.
void AUtilityStation::ReceiveSupply(FName ResourceId)
{
    RefreshStage(false);
}

void AUtilityStation::HandleRegionsChanged()
{
    RefreshStage(false);
}

// ---- Stage and look ----------------------------------------------------------------------------------

void AUtilityStation::RefreshStage(bool bSnap)
{
    // Starts from Offline with nothing delivered, which is also the result when there is no
    // subsystem.
    UGameInstance* GameInstance = GetGameInstance();
    const URegionSubsystem* Regions = GameInstance ? GameInstance->GetSubsystem<URegionSubsystem>() : nullptr;
    Stage = ERestorationStage::Offline;
    bSuppliesDelivered = false;
    if (Regions)
    {
        Stage = Regions->GetProjectStage(ProjectId);
        int32 Delivered = 0;
        int32 Total = 0;
        Regions->GetProjectDeliveryCounts(ProjectId, Delivered, Total);
        // The first delivery is enough: one supply out of three already puts up the scaffold.
        bSuppliesDelivered = Delivered >= 1;
    }
    // Without a snap OnlineBlend keeps its value, and later ticks fade it to the new stage.
    if (bSnap) OnlineBlend = Stage == ERestorationStage::Online ? 1.f : 0.f;
    ApplyStageMeshes();
    // A zero step applies the new stage to materials and lights without advancing the fade or the
    // clock.
    Animate(0.f);
    RefreshVisuals();
}

void AUtilityStation::ApplyStageMeshes()
{
    // Damaged and repaired meshes swap on Offline alone, so exactly one of them is switched on and
    // blocking. The repaired mesh therefore already stands behind the scaffold during repairs.
    // FlowMesh is left to Animate, which shows it according to the blend.
    const bool bOffline = Stage == ERestorationStage::Offline;
    const bool bScaffold = Stage == ERestorationStage::Repairing || (bOffline && bSuppliesDelivered);
    UtilityStationShow(BaseMesh, true, true);
    UtilityStationShow(DamageMesh, bOffline, bOffline);
    UtilityStationShow(RepairedMesh, !bOffline, !bOffline);
    UtilityStationShow(ScaffoldMesh, bScaffold, bScaffold);
    UtilityStationShow(LightsMesh, true, false);
    UtilityStationShow(StatusMesh, true, false);
}

void AUtilityStation::Animate(float DeltaSeconds)
{
    const float Target = Stage == ERestorationStage::Online ? 1.f : 0.f;
    if (DeltaSeconds > 0.f)
    {
        // A full fade takes UtilityFadeSeconds: with 4 seconds, a 0.1 second frame moves the blend
        // by 0.025. Min and Max stop it exactly at the target, which the flicker test below relies
        // on.
        const float Step = DeltaSeconds / FMath::Max(GetDefault<UDistrictRecoverySettings>()->UtilityFadeSeconds, 0.01f);
        OnlineBlend = OnlineBlend < Target ? FMath::Min(OnlineBlend + Step, Target) : FMath::Max(OnlineBlend - Step, Target);
    }
    ElapsedSeconds += DeltaSeconds;
    // Smoothstep eases both ends of the fade: a blend of 0.25 gives about 0.156, while 0.5 stays
    // 0.5.
    const float S = (3.f - 2.f * OnlineBlend) * OnlineBlend * OnlineBlend;

    // Repairs turn the rotors at no less than RepairTestSpeed. In other stages they follow S, so
    // they run down gradually when the station leaves Online.
    const float Speed = FMath::Max(Stage == ERestorationStage::Repairing ? RepairTestSpeed : 0.f, S);
    // Wrapping at a full turn keeps the float small and precise over long sessions: 355 plus 10
    // degrees becomes 5.
    RotorAngle = std::fmod(RotorAngle + Speed * RotorDegreesPerSecond * DeltaSeconds, 360.f);
    for (UStaticMeshComponent* Rotor : Rotors)
        if (Rotor) Rotor->SetRelativeRotation(FRotator(0.0, RotorAngle, 0.0));

    if (FlowMesh && FlowMesh->GetStaticMesh())
    {
        FlowMesh->SetVisibility(OnlineBlend > 0.01f);
        // The flow rises from FlowRiseCm below its resting place at S = 0 to exactly that place at
        // S = 1.
        FlowMesh->SetRelativeLocation(FVector(0.0, 0.0, (S - 1.f) * FlowRiseCm));
    }
    if (LightsMaterial)
    {
        // The lights flicker while the station powers up or down.
        float Flicker = 1.f;
        // About 7.3 cycles a second, at quarter brightness for the first 35% of each. At a blend
        // of exactly 0 or 1 the light is steady.
        if (OnlineBlend > 0.f && OnlineBlend < 1.f) Flicker = UtilityStationFraction(7.3f * ElapsedSeconds) > 0.35f ? 1.f : 0.25f;
        LightsMaterial->SetScalarParameterValue(FName(TEXT("Brightness")), S * LightsBrightness * Flicker);
    }
    for (UPointLightComponent* Light : PointLights)
    {
        if (!Light) continue;
        Light->SetVisibility(S > 0.01f);
        Light->SetIntensity(S * PointLightCandelas);
    }
    if (StatusMaterial)
    {
        // This amber and the brightness of 4 are defaults that the cases override: repairs keep
        // the colour, Online keeps the brightness, and AwaitingPrerequisite keeps both.
        FLinearColor Colour(1.f, 0.45f, 0.03f, 1.f);
        float Brightness = 4.f;
        switch (Stage)
        {
        case ERestorationStage::Offline:
            Colour = FLinearColor(1.f, 0.04f, 0.02f, 1.f);
            // A slow pulse between 0.6 and 1.8, roughly four seconds long.
            Brightness = 1.2f + 0.6f * FMath::Sin(1.6f * ElapsedSeconds);
            break;
        case ERestorationStage::Repairing: Brightness = UtilityStationFraction(1.2f * ElapsedSeconds) < 0.5f ? 5.f : 0.6f; break;
        case ERestorationStage::AwaitingPrerequisite: break;
        case ERestorationStage::Online: Colour = FLinearColor(0.1f, 1.f, 0.25f, 1.f); break;
        default: break;
        }
        StatusMaterial->SetVectorParameterValue(FName(TEXT("Color")), Colour);
        StatusMaterial->SetScalarParameterValue(FName(TEXT("Brightness")), Brightness);
    }
}

void AUtilityStation::RefreshVisuals()
{
    Super::RefreshVisuals();
    // Without a label there is nothing left to do, as the rest only sets its text and colour.
    if (!NameLabel) return;
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    const FRegionRestorationProject* Project = Settings->FindProject(ProjectId);
    if (!Project)
    {
        NameLabel->SetText(FText::FromString(TEXT("UTILITY STATION\nset Project Id")));
        return;
    }
    UGameInstance* GameInstance = GetGameInstance();
    const URegionSubsystem* Regions = GameInstance ? GameInstance->GetSubsystem<URegionSubsystem>() : nullptr;
    FString Status;
    FColor Colour(255, 190, 90, 255);
    switch (Stage)
    {
    case ERestorationStage::Offline:
    {
        TArray<FString> Missing;
        // Lists only the supplies still outstanding; without a subsystem, all of them.
        for (const FRegionRestorationResource& Resource : Project->RequiredResources)
            if (!Regions || !Regions->IsRestorationResourceDelivered(Resource.ResourceId)) Missing.Add(Resource.DisplayName.ToString());
        Status = FString::Printf(TEXT("OFFLINE - needs: %s"), *FString::Join(Missing, TEXT(", ")));
        Colour = FColor(255, 120, 90, 255);
        break;
    }
    case ERestorationStage::Repairing:
        // Progress is a fraction, so 0.374 reads as 37%.
        Status = FString::Printf(TEXT("REPAIRS UNDER WAY - %d%%"),
                                 Regions ? FMath::RoundToInt(100.f * Regions->GetProjectRepairProgress(ProjectId)) : 0);
        break;
    case ERestorationStage::AwaitingPrerequisite:
    {
        // The fallback wording covers a prerequisite id that matches no project.
        const FRegionRestorationProject* Prerequisite = Settings->FindProject(Project->PrerequisiteProject);
        Status = FString::Printf(TEXT("REPAIRED - waiting for the %s"),
                                 Prerequisite ? *Prerequisite->DisplayName.ToString() : TEXT("other utility"));
        break;
    }
    case ERestorationStage::Online:
        Status = TEXT("ONLINE");
        Colour = FColor(120, 255, 140, 255);
        break;
    default: break;
    }
    NameLabel->SetText(FText::FromString(FString::Printf(TEXT("%s\n%s"), *Project->DisplayName.ToString().ToUpper(), *Status)));
    NameLabel->SetTextRenderColor(Colour);
}
