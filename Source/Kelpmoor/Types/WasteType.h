#pragma once
// The waste types every load, capacity, price and facility is keyed by, and the area-condition enums.
#include "Engine/Object/Reflection.h"

KP_ENUM(EWasteType, uint8, MixedWaste, Glass, Plastic, Cardboard, Metal, GreenWaste, ConstructionWaste, ElectronicWaste,
        HazardousWaste, Recycling, FoodWaste, WoodWaste, ChemicalWaste, ToxicWaste, RadioactiveWaste, Textiles)

// How dirty an area looks, from its waste score.
KP_ENUM(EAreaWasteRating, uint8, Spotless, Clean, Messy, Dirty, Filthy)

// The problem an area has, which a clean-up contract answers.
KP_ENUM(ECleanupProblem, uint8, BinsNeedEmptying, MultipleFullBins, OverflowingWaste, CommercialWasteAccumulation,
        IndustrialWasteClearance, LitterCleanup, AreaCleanup, SpecialistWasteClearance)
