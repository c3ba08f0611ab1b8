/*
 * Builds the game's console: a table of commands, a short table of integer variables, and the code
 * that puts both into the engine's console manager. Each command row pairs a name and help text
 * with a handler of one of three signatures, and the row's kind tells registration which handler
 * pointer to read. A static object registers everything at program start and releases it at exit,
 * working from one shared list of what was really added. Many handlers belong to the systems they
 * act on; those written here mostly fit a console call to an operation with another signature.
 */
#include "Kelpmoor/Framework/KelpmoorConsoleRegistry.h"

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/NewGameIntroSubsystem.h"
#include "Kelpmoor/Audio/RadioChatterSubsystem.h"
#include "Kelpmoor/Audio/SorvoAudioMixSubsystem.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"
#include "Kelpmoor/Audio/VerticalSliceSubsystem.h"
#include "Kelpmoor/Collection/BinEmptySettings.h"
#include "Kelpmoor/Collection/BinNeglectFXSubsystem.h"
#include "Kelpmoor/Collection/GoldenBinSubsystem.h"
#include "Kelpmoor/Collection/LitterPatchSubsystem.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopVehicleSyncComponent.h"
#include "Kelpmoor/Coop/KPDedicatedServerSubsystem.h"
#include "Kelpmoor/Economy/DaySummarySubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Jobs/AIHelperSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Production/ProductionFactory.h"
#include "Kelpmoor/Production/RebuildSite.h"
#include "Kelpmoor/Regions/FastTravelSubsystem.h"
#include "Kelpmoor/Regions/RegionBackdropSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Regions/WastePile.h"
#include "Kelpmoor/Sites/ContaminationSubsystem.h"
#include "Kelpmoor/Sites/RailFreightTerminal.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSubsystem.h"
#include "Kelpmoor/UI/HUD/WayfindingConsole.h"
#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/World/AutumnLeavesSubsystem.h"
#include "Kelpmoor/World/GraphicsDetailSubsystem.h"
#include "Kelpmoor/World/HouseFenceSubsystem.h"
#include "Kelpmoor/World/PedestrianEmoteSubsystem.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Kelpmoor/World/SkyTrafficSubsystem.h"
#include "Kelpmoor/World/SpaceportLaunch.h"
#include "Kelpmoor/World/StreetPropSubsystem.h"
#include "Kelpmoor/World/Temperature.h"
#include "Kelpmoor/World/TrafficCar.h"
#include "Kelpmoor/World/TrafficSpawnSubsystem.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Kelpmoor/World/WildlifeSubsystem.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"
#include "Kelpmoor/Events/EventPlacement.h"
#include "Kelpmoor/Events/LuckyFindSubsystem.h"
#include "Kelpmoor/Events/RandomEventSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleEngineAudioComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"
#include "Kelpmoor/Vehicle/WeighbridgeInteractionComponent.h"

namespace {
template <typename T> T* GameInstanceSubsystemOf(UWorld* World)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<T>() : nullptr;
}

// Handlers that adapt a console call to an owner's operation.

void ConsoleContractsOpen(const TArray<FString>& Words, UWorld* World)
{
    // The operation is a toggle, so running the command while the screen is open closes it. The
    // words are ignored, since the toggle needs only the world.
    USorvoUISubsystem::ToggleContractsScreen(World);
}

// Splits the words by position: the first names what to check, and the ones after it switch on
// extra checks. "HUD Signs" passes the target "HUD" with signs on and bins off, while the bare
// command passes an empty target with both extras off.
void ConsoleCheckLayout(const TArray<FString>& Words, UWorld* World)
{
    // Looks for one option among the words after the first. Word 0 is the target, so "Bins" typed
    // on its own is taken as a target name and switches nothing on. The words are captured by
    // reference, which holds because the lambda is used only within this function.
    auto Asks = [&Words](const TCHAR* Word) {
        // With no words or just one, the loop body never runs and the answer is false. The order
        // of the options does not matter: "HUD Signs Bins" gives the same result as "HUD Bins
        // Signs".
        for (int32 Index = 1; Index < Words.Num(); ++Index)
            if (Words[Index].Equals(Word)) return true;
        return false;
    };
    // The empty test has to guard Words[0], which does not exist when the command is typed without
    // arguments.
    USorvoUISubsystem::CheckLayout(World, Words.IsEmpty() ? FString() : Words[0], Asks(TEXT("Bins")), Asks(TEXT("Signs")));
}

void ConsoleAudioVolumes(UWorld* World)
{
    // Needs both the settings object and a world to apply the mix to. When either is missing the
    // command does nothing and logs nothing here.
    if (USorvoGameUserSettings::Get() && World) USorvoAudioMixSubsystem::RefreshVolumeMix(World);
}

// This handler and the other vehicle radio handlers below share one pattern. They look the radio
// up from the world the console hands over on every call, keep no pointer between calls, and do
// nothing when no radio is found. Follow it for a new radio command, so that a radio that has gone
// away with its world is never used.
void ConsoleRadioNext(UWorld* World)
{
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(World))
        Radio->NextStation();
}

void ConsoleRadioPrev(UWorld* World)
{
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(World))
        Radio->PreviousStation();
}

// One command serves for both on and off, because the radio itself holds the state being flipped.
// A script that needs a certain state has to know the present one first.
void ConsoleRadioPower(UWorld* World)
{
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(World))
        Radio->TogglePower();
}

void ConsoleRadioSkip(UWorld* World)
{
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(World))
        Radio->SkipTrack();
}

// Only reads: the radio is taken as const, so asking for the status cannot change the station, the
// track or the power through this pointer.
void ConsoleRadioStatus(UWorld* World)
{
    // Each status line becomes a log entry of its own. The line is passed as an argument to "%s"
    // and not as the format itself, so a percent sign in a track or station name is printed as it
    // stands.
    if (const UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(World))
        for (const FString& Line : Radio->GetStatusLines())
            UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Line);
}

void ConsoleRadioAudit(UWorld* World)
{
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(World))
        Radio->AuditTracks();
}

void ConsoleRadioRegion(const TArray<FString>& Words, UWorld* World)
{
    // The first word goes to the radio just as it was typed; this handler checks no spelling and
    // ignores further words. With no word an empty name is passed, and the empty test must come
    // first because Words[0] would be out of range.
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(World))
        Radio->SetForcedTheme(Words.IsEmpty() ? FString() : Words[0]);
}

// Whether the route is on, its stops and the first stop's label and distance from the player's vehicle.
void ConsoleRouteStatus(UWorld* World)
{
    // Taken as const, since the command only reports. The route's stops are read as they are now
    // and nothing is recalculated by this handler.
    const UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(World);
    // Without a route subsystem there is nothing to report, so no line is logged at all. That
    // differs from a route that exists but has no stops, which logs 0 stops and "none".
    if (!Route) return;
    const TArray<FRouteStop>& Stops = Route->GetStops();
    // This text stays when the stop list is empty, so the log line below has the same shape in
    // both cases.
    FString First = TEXT("none");
    // Stops[0] may be read only inside this block, as the list can be empty.
    if (!Stops.IsEmpty())
    {
        // The controller can exist without a pawn, for instance before it possesses one, so the
        // two are tested one after the other.
        const APlayerController* Controller = World->GetFirstPlayerController();
        const APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
        // With no pawn the distance is measured from the world's origin. The label is still right
        // then, but the metres say nothing about the player.
        const FVector From = Pawn ? Pawn->GetActorLocation() : FVector::ZeroVector;
        // World units are centimetres and height is left out, so the figure is the straight ground
        // distance and not the length of the drive. A stop 30000 cm east and 40000 cm north of the
        // vehicle is 50000 cm away and prints as 500 m.
        const double Metres = FVector::Dist2D(Stops[0].Location, From) * 0.01;
        First = FString::Printf(TEXT("%s, %.0f m"), *Stops[0].Label.ToString(), Metres);
    }
    // The on/off state and the stop list are asked for separately, so the line shows whatever
    // stops the route holds even when it reports itself as off.
    UE_LOG(LogKelpmoor, Display, TEXT("Route: %s, %d stop(s), first: %s"), Route->IsRouteEnabled() ? TEXT("on") : TEXT("off"),
           Stops.Num(), *First);
}

// Exists to fit the signature: the row's handler receives words and a world, while DumpWayfinding
// takes the world alone. Anything typed after the command is dropped here.
void ConsoleWayfindingDump(const TArray<FString>& Words, UWorld* World)
{
    DumpWayfinding(World);
}

// Drops the words in the same way as the dump handler above, because the audit covers the whole
// world and has no options to choose from.
void ConsoleWayfindingAudit(const TArray<FString>& Words, UWorld* World)
{
    RunWayfindingAudit(World);
}

// Wayfinding.Level <0-3>: the leading digits of the first word (0 for text that is not a number), clamped.
void ConsoleWayfindingLevel(const TArray<FString>& Words, UWorld* World)
{
    // The assistance level is held by a subsystem of the world and not of the game instance, so
    // with no world there is nothing to set it on.
    UWayfindingSubsystem* Wayfinding = World ? World->GetSubsystem<UWayfindingSubsystem>() : nullptr;
    // A command without a number leaves the level as it is. Without this test Words[0] would be
    // read from an empty list.
    if (!Wayfinding || Words.IsEmpty()) return;
    // The number is clamped before it becomes an enum value, so Level cannot receive a value
    // outside the four levels. "7" gives 3, "-2" gives 0, "2x" gives 2, and "full" gives 0 because
    // it has no leading digits. A fifth level would need the upper bound raised here as well as in
    // the command's help text.
    Wayfinding->Level = EWayfindingAssistance(FMath::Clamp(FCString::Atoi(*Words[0]), 0, 3));
}

void ConsoleRouteToggle(UWorld* World)
{
    if (UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(World))
        Route->ToggleRoute();
}

// What every production site's board and every rebuild site's board in this world reads.
void ConsoleProductionBoards(UWorld* World)
{
    // The actor iterators below need a world to walk, so the command ends silently without one.
    if (!World) return;
    // Visits the actors that exist at this moment. A site whose level is not streamed in has no
    // actor to visit and so prints no line. The text comes from the site itself through
    // DescribeBoard, so the log cannot drift away from what that method returns.
    for (TActorIterator<AProductionFactory> It(World); It; ++It)
        UE_LOG(LogKelpmoor, Display, TEXT("Board %s: %s"), *(*It)->SiteId.ToString(), *(*It)->DescribeBoard());
    // A second pass is needed because this loop reads RebuildId where the first reads SiteId. Both
    // use the same "Board id: text" form, so one log search finds all the lines, production sites
    // first.
    for (TActorIterator<ARebuildSite> It(World); It; ++It)
        UE_LOG(LogKelpmoor, Display, TEXT("Board %s: %s"), *(*It)->RebuildId.ToString(), *(*It)->DescribeBoard());
}

// Makes a row whose handler gets both the typed words and the world. Kind and the handler pointer
// are set together because registration looks only at the pointer that Kind selects; a pointer
// stored under another kind would be passed over and the command would merely log that it is not
// available. Leaving the handler out is allowed and gives just such a command.
FKelpmoorConsoleCommandRow WorldAndWords(const TCHAR* Name, const TCHAR* Help,
                                         FKelpmoorConsoleWorldAndWordsFn Handler = nullptr)
{
    FKelpmoorConsoleCommandRow Row{Name, Help, EKelpmoorConsoleHandlerKind::WorldAndWords};
    Row.WorldAndWordsHandler = Handler;
    return Row;
}

// Makes a row for a command without arguments. The console delegate for this kind carries only the
// world, so extra words never reach the handler: "Route.Toggle now" acts just like "Route.Toggle".
// Choose WorldAndWords as soon as a command needs to read even one optional word.
FKelpmoorConsoleCommandRow WorldOnly(const TCHAR* Name, const TCHAR* Help, FKelpmoorConsoleWorldFn Handler = nullptr)
{
    FKelpmoorConsoleCommandRow Row{Name, Help, EKelpmoorConsoleHandlerKind::WorldOnly};
    Row.WorldHandler = Handler;
    return Row;
}

// Makes a row for a command that changes something not tied to a level, such as the currency
// symbol. Its handler is given no world, so it must not depend on actors or subsystems that are
// reached through one.
FKelpmoorConsoleCommandRow WordsOnly(const TCHAR* Name, const TCHAR* Help, FKelpmoorConsoleWordsFn Handler = nullptr)
{
    FKelpmoorConsoleCommandRow Row{Name, Help, EKelpmoorConsoleHandlerKind::WordsOnly};
    Row.WordsHandler = Handler;
    return Row;
}

// The binding table. To hand a command to its owner, pass the owner's handler as the row's last argument.
TArray<FKelpmoorConsoleCommandRow> BuildCommandRows()
{
    // Rows are registered from top to bottom, and a name that is already taken is skipped. Of two
    // rows with the same name the upper one therefore wins, and the lower one never reaches the
    // console. The helper chosen for a row must match its handler's parameters, or the row does
    // not compile. The group headings serve only the reader; apart from clashing names, moving a
    // row to another group changes nothing but the order of registration.
    return {
        // Collection vehicle
        WorldAndWords(TEXT("EngineAudio.Debug"), TEXT("EngineAudio.Debug [0|1] -- show/hide the on-screen RPM / gear / "
                                                      "throttle read-out (no argument toggles)."),
                      &UVehicleEngineAudioComponent::HandleDebugCommand),
        WorldAndWords(
            TEXT("EngineAudio.Fake"),
            TEXT("EngineAudio.Fake <speed mph> <throttle 0-1> -- drive the player's engine sound from made-up values "
                 "(through the simulated gearbox). EngineAudio.Fake off -- back to the real van."),
            &UVehicleEngineAudioComponent::HandleFakeCommand),
        WorldOnly(TEXT("Coop.Trucks"), TEXT("Coop.Trucks: every truck of the co-op session, who drives it, where this "
                                            "machine has it, how high over the ground and on how many wheels, and how many of its states the "
                                            "host accepted and refused."),
                  &UKPCoopVehicleSyncComponent::ConsoleListTrucks),
        WorldOnly(TEXT("Coop.Books"), TEXT("Coop.Books: the crew pool, this machine's collection claims (sent, accepted, refused) and money claims, the crew's clock, this driver and truck (tiredness, experience, fuel, condition), the ledger's newest lines and each collected item with what is left of it here."),
                  &UKPCoopClientSubsystem::ConsoleBooks),
        WorldOnly(TEXT("Vehicle.Camera"), TEXT("Vehicle.Camera: where the chase camera stands and looks, the driven "
                                               "vehicle's body (its place, turn and box) and the site signs within 60 m of "
                                               "the camera (each board's centre, turn and half size)."),
                  &ASorvoVanPawn::ConsoleCameraReport),
        WorldAndWords(TEXT("Vehicle.Condition"),
                      TEXT("Vehicle.Condition <0-100> | service -- sets the driven vehicle's wear, or services it."),
                      &UVehicleWearComponent::HandleConditionCommand),
        // Company economy and fleet
        WordsOnly(TEXT("Currency.Set"), TEXT("Currency.Set Credits|Pounds|Dollars|Euros: changes which symbol money is "
                                             "shown in (saved like the Options choice)."),
                  &SetCurrencyFromWord),
        WorldAndWords(TEXT("DaySummary.Show"),
                      TEXT("Shows the end-of-day summary for the day so far (ignores the Options toggle)."),
                      &UDaySummarySubsystem::ShowDaySoFar),
        // Waste collection: bins, litter and waste areas
        WorldAndWords(TEXT("Bin.TestEmpty"), TEXT("Plays the emptying sequence on the bin nearest the player's truck, "
                                                  "as if the truck had just emptied it."),
                      &UBinEmptySettings::ConsoleTestEmpty),
        WorldOnly(TEXT("Litter.Restore"), TEXT("Litter.Restore: puts every swept litter patch in this world back and "
                                               "forgets it in the save (testing)."),
                  &ULitterPatchSubsystem::ConsoleRestore),
        WorldOnly(
            TEXT("Litter.Status"),
            TEXT("Litter.Status: how many litter patches this world has, how many are cleared, and the pieces left."),
            &ULitterPatchSubsystem::ConsoleStatus),
        WorldOnly(TEXT("GoldenBins.Status"), TEXT("GoldenBins.Status: the golden bins standing in this world per "
                                                  "region, and how many this save has found."),
                  &UGoldenBinSubsystem::PrintStatus),
        WorldAndWords(TEXT("Collection.Day"), TEXT("Collection.Day <Mon..Sun | 0-6 | clock>: shows that day's bin "
                                                   "round now (clock = follow the game clock again)."),
                      &UWasteAreaSubsystem::ConsoleCollectionDay),
        WorldAndWords(TEXT("Collection.Status"),
                      TEXT("Today's bin collection round and how many property bins are out / put away."),
                      &UWasteAreaSubsystem::ConsoleCollectionStatus),
        WorldAndWords(TEXT("Neglect.Status"), TEXT("Lists the neglected bins near the camera and how bad each is."),
                      &UBinNeglectFXSubsystem::ConsoleStatus),
        WorldAndWords(TEXT("Waste.Advance"), TEXT("Waste.Advance <hours>: skips the in-game clock forward (default 24) "
                                                  "-- locations replay the refills they would have had."),
                      &UWasteAreaSubsystem::ConsoleAdvance),
        WorldAndWords(TEXT("Waste.Contract"), TEXT("Offers a cleanup contract for the dirtiest location that has none, "
                                                   "ignoring chance/cooldown/threshold."),
                      &UWasteAreaSubsystem::ConsoleContract),
        WorldAndWords(TEXT("Waste.Dump"), TEXT("Lists every waste location: bins, fill, litter, dirtiness, local "
                                               "reputation, next refill and contract state."),
                      &UWasteAreaSubsystem::ConsoleDump),
        WorldAndWords(TEXT("Waste.Fill"),
                      TEXT("Waste.Fill <percent>: sets every bin at every location to that fill (default 100)."),
                      &UWasteAreaSubsystem::ConsoleFill),
        WorldAndWords(
            TEXT("Waste.Refill"),
            TEXT("Runs one refill event at every location right now (spawns extra bins/litter where they are full)."),
            &UWasteAreaSubsystem::ConsoleRefill),
        WorldAndWords(
            TEXT("Waste.ResetBins"),
            TEXT("Runs the periodic bin reset now: moved/knocked-over bins go back to their spots (fill unchanged)."),
            &UWasteAreaSubsystem::ConsoleResetBins),
        // Vehicle tools and interaction points
        WorldAndWords(
            TEXT("Weighbridge.ForceOutcome"),
            TEXT("Weighbridge.ForceOutcome Free|Overcharge|Failure|Normal: the next weigh-in gets this outcome."),
            &UWeighbridgeInteractionComponent::ConsoleForceOutcome),
        // Waste sites
        WorldOnly(TEXT("Rail.Call"), TEXT("Call the next Ruvozez train in now (when none is at the terminal)."),
                  &ARailFreightTerminal::ConsoleCall),
        WorldOnly(TEXT("Rail.Depart"), TEXT("Send every standing Ruvozez train away now."),
                  &ARailFreightTerminal::ConsoleDepart),
        WorldOnly(TEXT("Rail.Status"), TEXT("Rail freight terminals: train state, stock and timetable."),
                  &ARailFreightTerminal::ConsoleStatus),
        WorldAndWords(TEXT("Contamination.SetDose"), TEXT("Contamination.SetDose <0-100>: sets the radiation dose."),
                      &UContaminationSubsystem::ConsoleSetDose),
        // Regions, restoration, streaming and fast travel
        WorldAndWords(TEXT("Boundary.Log"),
                      TEXT("Log the backdrop tiles, perimeter and road blockers of the region boundary system."),
                      &URegionBackdropSubsystem::ConsoleLog),
        WorldAndWords(TEXT("Boundary.Refresh"),
                      TEXT("Rebuild the region backdrop and perimeter from the current settings and unlock state."),
                      &URegionBackdropSubsystem::ConsoleRefresh),
        WorldAndWords(TEXT("Region.Cleanup"),
                      TEXT("Region.Cleanup <n>: counts n cleanup operations in the current region."),
                      &URegionSubsystem::ConsoleCleanup),
        WorldAndWords(TEXT("Region.Dump"), TEXT("Lists every region, its state and requirement progress."),
                      &URegionSubsystem::ConsoleDump),
        WorldAndWords(TEXT("Region.Grant"), TEXT("Region.Grant <FeatureTag>: unlocks a feature tag for this session."),
                      &URegionSubsystem::ConsoleGrant),
        WorldAndWords(TEXT("Region.Lock"), TEXT("Region.Lock <RegionId>: closes a region again."),
                      &URegionSubsystem::ConsoleLock),
        WorldAndWords(TEXT("Region.Reset"), TEXT("Resets all regional progress (only the starter region stays open)."),
                      &URegionSubsystem::ConsoleReset),
        WorldAndWords(TEXT("Region.Restore"), TEXT("Region.Restore <ProjectId>: marks a restoration project done."),
                      &URegionSubsystem::ConsoleRestore),
        WorldAndWords(TEXT("Region.Complete"),
                      TEXT("Region.Complete <SpecialContractTemplateId>: marks a special contract done."),
                      &URegionSubsystem::ConsoleComplete),
        WorldAndWords(TEXT("Region.StreamLoad"),
                      TEXT("Region.StreamLoad <RegionId>: stream a region in (same checks as driving into it)."),
                      &URegionSubsystem::ConsoleStreamLoad),
        WorldAndWords(TEXT("Region.StreamLog"),
                      TEXT("Log the region grid, neighbours and which regions are streamed in."),
                      &URegionSubsystem::ConsoleStreamLog),
        WorldAndWords(TEXT("Region.Travel"), TEXT("Region.Travel <RegionId>: travel to an unlocked region's map."),
                      &URegionSubsystem::ConsoleTravel),
        WorldAndWords(TEXT("Region.Unlock"),
                      TEXT("Region.Unlock <RegionId>: opens a region, ignoring requirements and fee."),
                      &URegionSubsystem::ConsoleUnlock),
        WorldAndWords(TEXT("Restoration.Deliver"),
                      TEXT("Restoration.Deliver <All|ProjectId|ResourceId>: counts supply containers as delivered "
                           "(saved; their containers vanish from the map)."),
                      &URegionSubsystem::ConsoleRestorationDeliver),
        WorldAndWords(TEXT("Restoration.FinishRepairs"),
                      TEXT("Ends every running repair now (a repair still waits for its prerequisite)."),
                      &URegionSubsystem::ConsoleFinishRepairs),
        WorldAndWords(TEXT("Restoration.Recovery"),
                      TEXT("Restoration.Recovery <0-1> [RegionId]: sets a region's recovery now (default the current "
                           "region). It still climbs toward its target afterwards."),
                      &URegionSubsystem::ConsoleRecovery),
        WorldAndWords(TEXT("Restoration.Reset"),
                      TEXT("Restoration.Reset [RegionId]: takes a region's supply-container projects, recovery and "
                           "goal back to the start (default the current region)."),
                      &URegionSubsystem::ConsoleRestorationReset),
        WorldAndWords(
            TEXT("Restoration.Status"),
            TEXT("Supply-container restoration: every project's stage, its containers and each region's recovery."),
                      &URegionSubsystem::ConsoleRestorationStatus),
        WorldOnly(TEXT("Production.Boards"),
                  TEXT("Lists what the board of every production site and rebuild site in this world reads."),
                  &ConsoleProductionBoards),
        WorldAndWords(TEXT("WastePile.Clear"),
                      TEXT("WastePile.Clear <Pile ...|All>: finishes the named waste piles at once, through the same "
                           "path as sweeping them (saved as cleared, region opened by the first, Road Cleared / Clear "
                           "the Way). For testing the border without driving."),
                      &AWastePile::ConsoleClear),
        WorldOnly(TEXT("WastePile.List"),
                  TEXT("WastePile.List: every waste pile, cleared or not, per border (with its region's state) and per "
                       "region for the piles inside one, plus the waste pile milestones."),
                  &AWastePile::ConsoleList),
        WorldAndWords(TEXT("WastePile.Restore"),
                      TEXT("WastePile.Restore [Pile ...] [Lock] [Milestones]: puts waste piles back, full and "
                           "blocking, to test the Road Sweeper on them again -- every pile, or just the named ones "
                           "(actor name, label or save id; WastePile.List shows them). Each restored pile is also "
                           "forgotten by the save. Regions are left as they are unless 'Lock' is given, which also "
                           "closes the pile's region again (saved, like Region.Lock). 'Milestones' also forgets the "
                           "waste pile milestones (Road Cleared, Clear the Way, Making a Difference, Open for Business, "
                           "No Stone Unturned), so they can be earned again."),
                      &AWastePile::ConsoleRestore),
        WorldOnly(TEXT("FastTravel.Audit"), TEXT("Logs every fast-travel destination in this region with its arrival "
                                                 "petrol station and road landing, and draws the landings for 30 s."),
                  &UFastTravelSubsystem::ConsoleAudit),
        WorldAndWords(TEXT("FastTravel.To"),
                      TEXT("FastTravel.To <part of a name>: fast travels to the first destination in this region whose "
                           "name contains it (any cargo discarded, normal fee)."),
                      &UFastTravelSubsystem::ConsoleTravelTo),
        // Contracts, perk cards and AI helpers
        WorldAndWords(TEXT("AIHelper.Assign"),
                      TEXT("AIHelper.Assign <slot>: assigns the first eligible parked truck."),
                      &UAIHelperSubsystem::ConsoleAssign),
        WorldAndWords(TEXT("AIHelper.Dump"), TEXT("Lists every AI helper slot and its state."),
                      &UAIHelperSubsystem::ConsoleDump),
        WorldAndWords(TEXT("AIHelper.Go"), TEXT("AIHelper.Go <slot>: sends the helper out (or resumes it)."),
                      &UAIHelperSubsystem::ConsoleGo),
        WorldAndWords(TEXT("AIHelper.Hire"), TEXT("Hires the next AI helper slot (normal price)."),
                      &UAIHelperSubsystem::ConsoleHire),
        WorldAndWords(TEXT("AIHelper.Only"),
                      TEXT("AIHelper.Only <slot> <EWasteType name>|all: set the collection preference."),
                      &UAIHelperSubsystem::ConsoleOnly),
        WorldAndWords(TEXT("AIHelper.Option"),
                      TEXT("AIHelper.Option <slot> unload|return: choose what a stopped helper does."),
                      &UAIHelperSubsystem::ConsoleOption),
        WorldAndWords(TEXT("AIHelper.Reset"),
                      TEXT("Removes every AI helper slot (no refund) and clears them from the save. Testing aid."),
                      &UAIHelperSubsystem::ConsoleReset),
        WorldAndWords(TEXT("AIHelper.Stop"), TEXT("AIHelper.Stop <slot>: stops the helper (then choose an option)."),
                      &UAIHelperSubsystem::ConsoleStop),
        // Milestones, random events, lucky finds
        WorldAndWords(TEXT("Events.AuditPlacement"),
                      TEXT("Events.AuditPlacement [Seconds=60]: tries the roadside spot search (EventPlacement) for a "
                           "small clearance pile at every event place and draws it -- green box = reachable spot, red "
                           "ball = place that gets no event."),
                      &FEventPlacement::ConsoleAuditPlacement),
        WorldAndWords(TEXT("Events.Cancel"), TEXT("Ends the running random event with no reward or penalty."),
                      &URandomEventSubsystem::ConsoleCancel),
        WorldAndWords(TEXT("Events.Status"), TEXT("Shows the running random event, or when the next one is due."),
                      &URandomEventSubsystem::ConsoleStatus),
        WorldAndWords(TEXT("Events.Trigger"),
                      TEXT("Events.Trigger [Sofa|Party|FlyTip|Mayor|Clearance [House|Flat|Shop]]: starts a random "
                           "event now (random type if none given)."),
                      &URandomEventSubsystem::ConsoleTrigger),
        WorldAndWords(TEXT("Cards.OfferChoice"),
                      TEXT("Cards.OfferChoice [Common|Uncommon|Rare|Epic|Legendary]: offers a choice of perk cards "
                           "now, as a finished contract that rewards a choice does (testing)."),
                      &UFactoryContractSubsystem::ConsoleOfferCardChoice),
        WorldAndWords(TEXT("LuckyFind.Trigger"), TEXT("Awards a Lucky Find right now (testing)."),
                      &ULuckyFindSubsystem::HandleTriggerCommand),
        WorldAndWords(TEXT("Milestones.Reset"),
                      TEXT("Forgets every reached milestone, so each can fire (and pay) again."),
                      &UMilestoneSubsystem::ConsoleReset),
        WorldAndWords(
            TEXT("Milestones.Trigger"),
            TEXT("Milestones.Trigger "
                 "<FirstUpgrade|FirstNewVehicle|FirstAIDriver|FirstNewRegion|RoadCleared|ClearTheWay|MakingADifference|"
                 "OpenForBusiness|CleanSweep|NoStoneUnturned|Spotless|WaterRestored|PowerRestored|GridRestored|count "
                 "Id e.g. Bins_100> -- fires that milestone now, even if already reached (pays again)."),
            &UMilestoneSubsystem::ConsoleTrigger),
        // Living world: traffic, street dressing, wildlife, pedestrians
        WorldAndWords(TEXT("Fences.Clear"),
                      TEXT("Removes the house picket fences (until the next level start or Fences.Rebuild)."),
                      &UHouseFenceSubsystem::ConsoleClear),
        WorldAndWords(TEXT("Fences.Rebuild"), TEXT("Rebuilds the picket fences round the houses."),
                      &UHouseFenceSubsystem::ConsoleRebuild),
        WorldAndWords(TEXT("Fences.Status"), TEXT("How many houses/panels the fence builder placed."),
                      &UHouseFenceSubsystem::ConsoleStatus),
        WorldAndWords(TEXT("Props.Clear"), TEXT("Removes the spawned roadworks cones and garden fences."),
                      &UStreetPropSubsystem::ConsoleClear),
        WorldAndWords(TEXT("Props.Respawn"), TEXT("Clears and re-places the roadworks cones and garden fences."),
                      &UStreetPropSubsystem::ConsoleRespawn),
        WorldAndWords(TEXT("Traffic.Clear"), TEXT("Removes every traffic car."), &ATrafficCar::ConsoleClear),
        WorldAndWords(TEXT("Traffic.DrawRoads"),
                      TEXT("Traffic.DrawRoads [seconds]: draws the traffic road network (cyan roads, orange = dead-end "
                           "branch traffic avoids, red = cut out by a Traffic Exclusion Zone; green junctions, red "
                           "dead ends, yellow forks)."),
                      &URoadNetworkSubsystem::ConsoleDrawRoads),
        WorldAndWords(TEXT("Traffic.Spawn"),
                      TEXT("Traffic.Spawn [count]: spawns more random traffic cars on the roads (default 10)."),
                      &UTrafficSpawnSubsystem::ConsoleSpawn),
        WorldAndWords(TEXT("Traffic.Stats"),
                      TEXT("Logs the traffic road network: pieces, nodes, junctions and dead ends."),
                      &URoadNetworkSubsystem::ConsoleStats),
        WorldAndWords(TEXT("Wildlife.Fox"),
                      TEXT("Sends a fox to knock over a bin near the truck now (any time of day)."),
                      &UWildlifeSubsystem::ConsoleFox),
        WorldAndWords(TEXT("Wildlife.Status"), TEXT("Shows gulls/foxes and whether it's fox time."),
                      &UWildlifeSubsystem::ConsoleStatus),
        WorldAndWords(
            TEXT("Wildlife.TestFlock"),
            TEXT(
                "Adds the truck's current spot as a gull site for this session (gulls appear there in daytime only)."),
            &UWildlifeSubsystem::ConsoleTestFlock),
        WorldAndWords(TEXT("Pedestrians.Emote"),
                      TEXT("Pedestrians.Emote [Happy|Meh|Upset]: every townsperson within 150 m shows a mood bubble "
                           "now (their real local mood if none is given)."),
                      &UPedestrianEmoteSubsystem::ConsoleEmote),
        // Audio, radio, radio chatter and dialogue
        WorldOnly(TEXT("Audio.Volumes"),
                  TEXT("Prints the saved sound volumes and re-applies them to the current world."),
                  &ConsoleAudioVolumes),
        WorldOnly(TEXT("Radio.Audit"),
                  TEXT("Loads every track of every station and logs its length, gain, trims and regions."),
                  &ConsoleRadioAudit),
        WorldOnly(TEXT("Radio.Next"), TEXT("Tunes the vehicle radio to the next station."), &ConsoleRadioNext),
        WorldOnly(TEXT("Radio.Power"), TEXT("Switches the vehicle radio on or off."), &ConsoleRadioPower),
        WorldOnly(TEXT("Radio.Prev"), TEXT("Tunes the vehicle radio to the previous station."), &ConsoleRadioPrev),
        WorldAndWords(TEXT("Radio.Region"), TEXT("Radio.Region <Corporate|Country|Industrial|Rock|Urban|off> -- "
                                                 "pretend the vehicle is in a region of that theme."),
                      &ConsoleRadioRegion),
        WorldOnly(TEXT("Radio.Skip"), TEXT("Skips to the next track on the current station."), &ConsoleRadioSkip),
        WorldOnly(TEXT("Radio.Status"),
                  TEXT("Logs what the vehicle radio is doing and every station's playlist size."), &ConsoleRadioStatus),
        WorldOnly(TEXT("Demo.ShowEnd"), TEXT("Shows the end-of-demo screen (vertical slice)."),
                  &UVerticalSliceSubsystem::ConsoleShowEnd),
        WorldAndWords(TEXT("Intro.FixVehicleName"),
                      TEXT("Names the starter van 'Old Transit Van' and reverts any other vehicle wearing that name "
                           "(repairs a save renamed the wrong truck). Pays nothing."),
                      &UNewGameIntroSubsystem::ConsoleFixVehicleName),
        WorldAndWords(TEXT("Intro.Replay"), TEXT("Clears the 'seen intro' flag and plays Zediv Iva's intro right now "
                                                 "(testing). Pays the starting money again."),
                      &UNewGameIntroSubsystem::ConsoleReplay),
        WorldAndWords(TEXT("Intro.Reset"), TEXT("Clears the saved 'seen intro' flag, so Zediv Iva's intro plays again "
                                                "the next time a level starts (or use Intro.Replay)."),
                      &UNewGameIntroSubsystem::ConsoleReset),
        WorldAndWords(TEXT("Radio.Place"), TEXT("Radio.Place <PlaceId> (e.g. WaterTower, Launderette, PowerStation): "
                                                "Zediv Iva says that place's line now."),
                      &URadioChatterSubsystem::ConsolePlace),
        WorldAndWords(
            TEXT("Radio.Places"),
            TEXT("Radio.Places [Count]: logs the landmarks Zediv Iva knows about in the loaded levels, nearest first."),
            &URadioChatterSubsystem::ConsolePlaces),
        // "Radio.Region" is the vehicle radio's theme override (registered first); the chatter's region
        // line has a name of its own.
        WorldAndWords(TEXT("Radio.RegionLine"),
                      TEXT("Radio.RegionLine [RegionId]: Zediv Iva says a line about that region (default: the current "
                           "one)."),
                      &URadioChatterSubsystem::ConsoleRegionLine),
        WorldAndWords(
            TEXT("Radio.Say"),
            TEXT("Radio.Say <Trigger> (e.g. CargoFull, GoldenBin, Crash): Zediv Iva says a line for it now."),
            &URadioChatterSubsystem::ConsoleSay),
        // HUD, minimap and wayfinding
        WorldAndWords(TEXT("Minimap.TestPing"),
                      TEXT("Shows the three minimap pulse pings near the truck (golden nearby / new job / overflow)."),
                      &UMinimapHUDWidget::ConsoleTestPing),
        WorldAndWords(TEXT("Wayfinding.Audit"),
                      TEXT("Level layout audit: every drop-off/destination must state what it accepts, and every "
                           "placed bin type must have somewhere to go."),
                      &ConsoleWayfindingAudit),
        WorldAndWords(TEXT("Wayfinding.Dump"), TEXT("Lists what the player is currently being pointed to."),
                      &ConsoleWayfindingDump),
        WorldAndWords(TEXT("Wayfinding.Level"), TEXT("Wayfinding.Level <0-3>: 0 signage only, 1 signage + markers, 2 "
                                                     "directional arrow, 3 full navigation."),
                      &ConsoleWayfindingLevel),
        WorldOnly(TEXT("Route.Status"), TEXT("Shows the collection route's state."), &ConsoleRouteStatus),
        WorldOnly(TEXT("Route.Toggle"), TEXT("Switches the collection route on or off."), &ConsoleRouteToggle),
        // Online co-operative play
        WorldAndWords(TEXT("KP.Server"), TEXT("Dedicated server: KP.Server [status|shutdown]."),
                      &UKPDedicatedServerSubsystem::ConsoleServer),
        // User interface
        WorldAndWords(TEXT("Contracts.Open"), TEXT("Opens (or closes) the Contracts screen, like its key."),
                      &ConsoleContractsOpen),
        WorldAndWords(TEXT("UI.CheckLayout"),
                      TEXT("UI.CheckLayout [WidgetClass|HUD]: checks the texts of the screen on top (or of that "
                           "shown overlay, e.g. MilestoneStampWidget) for overlaps, running out of their panels or the "
                           "window, being covered, a modal drawn without its own backing, and words or buttons on the "
                           "LEVEL panel under the screen; with HUD, that the "
                           "laid-out HUD panels and the wayfinding card keep clear of each other and of the rest of "
                           "the HUD and the vehicle's readouts never shortened (HUD Bins: and of the bins in view; HUD Signs: and the "
                           "world's signs and labels clear of each other and of the HUD). Logs each fault."),
                      &ConsoleCheckLayout),
        // World clock, weather, seasons and ambience
        WorldAndWords(TEXT("Climate.Status"),
                      TEXT("Season, how far through it, and the temperature now plus a day's highs and lows."),
                      &ConsoleClimateStatus),
        WorldAndWords(TEXT("Leaves.Clear"),
                      TEXT("Removes every leaf and leaf pile (trees lay theirs down again if it's still autumn)."),
                      &UAutumnLeavesSubsystem::ConsoleClear),
        WorldAndWords(
            TEXT("Leaves.Drop"),
            TEXT("Leaves.Drop [per tree, default 10]: every tree near the camera drops leaves now (any season)."),
            &UAutumnLeavesSubsystem::ConsoleDrop),
        WorldAndWords(TEXT("Leaves.Status"),
                      TEXT("Autumn leaf fall: season, how much has fallen, trees, loose leaves and piles."),
                      &UAutumnLeavesSubsystem::ConsoleStatus),
        WorldOnly(TEXT("Graphics.Detail.Refresh"),
                  TEXT("Re-applies the graphics detail options to every mesh in the world."),
                  &UGraphicsDetailSubsystem::ConsoleRefresh),
        WorldOnly(TEXT("Graphics.Detail.Report"),
                  TEXT("Logs what the graphics detail options have changed in this "
                       "world (tree swaps, small prop shadows off, dressing hidden)."),
                  &UGraphicsDetailSubsystem::ConsoleReport),
        WorldAndWords(TEXT("Season.Set"),
                      TEXT("Season.Set Spring|Summer|Autumn|Winter: forces that season for testing. Season.Set with no "
                           "argument (or Auto) goes back to the calendar."),
                      &UWinterRoadSubsystem::ConsoleSeasonSet),
        WorldAndWords(TEXT("Season.Winter"),
                      TEXT("Season.Winter [1|0]: force winter on (default) or back to the calendar."),
                      &UWinterRoadSubsystem::ConsoleSeasonWinter),
        WorldAndWords(TEXT("Sky.Flyover"),
                      TEXT("Sends an aircraft over now. Optional type: Prop, Airliner, Helicopter."),
                      &USkyTrafficSubsystem::ConsoleFlyover),
        WorldAndWords(TEXT("Sky.Status"), TEXT("Shows the aircraft in the sky and when the next one is due."),
                      &USkyTrafficSubsystem::ConsoleStatus),
        WorldOnly(TEXT("Spaceport.Launch"),
                  TEXT("Lifts off the Doduduzado rocket now (Mega Industrial Region loaded)."),
                  &ASpaceportLaunch::ConsoleLaunch),
        WorldOnly(TEXT("Spaceport.Status"), TEXT("Prints the Doduduzado launch schedule and state."),
                  &ASpaceportLaunch::ConsoleStatus),
        WorldAndWords(TEXT("Weather.Set"),
                      TEXT("Weather.Set Clear|Rain|Fog|Wind: changes the weather now (it still blends in)."),
                      &UWeatherSubsystem::ConsoleWeatherSet),
        WorldAndWords(TEXT("Weather.Snow"), TEXT("Weather.Snow: forces winter and starts snowing now."),
                      &UWeatherSubsystem::ConsoleWeatherSnow),
        WorldAndWords(TEXT("Weather.Status"), TEXT("Shows the current weather and its blend."),
                      &UWeatherSubsystem::ConsoleWeatherStatus),
        WorldAndWords(TEXT("Winter.AddSnow"),
                      TEXT("Winter.AddSnow [amount 0-1, default 0.6]: lays snow on every road now."),
                      &UWinterRoadSubsystem::ConsoleAddSnow),
        WorldAndWords(TEXT("Winter.OfferContracts"),
                      TEXT("Offers a gritting and (if there's snow) a ploughing contract now."),
                      &UWinterRoadSubsystem::ConsoleOfferContracts),
        WorldAndWords(TEXT("Winter.Status"), TEXT("Season, road snow and gritting totals."),
                      &UWinterRoadSubsystem::ConsoleStatus),
    };
}

// Describes one console variable. There is no field for a type or a starting value, because
// RegisterAll makes each of them an integer that starts at 0. A variable with another default
// would need a new field here and a change to that call.
struct FConsoleVariableRow
{
    // The key for registration and for later lookups. The rows take it from constants of
    // FKelpmoorConsoleRegistry, so code that reads a variable can name the same constant and a
    // mistyped name fails to compile.
    const TCHAR* Name;
    // Goes to the console unchanged, unlike the help of a command, which can get a "not available
    // yet" mark in front.
    const TCHAR* Help;
    // Passed straight to the console manager. These are bit flags, so several can be combined in
    // one row.
    uint32 Flags;
};

// These are switches with 0 as their resting state, which fits both the value they are registered
// with and the value GetInt gives for a name it cannot find. Keep that meaning for a new row: 0
// must be a state the game can run in when nobody has touched the console.
const FConsoleVariableRow GVariableRows[] = {
    {FKelpmoorConsoleRegistry::TrafficDebugStuck,
     TEXT("1 = log every traffic car that has been stopped for more than 2 s, and what it is waiting for."),
     ECVF_Default},
    {FKelpmoorConsoleRegistry::DamageShow,
     TEXT("1 = show the player's vehicle damage (Minor/Moderate/Major and repair cost) on screen. 0 = hide."),
     ECVF_Default},
    // Hidden from the console and not settable by the user unless cheats are allowed (not in release builds).
    {FKelpmoorConsoleRegistry::VehicleShowCollisionDebug,
     TEXT("Draws every vehicle's welded chassis/wheel collision boxes as wireframes (yellow = chassis, green/red wheel "
          "= grounded/not) so they can be compared against the visible mesh. 0 = off (default), 1 = on."),
     ECVF_Cheat},
};

// What this registry put into the console manager, to release it again. Never destroyed: it is used
// from the static registration's destructor at exit.
TArray<IConsoleObject*>& RegisteredObjects()
{
    // Created on the first call, so the list is ready whenever the static registration asks for
    // it, whatever order the program's other statics are set up in. It holds bare pointers and
    // deletes nothing itself; it only remembers which objects have to be handed back.
    static TArray<IConsoleObject*>* Objects = new TArray<IConsoleObject*>();
    // Returned by reference, so registering and releasing work on the same array and not on copies
    // of it.
    return *Objects;
}

// What a command does when its row has no handler. Running it gives an answer in the log, so a
// command that is not bound can be told apart from a mistyped name. The three fallback lambdas
// share it and differ only in the parameters they ignore.
void LogNotAvailable(const FString& Name)
{
    UE_LOG(LogKelpmoor, Display, TEXT("%s: not available yet"), *Name);
}

// Declared ahead because RegisterRow, just below, calls it before its body appears.
IConsoleCommand* RegisterRowWithHelp(IConsoleManager& Console, const FKelpmoorConsoleCommandRow& Row, const FString& Name,
                                     const TCHAR* Help);

// The first of two steps: it settles the help text, then leaves the choice of delegate to
// RegisterRowWithHelp. A row without a handler is registered all the same, so it can still be
// found in the console with its help. The result can be null, which RegisterAll tests for before
// keeping it.
IConsoleCommand* RegisterRow(IConsoleManager& Console, const FKelpmoorConsoleCommandRow& Row)
{
    // Made into a string object here so that a fallback handler can hold its own copy and name the
    // command when it runs.
    const FString Name(Row.Name);
    // The console's help marks a command whose system is not built yet, so it reads apart from the rest.
    const FString HelpText = Row.IsBound() ? FString(Row.Help) : FString(TEXT("(not available yet) ")) + Row.Help;
    // HelpText is a local string, so the pointer passed here is good only until this function
    // returns. It must not be stored in the row or in any list that outlives the call.
    return RegisterRowWithHelp(Console, Row, Name, *HelpText);
}

// Binds the row's handler to the delegate type of its kind. Each branch tests its own pointer and
// falls back to a lambda that logs the command's name, so a row with a null handler never leads to
// a call through a null pointer. A new handler kind needs a case of its own here; otherwise it
// lands in the default and is read as WorldAndWords.
IConsoleCommand* RegisterRowWithHelp(IConsoleManager& Console, const FKelpmoorConsoleCommandRow& Row, const FString& Name,
                                     const TCHAR* Help)
{
    // Kind alone decides which of the row's three handler pointers is looked at. The other two are
    // not examined, even when the chosen one is null.
    switch (Row.Kind)
    {
    case EKelpmoorConsoleHandlerKind::WorldOnly:
        // Both sides of the choice give the same delegate type, one around the plain function and
        // one around a lambda, so the console treats a bound and an unbound command alike. The
        // lambda has to accept the world to match that type, though it has no use for it.
        return Console.RegisterConsoleCommand(
            Row.Name, Help,
            Row.WorldHandler
                ? FConsoleCommandWithWorldDelegate::CreateStatic(Row.WorldHandler)
                : FConsoleCommandWithWorldDelegate::CreateLambda([Name](UWorld*) { LogNotAvailable(Name); }));
    case EKelpmoorConsoleHandlerKind::WordsOnly:
        // The same choice for handlers that take only the words. For a row like the currency one,
        // the words typed after the command's name are the handler's whole input.
        return Console.RegisterConsoleCommand(Row.Name, Help,
                                              Row.WordsHandler
                                                  ? FConsoleCommandWithArgsDelegate::CreateStatic(Row.WordsHandler)
                                                  : FConsoleCommandWithArgsDelegate::CreateLambda(
                                                        [Name](const TArray<FString>&) { LogNotAvailable(Name); }));
    case EKelpmoorConsoleHandlerKind::WorldAndWords:
    // Shares the branch above it so that every path returns a command. A row with a kind not
    // listed here and no WorldAndWords handler would end up as one that logs "not available yet".
    default:
        // The lambda captures Name by value because it runs when somebody types the command, long
        // after this function and its arguments are gone. A captured reference would point at a
        // string that no longer exists by then.
        return Console.RegisterConsoleCommand(
            Row.Name, Help,
            Row.WorldAndWordsHandler ? FConsoleCommandWithWorldAndArgsDelegate::CreateStatic(Row.WorldAndWordsHandler)
                                     : FConsoleCommandWithWorldAndArgsDelegate::CreateLambda(
                                           [Name](const TArray<FString>&, UWorld*) { LogNotAvailable(Name); }));
    }
}

// The game registers its console once, at program start, before any level loads.
struct FStartupRegistration
{
    // Runs while the program's statics are being set up, before main. Statics within one file are
    // set up in the order they are written, so this object belongs below the variable table it
    // causes to be read. The command rows and the object list are built on first use and do not
    // depend on that order.
    FStartupRegistration() { FKelpmoorConsoleRegistry::RegisterAll(); }
    // Runs during program exit, when other statics may already be gone. It needs the object list
    // and the console manager but neither of the row tables, so the order in which those tables
    // are destroyed does not matter here.
    ~FStartupRegistration() { FKelpmoorConsoleRegistry::UnregisterAll(); }
} GStartupRegistration;
} // namespace

// Gives read access to the whole command table without registering anything, so the rows can be
// listed or checked by themselves. It holds rows without a handler too, and also a row that
// registration skipped because its name was taken.
const TArray<FKelpmoorConsoleCommandRow>& FKelpmoorConsoleRegistry::GetCommandRows()
{
    // Built on the first call and kept until exit, so every later call returns the same array and
    // a reference to a row stays good between calls. The array is const, which means a handler
    // cannot be filled in at run time; it has to be in the table.
    static const TArray<FKelpmoorConsoleCommandRow> Rows = BuildCommandRows();
    return Rows;
}

// Adds the commands first and the variables after them, recording each object that was really
// created. Calling it again while everything is still registered adds nothing, because each name
// is then found and skipped. After UnregisterAll it can be called again to put the released
// entries back.
void FKelpmoorConsoleRegistry::RegisterAll()
{
    IConsoleManager& Console = IConsoleManager::Get();
    for (const FKelpmoorConsoleCommandRow& Row : GetCommandRows())
    {
        // A name that is already in the console stays with whoever registered it first. As the
        // skipped row is not put on the list, UnregisterAll will not take that other object away
        // either. The same test settles two rows of this table that share a name.
        if (Console.FindConsoleObject(Row.Name))
            continue;
        // Only a non-null result is kept, so the release can walk the list without testing each
        // entry.
        if (IConsoleCommand* Command = RegisterRow(Console, Row))
            RegisteredObjects().Add(Command);
    }
    // Variables go through the same steps as commands and end up in the same list, since both are
    // console objects and are released in the same way.
    for (const FConsoleVariableRow& Row : GVariableRows)
    {
        // The lookup is by name for any kind of console object, so a variable named like one of
        // the commands registered above would be skipped and would not replace it.
        if (Console.FindConsoleObject(Row.Name))
            continue;
        // The typed zero makes this an integer variable, which is what GetInt reads back, and
        // leaves the switch off until somebody sets it. The row's flags go in at the same time, so
        // a cheat variable is marked as such from the moment it exists.
        if (IConsoleVariable* Variable = Console.RegisterConsoleVariable(Row.Name, int32(0), Row.Help, Row.Flags))
            RegisteredObjects().Add(Variable);
    }
}

// Takes back only what RegisterAll added, working from the recorded objects and not from the
// names. Looking the names up again could hit an object that somebody else had registered and that
// RegisterAll had left alone.
void FKelpmoorConsoleRegistry::UnregisterAll()
{
    IConsoleManager& Console = IConsoleManager::Get();
    // After this call the object must be treated as gone. The loop does not change the list while
    // walking it; the entries are dropped together afterwards.
    for (IConsoleObject* Object : RegisteredObjects())
        Console.UnregisterConsoleObject(Object);
    // Emptying the list makes a second call harmless, as it finds nothing to release, and leaves a
    // clean start for another RegisterAll. It has to come after the loop, which still needs the
    // pointers.
    RegisteredObjects().Empty();
}

// Reads a console variable as a whole number by looking it up by name on every call. No pointer is
// kept, so a call made before registration or after the release still gets an answer. Code that
// asks for many objects in one frame can read the value once and reuse it, as each call repeats
// the lookup.
int32 FKelpmoorConsoleRegistry::GetInt(const TCHAR* VariableName)
{
    IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(VariableName);
    // An unknown name gives 0, the same value the registry's own variables start with, so a
    // missing switch reads as off. The caller cannot tell the two cases apart, and no message is
    // logged here for a name that is not found.
    return Variable ? Variable->GetInt() : 0;
}
