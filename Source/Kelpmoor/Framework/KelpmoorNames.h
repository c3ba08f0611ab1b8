#pragma once
// Shared names (component tags, socket and parameter names, text prefixes) made once at start-up and
// used by the systems named beside each group. Made by static initialisers: read them at run time, not from
// another file's static initialiser.
#include "Engine/Core/Name.h"
#include "Engine/Core/String.h"

struct FKelpmoorNames
{
    // District recovery
    static const FName Grime;
    static const FName Power;
    static const FName Water;
    // Graphics detail
    static const FName KP_TierDetail;
    static const FName KP_TierFine;
    static const FName KP_TierUpper;
    // Day/night clock, sky aircraft, view distance, region backdrop
    static const FName NeverDistanceCull;
    // Vehicle lighting
    static const FName BrakeLight;
    static const FName Headlight;
    static const FName Reverse;
    // Engine audio
    static const FName Gear;
    static const FName RPM;
    static const FName Throttle;
    // Vehicle body motion
    static const FName NoBodyMotion;
    static const FName Wheel;
    // Trailer hitch
    static const FName OptionalTrailer;
    static const FName Trailer;
    static const FName TrailerWheel;
    // Front-loader arm
    static const FName FrontLoaderArm;
    static const FName FrontLoaderForks;
    static const FName FrontLoaderLid;
    static const FName FrontLoaderTailgate;
    // Tipper bed
    static const FName TipperBed;
    static const FName ScrapLoad;
    static const FName TipRam1;
    static const FName TipRam2;
    static const FName TipRam3;
    static const FName TipRamTop;
    // Scrap crane
    static const FName CraneBoom;
    static const FName CraneGrapple;
    static const FName CraneJaw;
    static const FName CraneSlew;
    static const FName CraneStick;
    static const FName CraneTrack;
    static const FString CylBarrelPrefix; // "CylBarrel_"
    static const FString CylRodPrefix;    // "CylRod_"
    // Rail freight train and terminal
    static const FName RailPart;
    static const FName RailTrack;
    // Utility station
    static const FName Brightness;
    static const FName Color;
    // Traffic cars
    static const FName TrafficObstacle;
    // Co-op game mode and game state
    static const FName Cards;
    static const FName Contracts;
};
