#include "Kelpmoor/Sites/ScrapyardScrapItem.h"

#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Sites/Scrapyard.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_IMPLEMENT_CLASS(AScrapyardScrapItem)

AScrapyardScrapItem::AScrapyardScrapItem()
{
    WasteType = EWasteType::Metal;
    SellValue = 5.f;
    ExpReward = 1.f;
    GroundRestOffset = 0.f;
    if (Mesh)
    {
        Mesh->SetGenerateOverlapEvents(true);
        // Heavy scrap does not skitter about on its pile: it settles, and a settled pile sleeps.
        Mesh->SetLinearDamping(0.6f);
        Mesh->SetAngularDamping(2.f);
        // A pile is one island: a single piece still trembling at a few cm/s would keep all of them
        // awake, so pieces count as at rest from 40 cm/s.
        Mesh->SetSleepThresholdMultiplier(8.f);
    }
}

void AScrapyardScrapItem::OnCollectedBy(AActor* Collector)
{
    if (AScrapyard* Owner = Yard.Get()) Owner->AddDebt(Cast<ASorvoVanPawn>(Collector), WeightKg);
}

void AScrapyardScrapItem::OnCraneRelease(AActor* Vehicle)
{
    if (AScrapyard* Owner = Yard.Get())
        Owner->HandleCraneRelease(this);
    else
        bInStock = false;
}
