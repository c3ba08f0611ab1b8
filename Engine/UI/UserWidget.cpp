/*
 * Runs a user widget's life from creation to destruction and passes layout and painting on to the
 * root of its widget tree. KpCreateWidget picks the owning player and outer, then initialises;
 * joining the viewport goes through FUIViewport, and OnLiveChanged fires the construct and
 * destruct hooks. The placement setters only store anchors, offsets and alignment on the widget.
 * Static initialisation also registers the functions through which widget components create their
 * widgets and have them placed on screen.
 */
#include "Engine/UI/UserWidget.h"

#include "Engine/Core/Logging.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/Render/WidgetComponent.h"
#include "Engine/UI/SlateLayout.h"
#include "Engine/UI/UIViewport.h"

#include <algorithm>

DEFINE_LOG_CATEGORY_STATIC(LogUMG, Log, All);

KP_IMPLEMENT_CLASS(UUserWidget)

namespace
{
// Where a screen-space widget component's widget stands: beneath every widget the game adds.
constexpr int32 ScreenWidgetComponentZOrder = -1000;

// Where the player's view sees the component's location; projected again only when the camera's view,
// the viewport or the location has moved since the last time.
bool ProjectComponent(UWidgetComponent* Component, const APlayerController* Player, FVector2D& OutPixels)
{
    const FVector Location = Component->GetComponentLocation();
    // With no camera manager there is no cached view to compare against, so this path projects on
    // every call.
    if (!Player->PlayerCameraManager)
        return UGameplayStatics::ProjectWorldToScreen(Player, Location, OutPixels, false);
    const FMinimalViewInfo& View = Player->PlayerCameraManager->GetCameraCacheView();
    const FVector2D ViewportSize = FViewportState::Get().GetSizeVector();
    UWidgetComponent::FScreenProjection& Last = Component->LastScreenProjection;
    if (!Last.bValid || !Last.View.Equals(View) || Last.ViewportSize != ViewportSize || Last.Location != Location)
    {
        Last.bValid = true;
        Last.View = View;
        Last.ViewportSize = ViewportSize;
        Last.Location = Location;
        // A failed projection is remembered as well, so a location that cannot be projected costs
        // nothing more until one of the compared values changes.
        Last.bOnScreen = UGameplayStatics::ProjectWorldToScreen(Player, Location, Last.Pixels, false);
    }
    OutPixels = Last.Pixels;
    return Last.bOnScreen;
}

// A screen-space widget component's widget goes on the viewport when the component begins play (and is
// constructed then) and stands, at the component's draw size and pivot, over the point where the first
// player's view sees the component's location, moved in from the window's edge as far as it must be to
// be read whole; it is collapsed while the component is hidden or its location is behind the camera.
void PlaceScreenWidgetOfComponent(UWidgetComponent* Component, UUserWidget* Widget, bool bEndOfPlay)
{
    if (bEndOfPlay)
    {
        Widget->RemoveFromParent();
        return;
    }
    // Once the widget is on the viewport, later calls only show, hide, move or size it.
    if (!Widget->IsInViewport())
    {
        Widget->bKeepInsideViewport = true;
        Widget->AddToViewport(ScreenWidgetComponentZOrder);
    }
    const UWorld* World = Component->GetWorld();
    APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
    FVector2D Pixels;
    // The order of the tests matters: ProjectComponent dereferences Player, and Pixels is used
    // below only when the projection succeeded.
    const bool bShown = Component->IsVisible() && Player && ProjectComponent(Component, Player, Pixels);
    if (!bShown)
    {
        Widget->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    Widget->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
    // The projection is in pixels, so false makes the setter divide by the DPI scale.
    Widget->SetPositionInViewport(Pixels, false);
    if (!Component->bDrawAtDesiredSize) Widget->SetDesiredSizeInViewport(Component->GetDrawSize());
    Widget->SetAlignmentInViewport(Component->GetPivot());
}

// Widget components build and place their widgets through the UI layer.
const bool GWidgetComponentFactory = [] {
    // With a world as owner, the widget gets the first player controller as its owning player.
    // Without one, the component becomes the outer and the widget has no owning player.
    UWidgetComponent::SetWidgetFactory([](UWidgetComponent* Component, UClass* WidgetClass) -> UUserWidget* {
        UWorld* World = Component->GetWorld();
        return KpCreateWidget(World ? static_cast<UObject*>(World) : Component, WidgetClass, NAME_None);
    });
    UWidgetComponent::SetScreenWidgetPlacer(&PlaceScreenWidgetOfComponent);
    return true;
}();
} // namespace

UUserWidget::UUserWidget()
{
    // A user widget lets clicks through to what is under it unless a child takes them.
    Visibility = ESlateVisibility::SelfHitTestInvisible;
}

bool UUserWidget::Initialize()
{
    if (bInitialized) return false;
    // Set before the hook runs, so a call to Initialize from inside NativeOnInitialized returns
    // false instead of running it again. A tree assigned beforehand is kept.
    bInitialized = true;
    if (!WidgetTree) WidgetTree = NewObject<UWidgetTree>(this, FName(TEXT("WidgetTree")));
    NativeOnInitialized();
    return true;
}

// A widget stands either in a panel or on the viewport, not both. A refused call changes nothing,
// so adding again with another z-order leaves the first one in force.
void UUserWidget::AddToViewport(int32 ZOrder)
{
    if (GetParent())
    {
        UE_LOG(LogUMG, Warning, TEXT("%s is already in a panel and cannot be added to the viewport"), *GetName());
        return;
    }
    if (bAddedToViewport)
    {
        UE_LOG(LogUMG, Warning, TEXT("%s is already in the viewport"), *GetName());
        return;
    }
    ViewportZOrder = ZOrder;
    FUIViewport::Get().AddWidget(this, ZOrder);
}

// A widget on the viewport has no panel to leave, so the viewport takes it out; otherwise the
// panel removal of the base class applies.
void UUserWidget::RemoveFromParent()
{
    if (bAddedToViewport)
    {
        FUIViewport::Get().RemoveWidget(this);
        return;
    }
    Super::RemoveFromParent();
}

// Offsets are kept in layout units: at a DPI scale of 2, pixel position (200, 100) is stored as
// (100, 50). The anchors shrink to the top left point, which ends any stretching across the
// viewport.
void UUserWidget::SetPositionInViewport(FVector2D Position, bool bRemoveDPIScale)
{
    if (!bRemoveDPIScale) Position = Position / double(FUIViewport::Get().GetDPIScale());
    ViewportAnchors = FAnchors(0.f, 0.f);
    ViewportOffsets.Left = float(Position.X);
    ViewportOffsets.Top = float(Position.Y);
}

void UUserWidget::SetDesiredSizeInViewport(FVector2D Size)
{
    // Collapsing the anchors to their minimum makes Right and Bottom a width and height: the
    // default range (0, 0) to (1, 1) becomes the point (0, 0).
    ViewportAnchors = FAnchors(ViewportAnchors.Minimum.X, ViewportAnchors.Minimum.Y);
    ViewportOffsets.Right = float(Size.X);
    ViewportOffsets.Bottom = float(Size.Y);
    bViewportSizeSet = true;
}

void UUserWidget::SetAnchorsInViewport(const FAnchors& Anchors)
{
    ViewportAnchors = Anchors;
}

void UUserWidget::SetAlignmentInViewport(FVector2D Alignment)
{
    ViewportAlignment = Alignment;
}

void UUserWidget::SetOwningPlayer(APlayerController* InPlayer)
{
    OwningPlayer = InPlayer;
}

APawn* UUserWidget::GetOwningPlayerPawn() const
{
    APlayerController* PC = GetOwningPlayer();
    return PC ? PC->GetPawn() : nullptr;
}

// The owning player's world comes first, because the outer may be a game instance rather than
// something in a world.
UWorld* UUserWidget::GetWorld() const
{
    if (APlayerController* PC = GetOwningPlayer()) return PC->GetWorld();
    return Super::GetWorld();
}

FVector2D UUserWidget::ComputeDesiredSize(float LayoutScale) const
{
    // SlatePrepass measures children before calling this, so the root's size is current. Without a
    // root the widget asks for no space.
    UWidget* Root = GetRootWidget();
    return Root ? Root->GetDesiredSize() : FVector2D(0, 0);
}

void UUserWidget::ArrangeChildren(const FGeometry& MyGeometry)
{
    if (UWidget* Root = GetRootWidget()) Root->ArrangeWidget(MyGeometry.MakeChild(FVector2D(0, 0), MyGeometry.GetLocalSize()));
}

// The tint blends into the inherited style, while the foreground colour replaces the inherited one
// for the whole tree.
int32 UUserWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                           FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                           bool bParentEnabled)
{
    FWidgetStyle Style = InWidgetStyle;
    Style.BlendColorAndOpacityTint(ColorAndOpacity);
    Style.SetForegroundColor(ForegroundColor);
    int32 MaxLayer = LayerId;
    if (UWidget* Root = GetRootWidget())
        MaxLayer = PaintChild(Root, Args, MyCullingRect, OutDrawElements, LayerId, Style, bParentEnabled);
    // NativePaint starts from the highest layer the tree used, which puts it on top. The maximum
    // keeps that layer even if an override returns a lower one.
    return std::max(MaxLayer, NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, MaxLayer, Style));
}

void UUserWidget::TickWidget(const FGeometry& MyGeometry, float DeltaTime)
{
    // A paint can reach a widget that is not constructed; its tick hook stays silent then.
    if (bConstructed) NativeTick(MyGeometry, DeltaTime);
}

// The flag pairs each construct with one destruct, however often the same state is announced. It
// changes before the hooks run, so IsConstructed is already true in NativePreConstruct and already
// false in NativeDestruct.
void UUserWidget::OnLiveChanged(bool bLive)
{
    if (bLive && !bConstructed)
    {
        bConstructed = true;
        NativePreConstruct();
        NativeConstruct();
    }
    else if (!bLive && bConstructed)
    {
        bConstructed = false;
        NativeDestruct();
    }
}

UUserWidget* KpCreateWidget(UObject* Owner, UClass* WidgetClass, FName WidgetName)
{
    if (!WidgetClass || !WidgetClass->IsChildOf(UUserWidget::StaticClass()) || WidgetClass->IsAbstract())
    {
        UE_LOG(LogUMG, Error, TEXT("CreateWidget: %s is not a user widget class"),
               WidgetClass ? *WidgetClass->GetName() : TEXT("(null)"));
        return nullptr;
    }

    // An owner of none of the kinds below stays the outer and gives no owning player.
    APlayerController* Player = nullptr;
    UObject* Outer = Owner;
    if (APlayerController* PC = Cast<APlayerController>(Owner))
    {
        Player = PC;
        // The game instance is preferred as outer, so the widget is not held inside the world or
        // controller; the owner remains the outer if there is none.
        if (UWorld* World = PC->GetWorld())
            if (UGameInstance* GI = World->GetGameInstance()) Outer = GI;
    }
    else if (UWorld* World = Cast<UWorld>(Owner))
    {
        Player = World->GetFirstPlayerController();
        if (UGameInstance* GI = World->GetGameInstance()) Outer = GI;
    }
    else if (UGameInstance* GI = Cast<UGameInstance>(Owner))
    {
        Player = GI->GetFirstLocalPlayerController();
    }
    else if (UWidgetTree* Tree = Cast<UWidgetTree>(Owner))
    {
        if (UUserWidget* TreeOwner = Cast<UUserWidget>(Tree->GetOuter())) Player = TreeOwner->GetOwningPlayer();
    }
    else if (UWidget* Widget = Cast<UWidget>(Owner))
    {
        Player = Widget->GetOwningPlayer();
        UUserWidget* AsUser = Cast<UUserWidget>(Widget);
        // A user widget's new child goes into its tree, so GetOwningUserWidget finds it by
        // climbing outers.
        if (AsUser && AsUser->WidgetTree) Outer = AsUser->WidgetTree;
    }

    UUserWidget* Widget = NewObject<UUserWidget>(Outer, WidgetClass, WidgetName);
    if (!Widget) return nullptr;
    // The player is set before Initialize so that NativeOnInitialized can already ask for it.
    Widget->SetOwningPlayer(Player);
    Widget->Initialize();
    return Widget;
}
