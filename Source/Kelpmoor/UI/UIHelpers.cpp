/*
 * Builds the shared pieces that the game's screens are put together from: textures found by name,
 * status wording and colours, text blocks, bars, picture tiles, modal frames and menu buttons, and
 * it moves focus by keyboard or gamepad. Nothing is kept here between calls; widgets are
 * constructed in the caller's widget tree, and vehicle data comes from the yard settings and from
 * class defaults. The larger builders are stacked on the smaller ones: a vehicle picture asks for
 * a thumbnail, then for art, then for a tinted tile with a waste icon. Missing input yields null
 * or an empty result, so callers check what they get back.
 */
#include "Kelpmoor/UI/UIHelpers.h"

#include <algorithm>
#include <cmath>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetInput.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/UserWidget.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/UI/WrapBox.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

namespace SorvoUI {
namespace {
// The bare enumerator name, used to form asset names. Renaming an enumerator therefore changes
// which texture is looked up, and the old file is no longer found.
template <typename E> FString EnumName(E Value)
{
    return StaticEnum<E>()->GetNameStringByValue(static_cast<int64>(Value));
}
} // namespace

// Null when the texture does not exist. Callers treat that as normal and fall back to something
// else, hence LOAD_NoWarn. The load is synchronous, so a first request can hold up the frame.
UTexture2D* LoadUITexture(const FString& Folder, const FString& Name)
{
    // An empty name would give a path ending in "/.", which names no asset.
    if (Name.IsEmpty())
        return nullptr;
    // An object path repeats the asset name after the dot: "Icons/Glyphs" and "T_Glyph_Bin" give
    // /Game/UI/Icons/Glyphs/T_Glyph_Bin.T_Glyph_Bin.
    const FString Path = FString::Printf(TEXT("/Game/UI/%s/%s.%s"), *Folder, *Name, *Name);
    return LoadObject<UTexture2D>(nullptr, *Path, nullptr, LOAD_NoWarn);
}

UTexture2D* GetArtIcon(EVehicleType Type)
{
    return LoadUITexture(TEXT("Icons/Vehicles"), FString(TEXT("T_VehicleArt_")) + EnumName(Type));
}

// Trailers share the folder and prefix of the vehicle art; the "Trailer" suffix keeps a trailer
// type from picking up the art of a vehicle type with the same name.
UTexture2D* GetTrailerArtIcon(ETrailerType Type)
{
    return LoadUITexture(TEXT("Icons/Vehicles"), FString(TEXT("T_VehicleArt_")) + EnumName(Type) + TEXT("Trailer"));
}

UTexture2D* GetGlyphIcon(FName Name)
{
    // None has to be caught here: its string is "None", not empty, so LoadUITexture would go
    // looking for T_Glyph_None.
    if (Name.IsNone())
        return nullptr;
    return LoadUITexture(TEXT("Icons/Glyphs"), FString(TEXT("T_Glyph_")) + Name.ToString());
}

// A texture set in the yard settings wins. With no entry for the type, or an entry whose texture
// does not load, the lookup falls through to the naming convention, which may still give null.
UTexture2D* GetThumbnail(EVehicleType Type)
{
    if (const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>())
        if (const TSoftObjectPtr<UTexture2D>* Entry = Settings->ThumbnailByType.Find(Type))
            if (UTexture2D* Texture = Entry->LoadSynchronous())
                return Texture;
    return LoadUITexture(TEXT("Thumbnails/Vehicles"), FString(TEXT("T_Vehicle_")) + EnumName(Type));
}

// Reads the capacities from the vehicle class's default object, so no vehicle needs to be spawned,
// and changes made to a vehicle in the world do not show here. The list is empty when the type has
// no class in the settings, the class is not a van pawn, or it has no upgrade component.
TArray<TPair<EWasteType, float>> GetBaseCapacities(EVehicleType Type, bool& bOutSharedPool, float& OutPoolCapacityKg)
{
    TArray<TPair<EWasteType, float>> Result;
    // Set before the first early return, so the caller's variables hold defined values even when
    // the list comes back empty.
    bOutSharedPool = false;
    OutPoolCapacityKg = 0.f;
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    const TSubclassOf<ASorvoVanPawn>* ClassEntry = Settings ? Settings->VehicleClassByType.Find(Type) : nullptr;
    UClass* VehicleClass = ClassEntry ? ClassEntry->Get() : nullptr;
    // GetDefaultObject below takes the class to be a van pawn, so the check must come first.
    if (!VehicleClass || !VehicleClass->IsChildOf(ASorvoVanPawn::StaticClass()))
        return Result;
    const ASorvoVanPawn* Vehicle = VehicleClass->GetDefaultObject<ASorvoVanPawn>();
    const UTruckUpgradeComponent* Upgrades = Vehicle ? Vehicle->UpgradeComponent : nullptr;
    if (!Upgrades)
        return Result;

    for (const FWasteTypeCapacity& Entry : Upgrades->BaseWasteTypeCapacitiesKg)
        Result.Add(TPair<EWasteType, float>(Entry.WasteType, Entry.CapacityKg));
    // Largest capacity first. The sort is stable, so equal capacities keep their configured order:
    // 500, 800, 500 becomes 800, then the first 500, then the second. MakePictureOfVehicle takes
    // its icon from the front of this order.
    std::stable_sort(
        Result.begin(), Result.end(),
        [](const TPair<EWasteType, float>& A, const TPair<EWasteType, float>& B) { return A.Value > B.Value; });
    bOutSharedPool = Upgrades->bSharedCapacityPool;
    // Zero here means that each type has its own capacity, not that the vehicle holds nothing.
    OutPoolCapacityKg = bOutSharedPool ? Upgrades->GetSharedPoolCapacityKg() : 0.f;
    return Result;
}

// Keeps the order of GetBaseCapacities, so the first element is the type with the largest
// capacity.
TArray<EWasteType> GetBaseWasteTypes(EVehicleType Type)
{
    bool bShared = false;
    float Pool = 0.f;
    TArray<EWasteType> Types;
    for (const TPair<EWasteType, float>& Entry : GetBaseCapacities(Type, bShared, Pool))
        Types.Add(Entry.Key);
    return Types;
}

// The tile tint used when a vehicle has neither thumbnail nor art. Values are linear colour, not
// sRGB, so a code picked from an image editor must be converted first.
FLinearColor GetColorOfVehicleType(EVehicleType Type)
{
    auto C = [](float R, float G, float B) { return FLinearColor(R, G, B, 1.f); };
    switch (Type)
    {
    case EVehicleType::StarterCollectionTruck:
        return C(0.35f, 0.55f, 0.35f);
    case EVehicleType::MediumRecyclingTruck:
        return C(0.2f, 0.5f, 0.75f);
    case EVehicleType::RoadSweeper:
        return C(0.85f, 0.65f, 0.15f);
    case EVehicleType::HazardousWasteVehicle:
        return C(0.8f, 0.3f, 0.2f);
    case EVehicleType::HeavyIndustrialHauler:
        return C(0.93f, 0.62f, 0.05f);
    case EVehicleType::SorvoTruck:
        return C(0.45f, 0.45f, 0.5f);
    case EVehicleType::ElectricVan:
        return C(0.2f, 0.75f, 0.85f);
    case EVehicleType::ElectricSorvoTruck:
        return C(0.15f, 0.8f, 0.6f);
    case EVehicleType::ElectricHauler:
        return C(0.85f, 0.9f, 0.86f);
    case EVehicleType::ElectricSweeper:
        return C(0.55f, 0.85f, 0.25f);
    case EVehicleType::CommercialRecyclingLoader:
        return C(0.1f, 0.55f, 0.25f);
    case EVehicleType::Gritter:
        return C(0.98f, 0.72f, 0.05f);
    case EVehicleType::ScrapyardCrane:
        return C(0.93f, 0.6f, 0.06f);
    case EVehicleType::FrontLoader:
        return C(0.1f, 0.45f, 0.2f);
    case EVehicleType::SmallContainerHauler:
        return C(0.9f, 0.33f, 0.05f);
    case EVehicleType::LargeContainerHauler:
        return C(0.55f, 0.05f, 0.06f);
    case EVehicleType::ScrapVan:
        return C(0.78f, 0.22f, 0.18f);
    case EVehicleType::FoodCaddyVan:
        return C(0.72f, 0.08f, 0.06f);
    case EVehicleType::WEEEVan:
        return C(0.95f, 0.8f, 0.1f);
    case EVehicleType::KerbsideSortVan:
        return C(0.12f, 0.3f, 0.75f);
    case EVehicleType::GardenTimberTruck:
        return C(0.4f, 0.24f, 0.1f);
    case EVehicleType::RefuseFoodPodTruck:
        return C(0.5f, 0.1f, 0.08f);
    case EVehicleType::CageTipper:
        return C(0.08f, 0.45f, 0.25f);
    case EVehicleType::SnowPlough:
        return C(0.95f, 0.45f, 0.08f);
    // A type without a case of its own still gets a visible, neutral tile.
    default:
        return C(0.4f, 0.4f, 0.4f);
    }
}

// One radius serves all four corners.
FSlateBrush MakeRoundedBrush(const FLinearColor& Fill, float Radius, const FLinearColor& Outline, float OutlineWidth)
{
    FSlateBrush Brush = MakeColorBrush(Fill, ESlateBrushDrawType::RoundedBox);
    Brush.OutlineSettings =
        FSlateBrushOutlineSettings(FVector4(Radius, Radius, Radius, Radius), FSlateColor(Outline), OutlineWidth);
    return Brush;
}

// Sorts the bearing of the location, relative to where the actor faces, into eight sectors of 45
// degrees, each centred on its direction. Height plays no part. The text is empty without an
// actor.
FString DescribeDirection(const AActor* Actor, const FVector& WorldLocation)
{
    if (!Actor)
        return FString();
    const FVector To = WorldLocation - Actor->GetActorLocation();
    // Yaw 0 points along +X, which is why Y goes first into atan2.
    const double ToYaw = FMath::RadiansToDegrees(std::atan2(To.Y, To.X));
    const USceneComponent* Root = Actor->GetRootComponent();
    const double FacingYaw = Root ? Root->GetComponentRotation().Yaw : 0.0;
    // Positive means to the right.
    const double Heading = FRotator::NormalizeAxis(ToYaw - FacingYaw);
    // Normalising above brings the difference into the half turn on either side: facing 170 with
    // the target at -170 gives -340, which becomes 20 and reads "ahead". Unnormalised, it would
    // pass every limit below and read "behind".
    const double G = std::abs(Heading);
    const bool bRight = Heading >= 0.0;
    if (G < 22.5)
        return TEXT("ahead");
    if (G < 67.5)
        return bRight ? TEXT("ahead-right") : TEXT("ahead-left");
    if (G < 112.5)
        return bRight ? TEXT("right") : TEXT("left");
    if (G < 157.5)
        return bRight ? TEXT("behind-right") : TEXT("behind-left");
    return TEXT("behind");
}

// Takes centimetres: 45678 gives "457 m" and 150000 gives "1.5 km". The unit is picked before
// rounding, so the switch to kilometres comes at exactly 1000 m.
FString FormatDistance(float DistanceCm)
{
    const float Metres = DistanceCm / 100.f;
    if (Metres >= 1000.f)
        return FString::Printf(TEXT("%.1f km"), Metres / 1000.f);
    return FString::Printf(TEXT("%.0f m"), Metres);
}

FString FormatMoneyWhole(float Amount)
{
    return FormatMoney(Amount, 0);
}

// A state without a case gives an empty string, and StatusColor gives white for it. The two
// switches cover the same states, so a new state with a status line needs a case in both.
FString StatusText(EHaulJobState State)
{
    switch (State)
    {
    case EHaulJobState::AwaitingDestination:
        return TEXT("CHOOSE A DESTINATION");
    case EHaulJobState::Assigned:
        return TEXT("READY TO HITCH");
    case EHaulJobState::InTransit:
        return TEXT("IN TRANSIT");
    default:
        return FString();
    }
}

FLinearColor StatusColor(EHaulJobState State)
{
    switch (State)
    {
    case EHaulJobState::AwaitingDestination:
        return FLinearColor(1.f, 0.75f, 0.1f, 1.f);
    case EHaulJobState::Assigned:
        return FLinearColor(0.75f, 0.9f, 1.f, 1.f);
    case EHaulJobState::InTransit:
        return FLinearColor(0.6f, 1.f, 0.6f, 1.f);
    default:
        return FLinearColor(1.f, 1.f, 1.f, 1.f);
    }
}

// The display text, meant for the player. It can differ from the enumerator name that EnumName
// returns, so it must not be used to build asset names.
FString WasteTypeName(EWasteType Type)
{
    return StaticEnum<EWasteType>()->GetDisplayNameTextByValue(static_cast<int64>(Type)).ToString();
}

// Without a tree the null from MakeTextLine is passed on.
UCommonTextBlock* MakeText(UWidgetTree* Tree, const FText& Text, float FontSize, const FLinearColor& Color,
                           bool bAutoWrap)
{
    UCommonTextBlock* Block = MakeTextLine(Tree, Text, FontSize, Color);
    if (Block)
        Block->SetAutoWrapText(bAutoWrap);
    return Block;
}

UCommonTextBlock* MakeTextLine(UWidgetTree* Tree, const FText& Text, float FontSize, const FLinearColor& Color)
{
    if (!Tree)
        return nullptr;
    UCommonTextBlock* Block = Tree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass());
    Block->SetText(Text);
    Block->SetColorAndOpacity(FSlateColor(Color));
    // The font is a copy: only the size is changed and the whole is set back, so the block's
    // typeface and other font settings survive.
    FSlateFontInfo Font = Block->GetFont();
    Font.Size = FontSize;
    Block->SetFont(Font);
    return Block;
}

UCommonTextBlock* MakeCaption(UWidgetTree* Tree, const FText& Text)
{
    return MakeText(Tree, Text, 11.f, FLinearColor(0.6f, 0.6f, 0.6f, 1.f), false);
}

// Small grey caption above its value. Neither line wraps, so the stat asks for the width of the
// longer one.
UVerticalBox* MakeStat(UWidgetTree* Tree, const FText& Caption, const FText& Value, const FLinearColor& ValueColor,
                       float ValueSize)
{
    if (!Tree)
        return nullptr;
    UVerticalBox* Box = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Box->AddChildToVerticalBox(MakeText(Tree, Caption, 10.f, FLinearColor(0.6f, 0.6f, 0.6f, 1.f), false));
    Box->AddChildToVerticalBox(MakeText(Tree, Value, ValueSize, ValueColor, false));
    return Box;
}

// Comes back without content; the caller puts its own widget in, as AddCardShopBody does with the
// detail column.
UBorder* MakeFrame(UWidgetTree* Tree)
{
    if (!Tree)
        return nullptr;
    UBorder* Frame = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Frame->SetBrush(
        MakeRoundedBrush(FLinearColor(0.035f, 0.04f, 0.05f, 0.97f), 8.f, FLinearColor(1.f, 1.f, 1.f, 0.12f), 1.f));
    Frame->SetPadding(FMargin(16.f, 14.f, 16.f, 14.f));
    return Frame;
}

// Appends three rows to Column: the card grid beside the detail panel, the status line, and the
// close button. Rows stack in the order they are added, so a title or tabs must go into Column
// before this call. The caller fills the grid and the detail box and binds the close button, which
// has no click handler yet. Without a tree or column nothing is added and the returned parts are
// as default-constructed.
FCardShopBody AddCardShopBody(UWidgetTree* Tree, UVerticalBox* Column, const FLinearColor& StatusColor, float StatusGap,
                              float ScrollbarThickness)
{
    FCardShopBody Parts;
    if (!Tree || !Column)
        return Parts;
    UHorizontalBox* Body = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("BodyRow")));
    UVerticalBoxSlot* BodySlot = Column->AddChildToVerticalBox(Body);
    // Fill gives this row the height the status line and close button leave over. With automatic
    // size it would grow with its cards, and the scroll boxes would have no limit to scroll
    // within.
    BodySlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    BodySlot->SetPadding(FMargin(0.f, 0.f, 0.f, 10.f));
    Parts.GridScroll = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("GridScroll")));
    // Zero or less leaves the scroll box's own thickness and padding as they are.
    if (ScrollbarThickness > 0.f)
    {
        Parts.GridScroll->ScrollbarThickness = FVector2D(ScrollbarThickness, ScrollbarThickness);
        Parts.GridScroll->ScrollbarPadding = FMargin(6.f, 0.f, 0.f, 0.f);
    }
    UHorizontalBoxSlot* GridSlot = Body->AddChildToHorizontalBox(Parts.GridScroll);
    // The grid takes the width left by the detail panel and the gap: in a column 1600 wide, 1600 -
    // 400 - 16 = 1184. The cards wrap within that.
    GridSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    GridSlot->SetPadding(FMargin(0.f, 0.f, 16.f, 0.f));
    Parts.CardGrid = Tree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName(TEXT("CardGrid")));
    Parts.CardGrid->SetInnerSlotPadding(FVector2D(10.0, 10.0));
    Parts.GridScroll->AddChildToScrollBox(Parts.CardGrid);

    USizeBox* DetailSize = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("DetailSize")));
    // A fixed width, so that selecting a card with longer details does not squeeze the grid and
    // rewrap the cards.
    DetailSize->SetWidthOverride(400.f);
    Body->AddChildToHorizontalBox(DetailSize);
    UBorder* DetailFrame = MakeFrame(Tree);
    DetailSize->SetContent(DetailFrame);
    Parts.DetailScroll = Tree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName(TEXT("DetailScroll")));
    DetailFrame->SetContent(Parts.DetailScroll);
    Parts.DetailBox = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("DetailBox")));
    Parts.DetailScroll->AddChildToScrollBox(Parts.DetailBox);

    Parts.StatusText = MakeText(Tree, FText::GetEmpty(), 14.f, StatusColor, true);
    Parts.StatusText->SetJustification(ETextJustify::Center);
    UVerticalBoxSlot* StatusSlot = Column->AddChildToVerticalBox(Parts.StatusText);
    // The text needs the full width of the column for its wrapping and centring to work against.
    StatusSlot->SetHorizontalAlignment(HAlign_Fill);
    StatusSlot->SetPadding(FMargin(0.f, 0.f, 0.f, StatusGap));

    USizeBox* CloseBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    CloseBox->SetWidthOverride(240.f);
    Parts.CloseButton = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(TEXT("CloseButton")));
    Parts.CloseButton->SetLabel(NSLOCTEXT("SorvoUI", "CloseButton", "CLOSE"));
    Parts.CloseButton->SetActionStyle();
    CloseBox->SetContent(Parts.CloseButton);
    Column->AddChildToVerticalBox(CloseBox)->SetHorizontalAlignment(HAlign_Center);
    return Parts;
}

// Adds a dimming layer over the whole canvas and a centred panel above it, and returns the panel.
// Content may be null; the caller can then fill the returned border itself.
UBorder* AddModalFrame(UWidgetTree* Tree, UCanvasPanel* Canvas, float DimAlpha, UWidget* Content)
{
    if (!Tree || !Canvas)
        return nullptr;
    UBorder* Dim = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Dim")));
    Dim->SetBrush(MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, DimAlpha)));
    UCanvasPanelSlot* DimSlot = Canvas->AddChildToCanvas(Dim);
    // Anchors spanning 0 to 1 with zero offsets stretch the layer to the canvas at any size.
    DimSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    DimSlot->SetOffsets(FMargin(0.f, 0.f, 0.f, 0.f));
    DimSlot->SetZOrder(0);

    UBorder* Panel = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("ModalPanel")));
    Panel->SetBrush(
        MakeRoundedBrush(FLinearColor(0.045f, 0.05f, 0.06f, 0.98f), 10.f, FLinearColor(1.f, 1.f, 1.f, 0.14f), 1.f));
    Panel->SetPadding(FMargin(28.f, 24.f, 28.f, 24.f));
    if (Content)
        Panel->SetContent(Content);
    UCanvasPanelSlot* PanelSlot = Canvas->AddChildToCanvas(Panel);
    // A point anchor in the middle, with the alignment putting the panel's own middle on it;
    // without the alignment its top left corner would sit there. Sized to its content, the panel
    // grows evenly to both sides.
    PanelSlot->SetAnchors(FAnchors(0.5f, 0.5f));
    PanelSlot->SetAlignment(FVector2D(0.5, 0.5));
    PanelSlot->SetAutoSize(true);
    PanelSlot->SetZOrder(1);
    return Panel;
}

// The fraction is built in as layout weights, and a changed value calls for a new bar. With a
// width of 200 and a fraction of 0.25 the fill is 50 wide and the empty part 150. A corner radius
// of half the height rounds the ends.
USizeBox* MakeBar(UWidgetTree* Tree, float Fraction, const FLinearColor& FillColor, float Width, float Height)
{
    if (!Tree)
        return nullptr;
    // Keeps both weights from going negative when a caller passes, say, a load above its capacity.
    Fraction = std::clamp(Fraction, 0.f, 1.f);
    USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Box->SetWidthOverride(Width);
    Box->SetHeightOverride(Height);
    UBorder* Track = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Track->SetBrush(MakeRoundedBrush(FLinearColor(1.f, 1.f, 1.f, 0.12f), Height / 2.f));
    Track->SetPadding(FMargin(0.f));
    Box->SetContent(Track);
    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Track->SetContent(Row);
    if (Fraction > 0.f)
    {
        UBorder* FillBorder = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
        FillBorder->SetBrush(MakeRoundedBrush(FillColor, Height / 2.f));
        Row->AddChildToHorizontalBox(FillBorder)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, Fraction));
    }
    // The empty box takes up the remaining weight. Without it the fill would be the row's sole
    // Fill child and take the full width whatever its fraction. At 0 and at 1 the part with no
    // weight is left out.
    if (Fraction < 1.f)
    {
        USizeBox* Rest = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        Row->AddChildToHorizontalBox(Rest)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f - Fraction));
    }
    return Box;
}

// Shows the first of these it is given: the picture, the icon on a tinted tile, the fallback text
// on the same tile. With none of them the tile stays plain but keeps its size, so a layout does
// not shift for missing art.
USizeBox* MakePicture(UWidgetTree* Tree, UTexture2D* Picture, float Width, float Height, const FLinearColor& Tint,
                      const FText& FallbackText, UTexture2D* Icon)
{
    if (!Tree)
        return nullptr;
    USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Box->SetWidthOverride(Width);
    Box->SetHeightOverride(Height);
    UBorder* Border = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Box->SetContent(Border);
    if (Picture)
    {
        Border->SetBrush(
            MakeRoundedBrush(FLinearColor(0.f, 0.f, 0.f, 0.5f), 5.f, FLinearColor(1.f, 1.f, 1.f, 0.15f), 1.f));
        // One unit of padding keeps the image off the outline.
        Border->SetPadding(FMargin(1.f));
        UImage* Image = Tree->ConstructWidget<UImage>(UImage::StaticClass());
        Image->SetBrushFromTexture(Picture, false);
        // The brush is told not to take the texture's size, so the size to draw at is set by hand.
        Image->Brush.ImageSize = FVector2D(Width, Height);
        Border->SetContent(Image);
        return Box;
    }
    // The fill is the tint at 35 %, dark enough for the outline and text in the stronger tint to
    // stand out: (0.8, 0.3, 0.2) becomes (0.28, 0.105, 0.07).
    const FLinearColor Fill(Tint.R * 0.35f, Tint.G * 0.35f, Tint.B * 0.35f, 1.f);
    Border->SetBrush(MakeRoundedBrush(Fill, 5.f, FLinearColor(Tint.R, Tint.G, Tint.B, 0.6f), 1.f));
    Border->SetHorizontalAlignment(HAlign_Center);
    Border->SetVerticalAlignment(VAlign_Center);
    const float A = std::min(Width, Height);
    if (Icon)
    {
        USizeBox* IconBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        // Square, at 60 % of the shorter side, so it fits either way round: a 120 by 80 tile gets
        // an icon of 48.
        IconBox->SetWidthOverride(0.6f * A);
        IconBox->SetHeightOverride(0.6f * A);
        UImage* Image = Tree->ConstructWidget<UImage>(UImage::StaticClass());
        Image->SetBrushFromTexture(Icon, false);
        IconBox->SetContent(Image);
        Border->SetContent(IconBox);
    }
    else if (!FallbackText.IsEmpty())
    {
        // 32 % of the shorter side, held between 12 and 48: a side of 80 gives 25.6, so 26, while
        // a side of 30 gives 10 and is raised to 12.
        const float Size = static_cast<float>(std::clamp(FMath::RoundToInt(0.32f * A), 12, 48));
        Border->SetContent(MakeText(Tree, FallbackText, Size, FLinearColor(Tint.R, Tint.G, Tint.B, 0.9f), false));
    }
    return Box;
}

// Prefers the thumbnail, then the art, then a tile in the type's colour. bShowWasteTypes has an
// effect in the art case alone, where a row of waste icons is laid above the art.
UWidget* MakePictureOfVehicle(UWidgetTree* Tree, EVehicleType Type, float Width, float Height, bool bShowWasteTypes)
{
    if (!Tree)
        return nullptr;
    const TArray<EWasteType> Types = GetBaseWasteTypes(Type);
    UTexture2D* Thumb = GetThumbnail(Type);
    // The art is looked up only when there is no thumbnail, which saves a load whose result would
    // go unused.
    UTexture2D* Art = Thumb ? nullptr : GetArtIcon(Type);
    const FLinearColor TileColor(0.15f, 0.17f, 0.21f, 1.f);
    if (!Thumb && Art)
    {
        if (!bShowWasteTypes || Types.IsEmpty())
            return MakeIconTile(Tree, Art, Width, Height, TileColor);

        // Icons are 19 % of the height, between 14 and 24. For a tile of 160 by 100 that is 19;
        // with a gap of 3, (160 - 12) / 22 gives 6 places, one is held back, and the limit is 5.
        // Even a very narrow tile allows one icon.
        const float M = std::clamp(0.19f * Height, 14.f, 24.f);
        const int32 MaxIcons = std::max(FMath::FloorToInt((Width - 12.f) / (M + 3.f)) - 1, 1);
        // At least 1, since both sizes are divided by below.
        const float ArtW = std::max(static_cast<float>(Art->GetSizeX()), 1.f);
        const float ArtH = std::max(static_cast<float>(Art->GetSizeY()), 1.f);
        // The largest scale at which the art fits both the height under the icon row and the
        // width, with its proportions kept. In the 160 by 100 tile, art of 512 by 256 may scale by
        // 69 / 256 or 150 / 512; the smaller is 69 / 256, and the art is shown at 138 by 69.
        const float Scale = std::min((Height - M - 12.f) / ArtH, (Width - 10.f) / ArtW);

        USizeBox* Outer = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        Outer->SetWidthOverride(Width);
        Outer->SetHeightOverride(Height);
        UBorder* Border = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
        Border->SetBrush(MakeRoundedBrush(TileColor, 6.f, FLinearColor(0.42f, 0.45f, 0.5f, 0.7f), 1.f));
        Border->SetPadding(FMargin(2.f));
        Outer->SetContent(Border);
        UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
        Border->SetContent(Column);

        UVerticalBoxSlot* RowSlot = Column->AddChildToVerticalBox(MakeWasteTypeIconRow(Tree, Types, M, MaxIcons));
        RowSlot->SetHorizontalAlignment(HAlign_Left);
        RowSlot->SetPadding(FMargin(4.f, 3.f, 4.f, 1.f));

        USizeBox* ArtBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        ArtBox->SetWidthOverride(static_cast<float>(FMath::RoundToInt(ArtW * Scale)));
        ArtBox->SetHeightOverride(static_cast<float>(FMath::RoundToInt(ArtH * Scale)));
        UImage* ArtImage = Tree->ConstructWidget<UImage>(UImage::StaticClass());
        ArtImage->SetBrushFromTexture(Art, false);
        ArtBox->SetContent(ArtImage);
        UVerticalBoxSlot* ArtSlot = Column->AddChildToVerticalBox(ArtBox);
        ArtSlot->SetHorizontalAlignment(HAlign_Center);
        ArtSlot->SetVerticalAlignment(VAlign_Center);
        // Gives the art the height left under the icon row, which is the space it is centred in.
        ArtSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
        return Outer;
    }
    // The waste type with the largest capacity stands for the vehicle. MakePicture ignores the
    // icon when there is a thumbnail, and without any waste types the tile is left plain.
    UTexture2D* Icon = Types.IsEmpty() ? nullptr : GetIconForWasteType(Types[0]);
    return MakePicture(Tree, Thumb, Width, Height, GetColorOfVehicleType(Type), FText::GetEmpty(), Icon);
}

// Appends a full-width button with a gap of 16 below it. No click handler is bound; AddMenuButton
// does that too.
USorvoMenuButton* CreateMenuButton(UUserWidget* Owner, UVerticalBox* Column, const FText& Label)
{
    if (!Owner || !Column || !Owner->WidgetTree)
        return nullptr;
    USorvoMenuButton* Button = Owner->WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
    if (!Button)
        return nullptr;
    Button->SetLabel(Label);
    UVerticalBoxSlot* ButtonSlot = Column->AddChildToVerticalBox(Button);
    ButtonSlot->SetPadding(FMargin(0.f, 0.f, 0.f, 16.f));
    ButtonSlot->SetHorizontalAlignment(HAlign_Fill);
    return Button;
}

USorvoMenuButton* AddMenuButton(UUserWidget* Owner, UVerticalBox* Column, const FText& Label,
                                const FSimpleDelegate& OnClicked, float Spacing)
{
    USorvoMenuButton* Button = CreateMenuButton(Owner, Column, Label);
    if (!Button)
        return nullptr;
    Button->OnClicked().Add(OnClicked);
    // Replaces the gap CreateMenuButton has just set. The slot exists by now because the button
    // was added to the column there.
    if (UVerticalBoxSlot* ButtonSlot = Cast<UVerticalBoxSlot>(Button->Slot))
        ButtonSlot->SetPadding(FMargin(0.f, 0.f, 0.f, Spacing));
    return Button;
}

// Makes a new canvas the root of the owner's widget tree, in place of any root set before, so it
// comes first when a screen is built and the rest goes into the returned canvas.
UCanvasPanel* BuildMenuCanvas(UUserWidget* Owner, UWidget* Backdrop)
{
    if (!Owner || !Owner->WidgetTree)
        return nullptr;
    UCanvasPanel* Canvas =
        Owner->WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    Owner->WidgetTree->RootWidget = Canvas;
    // Goes in before anything else, so that later children of the same Z order are drawn over it.
    if (Backdrop)
    {
        UCanvasPanelSlot* BackdropSlot = Canvas->AddChildToCanvas(Backdrop);
        BackdropSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
        BackdropSlot->SetOffsets(FMargin(0.f, 0.f, 0.f, 0.f));
    }
    return Canvas;
}

// True means that the key was used up; for other keys, or without a column, it is false and the
// caller can pass the key on. Each child of the column counts as a stop, so a column with captions
// or spacers between its buttons does not suit this.
bool StepFocusAlongColumn(UVerticalBox* Column, const FKey& Key)
{
    const bool bUp = Key == EKeys::Up || Key == EKeys::Gamepad_DPad_Up || Key == EKeys::Gamepad_LeftStick_Up;
    const bool bDown = Key == EKeys::Down || Key == EKeys::Gamepad_DPad_Down || Key == EKeys::Gamepad_LeftStick_Down;
    if (!(bUp || bDown) || !Column) return false;

    const int32 Count = Column->GetChildrenCount();
    // An empty column still uses up the key, though there is nothing to focus.
    if (Count == 0) return true;
    int32 Index = INDEX_NONE;
    for (int32 I = 0; I < Count; ++I)
    {
        const UWidget* Child = Column->GetChildAt(I);
        // Focus often sits on a widget inside the child, so the search climbs from the focused
        // widget through its parents until it meets the child.
        for (const UWidget* W = FWidgetInput::Get().GetFocusedWidget(); W; W = W->GetParent())
            if (W == Child) Index = I;
    }
    // With no focus in the column, either direction starts at the first child. Otherwise the step
    // stops at the ends without wrapping: of 4 children, down from index 3 stays at 3.
    Index = Index == INDEX_NONE ? 0 : FMath::Clamp(Index + (bDown ? 1 : -1), 0, Count - 1);
    FWidgetInput::Get().SetFocus(Column->GetChildAt(Index), EFocusCause::Navigation);
    return true;
}
// Returns the cell the step ends on, which is the current one when nothing lies further that way,
// or null for a key that is no direction and for an empty list. Null entries are passed over in
// the search by position.
UWidget* StepFocusAcrossGrid(const TArray<UWidget*>& Cells, const FKey& Key)
{
    // Screen coordinates, with Y growing downwards, so up is -1.
    FVector2D Way(0.0, 0.0);
    if (Key == EKeys::Left || Key == EKeys::Gamepad_DPad_Left || Key == EKeys::Gamepad_LeftStick_Left)
        Way = FVector2D(-1.0, 0.0);
    else if (Key == EKeys::Right || Key == EKeys::Gamepad_DPad_Right || Key == EKeys::Gamepad_LeftStick_Right)
        Way = FVector2D(1.0, 0.0);
    else if (Key == EKeys::Up || Key == EKeys::Gamepad_DPad_Up || Key == EKeys::Gamepad_LeftStick_Up)
        Way = FVector2D(0.0, -1.0);
    else if (Key == EKeys::Down || Key == EKeys::Gamepad_DPad_Down || Key == EKeys::Gamepad_LeftStick_Down)
        Way = FVector2D(0.0, 1.0);
    else
        return nullptr;
    if (Cells.IsEmpty())
        return nullptr;

    int32 Current = INDEX_NONE;
    for (int32 I = 0; I < Cells.Num(); ++I)
        if (Cells[I] && Cells[I]->HasFocusedDescendants())
            Current = I;
    // When no cell holds the focus, any direction goes to the first one.
    int32 Next = 0;
    if (Current != INDEX_NONE)
    {
        auto Centre = [](const UWidget* W) {
            const FGeometry& G = W->GetCachedGeometry();
            return G.GetAbsolutePosition() + G.GetAbsoluteSize() * 0.5;
        };
        // A cell that has not been laid out has no size, and positions mean nothing yet. The step
        // then follows list order: right and down go one on, left and up one back, held within the
        // list.
        const bool bLaidOut = Cells[Current]->GetCachedGeometry().GetAbsoluteSize().X > 0.0;
        Next = Current;
        if (!bLaidOut)
            Next = FMath::Clamp(Current + int32(Way.X + Way.Y), 0, Cells.Num() - 1);
        else
        {
            // The nearest along the way, a step across counting double.
            const FVector2D From = Centre(Cells[Current]);
            // Best has no meaning until a candidate is found; Next still being Current marks that
            // state, so the first one found is taken whatever its score.
            double Best = 0.0;
            for (int32 I = 0; I < Cells.Num(); ++I)
            {
                if (I == Current || !Cells[I])
                    continue;
                const FVector2D To = Centre(Cells[I]) - From;
                const double Along = To.X * Way.X + To.Y * Way.Y;
                // Drops cells behind or level with the current one. The margin of one unit keeps
                // tiny layout differences within a row from counting as a step up or down.
                if (Along < 1.0)
                    continue;
                // Going down from (100, 100), a cell at (100, 320) scores 220, while a nearer one
                // at (210, 210) is 110 along and 110 across and scores 330. The cell straight
                // below wins. On equal scores the earlier cell in the list is kept.
                const double Across = std::abs(To.X * Way.Y - To.Y * Way.X);
                const double Score = Along + 2.0 * Across;
                if (Next == Current || Score < Best)
                    Next = I, Best = Score;
            }
        }
    }
    // At the edge of the grid the focus is left alone rather than set again on the same cell.
    if (Next != Current && Cells[Next])
        FWidgetInput::Get().SetFocus(Cells[Next], EFocusCause::Navigation);
    return Cells[Next];
}
} // namespace SorvoUI
