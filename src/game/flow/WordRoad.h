// The road of one word between the parts that know each other only through
// these interfaces: the letter wheel submits the word it formed to the
// board's answer check, the board shows its verdict on the wheel's preview,
// praises a large board with a compliment and reports a completed level to
// the game scene's controller. Each is provided by the component doing the
// work while it exists; without one a call does nothing.
#pragma once
#include <string_view>

#include "game/flow/Provided.h"

// The board (WordRegion).
class AnswerCheck : public Provided<AnswerCheck> {
public:
    static void Check(std::string_view word) {
        if (AnswerCheck* board = Provider()) board->CheckAnswer(word);
    }
    virtual void CheckAnswer(std::string_view word) = 0;

protected:
    virtual ~AnswerCheck() = default;
};

// The word preview (TextPreview): the colour of the verdict, then the fade.
class AnswerPreview : public Provided<AnswerPreview> {
public:
    virtual void SetAnswerColor() = 0;
    virtual void SetExistColor() = 0;
    virtual void SetWrongColor() = 0;
    virtual void FadeOut() = 0;

protected:
    virtual ~AnswerPreview() = default;
};

// The compliments (Compliment).
class BoardPraise : public Provided<BoardPraise> {
public:
    virtual void ShowRandom() = 0;

protected:
    virtual ~BoardPraise() = default;
};

// The game scene's controller (MainController).
class LevelCompletion : public Provided<LevelCompletion> {
public:
    static void Complete() {
        if (LevelCompletion* scene = Provider()) scene->OnComplete();
    }
    virtual void OnComplete() = 0;

protected:
    virtual ~LevelCompletion() = default;
};
