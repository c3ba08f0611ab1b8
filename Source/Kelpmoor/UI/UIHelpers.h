#pragma once
// Helpers shared by screens and HUD widgets: interface textures by folder and name, vehicle pictures
// and colours, short texts (directions, distances, haulage states, money, waste names) and ready-styled
// text blocks, frames, bars and pictures built in the asking widget's tree.
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Text.h"
#include "Engine/UI/SlateBrush.h"
#include "Kelpmoor/Types/HaulageRecords.h"
#include "Kelpmoor/Types/VehicleType.h"
#include "Kelpmoor/Types/WasteType.h"

class AActor;
class UBorder;
class UCanvasPanel;
class UCommonTextBlock;
class UScrollBox;
class USizeBox;
class USorvoMenuButton;
class UUserWidget;
class UTexture2D;
class UVerticalBox;
class UWidget;
class UWidgetTree;
class UWrapBox;
struct FKey;

namespace SorvoUI {
// Textures and pictures.
UTexture2D* LoadUITexture(const FString& Folder, const FString& Name);
UTexture2D* GetArtIcon(EVehicleType Type);
UTexture2D* GetTrailerArtIcon(ETrailerType Type);
UTexture2D* GetGlyphIcon(FName Name);
UTexture2D* GetThumbnail(EVehicleType Type);
// Base capacities of the type's vehicle class, largest first; empty, false and 0 when a link is missing.
TArray<TPair<EWasteType, float>> GetBaseCapacities(EVehicleType Type, bool& bOutSharedPool, float& OutPoolCapacityKg);
TArray<EWasteType> GetBaseWasteTypes(EVehicleType Type);
FLinearColor GetColorOfVehicleType(EVehicleType Type);

// Texts and colours.
FString DescribeDirection(const AActor* Actor, const FVector& WorldLocation);
FString FormatDistance(float DistanceCm);
FString FormatMoneyWhole(float Amount);
FString StatusText(EHaulJobState State);
FLinearColor StatusColor(EHaulJobState State);
FString WasteTypeName(EWasteType Type);

// A rounded box of Fill with corner radius Radius and an outline (none at width 0).
FSlateBrush MakeRoundedBrush(const FLinearColor& Fill, float Radius,
                             const FLinearColor& Outline = FLinearColor(0.f, 0.f, 0.f, 0.f), float OutlineWidth = 0.f);

// Widget builders (in Tree).
UCommonTextBlock* MakeText(UWidgetTree* Tree, const FText& Text, float FontSize, const FLinearColor& Color,
                           bool bAutoWrap);
UCommonTextBlock* MakeTextLine(UWidgetTree* Tree, const FText& Text, float FontSize, const FLinearColor& Color);
UCommonTextBlock* MakeCaption(UWidgetTree* Tree, const FText& Text);
UVerticalBox* MakeStat(UWidgetTree* Tree, const FText& Caption, const FText& Value, const FLinearColor& ValueColor,
                       float ValueSize);
UBorder* MakeFrame(UWidgetTree* Tree);
// A modal's own layers in its canvas: a dimmer of DimAlpha over the whole window ("Dim") and, centred over
// it, a panel of its own ("ModalPanel") holding Content, so that nothing under the modal reads through
// its question or its buttons. Returns the panel.
UBorder* AddModalFrame(UWidgetTree* Tree, UCanvasPanel* Canvas, float DimAlpha, UWidget* Content);
USizeBox* MakeBar(UWidgetTree* Tree, float Fraction, const FLinearColor& FillColor, float Width, float Height);
USizeBox* MakePicture(UWidgetTree* Tree, UTexture2D* Picture, float Width, float Height, const FLinearColor& Tint,
                      const FText& FallbackText, UTexture2D* Icon);
UWidget* MakePictureOfVehicle(UWidgetTree* Tree, EVehicleType Type, float Width, float Height, bool bShowWasteTypes);
// A shop screen's body under its header, as the showroom and the premium shop lay it out: the scrolling grid
// of cards ("GridScroll" holding "CardGrid") beside a 400-wide details frame ("DetailScroll" holding
// "DetailBox"), then the centred status line (StatusGap below it) and a 240-wide "CLOSE" button, all added
// to Column in that order. A ScrollbarThickness above 0 gives the grid a slim bar of that thickness, 6 from
// the cards. The screen binds the button's click.
struct FCardShopBody
{
    UScrollBox* GridScroll = nullptr;
    UWrapBox* CardGrid = nullptr;
    UScrollBox* DetailScroll = nullptr;
    UVerticalBox* DetailBox = nullptr;
    UCommonTextBlock* StatusText = nullptr;
    USorvoMenuButton* CloseButton = nullptr;
};
FCardShopBody AddCardShopBody(UWidgetTree* Tree, UVerticalBox* Column, const FLinearColor& StatusColor, float StatusGap,
                              float ScrollbarThickness);
// A menu button in Owner's tree, labelled and added to Column (16 below it, filling the width); null
// without a column.
USorvoMenuButton* CreateMenuButton(UUserWidget* Owner, UVerticalBox* Column, const FText& Label);
// The menus' button: CreateMenuButton with Spacing below it, its clicks calling OnClicked.
USorvoMenuButton* AddMenuButton(UUserWidget* Owner, UVerticalBox* Column, const FText& Label,
                                const FSimpleDelegate& OnClicked, float Spacing = 16.f);
// A menu screen's root: a canvas made Owner's root widget with Backdrop stretched over all of it.
UCanvasPanel* BuildMenuCanvas(UUserWidget* Owner, UWidget* Backdrop);
// Up/Down (arrows, d-pad, left stick) move the focus one button along a menu column, stopping at either
// end; with nothing in the column focused, the first button. False for any other key.
bool StepFocusAlongColumn(UVerticalBox* Column, const FKey& Key);
// The arrows (d-pad, left stick) move the focus to the nearest cell that way in a grid of cards as drawn
// (by their order when nothing is laid out yet), staying put at an edge; with no cell focused, the first.
// The cell focused after it, or null for any other key.
UWidget* StepFocusAcrossGrid(const TArray<UWidget*>& Cells, const FKey& Key);
} // namespace SorvoUI
