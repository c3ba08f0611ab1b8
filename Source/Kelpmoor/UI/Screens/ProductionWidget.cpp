#include "Kelpmoor/UI/Screens/ProductionWidget.h"

#include <cmath>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Production/ProductBuyer.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Sites/ProductShipmentBay.h"

#define LOCTEXT_NAMESPACE "Production"

KP_IMPLEMENT_CLASS(UProductionWidget)

namespace {
UProductionSubsystem* ProductionScreenSubsystem(const UObject* Context)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Context);
    return Instance ? Instance->GetSubsystem<UProductionSubsystem>() : nullptr;
}
} // namespace

FText UProductionWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "Production");
}

void UProductionWidget::NativeOnActivated()
{
    if (UProductionSubsystem* Production = ProductionScreenSubsystem(this); Production && !bBound)
    {
        Production->OnProductionChanged.AddUObject(this, &UProductionWidget::HandleProductionChanged);
        bBound = true;
    }
    Super::NativeOnActivated();
}

void UProductionWidget::NativeOnDeactivated()
{
    if (UProductionSubsystem* Production = ProductionScreenSubsystem(this))
        Production->OnProductionChanged.RemoveAll(this);
    bBound = false;
    Super::NativeOnDeactivated();
}

void UProductionWidget::HandleProductionChanged()
{
    if (IsActivated())
        Refresh();
}

void UProductionWidget::BuildRows()
{
    if (!LastMessage.IsEmpty())
        AddLine(FText::FromString(LastMessage), HeadingColor);
    if (!ProductionScreenSubsystem(this))
    {
        AddLine(LOCTEXT("NoProduction", "The production chain is not running."), MutedColor);
        return;
    }
    AddSiteRows();
    AddRecipeRows();
    AddStockRows();
    AddOrderRows();
    AddShippingRows();
    AddBayRows();
}

void UProductionWidget::AddSiteRows()
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    AddHeading(LOCTEXT("Sites", "Sites"));
    for (const FProductionSiteDef& Site : Settings->Sites)
    {
        const FName SiteId = Site.SiteId;
        FString Where = Site.LocationText.ToString();
        AddPair(Site.DisplayName, FText::FromString(Where), HeadingColor);
        FString Why;
        if (!Production->IsSiteOwned(SiteId))
        {
            if (Production->CanPurchaseSite(SiteId, Why))
                AddButtonRow(*FString::Printf(TEXT("Buy_%s"), *SiteId.ToString()),
                             FText::FromString(FString::Printf(TEXT("Buy it for %s"), *FormatMoney(Site.PurchaseCost, 0))),
                             [this, SiteId] { BuySite(SiteId); });
            else
                AddPair(FText::FromString(FString::Printf(TEXT("  For sale, %s"), *FormatMoney(Site.PurchaseCost, 0))),
                        FText::FromString(Why), MutedColor);
            continue;
        }
        AddPair(LOCTEXT("Owned", "  Owned"),
                FText::FromString(FString::Printf(TEXT("tier %d, %d/%d lines at work"), Production->GetSiteUpgradeTier(SiteId),
                                                  Production->GetActiveJobCount(SiteId), Production->GetSiteLineCount(SiteId))),
                GoodColor);
        if (const FProductionSiteUpgrade* Next = Production->GetNextUpgrade(SiteId))
        {
            if (Production->CanUpgradeSite(SiteId, Why))
                AddButtonRow(*FString::Printf(TEXT("Upgrade_%s"), *SiteId.ToString()),
                             FText::FromString(FString::Printf(TEXT("Upgrade: %s, %s"), *Next->DisplayName.ToString(),
                                                               *FormatMoney(Next->Cost, 0))),
                             [this, SiteId] { UpgradeSite(SiteId); });
            else
                AddPair(FText::FromString(FString::Printf(TEXT("  Next: %s"), *Next->DisplayName.ToString())), FText::FromString(Why),
                        MutedColor);
        }
    }
}

void UProductionWidget::AddRecipeRows()
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    bool bAny = false;
    for (const FProductionRecipe& Recipe : Settings->Recipes)
    {
        if (!Production->IsSiteOwned(Recipe.SiteId) || Recipe.RequiredSiteTier > Production->GetSiteUpgradeTier(Recipe.SiteId))
            continue;
        if (!bAny)
            AddHeading(LOCTEXT("Recipes", "Recipes"));
        bAny = true;
        const FName RecipeId = Recipe.RecipeId;
        AddPair(Recipe.DisplayName,
                FText::FromString(FString::Printf(TEXT("%s -> %s, %.0f s"), *Settings->FormatAmounts(Recipe.Inputs),
                                                  *Settings->FormatAmounts(Recipe.Outputs), Recipe.Seconds)));
        FString Why;
        if (Production->CanStartRecipe(RecipeId, Why))
            AddButtonRow(*FString::Printf(TEXT("Start_%s"), *RecipeId.ToString()), LOCTEXT("Start", "Start it"),
                         [this, RecipeId] { StartRecipe(RecipeId); });
        else
            AddLine(FText::FromString(FString::Printf(TEXT("  %s"), *Why)), MutedColor);
        const bool bRepeat = Production->IsRecipeRepeating(RecipeId);
        AddButtonRow(*FString::Printf(TEXT("Repeat_%s"), *RecipeId.ToString()),
                     bRepeat ? LOCTEXT("RepeatOn", "Repeat: on") : LOCTEXT("RepeatOff", "Repeat: off"),
                     [this, RecipeId] { ToggleRecipeRepeat(RecipeId); });
    }
}

void UProductionWidget::AddStockRows()
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    AddHeading(LOCTEXT("Stock", "Stock"));
    if (Production->Data.Inventory.IsEmpty())
    {
        AddLine(LOCTEXT("NoStock", "Nothing in stock. Owned sites sort the waste you deliver to their facilities."), MutedColor);
        return;
    }
    TArray<FName> Ids;
    for (const auto& Entry : Production->Data.Inventory)
        Ids.Add(Entry.Key);
    Ids.Sort([](const FName& A, const FName& B) { return A.LexicalLess(B); });
    for (const FName& ResourceId : Ids)
    {
        const float Amount = Production->GetStock(ResourceId);
        const float Value = UProductionSubsystem::GetDirectSaleValue(this, ResourceId, Amount);
        AddPair(FText::FromString(Settings->FormatAmount(ResourceId, Amount)),
                FText::FromString(FString::Printf(TEXT("sells for %s"), *FormatMoney(Value, 0))));
        if (Value > 0.f)
            AddButtonRow(*FString::Printf(TEXT("Sell_%s"), *ResourceId.ToString()), LOCTEXT("Sell", "Sell it all"),
                         [this, ResourceId] { SellStock(ResourceId); });
    }
}

bool UProductionWidget::BuySite(FName SiteId)
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    FString Text;
    const bool bDone = Production && Production->PurchaseSite(SiteId, Text);
    LastMessage = Text;
    Refresh();
    return bDone;
}

bool UProductionWidget::UpgradeSite(FName SiteId)
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    FString Text;
    const bool bDone = Production && Production->UpgradeSite(SiteId, Text);
    LastMessage = Text;
    Refresh();
    return bDone;
}

bool UProductionWidget::StartRecipe(FName RecipeId)
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    FString Text;
    const bool bDone = Production && Production->StartRecipe(RecipeId, Text);
    LastMessage = Text;
    Refresh();
    return bDone;
}

void UProductionWidget::ToggleRecipeRepeat(FName RecipeId)
{
    if (UProductionSubsystem* Production = ProductionScreenSubsystem(this))
        Production->SetRecipeRepeat(RecipeId, !Production->IsRecipeRepeating(RecipeId));
    Refresh();
}

bool UProductionWidget::SellStock(FName ResourceId)
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    FString Text;
    const bool bDone = Production && Production->SellStock(ResourceId, Production->GetStock(ResourceId), Text);
    LastMessage = Text;
    Refresh();
    return bDone;
}

void UProductionWidget::AddOrderRows()
{
    const UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    AddHeading(LOCTEXT("Orders", "Orders"));
    if (Production->Data.Orders.IsEmpty())
    {
        AddLine(LOCTEXT("NoOrders", "No open orders. Customers post new ones every morning for what your sites make."),
                MutedColor);
        return;
    }
    for (const FProductionOrder& Order : Production->Data.Orders)
    {
        const FProductionBuyerTypeDef* Buyer = Settings->FindBuyerType(Order.BuyerId);
        AddPair(FText::FromString(FString::Printf(TEXT("%s: %s"), *Order.CustomerName,
                                                  *Settings->FormatAmount(Order.ResourceId, Order.Amount))),
                FText::FromString(FString::Printf(TEXT("%s delivered, by the end of day %d"),
                                                  *Settings->FormatAmount(Order.ResourceId, Order.Delivered), Order.LastDay)));
        AddLine(FText::FromString(FString::Printf(TEXT("+%d%% on the sale and %s when complete. Haul it to %s."),
                                                  static_cast<int32>(std::floor((Order.PriceMultiplier - 1.f) * 100.f + 0.5f)),
                                                  *FormatMoney(Order.BonusMoney, 0),
                                                  Buyer ? *Buyer->DisplayName.ToString().ToLower() : TEXT("a buyer"))),
                MutedColor);
    }
}

void UProductionWidget::AddShippingRows()
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    AddHeading(LOCTEXT("Shipping", "Shipping"));
    bool bAny = false;
    for (const FProductionResourceDef& Res : Settings->Resources)
    {
        if (Res.BuyerId.IsNone() || Production->GetStock(Res.Id) <= 0.001f)
            continue;
        bAny = true;
        FString Why;
        const bool bCan = Production->CanShip(Res.Id, Why);
        const float Amount = Production->GetMaxShipmentAmount(Res.Id);
        AddPair(FText::FromString(Settings->FormatAmount(Res.Id, Production->GetStock(Res.Id))),
                bCan ? FText::FromString(FString::Printf(TEXT("one load: %s, about %s"), *Settings->FormatAmount(Res.Id, Amount),
                                                         *FormatMoney(UProductionSubsystem::GetHauledSaleValue(this, Res.Id, Amount), 0)))
                     : FText::FromString(Why),
                bCan ? GoodColor : MutedColor);
        if (!bCan)
            continue;
        const FName ResourceId = Res.Id;
        AddButtonRow(*FString::Printf(TEXT("Ship_%s"), *Res.Id.ToString()), LOCTEXT("Load", "Load at a dispatch bay"),
                     [this, ResourceId] { LoadShipment(ResourceId); });
    }
    if (!bAny)
        AddLine(LOCTEXT("NothingToShip", "Nothing in stock to ship. Finished goods appear here."), MutedColor);
}

void UProductionWidget::AddBayRows()
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    const UProductionSettings* Settings = GetDefault<UProductionSettings>();
    AddHeading(LOCTEXT("Bays", "Dispatch bays"));
    const TArray<AProductShipmentBay*> Bays = Production->GetRegisteredBays();
    if (Bays.IsEmpty() && Production->Data.Shipments.IsEmpty())
        AddLine(LOCTEXT("NoBays", "No dispatch bay in this region."), MutedColor);
    for (const AProductShipmentBay* Bay : Bays)
    {
        if (!Production->FindShipment(Bay->BayId))
            AddPair(Bay->BayName, LOCTEXT("Empty", "Empty"), MutedColor);
    }
    for (const FProductionShipment& Shipment : Production->Data.Shipments)
    {
        const AProductShipmentBay* Bay = Production->FindRegisteredBay(Shipment.BayId);
        const FText Name = Bay ? Bay->BayName : FText::FromName(Shipment.BayId);
        const FString Load = Settings->FormatAmount(Shipment.ResourceId, Shipment.Amount);
        if (const FProductionCourierRun* Run = Production->FindCourierRun(Shipment.BayId))
        {
            AddPair(Name, FText::FromString(FString::Printf(TEXT("%s: %s taking it to %s, %d min left"), *Load,
                                                            *Run->DriverName, *Run->Buyer.Name,
                                                            static_cast<int32>(std::ceil(FMath::Max(Run->SecondsLeft, 0.f) / 60.f)))),
                    GoodColor);
            continue;
        }
        const AProductBuyer* Buyer = Production->FindBuyerFor(Shipment.ResourceId);
        AddPair(Name, FText::FromString(FString::Printf(TEXT("%s: haul to %s"), *Load,
                                                        Buyer ? *Buyer->GetDestinationName().ToString() : TEXT("a buyer"))));
        FString Why;
        if (!Production->CanSendCourier(Shipment.BayId, Why))
        {
            AddLine(FText::FromString(Why), MutedColor);
            continue;
        }
        AddLine(FText::FromString(Why), MutedColor);
        const FName BayId = Shipment.BayId;
        AddButtonRow(*FString::Printf(TEXT("Courier_%s"), *BayId.ToString()), LOCTEXT("Courier", "Send a helper"),
                     [this, BayId] { SendCourier(BayId); });
    }
}

bool UProductionWidget::LoadShipment(FName ResourceId)
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    if (!Production)
        return false;
    const bool bDone = Production->ShipGoods(ResourceId, Production->GetMaxShipmentAmount(ResourceId), LastMessage);
    Refresh();
    return bDone;
}

bool UProductionWidget::SendCourier(FName BayId)
{
    UProductionSubsystem* Production = ProductionScreenSubsystem(this);
    if (!Production)
        return false;
    const bool bDone = Production->SendCourier(BayId, LastMessage);
    Refresh();
    return bDone;
}

#undef LOCTEXT_NAMESPACE
