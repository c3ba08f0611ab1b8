"""The town and its five neighbouring regions, as a short description the level generator reads.

Coordinates are engine units (cm) in each map's own frame: X is north, Y is east, and every map covers the
same region tile, X -50434 .. 69234 and Y -51484 .. 50415 around its origin. Streets are straight runs
between two points (a run along X or along Y); where runs meet, the generator splits them and puts a junction.
A street that ends on a tile edge continues in the neighbour's map at the same world point.
"""

TILE_MIN = (-50434.0, -51484.0)
TILE_MAX = (69234.0, 50415.0)

# Region grid: cell (X east, Y south) of each region; the town is the home cell.
GRID = {
    "StarterTown": (1, 1),
    "UrbanDecayDistrict": (0, 1),
    "IndustrialSector": (0, 0),
    "PortArea": (1, 0),
    "ResearchZone": (2, 0),
    "MegaIndustrialRegion": (2, 1),
}

# Calendar waste types every kind of property puts out between them.
CALENDAR_TYPES = ["MixedWaste", "FoodWaste", "Recycling", "Glass", "GreenWaste", "Cardboard"]

# ---------------------------------------------------------------------------------------------------------
# Lower Tipping (L_World)
# ---------------------------------------------------------------------------------------------------------
TOWN = {
    "RegionId": "StarterTown",
    "Prefix": "LT",
    "Streets": [
        # name, from, to, dual
        ("NorthRoad", (-42860, -44983.7), (69234, -44983.7), False),      # north edge: to the Port Area
        ("ElmStreet", (-42860, -24000), (56000, -24000), False),
        ("ChurchLane", (-42860, -9000), (56000, -9000), False),
        ("CrawlerWay", (-10000, 6500), (40000, 6500), False),
        ("ParkAvenue", (-42860, 20000), (56000, 20000), False),
        ("EastfieldRoad", (-42860, 40000), (40000, 40000), False),
        ("Bypass", (-42860, -44983.7), (-42860, 50415), True),            # east edge: roadworks into the Mega Industrial Region
        ("MillRoad", (-22000, -44983.7), (-22000, 40000), False),
        ("StationRoad", (-10000, -51484), (-10000, 40000), False),        # west edge: buried under the border piles
        ("RectoryRoad", (-7000, -9000), (-7000, 6500), False),
        ("LaunchRoad", (6500, 6500), (6500, 40000), False),
        ("Eastgate", (15480, -9000), (15480, 50415), False),              # east edge: security gate into the Mega Industrial Region
        ("HillRoad", (40000, -44983.7), (40000, 40000), False),
        ("TipRoad", (56000, -44983.7), (56000, 20000), False),
    ],
    # The waste piles that keep the Urban Decay District shut, across Station Road by the west edge.
    "BorderPiles": [("LT.Border.StationRoad.1", (-10000, -49800)), ("LT.Border.StationRoad.2", (-10000, -47600))],
    # Plots stand beside a street: (street, position along it, side), side +1 on the side of larger X (for
    # a street running along Y) or larger Y (for one running along X); a building faces its street.
    "Houses": [
        # the block between Station Road and Rectory Road is too narrow for gardens: the houses stand on the
        # far sides of the two roads and on Church Lane, near the start
        ("RectoryRoad", -1600, 1), ("StationRoad", 10500, -1), ("StationRoad", 5500, -1), ("RectoryRoad", 900, 1),
        ("ChurchLane", -2500, 1), ("RectoryRoad", -6600, 1), ("RectoryRoad", -4100, 1),
        ("StationRoad", -7000, -1), ("StationRoad", -4500, -1), ("StationRoad", -2000, -1), ("StationRoad", 500, -1),
        ("StationRoad", 3000, -1),
        ("MillRoad", -19500, -1), ("MillRoad", -16500, -1), ("MillRoad", -13500, -1),
        ("MillRoad", 10000, 1), ("MillRoad", 13000, 1), ("MillRoad", 16000, 1),
        ("MillRoad", 25000, -1), ("MillRoad", 28000, -1), ("MillRoad", 31000, -1), ("MillRoad", 34000, -1),
        ("EastfieldRoad", -38400, -1), ("EastfieldRoad", -35400, -1), ("EastfieldRoad", -32400, -1),
        ("EastfieldRoad", -29400, -1),
        ("ElmStreet", -38400, 1), ("ElmStreet", -35400, 1), ("ElmStreet", -32400, 1), ("ElmStreet", -29400, 1),
    ],
    "Flats": [("ChurchLane", -27000, -1, "Ashby House"), ("ElmStreet", -27000, 1, "Beacon Court"),
              ("ChurchLane", -16000, -1, "Cinder Point"), ("ElmStreet", -16000, 1, "Dunmore Heights")],
    "Businesses": [
        # the High Street parade on Park Avenue, both sides
        # (a sixth entry names a shop's own building, one the mentor knows as a landmark)
        ("ParkAvenue", -8000, -1, "Shop", "Corkscrew Wines", "SM_Shop_WineShop"),
        ("ParkAvenue", -5500, -1, "Shop", "Tipping Bakery", "SM_Shop_Bakery"),
        ("ParkAvenue", -3000, -1, "Shop", "Fry Days Chippy"), ("ParkAvenue", -500, -1, "Office", "Lower Tipping Post Office"),
        ("ParkAvenue", 2000, -1, "Shop", "Spin Cycle Launderette", "SM_Shop_Launderette"),
        ("ParkAvenue", -8000, 1, "Shop", "Moor Pharmacy"), ("ParkAvenue", -5500, 1, "Office", "Tipping Estates"),
        ("ParkAvenue", -3000, 1, "Shop", "The Crown"), ("ParkAvenue", -500, 1, "Office", "Kelpmoor Council Annex"),
        ("ParkAvenue", 2000, 1, "Shop", "Launchpad Cafe", "SM_Cafe_HighStreet_01_FX"),
    ],
    # Lawns (their two corners): the park between Park Avenue and Eastfield Road with the town's water tower,
    # and the green behind the Eastfield Road houses, whose gardens come down to it.
    "Lawns": [("Park_Lawn", (-6500, 26000), (2500, 36000)), ("Green_Lawn", (-40000, 25000), (-28000, 35500))],
    "WaterTower": (-5000, 33500),
    "StreetBins": [(-9300, 500), (-7700, 5800), (-1000, 19300), (1500, 20700), (14800, 6000), (5800, 30000)],
    "CommercialBins": [(23400, 5200), (12000, -8300), (-14300, 23800), (3600, 19260)],
    "Litter": [
        # centre, yaw, decorative
        ((-7700, -2000), 0, True), ((-9300, -5000), 0, True), ((-1500, 18900), 90, True), ((-4000, 21100), 90, False),
        ((-21300, 5000), 0, False), ((-22700, -30000), 0, False), ((-30000, -8300), 90, True), ((10000, 5800), 90, False),
        ((14700, 30000), 0, True), ((30000, 19300), 90, False), ((-36000, 40700), 90, False), ((25000, -23300), 90, True),
        ((-42000, 0), 0, False), ((46000, 39300), 90, True),
    ],
    # loose scrap by type id of the scrap item catalogue
    "Scrap": [("WashingMachine", (-12500, 9000)), ("Fridge", (-23000, 37500)), ("Motorbike", (7500, 30000)),
              ("Boiler", (-36000, -42500)), ("Radiator", (38500, -30000)), ("TumbleDryer", (-20500, -30000)),
              ("Barrel", (30000, 21500)), ("CarDoor", (16900, 45000))],
    "GoldenBins": [(-9400, 38000), (-41500, -40000), (-21000, -43500), (5500, 39200), (14700, -8000),
                   (39200, 36000), (54900, 18000), (68500, -46000), (-43900, 48000), (24000, 48500)],
}

# Sites of the town (map positions; yaw of the site's front).
TOWN_SITES = {
    "TruckYard": {"Location": (1000, -16500), "Yaw": 90, "Extent": (6600, 6100, 1000)},
    "Showroom": {"Location": (-15000, 23500), "Yaw": 270, "Name": "Wheelie Good Motors",
                 "Display": [((-16600, 21700), "MediumRecyclingTruck"), ((-15000, 21700), "RoadSweeper"),
                             ((-13400, 21700), "ElectricVan")]},
    # beside Crawler Way, on its south side (the station is laid beside its nearest street)
    "Petrol": {"Location": (20000, 3400), "Name": "Tipping Point Fuel"},
    "Workshop": {"Location": (12000, -12500), "Yaw": 90, "Name": "Church Lane Garage"},
    # the seven facilities of the district, in catalogue order
    "Facilities": [
        ("StarterTown.TransferStation", (42600, -28000), 90), ("StarterTown.RecyclingCentre", (46600, -28000), 90),
        ("StarterTown.CardboardDepot", (50600, -28000), 90), ("StarterTown.ScrapYard", (42600, -41000), 270),
        ("StarterTown.FoodWastePlant", (46600, -41000), 270), ("StarterTown.GlassDepot", (50600, -41000), 270),
        ("StarterTown.GreenWasteSite", (54200, -34500), 0),
    ],
    "WasteCentre": {"Gate": (42000, 0), "Name": "Lower Tipping Waste Centre"},
    "TransferStation": (56000, 12000),
    "Scrapyard": (58000, -20000),
    "BuildingSite": (26000, -28500),
    "Landfill": (63000, 8000),
    "Textiles": (48000, 24500),
}

# Haulage destinations of the town besides the landfill, the textile factory and the spaceport:
# (name, destination type, map position, business that runs it).
TOWN_HAULAGE_DESTINATIONS = [
    ("Moorside Incinerator", "Incinerator", (33000, -14000), "Moorside Energy"),
    ("Lower Tipping Freight Quay", "Port", (62000, -40000), "Kelpmoor Harbour Board"),
    ("Lower Tipping Rail Terminal", "TrainDepot", (34000, 26000), "Moor Rail Freight"),
    ("Hillside Foundry", "Foundry", (46000, -14000), "Hillside Metals"),
    ("Moorside Plastics Works", "Factory", (22000, 26000), "Moorside Plastics"),
    ("Waste Centre Transfer Hall", "WasteCentre", (36500, 2500), "Lower Tipping Waste Centre"),
]

# ---------------------------------------------------------------------------------------------------------
# The region maps
# ---------------------------------------------------------------------------------------------------------
REGIONS = {
    "UrbanDecayDistrict": {
        "Prefix": "UD",
        "Streets": [
            ("EastRoad", (-10000, 20000), (-10000, 50415), False),       # east edge: from the town's Station Road
            ("CanalStreet", (-30000, -20000), (30000, -20000), False),
            ("TowerStreet", (-30000, 20000), (30000, 20000), False),
            ("WestLane", (-30000, -20000), (-30000, 20000), False),
            ("GasworksRoad", (30000, -20000), (30000, 20000), False),
            ("NorthRoad", (30000, -5787.1), (69234, -5787.1), False),   # north edge: to the Industrial Sector
        ],
        "Petrol": ((-14000, 23400), "Canal Street Fuel"),
        "Facilities": [("UrbanDecay.PlasticDepot", (-26000, -16500), 90), ("UrbanDecay.RubbleYard", (-21000, -16500), 90),
                       ("UrbanDecay.HazardousStore", (-16000, -16500), 90)],
        "Utilities": [("UD.WaterMain", (10000, -25000), "SM_Utility_PumpingStation"),
                      ("UD.PowerGrid", (20000, 25000), "SM_Utility_PowerStation")],
        "Restoration": [],
        "Piles": 30,
        "Houses": [("WestLane", -10000, -1), ("WestLane", -5000, -1), ("WestLane", 0, -1), ("WestLane", 5000, 1)],
        "Flats": [("CanalStreet", 0, -1, "Gorse Tower")],
        "Businesses": [("TowerStreet", 5000, -1, "Shop", "Last Chance Offy")],
    },
    "IndustrialSector": {
        "Prefix": "IS",
        "Streets": [
            ("SouthRoad", (-50434, -5787.1), (-20000, -5787.1), False),  # south edge: from the Urban Decay District
            ("FoundryRoad", (-20000, -25000), (-20000, 25000), False),
            ("MillStreet", (20000, -25000), (20000, 25000), False),
            ("YardRoad", (-20000, -25000), (20000, -25000), False),
            ("WharfRoad", (-20000, 25000), (20000, 25000), False),
            ("MillLane", (0, -25000), (0, 25000), False),
            ("EastRoad", (16734, 25000), (16734, 50415), False),          # east edge: to the Port Area
        ],
        "Petrol": ((-16000, 28400), "Ashcombe Services"),
        "Facilities": [("Industrial.TimberRecycler", (-16500, -20000), 0), ("Industrial.ChemicalWorks", (-16500, -14000), 0),
                       ("Industrial.MetalSmelter", (-16500, -8000), 0), ("Industrial.GlassPlant", (-16500, 4000), 0),
                       ("Industrial.PaperMill", (-16500, 10000), 0), ("Industrial.PlasticPlant", (-16500, 16000), 0),
                       ("Port.ElectronicsRecovery", (16500, -20000), 180), ("Research.ToxicContainment", (16500, -12000), 180),
                       ("Research.RadioactiveStore", (16500, -4000), 180)],
        "Utilities": [("IS.PowerStation", (0, -30500), "SM_Utility_AshcombePower")],
        "Restoration": [("IS.SteelMill", (3000, 0)), ("IS.RailSpur", (0, 30000))],
        "Piles": 6,
        "Houses": [("FoundryRoad", -15000, -1), ("FoundryRoad", 12000, -1)],
        "Flats": [],
        "Businesses": [("MillStreet", 10000, 1, "Office", "Ashcombe Works Office")],
    },
    "PortArea": {
        "Prefix": "PA",
        "Streets": [
            ("SouthRoad", (-50434, -44983.7), (-20000, -44983.7), False),  # south edge: from the town's North Road
            ("WestRoad", (16734, -51484), (16734, -44983.7), False),        # west edge: from the Industrial Sector, on into Dock Street
            ("QuayRoad", (-20000, -44983.7), (-20000, 30000), False),
            ("DockStreet", (16734, -44983.7), (16734, 30000), False),
            ("FerryRoad", (-20000, -44983.7), (16734, -44983.7), False),
            ("HarbourWay", (-20000, 30000), (16734, 30000), False),
            ("EastRoad", (16734, 30000), (16734, 50415), False),            # east edge: to the Research Zone
            ("NorthQuay", (16734, -20000), (60000, -20000), False),
            ("ContainerRow", (16734, 25000), (60000, 25000), False),
            ("CapeRoad", (60000, -20000), (60000, 25000), False),
            ("TerminalLink", (40000, -20000), (40000, 25000), False),
            ("StationApproach", (0, 30000), (0, 38000), False),
            ("RailsideLane", (0, 38000), (16734, 38000), False),
            # the two ends of Bascule Road, which the lift bridge carries over the harbour between them
            ("BasculeRoadWest", (40000, 5000), (42750, 5000), False),
            ("BasculeRoadEast", (51750, 5000), (60000, 5000), False),
        ],
        # The harbour between Terminal Link and Cape Road: its water, the lift bridge on Bascule Road and the
        # boats (map positions; a path's points relative to its boat).
        "Harbour": {
            "Basin": ((43000, -15000), (51500, 20000)),
            "Bridge": (47250, 5000),
            "Boats": [
                ("HarbourBoat_Tug", "Moored", (45000, -11000), 90, "SM_Boat_Tug", [], None),
                ("HarbourBoat_Ferry", "PingPong", (47250, -13000), 90, "SM_Boat_Ferry", [(0, 0), (0, 31000)], None),
                ("HarbourBoat_Pilot", "Loop", (45000, -13500), 0, "SM_Boat_Pilot",
                 [(0, 0), (5000, 0), (5000, 7000), (0, 7000)], None),
                ("HarbourBoat_Dredger", "PingPong", (44500, 9500), 90, "SM_Boat_Dredger", [(0, 0), (4000, 8500)], "PA.Breakwater"),
            ],
        },
        "Petrol": ((-16000, -41500), "Saltmouth Fuel"),
        "Facilities": [("Port.ExportTerminal", (36000, 10000), 0)],
        # the Saltmouth Waste Centre: gate and checkpoint on Quay Road, its four facilities behind
        "WasteCentre": {"Gate": (-17500, 0), "Name": "Saltmouth Waste Centre",
                        "Facilities": [("Port.WasteCentre.General", (-13000, -3500), 180), ("Port.WasteCentre.Recycling", (-13000, 3500), 180),
                                       ("Port.WasteCentre.Bulky", (-9000, -3500), 180), ("Port.WasteCentre.Specialist", (-9000, 3500), 180)]},
        "Rail": (0, 42000),
        "Utilities": [("PA.HarbourCranes", (35000, -25000), "SM_Utility_HarbourCranes"),
                      ("PA.Breakwater", (55000, 0), "SM_Utility_Breakwater")],
        "Restoration": [],
        "Piles": 20,
        "Houses": [("QuayRoad", -30000, -1), ("QuayRoad", -25000, -1), ("QuayRoad", -20000, -1)],
        "Flats": [("QuayRoad", 20000, 1, "Harbourview")],
        "Businesses": [("DockStreet", -10000, -1, "Shop", "Salt & Shackle"), ("DockStreet", -5000, -1, "Office", "Harbour Master")],
    },
    "ResearchZone": {
        "Prefix": "RZ",
        "Streets": [
            ("WestRoad", (16734, -51484), (16734, -25000), False),          # west edge: from the Port Area
            ("CampusRing", (-25000, -25000), (25000, -25000), False),
            ("CampusEast", (-25000, 25000), (25000, 25000), False),
            ("LabRoad", (-25000, -25000), (-25000, 25000), False),
            ("ScienceRoad", (25000, -25000), (25000, 25000), False),
            ("HaulRoad", (-50434, 10000), (-25000, 10000), False),          # south edge: the haul road into the works
            ("HotZoneRoad", (0, 25000), (0, 42000), False),                 # through the hot zone's gate
            ("RestrictedLane", (-15000, 42000), (20000, 42000), False),
        ],
        "Petrol": ((21500, -21500), "Kestrel Fen Fuel"),
        "Facilities": [("Research.KestrelFen.General", (-21500, -20000), 0), ("Research.KestrelFen.Recycling", (-21500, -14000), 0),
                       ("Research.KestrelFen.Clinical", (-21500, -8000), 0), ("Research.KestrelFen.Electronics", (-21500, -2000), 0)],
        # the hot zone behind its gate on Campus East, with the decon wash at the gate
        "HotZone": {"Gate": (0, 27500), "Facilities": [("Research.HotZone.Radioactive", (5000, 38000), 270),
                                                         ("Research.HotZone.Toxic", (-5000, 38000), 270)],
                    "Zones": [(0, 34000), (6000, 42000), (-6000, 44000), (12000, 36000)]},
        "Utilities": [("RZ.SensorGrid", (0, -30500), "SM_Utility_SensorGrid"),
                      ("RZ.ContainmentLab", (15000, 46000), "SM_Utility_ContainmentLab")],
        "Restoration": [],
        "Piles": 20,
        "Houses": [("LabRoad", 0, -1), ("LabRoad", 5000, -1)],
        "Flats": [("ScienceRoad", 10000, 1, "Staff Village")],
        "Businesses": [("ScienceRoad", 15000, -1, "Office", "Kestrel Fen Reception")],
    },
    "MegaIndustrialRegion": {
        "Prefix": "MI",
        "Streets": [
            ("WestRoad", (15480, -51484), (15480, -30000), False),          # west edge: from the town's Eastgate
            ("WestBypass", (-42860, -51484), (-42860, -30000), True),       # west edge: from the town's bypass
            ("WorksRing", (-42860, -30000), (40000, -30000), False),
            ("FoundryRoad", (40000, -30000), (40000, 30000), False),
            ("CoilRoad", (-42860, 30000), (40000, 30000), False),
            ("SouthWorks", (-42860, -30000), (-42860, 30000), False),
            ("NorthRoad", (40000, 10000), (69234, 10000), False),           # north edge: the haul road from the Research Zone
            ("ForgeRoad", (-42860, 0), (40000, 0), False),
            ("SpaceportRoad", (20000, 30000), (20000, 46000), False),       # through the spaceport gate
        ],
        "Petrol": ((-10000, -26500), "Doduduzado Truck Stop"),
        "Facilities": [("Mega.EnergyFromWaste", (36500, -20000), 0), ("Mega.Doduduzado.General", (-39000, -20000), 0),
                       ("Mega.Doduduzado.Recycling", (-39000, -12000), 0), ("Mega.Doduduzado.Metals", (-39000, -4000), 0),
                       ("Mega.Doduduzado.Construction", (-39000, 4000), 0), ("Mega.ChemicalTreatment", (-39000, 12000), 0),
                       ("Mega.ManufacturingComplex", (36500, 20000), 180)],
        "Spaceport": {"Gate": (20000, 32500), "Facility": ("Mega.Spaceport", (24500, 40000), 180)},
        "Utilities": [("MI.MegaFoundry", (0, -4000), "SM_Utility_MegaFoundry"),
                      ("MI.AutomatedLine", (20000, -4000), "SM_Utility_AutomatedLine")],
        "Restoration": [],
        "Piles": 25,
        "Houses": [("SouthWorks", 5000, -1), ("SouthWorks", 10000, -1)],
        "Flats": [("CoilRoad", 0, 1, "Workers' Town")],
        "Businesses": [("CoilRoad", -10000, 1, "Shop", "Foundry Canteen")],
    },
}

# The supply containers of the catalogue, each placed once in its project's region (position, the hint).
SUPPLY_CONTAINERS = {
    "UD.IndustrialPumps": ("UrbanDecayDistrict", (-5000, 45000)),         # out on the district's edge
    "UD.FiltrationParts": ("UrbanDecayDistrict", (-34000, -24000)),       # past the rubbish
    "UD.SteelBeams": ("UrbanDecayDistrict", (34000, 24000)),              # where the cranes left it
    "UD.ElectricalComponents": ("UrbanDecayDistrict", (26000, -10000)),
    "IS.TurbineParts": ("IndustrialSector", (-25000, -30000)),            # a yard by the main road
    "IS.CoolingFill": ("IndustrialSector", (24000, -28000)),
    "IS.Switchgear": ("IndustrialSector", (21000, 35000)),                # a back street
    "PA.CraneDrives": ("PortArea", (-30000, -40000)),                     # by the old ferry road
    "PA.Spreaders": ("PortArea", (22000, -25000)),                        # behind the warehouses
    "PA.FestoonCable": ("PortArea", (-25000, 20000)),                     # out past the town
    "PA.ArmourUnits": ("PortArea", (45000, -25000)),                      # the old quarry road
    "PA.RockFill": ("PortArea", (55000, 30000)),                          # up the river
    "PA.NavLights": ("PortArea", (64000, -5000)),
    "RZ.MastBeacons": ("ResearchZone", (-30000, -20000)),                 # the science park's car park
    "RZ.DataLoggers": ("ResearchZone", (30000, 5000)),                    # by the staff village
    "RZ.FibreCable": ("ResearchZone", (28000, -29000)),                   # the solar park lane
    "RZ.ShieldingBlocks": ("ResearchZone", (10000, 46000)),               # by the restricted labs
    "RZ.Manipulators": ("ResearchZone", (-12000, 46000)),                 # behind the cryo plant
    "RZ.HEPAFilters": ("ResearchZone", (20000, 38000)),                   # by the physics ring
    "MI.Refractory": ("MegaIndustrialRegion", (-30000, -34500)),          # the cement works
    "MI.Tuyeres": ("MegaIndustrialRegion", (45000, -20000)),              # by the rail yard
    "MI.Coke": ("MegaIndustrialRegion", (-14000, -34000)),                # by the truck stop
    "MI.HotBlastValve": ("MegaIndustrialRegion", (5000, 35000)),          # the workers' town
    "MI.RobotCells": ("MegaIndustrialRegion", (50000, 15000)),            # behind the test track
    "MI.PressDie": ("MegaIndustrialRegion", (-38000, 20000)),             # the chemical complex
    "MI.ControlCabinet": ("MegaIndustrialRegion", (30000, -34500)),       # by the energy plant
}

# The production sites' buildings, each in the map of its site's region: (site id, board position, yaw the
# board faces, building size: depth, width, height in cm). The building stands behind its status board.
PRODUCTION_FACTORIES = {
    "StarterTown": [
        ("RecyclingCentre", (46600, -22300), 270, (3400, 3600, 1300)),   # across Elm Street from the recycling centre
        ("DismantlingYard", (41700, -35500), 180, (3000, 3000, 1000)),   # on Hill Road behind the scrap metal yard
    ],
    "UrbanDecayDistrict": [
        ("ConstructionPlant", (-21000, -21700), 90, (3000, 3400, 1100)),  # across Canal Street from the rubble yard
    ],
    "IndustrialSector": [
        # the Ashcombe Trading Estate along Mill Lane, the wood yard by the timber recycler's road
        ("WoodYard", (-1700, -20000), 0, (3000, 3000, 900)),
        ("PlasticsFactory", (-1700, -12000), 0, (3000, 3600, 1200)),
        ("PaperMill", (-1700, -4000), 0, (3000, 4000, 1500)),
        ("GlassWorks", (-1700, 3500), 0, (3000, 3600, 1400)),
        ("TimberWorks", (-1700, 12000), 0, (3000, 3600, 1100)),
        ("Metalworks", (1700, -6000), 180, (3000, 3600, 1600)),          # beside the steel mill
        ("ElectronicsWorkshop", (1700, 8000), 180, (2600, 3000, 900)),
        ("AdvancedComplex", (1700, 16000), 180, (3400, 4400, 1800)),
    ],
    "MegaIndustrialRegion": [
        ("EnergyRecovery", (32000, -28300), 270, (3400, 3600, 2200)),    # on the Works Ring by the energy plant
        ("MegaFoundry", (0, 1700), 270, (3400, 4400, 2400)),            # across Forge Road from the foundry
        ("AutomatedLine", (20000, 1700), 270, (3400, 4400, 1800)),      # across Forge Road from the car plant
    ],
}

# The derelict blocks of the Urban Decay District rebuilt with the production chain's goods, along North Road:
# (rebuild project, the block's name on its bins, position by the road, yaw the block's front faces). Each block
# has its own bins, kept in while it stands derelict.
REBUILD_SITES = [
    ("UD.Rebuild.01", "Canal Street Flats", (36000, -7300), 90), ("UD.Rebuild.02", "Mill Lane Block", (41000, -7300), 90),
    ("UD.Rebuild.03", "Foundry Row", (46000, -7300), 90), ("UD.Rebuild.04", "Station Road Flats", (51000, -7300), 90),
    ("UD.Rebuild.05", "Ropewalk Court", (56000, -7300), 90), ("UD.Rebuild.06", "Victoria House", (61000, -7300), 90),
    ("UD.Rebuild.07", "Gasworks Terrace", (36000, -4300), 270), ("UD.Rebuild.08", "Kingsway House", (41000, -4300), 270),
]

# The production chain's dispatch bays, by map: (bay id, name on the sign, map position, yaw), and the
# Trade & Export Depot that buys their goods in the same map (its map position).
DISPATCH = {
    "StarterTown": {"Bays": [("LT.Dispatch.1", "Lower Tipping Dispatch Bay 1", (31000, -26800), 0),
                             ("LT.Dispatch.2", "Lower Tipping Dispatch Bay 2", (35000, -26800), 0)],
                    "Depot": (35000, -34000)},
    "IndustrialSector": {"Bays": [("IS.Dispatch.1", "Ashcombe Trading Estate Bay 1", (6000, 21500), 0),
                                  ("IS.Dispatch.2", "Ashcombe Trading Estate Bay 2", (10000, 21500), 0)],
                         "Depot": (15000, 12000)},
    "MegaIndustrialRegion": {"Bays": [("MI.Dispatch.1", "Doduduzado Dispatch Bay 1", (-26000, 3500), 0),
                                      ("MI.Dispatch.2", "Doduduzado Dispatch Bay 2", (-22000, 3500), 0)],
                             "Depot": (-20000, 25000)},
}
