#include "Kelpmoor/UI/Screens/CardsWidget.h"

#include "Engine/Framework/World.h"
#include "Engine/Object/Reflection.h"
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
        AddLine(FText::FromName(Card.CardId));
}

#undef LOCTEXT_NAMESPACE
