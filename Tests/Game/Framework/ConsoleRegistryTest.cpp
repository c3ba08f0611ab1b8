// The game's console registry: every command with its help text and handler kind, the three variables,
// and the answer of a command whose owner is not built yet.
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Logging.h"
#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorConsoleRegistry.h"
#include "Support/PlayTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
using EKind = EKelpmoorConsoleHandlerKind;
// The three short names keep each row of the table below to a name, a kind and a help text. WW
// marks a command whose handler is given both the world and the words typed after the name.
constexpr EKind WW = EKind::WorldAndWords;
// W marks a command whose handler takes the world alone, so words typed after the name have no
// effect. Radio.Power is one of these, and the last test of this file types extra words after it
// to show that.
constexpr EKind W = EKind::WorldOnly;
// A marks a handler that takes the words without a world. Currency.Set is the one entry of this
// kind, since it changes how money is shown and not anything placed in a level.
constexpr EKind A = EKind::WordsOnly;

// One row of a list kept by hand, apart from the registry's own table, so that a change to a name,
// kind or help text there fails a test until the same change is made here.
struct FExpectedCommand
{
    // Compared with upper and lower case kept apart when the registry row is looked up, so the
    // spelling must match the registry exactly.
    const char* Name;
    EKind Kind;
    // The help text as it reads for a bound command. The "(not available yet) " mark is left out
    // here, because the listing test adds it itself for rows that are not bound. Long texts are
    // written as neighbouring literals, which the language joins with nothing between them, so
    // each piece must carry its own space at the break.
    const char* Help;
};

// The console's commands as the game documents them: name, how the handler is called, help text.
const FExpectedCommand GExpectedCommands[] = {
    {"EngineAudio.Debug", WW,
     "EngineAudio.Debug [0|1] -- show/hide the on-screen RPM / gear / throttle read-out (no argument toggles)."},
    {"EngineAudio.Fake", WW,
     "EngineAudio.Fake <speed mph> <throttle 0-1> -- drive the player's engine sound from made-up values (through the "
     "simulated gearbox). EngineAudio.Fake off -- back to the real van."},
    {"Coop.Trucks", W,
     "Coop.Trucks: every truck of the co-op session, who drives it, where this machine has it, how high over the "
     "ground and on how many wheels, and how many of its states the host accepted and refused."},
    {"Coop.Books", W,
     "Coop.Books: the crew pool, this machine's collection claims (sent, accepted, refused) and money claims, the crew's clock, this driver and truck (tiredness, experience, fuel, condition), the ledger's newest lines and each collected item with what is left of it here."},
    {"Vehicle.Camera", W,
     "Vehicle.Camera: where the chase camera stands and looks, the driven vehicle's body (its place, turn and box) and "
     "the site signs within 60 m of the camera (each board's centre, turn and half size)."},
    {"Vehicle.Condition", WW, "Vehicle.Condition <0-100> | service -- sets the driven vehicle's wear, or services it."},
    {"Currency.Set", A,
     "Currency.Set Credits|Pounds|Dollars|Euros: changes which symbol money is shown in (saved like the Options "
     "choice)."},
    {"DaySummary.Show", WW, "Shows the end-of-day summary for the day so far (ignores the Options toggle)."},
    {"Bin.TestEmpty", WW,
     "Plays the emptying sequence on the bin nearest the player's truck, as if the truck had just emptied it."},
    {"Litter.Restore", W,
     "Litter.Restore: puts every swept litter patch in this world back and forgets it in the save (testing)."},
    {"Litter.Status", W,
     "Litter.Status: how many litter patches this world has, how many are cleared, and the pieces left."},
    {"GoldenBins.Status", W,
     "GoldenBins.Status: the golden bins standing in this world per region, and how many this save has found."},
    {"Collection.Day", WW,
     "Collection.Day <Mon..Sun | 0-6 | clock>: shows that day's bin round now (clock = follow the game clock again)."},
    {"Collection.Status", WW, "Today's bin collection round and how many property bins are out / put away."},
    {"Neglect.Status", WW, "Lists the neglected bins near the camera and how bad each is."},
    {"Waste.Advance", WW,
     "Waste.Advance <hours>: skips the in-game clock forward (default 24) -- locations replay the refills they would "
     "have had."},
    {"Waste.Contract", WW,
     "Offers a cleanup contract for the dirtiest location that has none, ignoring chance/cooldown/threshold."},
    {"Waste.Dump", WW,
     "Lists every waste location: bins, fill, litter, dirtiness, local reputation, next refill and contract state."},
    {"Waste.Fill", WW, "Waste.Fill <percent>: sets every bin at every location to that fill (default 100)."},
    {"Waste.Refill", WW,
     "Runs one refill event at every location right now (spawns extra bins/litter where they are full)."},
    {"Waste.ResetBins", WW,
     "Runs the periodic bin reset now: moved/knocked-over bins go back to their spots (fill unchanged)."},
    {"Weighbridge.ForceOutcome", WW,
     "Weighbridge.ForceOutcome Free|Overcharge|Failure|Normal: the next weigh-in gets this outcome."},
    {"Rail.Call", W, "Call the next Ruvozez train in now (when none is at the terminal)."},
    {"Rail.Depart", W, "Send every standing Ruvozez train away now."},
    {"Rail.Status", W, "Rail freight terminals: train state, stock and timetable."},
    {"Contamination.SetDose", WW, "Contamination.SetDose <0-100>: sets the radiation dose."},
    {"Boundary.Log", WW, "Log the backdrop tiles, perimeter and road blockers of the region boundary system."},
    {"Boundary.Refresh", WW, "Rebuild the region backdrop and perimeter from the current settings and unlock state."},
    {"Region.Cleanup", WW, "Region.Cleanup <n>: counts n cleanup operations in the current region."},
    {"Region.Dump", WW, "Lists every region, its state and requirement progress."},
    {"Region.Grant", WW, "Region.Grant <FeatureTag>: unlocks a feature tag for this session."},
    {"Region.Lock", WW, "Region.Lock <RegionId>: closes a region again."},
    {"Region.Reset", WW, "Resets all regional progress (only the starter region stays open)."},
    {"Region.Restore", WW, "Region.Restore <ProjectId>: marks a restoration project done."},
    {"Region.Complete", WW, "Region.Complete <SpecialContractTemplateId>: marks a special contract done."},
    {"Region.StreamLoad", WW, "Region.StreamLoad <RegionId>: stream a region in (same checks as driving into it)."},
    {"Region.StreamLog", WW, "Log the region grid, neighbours and which regions are streamed in."},
    {"Region.Travel", WW, "Region.Travel <RegionId>: travel to an unlocked region's map."},
    {"Region.Unlock", WW, "Region.Unlock <RegionId>: opens a region, ignoring requirements and fee."},
    {"Restoration.Deliver", WW,
     "Restoration.Deliver <All|ProjectId|ResourceId>: counts supply containers as delivered (saved; their containers "
     "vanish from the map)."},
    {"Restoration.FinishRepairs", WW, "Ends every running repair now (a repair still waits for its prerequisite)."},
    {"Restoration.Recovery", WW,
     "Restoration.Recovery <0-1> [RegionId]: sets a region's recovery now (default the current region). It still "
     "climbs toward its target afterwards."},
    {"Restoration.Reset", WW,
     "Restoration.Reset [RegionId]: takes a region's supply-container projects, recovery and goal back to the start "
     "(default the current region)."},
    {"Restoration.Status", WW,
     "Supply-container restoration: every project's stage, its containers and each region's recovery."},
    {"Production.Boards", W, "Lists what the board of every production site and rebuild site in this world reads."},
    {"WastePile.Clear", WW,
     "WastePile.Clear <Pile ...|All>: finishes the named waste piles at once, through the same path as sweeping them "
     "(saved as cleared, region opened by the first, Road Cleared / Clear the Way). For testing the border without "
     "driving."},
    {"WastePile.List", W,
     "WastePile.List: every waste pile, cleared or not, per border (with its region's state) and per region for the "
     "piles inside one, plus the waste pile milestones."},
    {"WastePile.Restore", WW,
     "WastePile.Restore [Pile ...] [Lock] [Milestones]: puts waste piles back, full and blocking, to test the Road "
     "Sweeper on them again -- every pile, or just the named ones (actor name, label or save id; WastePile.List shows "
     "them). Each restored pile is also forgotten by the save. Regions are left as they are unless 'Lock' is given, "
     "which also closes the pile's region again (saved, like Region.Lock). 'Milestones' also forgets the waste pile "
     "milestones (Road Cleared, Clear the Way, Making a Difference, Open for Business, No Stone Unturned), so they "
     "can be earned again."},
    {"FastTravel.Audit", W,
     "Logs every fast-travel destination in this region with its arrival petrol station and road landing, and draws "
     "the landings for 30 s."},
    {"FastTravel.To", WW,
     "FastTravel.To <part of a name>: fast travels to the first destination in this region whose name contains it (any "
     "cargo discarded, normal fee)."},
    {"AIHelper.Assign", WW, "AIHelper.Assign <slot>: assigns the first eligible parked truck."},
    {"AIHelper.Dump", WW, "Lists every AI helper slot and its state."},
    {"AIHelper.Go", WW, "AIHelper.Go <slot>: sends the helper out (or resumes it)."},
    {"AIHelper.Hire", WW, "Hires the next AI helper slot (normal price)."},
    {"AIHelper.Only", WW, "AIHelper.Only <slot> <EWasteType name>|all: set the collection preference."},
    {"AIHelper.Option", WW, "AIHelper.Option <slot> unload|return: choose what a stopped helper does."},
    {"AIHelper.Reset", WW, "Removes every AI helper slot (no refund) and clears them from the save. Testing aid."},
    {"AIHelper.Stop", WW, "AIHelper.Stop <slot>: stops the helper (then choose an option)."},
    {"Events.AuditPlacement", WW,
     "Events.AuditPlacement [Seconds=60]: tries the roadside spot search (EventPlacement) for a small clearance pile "
     "at every event place and draws it -- green box = reachable spot, red ball = place that gets no event."},
    {"Events.Cancel", WW, "Ends the running random event with no reward or penalty."},
    {"Events.Status", WW, "Shows the running random event, or when the next one is due."},
    {"Events.Trigger", WW,
     "Events.Trigger [Sofa|Party|FlyTip|Mayor|Clearance [House|Flat|Shop]]: starts a random event now (random type if "
     "none given)."},
    {"Cards.OfferChoice", WW,
     "Cards.OfferChoice [Common|Uncommon|Rare|Epic|Legendary]: offers a choice of perk cards now, as a finished "
     "contract that rewards a choice does (testing)."},
    {"LuckyFind.Trigger", WW, "Awards a Lucky Find right now (testing)."},
    {"Milestones.Reset", WW, "Forgets every reached milestone, so each can fire (and pay) again."},
    {"Milestones.Trigger", WW,
     "Milestones.Trigger "
     "<FirstUpgrade|FirstNewVehicle|FirstAIDriver|FirstNewRegion|RoadCleared|ClearTheWay|MakingADifference|"
     "OpenForBusiness|CleanSweep|NoStoneUnturned|Spotless|WaterRestored|PowerRestored|GridRestored|count Id e.g. "
     "Bins_100> -- fires that milestone now, even if already reached (pays again)."},
    {"Fences.Clear", WW, "Removes the house picket fences (until the next level start or Fences.Rebuild)."},
    {"Fences.Rebuild", WW, "Rebuilds the picket fences round the houses."},
    {"Fences.Status", WW, "How many houses/panels the fence builder placed."},
    {"Props.Clear", WW, "Removes the spawned roadworks cones and garden fences."},
    {"Props.Respawn", WW, "Clears and re-places the roadworks cones and garden fences."},
    {"Traffic.Clear", WW, "Removes every traffic car."},
    {"Traffic.DrawRoads", WW,
     "Traffic.DrawRoads [seconds]: draws the traffic road network (cyan roads, orange = dead-end branch traffic "
     "avoids, red = cut out by a Traffic Exclusion Zone; green junctions, red dead ends, yellow forks)."},
    {"Traffic.Spawn", WW, "Traffic.Spawn [count]: spawns more random traffic cars on the roads (default 10)."},
    {"Traffic.Stats", WW, "Logs the traffic road network: pieces, nodes, junctions and dead ends."},
    {"Wildlife.Fox", WW, "Sends a fox to knock over a bin near the truck now (any time of day)."},
    {"Wildlife.Status", WW, "Shows gulls/foxes and whether it's fox time."},
    {"Wildlife.TestFlock", WW,
     "Adds the truck's current spot as a gull site for this session (gulls appear there in daytime only)."},
    {"Pedestrians.Emote", WW,
     "Pedestrians.Emote [Happy|Meh|Upset]: every townsperson within 150 m shows a mood bubble now (their real local "
     "mood if none is given)."},
    {"Audio.Volumes", W, "Prints the saved sound volumes and re-applies them to the current world."},
    {"Radio.Audit", W, "Loads every track of every station and logs its length, gain, trims and regions."},
    {"Radio.Next", W, "Tunes the vehicle radio to the next station."},
    {"Radio.Power", W, "Switches the vehicle radio on or off."},
    {"Radio.Prev", W, "Tunes the vehicle radio to the previous station."},
    {"Radio.Region", WW,
     "Radio.Region <Corporate|Country|Industrial|Rock|Urban|off> -- pretend the vehicle is in a region of that theme."},
    {"Radio.Skip", W, "Skips to the next track on the current station."},
    {"Radio.Status", W, "Logs what the vehicle radio is doing and every station's playlist size."},
    {"Demo.ShowEnd", W, "Shows the end-of-demo screen (vertical slice)."},
    {"Intro.FixVehicleName", WW,
     "Names the starter van 'Old Transit Van' and reverts any other vehicle wearing that name (repairs a save renamed "
     "the wrong truck). Pays nothing."},
    {"Intro.Replay", WW,
     "Clears the 'seen intro' flag and plays Zediv Iva's intro right now (testing). Pays the starting money again."},
    {"Intro.Reset", WW,
     "Clears the saved 'seen intro' flag, so Zediv Iva's intro plays again the next time a level starts (or use "
     "Intro.Replay)."},
    {"Radio.Place", WW,
     "Radio.Place <PlaceId> (e.g. WaterTower, Launderette, PowerStation): Zediv Iva says that place's line now."},
    {"Radio.Places", WW,
     "Radio.Places [Count]: logs the landmarks Zediv Iva knows about in the loaded levels, nearest first."},
    {"Radio.RegionLine", WW,
     "Radio.RegionLine [RegionId]: Zediv Iva says a line about that region (default: the current one)."},
    {"Radio.Say", WW, "Radio.Say <Trigger> (e.g. CargoFull, GoldenBin, Crash): Zediv Iva says a line for it now."},
    {"Minimap.TestPing", WW,
     "Shows the three minimap pulse pings near the truck (golden nearby / new job / overflow)."},
    {"Wayfinding.Audit", WW,
     "Level layout audit: every drop-off/destination must state what it accepts, and every placed bin type must have "
     "somewhere to go."},
    {"Wayfinding.Dump", WW, "Lists what the player is currently being pointed to."},
    {"Wayfinding.Level", WW,
     "Wayfinding.Level <0-3>: 0 signage only, 1 signage + markers, 2 directional arrow, 3 full navigation."},
    {"Route.Status", W, "Shows the collection route's state."},
    {"Route.Toggle", W, "Switches the collection route on or off."},
    {"KP.Server", WW, "Dedicated server: KP.Server [status|shutdown]."},
    {"Contracts.Open", WW, "Opens (or closes) the Contracts screen, like its key."},
    {"Climate.Status", WW, "Season, how far through it, and the temperature now plus a day's highs and lows."},
    {"Leaves.Clear", WW, "Removes every leaf and leaf pile (trees lay theirs down again if it's still autumn)."},
    {"Leaves.Drop", WW,
     "Leaves.Drop [per tree, default 10]: every tree near the camera drops leaves now (any season)."},
    {"Leaves.Status", WW, "Autumn leaf fall: season, how much has fallen, trees, loose leaves and piles."},
    {"Graphics.Detail.Refresh", W, "Re-applies the graphics detail options to every mesh in the world."},
    {"Graphics.Detail.Report", W,
     "Logs what the graphics detail options have changed in this world (tree swaps, small prop shadows off, dressing "
     "hidden)."},
    {"Season.Set", WW,
     "Season.Set Spring|Summer|Autumn|Winter: forces that season for testing. Season.Set with no argument (or Auto) "
     "goes back to the calendar."},
    {"Season.Winter", WW, "Season.Winter [1|0]: force winter on (default) or back to the calendar."},
    {"Sky.Flyover", WW, "Sends an aircraft over now. Optional type: Prop, Airliner, Helicopter."},
    {"Sky.Status", WW, "Shows the aircraft in the sky and when the next one is due."},
    {"Spaceport.Launch", W, "Lifts off the Doduduzado rocket now (Mega Industrial Region loaded)."},
    {"Spaceport.Status", W, "Prints the Doduduzado launch schedule and state."},
    {"Weather.Set", WW, "Weather.Set Clear|Rain|Fog|Wind: changes the weather now (it still blends in)."},
    {"Weather.Snow", WW, "Weather.Snow: forces winter and starts snowing now."},
    {"Weather.Status", WW, "Shows the current weather and its blend."},
    {"Winter.AddSnow", WW, "Winter.AddSnow [amount 0-1, default 0.6]: lays snow on every road now."},
    {"Winter.OfferContracts", WW, "Offers a gritting and (if there's snow) a ploughing contract now."},
    {"Winter.Status", WW, "Season, road snow and gritting totals."},
};

// Looks a name up in the registry's own table instead of the console, because the handler kind and
// IsBound are read from the row. The result points into the container that GetCommandRows returns,
// so it is valid only as long as that container is.
const FKelpmoorConsoleCommandRow* FindRow(const FString& Name)
{
    // A plain walk from the first row, which returns the first match. The table is small enough
    // that no index is needed.
    for (const FKelpmoorConsoleCommandRow& Row : FKelpmoorConsoleRegistry::GetCommandRows())
        if (Name.Equals(Row.Name, ESearchCase::CaseSensitive))
            return &Row;
    // An unknown name, or one that differs in case, gives null. Callers assert on the result
    // before they read the row.
    return nullptr;
}

// Restores the console's cheat setting on leaving.
struct FCheatsScope
{
    // Read when the scope object is created, so the object has to be declared before the first
    // SetCheatsAllowed call. Created later, it would save the changed setting and restore that
    // one.
    bool bWas = IConsoleManager::Get().AreCheatsAllowed();
    // The destructor also runs when a failed ASSERT returns from the test halfway. The console
    // manager is shared by the whole process, so without this the setting would carry over into
    // the tests that run afterwards.
    ~FCheatsScope() { IConsoleManager::Get().SetCheatsAllowed(bWas); }
};
} // namespace

// Checks each expected command from three sides: the console's listing, the console's lookup by
// name, and the registry's table. The listing supplies the help text, the table supplies the kind
// and whether the command is bound.
TEST(ConsoleRegistry, ListingHoldsEveryCommandWithItsHelpAndKind)
{
    // A set drops repeated names, so its size shows whether a row was pasted twice: 121 entries of
    // which two share a name would give 120.
    std::set<std::string> Distinct;
    for (const FExpectedCommand& Expected : GExpectedCommands)
        Distinct.insert(Expected.Name);
    // This number follows the expected list above and has to be changed with it when a command is
    // added or removed. It is an ASSERT because comparing against a list that is itself wrong
    // would tell nothing.
    ASSERT_EQ(Distinct.size(), 121u);

    // Registered at start-up: nothing in the test registers them.
    TMap<FString, FString> Listed;
    // The listing is asked for without a filter and copied into a map once, so that each expected
    // name can be looked up directly instead of walking the listing again for every command.
    for (const auto& Pair : IConsoleManager::Get().ListCommands())
        Listed.Add(Pair.Key, Pair.Value);

    // Goes from the expected list to the console, so a command that is missing or reworded is
    // found here. An extra command is not noticed by this loop, which is why the size of the table
    // is compared after it.
    for (const FExpectedCommand& Expected : GExpectedCommands)
    {
        // Adds the command's name to the message of any check that fails in this pass. The checks
        // below are the same for each command and would not say which one they were about.
        SCOPED_TRACE(Expected.Name);
        const FString* Help = Listed.Find(FString(Expected.Name));
        // Ends the whole test at the first missing command, because the help text is read through
        // this pointer further down.
        ASSERT_NE(Help, nullptr) << "not in the console's listing";
        // Being listed and being found by name are two separate questions to the console. A
        // command has to pass both, or a player could read about it without being able to run it.
        EXPECT_NE(IConsoleManager::Get().FindConsoleCommand(*FString(Expected.Name)), nullptr);
        // The row is needed before the help text can be judged, because IsBound decides which text
        // is right. Route.Status reads "Shows the collection route's state." when bound and "(not
        // available yet) Shows the collection route's state." when not.
        const FKelpmoorConsoleCommandRow* Row = FindRow(FString(Expected.Name));
        ASSERT_NE(Row, nullptr);
        // A command whose system is not built yet says so in the listing.
        EXPECT_EQ(Help->Std(), (Row->IsBound() ? std::string() : std::string("(not available yet) ")) + Expected.Help);
        // The kind decides what the handler is given, so a wrong one would pass the help check and
        // still hand the command the wrong arguments.
        EXPECT_EQ(Row->Kind, Expected.Kind);
    }
    // One registration per name: the table holds no duplicate that the console would refuse.
    EXPECT_EQ(FKelpmoorConsoleRegistry::GetCommandRows().Num(), 122);
}

// Radio.Region and Radio.RegionLine differ by one word, and the second belongs to the spoken
// lines. The full help text is compared to show that the shorter name is the one that overrides
// the region for the vehicle radio.
TEST(ConsoleRegistry, RadioRegionIsTheVehicleRadioOverride)
{
    IConsoleCommand* Command = IConsoleManager::Get().FindConsoleCommand(TEXT("Radio.Region"));
    ASSERT_NE(Command, nullptr);
    const std::string Help = "Radio.Region <Corporate|Country|Industrial|Rock|Urban|off> -- pretend the "
                             "vehicle is in a region of that theme.";
    // Works for either state of the row: the prefix is expected only while the command is unbound,
    // so this test needs no change when its owner is bound.
    const FKelpmoorConsoleCommandRow* Row = FindRow(TEXT("Radio.Region"));
    ASSERT_NE(Row, nullptr);
    // Both sides are made into std::string so that the characters are compared, not the addresses
    // of two texts.
    EXPECT_EQ(std::string(Command->GetHelp()), (Row->IsBound() ? std::string() : std::string("(not available yet) ")) + Help);
}

// Takes each variable through two rounds. With cheats off, an ordinary variable can be listed and
// set while the cheat one can be neither. With cheats on, all three accept a value. Each variable
// is put back to 0 before the next one is tried.
TEST(ConsoleRegistry, VariablesStartAtZeroAndOnlyTheCheatOneIsGuarded)
{
    // Must stay above the loop, which switches the cheat setting off and on for each variable.
    FCheatsScope Cheats;
    IConsoleManager& Console = IConsoleManager::Get();
    struct FCase
    {
        // Taken from the registry's constants and not typed again, so a renamed variable is still
        // followed here.
        const TCHAR* Name;
        // Drives three expectations at once: whether the variable carries ECVF_Cheat, whether it
        // is missing from the listing while cheats are off, and whether a typed value is refused
        // then.
        bool bCheat;
    };
    const FCase Cases[] = {
        {FKelpmoorConsoleRegistry::TrafficDebugStuck, false},
        {FKelpmoorConsoleRegistry::DamageShow, false},
        {FKelpmoorConsoleRegistry::VehicleShowCollisionDebug, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        IConsoleVariable* Variable = Console.FindConsoleVariable(Case.Name);
        ASSERT_NE(Variable, nullptr);
        // Reads the starting value before anything is typed. It holds on a repeated run in the
        // same process only because the loop sets the variable back to 0 at its end.
        EXPECT_EQ(Variable->GetInt(), 0);
        EXPECT_EQ(Variable->TestFlags(ECVF_Cheat), Case.bCheat);

        // As in a release build: the cheat variable is hidden and the console cannot set it.
        Console.SetCheatsAllowed(false);
        // Collects the answer over all entries the console returns for this filter. Only an exact
        // name counts, so another entry that comes back for the same text cannot make a hidden
        // variable look listed.
        bool bListed = false;
        for (const auto& Pair : Console.ListCommands(Case.Name))
            bListed |= Pair.Key.Equals(Case.Name);
        EXPECT_EQ(bListed, !Case.bCheat);
        // Typed as a player would, with no world. The return value is not looked at, because what
        // matters is the value read back on the next line.
        Console.ProcessUserConsoleInput(*(FString(Case.Name) + TEXT(" 1")), nullptr);
        // The cheat variable must still hold its starting 0, while the other two must now hold the
        // 1 just typed.
        EXPECT_EQ(FKelpmoorConsoleRegistry::GetInt(Case.Name), Case.bCheat ? 0 : 1);

        // Where cheats are allowed every one of them can be set.
        Console.SetCheatsAllowed(true);
        // Uses 2 because it differs from both values possible at this point, 0 for the cheat
        // variable and 1 for the others. Reading 2 back therefore proves that this command did the
        // writing.
        Console.ProcessUserConsoleInput(*(FString(Case.Name) + TEXT(" 2")), nullptr);
        EXPECT_EQ(FKelpmoorConsoleRegistry::GetInt(Case.Name), 2);
        // Set directly on the variable instead of through the console. These are shared by the
        // whole process, and a value left behind would keep a debug display or log switched on for
        // later tests.
        Variable->Set(0);
    }
    // The three lookups from here on are read without a null check, because the loop has already
    // asserted that each variable exists and would have ended the test otherwise.
    EXPECT_STREQ(Console.FindConsoleVariable(FKelpmoorConsoleRegistry::TrafficDebugStuck)->GetHelp(),
                 "1 = log every traffic car that has been stopped for more than 2 s, and what it is waiting for.");
    EXPECT_STREQ(Console.FindConsoleVariable(FKelpmoorConsoleRegistry::DamageShow)->GetHelp(),
                 "1 = show the player's vehicle damage (Minor/Moderate/Major and repair cost) on screen. 0 = hide.");
    // Cheats are still allowed at this point, left on by the last pass of the loop. The earlier
    // setting comes back when the scope object is destroyed at the end of the test.
    EXPECT_STREQ(Console.FindConsoleVariable(FKelpmoorConsoleRegistry::VehicleShowCollisionDebug)->GetHelp(),
                 "Draws every vehicle's welded chassis/wheel collision boxes as wireframes (yellow = chassis, "
                 "green/red wheel = grounded/not) so they can be compared against the visible mesh. 0 = off "
                 "(default), 1 = on.");
}

// Typed with extra words and without a world (as from -ExecCmds before a level): a command whose owner
// is not built says so in one line; a bound one runs its owner's handler instead.
TEST(ConsoleRegistry, CommandsWithoutTheirOwnerSayNotAvailableYet)
{
    // Walks the registry's table and not the expected list, so a newly added row is covered
    // without any change here.
    for (const FKelpmoorConsoleCommandRow& Row : FKelpmoorConsoleRegistry::GetCommandRows())
    {
        SCOPED_TRACE(Row.Name);
        // Made anew for each row, so that the count of lines below belongs to one command and not
        // to all those run before it.
        FLogCapture Log;
        // The console must accept the line for bound and unbound rows alike, since the name is
        // registered either way. A bound handler really runs here with a null world and, if it
        // takes words, with "3" and "extra", so any handler that gets bound has to cope with both.
        EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(*(FString(Row.Name) + TEXT(" 3 extra")), nullptr));
        const FString Line = FString(Row.Name) + TEXT(": not available yet");
        // For a bound row only the absence of the placeholder line is checked. What its owner logs
        // is its own affair, so the count of lines is skipped.
        if (Row.IsBound())
        {
            EXPECT_FALSE(Log.Contains(Line));
            continue;
        }
        EXPECT_TRUE(Log.Contains(Line));
        // Exactly one line: the placeholder answers once and does not add a complaint about the
        // extra words or the absent world.
        EXPECT_EQ(Log.GetLines().Num(), 1);
    }
}

// Commands whose owners are built reach them instead of the placeholder.
TEST(ConsoleRegistry, CommandsOfBuiltOwnersAreBound)
{
    // The listing and placeholder tests accept a row in either state, so they would still pass if
    // a command lost its handler. Naming it here makes that a failure. The list is not complete: a
    // command left out may be bound or not.
    const char* const Bound[] = {
        "AIHelper.Go",
        "AIHelper.Reset",
        "Audio.Volumes",
        "Radio.Next",
        "Radio.Prev",
        "Radio.Power",
        "Route.Status",
        "Route.Toggle",
        "Wayfinding.Audit",
        "Wayfinding.Dump",
        "Wayfinding.Level",
        "Contracts.Open",
        "Climate.Status",
        "Leaves.Clear",
        "Leaves.Drop",
        "Leaves.Status",
        "Graphics.Detail.Refresh",
        "Graphics.Detail.Report",
        "Season.Set",
        "Season.Winter",
        "Sky.Flyover",
        "Sky.Status",
        "Spaceport.Launch",
        "Spaceport.Status",
        "Traffic.Clear",
        "Traffic.DrawRoads",
        "Traffic.Spawn",
        "Traffic.Stats",
        "Wildlife.Fox",
        "Wildlife.Status",
        "Wildlife.TestFlock",
        "Pedestrians.Emote",
        "Weather.Set",
        "Weather.Snow",
        "Weather.Status",
        "Winter.AddSnow",
        "Winter.OfferContracts",
        "Winter.Status",
    };
    for (const char* Name : Bound)
    {
        const FKelpmoorConsoleCommandRow* Row = FindRow(FString(Name));
        // A name the table does not know ends the test, since the row is read next. A row that is
        // merely unbound is reported and the loop goes on, so one run shows all of them. The name
        // is added to both messages by hand, as there is no trace here.
        ASSERT_NE(Row, nullptr) << Name;
        EXPECT_TRUE(Row->IsBound()) << Name;
    }
}

// A world-only command gets the world of the console that ran it and ignores the words typed after it.
TEST(ConsoleRegistry, WorldOnlyCommandReachesItsOwnerInTheConsolesWorld)
{
    // Declared before everything else in the test and so destroyed last, after the log capture
    // that is made further down.
    FPlayTest Play;
    // The callback is the place to adjust the world while the level is opened, as a game mode
    // override would be. Nothing needs adjusting here, so it is empty.
    UWorld* World = Play.OpenBuiltLevel([](UWorld&) {});
    ASSERT_NE(World, nullptr);
    UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(World);
    ASSERT_NE(Radio, nullptr);
    // The starting state is remembered and not assumed, so the checks hold whether the radio
    // begins on or off. If it starts on, the first command turns it off and the second turns it on
    // again.
    const bool bWasOn = Radio->bPoweredOn;

    // Starts after the level has been opened, so that only what the command logs is searched.
    FLogCapture Log;
    // Had "please now" been taken as an argument, the switch might not have happened. The changed
    // state on the next line shows that the handler ran in the given world in spite of the extra
    // words.
    EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Radio.Power please now"), World));
    EXPECT_NE(Radio->bPoweredOn, bWasOn);
    EXPECT_FALSE(Log.Contains(TEXT("not available yet")));

    // Run again without extra words, the command must switch the radio the other way. Together the
    // two runs show a real toggle, and the radio ends in the state it had at the start.
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Radio.Power"), World);
    EXPECT_EQ(Radio->bPoweredOn, bWasOn);
}
