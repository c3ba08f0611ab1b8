/*
 * Pins the built-in production data and the rules that read it: lookups, amount texts, weights and
 * values, the cleaning of saved state, overrides from configuration and the data checks. Tests
 * that only read use the shared default object, while those that change a table build a settings
 * object of their own, so nothing leaks between them. The data checks take their knowledge of the
 * rest of the game through a set of neighbours, which lets a test replace the prices and the
 * facility, region and project lookups. Their result is a list of lines beginning with ERROR, WARN
 * or INFO, and the last test compares such a report in full.
 */
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Support/PrintFString.h"

namespace
{
// Returned as const because the object is shared by the whole process; a test that needs other
// values creates its own.
const UProductionSettings* ProductionSettingsDefaults()
{
    return GetDefault<UProductionSettings>();
}

TEST(ProductionSettings, BuiltInDataSetHasEveryTableInOrder)
{
    const UProductionSettings* S = ProductionSettingsDefaults();
    EXPECT_EQ(S->Resources.Num(), 43);
    EXPECT_EQ(S->SortingYields.Num(), 8);
    EXPECT_EQ(S->ItemBreakdowns.Num(), 35);
    EXPECT_EQ(S->Sites.Num(), 14);
    EXPECT_EQ(S->Recipes.Num(), 31);
    EXPECT_EQ(S->BuyerTypes.Num(), 6);
    EXPECT_EQ(S->RebuildProjects.Num(), 8);
    EXPECT_EQ(S->Resources[0].Id, FName(TEXT("ScrapMetal")));
    // Index 42 is the last of 43 rows. Checking the first and last rows besides the count catches
    // a table whose ends were swapped or replaced at equal length.
    EXPECT_EQ(S->Resources[42].Id, FName(TEXT("LaunchParts")));
    EXPECT_EQ(S->ItemBreakdowns[34].ItemId, FName(TEXT("CableReel")));
    EXPECT_EQ(S->Recipes[30].RecipeId, FName(TEXT("LaunchParts")));

    // Upgrade counts in the order of the site table, so inserting or moving a site means changing
    // this list too. They add up to the 26 checked below.
    const int32 Upgrades[] = {3, 3, 2, 1, 2, 2, 2, 2, 2, 2, 1, 2, 1, 1};
    int32 Total = 0;
    for (int32 I = 0; I < 14; ++I)
    {
        EXPECT_EQ(S->Sites[I].Upgrades.Num(), Upgrades[I]) << *S->Sites[I].SiteId.ToString();
        Total += S->Sites[I].Upgrades.Num();
    }
    EXPECT_EQ(Total, 26);

    const FProductionResourceDef* Electricity = S->FindResource(FName(TEXT("Electricity")));
    ASSERT_NE(Electricity, nullptr);
    EXPECT_EQ(Electricity->Kind, EProductionResourceKind::Component);
    EXPECT_FLOAT_EQ(Electricity->UnitWeightKg, 0.01f);
    EXPECT_TRUE(Electricity->BuyerId.IsNone());
    const FProductionSiteDef* Energy = S->FindSite(FName(TEXT("EnergyRecovery")));
    ASSERT_NE(Energy, nullptr);
    EXPECT_FLOAT_EQ(Energy->FactoryRunningCostMultiplier, 0.75f);
    EXPECT_EQ(Energy->AutoSellResources, TArray<FName>{FName(TEXT("Electricity"))});
    // The site lookup is used without a null check, so renaming the yard would crash this test and
    // not merely fail it. Index 1 is the second upgrade.
    const FProductionSiteUpgrade& Weee = S->FindSite(FName(TEXT("DismantlingYard")))->Upgrades[1];
    EXPECT_TRUE(Weee.bRecoversElectronics);
    EXPECT_EQ(Weee.ExtraAcceptedWasteTypes, TArray<EWasteType>{EWasteType::ElectronicWaste});
    // The spaceport's row exists but lists no customers, which is different from the null of an
    // unknown buyer type.
    EXPECT_EQ(S->FindBuyerType(FName(TEXT("Spaceport")))->Customers.Num(), 0);
    EXPECT_EQ(S->ToggleUnloadModeKey.GetFName(), FName(TEXT("Q")));
    EXPECT_EQ(S->ProductionScreenKey.GetFName(), FName(TEXT("F4")));
}

TEST(ProductionSettings, FormatAmountWritesPiecesWeightsAndTonnes)
{
    const UProductionSettings* S = ProductionSettingsDefaults();
    const struct
    {
        const TCHAR* Id;
        float Amount;
        const TCHAR* Expected;
    } Cases[] = {
        {TEXT("MechanicalParts"), 2.5f, TEXT("2.5 Mechanical Parts")},
        {TEXT("MechanicalParts"), 2.97f, TEXT("3 Mechanical Parts")},
        {TEXT("MechanicalParts"), 12.4f, TEXT("12 Mechanical Parts")},
        {TEXT("Copper"), 250.f, TEXT("250 kg Copper")},
        {TEXT("Copper"), 9.5f, TEXT("9.5 kg Copper")},
        {TEXT("Copper"), 12500.f, TEXT("12.5 t Copper")},
        {TEXT("Copper"), 9999.f, TEXT("9,999 kg Copper")},
        {TEXT("Electricity"), 3.f, TEXT("3 MWh Electricity")},
        {TEXT("Moonrock"), 40.f, TEXT("40 kg Moonrock")},
        // Half to even: 2.25 pieces keep one digit and round down to 2.2.
        {TEXT("MechanicalParts"), 2.25f, TEXT("2.2 Mechanical Parts")},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(S->FormatAmount(FName(Case.Id), Case.Amount), FString(Case.Expected)) << Case.Id << " " << Case.Amount;

    // Zero and amounts too small to matter are left out, so a list of nothing else gives an empty
    // text and no stray comma.
    EXPECT_EQ(S->FormatAmounts({{FName(TEXT("Copper")), 0.f}, {FName(TEXT("Glass")), 0.00005f}}), FString());
    EXPECT_EQ(S->FormatAmounts({{FName(TEXT("Copper")), 2.f}, {FName(TEXT("MechanicalParts")), 1.f}}),
              FString(TEXT("2 kg Copper, 1 Mechanical Parts")));
}

TEST(ProductionSettings, LookupsFollowTheSiteThenTheGeneralTable)
{
    const UProductionSettings* S = ProductionSettingsDefaults();
    const FWasteSortingYield* Energy = S->FindSortingYield(FName(TEXT("EnergyRecovery")), EWasteType::WoodWaste);
    ASSERT_NE(Energy, nullptr);
    // Electricity as the first output identifies the energy site's own wood row, which wins over
    // the general one.
    EXPECT_EQ(Energy->OutputsPerTonne[0].ResourceId, FName(TEXT("Electricity")));
    const FWasteSortingYield* General = S->FindSortingYield(FName(TEXT("RecyclingCentre")), EWasteType::WoodWaste);
    ASSERT_NE(General, nullptr);
    // Pointers are compared, so the lookup has to return the very row in the table. The search
    // takes the first wood row, so the general row must stay ahead of the energy site's.
    EXPECT_EQ(General, S->SortingYields.FindByPredicate([](const FWasteSortingYield& Y) { return Y.WasteType == EWasteType::WoodWaste; }));
    // Textiles have no row for this site and none in general, so there is nothing to fall back on.
    EXPECT_EQ(S->FindSortingYield(FName(TEXT("EnergyRecovery")), EWasteType::Textiles), nullptr);
    EXPECT_EQ(S->FindSortingYield(NAME_None, EWasteType::Textiles), nullptr);

    EXPECT_EQ(S->CountRebuildProjects(FName(TEXT("UrbanDecayDistrict"))), 8);
    EXPECT_EQ(S->CountRebuildProjects(FName(TEXT("IndustrialSector"))), 0);
    // No region means no projects, not the projects of all regions.
    EXPECT_EQ(S->CountRebuildProjects(NAME_None), 0);

    // An empty id never matches, even a row whose own id is empty.
    UProductionSettings* Custom = NewObject<UProductionSettings>();
    Custom->ItemBreakdowns.AddDefaulted();
    EXPECT_EQ(Custom->FindBreakdown(NAME_None), nullptr);
    EXPECT_EQ(S->GetResourceName(FName(TEXT("Copper"))).ToString(), FString(TEXT("Copper")));
    EXPECT_EQ(S->GetResourceName(FName(TEXT("Moonrock"))).ToString(), FString(TEXT("Moonrock")));

    // Weights: unknown resources weigh 1 kg a unit; values at base prices.
    EXPECT_FLOAT_EQ(S->GetAmountsWeightKg({{FName(TEXT("ConstructionMaterials")), 0.4f}, {FName(TEXT("Moonrock")), 3.f}}), 103.f);
    const TMap<FName, float> Prices = {{FName(TEXT("Material.Copper")), 5000.f}};
    // Copper at 5,000 a tonne is 5 a kilogram, so 2 kg give 10. Glass is not in the price map and
    // still brings 3 for its 10 units, while the unknown Moonrock is worth nothing.
    EXPECT_FLOAT_EQ(S->GetAmountsValue({{FName(TEXT("Copper")), 2.f}, {FName(TEXT("Glass")), 10.f}, {FName(TEXT("Moonrock")), 9.f}}, &Prices),
                    10.f + 3.f);
}

TEST(ProductionSettings, SavedStateRulesDropWhatTheDataSetNoLongerKnows)
{
    FProductionSaveData Saved;
    Saved.Sites.AddDefaulted_GetRef().SiteId = FName(TEXT("Demolished"));
    Saved.Sites.AddDefaulted_GetRef().SiteId = FName(TEXT("RecyclingCentre"));
    Saved.Jobs.AddDefaulted_GetRef().SiteId = FName(TEXT("RecyclingCentre"));
    Saved.Jobs.AddDefaulted_GetRef().SiteId = FName(TEXT("DismantlingYard")); // defined, but not owned
    Saved.Orders.AddDefaulted_GetRef().ResourceId = FName(TEXT("Electricity"));
    Saved.Orders.AddDefaulted_GetRef().ResourceId = FName(TEXT("Moonrock"));
    // The state is cleaned in place. Jobs are held against the owned sites and not just the
    // defined ones, so a job at a known site falls away if the career does not own that site.
    ProductionSettingsDefaults()->CleanSavedState(Saved);
    ASSERT_EQ(Saved.Sites.Num(), 1);
    EXPECT_EQ(Saved.Sites[0].SiteId, FName(TEXT("RecyclingCentre")));
    ASSERT_EQ(Saved.Jobs.Num(), 1);
    EXPECT_EQ(Saved.Jobs[0].SiteId, FName(TEXT("RecyclingCentre")));
    ASSERT_EQ(Saved.Orders.Num(), 1);
    EXPECT_EQ(Saved.Orders[0].ResourceId, FName(TEXT("Electricity")));
}

TEST(ProductionSettings, ConfigurationReplacesScalarsAndWholeArrays)
{
    // The configuration cache is shared, so a section name of its own keeps these overrides away
    // from the other tests.
    const TCHAR* Section = TEXT("ProductionSettingsOverrideTest");
    FConfigCache& Config = FConfigCache::Get();
    Config.SetFloat(Section, TEXT("SaveIntervalSeconds"), 30.f, GGameIni);
    Config.SetArray(Section, TEXT("Sites"),
                    {TEXT("(SiteId=Kiosk,PurchaseCost=5,AcceptedWasteTypes=(Glass),Upgrades=((Cost=7,ExtraLines=2)))")},
                    GGameIni);
    Config.SetArray(Section, TEXT("ElectronicsRecoveryResources"), {TEXT("Copper"), TEXT("Batteries")}, GGameIni);
    UProductionSettings* S = NewObject<UProductionSettings>();
    // The result counts the properties that were set: one number and two arrays.
    EXPECT_EQ(Config.LoadObjectConfig(S, GGameIni, Section), 3);
    EXPECT_FLOAT_EQ(S->SaveIntervalSeconds, 30.f);
    // One site instead of 14 shows that a configured array replaces the built-in one and is not
    // appended to it.
    ASSERT_EQ(S->Sites.Num(), 1);
    EXPECT_EQ(S->Sites[0].SiteId, FName(TEXT("Kiosk")));
    EXPECT_FLOAT_EQ(S->Sites[0].PurchaseCost, 5.f);
    EXPECT_EQ(S->Sites[0].AcceptedWasteTypes, TArray<EWasteType>{EWasteType::Glass});
    ASSERT_EQ(S->Sites[0].Upgrades.Num(), 1);
    EXPECT_EQ(S->Sites[0].Upgrades[0].ExtraLines, 2);
    // The extra brackets keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(S->ElectronicsRecoveryResources, (TArray<FName>{FName(TEXT("Copper")), FName(TEXT("Batteries"))}));
    EXPECT_EQ(S->Resources.Num(), 43); // untouched
}

// Neighbours that know every id the built-in data names.
FProductionDataNeighbours ProductionTestNeighbours(const TMap<FName, float>& Prices)
{
    FProductionDataNeighbours N;
    // Only the address is kept, so the map must outlive the neighbours; callers need to pass a
    // named map, never a temporary.
    N.BaseValuesPerTon = &Prices;
    // Lookups that accept every id keep complaints about unknown facilities, regions and projects
    // out of the report.
    N.HasFacility = [](FName) { return true; };
    N.HasRegion = [](FName) { return true; };
    N.HasProject = [](FName) { return true; };
    return N;
}

TArray<FString> ProductionFindingsOf(const TArray<FString>& Lines)
{
    TArray<FString> Findings;
    for (const FString& Line : Lines)
    {
        // Errors and warnings both count as findings; only the informative lines are dropped.
        if (!Line.StartsWith(TEXT("INFO")))
            Findings.Add(Line);
    }
    return Findings;
}

TEST(ProductionDataChecks, BuiltInDataIsConsistentWithItself)
{
    FProductionDataNeighbours N = UProductionSettings::GetGameNeighbours();
    // The prices and scrap types stay the game's own, while the other lookups accept everything,
    // so a finding points at the data set itself and not at a missing facility, region or project.
    N.HasFacility = [](FName) { return true; };
    N.HasRegion = [](FName) { return true; };
    N.HasProject = [](FName) { return true; };
    const TArray<FString> Lines = ProductionSettingsDefaults()->ValidateData(N);
    EXPECT_TRUE(ProductionFindingsOf(Lines).IsEmpty()) << *FString::Join(ProductionFindingsOf(Lines), TEXT("\n"));
    // Reports: 8 rebuilds, 31 recipes and 8 sorting rows.
    EXPECT_EQ(Lines.Num() - ProductionFindingsOf(Lines).Num(), 8 + 31 + 8 + N.ScrapItemTypes.Num());
    EXPECT_TRUE(Lines.Contains(FString(TEXT("INFO rebuild UD.Rebuild.01  goods     2420  rent   250/day"))))
        << *FString::Join(Lines, TEXT("\n"));
}

TEST(ProductionDataChecks, TheGamesOwnCataloguesGiveNoError)
{
    const TArray<FString> Lines = UProductionSettings::ValidateProductionData();
    // Here the real lookups are in use, and warnings are tolerated; only errors fail.
    for (const FString& Line : Lines)
        EXPECT_FALSE(Line.StartsWith(TEXT("ERROR "))) << *Line;
    // Every one of the town's 32 scrap item types has a breakdown and a dismantling report line.
    EXPECT_EQ(UProductionSettings::GetGameNeighbours().ScrapItemTypes.Num(), 32);
    int32 Dismantled = 0;
    for (const FString& Line : Lines)
        Dismantled += Line.StartsWith(TEXT("INFO dismantle ")) ? 1 : 0;
    EXPECT_EQ(Dismantled, 32);
}

TEST(ProductionDataChecks, EachCheckReportsItsOwnLine)
{
    // Metal is the only priced waste, so the sorting lines for glass and plastic show a raw value
    // of -1.
    const TMap<FName, float> Prices = {{FName(TEXT("Waste.Metal")), 100.f}};
    UProductionSettings* S = NewObject<UProductionSettings>();
    // The built-in rows are removed so that the whole report can be traced to the rows added
    // below.
    S->Resources.Empty();
    S->SortingYields.Empty();
    S->ItemBreakdowns.Empty();
    S->Sites.Empty();
    S->Recipes.Empty();
    S->BuyerTypes.Empty();
    S->RebuildProjects.Empty();
    S->ElectronicsRecoveryResources.Empty();

    FProductionResourceDef Steel;
    Steel.Id = FName(TEXT("Steel"));
    // An empty id and a repeated one give one error each; the first Steel is accepted.
    S->Resources = {FProductionResourceDef(), Steel, Steel};
    S->MinOrderDays = 5;
    S->MaxOrderPremium = 1.f; // both ranges wrong: one line
    FWasteSortingYield Exact;
    Exact.WasteType = EWasteType::Metal;
    // Exactly 1,000 kg from a tonne is allowed. The next row exceeds it by half a kilogram and is
    // refused, although its message prints the amount rounded to 1000.
    Exact.OutputsPerTonne = {{FName(TEXT("Steel")), 1000.f}};
    FWasteSortingYield Over = Exact;
    Over.WasteType = EWasteType::Glass;
    Over.OutputsPerTonne = {{FName(TEXT("Steel")), 1000.5f}};
    FWasteSortingYield Zero = Exact;
    Zero.WasteType = EWasteType::Plastic;
    // One entry breaks two rules, an unknown resource and a zero amount, and each gets its own
    // line. As nothing is recovered, the whole tonne is residue and the report shows a fee of 40.
    Zero.OutputsPerTonne = {{FName(TEXT("Ghost")), 0.f}};
    S->SortingYields = {Exact, Over, Zero};

    FItemBreakdownDef Light, Heavy, Fine;
    Light.ItemId = FName(TEXT("Light"));
    // For an item of 10 kg, 5.8 kg is too little and 11.2 kg too much, while the 6.2 kg of Fine
    // passes. The lower limit therefore lies between 58 and 62 percent. The raw value is 1.0 for
    // each, as 10 kg of metal at 100 a tonne is worth 1.
    Light.Outputs = {{FName(TEXT("Steel")), 5.8f}};
    Heavy.ItemId = FName(TEXT("Heavy"));
    Heavy.Outputs = {{FName(TEXT("Steel")), 11.2f}};
    Fine.ItemId = FName(TEXT("Fine"));
    Fine.Outputs = {{FName(TEXT("Steel")), 6.2f}};
    S->ItemBreakdowns = {Light, Heavy, Fine};
    FProductionDataNeighbours N = ProductionTestNeighbours(Prices);
    // The unnamed type has no breakdown, so it is reported as an error and gets no dismantling
    // line.
    N.ScrapItemTypes = {{FName(TEXT("Light")), 10.f}, {FName(TEXT("Heavy")), 10.f}, {FName(TEXT("Fine")), 10.f}, {NAME_None, 5.f}};

    FProductionSiteDef Sorter, Factory;
    Sorter.SiteId = FName(TEXT("Sorter"));
    Sorter.LinkedFacilityIds = {FName(TEXT("Depot"))};
    Factory.SiteId = FName(TEXT("Factory"));
    Factory.Kind = EProductionSiteKind::Manufacturing;
    Factory.LinkedFacilityIds = {FName(TEXT("Depot"))};
    // The copy keeps the Depot link, so three sites share one facility. Each clash names the site
    // linked just before: Sorter with Factory, then Factory with Third.
    FProductionSiteDef Third = Factory;
    Third.SiteId = FName(TEXT("Third"));
    S->Sites = {Sorter, Factory, Third};
    FProductionRecipe AtSorter, Even;
    AtSorter.RecipeId = FName(TEXT("Wrong"));
    // The sorter keeps the default kind, which is not manufacturing, so this recipe is an error
    // and has no line among the recipe reports.
    AtSorter.SiteId = FName(TEXT("Sorter"));
    Even.RecipeId = FName(TEXT("Even"));
    Even.SiteId = FName(TEXT("Factory"));
    // Steel counts as 1 a kilogram here, so inputs of 3 and a running cost of 1 equal outputs of
    // 4. Merely breaking even is already reported as losing money.
    Even.Inputs = {{FName(TEXT("Steel")), 3.f}};
    Even.Outputs = {{FName(TEXT("Steel")), 4.f}};
    Even.RunningCost = 1.f;
    Even.Seconds = 60.f;
    FProductionRecipe Quick = Even;
    Quick.RecipeId = FName(TEXT("Quick"));
    Quick.Inputs = {{FName(TEXT("Steel")), 1.f}};
    // A recipe without duration must not divide by zero. Its profit is 4 - 1 - 1 = 2, and the
    // reported 200 a minute matches a divisor of 0.01 minute.
    Quick.Seconds = 0.f;
    S->Recipes = {AtSorter, Even, Quick};

    const TArray<FString> Lines = S->ValidateData(N);
    // The order is part of the expectation: errors and warnings come first, table by table, and
    // the informative lines follow. The four placeholder errors appear because the emptied
    // breakdown table lacks those items too.
    const TArray<FString> Expected = {
        TEXT("ERROR order days or premium: min is above max"),
        TEXT("ERROR resource id 'None' empty or duplicated"),
        TEXT("ERROR resource id 'Steel' empty or duplicated"),
        TEXT("ERROR sorting Glass makes 1000 kg from a tonne"),
        TEXT("ERROR sorting Plastic uses unknown resource 'Ghost'"),
        TEXT("ERROR sorting Plastic has a zero amount of Ghost"),
        TEXT("WARN breakdown Light accounts for 5.8 kg of a 10.0 kg item"),
        TEXT("WARN breakdown Heavy accounts for 11.2 kg of a 10.0 kg item"),
        TEXT("ERROR scrap type None has no breakdown"),
        TEXT("ERROR BP_Scrap_Bicycle placeholder has no breakdown"),
        TEXT("ERROR BP_Scrap_Cooker placeholder has no breakdown"),
        TEXT("ERROR BP_Scrap_Fridge placeholder has no breakdown"),
        TEXT("ERROR BP_Scrap_WashingMachine placeholder has no breakdown"),
        TEXT("ERROR facility Depot linked to both Sorter and Factory"),
        TEXT("ERROR facility Depot linked to both Factory and Third"),
        TEXT("ERROR recipe Wrong is made at 'Sorter', which isn't a factory"),
        TEXT("WARN recipe Even loses money: inputs 3 + running 1, outputs 4"),
        TEXT("INFO Even                   Factory              in        3  out        4  run     1    1.0 min  +0/min"),
        TEXT("INFO Quick                  Factory              in        1  out        4  run     1    0.0 min  +200/min"),
        TEXT("INFO sort 1 t Waste.Metal        ->   1000 (raw    100, residue fee 0)"),
        TEXT("INFO sort 1 t Waste.Glass        ->   1000 (raw     -1, residue fee 0)"),
        TEXT("INFO sort 1 t Waste.Plastic      ->      0 (raw     -1, residue fee 40)"),
        TEXT("INFO dismantle Light           ->    5.8 (raw metal   1.0)"),
        TEXT("INFO dismantle Heavy           ->   11.2 (raw metal   1.0)"),
        TEXT("INFO dismantle Fine            ->    6.2 (raw metal   1.0)"),
    };
    // Joining the lines compares the whole report at once, so a missing, additional or moved line
    // fails as well as a changed one, down to the padding of the columns.
    EXPECT_STREQ(*FString::Join(Lines, TEXT("\n")), *FString::Join(Expected, TEXT("\n")));
}
} // namespace
