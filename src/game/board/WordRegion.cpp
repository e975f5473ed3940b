/*
 * Builds the board of a level and runs play on it until every line is shown. Load places the
 * words, creates a LineWord for each, restores matching progress and fits the result into the
 * panel. After that, answers, hints and pick-box taps reveal cells, and each of these paths ends
 * in CheckGameComplete, which saves first and then tests for completion. Saved progress is matched
 * to lines by index, so the order of lines has to stay that of the generator's placements. Daily
 * and ordinary levels share the code but keep their progress in separate preferences.
 */
#include "game/board/WordRegion.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Utf8.h"
#include "game/flow/ObjectTemplates.h"
#include "game/board/Cell.h"
#include "game/words/CrosswordGenerator.h"
#include "game/board/LineWord.h"
#include "game/flow/CUtils.h"
#include "game/flow/ConfigController.h"
#include "game/flow/DailyPlay.h"
#include "game/flow/DialogRequests.h"
#include "game/flow/Const.h"
#include "game/flow/GameState.h"
#include "game/flow/Prefs.h"
#include "game/flow/TutorialSteps.h"
#include "game/rewards/PlayerStats.h"
#include "game/rewards/CurrencyController.h"
#include "game/rewards/ExtraWord.h"
#include "game/rewards/LocalData.h"
#include "kit/Sound.h"
#include "kit/Toast.h"

namespace {


// The scene's preview and compliment unless the board was given its own.
AnswerPreview* Preview(AnswerPreview* own) { return own ? own : AnswerPreview::Provider(); }
BoardPraise* Praise(BoardPraise* own) { return own ? own : BoardPraise::Provider(); }

// The amount shown by a deduction effect, e.g. "-3".
std::string DeductionText(int32_t cost) {
    std::string text = "-";
    text += std::to_string(cost);
    return text;
}

// The board's words as the saved progress names them.
bool PlaysDaily() { return GameState::Current().daily.has_value(); }

// Upper case on both sides lets the generator's words in Load compare equal to the line answers
// that SaveLevelProgress stored. The order of the words counts.
std::string BoardWords(const std::vector<std::string>& words) {
    std::vector<std::string> upper;
    upper.reserve(words.size());
    for (const std::string& w : words) upper.push_back(engine::utf8::ToUpper(w));
    return CUtils::BuildStringFromCollection(upper, '|');
}

}  // namespace

void WordRegion::Load(const GameLevel& level) {
    gameLevel = level;
    // Without the templates no line can be built; the board stays empty and
    // is not taken for a completed one, and the saved progress is kept.
    const ObjectTemplates* templates = ObjectTemplates::instance;
    if (!templates || !templates->lineWord || !templates->cell) {
        engine::Log::Error("Setup error: the scene has no word-line and cell templates; level " +
                           std::to_string(Prefs::CurrentLevel() + 1) + " shows no board");
        return;
    }
    const auto answers = CUtils::BuildListFromString<std::string>(gameLevel.answers, '|');
    validWords = CUtils::BuildListFromString<std::string>(gameLevel.validWords, '|');
    const bool rtl = ConfigController::Config().isRightToLeftLanguage;

    CrosswordGenerator generator;
    generator.words = answers;
    generator.RTL = rtl;
    const std::vector<CrossedWord> placements = generator.Generate();

    // Taken from the placements rather than from answers, because progress entry k is checked
    // against word k here and applied to line k below.
    std::vector<std::string> wordList;
    wordList.reserve(placements.size());
    for (const CrossedWord& placement : placements) wordList.push_back(placement.word);

    // A pick box paid for before a stop waits for its tap again.
    if (Prefs::PickBoxArmed()) GameState::Current().enablePickBox = true;
    std::vector<std::string> progress = GetLevelProgress();
    bool useProgress = false;
    if (!progress.empty()) {
        // Level records change between versions of the game: progress
        // saved on other words does not fit even where the shape is the same.
        const std::string savedWords = PlaysDaily() ? Prefs::DailyProgressWords() : Prefs::LevelProgressWords();
        // The shape test compares only counts and lengths, so a saved "110" would also fit another
        // three-letter word; the comparison of the words rules that out.
        useProgress = CheckLevelProgress(progress, wordList) && savedWords == BoardWords(wordList);
        if (!useProgress) {
            engine::Log::Info("The saved progress does not fit the board of " +
                              (PlaysDaily() ? std::string("the daily level")
                                            : "level " + std::to_string(Prefs::CurrentLevel())) +
                              "; starting it afresh");
            // Dropped before the lines are built, and the check at the end of Load then saves the
            // fresh state.
            ClearLevelProgress();
        }
    }

    engine::Engine& engine = engine::Engine::Current();
    for (size_t k = 0; k < placements.size(); ++k) {
        const CrossedWord& placement = placements[k];
        engine::GameObject& object =
            engine.Instantiate(templates->lineWord, lineWordsTr, "LineWord (" + placement.word + ")");
        LineWord& line = *object.GetComponent<LineWord>();  // the template's own part
        line.answer = engine::utf8::ToUpper(placement.word);
        line.cellSize = cellSize;
        line.crossedWord = placement;
        // Build reads answer, cellSize and crossedWord, so they are set before it, and SetProgress
        // needs the cells it creates.
        line.Build(rtl);
        // The index is in range: useProgress is true only when there are as many entries as
        // placements.
        if (useProgress) line.SetProgress(progress[k]);
        object.transform.SetLocalScale(1.0f);
        object.transform.SetLocalPosition({0, 0, 0});
        lines.push_back(&line);
    }

    // Needs all the lines, since the scale and centre come from the box around every cell.
    SetLinesPosition();
    // Restored progress may already solve the board, which then completes at once, but without the
    // compliment.
    CheckGameComplete(false);
}

// Places the lines on the grid, then centres the whole board and shrinks it to fit the panel. The
// order matters: the box is measured from unscaled positions, and the scale is applied to the
// parent of the lines afterwards.
void WordRegion::SetLinesPosition() {
    const float step = cellSize + cellSize * Const::CELL_GAP_COEF;
    for (LineWord* line : lines) {
        const Position p = line->crossedWord.position;
        line->transform().SetLocalPosition({static_cast<float>(p.x) * step, static_cast<float>(p.y) * step, 0});
    }

    // The box is measured in lineWordsTr's own layout units, where a cell's
    // place is its line's place plus its place in the line.
    float minX = 2147483648.0f, minY = 2147483648.0f;
    float maxX = -2147483648.0f, maxY = -2147483648.0f;
    // Without a cell the limits would keep their start values and give a meaningless box, so the
    // panel falls back to its smallest size.
    bool anyCell = false;
    for (const LineWord* line : lines) {
        const engine::Vec3 origin = line->transform().localPosition();
        for (const Cell* cell : line->cells) {
            const engine::Vec3 p = origin + cell->transform().localPosition();
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            anyCell = true;
        }
    }
    if (!anyCell) {
        lineWordsTr->transform.SetLocalScale(1.0f);
        parentTr->transform.SetSize({kMinPanelWidth, kMinPanelHeight});
        return;
    }

    // Positions are cell centres, so the box grows by half a cell on each side: a single cell of
    // 110 gives a box 110 wide, not 0. This also keeps the divisions below from dividing by zero.
    const float half = cellSize / 2;
    const float left = minX - half, right = maxX + half;
    const float bottom = minY - half, top = maxY + half;
    const engine::Vec3 centre{(left + right) / 2, (bottom + top) / 2, 0};
    // Moves every line by the same amount, so the middle of the box lands on the parent's origin
    // and scaling keeps it there.
    for (const auto& child : lineWordsTr->children())
        child->transform.SetLocalPosition(child->transform.localPosition() - centre);

    const float bw = right - left;
    const float bh = top - bottom;
    const float aw = rootCanvas->transform.size().x - kSideMargin;
    // The tighter side decides. For a box of 1000 by 500 in a space of 800 by 600, 2 is at least
    // 1.33, so the width rules and the scale is 0.8, which makes the height 400.
    float scale = bw / bh >= aw / kAvailableHeight ? aw / bw : kAvailableHeight / bh;
    // A small board keeps its cell size and is not enlarged.
    scale = std::min(scale, 1.0f);
    lineWordsTr->transform.SetLocalScale(scale);
    // The panel follows the scaled board, with margins added, but does not go below its minimum
    // size.
    parentTr->transform.SetSize({std::max(kMinPanelWidth, bw * scale + kSideMargin),
                                 std::max(kMinPanelHeight, bh * scale + kPanelExtraHeight)});
}

// Sorts a formed word into one of four outcomes: extra word, wrong word, already found, or newly
// found. The preview is coloured to match where the outcome is decided here, and fades out at the
// end in every case.
void WordRegion::CheckAnswer(std::string_view checkWord) {
    const std::string word = engine::utf8::ToUpper(checkWord);
    auto found = std::find_if(lines.begin(), lines.end(), [&](const LineWord* l) { return l->answer == word; });
    AnswerPreview* preview = Preview(textPreview);

    if (found == lines.end()) {
        // Answers are compared in upper case but validWords in lower case, so an entry of that
        // list matches only if it is stored in lower case.
        const std::string lower = engine::utf8::ToLower(word);
        if (std::find(validWords.begin(), validWords.end(), lower) != validWords.end()) {
            // The board's own ExtraWord goes before the shared instance; with neither, the word
            // has no effect beyond the fading preview.
            if (ExtraWord* extra = extraWord ? extraWord : ExtraWord::instance) extra->ProcessWorld(word);
        } else {
            if (preview) preview->SetWrongColor();
            if (!word.empty()) engine::Announce(word + " is not a word of this level.");
        }
    } else if ((*found)->IsShown()) {
        if (preview) preview->SetExistColor();
        (*found)->Pulse();
        engine::Announce(word + " is already found.");
    } else if (!DailyPlay::TutorialInPlay()) {
        // Outside the tutorial, answers may be found in any order.
        Accept(**found);
    } else if (word == "THE" && !isFirstWordCompleted) {
        // In the tutorial THE has to come first and HE is accepted only after it; the flag records
        // that step.
        isFirstWordCompleted = true;
        Accept(**found);
    } else if (word == "HE" && isFirstWordCompleted) {
        Accept(**found);
    }
    // Any other answer on the tutorial level is ignored.
    if (preview) preview->FadeOut();
}

// The shared ending for a newly found word. The cells are revealed before CheckGameComplete, which
// would otherwise save and judge the board without them.
void WordRegion::Accept(LineWord& line) {
    if (AnswerPreview* preview = Preview(textPreview)) preview->SetAnswerColor();
    engine::Announce("Found " + line.answer + ".");
    line.ShowAnswer();
    CheckGameComplete();
    if (Sound::instance) Sound::instance->Play(Sound::Others::Match, 1.0f);
}

// Runs after every change to the board, not just the last one, because it is also what saves the
// progress. The praise flag is false only for the check at the end of Load.
void WordRegion::CheckGameComplete(bool praise) {
    SaveLevelProgress();
    if (FirstLineNotShown()) return;
    // The solved board stays saved until the level-complete screen unlocks
    // the next level and drops it in the same commit: a stop in between
    // brings the solved board back, never an empty one.
    if (!PlaysDaily()) engine::Preferences().SetInt(kLevelCompleteKey, 1);
    LevelCompletion::Complete();
    // Short boards get no compliment: there must be more lines than kComplimentAfterLines.
    if (praise && lines.size() > kComplimentAfterLines)
        if (BoardPraise* praise = Praise(compliment)) praise->ShowRandom();
}

// The first in building order; null means that no line has a hidden cell, which CheckGameComplete
// reads as a solved board.
LineWord* WordRegion::FirstLineNotShown() const {
    auto it = std::find_if(lines.begin(), lines.end(), [](const LineWord* l) { return !l->IsShown(); });
    return it == lines.end() ? nullptr : *it;
}

// Reveals one letter of the first unfinished line, paid with a bulb token if there is one and
// otherwise from the balance.
void WordRegion::HintClick() {
    TutorialSteps::Announce(TutorialStep::HintPressed);
    const int32_t balance = CurrencyController::GetBalance();
    const int32_t cost = ConfigController::Config().hintCost;
    LocalData* tokens = LocalData::instance;

    if (tokens && tokens->totalLocalBulbs >= 1) {
        // The line is looked up before anything is spent, so a press on a solved board costs
        // nothing.
        if (LineWord* line = FirstLineNotShown()) {
            tokens->UpdateLocalBulb();
            line->ShowHint();
            // The payment comes before this call, which may already complete the level.
            CheckGameComplete();
            PlayerStats::CountHintUsed();
        }
    } else if (balance < cost) {
        DialogRequests::Show(DialogType::Shop, DialogShow::REPLACE_CURRENT);
    } else if (LineWord* line = FirstLineNotShown()) {
        line->ShowHint();
        // A missing LocalData skips only the deduction effect, not the debit.
        CurrencyController::DebitBalance(cost);
        if (tokens) tokens->PlayDeductionAnim("bulb", DeductionText(cost));
        CheckGameComplete();
        PlayerStats::CountHintUsed();
    }
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}

// Pays for a pick box and arms it. The letter itself is opened later by Cell::OnCellClick, which
// disarms it again and counts the use.
void WordRegion::PickBoxClick() {
    if (DailyPlay::TutorialInPlay()) {
        TutorialSteps::Announce(TutorialStep::PickBoxPressed);
    } else if (GameState::Current().enablePickBox) {
        if (Toast::instance) Toast::instance->ShowMessage(ToastText::kTapOnABox, 2);
        // Leaves before any payment, so a pick box that is already armed is not paid for twice.
        return;
    }
    const int32_t balance = CurrencyController::GetBalance();
    const int32_t cost = ConfigController::Config().pickBoxCost;
    LocalData* tokens = LocalData::instance;

    if (tokens && tokens->totalLocalHands >= 1) {
        tokens->UpdateLocalHand();
        GameState::Current().enablePickBox = true;
        // The flag in memory is what a tap on a cell reads; the saved one lets Load arm the pick
        // box again after a restart.
        Prefs::SetPickBoxArmed(true);
    } else if (balance < cost) {
        DialogRequests::Show(DialogType::Shop, DialogShow::REPLACE_CURRENT);
    } else {
        // Debited before arming, and reached only when no hand token is left and the balance
        // covers the cost.
        CurrencyController::DebitBalance(cost);
        GameState::Current().enablePickBox = true;
        Prefs::SetPickBoxArmed(true);
        if (tokens) tokens->PlayDeductionAnim("hand", DeductionText(cost));
    }
}

void WordRegion::SaveLevelProgress() {
    const bool daily = PlaysDaily();
    // An ordinary level is saved only while Prefs::IsLastLevel() holds; GetLevelProgress and
    // ClearLevelProgress apply the same condition, so other levels neither read nor overwrite that
    // progress.
    if (!daily && !Prefs::IsLastLevel()) return;
    std::vector<std::string> progress, words;
    progress.reserve(lines.size());
    for (const LineWord* line : lines) {
        std::string entry;
        entry.reserve(line->cells.size());
        // One mark per cell in letter order: a three-letter line with only its middle letter shown
        // gives "010". A crossing letter is marked in both lines, since IsShown asks the main
        // cell.
        for (const Cell* cell : line->cells) entry += cell->IsShown() ? '1' : '0';
        progress.push_back(std::move(entry));
        words.push_back(line->answer);
    }
    if (daily) {
        Prefs::SetDailyProgress(progress);
        // The words are stored next to the marks because Load accepts the marks only if the words
        // match.
        if (!words.empty()) Prefs::SetDailyProgressWords(BoardWords(words));
        return;
    }
    Prefs::SetLevelProgress(progress);
    if (!words.empty()) Prefs::SetLevelProgressWords(BoardWords(words));  // a board without lines stores nothing
}

// An empty result means there is nothing to restore, and Load then skips the comparison.
std::vector<std::string> WordRegion::GetLevelProgress() const {
    if (PlaysDaily()) return Prefs::DailyProgress();
    if (!Prefs::IsLastLevel()) return {};
    return Prefs::LevelProgress();
}

bool WordRegion::CheckLevelProgress(const std::vector<std::string>& levelProgress,
                                    const std::vector<std::string>& wordList) {
    if (levelProgress.size() != wordList.size()) return false;
    // Lengths are counted in code points, as the cells are: a word with an accented letter can
    // take more bytes than it has marks.
    for (size_t k = 0; k < wordList.size(); ++k)
        if (engine::utf8::Length(levelProgress[k]) != engine::utf8::Length(wordList[k])) return false;
    return true;
}

void WordRegion::ClearLevelProgress() {
    // Clears only the store that belongs to the kind of level being played, so a daily level
    // leaves ordinary progress alone.
    if (PlaysDaily()) Prefs::ClearDailyProgress();
    else if (Prefs::IsLastLevel()) Prefs::ClearLevelProgress();
}
