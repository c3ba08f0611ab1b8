#include "Kelpmoor/Audio/RadioChatterSettings.h"

#include "Engine/Audio/SoundBase.h"

KP_BEGIN_CLASS(URadioChatterSettings)
KP_PROPERTY(MinSecondsBetweenLines, Editable)
KP_PROPERTY(MaxQueueSeconds, Editable)
KP_PROPERTY(BaseShowSeconds, Editable)
KP_PROPERTY(ShowSecondsPerCharacter, Editable)
KP_PROPERTY(QuietStartSeconds, Editable)
KP_PROPERTY(SpeakerName, Editable)
KP_PROPERTY(SquelchInSound, Editable)
KP_PROPERTY(SquelchOutSound, Editable)
KP_PROPERTY(SquelchVolume, Editable)
KP_PROPERTY(Triggers, Editable)
KP_PROPERTY(Places, Editable)
KP_PROPERTY(PlaceRepeatSeconds, Editable)
KP_PROPERTY(PlaceMinKmh, Editable)
KP_PROPERTY(Regions, Editable)
KP_PROPERTY(RegionMusingSeconds, Editable)
KP_PROPERTY(RegionMusingChance, Editable)
KP_END_CLASS()

namespace {
using M = EZedivIvaMood;
using T = ERadioTrigger;

FRadioChatterLines Row(T Trigger, float Chance, float Cooldown, int32 Priority, M Mood, M AfterMood,
                       TArray<FString> Lines)
{
    FRadioChatterLines R;
    R.Trigger = Trigger;
    R.Lines = MoveTemp(Lines);
    R.Chance = Chance;
    R.CooldownSeconds = Cooldown;
    R.Priority = Priority;
    R.Mood = Mood;
    R.AfterMood = AfterMood;
    return R;
}

FRadioPlaceLines Place(const TCHAR* Id, float Radius, TArray<FName> Meshes, TArray<FName> Classes, TArray<FString> Lines)
{
    FRadioPlaceLines P;
    P.PlaceId = FName(Id);
    P.Meshes = MoveTemp(Meshes);
    P.ActorClasses = MoveTemp(Classes);
    P.RadiusMeters = Radius;
    P.Lines = MoveTemp(Lines);
    return P;
}

FRadioRegionLines Region(const TCHAR* Id, TArray<FString> Lines)
{
    FRadioRegionLines R;
    R.RegionId = FName(Id);
    R.Lines = MoveTemp(Lines);
    return R;
}

FName N(const TCHAR* Name) { return FName(Name); }
} // namespace

URadioChatterSettings::URadioChatterSettings()
{
    SquelchInSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Radio_SquelchIn.Radio_SquelchIn")));
    SquelchOutSound =
        TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Radio_SquelchOut.Radio_SquelchOut")));

    // One row per trigger, in the trigger's order.
    Triggers = {
        Row(T::Crash, 0.5f, 120.f, 2, M::Disgusted, M::Disgusted,
            {TEXT("Oi! That's a company vehicle, not a dodgem."), TEXT("I heard that from the yard, kid."),
             TEXT("Gently. The van's older than you are."), TEXT("Steering wheel's the round thing in front of you."),
             TEXT("Another dent. I'll add it to the collection.")}),
        Row(T::BigCrash, 0.9f, 90.f, 4, M::Disgusted, M::Disgusted,
            {TEXT("What was THAT? Are you in one piece?"), TEXT("That one's coming out of your wages, kid."),
             TEXT("Insurance won't cover that. Nothing would."), TEXT("You trying to fold it in half?")}),
        Row(T::EngineDead, 1.f, 120.f, 5, M::Concerned, M::Deadpan,
            {TEXT("Engine's gone, kid. Call the workshop."), TEXT("She's dead. Have a moment of silence, then get a tow.")}),
        Row(T::CargoNearlyFull, 0.4f, 240.f, 1, M::Concerned, M::Concerned,
            {TEXT("Nearly full back there. Start thinking about the tip."),
             TEXT("Room for a few more, then off to the waste centre.")}),
        Row(T::CargoFull, 0.9f, 180.f, 3, M::Concerned, M::Deadpan,
            {TEXT("You're full, kid. Waste centre. Now."), TEXT("Not another crisp packet fits in there."),
             TEXT("Hopper's full. Bins won't empty into thin air."),
             TEXT("Full up. Go and get paid for it.")}),
        Row(T::LowFuel, 0.9f, 240.f, 3, M::Concerned, M::Deadpan,
            {TEXT("Fuel's low. Petrol station, before you're pushing."), TEXT("Running on fumes, kid."),
             TEXT("Needle's in the red. I'm not coming out with a can.")}),
        Row(T::EmptyTank, 1.f, 180.f, 5, M::Concerned, M::Deadpan,
            {TEXT("Out of fuel. Marvellous."), TEXT("Tank's dry, kid. That's a long walk to the pump.")}),
        Row(T::GoldenBin, 1.f, 30.f, 5, M::Happy, M::Happy,
            {TEXT("Is that... a GOLDEN BIN?! Oh, I've come over all emotional."),
             TEXT("A golden bin! Tell no one. Actually, tell everyone."), TEXT("Gold! Kid, you're a natural."),
             TEXT("Another golden one. The boys at the yard won't believe it.")}),
        Row(T::Fine, 0.7f, 120.f, 2, M::Concerned, M::Deadpan,
            {TEXT("A fine. Lovely. The council thanks you."), TEXT("That's money we didn't need, clearly."),
             TEXT("Fined again. I'm framing the next one.")}),
        Row(T::BigFine, 1.f, 90.f, 4, M::Concerned, M::Deadpan,
            {TEXT("How much?! Kid, that's a week's takings."), TEXT("That fine's bigger than my pension.")}),
        Row(T::StreetPropHit, 0.5f, 150.f, 1, M::Concerned, M::Deadpan,
            {TEXT("That bollard had a family."), TEXT("Street furniture's for looking at, kid."),
             TEXT("The council counts those, you know.")}),
        Row(T::Streak, 0.8f, 180.f, 2, M::Happy, M::Happy,
            {TEXT("Now that's a round. Keep it going."), TEXT("Bin after bin. I'm almost proud."),
             TEXT("On a roll, kid. Don't stop now.")}),
        Row(T::LevelUp, 1.f, 30.f, 3, M::Happy, M::Happy,
            {TEXT("Moving up in the world, kid."), TEXT("Level up. Don't let it go to your head.")}),
        Row(T::EventStarted, 0.8f, 60.f, 3, M::Happy, M::Happy,
            {TEXT("Something's come up. Have a look, kid."), TEXT("Job on the radio. Extra money if you're quick."),
             TEXT("Hang about, there's a job going.")}),
        Row(T::EventDone, 0.9f, 60.f, 3, M::Happy, M::Happy,
            {TEXT("Sorted. Nice one, kid."), TEXT("Job done. That's what I like to hear.")}),
        Row(T::EventFailed, 0.8f, 60.f, 2, M::Concerned, M::Deadpan,
            {TEXT("Missed that one. Happens to the best of us. Mostly you."),
             TEXT("Too slow, kid. There'll be others.")}),
        Row(T::ContractDone, 0.6f, 120.f, 2, M::Happy, M::Happy,
            {TEXT("Contract done. The clients are happy, I'm happy."), TEXT("Another contract in the bag, kid.")}),
        Row(T::Rain, 0.8f, 300.f, 2, M::Concerned, M::Concerned,
            {TEXT("Rain's coming down. Brake earlier, kid."), TEXT("Wet roads. Go easy on the corners.")}),
        Row(T::Fog, 0.8f, 300.f, 2, M::Concerned, M::Deadpan,
            {TEXT("Fog's in. Lights on, speed down."), TEXT("Can't see a thing out there. Neither can you.")}),
        Row(T::Wind, 0.8f, 300.f, 2, M::Concerned, M::Deadpan,
            {TEXT("Wind's picking up. Hold on to your hat."), TEXT("Blowing a gale. Watch the litter fly.")}),
        Row(T::Tired, 0.8f, 300.f, 3, M::Concerned, M::Concerned,
            {TEXT("You sound knackered, kid. Get some rest."), TEXT("Eyes open. A tired driver's a fined driver.")}),
        Row(T::Fox, 0.6f, 240.f, 2, M::Concerned, M::Deadpan,
            {TEXT("Fox in the bins again. Cheeky beggar."), TEXT("That fox has made a right mess."),
             TEXT("Foxes: nature's own bin men. Badly trained.")}),
        Row(T::Grass, 0.35f, 240.f, 1, M::Concerned, M::Deadpan,
            {TEXT("That's a lawn, kid, not a lay-by."), TEXT("Off the grass!"), TEXT("Roads are the grey bits."),
             TEXT("Groundskeeper's going to love you."), TEXT("We collect rubbish, we don't plough fields."),
             TEXT("Tyre tracks on the green. Classy."), TEXT("Is this a shortcut? It's not a shortcut."),
             TEXT("Mind the daisies."), TEXT("That's the park, kid. No vans."),
             TEXT("Off-roading now, are we?"), TEXT("The van's not a lawnmower."),
             TEXT("Grass stains on a bin lorry. That's a first.")}),
        Row(T::Gardens, 0.5f, 240.f, 1, M::Concerned, M::Deadpan,
            {TEXT("You're in someone's front garden, kid."), TEXT("Out of the flower beds!"),
             TEXT("That was somebody's prize roses.")}),
        Row(T::Idle, 0.6f, 300.f, 0, M::Disgusted, M::Deadpan,
            {TEXT("Wakey wakey! We have bins to collect."), TEXT("Parked up? The rubbish isn't going to wait."),
             TEXT("Having a little nap, are we?")}),
        Row(T::NightHorn, 0.5f, 120.f, 1, M::Disgusted, M::Deadpan,
            {TEXT("Well, at least deaf Granny won't hear you."), TEXT("It's the middle of the night, kid."),
             TEXT("People are sleeping. Were sleeping.")}),
        Row(T::BigAir, 0.8f, 30.f, 2, M::Happy, M::Deadpan,
            {TEXT("What good hang time!"), TEXT("Was that the van in the air?"), TEXT("Vans don't fly, kid. Usually."),
             TEXT("Mind the suspension!"), TEXT("I felt that one from here."),
             TEXT("Ten out of ten for style. Nought for sense.")}),
        Row(T::Place, 0.55f, 90.f, 0, M::Happy, M::Deadpan, {}),
        Row(T::Region, 0.9f, 120.f, 1, M::Happy, M::Deadpan, {}),
    };

    Places = {
        Place(TEXT("WaterTower"), 60.f, {N(TEXT("SM_WaterTower"))}, {},
              {TEXT("Lost? Find the water tower. Then get lost again from there."),
               TEXT("The water tower. Oldest thing in town, after me."), TEXT("They painted that tower in '74. It shows."),
               TEXT("Used to climb that tower as a lad. Don't.")}),
        Place(TEXT("Launderette"), 25.f, {N(TEXT("SM_Shop_Launderette"))}, {},
              {TEXT("Lost a sock in that launderette in 1987. Still looking."),
               TEXT("Best-smelling bins in town, those.")}),
        Place(TEXT("WineShop"), 25.f, {N(TEXT("SM_Shop_WineShop"))}, {},
              {TEXT("The wine shop. Their glass bins weigh a ton on a Monday."),
               TEXT("Don't even think about it, kid. You're driving.")}),
        Place(TEXT("Supermarket"), 35.f, {N(TEXT("SM_Shop_Supermarket"))}, {},
              {TEXT("Supermarket. Cardboard for days."), TEXT("Half of that car park is trolleys, half is litter.")}),
        Place(TEXT("Joinery"), 30.f, {N(TEXT("SM_Shop_Joinery"))}, {}, {TEXT("The joinery. Sawdust everywhere, mind.")}),
        Place(TEXT("Bakery"), 25.f, {N(TEXT("SM_Shop_Bakery"))}, {},
              {TEXT("Smell that? Bakery. Keep your eyes on the road."),
               TEXT("Tipping Bakery. Their doughnuts are worth the fine.")}),
        Place(TEXT("Cafe"), 30.f,
              {N(TEXT("SM_Cafe_HighStreet_01_FX")), N(TEXT("SM_Cafe_HighStreet_01_FY")), N(TEXT("SM_Cafe_HighStreet_02_FX")),
               N(TEXT("SM_Cafe_HighStreet_02_FY"))},
              {},
              {TEXT("The cafe. Tea's stewed, but it's hot."), TEXT("No, you can't stop for a bacon roll."),
               TEXT("Coffee cups, coffee cups, coffee cups.")}),
        Place(TEXT("Showroom"), 40.f, {}, {N(TEXT("VehicleShowroom")), N(TEXT("BP_Showroom_C"))},
              {TEXT("The showroom. Look, don't touch. Not yet."), TEXT("One day you'll buy something shiny in there."),
               TEXT("Save your pennies, kid. That's where they go.")}),
        Place(TEXT("Workshop"), 35.f, {}, {N(TEXT("MechanicWorkshop"))},
              {TEXT("The workshop. Get to know them. You'll be seeing a lot of them."),
               TEXT("If it rattles, they'll fix it. For a price."), TEXT("Mechanic's. Say hello, they like that.")}),
        Place(TEXT("TruckYard"), 40.f, {}, {N(TEXT("TruckYardBase")), N(TEXT("BP_TruckYardHQ_C"))},
              {TEXT("Home sweet yard."), TEXT("Back at the yard. Kettle's on."), TEXT("The yard. Park it straight this time.")}),
        Place(TEXT("PetrolStation"), 35.f, {}, {N(TEXT("PetrolStationBase")), N(TEXT("BP_PetrolStation_C"))},
              {TEXT("Petrol station. Fill her up while you're here."), TEXT("Fuel's cheaper than a tow, kid."),
               TEXT("Pumps on your right. Diesel, not unleaded.")}),
        Place(TEXT("Scrapyard"), 40.f, {N(TEXT("SM_Facility_ScrapYard")), N(TEXT("SM_Scrapyard_Buildings"))},
              {N(TEXT("Scrapyard")), N(TEXT("ScrapyardWeighbridge"))},
              {TEXT("The scrapyard. Where good vans go to rest."), TEXT("Scrap pays by the tonne, kid."),
               TEXT("Mind the dog at the scrapyard."), TEXT("Half my first van's in there somewhere.")}),
        Place(TEXT("TextileFactory"), 40.f, {N(TEXT("SM_TextileFactory"))}, {N(TEXT("TextileFactory"))},
              {TEXT("Textile factory. Old clothes in, new ones out."), TEXT("They'll take your rags here.")}),
        Place(TEXT("Landfill"), 60.f, {N(TEXT("SM_Landfill"))}, {N(TEXT("LandfillSite"))},
              {TEXT("The landfill. Hold your nose."), TEXT("Everything ends up here if we let it."),
               TEXT("Gulls' favourite place in the world.")}),
        Place(TEXT("Weighbridge"), 25.f, {}, {N(TEXT("WeighbridgeCheckpoint")), N(TEXT("WasteWeighbridge"))},
              {TEXT("Weighbridge. Nice and slow over it."), TEXT("On the scales. Breathe in.")}),
        Place(TEXT("GreenWasteSite"), 40.f, {N(TEXT("SM_Facility_GreenWasteSite"))}, {},
              {TEXT("Green waste. Smells like a compost heap, because it is."),
               TEXT("Grass cuttings and hedge trimmings go here.")}),
        Place(TEXT("GlassDepot"), 40.f, {N(TEXT("SM_Facility_GlassDepot"))}, {},
              {TEXT("The glass depot. Loudest place in town."), TEXT("Bottles in, bottles out. Mind your ears.")}),
        Place(TEXT("RecyclingCentre"), 40.f, {N(TEXT("SM_Facility_RecyclingCentre")), N(TEXT("SM_Production_RecyclingCentre"))},
              {},
              {TEXT("Recycling centre. They sort what we bring."), TEXT("Keep it clean for the recycling lot, kid.")}),
        Place(TEXT("FoodWastePlant"), 40.f, {N(TEXT("SM_Facility_FoodWastePlant"))}, {},
              {TEXT("Food waste plant. Don't breathe through your nose."),
               TEXT("They turn peelings into power there. Clever.")}),
        Place(TEXT("CardboardDepot"), 40.f, {N(TEXT("SM_Facility_CardboardDepot"))}, {},
              {TEXT("Cardboard depot. Flatten your boxes, kid."), TEXT("More cardboard than a moving day.")}),
        Place(TEXT("TransferStation"), 40.f, {N(TEXT("SM_Facility_TransferStation"))}, {},
              {TEXT("Transfer station. Big loads, quick turnaround."), TEXT("They'll take the lot here.")}),
        Place(TEXT("Farm"), 40.f,
              {N(TEXT("SM_House_Farmhouse_01")), N(TEXT("SM_House_Farmhouse_02")), N(TEXT("SM_House_Farmhouse_03")),
               N(TEXT("SM_Barn_Dutch_01")), N(TEXT("SM_Barn_Threshing_Timber_01"))},
              {},
              {TEXT("The farm. Mind the tractors."), TEXT("Proper country out here, kid."),
               TEXT("Smells like the landfill's cousin.")}),
        Place(TEXT("UDPowerStation"), 60.f, {N(TEXT("SM_UD_PowerStation")), N(TEXT("SM_Utility_PowerStation"))}, {},
              {TEXT("The old power station. Get it running and the lights come back."),
               TEXT("That plant lit half the district once.")}),
        Place(TEXT("UDPumpingStation"), 45.f, {N(TEXT("SM_UD_PumpingStation")), N(TEXT("SM_Utility_PumpingStation"))}, {},
              {TEXT("Pumping station. That's why the streets flood."), TEXT("Fix the pumps, dry the streets.")}),
        Place(TEXT("UDSubstation"), 30.f, {N(TEXT("SM_UD_Substation"))}, {}, {TEXT("Substation. Don't touch the humming bits.")}),
        Place(TEXT("UDRefuge"), 35.f, {N(TEXT("SM_UD_Refuge"))}, {},
              {TEXT("The refuge. Good people in there, kid."), TEXT("Keep the street by the refuge clean. They notice.")}),
        Place(TEXT("UDTowerBlocks"), 55.f, {N(TEXT("SM_UD_TowerBlock_01")), N(TEXT("SM_UD_TowerBlock_02"))}, {},
              {TEXT("The towers. A thousand bins and one lift, broken."),
               TEXT("Grew up in one of those. Mind the chutes.")}),
        Place(TEXT("PlasticDepot"), 40.f, {N(TEXT("SM_Facility_PlasticDepot"))}, {},
              {TEXT("Plastic depot. Light loads, big bags."), TEXT("All the bottles in the world end up here.")}),
        Place(TEXT("RubbleYard"), 40.f, {N(TEXT("SM_Facility_RubbleYard"))}, {}, {TEXT("Rubble yard. Bricks, dust and more bricks.")}),
        Place(TEXT("HazardousStore"), 40.f, {N(TEXT("SM_Facility_HazardousStore"))}, {},
              {TEXT("Hazardous store. Gloves on, brain on."), TEXT("Don't drop anything here, kid. Anything.")}),
        Place(TEXT("FlyTip"), 20.f, {N(TEXT("SM_Urban_FlyTip_01")), N(TEXT("SM_Urban_FlyTip_02"))}, {},
              {TEXT("A fly-tip. Somebody's old settee, again."), TEXT("Look at that mess. People, honestly.")}),
        Place(TEXT("PowerStation"), 80.f,
              {N(TEXT("SM_PS_CoolingTower_A")), N(TEXT("SM_PS_CoolingTower_B")), N(TEXT("SM_PS_Station")),
               N(TEXT("SM_PS_Chimney"))},
              {},
              {TEXT("The power station. You can see those towers from space."),
               TEXT("Cooling towers. That's steam, not smoke. Mostly."), TEXT("Powers the whole sector, that does."),
               TEXT("Don't park under the chimney.")}),
        Place(TEXT("Sawmill"), 40.f, {N(TEXT("SM_Industrial_Sawmill"))}, {},
              {TEXT("The sawmill. Wood waste goes in here."), TEXT("Smells like Christmas, sounds like a dentist.")}),
        Place(TEXT("ChemicalPlant"), 50.f, {N(TEXT("SM_Industrial_ChemicalPlant"))}, {},
              {TEXT("Chemical plant. Windows up, kid."), TEXT("Whatever they make there, I don't want it.")}),
        Place(TEXT("ElectronicsRecovery"), 40.f, {N(TEXT("SM_Industrial_ElectronicsRecovery"))}, {},
              {TEXT("Electronics recovery. Old tellies go to heaven here."), TEXT("There's gold in those circuit boards.")}),
        Place(TEXT("RadioactiveStore"), 35.f, {N(TEXT("SM_Industrial_RadioactiveStore"))}, {},
              {TEXT("The radioactive store. Don't stop. Don't wave."), TEXT("Glowing is not a good look, kid.")}),
        Place(TEXT("ToxicContainment"), 45.f, {N(TEXT("SM_Industrial_ToxicContainment"))}, {},
              {TEXT("Toxic containment. They contain it. Hopefully."), TEXT("Nobody eats lunch near there.")}),
        Place(TEXT("Railhead"), 50.f, {N(TEXT("SM_Rail_Station"))}, {N(TEXT("RailFreightTerminal"))},
              {TEXT("The railhead. Trains take the big loads."), TEXT("Freight's leaving. Don't be on the tracks."),
               TEXT("One train carries more than fifty vans, kid.")}),
        Place(TEXT("SteelMill"), 40.f, {N(TEXT("SM_Industrial_SteelMill"))}, {},
              {TEXT("The steel mill. Your scrap becomes girders here."), TEXT("Hot enough in there to melt a van.")}),
        Place(TEXT("TankFarm"), 40.f, {N(TEXT("SM_Industrial_TankFarm"))}, {},
              {TEXT("Tank farm. No smoking. Seriously."), TEXT("Lot of fuel in those tanks. Drive nicely.")}),
        Place(TEXT("FlourMill"), 40.f, {N(TEXT("SM_Port_FlourMill"))}, {},
              {TEXT("The flour mill. Everything's white round here."), TEXT("Best bread in the county starts there.")}),
        Place(TEXT("ExportGate"), 35.f, {N(TEXT("SM_Port_ExportGate"))}, {},
              {TEXT("Export gate. Our rubbish, off to see the world."), TEXT("Paperwork in order, kid?")}),
        Place(TEXT("Lighthouse"), 45.f, {N(TEXT("SM_Port_Lighthouse")), N(TEXT("SM_Utility_Breakwater"))}, {},
              {TEXT("The lighthouse. Keeps the boats off the rocks."), TEXT("If you can see the lighthouse, you're too far.")}),
        Place(TEXT("PortCranes"), 60.f, {N(TEXT("SM_Port_Crane_01")), N(TEXT("SM_Port_Crane_02")), N(TEXT("SM_Utility_HarbourCranes"))},
              {},
              {TEXT("The cranes. Don't park under a container."), TEXT("Those cranes could lift the van with one finger.")}),
        Place(TEXT("ContainmentBunker"), 35.f, {N(TEXT("SM_Research_ContainmentBunker")), N(TEXT("SM_Utility_ContainmentLab"))}, {},
              {TEXT("Containment bunker. Whatever's in there, leave it."), TEXT("Thick walls. I don't want to know why.")}),
        Place(TEXT("DeconTent"), 25.f, {N(TEXT("SM_Research_DeconTent"))}, {}, {TEXT("Decon tent. Hose yourself down, kid.")}),
        Place(TEXT("LabBlocks"), 35.f,
              {N(TEXT("SM_Research_LabBlock_01")), N(TEXT("SM_Research_LabBlock_02")), N(TEXT("SM_Research_LabBlock_V2_01")),
               N(TEXT("SM_Research_LabBlock_V2_02")), N(TEXT("SM_Research_LabBlock_V2_03")), N(TEXT("SM_Research_LabBlock_V2_04"))},
              {},
              {TEXT("The labs. Clever people, terrible bins."), TEXT("Lab coats in the general waste again.")}),
        Place(TEXT("Reactor"), 70.f, {N(TEXT("SM_Research_Reactor"))}, {},
              {TEXT("The reactor. Don't make it angry."), TEXT("Research reactor. Keep moving, kid.")}),
        Place(TEXT("RingBerm"), 50.f, {N(TEXT("SM_Research_RingBerm"))}, {}, {TEXT("The ring berm. Big hill, bigger secrets.")}),
        Place(TEXT("KestrelTransfer"), 45.f, {N(TEXT("SM_Research_KestrelTransfer"))}, {},
              {TEXT("Kestrel Transfer. The odd stuff goes out through there."), TEXT("Sign in, sign out, ask nothing.")}),
        Place(TEXT("LaunchPad"), 70.f, {N(TEXT("SM_Mega_LaunchPad")), N(TEXT("SM_Spaceport_Pad"))}, {},
              {TEXT("The launch pad. Rockets, kid. In Kelpmoor."), TEXT("Stand well back when that thing goes.")}),
        Place(TEXT("EfwPlant"), 55.f, {N(TEXT("SM_Mega_EfwPlant")), N(TEXT("SM_Production_EnergyRecovery"))}, {},
              {TEXT("Energy from waste. Our rubbish keeps the lights on."), TEXT("Burns what nobody else will take.")}),
        Place(TEXT("MegaFoundry"), 40.f, {N(TEXT("SM_Mega_Foundry")), N(TEXT("SM_Production_MegaFoundry"))}, {},
              {TEXT("The mega foundry. Biggest furnace I've ever seen."), TEXT("They pour steel in there like tea.")}),
        Place(TEXT("AutomatedLine"), 45.f, {N(TEXT("SM_Mega_AutomatedLine")), N(TEXT("SM_Production_AutomatedLine"))}, {},
              {TEXT("The automated line. Robots. They don't take tea breaks."),
               TEXT("No people in there at all. Spooky.")}),
        Place(TEXT("DoduduzadoTransfer"), 45.f, {N(TEXT("SM_Mega_DoduduzadoTransfer"))}, {},
              {TEXT("Doduduzado Transfer. Say that three times fast."), TEXT("The rocket lot ship their waste from there.")}),
        Place(TEXT("ChemicalComplex"), 40.f, {N(TEXT("SM_Mega_ChemicalComplex"))}, {},
              {TEXT("The chemical complex. Pipes everywhere."), TEXT("Don't lick anything, kid.")}),
        Place(TEXT("CementWorks"), 40.f, {N(TEXT("SM_Mega_CementWorks"))}, {},
              {TEXT("Cement works. Everything's grey, even the sky."), TEXT("Rubble goes in, paving slabs come out.")}),
        Place(TEXT("TruckStop"), 35.f, {N(TEXT("SM_Mega_TruckStop"))}, {},
              {TEXT("Truck stop. Best fry-up in the region."), TEXT("Have a break, kid. You've earned one. Almost.")}),
        Place(TEXT("WasteFacility"), 35.f, {}, {N(TEXT("WasteFacility"))},
              {TEXT("Waste centre. Over the weighbridge and back her up."), TEXT("That's where the money is, kid.")}),
    };

    Regions = {
        Region(TEXT("StarterTown"),
               {TEXT("Golden bins about, kid. Ten of 'em in every region. Keep your eyes peeled."),
                TEXT("Starter Town. Where it all began. For both of us."),
                TEXT("Quiet little town, this. Keep it tidy."), TEXT("Every bin in Starter Town knows my name."),
                TEXT("Lower Tipping. Nice, if you like bins.")}),
        Region(TEXT("UrbanDecayDistrict"),
               {TEXT("The Urban Decay District. Lock the doors."), TEXT("Flooded streets, dead lights. Lots of work."),
                TEXT("Bring this district back and they'll name a street after you."),
                TEXT("Watch the potholes, kid. Some of them have potholes."),
                TEXT("Tower blocks and fly-tips. Home sweet home."), TEXT("It was lovely here once. Honest.")}),
        Region(TEXT("IndustrialSector"),
               {TEXT("The Industrial Sector. Big sites, big loads."), TEXT("Smell that? Money. And diesel."),
                TEXT("Factories pay well for clean scrap, kid."), TEXT("Hard hats on round here."),
                TEXT("Everything here is loud, hot or both.")}),
        Region(TEXT("PortArea"),
               {TEXT("The Port. Gulls, boats and the lift bridge."), TEXT("Mind the bridge, kid. It goes up."),
                TEXT("Salt air. Good for the lungs, bad for the van."), TEXT("Everything leaves by sea from here.")}),
        Region(TEXT("ResearchZone"),
               {TEXT("Research Zone. Don't touch anything that beeps."), TEXT("Scientists. Brilliant minds, dreadful recycling."),
                TEXT("If it glows, it's not our job.")}),
        Region(TEXT("MegaIndustrialRegion"),
               {TEXT("The Mega Industrial Region. Everything's bigger here."), TEXT("Rockets and furnaces. Long way from bins."),
                TEXT("This lot makes more waste before breakfast than Starter Town in a year."),
                TEXT("Don't get lost, kid. It's miles to the next pump."),
                TEXT("Made it this far. I'm impressed. Don't tell anyone.")}),
    };
}

const FRadioChatterLines* URadioChatterSettings::FindTrigger(ERadioTrigger Trigger) const
{
    return Triggers.FindByPredicate([Trigger](const FRadioChatterLines& Entry) { return Entry.Trigger == Trigger; });
}

const FRadioRegionLines* URadioChatterSettings::FindRegion(FName RegionId) const
{
    return Regions.FindByPredicate([RegionId](const FRadioRegionLines& Entry) { return Entry.RegionId == RegionId; });
}
