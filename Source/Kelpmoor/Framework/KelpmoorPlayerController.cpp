/*
 * Connects the local player to the HUD, the shortcut keys and the vehicle being driven. Possession
 * leads to BindVehicle, which subscribes to the van's interaction components and asks each to
 * report its prompt again. Those reports land in one slot per prompt kind, and
 * RefreshInteractionPrompt shows a single winner on the shared prompt widget. Prompts can arrive
 * before the widgets exist, so the slots hold the state and CreateHUDWidgets refreshes from them.
 * Key handlers mostly check for an open menu screen first, then hand over to a subsystem or push a
 * screen through the UI subsystem.
 */
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/EnhancedInputComponent.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/Key.h"
#include "Engine/Input/Keys.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Audio/DialogueComponent.h"
#include "Kelpmoor/Audio/VehicleRadioSettings.h"
#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCrewHUDWidget.h"
#include "Kelpmoor/Coop/KPCrewScreenWidget.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Regions/FastTravelSettings.h"
#include "Kelpmoor/Sites/DoseMeterHUDWidget.h"
#include "Kelpmoor/Sites/WasteDisposalComponent.h"
#include "Kelpmoor/UI/HUD/CollectPopupHUDWidget.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSettings.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSubsystem.h"
#include "Kelpmoor/UI/HUD/ExperienceHUDWidget.h"
#include "Kelpmoor/UI/HUD/GameplayFeedbackHUDWidget.h"
#include "Kelpmoor/UI/HUD/HaulageHUDWidget.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/PedestrianEmoteHUDWidget.h"
#include "Kelpmoor/UI/HUD/PhotoModeComponent.h"
#include "Kelpmoor/UI/HUD/RadioChatterHUDWidget.h"
#include "Kelpmoor/UI/HUD/RandomEventHUDWidget.h"
#include "Kelpmoor/UI/HUD/ReversingGuideHUDWidget.h"
#include "Kelpmoor/UI/HUD/SorvoCollectionHUDWidget.h"
#include "Kelpmoor/UI/HUD/UrgentAlertHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleRadioHUDWidget.h"
#include "Kelpmoor/UI/HUD/WayfindingHUDWidget.h"
#include "Kelpmoor/UI/HUD/WeighbridgeReadoutWidget.h"
#include "Kelpmoor/UI/HUD/WindscreenHUDWidget.h"
#include "Kelpmoor/UI/InteractionPromptHUDWidget.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/UI/Screens/FastTravelWidget.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Kelpmoor/UI/Screens/PremiumShopWidget.h"
#include "Kelpmoor/UI/Screens/ProductionWidget.h"
#include "Kelpmoor/UI/Screens/VehicleRadioWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"
#include "Kelpmoor/Vehicle/RestAreaInteractionComponent.h"
#include "Kelpmoor/Vehicle/ShowroomInteractionComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"
#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"
#include "Kelpmoor/Vehicle/WeighbridgeInteractionComponent.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"

#include "Kelpmoor/UI/LuckyFindPopupWidget.h"
#include "Kelpmoor/UI/MilestoneStampWidget.h"

// The widget classes are what a blueprint subclass sets; the widgets themselves are made at begin play.
KP_BEGIN_CLASS(AKelpmoorPlayerController)
KP_PROPERTY(HUDWidgetClass, Editable)
KP_PROPERTY(VehicleHUDWidgetClass, Editable)
KP_PROPERTY(GameplayFeedbackHUDWidgetClass, Editable)
KP_PROPERTY(InteractionPromptHUDWidgetClass, Editable)
KP_PROPERTY(HaulageHUDWidgetClass, Editable)
KP_PROPERTY(ExperienceHUDWidgetClass, Editable)
KP_END_CLASS()

namespace
{
// How far a crew ping looks along the view.
constexpr double CrewPingTraceLengthCm = 30000.0;

// The class field when it is set and is a kind of Expected, else Expected itself.
UClass* ClassOrNative(const TSubclassOf<UUserWidget>& ClassField, UClass* Expected)
{
    // An unset class and one of the wrong kind are treated alike, so a blueprint subclass that
    // leaves the field empty still gets the native widget.
    UClass* Set = ClassField.Get();
    return Set && Set->IsChildOf(Expected) ? Set : Expected;
}

// The class field only when it is set and is a kind of Expected.
UClass* ClassOnly(const TSubclassOf<UUserWidget>& ClassField, UClass* Expected)
{
    UClass* Set = ClassField.Get();
    return Set && Set->IsChildOf(Expected) ? Set : nullptr;
}

// Creates a widget of WidgetClass owned by the controller and puts it on the viewport; a widget that
// turns out not to be a T is dropped.
template <typename T>
T* AddHUDWidget(AKelpmoorPlayerController* Owner, UClass* WidgetClass, int32 ZOrder)
{
    // A null class is an expected input here, the way ClassOnly says that no widget is wanted.
    if (!WidgetClass) return nullptr;
    T* Widget = Cast<T>(CreateWidget<UUserWidget>(Owner, WidgetClass));
    // Higher values draw on top. CreateHUDWidgets uses -10 for the windscreen, -5 for pedestrian
    // emotes, -1 for the reversing guide, 0 for the ordinary HUD, 5 for the crew HUD and 150 for
    // the announcements.
    if (Widget) Widget->AddToViewport(ZOrder);
    return Widget;
}

// An unset key in the settings is not valid, so clearing a setting brings the built-in key back
// rather than leaving the action without one.
FKey KeyOrFallback(const FKey& Configured, const FKey& Fallback)
{
    return Configured.IsValid() ? Configured : Fallback;
}

USorvoUISubsystem* UISubsystemOf(const AActor* Actor)
{
    // Each link may be missing, for instance while a level is torn down, so a null actor, world or
    // subsystem ends in null and callers test the result.
    const UWorld* World = Actor ? Actor->GetWorld() : nullptr;
    return World ? UGameInstance::GetSubsystem<USorvoUISubsystem>(World->GetGameInstance()) : nullptr;
}

void PushScreenFor(const AActor* Actor, UClass* ScreenClass)
{
    // Without a UI subsystem the request is dropped silently.
    if (USorvoUISubsystem* UI = UISubsystemOf(Actor)) UI->PushScreen(TSubclassOf<UCommonActivatableWidget>(ScreenClass));
}
} // namespace

AKelpmoorPlayerController::AKelpmoorPlayerController()
{
    DialogueComponent = CreateDefaultSubobject<UDialogueComponent>(FName(TEXT("DialogueComponent")));
    PhotoModeComponent = CreateDefaultSubobject<UPhotoModeComponent>(FName(TEXT("PhotoModeComponent")));
    CoopComponent = CreateDefaultSubobject<UKPCoopControllerComponent>(FName(TEXT("CoopComponent")));
    // Every slot starts hidden with empty text, and the remembered shown state below starts to
    // match, so the first refresh with a visible prompt counts as a change.
    for (FInteractionPromptState& State : PromptStates) State = FInteractionPromptState();
    ShowTruckYardHubPrompt(nullptr);
    bPromptShown = false;
    ShownPromptText = FText::GetEmpty();
}

// ---------------------------------------------------------------------------------------------------------------
// HUD

void AKelpmoorPlayerController::BeginPlay()
{
    Super::BeginPlay();
    // A server also runs this for the controllers of remote players, who have no viewport here.
    // Only a local controller gets widgets.
    if (!IsLocalController()) return;

    CreateHUDWidgets();

    if (USorvoUISubsystem* UI = UISubsystemOf(this)) UI->EnsureRootWidget(this);
}

void AKelpmoorPlayerController::ReceivedPlayer()
{
    Super::ReceivedPlayer();
    // Covers a player attached after begin play, when BeginPlay may have returned early because
    // the controller was not local yet. Before begin play nothing is done here, as BeginPlay will
    // make the widgets itself. An existing vehicle HUD shows that they were already made.
    if (!HasActorBegunPlay() || !IsLocalController() || VehicleHUDWidget) return;

    CreateHUDWidgets();

    if (USorvoUISubsystem* UI = UISubsystemOf(this)) UI->EnsureRootWidget(this);
}

void AKelpmoorPlayerController::CreateHUDWidgets()
{
    // Outside a co-op world the member stays null, which is what OpenCrewChat tests.
    if (KPCoop::IsCoopWorld(GetWorld()))
        CoopHUDWidget = AddHUDWidget<UKPCrewHUDWidget>(this, UKPCrewHUDWidget::StaticClass(), 5);

    // This widget and the vehicle HUD appear only when a subclass sets a fitting class. The
    // collection handlers and ClearPrompts therefore test HUDWidget before using it.
    HUDWidget = AddHUDWidget<USorvoCollectionHUDWidget>(
        this, ClassOnly(HUDWidgetClass, USorvoCollectionHUDWidget::StaticClass()), 0);
    VehicleHUDWidget =
        AddHUDWidget<UVehicleHUDWidget>(this, ClassOnly(VehicleHUDWidgetClass, UVehicleHUDWidget::StaticClass()), 0);
    GameplayFeedbackHUDWidget = AddHUDWidget<UGameplayFeedbackHUDWidget>(
        this, ClassOrNative(GameplayFeedbackHUDWidgetClass, UGameplayFeedbackHUDWidget::StaticClass()), 0);
    InteractionPromptHUDWidget = AddHUDWidget<UInteractionPromptHUDWidget>(
        this, ClassOrNative(InteractionPromptHUDWidgetClass, UInteractionPromptHUDWidget::StaticClass()), 0);
    // Possession may come before begin play, so a van's prompts can already be waiting in the
    // slots. RefreshInteractionPrompt does not record anything as shown while its widget is
    // missing, so this call sees the waiting prompt as new and displays it.
    RefreshInteractionPrompt();
    WayfindingHUDWidget = AddHUDWidget<UWayfindingHUDWidget>(this, UWayfindingHUDWidget::StaticClass(), 0);
    MinimapHUDWidget = AddHUDWidget<UMinimapHUDWidget>(this, UMinimapHUDWidget::StaticClass(), 0);
    HaulageHUDWidget =
        AddHUDWidget<UHaulageHUDWidget>(this, ClassOrNative(HaulageHUDWidgetClass, UHaulageHUDWidget::StaticClass()), 0);
    ExperienceHUDWidget = AddHUDWidget<UExperienceHUDWidget>(
        this, ClassOrNative(ExperienceHUDWidgetClass, UExperienceHUDWidget::StaticClass()), 0);
    MessageLogHUDWidget = AddHUDWidget<UMessageLogHUDWidget>(this, UMessageLogHUDWidget::StaticClass(), 0);
    // Runs after the message log is made, because the notice is pushed straight into that widget.
    if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        const FString Notice = Save->TakePlayerNotice();
        if (MessageLogHUDWidget && !Notice.IsEmpty())
            MessageLogHUDWidget->PushMessage(Notice, FLinearColor(1.f, 0.55f, 0.1f, 1.f));
    }
    CollectPopupHUDWidget = AddHUDWidget<UCollectPopupHUDWidget>(this, UCollectPopupHUDWidget::StaticClass(), 0);
    // The guide's lines lie on the road, under the rest of the HUD: the message log reads over them.
    ReversingGuideHUDWidget = AddHUDWidget<UReversingGuideHUDWidget>(this, UReversingGuideHUDWidget::StaticClass(), -1);
    UrgentAlertHUDWidget = AddHUDWidget<UUrgentAlertHUDWidget>(this, UUrgentAlertHUDWidget::StaticClass(), 0);
    // The announcements draw above the screens (the UI root is at 100): a milestone reached by a purchase on
    // the showroom is stamped over the showroom, not behind it.
    LuckyFindPopupWidget = AddHUDWidget<ULuckyFindPopupWidget>(this, ULuckyFindPopupWidget::StaticClass(), 150);
    MilestoneStampWidget = AddHUDWidget<UMilestoneStampWidget>(this, UMilestoneStampWidget::StaticClass(), 150);
    RandomEventHUDWidget = AddHUDWidget<URandomEventHUDWidget>(this, URandomEventHUDWidget::StaticClass(), 0);
    WindscreenHUDWidget = AddHUDWidget<UWindscreenHUDWidget>(this, UWindscreenHUDWidget::StaticClass(), -10);
    PedestrianEmoteHUDWidget = AddHUDWidget<UPedestrianEmoteHUDWidget>(this, UPedestrianEmoteHUDWidget::StaticClass(), -5);
    RadioChatterHUDWidget = AddHUDWidget<URadioChatterHUDWidget>(this, URadioChatterHUDWidget::StaticClass(), 0);
    VehicleRadioHUDWidget = AddHUDWidget<UVehicleRadioHUDWidget>(this, UVehicleRadioHUDWidget::StaticClass(), 0);
    WeighbridgeReadoutWidget = AddHUDWidget<UWeighbridgeReadoutWidget>(this, UWeighbridgeReadoutWidget::StaticClass(), 0);
    DoseMeterHUDWidget = AddHUDWidget<UDoseMeterHUDWidget>(this, UDoseMeterHUDWidget::StaticClass(), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Input

void AKelpmoorPlayerController::SetupInputComponent()
{
    // The base call comes first because it creates InputComponent, which is read on the next line.
    Super::SetupInputComponent();
    UInputComponent* Input = InputComponent;
    if (!Input) return;

    // GetDefault reads the settings from the class default object, so no instance is needed and
    // the pointer is not null. Bindings are made once from these values: a key changed later has
    // no effect until input is set up again.
    const UVehicleRadioSettings* Radio = GetDefault<UVehicleRadioSettings>();
    BindRadioAction(Input, Radio->NextStationAction, EKeys::Period, &ThisClass::RadioNextStation);
    BindRadioAction(Input, Radio->PreviousStationAction, EKeys::Comma, &ThisClass::RadioPreviousStation);
    BindRadioAction(Input, Radio->PowerAction, EKeys::Slash, &ThisClass::RadioTogglePower);
    BindRadioAction(Input, Radio->VolumeUpAction, EKeys::Equals, &ThisClass::RadioVolumeUp);
    BindRadioAction(Input, Radio->VolumeDownAction, EKeys::Hyphen, &ThisClass::RadioVolumeDown);
    BindRadioAction(Input, Radio->RadioScreenAction, EKeys::F2, &ThisClass::OpenRadioScreen);

    Input->BindKey(EKeys::F3, IE_Pressed, this, &ThisClass::OpenPremiumShop);

    const UProductionSettings* Production = GetDefault<UProductionSettings>();
    // The same key closes the screen again, so it also runs while the open screen pauses the game.
    Input->BindKey(KeyOrFallback(Production->ProductionScreenKey, EKeys::F4), IE_Pressed, this,
                   &ThisClass::OpenProductionScreen)
        .bExecuteWhenPaused = true;
    // Q also drives other things (the vehicle's own bindings), so it is not consumed here.
    Input->BindKey(KeyOrFallback(Production->ToggleUnloadModeKey, EKeys::Q), IE_Pressed, this,
                   &ThisClass::ToggleUnloadMode)
        .bConsumeInput = false;

    Input->BindKey(KeyOrFallback(GetDefault<UCollectionRouteSettings>()->ToggleKey, EKeys::F5), IE_Pressed, this,
                   &ThisClass::ToggleCollectionRoute);
    Input->BindKey(KeyOrFallback(GetDefault<UFastTravelSettings>()->ScreenKey, EKeys::F8), IE_Pressed, this,
                   &ThisClass::OpenFastTravelScreen);

    // These keys are bound only if the world is already a co-op one when input is set up. In a
    // solo game T, Enter, G and F6 stay free for other uses.
    if (KPCoop::IsCoopWorld(GetWorld()))
    {
        Input->BindKey(EKeys::T, IE_Pressed, this, &ThisClass::OpenCrewChat);
        Input->BindKey(EKeys::Enter, IE_Pressed, this, &ThisClass::OpenCrewChat);
        Input->BindKey(EKeys::G, IE_Pressed, this, &ThisClass::PlaceCrewPing);
        Input->BindKey(EKeys::F6, IE_Pressed, this, &ThisClass::OpenCrewScreen);
    }
}

// Binds either the input action or the fallback key, not both, so one press cannot run the handler
// twice. A plain input component, an unset action and an asset that fails to load all end at the
// key.
void AKelpmoorPlayerController::BindRadioAction(UInputComponent* Input, const TSoftObjectPtr<UInputAction>& Action,
                                                const FKey& FallbackKey, void (AKelpmoorPlayerController::*Handler)())
{
    if (UEnhancedInputComponent* Enhanced = Cast<UEnhancedInputComponent>(Input))
    {
        // LoadSynchronous blocks until the asset is in memory, which is acceptable because it
        // happens during input setup and not during play. It returns null when the asset cannot be
        // loaded.
        const UInputAction* Loaded = Action.IsNull() ? nullptr : Action.LoadSynchronous();
        if (Loaded)
        {
            // Started fires once when the action begins, matching IE_Pressed on the fallback key.
            // Triggered would repeat while the key is held and skip through several stations.
            Enhanced->BindAction(Loaded, ETriggerEvent::Started, this, Handler);
            return;
        }
    }
    Input->BindKey(FallbackKey, IE_Pressed, this, Handler);
}

// Answers false when there is no UI subsystem, so the shortcuts that test it are not blocked by
// its absence.
bool AKelpmoorPlayerController::IsMenuScreenOpen() const
{
    const USorvoUISubsystem* UI = UISubsystemOf(this);
    return UI && UI->IsMenuScreenActive();
}

void AKelpmoorPlayerController::RadioNextStation()
{
    // The radio keys are ordinary punctuation keys, so they are ignored while a menu screen is
    // active. The other radio handlers make the same test.
    if (IsMenuScreenOpen()) return;
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this)) Radio->NextStation();
}

void AKelpmoorPlayerController::RadioPreviousStation()
{
    if (IsMenuScreenOpen()) return;
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this)) Radio->PreviousStation();
}

void AKelpmoorPlayerController::RadioTogglePower()
{
    if (IsMenuScreenOpen()) return;
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this)) Radio->TogglePower();
}

void AKelpmoorPlayerController::RadioVolumeUp()
{
    if (IsMenuScreenOpen()) return;
    // The change is a signed step: +0.1 for each press here and -0.1 in RadioVolumeDown.
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this)) Radio->NudgeVolume(0.1f);
}

void AKelpmoorPlayerController::RadioVolumeDown()
{
    if (IsMenuScreenOpen()) return;
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this)) Radio->NudgeVolume(-0.1f);
}

void AKelpmoorPlayerController::OpenRadioScreen()
{
    if (IsMenuScreenOpen()) return;
    const UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this);
    // The screen opens only while the radio subsystem reports the player in a vehicle. A missing
    // subsystem counts as not being in one.
    if (!Radio || !Radio->IsInVehicle()) return;
    PushScreenFor(this, UVehicleRadioWidget::StaticClass());
}

void AKelpmoorPlayerController::OpenPremiumShop()
{
    if (IsMenuScreenOpen()) return;
    PushScreenFor(this, UPremiumShopWidget::StaticClass());
}

void AKelpmoorPlayerController::OpenProductionScreen()
{
    USorvoUISubsystem* UI = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoUISubsystem>() : nullptr;
    const USorvoUIRootWidget* Root = UI ? UI->GetRootWidget() : nullptr;
    // The closing case must be tested before the open-menu check below, which returns without
    // popping anything. The production screen has to be the active menu widget with no modal
    // active: with a confirmation on top, a pop from this key could disturb the dialog's flow, so
    // the screen stays.
    if (Root && Root->MenuStack && Cast<UProductionWidget>(Root->MenuStack->GetActiveWidget()) &&
        !(Root->ModalStack && Root->ModalStack->GetActiveWidget()))
    {
        UI->PopScreen();
        return;
    }
    if (IsMenuScreenOpen()) return;
    PushScreenFor(this, UProductionWidget::StaticClass());
}

void AKelpmoorPlayerController::ToggleUnloadMode()
{
    if (IsMenuScreenOpen()) return;
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetPawn());
    UWasteDisposalComponent* Disposal = Van ? Van->DisposalSphere : nullptr;
    // The chain runs from pawn to disposal component to the drop-off it is currently prompting
    // for. Any missing link means there is nothing to toggle, so the key does nothing away from a
    // drop-off.
    AWasteDropOffPointBase* DropOff = Disposal ? Disposal->GetPromptedDropOff() : nullptr;
    if (!DropOff) return;
    UProductionSubsystem* Production = UProductionSubsystem::Get(this);
    if (!Production) return;
    // The prompt is refreshed only when the toggle returns true, so the displayed text can follow
    // the new mode without the van leaving and entering the zone again.
    if (Production->ToggleUnloadMode(DropOff)) Disposal->RefreshPrompt();
}

void AKelpmoorPlayerController::ToggleCollectionRoute()
{
    if (IsMenuScreenOpen()) return;
    if (UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(this)) Route->ToggleRoute();
}

// Pops the active menu screen only if it is of the given class and no modal is active, so a
// shortcut cannot close somebody else's screen. For example, F8 pressed while the crew screen is
// on top changes nothing. UI is known to be non-null once Active is, because Active was reached
// through it.
void AKelpmoorPlayerController::CloseScreenOnTop(UClass* ScreenClass)
{
    USorvoUISubsystem* UI = UISubsystemOf(this);
    const USorvoUIRootWidget* Root = UI ? UI->GetRootWidget() : nullptr;
    const UWidget* Active = Root && Root->MenuStack ? Root->MenuStack->GetActiveWidget() : nullptr;
    if (Active && Active->IsA(ScreenClass) && !UI->IsModalActive()) UI->PopScreen();
}

void AKelpmoorPlayerController::OpenFastTravelScreen()
{
    // The same key closes the screen.
    if (IsMenuScreenOpen())
    {
        CloseScreenOnTop(UFastTravelWidget::StaticClass());
        return;
    }
    // Opening needs a van as the current pawn. The closing branch above comes first, so the key
    // can still close the screen when the pawn is something else.
    if (!Cast<ASorvoVanPawn>(GetPawn())) return;
    PushScreenFor(this, UFastTravelWidget::StaticClass());
}

void AKelpmoorPlayerController::OpenCrewChat()
{
    if (CoopHUDWidget) CoopHUDWidget->OpenChat();
}

void AKelpmoorPlayerController::PlaceCrewPing()
{
    // Being in a co-op world is not enough: the client subsystem must also report a session. Open
    // menus and a missing pawn stop the ping as well.
    if (!UKPCoopClientSubsystem::GetIfInSession(this)) return;
    if (IsMenuScreenOpen()) return;
    APawn* ControlledPawn = GetPawn();
    if (!ControlledPawn) return;

    FVector ViewLocation;
    FRotator ViewRotation;
    GetPlayerViewPoint(ViewLocation, ViewRotation);
    // The direction is a unit vector, so the trace ends 30000 cm, that is 300 m, from the camera.
    const FVector End = ViewLocation + ViewRotation.Vector() * CrewPingTraceLengthCm;

    // False asks for simple collision rather than per-triangle tests. The player's own pawn is
    // ignored, otherwise a camera behind the vehicle would place the ping on its back.
    FCollisionQueryParams Params(FName(TEXT("KPCoopPing")), false, ControlledPawn);
    FHitResult Hit;
    UWorld* World = GetWorld();
    if (World && World->LineTraceSingleByChannel(Hit, ViewLocation, End, ECC_Visibility, Params))
    {
        KPCoop::PlacePing(this, Hit.ImpactPoint);
        return;
    }
    // Looking at the sky or past the trace's reach hits nothing, so the ping goes to the pawn
    // itself. A pawn without a root component has no location of its own, and the world origin is
    // used.
    const FVector PawnLocation =
        ControlledPawn->GetRootComponent() ? ControlledPawn->GetActorLocation() : FVector(0, 0, 0);
    KPCoop::PlacePing(this, PawnLocation);
}

void AKelpmoorPlayerController::OpenCrewScreen()
{
    // The same key closes the screen, as its Close button says.
    if (IsMenuScreenOpen())
    {
        CloseScreenOnTop(UKPCrewScreenWidget::StaticClass());
        return;
    }
    // Tested only for opening. The branch above runs first, so a crew screen still open after the
    // session has ended can be closed with the key.
    if (!UKPCoopClientSubsystem::GetIfInSession(this)) return;
    PushScreenFor(this, UKPCrewScreenWidget::StaticClass());
}

// ---------------------------------------------------------------------------------------------------------------
// Prompts

void AKelpmoorPlayerController::HandleCollectionProgressChanged(bool bIsCollecting, float ProgressFraction)
{
    // Collection prompts and progress go directly to the collection HUD. They do not use the
    // shared slots and do not compete with the other prompts.
    if (HUDWidget) HUDWidget->SetCollectionProgress(bIsCollecting, ProgressFraction);
}

void AKelpmoorPlayerController::HandleCollectPromptVisibilityChanged(bool bShouldShow, EWasteType WasteType)
{
    if (HUDWidget) HUDWidget->SetCollectPromptVisible(bShouldShow, WasteType);
}

void AKelpmoorPlayerController::HandleWeighbridgePrompt(bool bVisible, const FText& PromptText)
{
    // Like the other prompt handlers, this is bound to a component of the van in BindVehicle and
    // only writes its own slot. Whether the text appears is decided in RefreshInteractionPrompt.
    SetPromptState(EInteractionPromptKind::Weighbridge, bVisible, PromptText);
}

void AKelpmoorPlayerController::HandleHaulagePrompt(bool bVisible, const FText& PromptText)
{
    SetPromptState(EInteractionPromptKind::Haulage, bVisible, PromptText);
}

void AKelpmoorPlayerController::HandleDisposalPrompt(bool bVisible, const FText& PromptText)
{
    SetPromptState(EInteractionPromptKind::Disposal, bVisible, PromptText);
}

void AKelpmoorPlayerController::HandleRefuelPrompt(bool bVisible, const FText& PromptText)
{
    SetPromptState(EInteractionPromptKind::Refuel, bVisible, PromptText);
}

void AKelpmoorPlayerController::HandleRestAreaPrompt(bool bVisible, const FText& PromptText)
{
    SetPromptState(EInteractionPromptKind::RestArea, bVisible, PromptText);
}

void AKelpmoorPlayerController::HandleWorkshopPrompt(bool bVisible, const FText& PromptText)
{
    SetPromptState(EInteractionPromptKind::Workshop, bVisible, PromptText);
}

void AKelpmoorPlayerController::HandleShowroomPrompt(bool bVisible, const FText& PromptText)
{
    SetPromptState(EInteractionPromptKind::Showroom, bVisible, PromptText);
}

void AKelpmoorPlayerController::HandleTruckYardPrompt(bool bVisible, const FText& PromptText)
{
    SetPromptState(EInteractionPromptKind::TruckYard, bVisible, PromptText);
    // The yard itself also carries a prompt, and the component that knows which yard is reached
    // through BoundVehicle. BindVehicle therefore has to set that member before it asks the
    // component to resend. Hiding the prompt passes null, which turns the yard's own prompt off.
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(BoundVehicle.Get());
    ShowTruckYardHubPrompt(bVisible && Van && Van->TruckYardSphere ? Van->TruckYardSphere->PromptedYard.Get() : nullptr);
}

void AKelpmoorPlayerController::ShowTruckYardHubPrompt(ATruckYardBase* Yard)
{
    // Repeated reports for the same yard stop here. On a change the old yard is switched off
    // before the new one is switched on, so moving from yard A to yard B leaves only B's prompt
    // showing.
    if (HubPromptYard.Get() == Yard) return;
    if (ATruckYardBase* Shown = HubPromptYard.Get()) Shown->SetHubPromptVisible(false);
    HubPromptYard = Yard;
    if (Yard) Yard->SetHubPromptVisible(true);
}

void AKelpmoorPlayerController::SetCranePrompt(bool bVisible, const FText& Text)
{
    // This slot is filled by a direct call and not through a delegate bound in BindVehicle. After
    // ClearPrompts it stays empty until the caller sets it again, as BindVehicle requests no
    // resend for it.
    SetPromptState(EInteractionPromptKind::Crane, bVisible, Text);
}

void AKelpmoorPlayerController::SetPromptState(EInteractionPromptKind Kind, bool bVisible, const FText& Text)
{
    const int32 Index = int32(Kind);
    // The kind is used as an array index, so a value outside the slots is dropped instead of
    // writing past the array.
    if (Index < 0 || Index >= InteractionPromptKindCount) return;
    PromptStates[Index].bVisible = bVisible;
    // A hidden slot keeps no text, so an old message cannot come back with a later change.
    PromptStates[Index].Text = bVisible ? Text : FText::GetEmpty();
    RefreshInteractionPrompt();
}

void AKelpmoorPlayerController::RefreshInteractionPrompt()
{
    // The first visible slot wins, so the order of the enum's values is the priority. With slots 2
    // and 5 visible, slot 2 is shown. When slot 2 hides, slot 5 appears at once from its stored
    // text, without its component reporting again.
    const FInteractionPromptState* Winner = nullptr;
    for (const FInteractionPromptState& State : PromptStates)
    {
        if (State.bVisible)
        {
            Winner = &State;
            break;
        }
    }
    // Leaves before the shown state is updated, so a prompt that arrives without a widget is still
    // seen as a change once the widget is there.
    if (!InteractionPromptHUDWidget) return;

    const bool bHasWinner = Winner != nullptr;
    // Components may report often, so the widget is called only when visibility or text differs
    // from what it last received. Going from one visible prompt to another with different text
    // passes this test although visibility stays true.
    if (bHasWinner == bPromptShown && (!bHasWinner || Winner->Text.EqualTo(ShownPromptText))) return;

    bPromptShown = bHasWinner;
    ShownPromptText = bHasWinner ? Winner->Text : FText::GetEmpty();
    InteractionPromptHUDWidget->SetPromptVisible(bPromptShown, ShownPromptText);
}

void AKelpmoorPlayerController::ClearPrompts()
{
    for (FInteractionPromptState& State : PromptStates) State = FInteractionPromptState();
    ShowTruckYardHubPrompt(nullptr);
    // The collect text lives in its own widget outside the slots, so resetting the slots would
    // leave it on screen. It is collapsed directly.
    if (HUDWidget && HUDWidget->CollectPromptText) HUDWidget->CollectPromptText->SetVisibility(ESlateVisibility::Collapsed);
    RefreshInteractionPrompt();
}

// ---------------------------------------------------------------------------------------------------------------
// Possession

void AKelpmoorPlayerController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
    // Possession runs on the server, also for remote players. Their prompts belong on their own
    // machines, so only a local controller binds here.
    if (IsLocalController()) BindVehicle(InPawn);
}

void AKelpmoorPlayerController::AcknowledgePossession(APawn* P)
{
    Super::AcknowledgePossession(P);
    const UWorld* World = GetWorld();
    // A network client does not run OnPossess and learns of its pawn here, so binding is done at
    // this point. Standalone and listen-server players were bound in OnPossess and are turned away
    // by the net mode test.
    if (!World || World->GetNetMode() != NM_Client || !IsLocalController()) return;
    // An acknowledgement repeated for the same pawn must not clear and rebuild the prompts.
    if (P == BoundVehicle.Get()) return;
    BindVehicle(P);
}

void AKelpmoorPlayerController::BindVehicle(APawn* Pawn)
{
    // Set before anything below, because HandleTruckYardPrompt reads it during the resend. A pawn
    // that is not a van is only remembered, and no delegates are bound for it.
    BoundVehicle = Pawn;
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Pawn);
    if (!Van) return;

    // Must come before the resends below, or it would wipe the state that the new van has just
    // reported.
    ClearPrompts();

    // Each block subscribes first and then asks for the current state. A van taken over while
    // already standing in a zone would otherwise show no prompt until something changed.
    // AddUniqueDynamic keeps a second binding of the same van from calling a handler twice.
    if (UCollectionComponent* Collection = Van->CollectionSphere)
    {
        Collection->OnCollectionProgressChanged.AddUniqueDynamic(this, &ThisClass::HandleCollectionProgressChanged);
        Collection->OnCollectPromptVisibilityChanged.AddUniqueDynamic(this,
                                                                      &ThisClass::HandleCollectPromptVisibilityChanged);
        Collection->RefreshPrompt();
    }
    if (UVehicleRefuelComponent* Refuel = Van->RefuelSphere)
    {
        Refuel->OnPromptVisibilityChanged.AddUniqueDynamic(this, &ThisClass::HandleRefuelPrompt);
        Refuel->ResendPrompt();
    }
    if (URestAreaInteractionComponent* RestArea = Van->RestAreaSphere)
    {
        RestArea->OnPromptVisibilityChanged.AddUniqueDynamic(this, &ThisClass::HandleRestAreaPrompt);
        RestArea->ResendPrompt();
    }
    if (UWorkshopInteractionComponent* Workshop = Van->WorkshopSphere)
    {
        Workshop->OnPromptVisibilityChanged.AddUniqueDynamic(this, &ThisClass::HandleWorkshopPrompt);
        Workshop->ResendPrompt();
    }
    if (UShowroomInteractionComponent* Showroom = Van->ShowroomSphere)
    {
        Showroom->OnPromptVisibilityChanged.AddUniqueDynamic(this, &ThisClass::HandleShowroomPrompt);
        Showroom->ResendPrompt();
    }
    if (UTruckYardInteractionComponent* TruckYard = Van->TruckYardSphere)
    {
        TruckYard->OnPromptVisibilityChanged.AddUniqueDynamic(this, &ThisClass::HandleTruckYardPrompt);
        TruckYard->ResendPrompt();
    }
    if (UWasteDisposalComponent* Disposal = Van->DisposalSphere)
    {
        Disposal->OnPromptVisibilityChanged.AddUniqueDynamic(this, &ThisClass::HandleDisposalPrompt);
        Disposal->ResendPrompt();
    }
    if (UContainerHaulageComponent* Haulage = Van->HaulageSphere)
    {
        Haulage->OnPromptVisibilityChanged.AddUniqueDynamic(this, &ThisClass::HandleHaulagePrompt);
        Haulage->RefreshPrompt();
    }
    if (UWeighbridgeInteractionComponent* Weighbridge = Van->WeighbridgeSphere)
    {
        Weighbridge->OnPromptVisibilityChanged.AddUniqueDynamic(this, &ThisClass::HandleWeighbridgePrompt);
        Weighbridge->RefreshPrompt();
    }

    // Sent last, so listeners find the handlers bound and the prompts already up to date.
    OnActiveVehicleChanged.Broadcast(Van);
}

void AKelpmoorPlayerController::OnUnPossess()
{
    // The pawn is read before the base call, which clears it.
    if (ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetPawn()))
    {
        // Unbinding precedes clearing, so the van being left can no longer write to a slot after
        // it was emptied. Listeners then get null, meaning that no van is active.
        UnbindVehicle(Van);
        ClearPrompts();
        OnActiveVehicleChanged.Broadcast(nullptr);
    }
    Super::OnUnPossess();
}

void AKelpmoorPlayerController::UnbindVehicle(ASorvoVanPawn* Van)
{
    // Mirrors BindVehicle: a component added there needs its removal here, or a van left behind
    // would keep sending prompts to this controller. Removing a handler that was not bound does
    // nothing, so this also suits a controller that never bound the van, such as a remote player's
    // on the server.
    if (UCollectionComponent* Collection = Van->CollectionSphere)
    {
        Collection->OnCollectionProgressChanged.RemoveDynamic(this, &ThisClass::HandleCollectionProgressChanged);
        Collection->OnCollectPromptVisibilityChanged.RemoveDynamic(this, &ThisClass::HandleCollectPromptVisibilityChanged);
    }
    if (Van->RefuelSphere) Van->RefuelSphere->OnPromptVisibilityChanged.RemoveDynamic(this, &ThisClass::HandleRefuelPrompt);
    if (Van->RestAreaSphere)
        Van->RestAreaSphere->OnPromptVisibilityChanged.RemoveDynamic(this, &ThisClass::HandleRestAreaPrompt);
    if (Van->WorkshopSphere)
        Van->WorkshopSphere->OnPromptVisibilityChanged.RemoveDynamic(this, &ThisClass::HandleWorkshopPrompt);
    if (Van->ShowroomSphere)
        Van->ShowroomSphere->OnPromptVisibilityChanged.RemoveDynamic(this, &ThisClass::HandleShowroomPrompt);
    if (Van->TruckYardSphere)
        Van->TruckYardSphere->OnPromptVisibilityChanged.RemoveDynamic(this, &ThisClass::HandleTruckYardPrompt);
    if (Van->DisposalSphere)
        Van->DisposalSphere->OnPromptVisibilityChanged.RemoveDynamic(this, &ThisClass::HandleDisposalPrompt);
    if (Van->HaulageSphere) Van->HaulageSphere->OnPromptVisibilityChanged.RemoveDynamic(this, &ThisClass::HandleHaulagePrompt);
    if (Van->WeighbridgeSphere)
        Van->WeighbridgeSphere->OnPromptVisibilityChanged.RemoveDynamic(this, &ThisClass::HandleWeighbridgePrompt);
}
