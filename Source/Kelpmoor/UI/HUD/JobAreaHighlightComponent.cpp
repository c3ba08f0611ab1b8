#include "Kelpmoor/UI/HUD/JobAreaHighlightComponent.h"

#include "Engine/Framework/Actor.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"

KP_BEGIN_CLASS(UJobAreaHighlightComponent)
KP_PROPERTY(MaxDrawHeightCm, Editable)
KP_PROPERTY(bShownAtStart, Editable)
KP_PROPERTY(FillColour, Editable)
KP_PROPERTY(EdgeColour, Editable)
KP_PROPERTY(EdgeThicknessCm, Editable)
KP_REFERENCE_ARRAY(Parts, Plain)
KP_END_CLASS()

void UJobAreaHighlightComponent::BeginPlay()
{
    Super::BeginPlay();
    if (!bShownSet) SetShown(bShownAtStart);
}

void UJobAreaHighlightComponent::DropParts()
{
    for (UStaticMeshComponent* Part : Parts)
        if (IsValid(Part)) Part->DestroyComponent();
    Parts.Reset();
}

void UJobAreaHighlightComponent::SetBoxExtent(const FVector& HalfExtent)
{
    BoxHalfExtent = HalfExtent;
    DropParts();
    // A hidden box builds its parts when it is first shown.
    if (bShown) BuildParts();
}

void UJobAreaHighlightComponent::BuildParts()
{
    const FVector HalfExtent = BoxHalfExtent;
    AActor* Owner = GetOwner();
    if (!Owner || HalfExtent.X <= 0.0 || HalfExtent.Y <= 0.0) return;
    UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
    if (!Cube) return;
    const double Height = FMath::Max(double(MaxDrawHeightCm), 1.0);
    const double Edge = FMath::Max(double(EdgeThicknessCm), 1.0);
    // The engine's cube is 100 cm a side, centred on its origin.
    auto AddPart = [&](const FVector& Centre, const FVector& Size, const FLinearColor& Colour) {
        UStaticMeshComponent* Part = NewObject<UStaticMeshComponent>(Owner);
        Owner->AddOwnedComponent(Part);
        Part->SetStaticMesh(Cube);
        Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Part->SetGenerateOverlapEvents(false);
        Part->CastShadow = false;
        Part->SetupAttachment(this);
        Part->SetRelativeLocation(Centre);
        Part->SetRelativeScale3D(Size / 100.0);
        Part->RegisterComponent();
        ApplyColorMaterial(Part, Colour);
        Part->SetVisibility(bShown);
        Part->SetHiddenInGame(!bShown);
        Parts.Add(Part);
    };
    const double Floor = -HalfExtent.Z;
    AddPart(FVector(0.0, 0.0, Floor + Height * 0.5), FVector(HalfExtent.X * 2.0, HalfExtent.Y * 2.0, Height), FillColour);
    AddPart(FVector(HalfExtent.X, 0.0, Floor + Edge * 0.5), FVector(Edge, HalfExtent.Y * 2.0, Edge), EdgeColour);
    AddPart(FVector(-HalfExtent.X, 0.0, Floor + Edge * 0.5), FVector(Edge, HalfExtent.Y * 2.0, Edge), EdgeColour);
    AddPart(FVector(0.0, HalfExtent.Y, Floor + Edge * 0.5), FVector(HalfExtent.X * 2.0, Edge, Edge), EdgeColour);
    AddPart(FVector(0.0, -HalfExtent.Y, Floor + Edge * 0.5), FVector(HalfExtent.X * 2.0, Edge, Edge), EdgeColour);
}

void UJobAreaHighlightComponent::SetShown(bool bShow)
{
    bShown = bShow;
    bShownSet = true;
    if (bShow && Parts.Num() == 0) BuildParts();
    for (UStaticMeshComponent* Part : Parts)
    {
        if (!IsValid(Part)) continue;
        Part->SetVisibility(bShow);
        Part->SetHiddenInGame(!bShow);
    }
}
