/*
 * Runs a rail terminal where waste tipped in a hall and delivered containers leave by train. The
 * train cycles through away, arriving, standing and departing; the terminal starts the arrival and
 * the departure, and the train reports through events when it is in or gone. Tick advances the
 * timetable first and then the gantry trolley, which turns booked containers into loaded ones
 * while the train stands. Both share the container counts, the trolley phase and the time of the
 * last activity, which together decide when the train may leave. The track, drop-off settings and
 * container stack are rebuilt from the terminal's properties, so those steps can be repeated.
 */
#include "Kelpmoor/Sites/RailFreightTerminal.h"

#include "Engine/Core/Logging.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/ChildActorComponent.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/SplineComponent.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Sites/RailFreightTrain.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"

KP_BEGIN_CLASS(ARailFreightTerminal)
KP_PROPERTY(SiteName, Editable)
KP_PROPERTY(BulkWasteTypes, Editable)
KP_PROPERTY(BulkCapacityKg, Editable)
KP_PROPERTY(BulkFeePerTon, Editable)
KP_PROPERTY(bTrainStandingAtStart, Editable)
KP_PROPERTY(FirstTrainSeconds, Editable)
KP_PROPERTY(LoadingSeconds, Editable)
KP_PROPERTY(HoldAfterDeliverySeconds, Editable)
KP_PROPERTY(AwaySeconds, Editable)
KP_PROPERTY(DepartureBonusPerTon, Editable)
KP_PROPERTY(bBuildTrack, Editable)
KP_PROPERTY(LevelCrossingDistances, Editable)
KP_PROPERTY(StopMarkLocal, Editable)
KP_PROPERTY(bBufferStopAtEnd, Editable)
KP_PROPERTY(TrackTileMesh, Editable)
KP_PROPERTY(CrossingMesh, Editable)
KP_PROPERTY(BufferStopMesh, Editable)
KP_PROPERTY(TrolleyBayY, Editable)
KP_PROPERTY(TrolleyTrackY, Editable)
KP_PROPERTY(TrolleySpeedCm, Editable)
KP_PROPERTY(TrolleyPauseSeconds, Editable)
KP_END_CLASS()

const FVector ARailFreightTerminal::TrackStartLocal = FVector(60000.0, 0.0, 0.0);
// The track runs toward falling X, so distance 0 along the default spline lies at X 60000 and its
// end at distance 74500.
const FVector ARailFreightTerminal::TrackEndLocal = FVector(-14500.0, 0.0, 0.0);
const FLinearColor ARailFreightTerminal::InfoColour(0.62f, 0.86f, 1.0f, 1.0f);
const FLinearColor ARailFreightTerminal::DepartureColour(0.45f, 0.92f, 0.5f, 1.0f);

namespace {
// Marks the components LayTrack creates, so that its next run can find and destroy them.
const FName RailTrackTag(TEXT("RailTrack"));
// 600 m, measured from the terminal's origin; beyond it the train's running messages are not
// shown.
constexpr double RailNearPlayerCm = 60000.0;

TSoftObjectPtr<UStaticMesh> RailTerminalMesh(const TCHAR* Folder, const TCHAR* Name)
{
    // Package and asset share one name, so folder "F/" and name "X" give the path "F/X.X".
    return TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(FString::Printf(TEXT("%s%s.%s"), Folder, Name, Name)));
}

// Creates a default subobject, so it may be called only from the constructor. With bIgnoreCamera
// set, the camera passes through the part while other objects are still blocked.
UStaticMeshComponent* RailTerminalPart(AActor* Owner, const TCHAR* Name, USceneComponent* Parent, const TCHAR* MeshName,
                                       bool bIgnoreCamera)
{
    UStaticMeshComponent* Part = Owner->CreateDefaultSubobject<UStaticMeshComponent>(FName(Name));
    Part->SetupAttachment(Parent);
    Part->SetStaticMesh(RailTerminalMesh(TEXT("/Game/Environment/Rail/Ruvozez/Terminal/"), MeshName).LoadSynchronous());
    Part->SetCollisionProfileName(FName(TEXT("BlockAll")));
    if (bIgnoreCamera) Part->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    return Part;
}

const TCHAR* RailStateName(ERailTrainState State)
{
    switch (State)
    {
    case ERailTrainState::Arriving: return TEXT("Arriving");
    case ERailTrainState::Standing: return TEXT("Standing");
    case ERailTrainState::Departing: return TEXT("Departing");
    default: return TEXT("Away");
    }
}
} // namespace

ARailFreightTerminal::ARailFreightTerminal()
{
    PrimaryActorTick.bCanEverTick = true;
    // Twenty ticks a second are enough for timers and a slow trolley; the timers subtract the
    // elapsed time they are given, so they do not depend on this rate.
    PrimaryActorTick.TickInterval = 0.05f;
    BulkWasteTypes = TArray<EWasteType>{EWasteType::MixedWaste, EWasteType::ConstructionWaste, EWasteType::WoodWaste};
    TrackTileMesh = RailTerminalMesh(TEXT("/Game/Environment/Rail/Ruvozez/Track/"), TEXT("SM_Ruvozez_Track_12m"));
    CrossingMesh = RailTerminalMesh(TEXT("/Game/Environment/Rail/Ruvozez/Track/"), TEXT("SM_Ruvozez_Track_Crossing"));
    BufferStopMesh = RailTerminalMesh(TEXT("/Game/Environment/Rail/Ruvozez/Track/"), TEXT("SM_Ruvozez_BufferStop"));
    SiteRoot = CreateDefaultSubobject<USceneComponent>(FName(TEXT("SiteRoot")));
    SetRootComponent(SiteRoot);
    TrackSpline = CreateDefaultSubobject<USplineComponent>(FName(TEXT("TrackSpline")));
    TrackSpline->SetupAttachment(SiteRoot);
    TrackSpline->SetSplinePoints({TrackStartLocal, TrackEndLocal}, ESplineCoordinateSpace::Local);
    YardMesh = RailTerminalPart(this, TEXT("YardMesh"), SiteRoot, TEXT("SM_RailTerminal_Yard"), true);
    ShedMesh = RailTerminalPart(this, TEXT("ShedMesh"), SiteRoot, TEXT("SM_RailTerminal_Shed"), true);
    OfficeMesh = RailTerminalPart(this, TEXT("OfficeMesh"), SiteRoot, TEXT("SM_RailTerminal_Office"), false);
    PlatformMesh = RailTerminalPart(this, TEXT("PlatformMesh"), SiteRoot, TEXT("SM_RailTerminal_Platform"), true);
    GantryMesh = RailTerminalPart(this, TEXT("GantryMesh"), SiteRoot, TEXT("SM_RailTerminal_Gantry"), true);
    GantryMesh->SetRelativeLocation(FVector(3000.0, 1250.0, 0.0));
    TrolleyMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("TrolleyMesh")));
    TrolleyMesh->SetupAttachment(GantryMesh);
    TrolleyMesh->SetStaticMesh(
        RailTerminalMesh(TEXT("/Game/Environment/Rail/Ruvozez/Terminal/"), TEXT("SM_RailTerminal_Trolley")).LoadSynchronous());
    TrolleyMesh->SetCollisionProfileName(FName(TEXT("NoCollision")));
    TrolleyMesh->SetRelativeLocation(FVector(0.0, TrolleyBayY, 2050.0));
    CarriedContainer = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("CarriedContainer")));
    CarriedContainer->SetupAttachment(TrolleyMesh);
    CarriedContainer->SetStaticMesh(RailTerminalMesh(TEXT("/Game/Meshes/IndustrialContainer/"), TEXT("SM_IndustrialContainer_Body")).LoadSynchronous());
    // Relative to the trolley, which hangs at 2050: the container rides with its origin at 157
    // above the base of the gantry. It stays hidden until the trolley picks a load up.
    CarriedContainer->SetRelativeLocation(FVector(0.0, 0.0, -1893.0));
    CarriedContainer->SetCollisionProfileName(FName(TEXT("NoCollision")));
    CarriedContainer->SetHiddenInGame(true);
    ContainerStack = CreateDefaultSubobject<UInstancedStaticMeshComponent>(FName(TEXT("ContainerStack")));
    ContainerStack->SetupAttachment(SiteRoot);
    ContainerStack->SetStaticMesh(RailTerminalMesh(TEXT("/Game/Environment/Rail/Ruvozez/Rolling/"), TEXT("SM_Ruvozez_WasteContainer")).LoadSynchronous());
    ContainerStack->SetCollisionProfileName(FName(TEXT("BlockAll")));
    ContainerStack->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    BulkDropOff = CreateDefaultSubobject<UChildActorComponent>(FName(TEXT("BulkDropOff")));
    BulkDropOff->SetupAttachment(SiteRoot);
    BulkDropOff->SetRelativeLocation(FVector(-6000.0, 3000.0, 6.0));
    BulkDropOff->SetChildActorClass(AWasteDropOffPointBase::StaticClass());
    ContainerDropOff = CreateDefaultSubobject<UChildActorComponent>(FName(TEXT("ContainerDropOff")));
    ContainerDropOff->SetupAttachment(SiteRoot);
    ContainerDropOff->SetRelativeLocation(FVector(3000.0, 2100.0, 6.0));
    ContainerDropOff->SetChildActorClass(AHaulageDestination::StaticClass());
    TrainActor = CreateDefaultSubobject<UChildActorComponent>(FName(TEXT("TrainActor")));
    TrainActor->SetupAttachment(SiteRoot);
    TrainActor->SetChildActorClass(ARailFreightTrain::StaticClass());
}

// The hall, the container transfer and the train are child actors, so these getters return null
// while the child does not exist or has another class. Callers test the result for that reason.
AWasteDropOffPointBase* ARailFreightTerminal::GetBulkDropOff() const
{
    return BulkDropOff ? Cast<AWasteDropOffPointBase>(BulkDropOff->GetChildActor()) : nullptr;
}

AHaulageDestination* ARailFreightTerminal::GetContainerDropOff() const
{
    return ContainerDropOff ? Cast<AHaulageDestination>(ContainerDropOff->GetChildActor()) : nullptr;
}

ARailFreightTrain* ARailFreightTerminal::GetTrain() const
{
    return TrainActor ? Cast<ARailFreightTrain>(TrainActor->GetChildActor()) : nullptr;
}

float ARailFreightTerminal::GetStopDistance() const
{
    if (!TrackSpline) return 0.f;
    // The stop mark need not lie on the track: the nearest point of the spline counts. On the
    // default track a mark at local X 0 gives a distance of 60000.
    const FVector Stop = GetActorTransform().TransformPosition(StopMarkLocal);
    return TrackSpline->GetDistanceAlongSplineAtSplineInputKey(TrackSpline->FindInputKeyClosestToWorldLocation(Stop));
}

// ---- Layout ------------------------------------------------------------------------------------------------

void ARailFreightTerminal::LayTrack()
{
    // The old pieces go before the checks below, so switching bBuildTrack off also removes the
    // track, and laying it again at the start of play does not double it.
    for (UActorComponent* Piece : GetComponentsByTag(UActorComponent::StaticClass(), RailTrackTag)) Piece->DestroyComponent();
    UStaticMesh* Tile = TrackTileMesh.LoadSynchronous();
    if (!bBuildTrack || !TrackSpline || !Tile) return;
    const float L = TrackSpline->GetSplineLength();
    auto LayPiece = [&](UStaticMesh* Mesh, float From, float To) {
        USplineMeshComponent* Piece = NewObject<USplineMeshComponent>(this);
        Piece->ComponentTags.Add(RailTrackTag);
        Piece->SetStaticMesh(Mesh);
        Piece->SetupAttachment(TrackSpline);
        const float Length = To - From;
        // The tangents are scaled by the length of the piece. Unit tangents would make the mesh
        // bunch up at its ends instead of spreading evenly between them.
        Piece->SetStartAndEnd(TrackSpline->GetLocationAtDistanceAlongSpline(From, ESplineCoordinateSpace::Local),
                              TrackSpline->GetDirectionAtDistanceAlongSpline(From, ESplineCoordinateSpace::Local) * Length,
                              TrackSpline->GetLocationAtDistanceAlongSpline(To, ESplineCoordinateSpace::Local),
                              TrackSpline->GetDirectionAtDistanceAlongSpline(To, ESplineCoordinateSpace::Local) * Length);
        Piece->SetSplineUpDir(TrackSpline->GetUpVectorAtDistanceAlongSpline(From, ESplineCoordinateSpace::Local));
        Piece->SetCollisionProfileName(FName(TEXT("BlockAll")));
        Piece->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
        // Components created at run time do not appear or collide until they are registered, so
        // this comes after the mesh, attachment and collision are set.
        Piece->RegisterComponent();
    };
    auto Fill = [&](float From, float To) {
        const float S = To - From;
        if (S < 50.f) return;
        // Tiles are stretched or squeezed a little to fill the stretch exactly. 5000 cm is 4.17
        // tiles of 1200, so four pieces of 1250 are laid; a short stretch still gets one piece,
        // and one under 50 cm is left open.
        const int32 N = FMath::Max(FMath::RoundToInt(S / 1200.f), 1);
        for (int32 i = 0; i < N; ++i) LayPiece(Tile, From + S * i / N, From + S * (i + 1) / N);
    };
    // Works on a sorted copy because G, the end of the track laid so far, only moves forward. The
    // property keeps its own order.
    TArray<float> Crossings = LevelCrossingDistances;
    Crossings.Sort();
    UStaticMesh* Crossing = CrossingMesh.LoadSynchronous();
    float G = 0.f;
    for (float C : Crossings)
    {
        // A crossing that would overlap the previous one or run off the track is left out.
        if (C - 1200.f < G || C + 1200.f > L || !Crossing) continue;
        Fill(G, C - 1200.f);
        LayPiece(Crossing, C - 1200.f, C + 1200.f);
        G = C + 1200.f;
    }
    Fill(G, L);
    if (bBufferStopAtEnd)
        if (UStaticMesh* Buffer = BufferStopMesh.LoadSynchronous())
        {
            UStaticMeshComponent* Stop = NewObject<UStaticMeshComponent>(this);
            Stop->ComponentTags.Add(RailTrackTag);
            Stop->SetStaticMesh(Buffer);
            Stop->SetupAttachment(TrackSpline);
            Stop->SetRelativeLocationAndRotation(TrackSpline->GetLocationAtDistanceAlongSpline(L, ESplineCoordinateSpace::Local),
                                                 TrackSpline->GetDirectionAtDistanceAlongSpline(L, ESplineCoordinateSpace::Local).Rotation());
            Stop->SetCollisionProfileName(FName(TEXT("BlockAll")));
            Stop->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
            Stop->RegisterComponent();
        }
}

// Called on construction, after component initialisation and at the start of play, so it must stay
// repeatable: it assigns settings and refreshes visuals but binds no events and touches no counts.
void ARailFreightTerminal::ConfigureDropOffs()
{
    if (ARailFreightTrain* Train = GetTrain())
    {
        Train->SetTrack(TrackSpline);
        // A train already on the track is put in place again, because the spline may have changed
        // under it. An away train needs nothing here, as its arrival will place it.
        if (Train->Vehicles.Num() > 0 && Train->GetState() != ERailTrainState::Away) Train->PlaceOnTrack();
    }
    if (AWasteDropOffPointBase* Hall = GetBulkDropOff())
    {
        Hall->DropOffName = SiteName + TEXT(" Tipping Hall");
        Hall->AcceptedWasteTypes = BulkWasteTypes;
        Hall->MaximumCapacity = BulkCapacityKg;
        Hall->DisposalFeePerTon = BulkFeePerTon;
        // The hall is not to be hauled away by truck; its waste leaves by rail and HandleTrainGone
        // empties it.
        Hall->bHaulableContainer = false;
        Hall->RewardScale = 0.f;
        Hall->bShowSign = false;
        Hall->ConfigureAsUnloadArea(1300.f);
        Hall->SetReceptionExtent(FVector(3600.0, 1300.0, 450.0));
        // The settings above are plain fields, so the visuals are refreshed once they are all set.
        Hall->RefreshContainerParts();
        Hall->RefreshFillVisuals();
    }
    if (AHaulageDestination* Transfer = GetContainerDropOff())
    {
        Transfer->DestinationName = FText::FromString(SiteName + TEXT(" Container Transfer"));
        Transfer->BusinessName = FText::FromString(TEXT("Ruvozez Rail Freight"));
        Transfer->BusinessId = FName(TEXT("RuvozezRail"));
        Transfer->DestinationType = EHaulageDestinationType::TrainDepot;
        Transfer->MinPlayerLevelOverride = 1;
        Transfer->MinCityReputationOverride = 0.f;
        Transfer->MinBusinessReputationOverride = 0.f;
        Transfer->RequiresOwnedHaulageOverride = 0;
        Transfer->MinHaulageTierOverride = 0;
        Transfer->bUseTypeFeatureGate = false;
        Transfer->FitIntoHostSite(FVector(2400.0, 1700.0, 600.0), FVector(0.0, 0.0, 100.0), 1000.f, FVector(0.0, -900.0, 2300.0));
    }
}

void ARailFreightTerminal::RebuildContainerStack()
{
    if (!ContainerStack) return;
    ContainerStack->ClearInstances();
    // Two containers side by side and a third on top of the first, 245 higher. The stack is
    // scenery with collision and does not follow the booked or loaded counts.
    for (const FVector& At : {FVector(900.0, 2000.0, 0.0), FVector(900.0, 2280.0, 0.0), FVector(900.0, 2000.0, 245.0)})
        ContainerStack->AddInstance(FTransform(FRotator(0, 0, 0), At));
}

void ARailFreightTerminal::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    // Runs ahead of BeginPlay, so the child actors that exist by now carry their settings before
    // the terminal starts play.
    ConfigureDropOffs();
}

void ARailFreightTerminal::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    LayTrack();
    ConfigureDropOffs();
    RebuildContainerStack();
    UWorld* World = GetWorld();
    // Shows the standing train as a preview in the editor; in a game world BeginPlay places it
    // instead.
    if (bTrainStandingAtStart && World && !World->IsGameWorld())
        if (ARailFreightTrain* Train = GetTrain()) Train->PlaceStanding(GetStopDistance());
}

void ARailFreightTerminal::BeginPlay()
{
    Super::BeginPlay();
    LayTrack();
    ConfigureDropOffs();
    if (ARailFreightTrain* Train = GetTrain())
    {
        // The handlers are bound before the train is placed or the timetable runs, so no arrival
        // or departure can be missed.
        Train->OnArrived.AddUObject(this, &ARailFreightTerminal::HandleTrainArrived);
        Train->OnGone.AddUObject(this, &ARailFreightTerminal::HandleTrainGone);
        bBound = true;
        if (bTrainStandingAtStart)
        {
            Train->PlaceStanding(GetStopDistance());
            Train->SetLoadDisplay(0.f, 0);
            // A train placed here did not run in, so its standing time is started by hand rather
            // than left to HandleTrainArrived.
            StandingSeconds = 0.f;
        }
        else
            NextTrainCountdown = FirstTrainSeconds;
    }
    if (AWasteDropOffPointBase* Hall = GetBulkDropOff())
        Hall->OnFillChanged.AddUniqueDynamic(this, &ARailFreightTerminal::HandleBulkFillChanged);
    if (AHaulageDestination* Transfer = GetContainerDropOff())
        Transfer->OnContainerDelivered.AddUObject(this, &ARailFreightTerminal::HandleContainerDelivered);
    // The trolley's position is kept in this field and the mesh follows it, so it must match the
    // bay before the first move.
    TrolleyY = TrolleyBayY;
}

void ARailFreightTerminal::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    // Each binding made in BeginPlay is undone here, since the child actors hold references to
    // this terminal through them. The train's are removed only if they were made.
    if (ARailFreightTrain* Train = GetTrain(); Train && bBound)
    {
        Train->OnArrived.RemoveAll(this);
        Train->OnGone.RemoveAll(this);
    }
    bBound = false;
    if (AHaulageDestination* Transfer = GetContainerDropOff()) Transfer->OnContainerDelivered.RemoveAll(this);
    if (AWasteDropOffPointBase* Hall = GetBulkDropOff())
        Hall->OnFillChanged.RemoveDynamic(this, &ARailFreightTerminal::HandleBulkFillChanged);
    Super::EndPlay(EndPlayReason);
}

// ---- Timetable ---------------------------------------------------------------------------------------------

float ARailFreightTerminal::GetHallFill() const
{
    const AWasteDropOffPointBase* Hall = GetBulkDropOff();
    // A hall without capacity counts as empty, which also avoids a division by zero.
    if (!Hall || Hall->MaximumCapacity < 0.0001f) return 0.f;
    return FMath::Clamp(Hall->CurrentStoredWeight / Hall->MaximumCapacity, 0.f, 1.f);
}

bool ARailFreightTerminal::IsPlayerNear() const
{
    UWorld* World = GetWorld();
    // Looks at the first player controller only. Without a pawn nobody is near, so the message is
    // left out while the timetable goes on unchanged.
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    const APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
    return Pawn && FVector::Dist(Pawn->GetActorLocation(), GetActorLocation()) <= RailNearPlayerCm;
}

void ARailFreightTerminal::PushMessage(const FString& Message, const FLinearColor& Colour) const
{
    // The log line is written even when there is no message widget to show it.
    UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Message);
    UWorld* World = GetWorld();
    const AKelpmoorPlayerController* Controller = World ? Cast<AKelpmoorPlayerController>(World->GetFirstPlayerController()) : nullptr;
    if (Controller && Controller->MessageLogHUDWidget) Controller->MessageLogHUDWidget->PushMessage(Message, Colour);
}

void ARailFreightTerminal::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    RunTimetable(DeltaSeconds);
    RunTrolley(DeltaSeconds);
}

void ARailFreightTerminal::RunTimetable(float Dt)
{
    ARailFreightTrain* Train = GetTrain();
    if (!Train) return;
    const float F = GetHallFill();
    switch (Train->GetState())
    {
    case ERailTrainState::Away:
        // The countdown runs only while the train is away. HandleTrainGone sets it to AwaySeconds
        // for the next round.
        NextTrainCountdown -= Dt;
        if (NextTrainCountdown <= 0.f)
        {
            // The display is cleared before the train comes into view, so it runs in empty.
            Train->SetLoadDisplay(0.f, 0);
            DisplayFill = 0.f;
            Train->StartArrival(GetStopDistance());
            if (IsPlayerNear())
                PushMessage(FString::Printf(TEXT("The Ruvozez freight is running in to %s."), *SiteName), InfoColour);
        }
        break;
    case ERailTrainState::Standing:
    {
        StandingSeconds += Dt;
        // The shown load moves toward the hall's fill by 0.05 a second in either direction,
        // without overshooting: from empty, a half-full hall takes 10 s to show. Only the display
        // lags; weights and bonus use the real fill.
        DisplayFill = DisplayFill < F ? FMath::Min(DisplayFill + 0.05f * Dt, F) : FMath::Max(DisplayFill - 0.05f * Dt, F);
        Train->SetLoadDisplay(DisplayFill, LoadedContainers);
        const int32 Slots = Train->GetContainerSlotCount();
        // The train waits while the trolley is on its way or a booked container still has a slot.
        // Containers beyond the slots do not hold it: with 6 slots and 8 booked, the train is free
        // once 6 are loaded and the trolley is back.
        const bool bHeld = TrolleyPhase != 0 || (BookedContainers > 0 && LoadedContainers < Slots);
        // The 0.999 allows for rounding in the fill. A train with a full hall and no free slot
        // need not wait out LoadingSeconds; 60 s of standing is enough.
        const bool bFull = F >= 0.999f && LoadedContainers >= Slots;
        const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
        // Standing long enough is not sufficient: the last activity must also be more than
        // HoldAfterDeliverySeconds ago, so steady deliveries can keep the train past its loading
        // time.
        if ((StandingSeconds >= LoadingSeconds || (bFull && StandingSeconds >= 60.f)) &&
            Now - LastActivityTime > HoldAfterDeliverySeconds && !bHeld)
            Depart();
        break;
    }
    // While arriving or departing the train moves by itself, and its events bring the timetable
    // on.
    default:
        break;
    }
}

// Called by RunTimetable, which has already found the train and made sure that the trolley is
// idle.
void ARailFreightTerminal::Depart()
{
    ARailFreightTrain* Train = GetTrain();
    const AWasteDropOffPointBase* Hall = GetBulkDropOff();
    // Hall and containers are added in kg and then converted: 42000 kg and 8000 kg make 50 t,
    // which at 2 credits per tonne earns a bonus of 100. Up to 0.05 t the train counts as empty
    // and pays nothing.
    const float Tonnes = ((Hall ? Hall->CurrentStoredWeight : 0.f) + BookedContainerKg) / 1000.f;
    // The eased display may still lag behind, so it jumps to the true fill before the train
    // leaves.
    Train->SetLoadDisplay(GetHallFill(), LoadedContainers);
    // A buffer stop closes the end of the track, so the train is sent off with -1, back the way it
    // came; on an open track it gets 1 and runs on.
    Train->StartDeparture(bBufferStopAtEnd ? -1 : 1);
    ++DepartureCount;
    FString Message = FString::Printf(TEXT("The Ruvozez freight has left %s"), *SiteName) +
                      (Tonnes > 0.05f ? FString::Printf(TEXT(" with %.1f t of waste."), Tonnes) : FString(TEXT(" empty.")));
    if (DepartureBonusPerTon > 0.f && Tonnes > 0.05f)
    {
        const float Bonus = Tonnes * DepartureBonusPerTon;
        if (USorvoEconomySubsystem* Economy = USorvoEconomySubsystem::Get(this))
        {
            Economy->AddCreditsWithCategory(Bonus, ECompanyTransactionCategory::Bonus,
                                            FString::Printf(TEXT("Rail freight from %s"), *SiteName));
            Message += FString::Printf(TEXT(" Rail bonus %.0f."), Bonus);
        }
    }
    // Distance affects only the message; the bonus has been paid by now either way.
    if (IsPlayerNear()) PushMessage(Message, DepartureColour);
}

void ARailFreightTerminal::HandleTrainArrived(ARailFreightTrain* Train)
{
    // Standing time counts from the moment the train has stopped, so the run-in takes nothing off
    // LoadingSeconds.
    StandingSeconds = 0.f;
    if (IsPlayerNear())
        PushMessage(FString::Printf(TEXT("The Ruvozez freight is in at %s -- loading for %.0f minutes."), *SiteName,
                                    LoadingSeconds / 60.f),
                    InfoColour);
}

void ARailFreightTerminal::HandleTrainGone(ARailFreightTrain* Train)
{
    // The hall keeps its waste until the train is out, not just until it starts to move.
    // BookedContainers is left alone, so containers that found no slot wait for the next train.
    if (AWasteDropOffPointBase* Hall = GetBulkDropOff()) Hall->EmptyContainer();
    LoadedContainers = 0;
    BookedContainerKg = 0.f;
    DisplayFill = 0.f;
    if (Train) Train->SetLoadDisplay(0.f, 0);
    NextTrainCountdown = AwaySeconds;
}

void ARailFreightTerminal::HandleBulkFillChanged(AWasteDropOffPointBase* DropOff)
{
    // A change to an empty hall is no delivery; without the weight test, emptying it would count
    // as activity.
    if (DropOff && DropOff->CurrentStoredWeight > 0.0001f && GetWorld()) LastActivityTime = GetWorld()->GetTimeSeconds();
}

void ARailFreightTerminal::HandleContainerDelivered(AHaulageDestination* Destination, float WeightKg)
{
    // Booking only queues the container. The trolley loads it later, one at a time, and the time
    // stamp holds the train meanwhile.
    ++BookedContainers;
    BookedContainerKg += WeightKg;
    if (GetWorld()) LastActivityTime = GetWorld()->GetTimeSeconds();
    const ARailFreightTrain* Train = GetTrain();
    // With no train standing, nothing visible happens to the container yet, so the player is told
    // that it is booked.
    if (!Train || Train->GetState() != ERailTrainState::Standing)
        PushMessage(TEXT("Container booked onto the next Ruvozez freight."), InfoColour);
}

// ---- Gantry ------------------------------------------------------------------------------------------------

bool ARailFreightTerminal::MoveTrolley(float Target, float Dt)
{
    const float Step = TrolleySpeedCm * Dt;
    // The last step lands exactly on the target instead of swinging past it. At 200 cm/s and a
    // tick of 0.05 s the step is 10 cm, so from 95 toward 100 the trolley stops at 100 and the
    // move reports that it is done.
    TrolleyY = FMath::Abs(Target - TrolleyY) <= Step ? Target : TrolleyY + (Target > TrolleyY ? Step : -Step);
    TrolleyMesh->SetRelativeLocation(FVector(0.0, TrolleyY, 2050.0));
    return FMath::Abs(Target - TrolleyY) < 1.f;
}

void ARailFreightTerminal::RunTrolley(float Dt)
{
    ARailFreightTrain* Train = GetTrain();
    if (!TrolleyMesh || !Train) return;
    // The phases are 0 idle, 1 to the bay, 2 lifting, 3 to the track, 4 setting down and 5 back to
    // the bay. Each tick handles one phase, so a change takes effect on the next tick.
    switch (TrolleyPhase)
    {
    case 0:
        // A run starts only with a booked container, a standing train and a free slot. Once begun,
        // it holds the train until phase 0 is reached again.
        if (BookedContainers > 0 && Train->GetState() == ERailTrainState::Standing &&
            LoadedContainers < Train->GetContainerSlotCount())
            TrolleyPhase = 1;
        break;
    case 1:
        if (MoveTrolley(TrolleyBayY, Dt))
        {
            CarriedContainer->SetHiddenInGame(false);
            // One pause timer serves both stops, so it is refilled on entering phase 2 and again
            // on entering phase 4.
            TrolleyPauseLeft = TrolleyPauseSeconds;
            TrolleyPhase = 2;
        }
        break;
    case 2:
        TrolleyPauseLeft -= Dt;
        if (TrolleyPauseLeft <= 0.f) TrolleyPhase = 3;
        break;
    case 3:
        if (MoveTrolley(TrolleyTrackY, Dt))
        {
            TrolleyPauseLeft = TrolleyPauseSeconds;
            TrolleyPhase = 4;
        }
        break;
    case 4:
        TrolleyPauseLeft -= Dt;
        if (TrolleyPauseLeft <= 0.f)
        {
            CarriedContainer->SetHiddenInGame(true);
            // The container changes from booked to loaded only when it is set down; until then it
            // still counts as booked.
            ++LoadedContainers;
            BookedContainers = FMath::Max(BookedContainers - 1, 0);
            Train->SetLoadDisplay(DisplayFill, LoadedContainers);
            // Loading counts as activity too, so the train waits the full hold time after the last
            // container.
            if (GetWorld()) LastActivityTime = GetWorld()->GetTimeSeconds();
            TrolleyPhase = 5;
        }
        break;
    default:
        // The return trip is part of the run: the train cannot leave until the trolley is back at
        // the bay.
        if (MoveTrolley(TrolleyBayY, Dt)) TrolleyPhase = 0;
        break;
    }
}

// ---- Console -----------------------------------------------------------------------------------------------

FString ARailFreightTerminal::GetStatusLine() const
{
    const ARailFreightTrain* Train = GetTrain();
    const AWasteDropOffPointBase* Hall = GetBulkDropOff();
    return FString::Printf(TEXT("Rail: %s train %s, hall %.0f kg, booked %d, loaded %d, departures %d"), *SiteName,
                           Train ? RailStateName(Train->GetState()) : TEXT("Away"), Hall ? Hall->CurrentStoredWeight : 0.f,
                           BookedContainers, LoadedContainers, DepartureCount);
}

void ARailFreightTerminal::CallTrainNow()
{
    // Works only on a train that is away, which starts its arrival on the next tick. In any other
    // state the value is overwritten when the train has gone.
    NextTrainCountdown = 0.f;
}

void ARailFreightTerminal::DepartNow()
{
    // Does not send the train off itself but meets the conditions RunTimetable tests, so the
    // departure follows the usual path. A train that is not standing is unaffected, because its
    // standing time restarts on arrival.
    StandingSeconds = LoadingSeconds;
    // Game time starts at 0, so this lies far enough back to end an ordinary hold at once.
    LastActivityTime = -1000.0;
    BookedContainers = 0;
    if (TrolleyPhase != 0)
    {
        // A trolley in the middle of a run drops its load from view and goes home; the train still
        // waits for it to get there.
        TrolleyPhase = 5;
        CarriedContainer->SetHiddenInGame(true);
    }
}

void ARailFreightTerminal::ConsoleStatus(UWorld* World)
{
    if (!World) return;
    // Reads state without changing it, so unlike the two commands below it is open to clients as
    // well.
    for (TActorIterator<ARailFreightTerminal> It(World); It; ++It) UE_LOG(LogKelpmoor, Display, TEXT("%s"), *It->GetStatusLine());
}

void ARailFreightTerminal::ConsoleCall(UWorld* World)
{
    if (!World) return;
    // The timetable is the host's in a crew session.
    if (World->IsNetMode(NM_Client))
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Rail.Call: only the host can do that"));
        return;
    }
    for (TActorIterator<ARailFreightTerminal> It(World); It; ++It) It->CallTrainNow();
}

void ARailFreightTerminal::ConsoleDepart(UWorld* World)
{
    if (!World) return;
    // Starting a departure changes the timetable, so it is refused on clients just as calling a
    // train is.
    if (World->IsNetMode(NM_Client))
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Rail.Depart: only the host can do that"));
        return;
    }
    for (TActorIterator<ARailFreightTerminal> It(World); It; ++It) It->DepartNow();
}
