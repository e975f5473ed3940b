// The button that opens the extra-words dialog (and, on the tutorial level,
// moves the guide on). The dialog comes from the dialog controller's
// extra-words template, so the drag input pauses while it is open and the
// back key closes it like every other dialog.
#pragma once
#include "kit/MyButton.h"

class ExtraWordButton : public MyButton {
public:
    void OnButtonClick() override;
};
