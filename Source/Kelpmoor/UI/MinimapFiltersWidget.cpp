/*
 * Builds the minimap filter panel in code and ties it to the user settings object, which holds the
 * real state; the check boxes and slider are just a view of it. The widget tree is made once on
 * initialisation, and each activation loads the current settings into it and rebuilds the bin
 * list. A click or drag goes to a handler that writes to the settings at once, and deactivation
 * calls SaveSettings. Route changes also notify the route subsystem, and a syncing flag keeps the
 * route handlers quiet while their boxes are being filled from the settings.
 */
#include "Kelpmoor/UI/MinimapFiltersWidget.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CheckBox.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/UniformGridPanel.h"
#include "Engine/UI/UniformGridSlot.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSettings.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSubsystem.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "MinimapFilters"

KP_BEGIN_CLASS(UMinimapFiltersWidget)
KP_PROPERTY(AreaRadiusSlider, Plain)
KP_PROPERTY(AreaRadiusValueText, Plain)
KP_PROPERTY(RouteEnabledBox, Plain)
KP_PROPERTY(RouteLitterBox, Plain)
KP_PROPERTY(RouteScrapBox, Plain)
KP_PROPERTY(RouteTypeGrid, Plain)
KP_END_CLASS()

namespace {
// Loop indices below this count are cast straight to EMinimapCategory, so the enum needs valid
// values from 0 to 17. The grid lays them out as two columns of nine, so a different count also
// means looking at the 9 in the slot arithmetic.
constexpr int32 NumCategories = 18;
// These two bounds serve as the slider's range and as the clamp for the displayed radius, so the
// handle and the text beside it agree.
constexpr float MinRadius = 50.f;
constexpr float MaxRadius = 1000.f;
// Shown when there is no settings object to read. It has to lie between MinRadius and MaxRadius,
// because this path skips the clamp.
constexpr float RadiusWithoutSettings = 150.f;
const FLinearColor White(1.f, 1.f, 1.f, 1.f);
const FLinearColor FiltersGrey(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor FiltersGold(1.f, 0.78f, 0.15f, 1.f);
const FLinearColor DarkOutline(0.f, 0.f, 0.f, 0.7f);

// A hint wraps at the width its column leaves it instead of ending in an ellipsis.
UCommonTextBlock* FiltersWrapped(UCommonTextBlock* Text)
{
    Text->SetAutoWrapText(true);
    return Text;
}

// Sets alignment and padding on whichever kind of slot a panel returned. A slot that is not a
// UAlignedSlot fails the cast and is left as it was, without any error.
void FiltersAlign(UPanelSlot* Slot, EHorizontalAlignment H, EVerticalAlignment V, const FMargin& Padding = FMargin(0.f))
{
    if (UAlignedSlot* Aligned = Cast<UAlignedSlot>(Slot))
    {
        Aligned->SetHorizontalAlignment(H);
        Aligned->SetVerticalAlignment(V);
        Aligned->SetPadding(Padding);
    }
}

// Gives the child a fill weight of 1. Several children added this way share the row equally, as
// the three buttons do, while a single one takes what the fixed-width neighbours leave, as the
// radius slider does.
void AddFilling(UHorizontalBox* Row, UWidget* Child, const FMargin& Padding)
{
    UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(Child);
    FiltersAlign(Slot, HAlign_Fill, VAlign_Center, Padding);
    Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
}

USizeBox* FiltersSizeBox(UWidgetTree* Tree, float Width, float Height, FName Name = NAME_None)
{
    USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), Name);
    // Zero or less means no override, so that dimension follows the content. A call with 200 and 0
    // gives a box 200 wide and as high as its text.
    if (Width > 0.f)
        Box->SetWidthOverride(Width);
    if (Height > 0.f)
        Box->SetHeightOverride(Height);
    return Box;
}

// A small coloured square (or disc) in front of an option's texts.
UWidget* MakeSwatch(UWidgetTree* Tree, float Size, const FSlateBrush& Brush)
{
    // The border has no content that could give it a size, so the size box around it is what makes
    // the swatch visible at all.
    USizeBox* Box = FiltersSizeBox(Tree, Size, Size);
    UBorder* Fill = Tree->ConstructWidget<UBorder>();
    Fill->SetBrush(Brush);
    Box->SetContent(Fill);
    return Box;
}

UWidget* MakeCategoryIcon(UWidgetTree* Tree, const FMinimapCategoryInfo& Info)
{
    // The outer box is 26 by 26 for every shape, so the texts of all rows start at the same x
    // position even though a dot is only 12 wide and the other shapes are 24.
    USizeBox* Outer = FiltersSizeBox(Tree, 26.f, 26.f);
    const float Size = Info.Shape == EMinimapMarkerShape::Dot ? 12.f : 24.f;
    USizeBox* Inner = FiltersSizeBox(Tree, Size, Size);
    Outer->SetContent(Inner);
    FiltersAlign(Outer->GetContentSlot(), HAlign_Center, VAlign_Center);
    UBorder* Shape = Tree->ConstructWidget<UBorder>();
    // A badge keeps a fixed corner radius of 6 and so stays a rounded square. Other shapes use
    // half their size, which makes a full circle: 12 for a 24 wide marker, 6 for a 12 wide dot.
    if (Info.Shape == EMinimapMarkerShape::Badge)
        Shape->SetBrush(SorvoUI::MakeRoundedBrush(Info.Color, 6.f, White, 2.f));
    else
        Shape->SetBrush(SorvoUI::MakeRoundedBrush(Info.Color, Size / 2.f, DarkOutline, 1.5f));
    Inner->SetContent(Shape);
    if (!Info.Glyph.IsEmpty())
    {
        // Picks the glyph colour that contrasts with the marker. A white marker has luminance 1
        // and gets the near-black glyph; a dark blue one falls below 0.5 and gets white.
        const FLinearColor GlyphColour =
            Info.Color.GetLuminance() > 0.5f ? FLinearColor(0.04f, 0.05f, 0.06f, 1.f) : White;
        Shape->SetHorizontalAlignment(HAlign_Center);
        Shape->SetVerticalAlignment(VAlign_Center);
        UCommonTextBlock* Glyph = SorvoUI::MakeTextLine(Tree, FText::AsCultureInvariant(Info.Glyph), 10.f, GlyphColour);
        Glyph->SetJustification(ETextJustify::Center);
        Shape->SetContent(Glyph);
    }
    return Outer;
}

// A check box with a swatch, a title and (when not empty) a grey subtitle.
UCheckBox* MakeOptionBox(UWidgetTree* Tree, const FText& Title, const FText& Subtitle, const FLinearColor& Colour,
                         FName Name)
{
    // The box comes back with no handler bound and no checked state set. The caller binds
    // OnCheckStateChanged, and SyncRoute sets the tick later.
    UCheckBox* Box = Tree->ConstructWidget<UCheckBox>(UCheckBox::StaticClass(), Name);
    UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>();
    Box->SetContent(Row);
    FiltersAlign(Row->AddChildToHorizontalBox(MakeSwatch(Tree, 14.f, SorvoUI::MakeRoundedBrush(Colour, 3.f, DarkOutline, 1.f))),
          HAlign_Left, VAlign_Center, FMargin(6.f, 0.f, 8.f, 0.f));
    UVerticalBox* Texts = Tree->ConstructWidget<UVerticalBox>();
    Texts->AddChildToVerticalBox(SorvoUI::MakeTextLine(Tree, Title, 13.f, White));
    if (!Subtitle.IsEmpty())
        Texts->AddChildToVerticalBox(FiltersWrapped(SorvoUI::MakeTextLine(Tree, Subtitle, 11.f, FiltersGrey)));
    FiltersAlign(Row->AddChildToHorizontalBox(Texts), HAlign_Left, VAlign_Center);
    return Box;
}

// Maps a waste type to its bit in RouteBinWasteTypeMask: an enumerator with value 3 gives 1 << 3 =
// 8. The value has to stay below 32, the width of the shifted int32. Reordering the enum would
// change the meaning of masks that are already stored.
int32 WasteBit(EWasteType Type)
{
    return 1 << int32(Type);
}
} // namespace

UMinimapFiltersWidget::UMinimapFiltersWidget()
{
    bAllowBackNavigation = true;
    bPausesGame = true;
}

void UMinimapFiltersWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // AreaRadiusSlider doubles as the marker that the tree has been built, so a second call does
    // not build it again. Without a WidgetTree nothing is created and the widget pointers stay
    // unset, which is why the sync methods test them before use.
    if (!WidgetTree || AreaRadiusSlider)
        return;
    UWidgetTree* Tree = WidgetTree;

    UCanvasPanel* Canvas = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    Tree->RootWidget = Canvas;
    UBorder* Dim = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Dim")));
    Dim->SetBrush(MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, 0.4f)));
    UCanvasPanelSlot* DimSlot = Canvas->AddChildToCanvas(Dim);
    // Anchors from 0 to 1 with zero offsets stretch the dimming layer over the whole canvas. It is
    // added before the panel so that the panel is drawn on top of it.
    DimSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    DimSlot->SetOffsets(FMargin(0.f));

    UBorder* Panel = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
    Panel->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.035f, 0.04f, 0.05f, 0.96f), 10.f,
                                              FLinearColor(1.f, 1.f, 1.f, 0.12f), 1.f));
    Panel->SetPadding(FMargin(26.f, 20.f, 26.f, 20.f));
    UCanvasPanelSlot* PanelSlot = Canvas->AddChildToCanvas(Panel);
    // A point anchor in the middle together with an alignment of 0.5 keeps the panel centred
    // whatever size its content gives it.
    PanelSlot->SetAnchors(FAnchors(0.5f, 0.5f));
    PanelSlot->SetAlignment(FVector2D(0.5, 0.5));
    PanelSlot->SetAutoSize(true);

    UHorizontalBox* Columns = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("Columns")));
    Panel->SetContent(Columns);

    // Left column: the marker categories, the area radius and the action buttons.
    UVerticalBox* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
    FiltersAlign(Columns->AddChildToHorizontalBox(Column), HAlign_Left, VAlign_Top);
    FiltersAlign(Column->AddChildToVerticalBox(SorvoUI::MakeTextLine(Tree, LOCTEXT("Title", "MAP FILTERS"), 22.f, FiltersGold)),
          HAlign_Fill, VAlign_Top, FMargin(0.f, 0.f, 0.f, 4.f));
    FiltersAlign(Column->AddChildToVerticalBox(FiltersWrapped(SorvoUI::MakeTextLine(
              Tree, LOCTEXT("Hint", "Choose what the minimap shows. Changes apply straight away.  N or Esc to close."),
              11.f, FiltersGrey))),
          HAlign_Fill, VAlign_Top, FMargin(0.f, 0.f, 0.f, 12.f));

    UUniformGridPanel* Grid = Tree->ConstructWidget<UUniformGridPanel>(UUniformGridPanel::StaticClass(), FName(TEXT("Grid")));
    Grid->SetSlotPadding(FMargin(6.f, 4.f, 6.f, 4.f));
    Grid->SetMinDesiredSlotWidth(290.f);
    FiltersAlign(Column->AddChildToVerticalBox(Grid), HAlign_Fill, VAlign_Top, FMargin(0.f, 0.f, 0.f, 12.f));
    // The position in CategoryBoxes is the category number. SyncCategories and
    // HandleCategoryToggled cast the index back to the enum, so boxes must be added in enum order
    // with no gaps.
    CategoryBoxes.Reset();
    for (int32 Category = 0; Category < NumCategories; ++Category)
    {
        const FMinimapCategoryInfo& Info = UMinimapHUDWidget::GetCategoryInfo(EMinimapCategory(Category));
        UCheckBox* Box = Tree->ConstructWidget<UCheckBox>(UCheckBox::StaticClass(),
                                                          FName(*FString::Printf("CategoryBox%d", Category)));
        // All category boxes share one handler. The delegate passes the new state but not which
        // box sent it, so the handler reads every box again.
        Box->OnCheckStateChanged.AddDynamic(this, &UMinimapFiltersWidget::HandleCategoryToggled);
        UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>();
        Box->SetContent(Row);
        FiltersAlign(Row->AddChildToHorizontalBox(MakeCategoryIcon(Tree, Info)), HAlign_Left, VAlign_Center,
              FMargin(6.f, 0.f, 10.f, 0.f));
        UVerticalBox* Texts = Tree->ConstructWidget<UVerticalBox>();
        Texts->AddChildToVerticalBox(SorvoUI::MakeTextLine(Tree, Info.Name, 13.f, White));
        Texts->AddChildToVerticalBox(SorvoUI::MakeTextLine(Tree, Info.Description, 11.f, FiltersGrey));
        FiltersAlign(Row->AddChildToHorizontalBox(Texts), HAlign_Left, VAlign_Center);
        // Fills down the first column and then the second: category 11 lands in row 11 % 9 = 2 and
        // column 11 / 9 = 1.
        UUniformGridSlot* Slot = Grid->AddChildToUniformGrid(Box, Category % 9, Category / 9);
        Slot->SetVerticalAlignment(VAlign_Center);
        CategoryBoxes.Add(Box);
    }

    UHorizontalBox* RadiusRow =
        Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("AreaRadiusRow")));
    FiltersAlign(Column->AddChildToVerticalBox(RadiusRow), HAlign_Fill, VAlign_Top, FMargin(6.f, 0.f, 6.f, 2.f));
    USizeBox* LabelBox = FiltersSizeBox(Tree, 200.f, 0.f);
    LabelBox->SetContent(SorvoUI::MakeTextLine(Tree, LOCTEXT("AreaRadius", "Waste Area Radius"), 14.f, White));
    FiltersAlign(RadiusRow->AddChildToHorizontalBox(LabelBox), HAlign_Left, VAlign_Center);
    AreaRadiusSlider = Tree->ConstructWidget<USlider>(USlider::StaticClass(), FName(TEXT("AreaRadiusSlider")));
    AreaRadiusSlider->SetMinValue(MinRadius);
    AreaRadiusSlider->SetMaxValue(MaxRadius);
    // From 50 to 1000 in steps of 25 makes 38 steps.
    AreaRadiusSlider->SetStepSize(25.f);
    AreaRadiusSlider->SliderBarColor = FLinearColor(0.25f, 0.25f, 0.25f, 1.f);
    AreaRadiusSlider->SliderHandleColor = FiltersGold;
    AreaRadiusSlider->OnValueChanged.AddDynamic(this, &UMinimapFiltersWidget::HandleAreaRadiusChanged);
    AddFilling(RadiusRow, AreaRadiusSlider, FMargin(0.f, 0.f, 16.f, 0.f));
    // The fixed width keeps the slider from changing length during a drag, when the text goes from
    // "50 m" to "1.0 km".
    USizeBox* ValueBox = FiltersSizeBox(Tree, 80.f, 0.f);
    AreaRadiusValueText = SorvoUI::MakeTextLine(Tree, FText::GetEmpty(), 14.f, FiltersGold);
    AreaRadiusValueText->SetJustification(ETextJustify::Right);
    ValueBox->SetContent(AreaRadiusValueText);
    FiltersAlign(RadiusRow->AddChildToHorizontalBox(ValueBox), HAlign_Left, VAlign_Center);
    FiltersAlign(Column->AddChildToVerticalBox(FiltersWrapped(SorvoUI::MakeTextLine(
              Tree,
              LOCTEXT("AreaRadiusHint", "How far around your truck counts as \"this area\" for the waste status badge "
                                        "on the compass and the coloured circle on the map."),
              11.f, FiltersGrey))),
          HAlign_Fill, VAlign_Top, FMargin(6.f, 0.f, 6.f, 14.f));

    // Makes a labelled button, binds it to a member function of this widget and adds it with an
    // equal share of the row. The captured pointers are used only during this initialisation call.
    auto AddButton = [this, Tree](UHorizontalBox* Row, const FText& Label, const TCHAR* Name, void (UMinimapFiltersWidget::*Handler)(),
                                  float SidePadding) {
        USorvoMenuButton* Button = Tree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass(), FName(Name));
        Button->SetActionStyle();
        Button->SetLabel(Label);
        Button->OnClicked().AddUObject(this, Handler);
        AddFilling(Row, Button, FMargin(SidePadding, 0.f, SidePadding, 0.f));
    };
    UHorizontalBox* Buttons = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("Buttons")));
    FiltersAlign(Column->AddChildToVerticalBox(Buttons), HAlign_Fill, VAlign_Top);
    AddButton(Buttons, LOCTEXT("ShowAll", "Show All"), TEXT("ShowAllButton"), &UMinimapFiltersWidget::HandleShowAllClicked, 4.f);
    AddButton(Buttons, LOCTEXT("Reset", "Reset to Defaults"), TEXT("ResetButton"), &UMinimapFiltersWidget::HandleResetClicked, 4.f);
    AddButton(Buttons, LOCTEXT("Done", "Done"), TEXT("DoneButton"), &UMinimapFiltersWidget::HandleDoneClicked, 4.f);

    // Divider.
    UBorder* Divider = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("RouteDivider")));
    Divider->SetBrush(MakeColorBrush(FLinearColor(1.f, 1.f, 1.f, 0.1f)));
    Divider->SetPadding(FMargin(0.f));
    // The content gives the divider its width of 1, and the fill alignment of its slot stretches
    // it to the height of the columns.
    Divider->SetContent(FiltersSizeBox(Tree, 1.f, 0.f));
    FiltersAlign(Columns->AddChildToHorizontalBox(Divider), HAlign_Left, VAlign_Fill, FMargin(22.f, 0.f, 22.f, 0.f));

    // Route column.
    const UCollectionRouteSettings* RouteSettings = GetDefault<UCollectionRouteSettings>();
    // The colour and the toggle key below both have a fallback, so the route column can still be
    // built when the settings class has no default object.
    const FLinearColor RouteColour = RouteSettings ? RouteSettings->RouteColor : FLinearColor(0.2f, 0.85f, 1.f, 1.f);
    // Wrapped text needs a definite width to break at, and this slot takes its size from its
    // content. The fixed 400 supplies that width for the hints in the route column.
    USizeBox* RouteWidth = FiltersSizeBox(Tree, 400.f, 0.f, FName(TEXT("RouteWidth")));
    FiltersAlign(Columns->AddChildToHorizontalBox(RouteWidth), HAlign_Left, VAlign_Top);
    UVerticalBox* RouteColumn =
        Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("RouteColumn")));
    RouteWidth->SetContent(RouteColumn);
    FiltersAlign(RouteColumn->AddChildToVerticalBox(
              SorvoUI::MakeTextLine(Tree, LOCTEXT("RouteTitle", "COLLECTION ROUTE"), 22.f, RouteColour)),
          HAlign_Fill, VAlign_Top, FMargin(0.f, 0.f, 0.f, 4.f));
    FiltersAlign(RouteColumn->AddChildToVerticalBox(FiltersWrapped(SorvoUI::MakeTextLine(
              Tree,
              LOCTEXT("RouteHint", "Leads you through the nearest things worth collecting: a line on the map, the arrow "
                                   "to the next stop and a ring over it. Only what your vehicle can take (and still has "
                                   "room for) is used."),
              11.f, FiltersGrey))),
          HAlign_Fill, VAlign_Top, FMargin(0.f, 0.f, 0.f, 10.f));

    const FKey ToggleKey = RouteSettings ? RouteSettings->ToggleKey : EKeys::F5;
    RouteEnabledBox = MakeOptionBox(
        Tree, LOCTEXT("RouteOn", "Show the collection route"),
        FText::Format(FTextFormat(LOCTEXT("RouteOnSub", "{0} switches it on and off while driving")),
                      ToggleKey.GetDisplayName(true)),
        RouteColour, FName(TEXT("RouteEnabledBox")));
    RouteEnabledBox->OnCheckStateChanged.AddDynamic(this, &UMinimapFiltersWidget::HandleRouteEnabledToggled);
    FiltersAlign(RouteColumn->AddChildToVerticalBox(RouteEnabledBox), HAlign_Fill, VAlign_Top, FMargin(0.f, 0.f, 0.f, 12.f));

    RouteColumn->AddChildToVerticalBox(SorvoUI::MakeTextLine(Tree, LOCTEXT("RouteBins", "BINS"), 14.f, FiltersGrey));
    // Stays empty here. RebuildRouteTypes fills it on every activation, because the bins on offer
    // and the "not this vehicle" notes depend on the state of the route subsystem at that time.
    RouteTypeGrid = Tree->ConstructWidget<UUniformGridPanel>(UUniformGridPanel::StaticClass(), FName(TEXT("RouteTypeGrid")));
    RouteTypeGrid->SetSlotPadding(FMargin(4.f, 3.f, 4.f, 3.f));
    RouteTypeGrid->SetMinDesiredSlotWidth(190.f);
    FiltersAlign(RouteColumn->AddChildToVerticalBox(RouteTypeGrid), HAlign_Fill, VAlign_Top, FMargin(0.f, 4.f, 0.f, 10.f));

    RouteColumn->AddChildToVerticalBox(SorvoUI::MakeTextLine(Tree, LOCTEXT("RouteOther", "OTHER STOPS"), 14.f, FiltersGrey));
    RouteLitterBox = MakeOptionBox(Tree, LOCTEXT("RouteLitter", "Litter"),
                                   LOCTEXT("RouteLitterSub", "Littered streets and waste piles - road sweepers only"),
                                   FLinearColor(0.85f, 0.65f, 0.3f, 1.f), FName(TEXT("RouteLitterBox")));
    // Litter, scrap and the bin boxes share one handler, which stores the state of all of them
    // together.
    RouteLitterBox->OnCheckStateChanged.AddDynamic(this, &UMinimapFiltersWidget::HandleRouteOptionToggled);
    FiltersAlign(RouteColumn->AddChildToVerticalBox(RouteLitterBox), HAlign_Fill, VAlign_Top, FMargin(0.f, 4.f, 0.f, 3.f));
    RouteScrapBox = MakeOptionBox(Tree, LOCTEXT("RouteScrap", "Scrap metal"),
                                  LOCTEXT("RouteScrapSub", "Groups of scrap items - vehicles that carry Metal"),
                                  FLinearColor(0.72f, 0.74f, 0.78f, 1.f), FName(TEXT("RouteScrapBox")));
    RouteScrapBox->OnCheckStateChanged.AddDynamic(this, &UMinimapFiltersWidget::HandleRouteOptionToggled);
    FiltersAlign(RouteColumn->AddChildToVerticalBox(RouteScrapBox), HAlign_Fill, VAlign_Top, FMargin(0.f, 0.f, 0.f, 12.f));

    UHorizontalBox* RouteButtons =
        Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("RouteButtons")));
    FiltersAlign(RouteColumn->AddChildToVerticalBox(RouteButtons), HAlign_Fill, VAlign_Top);
    AddButton(RouteButtons, LOCTEXT("RouteAll", "All Bins"), TEXT("RouteAllButton"), &UMinimapFiltersWidget::HandleRouteAllClicked, 3.f);
    AddButton(RouteButtons, LOCTEXT("RouteNone", "No Bins"), TEXT("RouteNoneButton"), &UMinimapFiltersWidget::HandleRouteNoneClicked, 3.f);
    AddButton(RouteButtons, LOCTEXT("RouteMine", "This Vehicle's"), TEXT("RouteMineButton"),
              &UMinimapFiltersWidget::HandleRouteMineClicked, 3.f);
}

void UMinimapFiltersWidget::NativeOnActivated()
{
    Super::NativeOnActivated();
    SyncCategories();
    // Has to run before SyncRoute: it replaces the bin boxes with new ones that carry no saved
    // state, and SyncRoute then ticks them from the mask.
    RebuildRouteTypes();
    SyncRoute();
}

void UMinimapFiltersWidget::NativeOnDeactivated()
{
    // The handlers in this class change the settings object without calling SaveSettings
    // themselves. Saving here covers every way of closing the panel that deactivates it, and a
    // slider drag does not ask for a save at each step.
    if (USorvoGameUserSettings* User = USorvoGameUserSettings::Get())
        User->SaveSettings();
    Super::NativeOnDeactivated();
}

FReply UMinimapFiltersWidget::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    // Preview key events travel from the outer widget inwards, so N closes the panel even when a
    // check box or the slider has the focus. Other keys, Esc included, are passed on to the base
    // class.
    if (InKeyEvent.GetKey() == EKeys::N)
    {
        ClosePanel();
        return FReply::Handled();
    }
    return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

// Shared by the N key and the Done button. If the world, the game instance or the UI subsystem is
// absent, it does nothing. PopScreen is not told which screen to remove, so this should be called
// only while the panel is the current one.
void UMinimapFiltersWidget::ClosePanel()
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
}

// Turns a radius into display text: 425 becomes "425 m" and 1000 becomes "1.0 km".
FText UMinimapFiltersWidget::FormatRadius(float Metres)
{
    if (Metres >= 1000.f)
        return FText::FromString(FString::Printf("%.1f km", Metres / 1000.f));
    return FText::FromString(FString::Printf("%d m", FMath::RoundToInt(Metres)));
}

// Loads the category boxes and the radius from the settings. Without a settings object every
// category appears checked and the radius reads 150 m.
void UMinimapFiltersWidget::SyncCategories()
{
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    for (int32 Index = 0; Index < CategoryBoxes.Num(); ++Index)
        if (UCheckBox* Box = CategoryBoxes[Index])
            Box->SetIsChecked(!User || User->IsMinimapCategoryShown(EMinimapCategory(Index)));
    // Only the displayed value is clamped; the stored one is not touched. A stored 30 shows as "50
    // m".
    const float Radius =
        User ? FMath::Clamp(User->AreaStatusRadiusMetres, MinRadius, MaxRadius) : RadiusWithoutSettings;
    if (AreaRadiusSlider)
        AreaRadiusSlider->SetValue(Radius);
    if (AreaRadiusValueText)
        AreaRadiusValueText->SetText(FormatRadius(Radius));
}

void UMinimapFiltersWidget::HandleCategoryToggled(bool /*bIsChecked*/)
{
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    if (!User)
        return;
    // Writes all categories, not just the one clicked. A null entry counts as unchecked and hides
    // its category.
    for (int32 Index = 0; Index < CategoryBoxes.Num(); ++Index)
        User->SetMinimapCategoryShown(EMinimapCategory(Index), CategoryBoxes[Index] && CategoryBoxes[Index]->IsChecked());
}

void UMinimapFiltersWidget::HandleAreaRadiusChanged(float Value)
{
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    if (!User)
        return;
    User->SetAreaStatusRadiusMetres(Value);
    // Reads the value back from the settings instead of using Value, so the text shows what the
    // setter really stored. The clamp matches the one in SyncCategories.
    if (AreaRadiusValueText)
        AreaRadiusValueText->SetText(FormatRadius(FMath::Clamp(User->AreaStatusRadiusMetres, MinRadius, MaxRadius)));
}

void UMinimapFiltersWidget::HandleRouteEnabledToggled(bool bIsChecked)
{
    if (bSyncingRoute)
        return;
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    if (!User)
        return;
    // With a route subsystem the change is left to SetRouteEnabled, and the setting is written
    // directly only when there is none. Either way a settings object must exist, or the method has
    // already returned.
    if (UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(this))
        Route->SetRouteEnabled(bIsChecked);
    else
        User->bCollectionRouteEnabled = bIsChecked;
}

void UMinimapFiltersWidget::HandleRouteOptionToggled(bool /*bIsChecked*/)
{
    if (bSyncingRoute)
        return;
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    if (!User)
        return;
    // Only the bits of listed types change; other bits keep their value. With bits 1 and 2 listed
    // and only the second ticked, a mask of 0b1010 becomes 0b1100: bit 1 is cleared, bit 2 is set
    // and bit 3 survives.
    for (int32 Index = 0; Index < RouteTypeBoxes.Num() && Index < RouteTypes.Num(); ++Index)
    {
        if (RouteTypeBoxes[Index] && RouteTypeBoxes[Index]->IsChecked())
            User->RouteBinWasteTypeMask |= WasteBit(RouteTypes[Index]);
        else
            User->RouteBinWasteTypeMask &= ~WasteBit(RouteTypes[Index]);
    }
    User->bRouteLitter = RouteLitterBox && RouteLitterBox->IsChecked();
    User->bRouteScrap = RouteScrapBox && RouteScrapBox->IsChecked();
    // Comes last, so the route is flagged only once the mask and both options hold their new
    // values.
    MarkRouteDirty();
}

void UMinimapFiltersWidget::HandleShowAllClicked()
{
    if (USorvoGameUserSettings* User = USorvoGameUserSettings::Get())
        for (int32 Category = 0; Category < NumCategories; ++Category)
            User->SetMinimapCategoryShown(EMinimapCategory(Category), true);
    // The loop changed the settings, not the boxes, so they have to be loaded again to show it.
    SyncCategories();
}

void UMinimapFiltersWidget::HandleResetClicked()
{
    if (USorvoGameUserSettings* User = USorvoGameUserSettings::Get())
        User->ResetMinimapFiltersToDefaults();
    SyncCategories();
}

void UMinimapFiltersWidget::HandleDoneClicked()
{
    ClosePanel();
}

// Common path of the three bin buttons. It asks ShouldSet about each listed type, updates the
// mask, brings the boxes into line and then flags the route. Types that are not in the list keep
// their bits, even for "No Bins".
void UMinimapFiltersWidget::SetRouteTypeBits(const TFunction<bool(EWasteType)>& ShouldSet)
{
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    if (!User)
        return;
    for (EWasteType Type : RouteTypes)
    {
        if (ShouldSet(Type))
            User->RouteBinWasteTypeMask |= WasteBit(Type);
        else
            User->RouteBinWasteTypeMask &= ~WasteBit(Type);
    }
    SyncRoute();
    MarkRouteDirty();
}

void UMinimapFiltersWidget::HandleRouteAllClicked()
{
    SetRouteTypeBits([](EWasteType) { return true; });
}

void UMinimapFiltersWidget::HandleRouteNoneClicked()
{
    SetRouteTypeBits([](EWasteType) { return false; });
}

void UMinimapFiltersWidget::HandleRouteMineClicked()
{
    const UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(this);
    // Without a subsystem every type counts as collectable, the same fallback RebuildRouteTypes
    // uses for its labels. The captured pointer is safe to hold because the lambda runs only
    // within this call.
    SetRouteTypeBits([Route](EWasteType Type) { return !Route || Route->CanVehicleCollect(Type); });
}

void UMinimapFiltersWidget::MarkRouteDirty()
{
    if (UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(this))
        Route->bRouteDirty = true;
}

void UMinimapFiltersWidget::RebuildRouteTypes()
{
    if (!RouteTypeGrid || !WidgetTree)
        return;
    // The grid, RouteTypeBoxes and RouteTypes are emptied together, since entry i of one array
    // belongs to entry i of the other. A leftover in either would tie a box to the wrong waste
    // type.
    RouteTypeGrid->ClearChildren();
    RouteTypeBoxes.Reset();
    RouteTypes.Reset();

    UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(this);
    TArray<EWasteType> List = Route ? Route->GetCountsByWasteType() : TArray<EWasteType>();
    // With no subsystem, or one that reports no types, five common types are offered so that the
    // section is not blank.
    if (List.IsEmpty())
        List = {EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::FoodWaste, EWasteType::GreenWaste,
                EWasteType::Glass};
    // Rounds up so that two columns are enough. Five types give (5 + 1) / 2 = 3 rows, and index 3
    // then goes to row 3 % 3 = 0, column 3 / 3 = 1.
    const int32 Rows = (List.Num() + 1) / 2;

    UWidgetTree* Tree = WidgetTree;
    for (int32 Index = 0; Index < List.Num(); ++Index)
    {
        const EWasteType Type = List[Index];
        // Affects only the look: a type the vehicle cannot take is greyed and labelled, but its
        // box can still be ticked and its bit is stored like the others.
        const bool bCarried = !Route || Route->CanVehicleCollect(Type);
        // Created without a name, unlike the category boxes, because a new set is made on each
        // activation and a fixed name could clash with a box from the last one.
        UCheckBox* Box = Tree->ConstructWidget<UCheckBox>();
        Box->OnCheckStateChanged.AddDynamic(this, &UMinimapFiltersWidget::HandleRouteOptionToggled);
        UHorizontalBox* Row = Tree->ConstructWidget<UHorizontalBox>();
        Box->SetContent(Row);
        FiltersAlign(Row->AddChildToHorizontalBox(MakeSwatch(
                  Tree, 12.f, SorvoUI::MakeRoundedBrush(GetColorForWasteType(Type), 6.f, DarkOutline, 1.f))),
              HAlign_Left, VAlign_Center, FMargin(4.f, 0.f, 6.f, 0.f));
        UVerticalBox* Texts = Tree->ConstructWidget<UVerticalBox>();
        Texts->AddChildToVerticalBox(
            SorvoUI::MakeTextLine(Tree, FText::FromString(SorvoUI::WasteTypeName(Type)), 13.f, bCarried ? White : FiltersGrey));
        if (!bCarried)
            Texts->AddChildToVerticalBox(
                SorvoUI::MakeTextLine(Tree, LOCTEXT("RouteNotCarried", "not this vehicle"), 11.f, FiltersGrey));
        FiltersAlign(Row->AddChildToHorizontalBox(Texts), HAlign_Left, VAlign_Center);
        UUniformGridSlot* Slot = RouteTypeGrid->AddChildToUniformGrid(Box, Index % Rows, Index / Rows);
        Slot->SetVerticalAlignment(VAlign_Center);
        RouteTypeBoxes.Add(Box);
        RouteTypes.Add(Type);
    }
}

void UMinimapFiltersWidget::SyncRoute()
{
    // The earlier value is restored at the end rather than false, so a call made while another
    // sync is running does not lift that one's guard.
    const bool bWasSyncing = bSyncingRoute;
    // While this is set the route handlers return at once. Otherwise a change notification from
    // the first box could make HandleRouteOptionToggled write the boxes not yet loaded into the
    // settings.
    bSyncingRoute = true;
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    // Without settings the route itself shows as off, while litter, scrap and the bins below show
    // as ticked.
    if (RouteEnabledBox)
        RouteEnabledBox->SetIsChecked(User && User->bCollectionRouteEnabled);
    if (RouteLitterBox)
        RouteLitterBox->SetIsChecked(!User || User->bRouteLitter);
    if (RouteScrapBox)
        RouteScrapBox->SetIsChecked(!User || User->bRouteScrap);
    // A box is ticked when its type's bit is in the mask: for a type with value 2, a mask of
    // 0b0110 & 4 gives 4, so it is checked.
    for (int32 Index = 0; Index < RouteTypeBoxes.Num() && Index < RouteTypes.Num(); ++Index)
        if (RouteTypeBoxes[Index])
            RouteTypeBoxes[Index]->SetIsChecked(!User || (User->RouteBinWasteTypeMask & WasteBit(RouteTypes[Index])) != 0);
    bSyncingRoute = bWasSyncing;
}

#undef LOCTEXT_NAMESPACE
