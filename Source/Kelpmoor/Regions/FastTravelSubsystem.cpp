/*
 * Lists the places the player's van can fast travel to, checks a chosen one and carries out the
 * trip. GatherDestinations builds a priced list sorted by distance, and RequestTravel checks one
 * entry and stores it as pending. Tick starts FastTravelTo once no menu or modal is open. That
 * call checks everything again and finds a landing before it takes money, cargo or time, so a
 * cancelled trip costs nothing. Two tick countdowns afterwards give the camera its lag back and
 * restore the player's view a second time. The console functions use the same gathering, landing
 * and request steps.
 */
#include "Kelpmoor/Regions/FastTravelSubsystem.h"

#include "Engine/Core/Logging.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/DrawDebugHelpers.h"
#include "Engine/Render/SpringArmComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/MechanicWorkshop.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/VehicleShowroom.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Framework/RestArea.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Regions/FastTravelSettings.h"
#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"
#include "Kelpmoor/Sites/AccessGate.h"
#include "Kelpmoor/Sites/ProcessingFacilityBase.h"
#include "Kelpmoor/Sites/ProductShipmentBay.h"
#include "Kelpmoor/Sites/Scrapyard.h"
#include "Kelpmoor/Sites/SupplyContainer.h"
#include "Kelpmoor/Sites/WasteCenterGate.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Sites/WasteFacility.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"

#define LOCTEXT_NAMESPACE "FastTravel"

KP_IMPLEMENT_CLASS(UFastTravelSubsystem)

const FLinearColor UFastTravelSubsystem::TripColour(0.55f, 0.8f, 1.0f, 1.0f);
const FLinearColor UFastTravelSubsystem::RefusalColour(1.0f, 0.6f, 0.3f, 1.0f);

namespace {
// Returns a reference in either case, so callers need no null check: without a settings object, a
// default-built one supplies the header's values.
const UFastTravelSettings& FastTravelTunables()
{
    static const UFastTravelSettings Fallback;
    const UFastTravelSettings* Settings = GetDefault<UFastTravelSettings>();
    return Settings ? *Settings : Fallback;
}

// The place's forward direction on the ground, +X when it points straight up or down.
FVector FastTravelFlatForward(const AActor* Place)
{
    FVector Forward = Place->GetActorForwardVector();
    Forward.Z = 0.0;
    // Compares the squared length, so a horizontal part shorter than 0.01 counts as none.
    // Normalising it would give a direction made of rounding noise.
    return Forward.SizeSquared() < 0.0001 ? FVector(1.0, 0.0, 0.0) : Forward.GetSafeNormal();
}

// The landing lies in front of the place and looks back at it: a place at the origin facing +X
// gives (1500, 0, 0) with the default offset. GatherDestinations later replaces both points when
// it finds a road spot.
FFastTravelDestination FastTravelStandardLanding(AActor* Place, const FText& Name, const FText& Kind)
{
    FFastTravelDestination Destination;
    Destination.PlaceName = Name;
    Destination.KindLabel = Kind;
    Destination.Location = Place->GetActorLocation() + FastTravelFlatForward(Place) * FastTravelTunables().ArrivalOffsetCm;
    Destination.FacePoint = Place->GetActorLocation();
    Destination.Place = Place;
    return Destination;
}

FVector FastTravelAnchor(const FFastTravelDestination& Destination)
{
    // The place is held weakly. Once the actor is gone, the stored landing is the best position
    // left to measure from.
    const AActor* Place = Destination.Place.Get();
    return Place ? Place->GetActorLocation() : Destination.Location;
}

URegionStreamingSubsystem* FastTravelStreaming(UWorld* World)
{
    URegionStreamingSubsystem* Streaming = World ? World->GetSubsystem<URegionStreamingSubsystem>() : nullptr;
    // An inactive streaming system is reported as null, so callers treat it just like a missing
    // one and apply no region limits.
    return Streaming && Streaming->IsStreamingActive() ? Streaming : nullptr;
}

} // namespace

UFastTravelSubsystem* UFastTravelSubsystem::Get(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<UFastTravelSubsystem>() : nullptr;
}

bool UFastTravelSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    // Editor and preview worlds get no instance, so Get can return null there and callers have to
    // check it.
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

ASorvoVanPawn* GetPlayerVan(const UWorldSubsystem* Subsystem)
{
    // Null when there is no controller yet or when the player's pawn is not a van. The functions
    // below treat both as having no vehicle.
    UWorld* World = Subsystem ? Subsystem->GetWorld() : nullptr;
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    return Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
}

float GetCargoKg(const UWorldSubsystem* Subsystem)
{
    // A missing van or collection component counts as an empty load, so the cargo checks pass in
    // that case.
    const ASorvoVanPawn* Van = GetPlayerVan(Subsystem);
    const UCollectionComponent* Collection = Van ? Van->GetCollectionComponent() : nullptr;
    return Collection ? Collection->GetTotalCargoWeightKg() : 0.f;
}

// ---- Gathering ---------------------------------------------------------------------------------------------

void UFastTravelSubsystem::GatherArrivalSpots(const FVector& Around, TArray<FTransform>& OutSpots) const
{
    // Cleared before the road network is looked up, so a caller without one gets an empty list and
    // not the spots of an earlier search.
    OutSpots.Reset();
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(this);
    if (!Roads) return;
    const UFastTravelSettings& S = FastTravelTunables();
    Roads->GatherNearbyRoadSpots(Around, S.ArrivalRoadRadiusCm, S.ArrivalJunctionClearanceCm,
                                 S.ArrivalCandidateSpacingCm, S.ArrivalMaxCandidates, OutSpots);
    // A second search with no clearance, because a short road may have no spot that qualifies: the
    // middle of a 3000 cm stretch between two junctions is only 1500 cm from each, under the
    // default 1800.
    if (OutSpots.Num() == 0)
        Roads->GatherNearbyRoadSpots(Around, S.ArrivalRoadRadiusCm, 0.f, S.ArrivalCandidateSpacingCm,
                                     S.ArrivalMaxCandidates, OutSpots);
}

TArray<FFastTravelDestination> UFastTravelSubsystem::GatherDestinations()
{
    TArray<FFastTravelDestination> List;
    UWorld* World = GetWorld();
    ASorvoVanPawn* Van = GetPlayerVan(this);
    // Distances, fees and the region filter are all measured from the van, so without one there is
    // no list.
    if (!World || !Van) return List;
    const UFastTravelSettings& S = FastTravelTunables();

    // 1. Truck yards, numbered when there are several.
    int32 YardCount = 0;
    // Counted in a pass of its own because the first yard's name depends on the total: one yard is
    // "Truck Yard", two are "Truck Yard 1" and "Truck Yard 2".
    for (TActorIterator<ATruckYardBase> It(World); It; ++It) ++YardCount;
    int32 YardNumber = 0;
    for (TActorIterator<ATruckYardBase> It(World); It; ++It)
    {
        ++YardNumber;
        const FTransform Retrieval = It->GetRetrievalTransform();
        FFastTravelDestination Destination;
        Destination.PlaceName = YardCount == 1 ? LOCTEXT("Yard", "Truck Yard")
                                          : FText::Format(LOCTEXT("YardN", "Truck Yard {0}"), YardNumber);
        Destination.KindLabel = LOCTEXT("KindDepot", "Depot");
        Destination.Location = Retrieval.GetTranslation();
        // A yard has its own retrieval transform, so the landing uses that and not an offset in
        // front of the actor. The face point is 10 m along its X axis, which keeps its heading.
        Destination.FacePoint = Retrieval.GetTranslation() + Retrieval.GetUnitAxis(0) * 1000.0;
        Destination.Place = *It;
        List.Add(Destination);
    }

    // 2. Drop-offs: facilities stand alone, plain ones are grouped below.
    TArray<AWasteDropOffPointBase*> Plain;
    for (TActorIterator<AWasteDropOffPointBase> It(World); It; ++It)
    {
        AWasteDropOffPointBase* DropOff = *It;
        // Drop-offs owned by a disposal site are left to step 5, which lists the site itself.
        // Supply containers and shipment bays derive from the same base but are not offered as
        // places.
        if (!IsValid(DropOff) || Cast<AHaulageDestination>(DropOff->GetOwner()) || Cast<ASupplyContainer>(DropOff) ||
            Cast<AProductShipmentBay>(DropOff))
            continue;
        if (Cast<AProcessingFacilityBase>(DropOff) || Cast<AWasteFacility>(DropOff))
            List.Add(FastTravelStandardLanding(DropOff, FText::FromString(DropOff->DropOffName),
                                               LOCTEXT("KindFacility", "Waste facility")));
        else
            Plain.Add(DropOff);
    }

    // 3. Waste-centre gates (the site entrances of other sites are access gates).
    TArray<AWasteCenterGate*> Gates;
    for (TActorIterator<AWasteCenterGate> It(World); It; ++It)
        if (!Cast<AAccessGate>(*It)) Gates.Add(*It);

    // 4. Groups: distances are taken to the seed, not to a moving centre.
    TArray<bool> Grouped;
    Grouped.Init(false, Plain.Num());
    for (int32 Seed = 0; Seed < Plain.Num(); ++Seed)
    {
        if (Grouped[Seed]) continue;
        // The seed is marked too, so each plain drop-off ends up in exactly one group. Earlier
        // entries are all grouped by now, which is why the inner loop can start after the seed.
        Grouped[Seed] = true;
        const FVector SeedLocation = Plain[Seed]->GetActorLocation();
        FVector Sum = SeedLocation;
        int32 Members = 1;
        for (int32 Other = Seed + 1; Other < Plain.Num(); ++Other)
        {
            // With the default 20000 cm, drop-offs in a line at 0, 15000 and 30000 form two groups
            // when the first is the seed: the third is 30000 from it, although only 15000 from the
            // second.
            if (Grouped[Other] || FVector::Dist2D(SeedLocation, Plain[Other]->GetActorLocation()) > S.DropOffGroupRadiusCm)
                continue;
            Grouped[Other] = true;
            Sum += Plain[Other]->GetActorLocation();
            ++Members;
        }
        const FVector Centre = Sum / double(Members);
        AWasteCenterGate* Gate = nullptr;
        // Starts at the limit and shrinks to the nearest gate so far. The comparison is strict, so
        // a gate at exactly the limit is not taken and the group stays a plain drop-off.
        double Best = S.WasteCentreGateRadiusCm;
        for (AWasteCenterGate* Candidate : Gates)
        {
            const double D = FVector::Dist2D(Centre, Candidate->GetActorLocation());
            if (D < Best)
            {
                Best = D;
                Gate = Candidate;
            }
        }
        if (Gate)
        {
            FFastTravelDestination Destination =
                FastTravelStandardLanding(Gate, LOCTEXT("WasteCentre", "Waste Centre"), LOCTEXT("KindWasteSite", "Waste site"));
            // Points from the middle of the group through the gate, so the landing is outside the
            // site whichever way the gate actor faces. With the centre at (0, 0) and the gate at
            // (3000, 0), it lies at (4500, 0).
            FVector Out = Gate->GetActorLocation() - Centre;
            Out.Z = 0.0;
            // When the gate stands right on the centre there is no outward direction, and the
            // landing in front of the gate is kept.
            if (Out.SizeSquared() >= 1e-8)
                Destination.Location = Gate->GetActorLocation() + Out.GetSafeNormal() * S.ArrivalOffsetCm;
            Destination.FacePoint = Gate->GetActorLocation();
            List.Add(Destination);
        }
        else
        {
            const FText First = FText::FromString(Plain[Seed]->DropOffName);
            // The group takes its seed's name, and the count leaves the seed out: three members
            // read as the name with "(+2 more drop-offs)".
            FFastTravelDestination Destination = FastTravelStandardLanding(
                Plain[Seed],
                Members > 1 ? FText::Format(LOCTEXT("DropOffs", "{0} (+{1} more drop-offs)"), First, Members - 1) : First,
                LOCTEXT("KindDropOff", "Drop-off"));
            Destination.FacePoint = Centre;
            List.Add(Destination);
        }
    }

    // 5. Disposal sites with their own unloading area.
    for (TActorIterator<AHaulageDestination> It(World); It; ++It)
    {
        // Sites that take no direct unloading from the truck are left out.
        if (!It->bAcceptsDirectTruckUnloading) continue;
        FFastTravelDestination Destination =
            FastTravelStandardLanding(*It, It->DestinationName, LOCTEXT("KindHaulage", "Disposal site"));
        Destination.FacePoint = It->GetDeliveryPointLocation();
        List.Add(Destination);
    }
    // 6 to 10.
    for (TActorIterator<AMechanicWorkshop> It(World); It; ++It)
        List.Add(FastTravelStandardLanding(*It, FText::FromString(It->GarageName), LOCTEXT("KindServices", "Services")));
    for (TActorIterator<AVehicleShowroom> It(World); It; ++It)
        List.Add(FastTravelStandardLanding(*It, It->GetShowroomName(), LOCTEXT("KindShowroom", "Vehicle showroom")));
    // Kept aside as well as listed, since the arrival loop below needs the stations themselves.
    // The region filter shortens only the list, not this array.
    TArray<APetrolStationBase*> Stations;
    for (TActorIterator<APetrolStationBase> It(World); It; ++It)
    {
        Stations.Add(*It);
        List.Add(FastTravelStandardLanding(*It, FText::FromString(It->StationName), LOCTEXT("KindFuel", "Fuel")));
    }
    for (TActorIterator<AScrapyard> It(World); It; ++It)
        List.Add(FastTravelStandardLanding(*It, FText::FromString(It->SiteName), LOCTEXT("KindScrapyard", "Scrapyard")));
    for (TActorIterator<ARestArea> It(World); It; ++It)
        List.Add(FastTravelStandardLanding(*It, It->GetRestAreaName(), LOCTEXT("KindRest", "Rest area")));

    // Only the places of the region the vehicle is in (and those in no region).
    URegionStreamingSubsystem* Streaming = FastTravelStreaming(World);
    const FVector VanLocation = Van->GetActorLocation();
    if (Streaming)
    {
        const FName Here = Streaming->FindRegionAtLocation(VanLocation);
        // A van outside all regions sees every place. The test uses each entry's provisional
        // landing, because road spots have not been worked out yet.
        if (!Here.IsNone())
            List.RemoveAll([&](const FFastTravelDestination& D) {
                const FName There = Streaming->FindRegionAtLocation(D.Location);
                return !There.IsNone() && There != Here;
            });
    }

    // Arrival station and road landing; spots are worked out once per station.
    TMap<const APetrolStationBase*, TArray<FTransform>> SpotsByStation;
    for (FFastTravelDestination& Destination : List)
    {
        const FVector Anchor = FastTravelAnchor(Destination);
        // Stays none without streaming. The station loop tests it before it uses Streaming, so
        // that pointer is never followed when null.
        const FName AnchorRegion = Streaming ? Streaming->FindRegionAtLocation(Anchor) : NAME_None;
        APetrolStationBase* Station = nullptr;
        double Best = 0.0;
        for (APetrolStationBase* Candidate : Stations)
        {
            if (!IsValid(Candidate)) continue;
            // A place inside a region accepts only stations of the same region. One in no region
            // may use any station.
            if (!AnchorRegion.IsNone() && Streaming->FindRegionAtLocation(Candidate->GetActorLocation()) != AnchorRegion)
                continue;
            const double D = FVector::Dist2D(Anchor, Candidate->GetActorLocation());
            // The first usable station is taken whatever its distance, so the starting value of
            // Best is never compared. A petrol station finds itself here at distance 0.
            if (!Station || D < Best)
            {
                Station = Candidate;
                Best = D;
            }
        }
        Destination.ArrivalStation = Station;
        TArray<FTransform> Spots;
        if (Station)
        {
            if (TArray<FTransform>* Known = SpotsByStation.Find(Station))
                Spots = *Known;
            else
            {
                GatherArrivalSpots(Station->GetActorLocation(), Spots);
                SpotsByStation.Add(Station, Spots);
            }
        }
        else
            GatherArrivalSpots(Anchor, Spots);
        Destination.bOnRoad = Spots.Num() > 0;
        if (Destination.bOnRoad)
        {
            // Only the first spot, as an estimate for the list, with no check that it is clear.
            // FindLanding tests the spots when the trip starts and may settle on another.
            Destination.Location = Spots[0].GetTranslation();
            Destination.FacePoint = Spots[0].GetTranslation() + Spots[0].GetUnitAxis(0) * 1000.0;
        }
        Destination.ArrivalNote = Station ? FText::Format(LOCTEXT("ArriveBy", "arrive by {0}"), FText::FromString(Station->StationName))
                                  : Destination.bOnRoad ? LOCTEXT("ArriveRoad", "arrive on the nearest road")
                                                        : LOCTEXT("ArriveNear", "arrive nearby");

        // Measured on the ground to the landing and not to the place itself, so fee, time and the
        // "already here" check all follow where the van would arrive.
        const double D = FVector::Dist2D(VanLocation, Destination.Location);
        Destination.DistanceCm = float(D);
        // 100000 cm are one kilometre, and adding 0.5 before the floor rounds to whole units. With
        // the defaults, 2.36 km costs 70.8 + 25 = 95.8, charged as 96.
        Destination.TravelFee = FMath::FloorToFloat(float(D / 100000.0) * S.FeePerKm + S.BaseFee + 0.5f);
        // 30 mph is about 48.3 km/h, so 2.36 km would take about 3 minutes and is raised to the 10
        // minute minimum. The inner maximum keeps a speed setting of zero from dividing by zero.
        Destination.TravelHours = FMath::Max(float(D / 100000.0) / FMath::Max(S.TravelSpeedMph * 1.609344f, 1.f),
                                             S.MinTravelMinutes / 60.f);
    }
    // Stable, so places at equal distance keep the order in which they were gathered.
    // ConsoleTravelTo relies on the sorting to pick the nearest match.
    List.StableSort([](const FFastTravelDestination& A, const FFastTravelDestination& B) { return A.DistanceCm < B.DistanceCm; });
    return List;
}

// ---- Checks and requests -----------------------------------------------------------------------------------

bool UFastTravelSubsystem::CanTravelTo(const FFastTravelDestination& Destination, FText& OutReason) const
{
    // Runs when the trip is requested and again when it starts. The first failed check supplies
    // the reason, so the order decides which message the player sees.
    const UFastTravelSettings& S = FastTravelTunables();
    ASorvoVanPawn* Van = GetPlayerVan(this);
    // The recovery component both finds the landing and moves the van, so a van without one cannot
    // travel. FastTravelTo relies on this check and uses the component without testing it.
    if (!Van || !Van->GetRecoveryComponent())
    {
        OutReason = LOCTEXT("NoVehicle", "You need to be driving a vehicle.");
        return false;
    }
    if (!Destination.Place.IsValid())
    {
        OutReason = LOCTEXT("Gone", "That place isn't there any more.");
        return false;
    }
    // Uses the distance stored when the list was gathered; it is not measured again here.
    if (S.MinDistanceCm > Destination.DistanceCm)
    {
        OutReason = LOCTEXT("TooClose", "You're already here.");
        return false;
    }
    // Velocity is in cm/s, and 0.036 turns it into km/h: 200 cm/s is 7.2 and passes the default
    // limit of 8, while 250 is 9 and is refused.
    if (Van->GetVelocity().Size() * 0.036 > S.MaxSpeedKmh)
    {
        OutReason = LOCTEXT("Moving", "Stop the vehicle first.");
        return false;
    }
    if (Van->IsTrailerAttached())
    {
        OutReason = LOCTEXT("Trailer", "Unhitch the trailer first - it can't come along.");
        return false;
    }
    const UContainerHaulageComponent* Haulage = Van->GetHaulageComponent();
    if (Haulage && Haulage->IsHitched())
    {
        OutReason = LOCTEXT("Container", "Deliver or drop the container first - it can't come along.");
        return false;
    }
    UGameInstance* Instance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr;
    USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    // The tolerance lets a player with exactly the fee travel despite float rounding. Without an
    // economy subsystem the fee is not checked.
    if (Economy && Destination.TravelFee > Economy->GetFunds() + 0.0001f)
    {
        OutReason = FText::Format(LOCTEXT("Funds", "Not enough money ({0})."), FText::FromString(FormatMoney(Destination.TravelFee, 0)));
        return false;
    }
    OutReason = FText::GetEmpty();
    return true;
}

bool UFastTravelSubsystem::RequestTravel(const FFastTravelDestination& Destination, bool bInDiscardCargo, FText& OutReason)
{
    if (!CanTravelTo(Destination, OutReason)) return false;
    // The caller has to agree to losing the cargo. Weights up to 0.0001 kg count as empty.
    if (GetCargoKg(this) > 0.0001f && !bInDiscardCargo)
    {
        OutReason = LOCTEXT("Loaded", "Your vehicle has garbage on board.");
        return false;
    }
    // Stored by value, because the caller's list may be gone before Tick gets to the trip. A
    // second request before then replaces the first.
    PendingDestination = Destination;
    bDiscardCargo = bInDiscardCargo;
    bTravelPending = true;
    return true;
}

// ---- The trip ----------------------------------------------------------------------------------------------

void UFastTravelSubsystem::Tick(float DeltaTime)
{
    // Both countdowns run before the pending check, so they finish when no further trip is
    // waiting. FastTravelTo sets them at the end of a tick, so a value of 3 runs out on the third
    // tick after it.
    if (CameraCountdown > 0 && --CameraCountdown == 0)
    {
        // The arm is held weakly, as the van may have been destroyed in the meantime.
        if (USpringArmComponent* Arm = HeldSpringArm.Get()) Arm->bEnableCameraLag = bHeldCameraLag;
        HeldSpringArm.Reset();
    }
    if (ViewCountdown > 0 && --ViewCountdown == 0) RestorePlayerView();
    if (!bTravelPending) return;
    UGameInstance* Instance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr;
    const USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    // The trip stays pending and is looked at again on the next tick, so it never starts behind an
    // open screen.
    if (UI && (UI->IsMenuScreenActive() || UI->IsModalActive())) return;
    FastTravelTo();
}

void UFastTravelSubsystem::PushMessage(const FString& Message, const FLinearColor& Colour) const
{
    // The log gets the message even when there is no HUD widget to show it.
    UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Message);
    UWorld* World = GetWorld();
    const AKelpmoorPlayerController* Controller = World ? Cast<AKelpmoorPlayerController>(World->GetFirstPlayerController()) : nullptr;
    if (Controller && Controller->MessageLogHUDWidget) Controller->MessageLogHUDWidget->PushMessage(Message, Colour);
}

void UFastTravelSubsystem::RestorePlayerView()
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr) UI->RestoreGameInput();
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
    // A blend time of zero cuts straight to the pawn. The view is left alone when it is already
    // there.
    if (Pawn && Controller->GetViewTarget() != Pawn) Controller->SetViewTargetWithBlend(Pawn, 0.f);
}

void UFastTravelSubsystem::FastTravelTo()
{
    // Cleared before any check, so a refused trip is reported once and not tried again on every
    // tick.
    bTravelPending = false;
    const FFastTravelDestination Trip = PendingDestination;
    const FString Name = Trip.PlaceName.ToString();
    FText Reason;
    // The van may have moved off, hitched a trailer or spent its money since the request, so its
    // answer no longer counts.
    if (!CanTravelTo(Trip, Reason))
    {
        PushMessage(FString::Printf(TEXT("Fast travel cancelled: %s"), *Reason.ToString()), RefusalColour);
        return;
    }
    // Read before the cargo is cleared, since the closing message still needs the weight.
    const float CargoKg = GetCargoKg(this);
    if (CargoKg > 0.0001f && !bDiscardCargo)
    {
        PushMessage(TEXT("Fast travel cancelled: your vehicle has garbage on board."), RefusalColour);
        return;
    }
    FTransform Landing;
    FString Account;
    // The last step that can cancel the trip. It has to stay ahead of the cargo, the fee and the
    // clock, none of which is rolled back.
    if (!FindLanding(Trip, Landing, Account))
    {
        PushMessage(FString::Printf(TEXT("Fast travel cancelled: no clear spot to park at %s right now."), *Name),
                    RefusalColour);
        return;
    }
    // Not checked for null: CanTravelTo has just succeeded, which requires a van with a recovery
    // component.
    ASorvoVanPawn* Van = GetPlayerVan(this);
    UWorld* World = GetWorld();
    if (CargoKg > 0.0001f)
        if (UCollectionComponent* Collection = Van->GetCollectionComponent()) Collection->ClearCargo();
    UGameInstance* Instance = World->GetGameInstance();
    if (USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
        Economy->AddCreditsWithCategory(-Trip.TravelFee, ECompanyTransactionCategory::FastTravel,
                                        FString::Printf(TEXT("Fast travel to %s"), *Name));
    // The camera must not sweep across the map behind the van.
    if (USpringArmComponent* Arm = Van->SpringArm)
    {
        // A second trip within three ticks finds the lag already switched off. Saving it again
        // would store false as the original setting and leave the lag off for good.
        if (!HeldSpringArm.IsValid())
        {
            HeldSpringArm = Arm;
            bHeldCameraLag = Arm->bEnableCameraLag;
        }
        Arm->bEnableCameraLag = false;
        // The lag stays off for a few ticks after the move, so the arm has settled at the new
        // place before it comes back.
        CameraCountdown = 3;
    }
    Van->GetRecoveryComponent()->TeleportVehicle(Landing);
    RestorePlayerView();
    // The view and input are restored now and once more five ticks later, which also catches a
    // change made in between.
    ViewCountdown = 5;
    if (ADayNightCycleManager* Clock = FindDayNightCycleManager(World)) Clock->AdvanceTimeByHours(Trip.TravelHours);
    APlayerController* Controller = World->GetFirstPlayerController();
    // Fades from full black to clear over 0.9 seconds, which covers the jump.
    if (Controller && Controller->PlayerCameraManager)
        Controller->PlayerCameraManager->StartCameraFade(1.f, 0.f, 0.9f, FLinearColor::Black, false, false);
    const FString Discarded = CargoKg > 0.0001f ? FString::Printf(TEXT(" - %.0f kg of garbage discarded"), CargoKg) : FString();
    PushMessage(FString::Printf(TEXT("Fast travelled to %s (%s, %d min)%s"), *Name, *FormatMoney(Trip.TravelFee, 0),
                                FMath::RoundToInt(Trip.TravelHours * 60.f), *Discarded),
                TripColour);
}

bool UFastTravelSubsystem::FindLanding(const FFastTravelDestination& Destination, FTransform& OutLanding,
                                       FString& OutAccount) const
{
    // Tries the road spots in order, then clear ground near the first of them, and ground in front
    // of the place only when there is no road spot at all. OutAccount says in words which of these
    // was used, and it is filled only on success.
    ASorvoVanPawn* Van = GetPlayerVan(this);
    const UVehicleRecoveryComponent* Recovery = Van ? Van->GetRecoveryComponent() : nullptr;
    if (!Recovery) return false;
    const AActor* Station = Destination.ArrivalStation.Get();
    const AActor* Place = Destination.Place.Get();
    // The same anchor GatherDestinations used, so the search covers the same stretch of road.
    const FVector Anchor = Station ? Station->GetActorLocation() : FastTravelAnchor(Destination);
    const FString Label = Station ? Station->GetName() : FString(TEXT("the place itself"));
    TArray<FTransform> Spots;
    GatherArrivalSpots(Anchor, Spots);
    if (Spots.Num() > 0)
    {
        for (int32 i = 0; i < Spots.Num(); ++i)
        {
            // The first spot that passes the trace wins, and the van faces along that spot's X
            // axis.
            if (!Recovery->TraceSpotAt(Spots[i].GetTranslation(), Spots[i].GetUnitAxis(0), OutLanding)) continue;
            OutAccount = FString::Printf(TEXT("road spot %d of %d by %s, %.0f m from it"), i + 1, Spots.Num(), *Label,
                                         FVector::Dist2D(Anchor, OutLanding.GetTranslation()) / 100.0);
            return true;
        }
        // Failure here ends the search. With roads around but no clear ground, the front of the
        // place is not tried.
        if (!Recovery->FindClearSpotNear(Spots[0].GetTranslation(), Spots[0].GetUnitAxis(0), OutLanding)) return false;
        OutAccount = FString::Printf(TEXT("all %d road spots by %s blocked; clear ground near the best one"), Spots.Num(), *Label);
        return true;
    }
    FVector Origin;
    FVector Facing;
    if (Place)
    {
        // The same point as FastTravelStandardLanding gives, worked out afresh from where the
        // place is now, with the van facing back towards it.
        Origin = Place->GetActorLocation() + FastTravelFlatForward(Place) * FastTravelTunables().ArrivalOffsetCm;
        Facing = Place->GetActorLocation() - Origin;
    }
    else
    {
        Origin = Destination.Location;
        Facing = Destination.FacePoint - Origin;
    }
    Facing.Z = 0.0;
    // The heading falls back to +X when origin and target coincide on the ground, as they would
    // with an arrival offset of zero.
    if (!Recovery->FindClearSpotNear(Origin, Facing.GetSafeNormal(UE_SMALL_NUMBER, FVector(1.0, 0.0, 0.0)), OutLanding))
        return false;
    OutAccount = TEXT("no road nearby; clear ground in front of the place");
    return true;
}

// ---- Console -----------------------------------------------------------------------------------------------

void UFastTravelSubsystem::ConsoleAudit(UWorld* World)
{
    // A dry run: it looks for a landing at each destination as a real trip would, but moves
    // nothing and charges nothing.
    UFastTravelSubsystem* Travel = Get(World);
    ASorvoVanPawn* Van = Travel ? GetPlayerVan(Travel) : nullptr;
    if (!Van || !Van->GetRecoveryComponent()) return;
    const TArray<FFastTravelDestination> List = Travel->GatherDestinations();
    int32 Clear = 0;
    for (const FFastTravelDestination& Destination : List)
    {
        FTransform Landing;
        FString Account;
        const bool bFound = Travel->FindLanding(Destination, Landing, Account);
        Clear += bFound ? 1 : 0;
        UE_LOG(LogKelpmoor, Display, TEXT("FastTravel.Audit: %s [%s] %s, %d min, %s; %s"), *Destination.PlaceName.ToString(),
               *Destination.KindLabel.ToString(), *FormatMoney(Destination.TravelFee, 0),
               FMath::RoundToInt(Destination.TravelHours * 60.f), *Destination.ArrivalNote.ToString(),
               bFound ? *Account : TEXT("no landing"));
        if (bFound)
            DrawDebugBox(World, Landing.GetTranslation() + FVector(0, 0, 150), FVector(300, 125, 150), Landing.GetRotation(),
                         FColor::Green, false, 30.f);
    }
    Travel->PushMessage(FString::Printf(TEXT("FastTravel.Audit: %d of %d destinations have a clear landing (green boxes, 30 s)."),
                                        Clear, List.Num()),
                        Clear == List.Num() ? TripColour : RefusalColour);
}

void UFastTravelSubsystem::ConsoleTravelTo(const TArray<FString>& Words, UWorld* World)
{
    // Queues a trip to the nearest destination whose name contains the words. The trip itself
    // follows from Tick, under the same checks as one from the screen.
    UFastTravelSubsystem* Travel = Get(World);
    if (!Travel) return;
    const FString Search = FString::Join(Words, TEXT(" "));
    const TArray<FFastTravelDestination> List = Travel->GatherDestinations();
    const FFastTravelDestination* Chosen = nullptr;
    for (const FFastTravelDestination& Destination : List)
    {
        // No words match the first entry, which is the nearest. It may be close enough for the
        // request to be refused as "already here".
        if (Search.IsEmpty() || Destination.PlaceName.ToString().Contains(Search, ESearchCase::IgnoreCase))
        {
            // Points into List, which therefore has to live until RequestTravel has taken its
            // copy.
            Chosen = &Destination;
            break;
        }
    }
    if (!Chosen) return;
    FText Reason;
    // Passing true means a command discards whatever cargo is on board without asking. Only a
    // refusal is reported here, as a trip that starts announces itself at its end.
    if (!Travel->RequestTravel(*Chosen, true, Reason))
        Travel->PushMessage(FString::Printf(TEXT("Fast travel: %s"), *Reason.ToString()), RefusalColour);
}

#undef LOCTEXT_NAMESPACE
