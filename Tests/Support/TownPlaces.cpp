/*
 * Parses the level file into a JSON tree and works out places from the actors' stored locations.
 * Load must succeed first, because Actor indexes into that tree without checking it.
 */
#include "Support/TownPlaces.h"

#include <gtest/gtest.h>

#include <fstream>

bool FTownPlaces::Load()
{
    std::ifstream File("Content/Levels/L_World.level.json");
    if (!File.good()) return false;
    // With exceptions turned off, malformed JSON gives a discarded value, which the next line
    // turns into false.
    Level = nlohmann::json::parse(File, nullptr, false);
    return !Level.is_discarded() && Level.contains("Actors");
}

FSteeredPoint FTownPlaces::Actor(const std::string& Name) const
{
    for (const nlohmann::json& Entry : Level["Actors"])
        if (Entry.value("Name", "") == Name) return {Entry["Location"][0].get<double>(), Entry["Location"][1].get<double>()};
    ADD_FAILURE() << Name << " is not in L_World";
    return {};
}

std::vector<FSteeredPoint> FTownPlaces::YardToCrawlerWay() const
{
    const FSteeredPoint Start = Actor("PlayerStart");
    const FSteeredPoint Bin = Actor("Bin_Yard_1");
    const FSteeredPoint Lane = Actor("Yard_Lane");
    // The first point lies 500 cm from the bin on the player start's side: with the start at Y 900
    // and the bin at Y 400, it is at Y 900.
    const double Side = Start.Y > Bin.Y ? 1.0 : -1.0;
    return {{Lane.X - 300.0, Bin.Y + 500.0 * Side},
            {Lane.X + 350.0, Lane.Y - 3450.0},
            {Lane.X + 350.0, Lane.Y + 2050.0},
            {Lane.X + 1000.0, CrawlerWay()}};
}
