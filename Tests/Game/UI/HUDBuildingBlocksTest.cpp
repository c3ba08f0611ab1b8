// The HUD's shared pieces: the shaded bar's marks and gradient, the swap of a plain bar for one, the
// text factories, and the widget trees class files give user widgets.
#include <gtest/gtest.h>

#include "Engine/Render/Texture2D.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UserWidget.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"
#include "Kelpmoor/UI/HUD/SorvoCollectionHUDWidget.h"
#include "Kelpmoor/UI/HUD/SorvoProgressBar.h"
#include "Kelpmoor/UI/HUD/SorvoProgressBarMarks.h"

namespace
{
// Builds widgets and a texture directly, without opening a level, and reads their fields back. The
// marks test goes through PaintMarks, which paints into an element list and boils each drawn
// element down to one FMarkBox; the boxes stay in paint order, and the test's indexes depend on
// that. The swap and text tests work on widget trees they make themselves, while the last test
// loads a class file by its content path and so needs that file to be present.
struct FMarkBox
{
    int32 Layer;
    FVector2D Offset;
    FVector2D Size;
    // Only the tint's alpha is kept, which is enough to tell a dark line (0.45) from a light one
    // (0.7).
    float Alpha;
};

// Calls OnPaint by hand on a marks widget that is in no window, so a result depends on nothing but
// the fill direction and the size. OwnerBar has to be set first, because the fill direction lives
// on the bar and not on the marks.
TArray<FMarkBox> PaintMarks(EProgressBarFillType::Type Fill, const FVector2D& Size)
{
    USorvoProgressBar* Bar = NewObject<USorvoProgressBar>();
    Bar->SetBarFillType(Fill);
    SSorvoProgressBarMarks Marks;
    Marks.OwnerBar = Bar;
    FSlateWindowElementList List;
    const FGeometry Geometry = FGeometry::MakeRoot(Size, 1.f);
    // The clip rectangle of 2000 by 2000 is far larger than any size used here, so it cuts off no
    // mark. The 5 is the base layer that the layer checks below count from.
    Marks.OnPaint(FPaintArgs(), Geometry, FSlateRect(0, 0, 2000, 2000), List, 5, FWidgetStyle(), true);
    TArray<FMarkBox> Boxes;
    for (const FSlateDrawElement& E : List.GetElements()) Boxes.Add({E.Layer, E.GetPosition(), E.GetSize(), E.Tint.A});
    return Boxes;
}

TEST(HUDBuildingBlocks, MarksAppearFromEightPixelsAndMirrorOnVerticalBars)
{
    // The length along the fill decides: 7 px of width is too short for a horizontal bar, and 7 px
    // of height for a vertical one, even though that one is 20 px wide.
    EXPECT_TRUE(PaintMarks(EProgressBarFillType::LeftToRight, FVector2D(7, 10)).IsEmpty());
    EXPECT_TRUE(PaintMarks(EProgressBarFillType::BottomToTop, FVector2D(20, 7)).IsEmpty());

    const TArray<FMarkBox> H = PaintMarks(EProgressBarFillType::LeftToRight, FVector2D(8, 10));
    // Three marks with two lines each: even indexes are the dark lines, odd ones the light lines,
    // in the order quarter, half, three quarters.
    ASSERT_EQ(H.Num(), 6);
    // Dark line on the given layer, then the light one above it: at 2, 4 (2 px) and 6 px.
    EXPECT_EQ(H[0].Layer, 5);
    EXPECT_EQ(H[1].Layer, 6);
    // A light line is centred on its mark: 1 px wide around x = 2 starts at 1.5, and the half
    // mark, 2 px wide around x = 4, starts at 3.
    EXPECT_NEAR(H[1].Offset.X, 1.5, 1e-6);
    EXPECT_NEAR(H[1].Size.X, 1.0, 1e-6);
    EXPECT_NEAR(H[3].Offset.X, 3.0, 1e-6);
    EXPECT_NEAR(H[3].Size.X, 2.0, 1e-6) << "the half mark is twice as thick";
    // Index 2 is the half mark's dark line. It starts where the light one ends, 3 + 2 = 5, so the
    // two lie side by side although they are on different layers.
    EXPECT_NEAR(H[2].Offset.X, 5.0, 1e-6) << "the dark line follows the light one";
    EXPECT_NEAR(H[5].Offset.X, 5.5, 1e-6);
    EXPECT_NEAR(H[1].Size.Y, 10.0, 1e-6);
    EXPECT_NEAR(H[0].Alpha, 0.45f, 1e-6);
    EXPECT_NEAR(H[1].Alpha, 0.7f, 1e-6);

    // Bottom-to-top and top-to-bottom bars share their marks' heights, counted from the bottom.
    const TArray<FMarkBox> Up = PaintMarks(EProgressBarFillType::BottomToTop, FVector2D(26, 90));
    const TArray<FMarkBox> Down = PaintMarks(EProgressBarFillType::TopToBottom, FVector2D(26, 90));
    ASSERT_EQ(Up.Num(), 6);
    ASSERT_EQ(Down.Num(), 6);
    // The offsets are compared exactly, so both directions must go through the same rounding; a
    // bar filling downwards does not turn its marks round.
    for (int32 I = 0; I < 6; ++I) EXPECT_EQ(Up[I].Offset, Down[I].Offset);
    // Y grows downwards, so a quarter up from the bottom is 0.75 of the height from the top: 0.75
    // * 90 = 67.5, rounded to 68, less half the line's thickness gives 67.5.
    EXPECT_NEAR(Up[1].Offset.Y, std::floor(0.75 * 90 + 0.5) - 0.5, 1e-6) << "the quarter mark sits a quarter up";
    EXPECT_NEAR(Up[1].Size.X, 26.0, 1e-6);
}

TEST(HUDBuildingBlocks, TheGradientIsComputedOnceWhiteAtTheTopAndSixTenthsAtTheBottom)
{
    UTexture2D* Gradient = GetProgressBarGradientTexture();
    ASSERT_NE(Gradient, nullptr);
    // The second call must hand back the same object, since bars share one texture instead of each
    // making its own.
    EXPECT_EQ(Gradient, GetProgressBarGradientTexture());
    EXPECT_EQ(Gradient->GetName(), FString(TEXT("T_SorvoProgressBarGradient")));
    ASSERT_EQ(Gradient->GetSizeX(), 1);
    ASSERT_EQ(Gradient->GetSizeY(), 64);
    EXPECT_TRUE(Gradient->SRGB);
    EXPECT_EQ(Gradient->AddressX, TA_Clamp);
    EXPECT_EQ(Gradient->Filter, TF_Bilinear);
    // The top eight rows stay fully white; the fade starts only below them.
    for (int32 Row = 0; Row <= 7; ++Row) EXPECT_EQ(Gradient->Pixels[Row].R, 255) << Row;
    // The 0.6 is a linear value and is stored sRGB-encoded, so the byte is about 203 and not 0.6 *
    // 255 = 153. Writing the linear value straight into the pixels would make the bar's bottom
    // edge too dark.
    EXPECT_EQ(Gradient->Pixels[63], FLinearColor(0.6f, 0.6f, 0.6f, 1.f).ToFColor(true));
    EXPECT_GT(Gradient->Pixels[12].R, Gradient->Pixels[13].R);

    // A shaded bar draws its fill with it, keeping the fill's tint.
    USorvoProgressBar* Bar = NewObject<USorvoProgressBar>();
    Bar->WidgetStyle.FillImage.TintColor = FSlateColor(FLinearColor(0.5f, 0.2f, 0.1f, 1.f));
    // Building the Slate widget is the step after which the fill brush carries the gradient, so
    // the style is inspected only from here on.
    Bar->TakeWidget();
    EXPECT_EQ(Bar->WidgetStyle.FillImage.GetResourceObject(), Gradient);
    EXPECT_EQ(Bar->WidgetStyle.FillImage.TintColor.GetSpecifiedColor(), FLinearColor(0.5f, 0.2f, 0.1f, 1.f));
    ASSERT_TRUE(Bar->MyOverlay);
    EXPECT_EQ(Bar->MyOverlay->GetNumSlots(), 2);
    // Releasing must drop the overlay reference too, or the bar would keep its old Slate widgets
    // alive.
    Bar->ReleaseSlateResources(true);
    EXPECT_FALSE(Bar->MyOverlay);
}

TEST(HUDBuildingBlocks, APlainBarIsSwappedInItsSlotOrAsTheRootButNotWhenItHasNeither)
{
    UUserWidget* Owner = NewObject<UUserWidget>();
    Owner->Initialize();
    UWidgetTree* Tree = Owner->WidgetTree;
    auto* Canvas = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    // With the canvas as root, the bar is reachable only through its slot, so this first swap
    // exercises the slot path and not the root path.
    Tree->RootWidget = Canvas;
    auto* Bar = Tree->ConstructWidget<UProgressBar>(UProgressBar::StaticClass(), FName(TEXT("Bar")));
    // Each setting made from here to the slot position is compared again on the replacement, so a
    // property the swap forgets to carry over shows up as a failure.
    Bar->SetPercent(0.3f);
    Bar->SetBarFillType(EProgressBarFillType::BottomToTop);
    Bar->SetFillColorAndOpacity(FLinearColor(0.f, 1.f, 0.f, 1.f));
    Bar->SetVisibility(ESlateVisibility::Collapsed);
    Bar->SetRenderOpacity(0.5f);
    Canvas->AddChildToCanvas(Bar)->SetPosition(FVector2D(40, 50));

    UProgressBar* Swapped = ReplaceWithSorvoProgressBar(Tree, Bar);
    ASSERT_NE(Swapped, Bar);
    ASSERT_TRUE(Swapped->IsA<USorvoProgressBar>());
    EXPECT_EQ(Canvas->GetChildAt(0), Swapped);
    EXPECT_EQ(Cast<UCanvasPanelSlot>(Swapped->Slot)->GetPosition(), FVector2D(40, 50)) << "the slot keeps its settings";
    // The old bar must let go of the slot, or two widgets would claim the same one.
    EXPECT_EQ(Bar->Slot, nullptr);
    EXPECT_FLOAT_EQ(Swapped->GetPercent(), 0.3f);
    EXPECT_EQ(Swapped->BarFillType, EProgressBarFillType::BottomToTop);
    EXPECT_EQ(Swapped->FillColorAndOpacity, FLinearColor(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(Swapped->GetVisibility(), ESlateVisibility::Collapsed);
    EXPECT_FLOAT_EQ(Swapped->GetRenderOpacity(), 0.5f);
    // Swapping is repeatable: a bar that is already shaded comes back as the same object, so
    // callers need not check its type first.
    EXPECT_EQ(ReplaceWithSorvoProgressBar(Tree, Swapped), Swapped) << "a shaded bar stays";

    auto* RootBar = Tree->ConstructWidget<UProgressBar>(UProgressBar::StaticClass());
    // A root widget has no slot, so here the replacement has to be written to the tree's
    // RootWidget itself.
    Tree->RootWidget = RootBar;
    UProgressBar* NewRoot = ReplaceWithSorvoProgressBar(Tree, RootBar);
    EXPECT_TRUE(NewRoot->IsA<USorvoProgressBar>());
    EXPECT_EQ(Tree->RootWidget, NewRoot);

    auto* Loose = Tree->ConstructWidget<UProgressBar>(UProgressBar::StaticClass());
    // With neither a slot nor the root there is no place to put a replacement, so the caller gets
    // its own bar back. A null tree ends the same way, which means the result can be assigned
    // without a null check as long as the bar passed in is not null.
    EXPECT_EQ(ReplaceWithSorvoProgressBar(Tree, Loose), Loose);
    EXPECT_EQ(ReplaceWithSorvoProgressBar(nullptr, Loose), Loose);
}

TEST(HUDBuildingBlocks, TextFactoriesSetTypefaceSizeShadowAndJustification)
{
    UWidgetTree* Tree = NewObject<UWidgetTree>();
    UTextBlock* Plain = MakeHUDTextBlock(Tree, 13, FLinearColor(1.f, 0.f, 0.f, 1.f), false);
    EXPECT_EQ(Plain->GetFont().TypefaceFontName, FName(TEXT("Regular")));
    EXPECT_FLOAT_EQ(Plain->GetFont().Size, 13.f);
    EXPECT_EQ(Plain->ShadowOffset, FVector2D(1, 1));
    EXPECT_FLOAT_EQ(Plain->ShadowColorAndOpacity.A, 0.8f);
    // The factory only creates and styles the text; adding it to a panel is left to the caller.
    EXPECT_EQ(Plain->GetParent(), nullptr);

    UTextBlock* Popup = MakeHUDPopupText(Tree, TEXT("+£1.50"), 20, FLinearColor(0.55f, 1.f, 0.55f, 1.f));
    EXPECT_EQ(Popup->GetText().ToString(), FString(TEXT("+£1.50")));
    EXPECT_EQ(Popup->GetFont().TypefaceFontName, FName(TEXT("Bold")));
    EXPECT_EQ(Popup->ShadowOffset, FVector2D(1.5, 1.5));
    EXPECT_FLOAT_EQ(Popup->ShadowColorAndOpacity.A, 0.85f);
    EXPECT_EQ(Popup->Justification, ETextJustify::Center);

    // Restyling replaces what the popup factory chose: bold 20 becomes regular 11, and the shadow
    // offset shrinks from 1.5 back to 1.
    StyleHUDText(Popup, 11, false);
    EXPECT_EQ(Popup->GetFont().TypefaceFontName, FName(TEXT("Regular")));
    EXPECT_FLOAT_EQ(Popup->GetFont().Size, 11.f);
    EXPECT_EQ(Popup->ShadowOffset, FVector2D(1, 1));
    // No tree means no text block, so callers that may lack a tree must check the result.
    EXPECT_EQ(MakeHUDTextBlock(static_cast<UWidgetTree*>(nullptr), 12, FLinearColor(), true), nullptr);
}

TEST(HUDBuildingBlocks, TheCollectionHUDsClassFileBuildsAndBindsItsThreeWidgets)
{
    UClass* Class = StaticLoadClass(UUserWidget::StaticClass(), nullptr, TEXT("/Game/UI/HUD/WBP_CollectionHUD"));
    ASSERT_NE(Class, nullptr);
    // The file's class must derive from the native HUD class, otherwise the cast below gives null.
    ASSERT_TRUE(Class->IsChildOf(USorvoCollectionHUDWidget::StaticClass()));
    auto* HUD = Cast<USorvoCollectionHUDWidget>(CreateWidget<UUserWidget>(NewObject<UWidgetTree>(), Class));
    ASSERT_NE(HUD, nullptr);
    ASSERT_NE(HUD->CollectPromptText, nullptr);
    ASSERT_NE(HUD->CollectingText, nullptr);
    ASSERT_NE(HUD->CollectionProgressBar, nullptr);
    EXPECT_TRUE(HUD->CollectionProgressBar->IsA<USorvoProgressBar>()) << "the layout's bar is swapped for a shaded one";
    EXPECT_EQ(HUD->CollectingText->GetText().ToString(), FString(TEXT("Collecting")));
    // Both start hidden, before any setter has been called.
    EXPECT_FALSE(HUD->CollectPromptText->IsVisible());
    EXPECT_FALSE(HUD->CollectionProgressBar->IsVisible());

    HUD->SetCollectPromptVisible(true, EWasteType::Glass);
    EXPECT_TRUE(HUD->CollectPromptText->IsVisible());
    EXPECT_EQ(HUD->CollectPromptText->GetText().ToString(), FString(TEXT("Hold F to Collect Glass")));
    HUD->SetCollectionProgress(true, 1.2f);
    // 1.2 comes back as 1.2, so neither the HUD nor the bar's getter limits the value; a caller
    // that needs 0 to 1 has to clamp it.
    EXPECT_FLOAT_EQ(HUD->CollectionProgressBar->GetPercent(), 1.2f) << "the fraction is passed unclamped";
    EXPECT_TRUE(HUD->CollectingText->IsVisible());
    // One flag hides the bar and its label together, whatever fraction comes with it.
    HUD->SetCollectionProgress(false, 0.5f);
    EXPECT_FALSE(HUD->CollectionProgressBar->IsVisible());
    EXPECT_FALSE(HUD->CollectingText->IsVisible());

    // Without a layout there is nothing to show, and nothing breaks.
    auto* Bare = CreateWidget<USorvoCollectionHUDWidget>(NewObject<UWidgetTree>());
    ASSERT_NE(Bare, nullptr);
    // This instance is made from the native class, so no layout has filled its widget pointers;
    // both setters must check for null before using them.
    Bare->SetCollectPromptVisible(true, EWasteType::Glass);
    Bare->SetCollectionProgress(true, 0.5f);
    EXPECT_EQ(Bare->CollectionProgressBar, nullptr);
}
} // namespace
