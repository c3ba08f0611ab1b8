#pragma once
// Fast-array replication: a list of items that sends only the items that changed since the last
// update of a connection, with add, change and remove callbacks on the receiving side.
//
//   struct FMyItem : FFastArraySerializerItem { KP_STRUCT(FMyItem) FString Path; int32 Serial = 0;
//       void PostReplicatedAdd(const FMyArray& InArray); void PostReplicatedChange(const FMyArray& InArray);
//       void PreReplicatedRemove(const FMyArray& InArray); };
//   struct FMyArray : FFastArraySerializer { KP_STRUCT(FMyArray) TArray<FMyItem> Items;
//       bool NetDeltaSerialize(FNetDeltaSerializeInfo& DeltaParms)
//       { return FFastArraySerializer::FastArrayDeltaSerialize<FMyItem, FMyArray>(Items, DeltaParms, *this); } };
// The server changes an item, then calls MarkItemDirty on it (MarkArrayDirty after a removal).
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Net/NetSerialization.h"

#include <functional>
#include <unordered_map>

struct FFastArraySerializer;

struct FFastArraySerializerItem
{
    int32 ReplicationID = INDEX_NONE;
    int32 ReplicationKey = INDEX_NONE;
    int32 MostRecentArrayReplicationKey = INDEX_NONE;
};

// What one connection was last sent of one fast array.
struct FFastArrayShadow
{
    bool bSent = false;
    int32 ArrayReplicationKey = INDEX_NONE;
    std::unordered_map<int32, int32> ItemKeys;
};

// One delta step: writing (server, against a connection's shadow) or reading (client).
struct FNetDeltaSerializeInfo
{
    FNetWriter* Writer = nullptr;
    FNetReader* Reader = nullptr;
    FFastArrayShadow* Shadow = nullptr;
    // Receiving side: callbacks to run once the whole update is applied.
    TArray<std::function<void()>>* PostReceive = nullptr;
};

struct FFastArraySerializer
{
    // Most items a received update may add.
    static constexpr int32 MaxItems = 16384;

    int32 IDCounter = 0;
    int32 ArrayReplicationKey = 0;

    void MarkItemDirty(FFastArraySerializerItem& Item)
    {
        if (Item.ReplicationID == INDEX_NONE) Item.ReplicationID = ++IDCounter;
        ++Item.ReplicationKey;
        MarkArrayDirty();
    }
    void MarkArrayDirty() { ++ArrayReplicationKey; }

    // Writing: false when nothing changed for this connection (nothing is written then).
    template <typename ItemType, typename SerializerType>
    static bool FastArrayDeltaSerialize(TArray<ItemType>& Items, FNetDeltaSerializeInfo& Parms, SerializerType& Serializer)
    {
        return Parms.Writer ? WriteDelta(Items, Parms, Serializer) : ReadDelta(Items, Parms, Serializer);
    }

private:
    template <typename ItemType, typename SerializerType>
    static bool WriteDelta(TArray<ItemType>& Items, FNetDeltaSerializeInfo& Parms, SerializerType& Serializer)
    {
        FFastArrayShadow& Shadow = *Parms.Shadow;
        if (Shadow.bSent && Shadow.ArrayReplicationKey == Serializer.ArrayReplicationKey) return false;
        // Items never marked get their id now, so they travel too.
        for (ItemType& Item : Items)
            if (Item.ReplicationID == INDEX_NONE) Serializer.MarkItemDirty(Item);
        std::unordered_map<int32, int32> Now;
        Now.reserve(static_cast<size_t>(Items.Num()));
        TArray<int32> Changed;
        for (int32 I = 0; I < Items.Num(); ++I)
        {
            const ItemType& Item = Items[I];
            Now[Item.ReplicationID] = Item.ReplicationKey;
            const auto Found = Shadow.ItemKeys.find(Item.ReplicationID);
            if (Found == Shadow.ItemKeys.end() || Found->second != Item.ReplicationKey) Changed.Add(I);
        }
        TArray<int32> Removed;
        for (const auto& [Id, Key] : Shadow.ItemKeys)
            if (!Now.count(Id)) Removed.Add(Id);
        Shadow.bSent = true;
        Shadow.ArrayReplicationKey = Serializer.ArrayReplicationKey;
        Shadow.ItemKeys = std::move(Now);
        if (Changed.IsEmpty() && Removed.IsEmpty()) return false;
        FNetWriter& W = *Parms.Writer;
        W.WriteUInt(static_cast<uint64>(Removed.Num()));
        for (int32 Id : Removed) W.WriteUInt(static_cast<uint64>(Id));
        W.WriteUInt(static_cast<uint64>(Changed.Num()));
        for (int32 Index : Changed)
        {
            W.WriteUInt(static_cast<uint64>(Items[Index].ReplicationID));
            NetValue::WriteStruct(W, ItemType::StaticStruct(), &Items[Index]);
        }
        return true;
    }

    template <typename ItemType, typename SerializerType>
    static bool ReadDelta(TArray<ItemType>& Items, FNetDeltaSerializeInfo& Parms, SerializerType& Serializer)
    {
        FNetReader& R = *Parms.Reader;
        size_t NumRemoved = 0;
        if (!R.ReadCount(NumRemoved)) return false;
        TArray<int32> Removed;
        for (size_t I = 0; I < NumRemoved; ++I)
        {
            uint64 Id = 0;
            if (!R.ReadUInt(Id) || Id > 0x7fffffff) return R.SetError(), false;
            Removed.Add(static_cast<int32>(Id));
        }
        size_t NumChanged = 0;
        if (!R.ReadCount(NumChanged)) return false;
        // Read everything first: a malformed update changes nothing.
        TArray<TPair<int32, ItemType>> Incoming;
        for (size_t I = 0; I < NumChanged; ++I)
        {
            uint64 Id = 0;
            if (!R.ReadUInt(Id) || Id == 0 || Id > 0x7fffffff) return R.SetError(), false;
            ItemType Item;
            if (!NetValue::ReadStruct(R, ItemType::StaticStruct(), &Item)) return false;
            Incoming.Add(TPair<int32, ItemType>(static_cast<int32>(Id), MoveTemp(Item)));
        }
        if (Items.Num() - static_cast<int32>(Removed.Num()) + static_cast<int32>(Incoming.Num()) > MaxItems)
            return R.SetError(), false;

        for (int32 Id : Removed)
        {
            const int32 Index = Items.IndexOfByPredicate([Id](const ItemType& Item) { return Item.ReplicationID == Id; });
            if (Index == INDEX_NONE) continue;
            if constexpr (requires(ItemType & It) { It.PreReplicatedRemove(Serializer); }) Items[Index].PreReplicatedRemove(Serializer);
            Items.RemoveAt(Index);
        }
        TArray<int32> AddedIds, ChangedIds;
        for (auto& Pair : Incoming)
        {
            const int32 Id = Pair.Key;
            const int32 Index = Items.IndexOfByPredicate([Id](const ItemType& Item) { return Item.ReplicationID == Id; });
            ItemType& Target = Index == INDEX_NONE ? Items.AddDefaulted_GetRef() : Items[Index];
            const int32 KeepKey = Target.ReplicationKey;
            Target = MoveTemp(Pair.Value);
            Target.ReplicationID = Id;
            Target.ReplicationKey = KeepKey + 1;
            (Index == INDEX_NONE ? AddedIds : ChangedIds).Add(Id);
        }
        // The callbacks run after the whole update is in place, finding their items by id.
        auto Notify = [&Items, &Serializer](const TArray<int32>& Ids, bool bAdded) {
            for (int32 Id : Ids)
            {
                ItemType* Item = Items.FindByPredicate([Id](const ItemType& It) { return It.ReplicationID == Id; });
                if (!Item) continue;
                if (bAdded)
                {
                    if constexpr (requires(ItemType & It) { It.PostReplicatedAdd(Serializer); }) Item->PostReplicatedAdd(Serializer);
                }
                else if constexpr (requires(ItemType & It) { It.PostReplicatedChange(Serializer); })
                    Item->PostReplicatedChange(Serializer);
            }
        };
        if (Parms.PostReceive)
        {
            Parms.PostReceive->Add([Notify, AddedIds, ChangedIds]() {
                Notify(AddedIds, true);
                Notify(ChangedIds, false);
            });
        }
        else
        {
            Notify(AddedIds, true);
            Notify(ChangedIds, false);
        }
        return true;
    }
};
