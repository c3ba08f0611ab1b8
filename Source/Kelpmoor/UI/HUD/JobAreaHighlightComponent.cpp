/*
 * Marks a job area with a box made of stretched cube meshes: one for the fill and twelve thin bars
 * for the frame. SetBoxExtent destroys the old parts and builds new ones, while SetShown only
 * switches their visibility and remembers the choice for later rebuilds. BeginPlay builds the
 * default box unless one exists, and OnUnregister removes the parts.
 */
#include "Kelpmoor/UI/HUD/JobAreaHighlightComponent.h"

#include "Engine/Framework/Actor.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"

KP_BEGIN_CLASS(UJobAreaHighlightComponent)
KP_PROPERTY(DefaultHalfExtent, Editable)
KP_PROPERTY(Color, Editable)
KP_PROPERTY(Glow, Editable)
KP_PROPERTY(FillOpacity, Editable)
KP_PROPERTY(EdgeOpacity, Editable)
KP_PROPERTY(MaxDrawHeightCm, Editable)
KP_PROPERTY(bShownAtStart, Editable)
KP_REFERENCE_ARRAY(Parts, Plain)
KP_REFERENCE(FillMaterial, Plain)
KP_REFERENCE(EdgeMaterial, Plain)
KP_END_CLASS()

UJobAreaHighlightComponent::UJobAreaHighlightComponent()
{
    SetMobility(EComponentMobility::Movable);
}

void UJobAreaHighlightComponent::BeginPlay()
{
    Super::BeginPlay();
    if (!bBuilt) SetBoxExtent(DefaultHalfExtent);
    // A SetShown(false) from before play is respected, but an earlier true cannot override
    // bShownAtStart being false.
    SetShown(bShownAtStart && bShown);
}

void UJobAreaHighlightComponent::OnUnregister()
{
    // The parts belong to the owning actor if there is one, so they would stay behind without
    // this.
    RemoveParts();
    Super::OnUnregister();
}

void UJobAreaHighlightComponent::RemoveParts()
{
    for (UStaticMeshComponent* Part : Parts)
        if (IsValid(Part)) Part->DestroyComponent();
    Parts.Reset();
    bBuilt = false;
}

void UJobAreaHighlightComponent::SetBoxExtent(const FVector& HalfExtent)
{
    RemoveParts();
    const double X = HalfExtent.X;
    const double Y = HalfExtent.Y;
    const double Z = HalfExtent.Z;
    // The old box is already gone here, so an extent without width or depth leaves nothing drawn
    // and bBuilt false.
    if (!GetWorld() || X <= 0.0 || Y <= 0.0) return;

    // Colour, glow and opacities are read only when the materials are made; later rebuilds reuse
    // them.
    if (!FillMaterial)
    {
        UMaterialInterface* Highlight = LoadObject<UMaterialInterface>(
            nullptr, TEXT("/Game/UI/Wayfinding/M_DeliveryHighlight.M_DeliveryHighlight"), nullptr, LOAD_Quiet | LOAD_NoWarn);
        UMaterialInterface* Frame =
            Highlight ? Highlight : LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial"));
        FillMaterial = UMaterialInstanceDynamic::Create(Highlight, this);
        EdgeMaterial = UMaterialInstanceDynamic::Create(Frame, this);
        for (UMaterialInstanceDynamic* Material : {FillMaterial, EdgeMaterial})
        {
            if (!Material) continue;
            const bool bFill = Material == FillMaterial;
            Material->SetVectorParameterValue(FName("Color"), Color);
            Material->SetScalarParameterValue(FName("Glow"), bFill ? Glow * 0.4f : Glow);
            Material->SetScalarParameterValue(FName("Opacity"), bFill ? FillOpacity : EdgeOpacity);
        }
        // Without the highlight material the frame alone is drawn, and the materials are made again next time.
        if (!Highlight) FillMaterial = nullptr;
    }

    // Caps the drawn height while the floor stays at -Z. With Z = 500 and a limit of 300, H is 300
    // and the box is centred at -350, reaching from -500 to -200.
    const double H = FMath::Min(double(MaxDrawHeightCm), 2.0 * Z);
    UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
    UObject* PartOwner = GetOwner() ? static_cast<UObject*>(GetOwner()) : static_cast<UObject*>(this);
    // The cube mesh is 100 units wide, so each scale is the wanted size divided by 100. The parts
    // neither collide, overlap, affect navigation nor cast shadows, so the box is purely visual.
    auto AddPart = [&](const FVector& Location, const FVector& Scale, UMaterialInstanceDynamic* Material) {
        UStaticMeshComponent* Part = NewObject<UStaticMeshComponent>(PartOwner);
        if (AActor* Owner = GetOwner()) Owner->AddOwnedComponent(Part);
        Part->SetupAttachment(this);
        Part->SetMobility(EComponentMobility::Movable);
        Part->SetStaticMesh(Cube);
        Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Part->SetGenerateOverlapEvents(false);
        Part->SetCanEverAffectNavigation(false);
        Part->CastShadow = false;
        Part->SetRelativeLocation(Location);
        Part->SetRelativeScale3D(Scale);
        Part->SetMaterial(0, Material);
        Part->RegisterComponent();
        Parts.Add(Part);
    };
    if (FillMaterial) AddPart(FVector(0.0, 0.0, H * 0.5 - Z), FVector(2.0 * X / 100.0, 2.0 * Y / 100.0, H / 100.0), FillMaterial);
    // The bars are 16 units thick and 16 longer than the side, reaching 8 past each end to close
    // the corners: X = 200 gives a length of 416.
    for (const double Side : {-Y, Y})
        for (const double Level : {-Z, H - Z})
            AddPart(FVector(0.0, Side, Level), FVector((2.0 * X + 16.0) / 100.0, 0.16, 0.16), EdgeMaterial);
    for (const double Side : {-X, X})
        for (const double Level : {-Z, H - Z})
            AddPart(FVector(Side, 0.0, Level), FVector(0.16, (2.0 * Y + 16.0) / 100.0, 0.16), EdgeMaterial);
    for (const double CornerX : {-X, X})
        for (const double CornerY : {-Y, Y})
            AddPart(FVector(CornerX, CornerY, H * 0.5 - Z), FVector(0.16, 0.16, H / 100.0), EdgeMaterial);
    bBuilt = true;
    // New parts do not know the remembered state, so a hidden box would reappear after a rebuild
    // without this.
    SetShown(bShown);
}

void UJobAreaHighlightComponent::SetShown(bool bShow)
{
    bShown = bShow;
    for (UStaticMeshComponent* Part : Parts)
    {
        if (!IsValid(Part)) continue;
        Part->SetVisibility(bShow);
        Part->SetHiddenInGame(!bShow);
    }
}
