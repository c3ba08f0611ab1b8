// Layout and paint of a screen of about 2,000 widgets: a canvas of 100 bordered panels, each a
// vertical box of text lines, images and progress bars.
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/UserWidget.h"
#include "Engine/UI/VerticalBox.h"

#include <benchmark/benchmark.h>

namespace
{
// Builds one large screen of nested widgets, adds it to the shared viewport and times the
// viewport's tick. BuildScreen fills the widget tree from the root canvas down and returns how
// many widgets there are, which goes into the counters beside the number of drawn elements. The
// viewport is one object for the whole process, so the benchmark resets it before use and again
// before letting go of the screen.
class UUIBenchScreen : public UUserWidget
{
    KP_CLASS(UUIBenchScreen, UUserWidget)
};

int32 BuildScreen(UUIBenchScreen* Screen)
{
    UWidgetTree* Tree = Screen->WidgetTree;
    UCanvasPanel* Canvas = Tree->ConstructWidget<UCanvasPanel>();
    Tree->RootWidget = Canvas;
    // Starts at two for the screen and its canvas. Each panel adds a border and a box, and the
    // inner loop adds 18 lines, so the total is 2 + 100 * 20 = 2002.
    int32 Count = 2;
    for (int32 P = 0; P < 100; ++P)
    {
        UBorder* Border = Tree->ConstructWidget<UBorder>();
        Border->SetBrush(MakeColorBrush(FLinearColor(0.1f, 0.1f, 0.1f, 0.8f), ESlateBrushDrawType::RoundedBox));
        UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Border);
        // Ten panels to a row: panel 57 goes to column 7, row 5, at (1330, 525). The steps of 190
        // and 105 leave gaps of 10 and 5 around panels of 180 by 100.
        Slot->SetPosition(FVector2D((P % 10) * 190.0, (P / 10) * 105.0));
        Slot->SetSize(FVector2D(180, 100));
        UVerticalBox* Box = Tree->ConstructWidget<UVerticalBox>();
        Border->SetContent(Box);
        Count += 2;
        for (int32 I = 0; I < 18; ++I, ++Count)
        {
            if (I % 3 == 0)
            {
                UTextBlock* Text = Tree->ConstructWidget<UTextBlock>();
                Text->SetFont(FSlateFontInfo(nullptr, 8.f));
                Text->SetText(FText::FromString(FString::Printf(TEXT("Route %d stop %d: 1,250 kg"), P, I)));
                Box->AddChild(Text);
            }
            else if (I % 3 == 1)
            {
                UImage* Image = Tree->ConstructWidget<UImage>();
                Image->SetBrush(MakeColorBrush(FLinearColor::Green));
                // Written after SetBrush, because a brush set later would bring its own size.
                Image->Brush.ImageSize = FVector2D(12, 4);
                Box->AddChild(Image);
            }
            else
            {
                UProgressBar* Bar = Tree->ConstructWidget<UProgressBar>();
                // Dividing by a float avoids integer division, which would give 0 throughout. The
                // bars run from 2/18 to 17/18.
                Bar->SetPercent(I / 18.f);
                Bar->WidgetStyle.BackgroundImage.ImageSize = FVector2D(100, 4);
                Box->AddChild(Bar);
            }
        }
    }
    return Count;
}
} // namespace

KP_IMPLEMENT_CLASS(UUIBenchScreen)

static void BM_UILayoutAndPaint2000Widgets(benchmark::State& State)
{
    FViewportState::Reset();
    FUIViewport::Get().Reset();
    UUIBenchScreen* Screen = CreateWidget<UUIBenchScreen>(static_cast<UObject*>(nullptr), UUIBenchScreen::StaticClass());
    const int32 Widgets = BuildScreen(Screen);
    Screen->AddToViewport();
    for (auto _ : State)
    {
        FUIViewport::Get().Tick(1.f / 60.f);
        benchmark::DoNotOptimize(FUIViewport::Get().GetElements().Num());
    }
    State.counters["widgets"] = Widgets;
    // The elements left by the last tick, so it must be read before the reset below.
    State.counters["elements"] = FUIViewport::Get().GetElements().Num();
    FUIViewport::Get().Reset();
    Screen->MarkAsGarbage();
}
BENCHMARK(BM_UILayoutAndPaint2000Widgets)->Unit(benchmark::kMillisecond);
