// A coin counter: keeps the text label on its own object equal to the coin
// balance from its first frame on.
#pragma once
#include "engine/Object.h"
#include "engine/Signal.h"

class CurrencyBallance : public engine::Component {
protected:
    void Start() override;
    void OnDestroy() override { balanceChanged_.Disconnect(); }

private:
    void Refresh();
    engine::Connection balanceChanged_;  // ends with the label
};
