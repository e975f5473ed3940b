// A coin counter: keeps the text label on its own object equal to the coin
// balance from its first frame on.
#pragma once
#include "engine/Object.h"

class CurrencyBallance : public engine::Component {
public:
    ~CurrencyBallance() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();
    void Unsubscribe();
    int handle_ = 0;  // 0: not listening
};
