#include "Kelpmoor/UI/SorvoUISubsystem.h"

#include "Engine/Core/CommandLine.h"
#include "Engine/Core/Parse.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/InputModes.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonUIActionRouterBase.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/ViewportState.h"
#include "Engine/UI/UILayoutCheck.h"
#include "Engine/UI/UserWidget.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WrapBox.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCrewHUDWidget.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/ExperienceHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleHUDWidget.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"
#include "Kelpmoor/UI/HUD/WayfindingHUDWidget.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/UI/Screens/ContractsWidget.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"

KP_BEGIN_CLASS(USorvoUISubsystem)
KP_PROPERTY(RootWidgetClass, Plain)
KP_PROPERTY(RootWidget, Plain)
KP_END_CLASS()

USorvoUISubsystem::USorvoUISubsystem() : RootWidgetClass(USorvoUIRootWidget::StaticClass())
{
}

void USorvoUISubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    FTickerDelegate PauseCheck;
    PauseCheck.BindUObject(this, &USorvoUISubsystem::UpdateGamePause);
    PauseTickerHandle = FTSTicker::GetCoreTicker().AddTicker(PauseCheck, 0.f);
}

void USorvoUISubsystem::Deinitialize()
{
    FTSTicker::RemoveTicker(PauseTickerHandle);
    PauseTickerHandle = FTSTicker::FDelegateHandle();
    Super::Deinitialize();
}

USorvoUIRootWidget* USorvoUISubsystem::GetRootWidget() const
{
    USorvoUIRootWidget* Root = RootWidget.Get();
    return Root && Root->IsInViewport() ? Root : nullptr;
}

void USorvoUISubsystem::EnsureRootWidget(APlayerController* OwningController)
{
    if (GetRootWidget() || !OwningController)
        return;
    // The viewport let go of the old root with its world: drop it and its screens.
    if (USorvoUIRootWidget* Stale = RootWidget.Get())
    {
        Stale->MarkAsGarbage();
        RootWidget.Reset();
    }
    UClass* WidgetClass = RootWidgetClass.GetRaw();
    if (!WidgetClass || !WidgetClass->IsChildOf(USorvoUIRootWidget::StaticClass()))
        WidgetClass = USorvoUIRootWidget::StaticClass();
    USorvoUIRootWidget* Root = Cast<USorvoUIRootWidget>(CreateWidget<UUserWidget>(OwningController, WidgetClass));
    if (!Root)
        return;
    Root->AddToViewport(100);
    RootWidget = Root;
}

UCommonActivatableWidget* USorvoUISubsystem::PushScreen(TSubclassOf<UCommonActivatableWidget> ScreenClass)
{
    USorvoUIRootWidget* Root = GetRootWidget();
    UClass* Class = ScreenClass.Get();
    if (!Root || !Root->MenuStack || !Class)
        return nullptr;
    // The solo career's own screens are refused in a crew session, with a word in the crew chat.
    if (UKPCoopClientSubsystem* Coop = UKPCoopClientSubsystem::GetIfInSession(this))
        if (KPCoop::IsSoloOnlyScreen(Class))
        {
            Coop->HandleChatLine(KPCoop::MakeSoloOnlyScreenNotice(Class));
            return nullptr;
        }
    return Root->MenuStack->AddWidgetOfClass(Class, false);
}

UCommonActivatableWidget* USorvoUISubsystem::PushModal(TSubclassOf<UCommonActivatableWidget> ModalClass)
{
    USorvoUIRootWidget* Root = GetRootWidget();
    UClass* Class = ModalClass.Get();
    if (!Root || !Root->ModalStack || !Class)
        return nullptr;
    return Root->ModalStack->AddWidgetOfClass(Class, false);
}

void USorvoUISubsystem::PopScreen()
{
    USorvoUIRootWidget* Root = GetRootWidget();
    if (!Root)
        return;
    UCommonActivatableWidgetStack* Stack = nullptr;
    UCommonActivatableWidget* Top = nullptr;
    if (Root->ModalStack && Root->ModalStack->GetActiveWidget())
    {
        Stack = Root->ModalStack;
        Top = Stack->GetActiveWidget();
    }
    else if (Root->MenuStack && Root->MenuStack->GetActiveWidget())
    {
        Stack = Root->MenuStack;
        Top = Stack->GetActiveWidget();
    }
    if (!Top)
        return;
    Stack->RemoveWidget(*Top);
    RestoreGameInputForRoot(Root);
}

bool USorvoUISubsystem::IsMenuScreenActive() const
{
    const USorvoUIRootWidget* Root = GetRootWidget();
    return Root && Root->MenuStack && Root->MenuStack->GetActiveWidget();
}

bool USorvoUISubsystem::IsTopScreenPausing() const
{
    UCommonActivatableWidget* Top = nullptr;
    if (const USorvoUIRootWidget* Root = GetRootWidget())
    {
        if (Root->ModalStack)
            Top = Root->ModalStack->GetActiveWidget();
        if (!Top && Root->MenuStack)
            Top = Root->MenuStack->GetActiveWidget();
    }
    const USorvoActivatableWidget* SorvoTop = Cast<USorvoActivatableWidget>(Top);
    return SorvoTop && SorvoTop->bPausesGame;
}

bool USorvoUISubsystem::IsModalActive() const
{
    const USorvoUIRootWidget* Root = GetRootWidget();
    return Root && Root->ModalStack && Root->ModalStack->GetActiveWidget();
}

void USorvoUISubsystem::RestoreGameInput()
{
    if (USorvoUIRootWidget* Root = GetRootWidget())
        RestoreGameInputForRoot(Root);
}

void USorvoUISubsystem::RestoreGameInputForRoot(USorvoUIRootWidget* Root)
{
    if (!Root)
        return;
    if ((Root->MenuStack && Root->MenuStack->GetActiveWidget()) ||
        (Root->ModalStack && Root->ModalStack->GetActiveWidget()))
        return;
    if (UCommonUIActionRouterBase* Router = UCommonUIActionRouterBase::Get(*Root))
        Router->SetActiveUIInputConfig(
            FUIInputConfig(ECommonInputMode::Game, EMouseCaptureMode::CapturePermanently, true));
    if (APlayerController* Controller = Root->GetOwningPlayer())
    {
        Controller->SetInputMode(FInputModeGameOnly());
        Controller->bShowMouseCursor = false;
    }
}

void USorvoUISubsystem::TravelToLevel(FName LevelName)
{
    UGameplayStatics::OpenLevel(this, LevelName, true);
}

bool USorvoUISubsystem::UpdateGamePause(float DeltaTime)
{
    UGameInstance* Instance = GetGameInstance();
    UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    if (World != LastWorld.Get())
    {
        bPausedByUI = false;
        LastWorld = World;
    }
    if (!World)
        return true;

    const bool bTopWantsPause = IsTopScreenPausing();
    const bool bHeadless = IsHeadlessRun();

    if (World->GetNetMode() != NM_Standalone || !bTopWantsPause || bHeadless)
    {
        if (bPausedByUI)
        {
            bPausedByUI = false;
            if (World->IsPaused())
                UGameplayStatics::SetGamePaused(World, false);
        }
        return true;
    }
    if (!World->IsPaused())
        bPausedByUI = UGameplayStatics::SetGamePaused(World, true);
    return true;
}

bool USorvoUISubsystem::IsHeadlessRun()
{
    // Nobody is there to close a screen: the day's summary at midnight would stop a scripted run's clock
    // for good.
    static const bool bHeadless = FParse::Param(FCommandLine::Get(), TEXT("headless"));
    return bHeadless;
}

bool USorvoUISubsystem::IsHUDCoveredByScreen(const UObject* WorldContext)
{
    const UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    const UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    const USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    // Headless, nobody is there to close the screen: what waits under it would wait for good.
    return UI && !IsHeadlessRun() && (UI->IsMenuScreenActive() || UI->IsModalActive());
}

void USorvoUISubsystem::ToggleContractsScreen(UWorld* World)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (!UI)
        return;
    if (UI->IsMenuScreenActive())
    {
        UI->PopScreen();
        return;
    }
    UI->PushScreen(UContractsWidget::StaticClass());
}

namespace
{
// Pixels the message column keeps from the rest of the HUD (the LEVEL panel under it).
constexpr double MessageColumnGap = 5.0;

// The bins the player sees now, as their bounds show on the screen (pixels): within 40 m of the camera,
// wholly in front of it, on the screen, and not hidden behind a wall or a building.
TArray<FDrawnWorldText> BinsInView(UWorld* World)
{
    TArray<FDrawnWorldText> Bins;
    APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
    if (!Player || !Player->PlayerCameraManager) return Bins;
    const FVector Eye = Player->PlayerCameraManager->GetCameraLocation();
    const FVector2D Size = FViewportState::Get().GetSizeVector();
    for (TActorIterator<ACollectibleItem> It(World); It; ++It)
    {
        ACollectibleItem* Bin = *It;
        if (Bin->IsHidden()) continue;
        FVector Origin, Extent;
        Bin->GetActorBounds(false, Origin, Extent);
        if (Extent.IsNearlyZero() || FVector::Dist(Eye, Origin) > 4000.0) continue;
        FVector2D Min(1e12, 1e12), Max(-1e12, -1e12);
        bool bInFront = true;
        for (int32 Corner = 0; Corner < 8 && bInFront; ++Corner)
        {
            const FVector Point = Origin + FVector(Corner & 1 ? Extent.X : -Extent.X, Corner & 2 ? Extent.Y : -Extent.Y,
                                                   Corner & 4 ? Extent.Z : -Extent.Z);
            FVector2D Screen;
            bInFront = Player->ProjectWorldLocationToScreen(Point, Screen);
            Min = FVector2D(FMath::Min(Min.X, Screen.X), FMath::Min(Min.Y, Screen.Y));
            Max = FVector2D(FMath::Max(Max.X, Screen.X), FMath::Max(Max.Y, Screen.Y));
        }
        if (!bInFront || Max.X <= 0.0 || Max.Y <= 0.0 || Min.X >= Size.X || Min.Y >= Size.Y) continue;
        FCollisionQueryParams Params(FName(TEXT("BinsInView")), false, Bin);
        Params.AddIgnoredActor(Player->GetPawn());
        FHitResult Hit;
        if (World->LineTraceSingleByChannel(Hit, Eye, Origin, ECC_Visibility, Params) && Hit.bBlockingHit) continue;
        Bins.Add({Bin->GetName(), Min, Max - Min});
    }
    return Bins;
}

// Where World's signs stand on the screen (pixels): the backing plate of each sign whose words the window
// drew in its last frame, wholly in front of the camera, named by its first line.
TArray<FDrawnWorldText> SignPlatesInView(UWorld* World)
{
    TArray<FDrawnWorldText> Plates;
    APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
    const UWayfindingSubsystem* Wayfinding = UWayfindingSubsystem::Get(World);
    if (!Player || !Wayfinding) return Plates;
    const TArray<FDrawnWorldText>& Drawn = FViewportState::Get().WorldTexts;
    for (const TWeakObjectPtr<UWasteSignComponent>& Weak : Wayfinding->Signs)
    {
        const UWasteSignComponent* Sign = Weak.Get();
        const AActor* Owner = Sign ? Sign->GetOwner() : nullptr;
        if (!Owner || !Sign->bSignVisible || !Sign->Panel || !Sign->Panel->IsVisible()) continue;
        bool bRead = false;
        for (const FDrawnWorldText& Line : Drawn) bRead |= Line.Source == Owner;
        if (!bRead) continue;
        FBox2D Rect;
        if (!Sign->GetPlateOnScreen(*Player, Rect)) continue;
        FDrawnWorldText& Plate = Plates.AddDefaulted_GetRef();
        Plate.Text = Sign->CachedTitle.ToString() + TEXT(" ") + Sign->CachedThirdLine.ToString();
        Plate.Position = Rect.Min;
        Plate.Size = Rect.Max - Rect.Min;
        Plate.Source = Owner;
    }
    return Plates;
}
} // namespace

int32 USorvoUISubsystem::CheckLayout(UWorld* World, const FString& WidgetClassName, bool bWithBins, bool bWithSigns)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    USorvoUIRootWidget* Root = UI ? UI->GetRootWidget() : nullptr;
    const UWidget* Subject = nullptr;
    bool bModal = false;
    if (!WidgetClassName.IsEmpty())
    {
        for (UUserWidget* Widget : FUIViewport::Get().GetWidgets())
        {
            const FString Name = Widget->GetClass()->GetName();
            // Shown: a prompt of a place out of reach stands faded out to nothing.
            if (Widget->IsVisible() && Widget->GetRenderOpacity() > 0.01f &&
                (Name.Equals(WidgetClassName) || Name.Equals(TEXT("U") + WidgetClassName)))
                Subject = Widget;
        }
    }
    else if (Root)
    {
        UCommonActivatableWidget* Modal = Root->ModalStack ? Root->ModalStack->GetActiveWidget() : nullptr;
        UCommonActivatableWidget* Screen = Root->MenuStack ? Root->MenuStack->GetActiveWidget() : nullptr;
        bModal = Modal != nullptr;
        Subject = Modal ? Modal : Screen;
    }
    const FVector2D Size = FUIViewport::Get().GetPixelSize();
    auto Report = [&](const FString& Name, const TArray<FUILayoutFault>& Faults) {
        UE_LOG(LogKelpmoor, Display, TEXT("UI layout: %s at %.0fx%.0f: %s"), *Name, Size.X, Size.Y,
               Faults.IsEmpty() ? TEXT("ok") : *FString::Printf(TEXT("%d faults"), Faults.Num()));
        for (const FUILayoutFault& Fault : Faults)
            UE_LOG(LogKelpmoor, Display, TEXT("UI layout:   %s"), *Fault.Describe());
        return Faults.Num();
    };
    if (WidgetClassName.Equals(TEXT("HUD")))
    {
        // The laid-out HUD panels: clear of each other and of the rest of the HUD, inside the window.
        FUIViewport::Get().Paint();
        TArray<const UWidget*> Panels = GetPlacedHUDPanelAnchors(World);
        TArray<const UWidget*> Others = GetHUDPanelObstacleWidgets(World);
        // The wayfinding card keeps its own place on the right edge; it too must keep clear of the rest.
        for (UUserWidget* Widget : FUIViewport::Get().GetWidgets())
            if (const UWayfindingHUDWidget* Wayfinding = Cast<UWayfindingHUDWidget>(Widget);
                Wayfinding && Wayfinding->GetWorld() == World && Wayfinding->IsVisible() && Wayfinding->ArrowPanel &&
                Wayfinding->ArrowPanel->IsVisible())
            {
                Others.Remove(Wayfinding->ArrowPanel);
                Panels.Add(Wayfinding->ArrowPanel);
            }
        // So do the crew HUD's panels in a crew session: checked as panels, not as one screen-wide widget.
        for (UUserWidget* Widget : FUIViewport::Get().GetWidgets())
            if (const UKPCrewHUDWidget* Crew = Cast<UKPCrewHUDWidget>(Widget); Crew && Crew->GetWorld() == World && Crew->IsVisible())
            {
                Others.Remove(Crew);
                for (const TCHAR* Name : {TEXT("CrewPanel"), TEXT("ChatPanel")})
                    if (const UWidget* Panel = Crew->GetWidgetFromName(FName(Name)); Panel && Panel->IsVisible()) Panels.Add(Panel);
            }
        // So does the message column (the intro's lines, the pay lines) over the LEVEL panel at the bottom,
        // with room between them.
        const UWidget* Column = nullptr;
        for (UUserWidget* Widget : FUIViewport::Get().GetWidgets())
            if (const UMessageLogHUDWidget* Log = Cast<UMessageLogHUDWidget>(Widget);
                Log && Log->GetWorld() == World && Log->IsVisible() && Log->LogColumn && Log->LogColumn->IsVisible() &&
                Log->LogColumn->HasAnyChildren())
            {
                Others.Remove(Log);
                Column = Log->LogColumn;
            }
        // Each container bar keeps its percentage clear of its neighbours' and of the rest of the HUD.
        for (UUserWidget* Widget : FUIViewport::Get().GetWidgets())
            if (const UVehicleHUDWidget* Vehicle = Cast<UVehicleHUDWidget>(Widget);
                Vehicle && Vehicle->GetWorld() == World && Vehicle->IsVisible() && Vehicle->ContainerBarBox &&
                Vehicle->ContainerBarBox->IsVisible())
                for (UWidget* Bar : Vehicle->ContainerBarBox->GetAllChildren())
                    if (Bar && Bar->IsVisible())
                        Panels.Add(Bar);
        if (Panels.IsEmpty() && Others.IsEmpty())
        {
            UE_LOG(LogKelpmoor, Display, TEXT("UI layout: nothing to check (no HUD shown) at %.0fx%.0f"), Size.X,
                   Size.Y);
            return 1;
        }
        const FSlateWindowElementList& Elements = FUIViewport::Get().GetElements();
        TArray<FUILayoutFault> Faults = FUILayoutCheck::CheckApart(Panels, Others, Elements, Size);
        if (Column)
        {
            TArray<const UWidget*> Rest = Others;
            Rest.Append(Panels);
            Faults.Append(FUILayoutCheck::CheckApart({Column}, Rest, Elements, Size, MessageColumnGap));
            Panels.Add(Column);
        }
        // Within each HUD widget too, no text runs into another, is cut off or leaves the window.
        TArray<const UWidget*> Widgets = Others;
        for (const UWidget* Panel : Panels)
        {
            const UWidget* Top = Panel;
            while (Top->GetLogicalParent())
                Top = Top->GetLogicalParent();
            Widgets.AddUnique(Top);
        }
        for (const UWidget* Widget : Widgets)
            for (const FUILayoutFault& Fault : FUILayoutCheck::Check(Widget, Elements, Size, false))
                if (Fault.Kind == TEXT("overlap") || Fault.Kind == TEXT("outside window") || Fault.Kind == TEXT("cut off"))
                    Faults.Add(Fault);
        // The vehicle HUD's readouts (the funds, the dials) are never shortened to make room.
        TArray<const UWidget*> Readouts;
        for (const UWidget* Widget : Widgets)
            if (Widget->IsA<UVehicleHUDWidget>()) Readouts.Add(Widget);
        Faults.Append(FUILayoutCheck::CheckWhole(Readouts, Elements));
        // The signs and labels in the world, as the window drew them, run under none of the HUD.
        Faults.Append(FUILayoutCheck::CheckWorldTexts(Widgets, FViewportState::Get().WorldTexts, Elements));
        // And, asked, none of them runs into another: the signs of neighbouring bins read apart.
        if (bWithSigns)
        {
            const TArray<FDrawnWorldText>& Drawn = FViewportState::Get().WorldTexts;
            UE_LOG(LogKelpmoor, Display, TEXT("UI layout: %d lines of world text drawn"), Drawn.Num());
            Faults.Append(FUILayoutCheck::CheckWorldTextsApart(Drawn));
            // Nor does one sign stand over another, nor under a card or any other part of the HUD (its
            // words are left out there, its plate is not).
            const TArray<FDrawnWorldText> Plates = SignPlatesInView(World);
            for (const FDrawnWorldText& Plate : Plates)
                UE_LOG(LogKelpmoor, Display, TEXT("UI layout: sign \"%s\" at %.0f %.0f %.0f %.0f"), *Plate.Text, Plate.Position.X,
                       Plate.Position.Y, Plate.Size.X, Plate.Size.Y);
            Faults.Append(FUILayoutCheck::CheckSignsApart(Plates));
            for (FUILayoutFault& Fault : FUILayoutCheck::CheckWorldTexts(Widgets, Plates, Elements))
            {
                Fault.Kind = TEXT("sign under");
                Faults.Add(Fault);
            }
        }
        if (bWithBins)
        {
            const TArray<FDrawnWorldText> Bins = BinsInView(World);
            for (const FDrawnWorldText& Bin : Bins)
                UE_LOG(LogKelpmoor, Display, TEXT("UI layout: bin %s at %.0f %.0f %.0f %.0f"), *Bin.Text, Bin.Position.X, Bin.Position.Y,
                       Bin.Size.X, Bin.Size.Y);
            for (FUILayoutFault& Fault : FUILayoutCheck::CheckWorldTexts(Widgets, Bins, Elements))
            {
                Fault.Kind = TEXT("bin under");
                Faults.Add(Fault);
            }
        }
        return Report(TEXT("HUD"), Faults);
    }
    if (!Subject)
    {
        UE_LOG(LogKelpmoor, Display, TEXT("UI layout: nothing to check (%s) at %.0fx%.0f"),
               WidgetClassName.IsEmpty() ? TEXT("no screen open") : *WidgetClassName, Size.X, Size.Y);
        return 1;
    }
    // Painted now, so that every widget the draw list names still stands.
    FUIViewport::Get().Paint();
    TArray<FUILayoutFault> Faults = FUILayoutCheck::Check(Subject, FUIViewport::Get().GetElements(), Size, bModal);
    // A screen or a modal: the HUD shows through its dimmer. The screens put their buttons at the bottom
    // centre, where the LEVEL panel and the message column stand: none of its words or buttons stands on
    // them (they wait out of sight under a screen).
    const AKelpmoorPlayerController* Player = World ? Cast<AKelpmoorPlayerController>(World->GetFirstPlayerController()) : nullptr;
    if (WidgetClassName.IsEmpty() && Player)
    {
        TArray<const UWidget*> Bottom;
        if (Player->ExperienceHUDWidget) Bottom.Add(Player->ExperienceHUDWidget);
        if (Player->MessageLogHUDWidget) Bottom.Add(Player->MessageLogHUDWidget);
        Faults.Append(FUILayoutCheck::CheckOverHUD(Subject, Bottom, FUIViewport::Get().GetElements()));
    }
    return Report(Subject->GetClass()->GetName(), Faults);
}
