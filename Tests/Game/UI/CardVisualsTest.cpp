// The badge that sums up what a perk card does, and the tiles, chips and pills the screens draw it with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Engine/Framework/ContentManager.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/Overlay.h"
#include "Engine/UI/OverlaySlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/UIHelpers.h"

namespace {
// Fills in the fields most badges depend on and leaves the rest at their defaults. Tests that need
// a category, target commodity or experience source set it afterwards. The id counts as well,
// since some cards get their picture from it.
FCardDefinition Card(ECardEffectType Type, float Magnitude, const TCHAR* Id = TEXT("SomeCard"))
{
    FCardDefinition Definition;
    Definition.CardId = FName(Id);
    Definition.EffectType = Type;
    Definition.Magnitude = Magnitude;
    return Definition;
}

TEST(CardVisualsTest, BadgesReadTheEffectAndItsSize)
{
    // Read from the game so that the expected chips hold for whichever currency is current.
    const FString Money = UCardSubsystem::SymbolForCurrentCurrency();
    // The free wording goes by the raw size and not by the rounded percentage: 0.999 reads FREE,
    // while 0.996 also rounds to 100 but reads 100% OFF.
    const struct
    {
        // The id can change the picture while the effect still sets the texts: VIPAccess swaps the
        // weighbridge for a barrier with a ticket but keeps the chip and the discount. For
        // unsupported effects, FastTrack and LogisticsBoom get pictures of their own and SomeCard
        // ends at the star.
        FCardDefinition Card;
        const TCHAR* Icon;
        const TCHAR* Corner;
        FString Chip;
        // Percentages round to whole numbers with halves going up in size, so 0.125 is 12.5 and
        // reads +13%. The sign of the magnitude is dropped, so -2 reads 200% OFF.
        FString Value;
    } Cases[] = {
        {Card(ECardEffectType::WeighbridgeCostReduction, 0.999f), TEXT("Weighbridge"), TEXT(""), TEXT("-") + Money, TEXT("FREE")},
        {Card(ECardEffectType::WeighbridgeCostReduction, 0.996f), TEXT("Weighbridge"), TEXT(""), TEXT("-") + Money, TEXT("100% OFF")},
        {Card(ECardEffectType::WeighbridgeCostReduction, 0.25f, TEXT("VIPAccess")), TEXT("Barrier"), TEXT("Ticket"), TEXT("-") + Money,
         TEXT("25% OFF")},
        {Card(ECardEffectType::FuelConsumptionReduction, 1.f), TEXT("FuelPump"), TEXT("Leaf"), TEXT(""), TEXT("NO FUEL USE")},
        {Card(ECardEffectType::FuelConsumptionReduction, 0.5f), TEXT("FuelPump"), TEXT("Leaf"), TEXT(""), TEXT("-50%")},
        // A negative size reads by its whole percentage and never as free.
        {Card(ECardEffectType::FuelConsumptionReduction, -1.f), TEXT("FuelPump"), TEXT("Leaf"), TEXT(""), TEXT("-100%")},
        {Card(ECardEffectType::FuelCostDiscount, -2.f), TEXT("FuelPump"), TEXT(""), TEXT("-") + Money, TEXT("200% OFF")},
        {Card(ECardEffectType::VehiclePerformanceBonus, 0.125f), TEXT("Truck"), TEXT("Gauge"), TEXT(""), TEXT("+13%")},
        {Card(ECardEffectType::WasteWeightReduction, 0.25f), TEXT("Truck"), TEXT("Feather"), TEXT(""), TEXT("-25% kg")},
        {Card(ECardEffectType::InstantCreditGrant, 500.f), TEXT("Coins"), TEXT(""), TEXT("+") + Money, FormatMoney(500.f, 0)},
        {Card(ECardEffectType::MarketPriceFreeze, 0.25f), TEXT("Padlock"), TEXT("Chart"), Money, TEXT("")},
        {Card(ECardEffectType::InstantContainerHaul, 1.f), TEXT("Container"), TEXT("Bolt"), TEXT("NOW"), TEXT("")},
        {Card(ECardEffectType::Unsupported, 0.f, TEXT("FastTrack")), TEXT("Weighbridge"), TEXT("Clock"), TEXT(""), TEXT("")},
        {Card(ECardEffectType::Unsupported, 0.f, TEXT("LogisticsBoom")), TEXT("Hauler"), TEXT("Coins"), TEXT("+") + Money, TEXT("")},
        {Card(ECardEffectType::Unsupported, 0.f), TEXT("Star"), TEXT(""), TEXT(""), TEXT("")},
    };
    for (const auto& Case : Cases)
    {
        const FCardEffectBadge Badge = GetCardEffectBadge(Case.Card);
        // Several rows share an id, so the trace adds the magnitude to tell them apart.
        SCOPED_TRACE(*FString::Printf(TEXT("%s %g"), *Case.Card.CardId.ToString(), Case.Card.Magnitude));
        EXPECT_EQ(Badge.IconName, FName(Case.Icon));
        EXPECT_EQ(Badge.CornerIconName, FName(Case.Corner));
        EXPECT_EQ(Badge.ChipText.ToString(), Case.Chip);
        EXPECT_EQ(Badge.ValueText.ToString(), Case.Value);
    }
    EXPECT_EQ(GetCardEffectBadge(Card(ECardEffectType::EXPBonus, 0.2f)).AccentColor, FLinearColor(0.45f, 0.75f, 1.f, 1.f));
    // This corner shows a waste type's icon instead of a named glyph, so it is held in a field of
    // its own.
    EXPECT_EQ(GetCardEffectBadge(Card(ECardEffectType::CargoCapacityBonus, 0.2f)).CornerWasteType.GetValue(), EWasteType::MixedWaste);
    FCardDefinition Restoration = Card(ECardEffectType::Unsupported, 0.f);
    // With an unsupported effect and an ordinary id, the category is what is left to choose the
    // glyph.
    Restoration.Category = ECardCategory::Restoration;
    EXPECT_EQ(GetCardEffectBadge(Restoration).IconName, FName(TEXT("City")));
}

TEST(CardVisualsTest, ACommodityCardShowsItsWasteTypeOrFallsToThePrefixRules)
{
    FCardDefinition Commodity = Card(ECardEffectType::CommodityValueBonus, 0.3f);
    // The lower-case prefix is deliberate input: the id must still be recognised as the glass
    // waste type.
    Commodity.TargetCommodityId = FName(TEXT("waste.Glass"));
    FCardEffectBadge Badge = GetCardEffectBadge(Commodity);
    // Stops here if no type was found, because GetValue may not be called on an unset optional.
    ASSERT_TRUE(Badge.IconWasteType.IsSet());
    EXPECT_EQ(Badge.IconWasteType.GetValue(), EWasteType::Glass);
    EXPECT_EQ(GetCardEffectIcon(Commodity), GetIconForWasteType(EWasteType::Glass));

    // Moonrock is no waste type, so the choice falls to the prefix filter, which ignores case:
    // material. gives the factory and WASTE. the recycling sign.
    Commodity.TargetCommodityId = FName(TEXT("Waste.Moonrock"));
    Commodity.CommodityIdPrefixFilter = TEXT("material.");
    Badge = GetCardEffectBadge(Commodity);
    EXPECT_FALSE(Badge.IconWasteType.IsSet());
    EXPECT_EQ(Badge.IconName, FName(TEXT("Factory")));
    Commodity.CommodityIdPrefixFilter = TEXT("WASTE.");
    EXPECT_EQ(GetCardEffectBadge(Commodity).IconName, FName(TEXT("Recycle")));
    Commodity.CommodityIdPrefixFilter.Reset();
    EXPECT_EQ(GetCardEffectBadge(Commodity).IconName, FName(TEXT("Chart")));
    // The filter is still cleared from the step before, so the flag alone turns the chart into the
    // recycling sign.
    Commodity.bAppliesToAllCommodities = true;
    EXPECT_EQ(GetCardEffectBadge(Commodity).IconName, FName(TEXT("Recycle")));
}

TEST(CardVisualsTest, EveryBadgeGlyphHasItsPicture)
{
    const UEnum* Types = StaticEnum<ECardEffectType>();
    // Walks the enum by reflection, so an effect type added later is covered without touching this
    // test. Each type is combined with ids that may choose their own picture and with three
    // experience sources.
    for (int32 Index = 0; Index < Types->NumEnums(); ++Index)
        for (const TCHAR* Id : {TEXT("SomeCard"), TEXT("CleanSweep"), TEXT("FastTrack"), TEXT("MarketInsight"), TEXT("VolunteerDay"),
                                TEXT("FreeEntryPass")})
        {
            FCardDefinition Definition = Card(static_cast<ECardEffectType>(Types->GetValueByIndex(Index)), 0.25f, Id);
            for (ECardExpSource Source : {ECardExpSource::Collection, ECardExpSource::Disposal, ECardExpSource::Contract})
            {
                Definition.ExpSource = Source;
                const FCardEffectBadge Badge = GetCardEffectBadge(Definition);
                EXPECT_NE(SorvoUI::GetGlyphIcon(Badge.IconName), nullptr) << *Badge.IconName.ToString();
                // A badge may go without a corner glyph, so a none name is passed over instead of
                // being looked up.
                if (!Badge.CornerIconName.IsNone())
                {
                    EXPECT_NE(SorvoUI::GetGlyphIcon(Badge.CornerIconName), nullptr) << *Badge.CornerIconName.ToString();
                }
            }
        }
}

TEST(CardVisualsTest, PercentTextsTakeTheirSignFromTheRule)
{
    EXPECT_EQ(FormatPercentText(0.25f, TEXT("-")).ToString(), FString(TEXT("-25%")));
    // The caller's sign replaces that of the number: -0.125 with a plus reads +13%.
    EXPECT_EQ(FormatPercentText(-0.125f, TEXT("+")).ToString(), FString(TEXT("+13%")));
    EXPECT_EQ(FormatPercentText(0.f, TEXT("")).ToString(), FString(TEXT("0%")));
    EXPECT_EQ(GetColorForCardCategory(ECardCategory::Market), FLinearColor(0.78f, 0.6f, 0.12f, 1.f));
    // 200 is not a category, so this checks the grey used for unknown values.
    EXPECT_EQ(GetColorForCardCategory(static_cast<ECardCategory>(200)), FLinearColor(0.45f, 0.45f, 0.5f, 1.f));
}

// The slot of the tile's overlay that holds Child.
const UOverlaySlot* SlotOf(const UOverlay* Layers, const UWidget* Child)
{
    // Finds the child by identity and returns its slot, or null if it is not a direct child. The
    // callers use the result without a check, so they must pass a layer of this very overlay.
    for (int32 Index = 0; Index < Layers->GetChildrenCount(); ++Index)
        if (Layers->GetChildAt(Index) == Child)
            return Cast<UOverlaySlot>(Child->Slot);
    return nullptr;
}

TEST(CardVisualsTest, TilesScaleTheirDecorationsAndFallBackToTheirText)
{
    UWidgetTree* Tree = NewObject<UWidgetTree>();
    UBorder* Chip = MakeChip(Tree, FText::FromString(TEXT("XP")), FLinearColor(0.45f, 0.9f, 0.45f, 1.f), 17.f);
    // No icon, no corner icon and no pill: the tile must fall back to the text.
    USizeBox* Small = MakeIconTile(Tree, nullptr, 40.f, 40.f, FLinearColor(0.2f, 0.55f, 0.3f, 1.f), nullptr, Chip, nullptr,
                                   FText::FromString(TEXT("Collection")));
    ASSERT_NE(Small, nullptr);
    const UOverlay* Layers = Cast<UOverlay>(Cast<UBorder>(Small->GetContent())->GetContent());
    ASSERT_NE(Layers, nullptr);
    // The fallback text and the chip. Parts passed as null add no layer, so child positions depend
    // on what was given.
    ASSERT_EQ(Layers->GetChildrenCount(), 2);
    const UCommonTextBlock* Letter = Cast<UCommonTextBlock>(Layers->GetChildAt(0));
    ASSERT_NE(Letter, nullptr) << "no icon: the fallback text";
    EXPECT_EQ(Letter->GetText().ToString(), FString(TEXT("Collection")));
    EXPECT_FLOAT_EQ(Letter->GetFont().Size, 13.f);
    // The margin follows the tile's size: 3 on this 40-high tile, 5 on the 100-high one below.
    EXPECT_FLOAT_EQ(SlotOf(Layers, Chip)->Padding.Left, 3.f);
    EXPECT_EQ(SlotOf(Layers, Chip)->HorizontalAlignment, HAlign_Right);
    EXPECT_FLOAT_EQ(Chip->Background.OutlineSettings.Width, 2.f);
    // The side padding is 0.45 of the font size, 7.65 at font 17.
    EXPECT_FLOAT_EQ(Chip->GetPadding().Left, 17.f * 0.45f);

    // A waste weight card: glyph, corner feather, no chip, a pill of font 13 on a 188 x 100 tile.
    FCardDefinition Weight = Card(ECardEffectType::WasteWeightReduction, 0.25f);
    Weight.Category = ECardCategory::Vehicle;
    USizeBox* Tile = MakeCardEffectTile(Tree, Weight, 188.f, 100.f);
    const UBorder* Frame = Cast<UBorder>(Tile->GetContent());
    // The frame takes its colour from the category and not from the effect, which is why the
    // category was set above.
    EXPECT_EQ(Frame->Background.TintColor.SpecifiedColor, GetColorForCardCategory(ECardCategory::Vehicle));
    const UOverlay* Effect = Cast<UOverlay>(Frame->GetContent());
    // Overlay children draw in order, so the corner icon and the pill have to come after the icon
    // to lie on top of it.
    ASSERT_EQ(Effect->GetChildrenCount(), 3) << "icon, corner icon, value pill";
    const USizeBox* Corner = Cast<USizeBox>(Effect->GetChildAt(1));
    ASSERT_NE(Corner, nullptr);
    EXPECT_FLOAT_EQ(Corner->WidthOverride, 42.f);
    EXPECT_FLOAT_EQ(Corner->HeightOverride, 42.f);
    EXPECT_FLOAT_EQ(SlotOf(Effect, Corner)->Padding.Left, 5.f);
    const UBorder* Pill = Cast<UBorder>(Effect->GetChildAt(2));
    ASSERT_NE(Pill, nullptr);
    const UCommonTextBlock* PillText = Cast<UCommonTextBlock>(Pill->GetContent());
    EXPECT_EQ(PillText->GetText().ToString(), FString(TEXT("-25% kg")));
    EXPECT_FLOAT_EQ(PillText->GetFont().Size, 13.f);
    EXPECT_EQ(SlotOf(Effect, Pill)->VerticalAlignment, VAlign_Bottom);

    // The icon fits 92% x 84% of the tile without stretching (a square glyph: 84 high, 84 wide).
    const USizeBox* Icon = Cast<USizeBox>(Effect->GetChildAt(0));
    // 92% of 188 is 172.96 and 84% of 100 is 84. A square must fit both, so the smaller one sets
    // its side.
    ASSERT_NE(Icon, nullptr);
    EXPECT_FLOAT_EQ(Icon->HeightOverride, 84.f);
    EXPECT_FLOAT_EQ(Icon->WidthOverride, 84.f);

    // An XP card's chip uses the tile's font: round(100 x 0.17) = 17.
    USizeBox* Xp = MakeCardEffectTile(Tree, Card(ECardEffectType::EXPBonus, 0.1f), 188.f, 100.f);
    const UOverlay* XpLayers = Cast<UOverlay>(Cast<UBorder>(Xp->GetContent())->GetContent());
    // Without this flag the loop would pass unnoticed on a tile that has no chip. The chip is
    // looked for by its text, since its position depends on the other layers.
    bool bChip = false;
    for (int32 Index = 0; Index < XpLayers->GetChildrenCount(); ++Index)
        if (const UBorder* Found = Cast<UBorder>(XpLayers->GetChildAt(Index)))
            if (const UCommonTextBlock* Text = Cast<UCommonTextBlock>(Found->GetContent()); Text && Text->GetText().ToString() == TEXT("XP"))
            {
                bChip = true;
                EXPECT_FLOAT_EQ(Text->GetFont().Size, 17.f);
            }
    EXPECT_TRUE(bChip);
}

TEST(CardVisualsTest, AMissingGlyphShowsTheCategoryName)
{
    UWidgetTree* Tree = NewObject<UWidgetTree>();
    FCardDefinition Definition = Card(ECardEffectType::Unsupported, 0.f);
    Definition.Category = ECardCategory::Logistics;
    // Makes sure the name really has no picture, otherwise the tile below would show an icon and
    // prove nothing about the fallback.
    ASSERT_EQ(SorvoUI::GetGlyphIcon(FName(TEXT("NoSuchGlyph"))), nullptr);
    USizeBox* Tile = MakeIconTile(Tree, SorvoUI::GetGlyphIcon(FName(TEXT("NoSuchGlyph"))), 100.f, 60.f,
                                  GetColorForCardCategory(Definition.Category), nullptr, nullptr, nullptr,
                                  StaticEnum<ECardCategory>()->GetDisplayNameTextByValue(int64(Definition.Category)));
    const UOverlay* Layers = Cast<UOverlay>(Cast<UBorder>(Tile->GetContent())->GetContent());
    // The first layer is where the icon would be, so a text block here means that the name took
    // its place.
    const UCommonTextBlock* Letter = Cast<UCommonTextBlock>(Layers->GetChildAt(0));
    ASSERT_NE(Letter, nullptr);
    EXPECT_EQ(Letter->GetText().ToString(), FString(TEXT("Logistics")));
    EXPECT_EQ(Cast<UOverlaySlot>(Letter->Slot)->HorizontalAlignment, HAlign_Center);
}

TEST(CardVisualsTest, PillsAreRoundedLabelsInDarkText)
{
    UWidgetTree* Tree = NewObject<UWidgetTree>();
    UBorder* Pill = MakePill(Tree, FText::FromString(TEXT("OK")), FLinearColor(0.35f, 0.9f, 0.4f, 1.f), 13.f);
    // At font 13 the pill has 7 at the sides and 1 above, so it stays a flat label.
    EXPECT_FLOAT_EQ(Pill->GetPadding().Left, 7.f);
    EXPECT_FLOAT_EQ(Pill->GetPadding().Top, 1.f);
    EXPECT_FLOAT_EQ(Pill->Background.OutlineSettings.CornerRadii.X, 4.f);
    const UCommonTextBlock* Text = Cast<UCommonTextBlock>(Pill->GetContent());
    EXPECT_EQ(Text->ColorAndOpacity.SpecifiedColor, FLinearColor(0.03f, 0.03f, 0.04f, 1.f));
    EXPECT_FLOAT_EQ(Text->GetFont().Size, 13.f);
}
} // namespace

namespace {
const UCommonTextBlock* TileLetterOf(USizeBox* Tile)
{
    // Expects the nesting that the tile builders produce: size box, border, overlay.
    const UOverlay* Layers = Cast<UOverlay>(Cast<UBorder>(Tile->GetContent())->GetContent());
    // Null means that the first layer is something other than text, such as an icon, or that there
    // are no layers. The tests read it as no letter shown.
    return Layers && Layers->GetChildrenCount() > 0 ? Cast<UCommonTextBlock>(Layers->GetChildAt(0)) : nullptr;
}
} // namespace

TEST(UpgradeCategoryIconTest, EachCategoryHasItsGlyphAndAnUnknownOneTheWrench)
{
    // The last row uses a value outside the enum, which must give the wrench instead of an empty
    // name.
    const struct
    {
        EUpgradeCategory Category;
        const TCHAR* Glyph;
    } Cases[] = {
        {EUpgradeCategory::Engine, TEXT("Engine")},           {EUpgradeCategory::FuelTank, TEXT("JerryCan")},
        {EUpgradeCategory::CollectionSystem, TEXT("BinLift")}, {EUpgradeCategory::StorageCapacity, TEXT("Storage")},
        {EUpgradeCategory::WasteHandling, TEXT("Gloves")},     {EUpgradeCategory::Efficiency, TEXT("Eco")},
        {EUpgradeCategory::AutoLoaderCount, TEXT("AutoLoaders")}, {EUpgradeCategory::Suspension, TEXT("Suspension")},
        {EUpgradeCategory::Tyres, TEXT("Tyre")},               {static_cast<EUpgradeCategory>(200), TEXT("Wrench")},
    };
    UWidgetTree* Tree = NewObject<UWidgetTree>();
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Glyph);
        EXPECT_EQ(GetUpgradeCategoryGlyphName(Case.Category), FName(Case.Glyph));
        // The glyph has to load as well, because a right name without a picture would put a letter
        // on the tile.
        EXPECT_NE(SorvoUI::GetGlyphIcon(FName(Case.Glyph)), nullptr);
        USizeBox* Tile = MakeUpgradeCategoryIcon(Tree, Case.Category, 56.f);
        ASSERT_NE(Tile, nullptr);
        EXPECT_FLOAT_EQ(Tile->WidthOverride, 56.f);
        EXPECT_FLOAT_EQ(Tile->HeightOverride, 56.f);
        // The tile is the category's colour at 55%, fully opaque.
        const FLinearColor Colour = UTruckUpgradeSettings::GetCategoryColor(Case.Category);
        const FLinearColor Fill = Cast<UBorder>(Tile->GetContent())->Background.TintColor.SpecifiedColor;
        // A red of 0.8, for example, becomes 0.44. Alpha is left out of the scaling, or the tile
        // would let the panel behind it show through.
        EXPECT_NEAR(Fill.R, Colour.R * 0.55f, 1e-5f);
        EXPECT_NEAR(Fill.G, Colour.G * 0.55f, 1e-5f);
        EXPECT_NEAR(Fill.B, Colour.B * 0.55f, 1e-5f);
        EXPECT_FLOAT_EQ(Fill.A, 1.f);
        // With its glyph loaded, no letter.
        EXPECT_EQ(TileLetterOf(Tile), nullptr);
    }
}

// Run on its own process (ctest runs each test alone), before anything has loaded the engine glyph.
TEST(UpgradeCategoryIconTest, AMissingGlyphShowsTheFirstLetterOfTheCategory)
{
    // The process id in the name keeps test processes that run at the same time from sharing, and
    // deleting, one folder.
    const std::filesystem::path Empty =
        std::filesystem::temp_directory_path() / ("kp-glyphs-" + std::to_string(getpid()));
    std::filesystem::create_directories(Empty);
    // With the content directory pointing at an empty folder, a glyph that is not in memory yet
    // cannot be found.
    FContentManager::SetContentDirOverride(FString(Empty.string().c_str()));
    UWidgetTree* Tree = NewObject<UWidgetTree>();
    // Asked while the override is active, so a result here can just come from an earlier load. The
    // fallback cannot be shown in that case, and the test is skipped further down.
    const bool bLoaded = SorvoUI::GetGlyphIcon(FName(TEXT("Suspension"))) != nullptr;
    USizeBox* Tile = MakeUpgradeCategoryIcon(Tree, EUpgradeCategory::Suspension, 40.f);
    // The override and the folder are cleaned up before the skip and the assertions, since
    // GTEST_SKIP and a failed ASSERT both leave the test at once and would leave later tests
    // without content.
    FContentManager::SetContentDirOverride(FString());
    std::filesystem::remove_all(Empty);
    if (bLoaded)
        GTEST_SKIP() << "the glyph was loaded earlier in this process";
    const UCommonTextBlock* Letter = TileLetterOf(Tile);
    ASSERT_NE(Letter, nullptr);
    // The letter is the start of the category's name, S for Suspension, where the card tiles show
    // the whole name.
    EXPECT_EQ(Letter->GetText().ToString(), FString(TEXT("S")));
    EXPECT_FLOAT_EQ(Letter->GetFont().Size, 13.f);
}
