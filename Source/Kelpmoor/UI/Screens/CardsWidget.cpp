#include "Kelpmoor/UI/Screens/CardsWidget.h"

#include "Engine/Framework/World.h"
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Jobs/CardSettings.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "Cards"

KP_IMPLEMENT_CLASS(UCardsWidget)

FText UCardsWidget::GetScreenTitle() const
{
    return LOCTEXT("Title", "PERK CARDS");
}

void UCardsWidget::BuildRows()
{
    const UCardSubsystem* Cards = UCardSubsystem::Get(this);
    if (!Cards)
    {
        AddLine(LOCTEXT("NoCards", "No cards yet. Contracts and milestones can reward you with perk cards."), MutedColor);
        return;
    }
    if (!LastMessage.IsEmpty())
        AddLine(FText::FromString(LastMessage), HeadingColor);
    AddHeading(LOCTEXT("Running", "Running effects"));
    // Expiries run on the card clock, which keeps counting across level changes.
    const double Now = Cards->GetCardClockSeconds();
    int32 Running = 0;
    for (const FActiveCardEffect& Effect : Cards->ActiveEffects)
    {
        const FText Name = StaticEnum<ECardEffectType>()->GetDisplayNameTextByValue(int64(Effect.EffectType));
        FString Left;
        if (Effect.DurationMode == ECardDurationMode::Time)
        {
            const double Seconds = double(Effect.ExpiryWorldTimeSeconds) - Now;
            if (Seconds <= 0.0)
                continue;
            Left = FString::Printf("%d min left", int32(std::ceil(Seconds / 60.0)));
        }
        else
            Left = FString::Printf("%d uses left", Effect.RemainingUses);
        ++Running;
        AddPair(Name, FText::FromString(Left), GoodColor);
    }
    if (Running == 0)
        AddLine(LOCTEXT("NoneRunning", "No card is running."), MutedColor);

    AddHeading(LOCTEXT("Hand", "In your hand"));
    if (Cards->OwnedCards.IsEmpty())
        AddLine(LOCTEXT("EmptyHand", "Your hand is empty. Contracts and milestones can reward you with perk cards."), MutedColor);
    for (const FOwnedCard& Card : Cards->OwnedCards)
    {
        FCardDefinition Definition;
        if (!Cards->GetCardDefinition(Card.CardId, Definition))
        {
            AddLine(FText::FromName(Card.CardId), MutedColor);
            continue;
        }
        const FText Rarity = StaticEnum<ECardRarity>()->GetDisplayNameTextByValue(int64(Definition.Rarity));
        AddPair(Definition.CardName.IsEmpty() ? FText::FromName(Card.CardId) : Definition.CardName, Rarity, HeadingColor);
        if (!Definition.Description.IsEmpty())
            AddLine(Definition.Description);
        const int32 InstanceId = Card.InstanceId;
        AddButtonRow(*FString::Printf(TEXT("Play_%d"), InstanceId), LOCTEXT("Play", "Play it"),
                     [this, InstanceId] { PlayHandCard(InstanceId); });
    }
}

bool UCardsWidget::PlayHandCard(int32 InstanceId)
{
    UCardSubsystem* Cards = UCardSubsystem::Get(this);
    if (!Cards)
        return false;
    FText Name;
    for (const FOwnedCard& Card : Cards->OwnedCards)
    {
        FCardDefinition Definition;
        if (Card.InstanceId == InstanceId && Cards->GetCardDefinition(Card.CardId, Definition))
            Name = Definition.CardName.IsEmpty() ? FText::FromName(Card.CardId) : Definition.CardName;
    }
    Cards->PruneExpiredEffects();
    const int32 Running = Cards->ActiveEffects.Num();
    const bool bPlayed = Cards->PlayCard(InstanceId);
    if (bPlayed)
        LastMessage = FString::Printf(TEXT("Played: %s."), *Name.ToString());
    else if (Name.IsEmpty())
        LastMessage = TEXT("That card is no longer in your hand.");
    else if (Running >= GetDefault<UCardSettings>()->MaxActiveCards)
        LastMessage = TEXT("Every card slot is in use: wait for a running card to end.");
    else
        LastMessage = FString::Printf(TEXT("%s can't be played now."), *Name.ToString());
    Refresh();
    return bPlayed;
}

#undef LOCTEXT_NAMESPACE
