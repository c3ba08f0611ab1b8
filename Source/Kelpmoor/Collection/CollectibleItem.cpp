/*
 * Implements what collectible things share: a physics mesh as root, mass and tint applied when
 * play begins, and default answers for the collectors. Here collecting destroys the actor and a
 * partial collection counts as a whole one, so a subclass that should survive must override both
 * paths. The protected mesh helpers give subclasses their shape.
 */
#include "Kelpmoor/Collection/CollectibleItem.h"

#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/CollisionProfile.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"

KP_BEGIN_CLASS(ACollectibleItem)
KP_PROPERTY(WasteType, Editable)
KP_PROPERTY(BreakdownItemId, Editable)
KP_PROPERTY(SellValue, Editable)
KP_PROPERTY(ExpReward, Editable)
KP_PROPERTY(ContaminationRisk, Editable)
KP_PROPERTY(WeightKg, Editable)
KP_PROPERTY(CollectSeconds, Editable)
KP_PROPERTY(GroundRestOffset, Editable)
KP_PROPERTY(bIsBin, Editable)
KP_PROPERTY(PickupSound, Editable)
KP_END_CLASS()

namespace {
UStaticMesh* CollectibleItemBasicShape(const TCHAR* Path)
{
    return Cast<UStaticMesh>(StaticLoadObject(UStaticMesh::StaticClass(), nullptr, Path));
}
} // namespace

ACollectibleItem::ACollectibleItem()
{
    Mesh = CreateDefaultSubobject<UStaticMeshComponent>(FName("Mesh"));
    SetRootComponent(Mesh);
    Mesh->SetCollisionProfileName(UCollisionProfile::PhysicsActor_ProfileName);
    Mesh->SetSimulatePhysics(true);
}

void ACollectibleItem::BeginPlay()
{
    Super::BeginPlay();
    if (Mesh)
    {
        // The mass is set here and not in the constructor, so that a weight set by a subclass or
        // edited on an instance counts.
        Mesh->SetMassOverrideInKg(NAME_None, WeightKg, true);
        // A bin that no one dressed wears its waste type's colour (a black bin, a blue recycling bin).
        if (bIsBin && !Mesh->GetMaterial(0))
        {
            TintMesh(GetColorForWasteType(WasteType));
        }
    }
}

void ACollectibleItem::Collect()
{
    Destroy();
}

// OutType is left untouched when the item is no bin; a bin counts as Household unless a subclass
// overrides this.
bool ACollectibleItem::GetBinMeshType(EBinMeshType& OutType) const
{
    if (!bIsBin)
    {
        return false;
    }
    OutType = EBinMeshType::Household;
    return true;
}

// An explicit id wins; otherwise the class name supplies one. BP_Scrap_Fridge_C loses its suffix
// and prefix and gives Fridge, while a class without the prefix gives NAME_None.
FName ACollectibleItem::GetBreakdownItemId() const
{
    if (!BreakdownItemId.IsNone())
    {
        return BreakdownItemId;
    }
    FString ClassName = GetClass() ? GetClass()->GetName() : FString();
    // Blueprint classes carry the suffix _C on their generated class name.
    if (ClassName.EndsWith(TEXT("_C"), ESearchCase::IgnoreCase))
    {
        ClassName.LeftChopInline(2);
    }
    static const FString ScrapPrefix(TEXT("BP_Scrap_"));
    if (ClassName.StartsWith(ScrapPrefix, ESearchCase::IgnoreCase))
    {
        return FName(*ClassName.RightChop(ScrapPrefix.Len()));
    }
    return NAME_None;
}

void ACollectibleItem::ApplyPartialCollection(float Fraction)
{
    Collect();
}

void ACollectibleItem::TintMesh(const FLinearColor& Color)
{
    // There is nothing to colour until a static mesh is assigned, so a tint requested earlier is
    // dropped.
    if (Mesh && Mesh->GetStaticMesh())
    {
        ApplyColorMaterial(Mesh, Color);
    }
}

void ACollectibleItem::SetPlaceholderMesh(const FVector& Scale)
{
    // The static local loads the cube once, on the first call, and later calls share the result.
    // If the load failed, the scale is still applied.
    static UStaticMesh* Cube = CollectibleItemBasicShape(TEXT("/Engine/BasicShapes/Cube.Cube"));
    if (Cube)
    {
        Mesh->SetStaticMesh(Cube);
    }
    Mesh->SetRelativeScale3D(Scale);
}

void ACollectibleItem::SetPlaceholderCylinder(const FVector& Scale)
{
    static UStaticMesh* Cylinder = CollectibleItemBasicShape(TEXT("/Engine/BasicShapes/Cylinder.Cylinder"));
    if (Cylinder)
    {
        Mesh->SetStaticMesh(Cylinder);
    }
    Mesh->SetRelativeScale3D(Scale);
}

void ACollectibleItem::SetBinMesh(const TCHAR* Name, const FVector& Scale)
{
    // An object path repeats the asset name after the dot, so SM_Bin_Wheelie ends in
    // SM_Bin_Wheelie.SM_Bin_Wheelie.
    const FString Path = FString::Printf(TEXT("/Game/Meshes/WheelieBins/%s.%s"), Name, Name);
    if (UStaticMesh* Look = CollectibleItemBasicShape(*Path))
    {
        if (Mesh->GetStaticMesh() != Look) Mesh->SetStaticMesh(Look);
        Mesh->SetRelativeScale3D(Scale);
        return;
    }
    SetPlaceholderCylinder(Scale);
}
