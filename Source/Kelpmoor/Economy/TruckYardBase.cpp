/*
 * Lays out parking bays along the inner walls of a truck yard, fills them with display copies of
 * the stored vehicles, and watches for real vehicles that drive in and stop. RebuildParkingSlots
 * turns the interior box, the blocked zones and the fleet's capacity into bay and line transforms
 * in the yard frame; RebuildParkingBayMarkings and RefreshParkingVisuals turn those into mesh
 * components in the world. The slots must therefore be built before the visuals are refreshed.
 * Fleet changes arrive through OnFleetChanged, while a repeating timer compares vehicle positions
 * and speeds with the yard. The vehicle records stay in the fleet subsystem, which the yard asks
 * for every change to them.
 */
#include "Kelpmoor/Economy/TruckYardBase.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Controller.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/WidgetComponent.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/InteractionRangeIndicatorComponent.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Economy/TruckYardWorkshop.h"
#include "Kelpmoor/Economy/VehicleDisplayParts.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/HUD/StationPrompt.h"
#include "Kelpmoor/UI/HUD/TruckYardPromptWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"

KP_BEGIN_CLASS(ATruckYardBase)
KP_PROPERTY(ParkedMaxSpeed, Editable)
KP_REFERENCE(FuelDepot, Editable)
KP_REFERENCE(Workshop, Editable)
KP_PROPERTY(ParkingSlots, Plain)
KP_PROPERTY(ParkingBayMarkingLines, Plain)
KP_PROPERTY(ParkingInteriorBounds, Editable)
KP_PROPERTY(ParkingBlockedZones, Editable)
KP_PROPERTY(ParkingBayWidth, Editable)
KP_PROPERTY(ParkingBayDepth, Editable)
KP_PROPERTY(ParkingWallClearance, Editable)
KP_PROPERTY(ParkingObstacleClearance, Editable)
KP_PROPERTY(bShowParkingBayMarkings, Editable)
KP_PROPERTY(ParkingBayMarkingColor, Editable)
KP_END_CLASS()

namespace
{
FBox2D TruckYardBox(double MinX, double MinY, double MaxX, double MaxY)
{
    FBox2D Box(FVector2D(MinX, MinY), FVector2D(MaxX, MaxY));
    // Set explicitly, so that the box counts as valid even where its corners are edited or read
    // later.
    Box.bIsValid = true;
    return Box;
}

// The Z of world-static ground under Point (between 300 cm above and 5000 cm below), if any.
bool TruckYardGroundZ(const UWorld* World, const FVector& Point, FName Tag, const AActor* Ignore, double& OutZ)
{
    if (!World)
        return false;
    FHitResult Hit;
    const FCollisionObjectQueryParams Objects(ECC_WorldStatic);
    // The trace uses simple collision and skips the actor passed in, so the yard's own components
    // cannot be taken for the ground.
    const FCollisionQueryParams Params(Tag, false, Ignore);
    if (!World->LineTraceSingleByObjectType(Hit, Point + FVector(0.0, 0.0, 300.0), Point - FVector(0.0, 0.0, 5000.0),
                                            Objects, Params))
        return false;
    // Written on a hit alone. Callers preset OutZ with a fallback height and rely on it surviving
    // a miss.
    OutZ = Hit.ImpactPoint.Z;
    return true;
}
} // namespace

ATruckYardBase::ATruckYardBase()
{
    YardArea = CreateDefaultSubobject<UBoxComponent>(FName("YardArea"));
    // Extents are half sizes, so the box is 6000 x 6000 x 2000 cm. It is not what decides whether
    // a vehicle is inside: IsLocationInsideYard tests ParkingInteriorBounds, which reaches beyond
    // this box (X down to -6450), and takes just the transform from here.
    YardArea->SetBoxExtent(FVector(3000.0, 3000.0, 1000.0));
    YardArea->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
    SetRootComponent(YardArea);
    RetrievalPoint = CreateDefaultSubobject<USceneComponent>(FName("RetrievalPoint"));
    RetrievalPoint->SetupAttachment(YardArea);
    // This point lies within the default parking interior, so a vehicle placed here and standing
    // still already counts as parked. PollParkedVehicles allows for that when the active vehicle
    // changes.
    RetrievalPoint->SetRelativeLocation(FVector(-1350.0, 1000.0, 0.0));
    HubPromptWidgetComponent = CreateDefaultSubobject<UWidgetComponent>(FName("HubPromptWidget"));
    HubPromptWidgetComponent->SetupAttachment(YardArea);
    HubPromptWidgetComponent->SetWidgetClass(UTruckYardPromptWidget::StaticClass());
    HubPromptWidgetComponent->SetWidgetSpace(EWidgetSpace::Screen);
    HubPromptWidgetComponent->SetDrawSize(FVector2D(320.0, 60.0));
    // Sized to its text, so that a long prompt is never cut off at the box's edge.
    HubPromptWidgetComponent->SetDrawAtDesiredSize(true);
    HubPromptWidgetComponent->SetRelativeLocation(FVector(0.0, 0.0, 300.0));
    InteractionRangeIndicator = CreateDefaultSubobject<UInteractionRangeIndicatorComponent>(FName("InteractionRangeIndicator"));
    InteractionRangeIndicator->SetupAttachment(YardArea);
    InteractionRangeIndicator->SphereComponentClass = UTruckYardInteractionComponent::StaticClass();
    InteractionRangeIndicator->IndicatorColor = FColor(0, 255, 0, 255);

    // The interior is 9870 cm along X and 9809 cm along Y and is not centred on the yard's origin.
    // The bay rows are measured inwards from these four edges.
    ParkingInteriorBounds = TruckYardBox(-6450.0, -3903.0, 3420.0, 5906.0);
    // Both zones touch the high X side. With the default sizes and unit scale they leave no gap
    // wide enough for a bay in the row along that wall.
    ParkingBlockedZones = {TruckYardBox(1105.0, -1499.0, 3374.0, 1012.0), TruckYardBox(2280.0, 1012.0, 3800.0, 6006.0)};
}

void ATruckYardBase::BeginPlay()
{
    Super::BeginPlay();
    RebuildParkingSlots();
    RefreshParkingVisuals();
    if (UWorld* World = GetWorld())
    {
        // The build is repeated on the next tick, when the BeginPlay calls of this frame are past,
        // so that capacity, vehicle records and ground heights are read afresh.
        World->GetTimerManager().SetTimerForNextTick(this, &ATruckYardBase::RebuildParkingSlotsAndRefreshVisuals);
        World->GetTimerManager().SetTimer(ParkedPollTimer, this, &ATruckYardBase::PollParkedVehicles, 0.25f, true, 0.25f);
    }
    if (UFleetManagementSubsystem* Fleet = GetFleet())
        Fleet->OnFleetChanged.AddUniqueDynamic(this, &ATruckYardBase::HandleFleetChanged);
    SetHubPromptVisible(false);
}

void ATruckYardBase::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    // The fleet subsystem belongs to the game instance and can outlive this actor when the world
    // changes, so the binding is taken back here.
    if (UFleetManagementSubsystem* Fleet = GetFleet())
        Fleet->OnFleetChanged.RemoveDynamic(this, &ATruckYardBase::HandleFleetChanged);
    Super::EndPlay(EndPlayReason);
}

UFleetManagementSubsystem* ATruckYardBase::GetFleet() const
{
    const UGameInstance* Instance = GetGameInstance();
    return Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
}

ATruckYardBase* ATruckYardBase::FindYard(const UObject* WorldContext)
{
    const UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (!World)
        return nullptr;
    TActorIterator<ATruckYardBase> It(World);
    return It ? *It : nullptr;
}

FTransform ATruckYardBase::GetRetrievalTransform() const
{
    // Falls back from the retrieval point to the root and then to the world origin, so callers get
    // a usable transform in each case.
    if (RetrievalPoint)
        return RetrievalPoint->GetComponentTransform();
    if (const USceneComponent* Root = GetRootComponent())
        return Root->GetComponentTransform();
    return FTransform::Identity;
}

FTransform ATruckYardBase::GetYardFrame() const
{
    FTransform Frame = YardArea ? YardArea->GetComponentTransform() : GetActorTransform();
    // The scale is dropped because RebuildParkingSlots has already multiplied the interior and
    // zones by it. Keeping it would scale the bay positions twice and stretch bay sizes that are
    // given in plain centimetres.
    Frame.SetScale3D(FVector(1.0, 1.0, 1.0));
    return Frame;
}

bool ATruckYardBase::IsLocationInsideYard(const FVector& WorldLocation) const
{
    if (!YardArea)
        return false;
    const FTransform& World = YardArea->GetComponentTransform();
    FTransform Unscaled = World;
    Unscaled.SetScale3D(FVector(1.0, 1.0, 1.0));
    // Position and rotation are undone first, with unit scale, and the scale is divided out
    // separately below, so that a zero scale can be handled per axis.
    const FVector Rotated = Unscaled.InverseTransformPosition(WorldLocation);
    const FVector Scale = World.GetScale3D();
    // An axis with practically no scale yields 0 instead of a division by zero. Otherwise a point
    // 5000 cm along X in a yard scaled by 2 becomes 2500, which is below the default limit of 3420
    // and so inside.
    auto Unscale = [](double Value, double S) { return FMath::Abs(S) <= 1e-8 ? 0.0 : Value / S; };
    const double X = Unscale(Rotated.X, Scale.X);
    const double Y = Unscale(Rotated.Y, Scale.Y);
    const FBox2D& B = ParkingInteriorBounds;
    return B.Min.X < X && X < B.Max.X && B.Min.Y < Y && Y < B.Max.Y;
}

bool ATruckYardBase::IsVehicleParkedInYard(const ASorvoVanPawn* Vehicle) const
{
    if (!Vehicle || !Vehicle->GetVanMesh())
        return false;
    if (!IsLocationInsideYard(Vehicle->GetActorLocation()))
        return false;
    // The speed is the full 3D velocity of the van mesh's physics body, so a vehicle still
    // dropping onto its wheels faster than the limit is not parked yet.
    return Vehicle->GetVanMesh()->GetPhysicsLinearVelocity().Size() <= ParkedMaxSpeed;
}

bool ATruckYardBase::RequestSelectVehicle(const FGuid& TargetVehicleId, AController* PlayerController, FString& OutReason)
{
    UFleetManagementSubsystem* Fleet = GetFleet();
    if (!Fleet || !PlayerController)
    {
        OutReason = TEXT("Fleet system unavailable.");
        return false;
    }
    // Stays false when the player drives no van or the van stands outside the yard;
    // ActivateVehicle is then told not to return the current vehicle.
    bool bReturnCurrent = false;
    const ASorvoVanPawn* Current = Cast<ASorvoVanPawn>(PlayerController->GetPawn());
    if (Current && IsLocationInsideYard(Current->GetActorLocation()))
    {
        // Inside the yard but too fast is refused outright. Without this check a rolling vehicle
        // would be handled like one left outside.
        if (!IsVehicleParkedInYard(Current))
        {
            OutReason = TEXT("Stop your vehicle to park it at the truck yard before selecting another.");
            return false;
        }
        bReturnCurrent = true;
    }
    return Fleet->ActivateVehicle(TargetVehicleId, PlayerController, GetRetrievalTransform(), bReturnCurrent, OutReason);
}

bool ATruckYardBase::RequestSwitchVehicle(const FGuid& TargetVehicleId, AController* PlayerController, FString& OutReason)
{
    UFleetManagementSubsystem* Fleet = GetFleet();
    if (!Fleet)
    {
        OutReason = TEXT("Fleet system unavailable.");
        return false;
    }
    // Unlike RequestSelectVehicle, this does not look at where the current vehicle is or how fast
    // it moves; the fleet subsystem alone decides whether the switch goes ahead.
    const bool bSwitched = Fleet->SwitchActiveVehicle(TargetVehicleId, PlayerController, GetRetrievalTransform(), OutReason);
    if (bSwitched)
    {
        // Slots come first, since RefreshParkingVisuals places the vehicles by them.
        RebuildParkingSlots();
        RefreshParkingVisuals();
    }
    return bSwitched;
}

void ATruckYardBase::SetHubPromptVisible(bool bVisible)
{
    // The widget object may not exist yet, or may be of another class set on the placed yard; in
    // both cases the call does nothing.
    UUserWidget* Prompt = HubPromptWidgetComponent ? HubPromptWidgetComponent->GetUserWidgetObject() : nullptr;
    if (Prompt && Prompt->IsA(UTruckYardPromptWidget::StaticClass()))
        SetPromptVisible(Prompt, bVisible);
}

void ATruckYardBase::PostYardMessage(const FString& Message) const
{
    const UGameInstance* Instance = GetGameInstance();
    // The message goes out on the region subsystem's channel and is dropped when there is no such
    // subsystem.
    if (URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr)
        Regions->OnRegionMessage.Broadcast(Message, false);
}

void ATruckYardBase::PollParkedVehicles()
{
    UFleetManagementSubsystem* Fleet = GetGameInstance() ? GetFleet() : nullptr;
    if (!Fleet)
        return;
    // The ids are collected first and acted on afterwards, so that returning a vehicle cannot
    // change Fleet->Vehicles while it is being walked.
    TArray<FGuid> Returning;
    for (const FFleetVehicleData& Vehicle : Fleet->Vehicles)
        if (Fleet->IsVehicleLeftOnMap(Vehicle.VehicleId) && IsVehicleParkedInYard(Fleet->GetVehiclePawn(Vehicle.VehicleId)))
            Returning.Add(Vehicle.VehicleId);
    for (const FGuid& Id : Returning)
    {
        FFleetVehicleData Record;
        // The record is copied before the return, so the message has the name whatever the return
        // does to the vehicle. If the record cannot be read, the vehicle is not returned in this
        // pass.
        if (Fleet->GetVehicleData(Id, Record) && Fleet->ReturnLeftVehicleToYard(Id))
            PostYardMessage(FString::Printf(TEXT("%s returned to the truck yard."), *Record.VehicleName));
    }

    const FGuid ActiveId = Fleet->ActiveVehicleId;
    // The bound pawn is held weakly. Once it is gone, Get gives null and the active vehicle counts
    // as not parked.
    const bool bParked = IsVehicleParkedInYard(Fleet->BoundActiveVehiclePawn.Get());
    // A change of active vehicle just sets a new starting point, without a message. A van taken
    // out at the retrieval point starts as parked, and would otherwise be announced as having just
    // parked.
    if (ActiveId != LastSeenActiveVehicleId)
    {
        LastSeenActiveVehicleId = ActiveId;
        bLastSeenActiveVehicleParked = bParked;
        return;
    }
    // The message depends on the change, not the state: not parked to parked posts once, staying
    // parked posts nothing, and driving off is merely remembered so that the next stop is
    // announced again.
    if (bParked == bLastSeenActiveVehicleParked)
        return;
    bLastSeenActiveVehicleParked = bParked;
    FFleetVehicleData Active;
    if (bParked && Fleet->GetActiveVehicleData(Active))
        PostYardMessage(FString::Printf(TEXT("%s parked at the truck yard. Press Tab to take out another vehicle."),
                                        *Active.VehicleName));
}

// ---- Parking layout ----

void ATruckYardBase::LayOutParkingRow(bool bAlongY, double Wall, double Facing, double Start, double End,
                                      const TArray<FBox2D>& Obstacles, TArray<FTransform>& OutCandidates)
{
    // The row runs along R (Y for the X walls, X for the Y walls); its depth band along D.
    const double BandA = Wall + Facing * ParkingWallClearance;
    // Facing is 1 when the yard lies on the positive side of the wall and -1 on the other. With
    // the default sizes, a wall at -6450 facing 1 gives a band from -6300 to -4600, and a wall at
    // 5906 facing -1 gives 5756 to 4056, hence the Min and Max.
    const double BandB = Wall + Facing * (ParkingWallClearance + ParkingBayDepth);
    const double BandMin = FMath::Min(BandA, BandB);
    const double BandMax = FMath::Max(BandA, BandB);
    const double Centre = (BandA + BandB) * 0.5;

    // Starts with the whole row as one free stretch; each obstacle that reaches into the depth
    // band then cuts its span out. Cutting -1649 to 1162 from -2053 to 4056 leaves -2053 to -1649
    // and 1162 to 4056.
    TArray<TPair<double, double>> Free = {TPair<double, double>(Start, End)};
    for (const FBox2D& Box : Obstacles)
    {
        const double DMin = bAlongY ? Box.Min.X : Box.Min.Y;
        const double DMax = bAlongY ? Box.Max.X : Box.Max.Y;
        // Strict comparisons, here and below, mean that an obstacle merely touching the band or a
        // stretch takes nothing away.
        if (!(DMax > BandMin && DMin < BandMax))
            continue;
        const double RMin = bAlongY ? Box.Min.Y : Box.Min.X;
        const double RMax = bAlongY ? Box.Max.Y : Box.Max.X;
        TArray<TPair<double, double>> Cut;
        for (const TPair<double, double>& Interval : Free)
        {
            if (!(RMax > Interval.Key && Interval.Value > RMin))
            {
                Cut.Add(Interval);
                continue;
            }
            // An obstacle in the middle leaves a piece on both sides, one over an end leaves a
            // single piece, and one covering the whole stretch leaves none.
            if (Interval.Key < RMin)
                Cut.Add(TPair<double, double>(Interval.Key, RMin));
            if (RMax < Interval.Value)
                Cut.Add(TPair<double, double>(RMax, Interval.Value));
        }
        Free = Cut;
    }

    // Points each bay's forward axis away from its wall, so the vehicles stand with their backs to
    // it.
    double Yaw = 0.0;
    if (bAlongY)
        Yaw = Facing > 0.0 ? 0.0 : 180.0;
    else
        Yaw = Facing > 0.0 ? 90.0 : -90.0;
    // A marking's long side is its local X, which must run along the bay's depth: unturned for the
    // X walls, a quarter turn for the Y walls.
    const double LineYaw = bAlongY ? 0.0 : 90.0;
    auto At = [bAlongY, Centre](double R) {
        return bAlongY ? FVector(Centre, R, 0.0) : FVector(R, Centre, 0.0);
    };
    for (const TPair<double, double>& Interval : Free)
    {
        // Whole bays only, with the remainder shared equally between the two ends. A stretch from
        // -2053 to 4056 is 6109 long and holds 7 bays of 780; the first edge falls at -1728.5 and
        // the first bay centre at -1338.5.
        const int32 Count = FMath::FloorToInt((Interval.Value - Interval.Key) / ParkingBayWidth);
        if (Count <= 0)
            continue;
        const double FirstEdge = (Interval.Key + Interval.Value - Count * ParkingBayWidth) * 0.5;
        for (int32 I = 0; I < Count; ++I)
            OutCandidates.Add(FTransform(FRotator(0.0, Yaw, 0.0), At(FirstEdge + (I + 0.5) * ParkingBayWidth)));
        // One line more than there are bays, as neighbours share an edge. The lines go straight
        // into the member, so the caller has to empty it before the first row.
        for (int32 I = 0; I <= Count; ++I)
            ParkingBayMarkingLines.Add(FTransform(FRotator(0.0, LineYaw, 0.0), At(FirstEdge + I * ParkingBayWidth)));
    }
}

void ATruckYardBase::RebuildParkingSlots()
{
    ParkingSlots.Empty();
    // Used when neither the fleet subsystem nor the settings can give a capacity.
    int32 Capacity = 3;
    if (const UFleetManagementSubsystem* Fleet = GetFleet())
    {
        Capacity = Fleet->GetVehicleCapacity();
    }
    else if (const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>())
    {
        const FTruckYardTierDefinition* Small = Settings->FindTier(ETruckYardTier::SmallYard);
        Capacity = Small ? Small->VehicleCapacity : 3;
    }
    // HandleFleetChanged compares against this to tell whether a new layout is needed.
    BuiltForCapacity = Capacity;

    const FVector Scale = YardArea ? YardArea->GetComponentScale() : FVector(1.0, 1.0, 1.0);
    // The size of the scale is used without its sign, so a mirrored yard still gets a minimum
    // below its maximum.
    const double SX = FMath::Abs(Scale.X);
    const double SY = FMath::Abs(Scale.Y);
    const double MinX = SX * ParkingInteriorBounds.Min.X;
    const double MaxX = SX * ParkingInteriorBounds.Max.X;
    const double MinY = SY * ParkingInteriorBounds.Min.Y;
    const double MaxY = SY * ParkingInteriorBounds.Max.Y;
    TArray<FBox2D> Obstacles;
    for (const FBox2D& Zone : ParkingBlockedZones)
    {
        const double G = ParkingObstacleClearance;
        // Zones are scaled with the yard, but the clearance is added afterwards in real
        // centimetres, the same on all four sides.
        Obstacles.Add(TruckYardBox(SX * Zone.Min.X - G, SY * Zone.Min.Y - G, SX * Zone.Max.X + G, SY * Zone.Max.Y + G));
    }

    // The rows begin one full bay depth plus clearance away from the corners. Otherwise bays along
    // two adjoining walls would overlap in the corner they share.
    const double Inset = ParkingWallClearance + ParkingBayDepth;
    ParkingBayMarkingLines.Empty();
    TArray<FTransform> Candidates;
    // The order of these four calls is the order in which bays fill up. A capacity of 3 with the
    // default layout uses three bays at the low X wall and leaves the other walls empty.
    LayOutParkingRow(true, MinX, 1.0, MinY + Inset, MaxY - Inset, Obstacles, Candidates);
    LayOutParkingRow(false, MaxY, -1.0, MinX + Inset, MaxX - Inset, Obstacles, Candidates);
    LayOutParkingRow(false, MinY, 1.0, MinX + Inset, MaxX - Inset, Obstacles, Candidates);
    LayOutParkingRow(true, MaxX, -1.0, MinY + Inset, MaxY - Inset, Obstacles, Candidates);

    // The smaller count wins: spare candidates are dropped, and a capacity beyond what the yard
    // can hold simply gives fewer slots.
    for (int32 I = 0; I < FMath::Min(Capacity, Candidates.Num()); ++I)
        ParkingSlots.Add(Candidates[I]);

    // Lines only beside bays in use.
    const double Reach = ParkingBayWidth * 0.5 + 1.0;
    TArray<FTransform> Kept;
    for (const FTransform& Line : ParkingBayMarkingLines)
    {
        const FVector L = Line.GetLocation();
        // A bay's own edges lie half a width from its centre, 390 cm by default, and the extra 1
        // cm absorbs rounding. The next line is 1170 cm away, so it stays only if another used bay
        // borders it.
        const bool bNearSlot = ParkingSlots.ContainsByPredicate([&L, Reach](const FTransform& Slot) {
            const FVector S = Slot.GetLocation();
            return FMath::Square(S.X - L.X) + FMath::Square(S.Y - L.Y) <= Reach * Reach;
        });
        if (bNearSlot)
            Kept.Add(Line);
    }
    ParkingBayMarkingLines = Kept;
    RebuildParkingBayMarkings();
}

void ATruckYardBase::RebuildParkingBayMarkings()
{
    // The old markings go before the checks below, so that switching bShowParkingBayMarkings off
    // and rebuilding clears the ground.
    for (UStaticMeshComponent* Marking : ParkingBayMarkings)
        if (Marking)
            Marking->DestroyComponent();
    ParkingBayMarkings.Empty();
    UWorld* World = GetWorld();
    if (!bShowParkingBayMarkings || !World)
        return;
    UStaticMesh* Plane = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Plane.Plane"));
    if (!Plane)
        return;
    UMaterialInstanceDynamic* Material = nullptr;
    if (UMaterialInterface* Base =
            LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial")))
    {
        Material = UMaterialInstanceDynamic::Create(Base, this);
        Material->SetVectorParameterValue(FName(TEXT("Color")), ParkingBayMarkingColor);
    }
    const FTransform Frame = GetYardFrame();
    for (const FTransform& Line : ParkingBayMarkingLines)
    {
        // The line is placed in the yard frame first and then taken to the world; swapping the
        // factors would turn the yard's offset by the line's rotation.
        FTransform At = Line * Frame;
        FVector Location = At.GetLocation();
        double GroundZ = Location.Z;
        // The result is ignored on purpose: on a miss GroundZ keeps the yard frame's height.
        TruckYardGroundZ(World, Location, FName(TEXT("TruckYardBayMarkingGround")), this, GroundZ);
        // Lifted 2 cm off the ground so that the two surfaces do not flicker through each other.
        Location.Z = GroundZ + 2.0;
        At.SetLocation(Location);
        // The engine's plane is 100 cm wide, so this gives a strip as long as the bay is deep and
        // 15 cm wide.
        At.SetScale3D(FVector(ParkingBayDepth * 0.01, 0.15, 1.0));
        UStaticMeshComponent* Marking = NewObject<UStaticMeshComponent>(this);
        Marking->CreationMethod = EComponentCreationMethod::Instance;
        Marking->SetStaticMesh(Plane);
        if (Material)
            Marking->SetMaterial(0, Material);
        Marking->SetCollisionProfileName(FName(TEXT("NoCollision")), false);
        Marking->SetCastShadow(false);
        AddOwnedComponent(Marking);
        Marking->SetupAttachment(YardArea);
        Marking->RegisterComponent();
        // Set in world space after attaching, so that YardArea's scale does not stretch the strip.
        Marking->SetWorldTransform(At);
        ParkingBayMarkings.Add(Marking);
    }
}

void ATruckYardBase::RefreshParkingVisuals()
{
    for (UStaticMeshComponent* Proxy : ParkedVehicleProxies)
        if (Proxy)
            Proxy->DestroyComponent();
    ParkedVehicleProxies.Empty();
    UFleetManagementSubsystem* Fleet = GetFleet();
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    if (!Fleet || !Settings)
        return;
    UWorld* World = GetWorld();
    const FTransform Frame = GetYardFrame();
    int32 Slot = 0;
    for (const FFleetVehicleData& Vehicle : Fleet->Vehicles)
    {
        // Only stored vehicles that are not at the mechanic take a bay. Those skipped use up no
        // slot, so the row has no gaps, and vehicles beyond the last slot are not shown.
        if (Vehicle.Status != EVehicleStatus::Stored || Vehicle.bParkedAtMechanic || Slot >= ParkingSlots.Num())
            continue;
        UClass* Class = Settings->GetVehicleClass(Vehicle.VehicleType);
        // Meshes are read from the class's default object, so no real vehicle has to be spawned
        // just to be displayed.
        const ASorvoVanPawn* Defaults = Class ? Cast<ASorvoVanPawn>(Class->GetDefaultObject()) : nullptr;
        const UStaticMeshComponent* Body = Defaults ? Defaults->GetVanMesh() : nullptr;
        UStaticMesh* BodyMesh = Body ? Body->GetStaticMesh() : nullptr;
        if (!BodyMesh)
            continue;
        FFleetTrailerData Trailer;
        TArray<FVehicleDisplayPart> Parts;
        CollectVehicleDisplayMeshes(Class, Body->GetFName(), Parts, Fleet->GetAttachedTrailer(Vehicle.VehicleId, Trailer));

        const FTransform M = Body->GetRelativeTransform();
        const FVector C = M.TransformPosition(BodyMesh->GetBounds().GetCenter());
        const FTransform S = ParkingSlots[Slot] * Frame;
        // Shifts the position so that the middle of the body mesh, not the pawn's origin, lands on
        // the bay centre. With the middle 120 cm ahead of the origin and a bay turned by 90
        // degrees, the origin moves 120 cm back along Y.
        FVector P = S.GetLocation() - S.GetRotation().RotateVector(FVector(C.X, C.Y, 0.0));
        double GroundZ = P.Z;
        if (TruckYardGroundZ(World, P, FName(TEXT("TruckYardParkingGround")), this, GroundZ))
            P.Z = GroundZ;
        // Added after the ground height is known; without it the copy would stand with its origin,
        // not its lowest point, at that height.
        P.Z += FindDisplayGroundOffset(Parts, M.GetScale3D());

        UStaticMeshComponent* Copy = NewObject<UStaticMeshComponent>(this);
        Copy->CreationMethod = EComponentCreationMethod::Instance;
        Copy->SetStaticMesh(BodyMesh);
        CopyMeshMaterials(Body, Copy);
        Copy->SetCollisionProfileName(FName(TEXT("NoCollision")), false);
        AddOwnedComponent(Copy);
        Copy->SetupAttachment(YardArea);
        Copy->RegisterComponent();
        // The body keeps its own offset within the pawn (M), and the pawn's place in the bay is
        // applied on top of it.
        Copy->SetWorldTransform(M * FTransform(S.GetRotation(), P));
        ParkedVehicleProxies.Add(Copy);
        // The parts share the list with the body, which is what the clean-up at the start of this
        // method goes through.
        SpawnDisplayParts(this, Copy, Parts, ParkedVehicleProxies);
        ++Slot;
    }
}

void ATruckYardBase::RebuildParkingSlotsAndRefreshVisuals()
{
    RebuildParkingSlots();
    RefreshParkingVisuals();
}

void ATruckYardBase::HandleFleetChanged()
{
    const UFleetManagementSubsystem* Fleet = GetFleet();
    // The layout depends on the fleet through its capacity alone, so the bays and their ground
    // traces are redone just for that, while the vehicles shown are refreshed on every change.
    if (Fleet && Fleet->GetVehicleCapacity() != BuiltForCapacity)
        RebuildParkingSlots();
    RefreshParkingVisuals();
}
