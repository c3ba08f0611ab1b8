#pragma once
// The town as its level file lays it out (Content/Levels/L_World.level.json), for window tests that drive
// the van to a place by where it is: an actor's place by its name, and the way out of the truck yard.
#include "Support/SteeredGame.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class FTownPlaces
{
public:
    // Reads the level (the tests run in the source folder); false when it cannot.
    bool Load();
    // Where the level puts an actor (X, Y), by its name; a test failure when there is none.
    FSteeredPoint Actor(const std::string& Name) const;
    // From the yard's bins across the apron (clear of the oak beyond it), out by the yard's lane (clear of
    // the oak in it) and onto Crawler Way, heading east.
    std::vector<FSteeredPoint> YardToCrawlerWay() const;
    // Crawler Way's line (Y) and Hill Road's (X).
    double CrawlerWay() const { return Actor("Road_CrawlerWay_3").Y; }
    double HillRoad() const { return Actor("Road_HillRoad_1").X; }

private:
    nlohmann::json Level;
};
