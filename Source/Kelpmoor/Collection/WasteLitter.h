#pragma once
// One loose piece of litter or a bag, spilled by an overflowing or knocked bin or placed in the level. It
// looks like a random item or bag of its waste type and feeds the dirtiness of its location.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Kelpmoor/Collection/CollectibleItem.h"

class AWasteBin;
class UStaticMeshComponent;

class AWasteLitter : public ACollectibleItem
{
    KP_CLASS(AWasteLitter, ACollectibleItem)

public:
    AWasteLitter();

    // The anchor of the location that owns the piece.
    TWeakObjectPtr<AWasteBin> OwnerLocation;
    bool bSpilledFromLocation = false;
    float DirtinessMultiplier = 1.f;
    FVector LitterMeshScale = FVector(0.3, 0.3, 0.2);
    bool bUseWasteItemMesh = true;
    FVector2D ItemSizeRangeCm = FVector2D(30.0, 50.0);
    FVector2D BagSizeRangeCm = FVector2D(60.0, 85.0);
    UStaticMeshComponent* ItemMesh = nullptr;
    // Game hours when the piece appeared.
    double SpawnHours = 0.0;

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void Collect() override;

    // Shows a random item or bag of the waste type with a collision box sized to it; false keeps the cube.
    bool ApplyWasteItemMesh();
    // A piece let go upright, at rest, over flat fixed ground with nothing that moves beside it lands straight
    // below: it is put there asleep at once instead of falling the last centimetres. False, and the piece
    // left to fall, when the drop is anything less simple.
    bool SettleOnGround();
};
