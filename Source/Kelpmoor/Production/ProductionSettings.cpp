/*
 * Fills its arrays from the production tables when constructed and answers lookups, weights,
 * values and display texts over them by linear search. Lookups return a pointer into an array, or
 * null, and each user decides what an unknown id means: weights count it as 1 kg per unit, values
 * leave it out and texts show the id. ValidateData holds the tables against each other and against
 * the neighbours that GetGameNeighbours collects, and returns its findings as text without
 * changing any data. CleanSavedState applies the same lookups to a loaded save.
 */
#include "Kelpmoor/Production/ProductionSettings.h"

#include <cmath>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/SettingsTable.h"
#include "Engine/Input/Keys.h"
#include "Kelpmoor/Collection/ScrapItemSettings.h"
#include "Kelpmoor/Economy/WasteEconomySettings.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Sites/WasteFacilitySettings.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"

KP_BEGIN_CLASS(UProductionSettings)
KP_PROPERTY(Resources, Editable)
KP_PROPERTY(SortingYields, Editable)
KP_PROPERTY(ItemBreakdowns, Editable)
KP_PROPERTY(Sites, Editable)
KP_PROPERTY(Recipes, Editable)
KP_PROPERTY(BuyerTypes, Editable)
KP_PROPERTY(RebuildProjects, Editable)
KP_PROPERTY(CourierSpeedCmS, Editable)
KP_PROPERTY(CourierRouteFactor, Editable)
KP_PROPERTY(CourierHandlingSeconds, Editable)
KP_PROPERTY(CourierCallOutFee, Editable)
KP_PROPERTY(MaxOpenOrders, Editable)
KP_PROPERTY(NewOrdersPerDay, Editable)
KP_PROPERTY(OrderValueAtStart, Editable)
KP_PROPERTY(OrderValueAtTop, Editable)
KP_PROPERTY(OrderValueTopLevel, Editable)
KP_PROPERTY(MaxOrderShipments, Editable)
KP_PROPERTY(OrderRunsPerDay, Editable)
KP_PROPERTY(OrderComponentsPerDay, Editable)
KP_PROPERTY(MinOrderPremium, Editable)
KP_PROPERTY(MaxOrderPremium, Editable)
KP_PROPERTY(OrderBonusFraction, Editable)
KP_PROPERTY(MinOrderDays, Editable)
KP_PROPERTY(MaxOrderDays, Editable)
KP_PROPERTY(ResidueFeePerTonne, Editable)
KP_PROPERTY(ElectronicsRecoveryResources, Editable)
KP_PROPERTY(ContaminatedYieldMultiplier, Editable)
KP_PROPERTY(MinSortingSeconds, Editable)
KP_PROPERTY(EXPPerValue, Editable)
KP_PROPERTY(ShipmentMaxWeightKg, Editable)
KP_PROPERTY(SaveIntervalSeconds, Editable)
KP_END_CLASS()

namespace {
// These are the seven tables the constructor reads; keep the two lists in step. The callback
// reaches the tables through the settings' default object.
const FSettingsTable::FRegistrar GProductionTables({TEXT("DT_ProductionResources"), TEXT("DT_SortingYields"),
                                                    TEXT("DT_ItemBreakdowns"), TEXT("DT_ProductionSites"),
                                                    TEXT("DT_ProductionRecipes"), TEXT("DT_ProductionBuyers"),
                                                    TEXT("DT_RebuildProjects")},
                                                   [] { GetDefault<UProductionSettings>(); });

// Culture-aware number with grouping and at most MaxFraction digits (half to even).
FString ProductionAmountNumber(float Value, int32 MaxFraction)
{
    FNumberFormattingOptions Options;
    // A minimum of 0 drops trailing zeros: with MaxFraction 1, 12.0 reads 12 while 12.5 keeps its
    // decimal.
    Options.SetUseGrouping(true).SetMaximumFractionalDigits(MaxFraction).SetMinimumFractionalDigits(0);
    return FText::AsNumber(Value, &Options).ToString();
}

FString ProductionIdText(FName Id)
{
    return Id.ToString();
}
} // namespace

UProductionSettings::UProductionSettings()
{
    // The resources, sorting yields, breakdowns, sites, recipes, buyers and rebuild projects live in
    // Content/Data (one table each); the start-up data check holds them against each other.
    Resources = FSettingsTable::Read<FProductionResourceDef>(TEXT("DT_ProductionResources"), "Id");
    SortingYields = FSettingsTable::Read<FWasteSortingYield>(TEXT("DT_SortingYields"), "WasteType");
    ItemBreakdowns = FSettingsTable::Read<FItemBreakdownDef>(TEXT("DT_ItemBreakdowns"), "ItemId");
    Sites = FSettingsTable::Read<FProductionSiteDef>(TEXT("DT_ProductionSites"), "SiteId");
    Recipes = FSettingsTable::Read<FProductionRecipe>(TEXT("DT_ProductionRecipes"), "RecipeId");
    BuyerTypes = FSettingsTable::Read<FProductionBuyerTypeDef>(TEXT("DT_ProductionBuyers"), "BuyerId");
    RebuildProjects = FSettingsTable::Read<FRebuildProjectDef>(TEXT("DT_RebuildProjects"), "RebuildId");
    // Set in code and not read from a table, so a renamed resource row must be followed here;
    // ValidateData reports a name that no longer exists.
    ElectronicsRecoveryResources = {FName(TEXT("Electronics"))};
    ToggleUnloadModeKey = EKeys::Q;
    ProductionScreenKey = EKeys::F4;
}

// Returns the first row with the id, or null. The pointer leads into the array itself, so it must
// not be kept across a change to Resources; the finders below work the same way on their own
// arrays.
const FProductionResourceDef* UProductionSettings::FindResource(FName ResourceId) const
{
    return Resources.FindByPredicate([ResourceId](const FProductionResourceDef& D) { return D.Id == ResourceId; });
}

const FItemBreakdownDef* UProductionSettings::FindBreakdown(FName ItemId) const
{
    // None is refused even when a row has an empty id, so an item without an id has no breakdown.
    if (ItemId.IsNone())
        return nullptr;
    return ItemBreakdowns.FindByPredicate([ItemId](const FItemBreakdownDef& D) { return D.ItemId == ItemId; });
}

const FProductionBuyerTypeDef* UProductionSettings::FindBuyerType(FName BuyerId) const
{
    return BuyerTypes.FindByPredicate([BuyerId](const FProductionBuyerTypeDef& D) { return D.BuyerId == BuyerId; });
}

const FProductionSiteDef* UProductionSettings::FindSite(FName SiteId) const
{
    return Sites.FindByPredicate([SiteId](const FProductionSiteDef& D) { return D.SiteId == SiteId; });
}

const FProductionRecipe* UProductionSettings::FindRecipe(FName RecipeId) const
{
    return Recipes.FindByPredicate([RecipeId](const FProductionRecipe& D) { return D.RecipeId == RecipeId; });
}

const FRebuildProjectDef* UProductionSettings::FindRebuild(FName RebuildId) const
{
    return RebuildProjects.FindByPredicate([RebuildId](const FRebuildProjectDef& D) { return D.RebuildId == RebuildId; });
}

// A site's own row replaces the general one for that waste type as a whole; their outputs are not
// merged. With no site given, an unknown site or a site without a row for the type, the general
// table decides, and null means that it has none either.
const FWasteSortingYield* UProductionSettings::FindSortingYield(FName SiteId, EWasteType WasteType) const
{
    const auto OfType = [WasteType](const FWasteSortingYield& Y) { return Y.WasteType == WasteType; };
    if (!SiteId.IsNone())
    {
        if (const FProductionSiteDef* Site = FindSite(SiteId))
        {
            if (const FWasteSortingYield* Own = Site->SiteYields.FindByPredicate(OfType))
                return Own;
        }
    }
    return SortingYields.FindByPredicate(OfType);
}

int32 UProductionSettings::CountRebuildProjects(FName RegionId) const
{
    int32 Count = 0;
    for (const FRebuildProjectDef& Def : RebuildProjects)
        Count += Def.RegionId == RegionId ? 1 : 0;
    return Count;
}

FText UProductionSettings::GetResourceName(FName ResourceId) const
{
    const FProductionResourceDef* Def = FindResource(ResourceId);
    return Def ? Def->DisplayName : FText::FromName(ResourceId);
}

// Components and products are counted in pieces and print without a unit. Other kinds, and ids
// with no definition, are read as kilograms.
FString UProductionSettings::FormatAmount(FName ResourceId, float Amount) const
{
    const FProductionResourceDef* Def = FindResource(ResourceId);
    if (Def && (Def->Kind == EProductionResourceKind::Component || Def->Kind == EProductionResourceKind::Product))
    {
        // Pieces show a decimal only below 10 and only when they are more than 0.05 away from a
        // whole number: 2.5 stays 2.5, but 2.97 is 0.03 away from 3 and prints as 3.
        const bool bFraction = Amount < 10.f && std::fabs(Amount - std::floor(Amount + 0.5f)) > 0.05f;
        return FString::Printf("%s %s", *ProductionAmountNumber(Amount, bFraction ? 1 : 0), *Def->DisplayName.ToString());
    }
    const FString Name = Def ? Def->DisplayName.ToString() : ProductionIdText(ResourceId);
    // Tonnes take over at 10,000 kg, with at most one decimal: 9,999 stays in kilograms and 12,340
    // becomes 12.3 t.
    if (Amount >= 10000.f)
        return FString::Printf("%s t %s", *ProductionAmountNumber(Amount * 0.001f, 1), *Name);
    return FString::Printf("%s kg %s", *ProductionAmountNumber(Amount, Amount < 10.f ? 1 : 0), *Name);
}

FString UProductionSettings::FormatAmounts(const TArray<FProductionAmount>& Amounts) const
{
    FString Out;
    for (const FProductionAmount& Entry : Amounts)
    {
        // Skips zero, negative and tiny amounts. Because the comparison is negated, a NaN is
        // skipped as well, which a plain "at most" test would let through.
        if (!(Entry.Amount > 0.0001f))
            continue;
        // The separator depends on the text so far and not on the position in the list, so skipped
        // entries leave no stray commas.
        if (!Out.IsEmpty())
            Out += TEXT(", ");
        Out += FormatAmount(Entry.ResourceId, Entry.Amount);
    }
    return Out;
}

float UProductionSettings::GetAmountsWeightKg(const TArray<FProductionAmount>& Amounts) const
{
    float Kg = 0.f;
    for (const FProductionAmount& Entry : Amounts)
    {
        const FProductionResourceDef* Def = FindResource(Entry.ResourceId);
        // Amounts are in units, so the unit weight turns them into kilograms: 3 pieces of 20 kg
        // and 5 units of an unknown resource make 65 kg.
        Kg += Entry.Amount * (Def ? Def->UnitWeightKg : 1.f);
    }
    return Kg;
}

// Prices the amounts with the game's own base values. If the economy settings are missing, a null
// map is passed on and known resources are priced at their BaseValue.
float UProductionSettings::GetAmountsValue(const TArray<FProductionAmount>& Amounts) const
{
    const UWasteEconomySettings* Economy = GetDefault<UWasteEconomySettings>();
    return GetAmountsValue(Amounts, Economy ? &Economy->BaseValuesPerTon : nullptr);
}

// Takes the prices as a parameter so that the consistency check can price all its report lines
// from the neighbours it was given. A null map is allowed.
float UProductionSettings::GetAmountsValue(const TArray<FProductionAmount>& Amounts,
                                           const TMap<FName, float>* BaseValuesPerTon) const
{
    float Value = 0.f;
    for (const FProductionAmount& Entry : Amounts)
    {
        const FProductionResourceDef* Def = FindResource(Entry.ResourceId);
        // An unknown resource has no value to fall back on, so it adds nothing here although it
        // does count in the weight.
        if (!Def)
            continue;
        // A resource tied to a market commodity uses that price if the map holds it; otherwise its
        // BaseValue applies.
        const float* PerTon = (BaseValuesPerTon && !Def->MarketCommodityId.IsNone())
                                  ? BaseValuesPerTon->Find(Def->MarketCommodityId)
                                  : nullptr;
        // Market prices are per tonne and BaseValue is per unit, hence the factor 0.001 on one
        // side only. With a market price of 200, an amount of 500 kg gives 500 * 0.2 = 100; with a
        // BaseValue of 3, four units give 12.
        Value += Entry.Amount * (PerTon ? *PerTon * 0.001f : Def->BaseValue);
    }
    return Value;
}

// Sites must be cleaned first, because the jobs are then judged by the sites that are left: a job
// goes when its site has lost its definition, and also when the save holds no state for that site.
// Orders depend only on their resource and can be cleaned at any point.
void UProductionSettings::CleanSavedState(FProductionSaveData& Data) const
{
    Data.Sites.RemoveAll([this](const FProductionSiteState& S) { return FindSite(S.SiteId) == nullptr; });
    Data.Jobs.RemoveAll([&Data](const FProductionJob& Job) {
        return !Data.Sites.ContainsByPredicate([&Job](const FProductionSiteState& S) { return S.SiteId == Job.SiteId; });
    });
    Data.Orders.RemoveAll([this](const FProductionOrder& O) { return FindResource(O.ResourceId) == nullptr; });
}

// ---- the consistency report ----

namespace {
// The name serves in messages and, after "Waste.", as a key into the price map in the sorting
// report. Renaming an enum value therefore also changes which price is looked up.
FString ProductionWasteTypeName(EWasteType Type)
{
    return StaticEnum<EWasteType>()->GetNameStringByValue(static_cast<int64>(Type));
}

} // namespace

// Gathers what the check needs from the other settings classes, which keeps ValidateData free of
// them. Only the scrap item list is copied; the price map and the tests refer to the settings
// objects, so the result must not outlive those.
FProductionDataNeighbours UProductionSettings::GetGameNeighbours()
{
    FProductionDataNeighbours N;
    const UWasteEconomySettings* Economy = GetDefault<UWasteEconomySettings>();
    N.BaseValuesPerTon = Economy ? &Economy->BaseValuesPerTon : nullptr;
    if (const UScrapItemSettings* Scrap = GetDefault<UScrapItemSettings>())
    {
        for (const FScrapItemType& Type : Scrap->ItemTypes)
            N.ScrapItemTypes.Add(TPair<FName, float>(Type.Id, Type.WeightKg));
    }
    const UWasteFacilitySettings* Facilities = GetDefault<UWasteFacilitySettings>();
    // Without the settings object the test answers false, so links to facilities are reported as
    // unknown and no null pointer is followed. The region and project tests below do the same.
    N.HasFacility = [Facilities](FName Id) { return Facilities && Facilities->FindFacility(Id) != nullptr; };
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    N.HasRegion = [Regions](FName Id) { return Regions && Regions->FindRegion(Id) != nullptr; };
    N.HasProject = [Regions](FName Id) { return Regions && Regions->FindProject(Id) != nullptr; };
    return N;
}

TArray<FString> UProductionSettings::ValidateProductionData()
{
    return GetDefault<UProductionSettings>()->ValidateData(GetGameNeighbours());
}

// The steps depend on their order: buyer ids are collected before the resources are checked,
// resource ids before CheckAmounts is first used, and breakdown ids before the placeholders.
// Findings do not stop the run, so one call reports as many problems as it can, and the lines come
// back in step order with reports among the errors.
TArray<FString> UProductionSettings::ValidateData(const FProductionDataNeighbours& N) const
{
    TArray<FString> Lines;
    const auto Error = [&Lines](const FString& Message) { Lines.Add(FString(TEXT("ERROR ")) + Message); };
    const auto Warn = [&Lines](const FString& Message) { Lines.Add(FString(TEXT("WARN ")) + Message); };
    // An empty map takes the place of missing prices, so the lookups below need no null test. It
    // must stay a named local, since Prices may refer to it until the end. With it, values fall
    // back to BaseValue.
    const TMap<FName, float> NoPrices;
    const TMap<FName, float>& Prices = N.BaseValuesPerTon ? *N.BaseValuesPerTon : NoPrices;
    // A test that was not supplied counts as "does not exist", so references that need it are
    // reported as unknown.
    const auto Has = [](const TFunction<bool(FName)>& Test, FName Id) { return Test && Test(Id); };

    // 1. Buyer types.
    TSet<FName> BuyerIds;
    for (const FProductionBuyerTypeDef& Buyer : BuyerTypes)
    {
        if (Buyer.BuyerId.IsNone() || BuyerIds.Contains(Buyer.BuyerId))
            Error(FString::Printf("buyer type '%s' empty or duplicated", *ProductionIdText(Buyer.BuyerId)));
        // Added even after an error. Each further copy is reported once: three rows with the same
        // id give two lines.
        BuyerIds.Add(Buyer.BuyerId);
    }
    // 2. Order ranges.
    if (MinOrderDays > MaxOrderDays || !(MaxOrderPremium >= MinOrderPremium))
        Error(TEXT("order days or premium: min is above max"));
    // 3. Resources.
    TSet<FName> ResourceIds;
    for (const FProductionResourceDef& Res : Resources)
    {
        if (Res.Id.IsNone() || ResourceIds.Contains(Res.Id))
            Error(FString::Printf("resource id '%s' empty or duplicated", *ProductionIdText(Res.Id)));
        ResourceIds.Add(Res.Id);
        // Only a warning, because GetAmountsValue can still price the resource at its BaseValue.
        if (!Res.MarketCommodityId.IsNone() && !Prices.Contains(Res.MarketCommodityId))
            Warn(FString::Printf("%s sells as %s, which has no base price in UWasteEconomySettings",
                                 *ProductionIdText(Res.Id), *ProductionIdText(Res.MarketCommodityId)));
        if (!Res.BuyerId.IsNone() && !BuyerIds.Contains(Res.BuyerId))
            Error(FString::Printf("%s ships to unknown buyer '%s' (not in BuyerTypes)", *ProductionIdText(Res.Id),
                                  *ProductionIdText(Res.BuyerId)));
    }
    // Reads ResourceIds by reference, so it may be called only after the loop above has filled the
    // set; earlier, known resources would be reported too. Label leads each message and should
    // name the row being checked. The amount test catches negative amounts as well as zero.
    const auto CheckAmounts = [&](const FString& Label, const TArray<FProductionAmount>& List) {
        for (const FProductionAmount& Entry : List)
        {
            if (!ResourceIds.Contains(Entry.ResourceId))
                Error(FString::Printf("%s uses unknown resource '%s'", *Label, *ProductionIdText(Entry.ResourceId)));
            if (Entry.Amount <= 0.f)
                Error(FString::Printf("%s has a zero amount of %s", *Label, *ProductionIdText(Entry.ResourceId)));
        }
    };
    // 4. Electronics recovery list.
    for (FName Name : ElectronicsRecoveryResources)
    {
        if (!ResourceIds.Contains(Name))
            Error(FString::Printf("ElectronicsRecoveryResources: unknown '%s'", *ProductionIdText(Name)));
    }
    // 5. Sorting yields.
    for (const FWasteSortingYield& Yield : SortingYields)
    {
        const FString Label = FString::Printf("sorting %s", *ProductionWasteTypeName(Yield.WasteType));
        CheckAmounts(Label, Yield.OutputsPerTonne);
        const float Weight = GetAmountsWeightKg(Yield.OutputsPerTonne);
        // A tonne of waste cannot yield more than a tonne of outputs. Exactly 1000 kg passes, and
        // less is normal: the rest is the residue whose fee the sorting report works out.
        if (Weight > 1000.f)
            Error(FString::Printf("%s makes %.0f kg from a tonne", *Label, Weight));
    }
    // 6. Item breakdowns.
    TSet<FName> BreakdownIds;
    for (const FItemBreakdownDef& Breakdown : ItemBreakdowns)
    {
        if (BreakdownIds.Contains(Breakdown.ItemId))
            Error(FString::Printf("breakdown '%s' duplicated", *ProductionIdText(Breakdown.ItemId)));
        BreakdownIds.Add(Breakdown.ItemId);
        CheckAmounts(FString::Printf("breakdown %s", *ProductionIdText(Breakdown.ItemId)), Breakdown.Outputs);
    }
    // The first breakdown row of an id (an empty id included, which only the lookup refuses).
    const auto FirstBreakdown = [this](FName Id) {
        return ItemBreakdowns.FindByPredicate([Id](const FItemBreakdownDef& D) { return D.ItemId == Id; });
    };
    // 7. Scrap item types.
    for (const TPair<FName, float>& Item : N.ScrapItemTypes)
    {
        const FItemBreakdownDef* Breakdown = Item.Key.IsNone() ? nullptr : FirstBreakdown(Item.Key);
        if (Breakdown)
        {
            const float W = Item.Value;
            const float Total = GetAmountsWeightKg(Breakdown->Outputs) + Breakdown->ResidueKg;
            // Outputs and residue together should come to between 60% and 110% of the item's
            // weight. For a 50 kg item a total of 40 kg passes, while 25 kg or 60 kg is reported.
            // The negated lower test also catches a NaN.
            if (Total > W * 1.1f || !(Total >= W * 0.6f))
                Warn(FString::Printf("breakdown %s accounts for %.1f kg of a %.1f kg item", *ProductionIdText(Item.Key),
                                     Total, W));
        }
        else
        {
            // Items with an empty id end up here too, since no breakdown is looked up for them.
            Error(FString::Printf("scrap type %s has no breakdown", *ProductionIdText(Item.Key)));
        }
    }
    // 8. Placeholder items.
    for (const TCHAR* Placeholder : {TEXT("Bicycle"), TEXT("Cooker"), TEXT("Fridge"), TEXT("WashingMachine")})
    {
        // The four ids are fixed in the code, so renaming one of these breakdown rows means
        // changing the list as well.
        if (!BreakdownIds.Contains(FName(Placeholder)))
            Error(FString::Printf("BP_Scrap_%s placeholder has no breakdown", Placeholder));
    }
    // 9. Sites.
    TMap<FName, FName> SiteByFacility;
    for (const FProductionSiteDef& Site : Sites)
    {
        const FString Label = FString::Printf("site %s", *ProductionIdText(Site.SiteId));
        CheckAmounts(Label + TEXT(" purchase"), Site.PurchaseResources);
        // Upgrades are numbered from 1 in the messages, so the entry at index 0 appears as upgrade
        // 1.
        for (int32 I = 0; I < Site.Upgrades.Num(); ++I)
            CheckAmounts(FString::Printf("%s upgrade %d", *Label, I + 1), Site.Upgrades[I].ResourceCost);
        // The project is optional: None means that the site asks for none and is not an error.
        if (!Site.RequiredProject.IsNone() && !Has(N.HasProject, Site.RequiredProject))
            Error(FString::Printf("%s needs unknown restoration project '%s'", *Label, *ProductionIdText(Site.RequiredProject)));
        for (FName Required : Site.RequiredSites)
        {
            if (!FindSite(Required))
                Error(FString::Printf("%s needs unknown site '%s'", *Label, *ProductionIdText(Required)));
        }
        for (FName Facility : Site.LinkedFacilityIds)
        {
            if (!Has(N.HasFacility, Facility))
                Error(FString::Printf("%s links unknown facility '%s'", *Label, *ProductionIdText(Facility)));
            // A facility may be linked once only. The later site then takes its place in the map,
            // so a third site is reported against the second and not the first. Listing a facility
            // twice at one site is reported as well, with the same name on both sides.
            if (const FName* Held = SiteByFacility.Find(Facility))
                Error(FString::Printf("facility %s linked to both %s and %s", *ProductionIdText(Facility),
                                      *ProductionIdText(*Held), *ProductionIdText(Site.SiteId)));
            SiteByFacility.Add(Facility, Site.SiteId);
        }
        for (const FWasteSortingYield& Yield : Site.SiteYields)
            CheckAmounts(Label + TEXT(" site yield"), Yield.OutputsPerTonne);
        for (FName Name : Site.AutoSellResources)
        {
            if (!ResourceIds.Contains(Name))
                Error(FString::Printf("%s auto-sells unknown resource '%s'", *Label, *ProductionIdText(Name)));
        }
        if (Site.Kind == EProductionSiteKind::Processing)
        {
            for (EWasteType Type : Site.AcceptedWasteTypes)
            {
                const auto OfType = [Type](const FWasteSortingYield& Y) { return Y.WasteType == Type; };
                // Looks in the same two places as FindSortingYield, the site's own rows and then
                // the general table. An accepted type found in neither would have nothing to be
                // sorted into.
                if (!Site.SiteYields.ContainsByPredicate(OfType) && !SortingYields.ContainsByPredicate(OfType))
                    Error(FString::Printf("%s accepts %s but there's no sorting yield for it", *Label,
                                          *ProductionWasteTypeName(Type)));
            }
        }
        for (const FProductionAmount& Cost : Site.PurchaseResources)
        {
            for (const FProductionRecipe& Recipe : Recipes)
            {
                if (Recipe.SiteId == Site.SiteId &&
                    Recipe.Outputs.ContainsByPredicate([&Cost](const FProductionAmount& O) { return O.ResourceId == Cost.ResourceId; }))
                    Error(FString::Printf("%s costs %s, which only it makes", *Label, *ProductionIdText(Cost.ResourceId)));
            }
        }
    }
    // 10. Rebuild projects.
    TSet<FName> RebuildIds;
    for (const FRebuildProjectDef& Rebuild : RebuildProjects)
    {
        const FString Label = FString::Printf("rebuild %s", *ProductionIdText(Rebuild.RebuildId));
        if (Rebuild.RebuildId.IsNone() || RebuildIds.Contains(Rebuild.RebuildId))
            Error(Label + TEXT(" id empty or duplicated"));
        RebuildIds.Add(Rebuild.RebuildId);
        if (!Has(N.HasRegion, Rebuild.RegionId))
            Error(FString::Printf("%s is in unknown region '%s'", *Label, *ProductionIdText(Rebuild.RegionId)));
        if (Rebuild.Requirements.IsEmpty())
            Error(Label + TEXT(" needs nothing"));
        CheckAmounts(Label, Rebuild.Requirements);
        for (const FProductionAmount& Need : Rebuild.Requirements)
        {
            const FProductionResourceDef* Res = FindResource(Need.ResourceId);
            // The null test leaves out unknown resources, which CheckAmounts has reported just
            // before.
            if (Res && Res->Kind == EProductionResourceKind::Material)
                Error(FString::Printf("%s needs %s, a bulk material: only pieces can be shipped there", *Label,
                                      *ProductionIdText(Need.ResourceId)));
        }
        // Prices the goods with the neighbours' map, as the recipe and sorting lines do, so the
        // figures in one report can be compared.
        Lines.Add(FString::Printf("INFO rebuild %-14s goods %8.0f  rent %5.0f/day", *ProductionIdText(Rebuild.RebuildId),
                                  GetAmountsValue(Rebuild.Requirements, &Prices), Rebuild.RentPerDay));
    }
    // 11. Recipes.
    for (const FProductionRecipe& Recipe : Recipes)
    {
        const FString Label = FString::Printf("recipe %s", *ProductionIdText(Recipe.RecipeId));
        const FProductionSiteDef* Site = FindSite(Recipe.SiteId);
        // An unknown site and one of another kind give the same error. The recipe's other checks
        // and its report line are then skipped, because the tier test below needs a site to read.
        if (!Site || Site->Kind != EProductionSiteKind::Manufacturing)
        {
            Error(FString::Printf("%s is made at '%s', which isn't a factory", *Label, *ProductionIdText(Recipe.SiteId)));
            continue;
        }
        // The number of upgrades is the highest tier a site can have: with two upgrades a recipe
        // may ask for tier 2, and tier 3 is an error.
        if (Recipe.RequiredSiteTier > Site->Upgrades.Num())
            Error(FString::Printf("%s needs tier %d, the site only has %d upgrades", *Label, Recipe.RequiredSiteTier,
                                  Site->Upgrades.Num()));
        CheckAmounts(Label, Recipe.Inputs);
        CheckAmounts(Label, Recipe.Outputs);
        const float In = GetAmountsValue(Recipe.Inputs, &Prices);
        const float Out = GetAmountsValue(Recipe.Outputs, &Prices);
        const float Run = Recipe.RunningCost;
        // Breaking even is reported too: inputs of 80 and a running cost of 20 against outputs of
        // 100 give a warning, as 100 is not above 100.
        if (!(Out > Run + In))
            Warn(FString::Printf("%s loses money: inputs %.0f + running %.0f, outputs %.0f", *Label, In, Run, Out));
        const float Minutes = Recipe.Seconds / 60.f;
        // The last column is the profit per minute. Inputs of 100, outputs of 250 and a running
        // cost of 30 over 120 seconds leave 120 for 2 minutes, so +60. The lower limit of 0.01
        // minutes prevents a division by zero for a recipe that takes no time.
        Lines.Add(FString::Printf("INFO %-22s %-20s in %8.0f  out %8.0f  run %5.0f  %5.1f min  +%.0f/min",
                                  *ProductionIdText(Recipe.RecipeId), *ProductionIdText(Recipe.SiteId), In, Out, Run,
                                  Minutes, (Out - In - Run) / FMath::Max(Minutes, 0.01f)));
    }
    // 12. Sorting report.
    for (const FWasteSortingYield& Yield : SortingYields)
    {
        const FString Commodity = FString::Printf("Waste.%s", *ProductionWasteTypeName(Yield.WasteType));
        const float* RawValue = Prices.Find(FName(*Commodity));
        const float Weight = GetAmountsWeightKg(Yield.OutputsPerTonne);
        // The fee falls on what is missing from the tonne: outputs of 850 kg leave 150 kg, and at
        // 40 per tonne that costs 6. The limit at 0 keeps a yield above a tonne, already an error
        // in step 5, from showing a negative fee.
        const float Fee = FMath::Max(1000.f - Weight, 0.f) * 0.001f * ResidueFeePerTonne;
        // A raw value of -1 marks a waste type with no price in the map, which keeps it apart from
        // a price of 0.
        Lines.Add(FString::Printf("INFO sort 1 t %-18s -> %6.0f (raw %6.0f, residue fee %.0f)", *Commodity,
                                  GetAmountsValue(Yield.OutputsPerTonne, &Prices), RawValue ? *RawValue : -1.f, Fee));
    }
    // 13. Dismantling report.
    const float* MetalPerTon = Prices.Find(FName(TEXT("Waste.Metal")));
    for (const TPair<FName, float>& Item : N.ScrapItemTypes)
    {
        const FItemBreakdownDef* Breakdown = Item.Key.IsNone() ? nullptr : FirstBreakdown(Item.Key);
        // Step 7 has already reported items without a breakdown, so they are passed over quietly.
        if (!Breakdown)
            continue;
        // For comparison the whole item is priced as metal: 40 kg at 150 per tonne give 6. As
        // above, -1 means that there is no metal price.
        const float Raw = MetalPerTon ? Item.Value * *MetalPerTon * 0.001f : -1.f;
        Lines.Add(FString::Printf("INFO dismantle %-15s -> %6.1f (raw metal %5.1f)", *ProductionIdText(Item.Key),
                                  GetAmountsValue(Breakdown->Outputs, &Prices), Raw));
    }
    return Lines;
}
