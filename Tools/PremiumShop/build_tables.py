#!/usr/bin/env python3
"""Writes the premium shop's eight data tables under Content/Data/Premium/.

The catalogue lives here as plain Python so that a change to it is one reviewable diff; run this script
after editing and commit both. `--check` fails when the committed tables differ from what it would write.
"""
import json
import pathlib
import sys

OUT = pathlib.Path(__file__).resolve().parents[2] / "Content" / "Data" / "Premium"

# Premium vehicles: the row defaults, inside the premium band.
VARIANTS = {
    "Variant_StarterVan_Gold": {"BaseType": "StarterCollectionTruck"},
    "Variant_SorvoTruck_Gold": {"BaseType": "MediumRecyclingTruck"},
}

ANNEXES = {"Annex_Standard": {}}

PERKS = {
    "Perk_SteadyDriver": {"DisplayName": "Steady Driver"},
    "Perk_QuickLoader": {"DisplayName": "Quick Loader", "CruiseSpeedMult": 1.05, "CollectSecondsMult": 0.7,
                         "FuelUseMult": 0.95},
}

CARD_PACKS = {
    "Pack_Starter": {"CardIds": ["BiggerBin", "FastLoader", "IndustrialHopper"]},
    "Pack_Pro": {"CardIds": ["AutoLoader", "CollectorsFocus", "LightweightLoad"]},
}

COSMETICS = {
    "Livery_StarterVan_Gold": {"VehicleType": "StarterCollectionTruck",
                               "Material": "/Game/Materials/Liveries/MI_Livery_Gold.MI_Livery_Gold", "MaterialSlot": 0},
    "Livery_SorvoTruck_Harbour": {"VehicleType": "MediumRecyclingTruck",
                                  "Material": "/Game/Materials/Liveries/MI_Livery_Harbour.MI_Livery_Harbour",
                                  "MaterialSlot": 0},
}

# Where lids come from. Golden bins and regions pay once per account (their keys carry the bin or the
# region); a day's grade pays every working day.
EARN = {
    "GoldenBin": {"Lids": 10, "bOncePerAccount": True},
    "RegionUnlock": {"Lids": 25, "bOncePerAccount": True},
    "Milestone": {"Lids": 5, "bOncePerAccount": True},
    "DayGrade.S": {"Lids": 8, "bOncePerAccount": False},
    "DayGrade.A": {"Lids": 5, "bOncePerAccount": False},
    "DayGrade.B": {"Lids": 3, "bOncePerAccount": False},
    "DayGrade.C": {"Lids": 2, "bOncePerAccount": False},
    "DayGrade.D": {"Lids": 1, "bOncePerAccount": False},
    "DayGrade.F": {"Lids": 1, "bOncePerAccount": False},
}

STORE = {
    "Lids_Small": {"Sku": "kelpmoor.lids.small", "DisplayName": "A handful of Gold Lids", "LidsGranted": 100},
    "Lids_Large": {"Sku": "kelpmoor.lids.large", "DisplayName": "A crate of Gold Lids", "LidsGranted": 600},
}

GOLD = [0.85, 0.65, 0.15, 1.0]

SHOP = {
    "Shop_StarterVan_Gold": {"DisplayName": "Gold Starter Van", "Description": "A starter van built for long rounds.",
                             "Category": "Vehicle", "GrantType": "PremiumVehicle",
                             "GrantTargetId": "Variant_StarterVan_Gold", "SortOrder": 0},
    "Shop_SorvoTruck_Gold": {"DisplayName": "Gold Sorvo Truck", "Description": "A Sorvo truck with a bigger body.",
                             "Category": "Vehicle", "GrantType": "PremiumVehicle",
                             "GrantTargetId": "Variant_SorvoTruck_Gold", "SortOrder": 1},
    "Shop_YardAnnex": {"DisplayName": "Truck Yard Annex", "Description": "More parking spaces and cheaper upkeep.",
                       "Category": "Yard", "PriceLids": 400, "GrantType": "YardAnnex", "GrantTargetId": "Annex_Standard"},
    "Shop_HelperSlot": {"DisplayName": "Extra Helper Slot", "Description": "One more AI helper, hired for no cash.",
                        "Category": "Helper", "PriceLids": 250, "GrantType": "HelperSlot"},
    "Shop_Perk_SteadyDriver": {"DisplayName": "Steady Driver", "Description": "Helpers drive faster and load quicker.",
                               "Category": "Helper", "PriceLids": 120, "MaxOwned": 3, "GrantType": "HelperPerk",
                               "GrantTargetId": "Perk_SteadyDriver", "SortOrder": 1},
    "Shop_Perk_QuickLoader": {"DisplayName": "Quick Loader", "Description": "Helpers load much quicker.",
                              "Category": "Helper", "PriceLids": 150, "MaxOwned": 3, "GrantType": "HelperPerk",
                              "GrantTargetId": "Perk_QuickLoader", "SortOrder": 2},
    "Shop_Pack_Starter": {"DisplayName": "Starter Card Pack", "Description": "A handful of useful cards.",
                          "Category": "CardPack", "MaxOwned": 0, "GrantType": "CardPack", "GrantTargetId": "Pack_Starter"},
    "Shop_Pack_Pro": {"DisplayName": "Pro Card Pack", "Description": "Cards for a busy round.",
                      "Category": "CardPack", "MaxOwned": 0, "GrantType": "CardPack", "GrantTargetId": "Pack_Pro",
                      "SortOrder": 1, "RequiredLevel": 3},
    "Shop_Livery_StarterVan_Gold": {"DisplayName": "Gold Leaf Livery", "Description": "Gold paint for the starter van.",
                                    "Category": "Cosmetic", "PriceLids": 60, "GrantType": "Cosmetic",
                                    "GrantTargetId": "Livery_StarterVan_Gold"},
    "Shop_Livery_SorvoTruck_Harbour": {"DisplayName": "Harbour Blue Livery",
                                       "Description": "Harbour colours for the Sorvo truck.", "Category": "Cosmetic",
                                       "PriceLids": 60, "GrantType": "Cosmetic",
                                       "GrantTargetId": "Livery_SorvoTruck_Harbour"},
    "Shop_Bundle_Founder": {"DisplayName": "Founder's Bundle", "Description": "The annex and a helper slot together.",
                            "Category": "Bundle", "GrantType": "Bundle", "BundleDiscount": 0.15,
                            "BundleItemIds": ["Shop_YardAnnex", "Shop_HelperSlot"]},
}

TABLES = {
    "DT_ShopItems": ("ShopItemRow", SHOP),
    "DT_PremiumVehicleVariants": ("PremiumVehicleVariantRow", VARIANTS),
    "DT_PremiumYardAnnex": ("PremiumYardAnnexRow", ANNEXES),
    "DT_PremiumHelperPerks": ("PremiumHelperPerkRow", PERKS),
    "DT_CardPacks": ("CardPackRow", CARD_PACKS),
    "DT_PremiumCosmetics": ("PremiumCosmeticRow", COSMETICS),
    "DT_LidEarnSources": ("LidEarnRow", EARN),
    "DT_StoreProducts": ("StoreProductRow", STORE),
}


def render(row_struct, rows):
    return json.dumps({"RowStruct": row_struct, "Rows": rows}, indent=2) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    OUT.mkdir(parents=True, exist_ok=True)
    for name, (row_struct, rows) in TABLES.items():
        path = OUT / (name + ".table.json")
        text = render(row_struct, rows)
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path.name)
        else:
            path.write_text(text)
    if stale:
        print("premium tables out of date (run Tools/PremiumShop/build_tables.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
