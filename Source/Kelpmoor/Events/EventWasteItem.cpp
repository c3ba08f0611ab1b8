/*
 * Sets the defaults of an event's litter item, lets vehicles pass through it, and reports its
 * collection to the random event subsystem before the base class collects it.
 */
#include "Kelpmoor/Events/EventWasteItem.h"

#include "Engine/Framework/World.h"
#include "Engine/Physics/PrimitiveComponent.h"
#include "Kelpmoor/Events/RandomEventSubsystem.h"

KP_BEGIN_CLASS(AEventWasteItem)
KP_PROPERTY(ItemName, Plain)
KP_PROPERTY(Color, Plain)
KP_PROPERTY(EventId, Plain)
KP_PROPERTY(bRemovedByEvent, Plain)
KP_END_CLASS()

AEventWasteItem::AEventWasteItem()
{
    SetPlaceholderMesh(FVector(0.4, 0.4, 0.45));
    WeightKg = 8.f;
    SellValue = 3.f;
    ExpReward = 3.f;
    GroundRestOffset = 22.5f;
    WasteType = EWasteType::MixedWaste;
}

void AEventWasteItem::BeginPlay()
{
    Super::BeginPlay();
    TArray<UPrimitiveComponent*> Primitives;
    GetComponents(Primitives);
    for (UPrimitiveComponent* Primitive : Primitives)
        Primitive->SetCollisionResponseToChannel(ECC_Vehicle, ECR_Ignore);
    // Color is applied here, so the spawner has to set it before play begins.
    TintMesh(Color);
}

void AEventWasteItem::Collect()
{
    // Items the event clears away itself must not count as collected by the player.
    if (!bRemovedByEvent)
        if (URandomEventSubsystem* Events = URandomEventSubsystem::Get(this))
            Events->NotifyEventItemCollected(this);
    Super::Collect();
}
