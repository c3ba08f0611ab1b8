#include "Kelpmoor/Collection/WasteItemMeshSettings.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(UWasteItemMeshSettings)
KP_PROPERTY(MeshesByWasteType, Editable)
KP_END_CLASS()

namespace {
void WasteItemAddMesh(TArray<TSoftObjectPtr<UStaticMesh>>& List, const TCHAR* Path)
{
    List.Add(TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(Path)));
}
} // namespace

UWasteItemMeshSettings::UWasteItemMeshSettings()
{
    // Every type has an entry; those without meshes stay empty with shares 0.
    for (int32 Index = 0; Index < StaticEnum<EWasteType>()->NumEnums(); ++Index)
    {
        MeshesByWasteType.Add(EWasteType(Index), FWasteTypeItemMeshes());
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::MixedWaste);
        WasteItemAddMesh(Entry.Bags, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_RefuseBag1.SM_RefuseBag1"));
        WasteItemAddMesh(Entry.Bags, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_RefuseBag2.SM_RefuseBag2"));
        WasteItemAddMesh(Entry.Bags, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_RefuseBag3.SM_RefuseBag3"));
        WasteItemAddMesh(Entry.Bags, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_RefuseBag4.SM_RefuseBag4"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Mug_Broken.SM_Mug_Broken"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Plate_Broken.SM_Plate_Broken"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Plastic_Bin_crushed.SM_Plastic_Bin_crushed"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_CrispPacket.SM_Item_CrispPacket"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_SweetWrapper.SM_Item_SweetWrapper"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_CoffeeCup.SM_Item_CoffeeCup"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_TakeawayBag.SM_Item_TakeawayBag"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_PolystyreneBox.SM_Item_PolystyreneBox"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_CigarettePacket.SM_Item_CigarettePacket"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_NappySack.SM_Item_NappySack"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_FastFoodCup.SM_Item_FastFoodCup"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Burger.SM_Item_Burger"));
        Entry.BagShare = 0.75f;
        Entry.ChunkShare = 0.0f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::Recycling);
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Plastic_Bottle.SM_Plastic_Bottle"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Plastic_Bottle_Crushed.SM_Plastic_Bottle_Crushed"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/"
                                           "SM_Recycling_PlasticBottleCrushed.SM_Recycling_PlasticBottleCrushed"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Recycling_Shampoo.SM_Recycling_Shampoo"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_recycling_WaterJug.SM_recycling_WaterJug"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Soda_Can.SM_Metal_Soda_Can"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Soda_Can_Crushed.SM_Metal_Soda_Can_Crushed"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_TinCan.SM_Metal_TinCan"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Tincan_Crushed.SM_Metal_Tincan_Crushed"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Recycling_Milk_Carton.SM_Recycling_Milk_Carton"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Paper_ScrapPaper.SM_Paper_ScrapPaper"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Cardboard_Box_2.SM_Cardboard_Box_2"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Cardboard_Box_3.SM_Cardboard_Box_3"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Galss_Bottle.SM_Galss_Bottle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Newspaper.SM_Item_Newspaper"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_NewspaperCrumpled.SM_Item_NewspaperCrumpled"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_JunkMail.SM_Item_JunkMail"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Magazine.SM_Item_Magazine"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_CerealBox.SM_Item_CerealBox"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_PizzaBox.SM_Item_PizzaBox"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_EggCarton.SM_Item_EggCarton"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_ToiletRollTube.SM_Item_ToiletRollTube"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_YoghurtPot.SM_Item_YoghurtPot"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_TakeawayTub.SM_Item_TakeawayTub"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_ReadyMealTray.SM_Item_ReadyMealTray"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_DetergentBottle.SM_Item_DetergentBottle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_JamJar.SM_Item_JamJar"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_WineBottle.SM_Item_WineBottle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_BeerBottle.SM_Item_BeerBottle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_AerosolCan.SM_Item_AerosolCan"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_FoilTray.SM_Item_FoilTray"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_FoilBall.SM_Item_FoilBall"));
        Entry.BagShare = 0.0f;
        Entry.ChunkShare = 0.0f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::Plastic);
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Plastic_Bottle.SM_Plastic_Bottle"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Plastic_Bottle_Crushed.SM_Plastic_Bottle_Crushed"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/"
                                           "SM_Recycling_PlasticBottleCrushed.SM_Recycling_PlasticBottleCrushed"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Recycling_Shampoo.SM_Recycling_Shampoo"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_recycling_WaterJug.SM_recycling_WaterJug"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Plastic_Spray_Bottle.SM_Plastic_Spray_Bottle"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Plastic_Waste_Bin.SM_Plastic_Waste_Bin"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Plastic_WasteBin2.SM_Plastic_WasteBin2"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Plastic_Bin_crushed.SM_Plastic_Bin_crushed"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_YoghurtPot.SM_Item_YoghurtPot"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_TakeawayTub.SM_Item_TakeawayTub"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_ReadyMealTray.SM_Item_ReadyMealTray"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_DetergentBottle.SM_Item_DetergentBottle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_CrispPacket.SM_Item_CrispPacket"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_SweetWrapper.SM_Item_SweetWrapper"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_CarrierBag.SM_Item_CarrierBag"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_CarrierBagFlat.SM_Item_CarrierBagFlat"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_BleachBottle.SM_Item_BleachBottle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_BottleCaps.SM_Item_BottleCaps"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_FastFoodCup.SM_Item_FastFoodCup"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Strapping.SM_Item_Strapping"));
        Entry.BagShare = 0.0f;
        Entry.ChunkShare = 0.0f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::Cardboard);
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Carboard_Box_1.SM_Carboard_Box_1"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Cardboard_Box_2.SM_Cardboard_Box_2"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Cardboard_Box_3.SM_Cardboard_Box_3"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Recycling_Milk_Carton.SM_Recycling_Milk_Carton"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Paper_ScrapPaper.SM_Paper_ScrapPaper"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Newspaper.SM_Item_Newspaper"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_NewspaperCrumpled.SM_Item_NewspaperCrumpled"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_JunkMail.SM_Item_JunkMail"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Magazine.SM_Item_Magazine"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_CerealBox.SM_Item_CerealBox"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_PizzaBox.SM_Item_PizzaBox"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_EggCarton.SM_Item_EggCarton"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_ToiletRollTube.SM_Item_ToiletRollTube"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_CardboardSheet.SM_Item_CardboardSheet"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_ShoeBox.SM_Item_ShoeBox"));
        Entry.BagShare = 0.0f;
        Entry.ChunkShare = 0.0f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::Glass);
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Galss_Bottle.SM_Galss_Bottle"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Glass_Bottle_Broken.SM_Glass_Bottle_Broken"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Glass_Mirror_Broken.SM_Glass_Mirror_Broken"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Glass_WineGlass_Broken.SM_Glass_WineGlass_Broken"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_JamJar.SM_Item_JamJar"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_WineBottle.SM_Item_WineBottle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_BeerBottle.SM_Item_BeerBottle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_GlassShards.SM_Item_GlassShards"));
        Entry.BagShare = 0.0f;
        Entry.ChunkShare = 0.0f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::Metal);
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Soda_Can.SM_Metal_Soda_Can"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Soda_Can_Crushed.SM_Metal_Soda_Can_Crushed"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_TinCan.SM_Metal_TinCan"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Tincan_Crushed.SM_Metal_Tincan_Crushed"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Saucepan.SM_Metal_Saucepan"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Bolt.SM_Metal_Bolt"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Bolts.SM_Metal_Bolts"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Nut.SM_Metal_Nut"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Nuts.SM_Metal_Nuts"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Wrench.SM_Metal_Wrench"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Wrench_2.SM_Metal_Wrench_2"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Spool.SM_Metal_Spool"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Sheet.SM_Metal_Sheet"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_sheet_2.SM_Metal_sheet_2"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_AerosolCan.SM_Item_AerosolCan"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_FoilTray.SM_Item_FoilTray"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_FoilBall.SM_Item_FoilBall"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_PaintTin.SM_Item_PaintTin"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_BikeWheel.SM_Item_BikeWheel"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Hubcap.SM_Item_Hubcap"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Radiator.SM_Item_Radiator"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_SteelOffcut.SM_Item_SteelOffcut"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_SwarfCurl.SM_Item_SwarfCurl"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Bearing.SM_Item_Bearing"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_DrumLid.SM_Item_DrumLid"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_WeldingSpool.SM_Item_WeldingSpool"));
        Entry.BagShare = 0.0f;
        Entry.ChunkShare = 0.0f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::FoodWaste);
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Food_AppleCore.SM_Food_AppleCore"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Food_Applecore_2.SM_Food_Applecore_2"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Food_Banana.SM_Food_Banana"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Food_Eggshell.SM_Food_Eggshell"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Food_Fishbones.SM_Food_Fishbones"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Food_Melon.SM_Food_Melon"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Food_Melon_2.SM_Food_Melon_2"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_PizzaCrust.SM_Item_PizzaCrust"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_BreadHeel.SM_Item_BreadHeel"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_OrangePeel.SM_Item_OrangePeel"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_ChickenBone.SM_Item_ChickenBone"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_TeaBag.SM_Item_TeaBag"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_CoffeeGrounds.SM_Item_CoffeeGrounds"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_MouldyLoaf.SM_Item_MouldyLoaf"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Burger.SM_Item_Burger"));
        Entry.BagShare = 0.0f;
        Entry.ChunkShare = 0.0f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::ElectronicWaste);
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_BrokenLaptop.SM_BrokenLaptop"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_BrokenPhone1.SM_BrokenPhone1"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_BrokenPhone2.SM_BrokenPhone2"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Internet_Router.SM_Internet_Router"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_LightBulb1.SM_LightBulb1"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Lightbulb2.SM_Lightbulb2"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_BrokenLightbulb1.SM_BrokenLightbulb1"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Broken_Lightbulb2.SM_Broken_Lightbulb2"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Battery1.SM_Battery1"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Battery2.SM_Battery2"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_battery3.SM_battery3"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Battery4.SM_Battery4"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_RemoteControl.SM_Item_RemoteControl"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Keyboard.SM_Item_Keyboard"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Kettle.SM_Item_Kettle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Toaster.SM_Item_Toaster"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_CableTangle.SM_Item_CableTangle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_CRTMonitor.SM_Item_CRTMonitor"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_CableOffcut.SM_Item_CableOffcut"));
        Entry.BagShare = 0.0f;
        Entry.ChunkShare = 0.0f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::ConstructionWaste);
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Bolt.SM_Metal_Bolt"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Bolts.SM_Metal_Bolts"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Nut.SM_Metal_Nut"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Nuts.SM_Metal_Nuts"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_Sheet.SM_Metal_Sheet"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Metal_sheet_2.SM_Metal_sheet_2"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Brick.SM_Item_Brick"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_HalfBrick.SM_Item_HalfBrick"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_BreezeBlock.SM_Item_BreezeBlock"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Plasterboard.SM_Item_Plasterboard"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_RoofTile.SM_Item_RoofTile"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_PipeOffcut.SM_Item_PipeOffcut"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_CementBag.SM_Item_CementBag"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_SteelOffcut.SM_Item_SteelOffcut"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_HardHat.SM_Item_HardHat"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_WorkGlove.SM_Item_WorkGlove"));
        Entry.BagShare = 0.0f;
        Entry.ChunkShare = 0.35f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::HazardousWaste);
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Battery1.SM_Battery1"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Battery2.SM_Battery2"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_battery3.SM_battery3"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Battery4.SM_Battery4"));
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Plastic_Spray_Bottle.SM_Plastic_Spray_Bottle"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_BrokenLightbulb1.SM_BrokenLightbulb1"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Broken_Lightbulb2.SM_Broken_Lightbulb2"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_PaintTin.SM_Item_PaintTin"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_MotorOilBottle.SM_Item_MotorOilBottle"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_WeedkillerBottle.SM_Item_WeedkillerBottle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_BleachBottle.SM_Item_BleachBottle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_AerosolCan.SM_Item_AerosolCan"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_FluorescentTube.SM_Item_FluorescentTube"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_GasCanister.SM_Item_GasCanister"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_MedicinePack.SM_Item_MedicinePack"));
        Entry.BagShare = 0.0f;
        Entry.ChunkShare = 0.15f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::ChemicalWaste);
        WasteItemAddMesh(
            Entry.Items,
            TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Plastic_Spray_Bottle.SM_Plastic_Spray_Bottle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Battery1.SM_Battery1"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Battery2.SM_Battery2"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_battery3.SM_battery3"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Battery4.SM_Battery4"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_PaintTin.SM_Item_PaintTin"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_MotorOilBottle.SM_Item_MotorOilBottle"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_WeedkillerBottle.SM_Item_WeedkillerBottle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_BleachBottle.SM_Item_BleachBottle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_GasCanister.SM_Item_GasCanister"));
        Entry.BagShare = 0.0f;
        Entry.ChunkShare = 0.3f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::ToxicWaste);
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Battery1.SM_Battery1"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Battery2.SM_Battery2"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_battery3.SM_battery3"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItems/scene/StaticMeshes/SM_Battery4.SM_Battery4"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_MotorOilBottle.SM_Item_MotorOilBottle"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_WeedkillerBottle.SM_Item_WeedkillerBottle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_PaintTin.SM_Item_PaintTin"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_OilyRag.SM_Item_OilyRag"));
        Entry.BagShare = 0.0f;
        Entry.ChunkShare = 0.4f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::RadioactiveWaste);
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_HazardDrum.SM_Item_HazardDrum"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_LeadFlask.SM_Item_LeadFlask"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_SmokeDetector.SM_Item_SmokeDetector"));
        Entry.BagShare = 0.0f;
        Entry.ChunkShare = 0.3f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::GreenWaste);
        WasteItemAddMesh(Entry.Bags, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_GardenSack.SM_Item_GardenSack"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_LeafPile.SM_Item_LeafPile"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_GrassClippings.SM_Item_GrassClippings"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_BranchBundle.SM_Item_BranchBundle"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_HedgeTrimmings.SM_Item_HedgeTrimmings"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_DeadPlantPot.SM_Item_DeadPlantPot"));
        Entry.BagShare = 0.2f;
        Entry.ChunkShare = 0.15f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::WoodWaste);
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Plank.SM_Item_Plank"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_BrokenPallet.SM_Item_BrokenPallet"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_WoodOffcuts.SM_Item_WoodOffcuts"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_ChairLeg.SM_Item_ChairLeg"));
        WasteItemAddMesh(Entry.Items,
                         TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_FencePanelBit.SM_Item_FencePanelBit"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Door.SM_Item_Door"));
        Entry.BagShare = 0.0f;
        Entry.ChunkShare = 0.15f;
    }
    {
        FWasteTypeItemMeshes& Entry = MeshesByWasteType.FindOrAdd(EWasteType::Textiles);
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/ClothingBank/SM_Textile_ClothesBag.SM_Textile_ClothesBag"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/ClothingBank/SM_Textile_Bundle.SM_Textile_Bundle"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Shoe.SM_Item_Shoe"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Trainers.SM_Item_Trainers"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_TShirt.SM_Item_TShirt"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_Jeans.SM_Item_Jeans"));
        WasteItemAddMesh(Entry.Items, TEXT("/Game/Meshes/SorvoItemsExtra/SM_Item_DuvetRoll.SM_Item_DuvetRoll"));
        Entry.BagShare = 0.0f;
        Entry.ChunkShare = 0.2f;
    }
}

const FWasteTypeItemMeshes* UWasteItemMeshSettings::FindMeshesForType(EWasteType Type)
{
    return GetDefault<UWasteItemMeshSettings>()->MeshesByWasteType.Find(Type);
}

UStaticMesh* UWasteItemMeshSettings::PickRandomMesh(EWasteType Type, bool& bIsBag)
{
    bIsBag = false;
    const FWasteTypeItemMeshes* Entry = FindMeshesForType(Type);
    if (!Entry || (Entry->Bags.Num() == 0 && Entry->Items.Num() == 0))
    {
        return nullptr;
    }
    if (FMath::FRand() < Entry->ChunkShare)
    {
        return nullptr;
    }
    const bool bUseItems = Entry->Bags.Num() == 0 || (Entry->Items.Num() > 0 && FMath::FRand() >= Entry->BagShare);
    const TArray<TSoftObjectPtr<UStaticMesh>>& List = bUseItems ? Entry->Items : Entry->Bags;
    bIsBag = !bUseItems;
    return List[FMath::RandRange(0, List.Num() - 1)].LoadSynchronous();
}
