// The objective-mode controller: places the chosen vehicle, runs the level timer from its table,
// drives the pause, level-clear and game-over dialogs, pays for a cleared level and shows a
// progress bar while the next scene loads.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/scenes.h"
#include "platform/ui/text.h"

namespace rf {

class GameControllerScript : public Component {
  public:
    enum GameState : int32_t {
        isObjective = 0,
        isControlSelection = 1,
        isWaitForStart = 2,
        isGamePlay = 3,
        isPause = 4,
        isLevelClear = 5,
        isGameOver = 6,
        isLoading = 7,
    };

    // Level time limits in seconds: amateur by build index, pro at build index + 12.
    std::vector<int32_t> gameTimer = {300, 300, 360, 360, 340, 340, 200, 280, 200, 320, 300, 240, 300,
                                      180, 120, 240, 200, 260, 140, 240, 200, 300, 300, 240, 300};
    float presentLevelTimer = 0;  // seconds left
    int32_t mins = 0;
    int32_t secs = 0;
    std::string levelTime;
    float gameScore = 0;
    GameState currentState = isObjective;
    Ref<SceneObject> playerRef;
    std::vector<Ref<SceneObject>> planearray;
    Ref<SceneObject> instPoint;
    Ref<SceneObject> cameraObj;
    std::vector<Ref<SceneObject>> controls;
    Ref<SceneObject> pauseDialogue, levelClearDialogue, gameOverDialogue;
    Ref<Text> gameTime, gameScoreDisplay, pauseGameTime, levelClearTime, gameOverTime, pauseScore,
        levelClearScore, gameOverScore;
    Ref<SceneObject> winningText;
    int32_t typeOfControl = 0;
    Ref<AudioSource> bgMusic;
    AudioClip winningSound, gameoversound, instructions;
    AudioClip tempClip;
    Ref<SceneObject> loadingBG;
    TextureRef truck, blackBG, blueBG;
    std::shared_ptr<SceneLoad> loadingProgress;
    float counter = 0;  // progress bar, 0..100
    // The intro panel with the level's objective, shown until play begins.
    Ref<SceneObject> objectivePanel;

    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_gui() override;

    void pauseGame();
    void pauseElements(int32_t action);
    void levelClearMenu(int32_t action);
    void gameOverMenu(int32_t action);
    void LevelClear();
    void gameOver();
    void PlayMusic();
    // Ends the intro: from the start button, or 15 s after the level starts.
    void controlSelectionFunction();

    void instPlayer(int32_t index);
    void unlockingLevels();
    void clearScreen();
    void UpdateTime();
    Sequence showProgress();

    static void bind(TypeBuilder<GameControllerScript>& t);

  private:
    int build_index() const;
    void load_scene(int build_index);
    void leave_to_menu();
    void set_controls_active(bool active, bool except_engine = false);
};

template <>
struct EnumNames<GameControllerScript::GameState> {
    static constexpr std::pair<GameControllerScript::GameState, const char*> values[] = {
        {GameControllerScript::isObjective, "isObjective"},
        {GameControllerScript::isControlSelection, "isControlSelection"},
        {GameControllerScript::isWaitForStart, "isWaitForStart"},
        {GameControllerScript::isGamePlay, "isGamePlay"},
        {GameControllerScript::isPause, "isPause"},
        {GameControllerScript::isLevelClear, "isLevelClear"},
        {GameControllerScript::isGameOver, "isGameOver"},
        {GameControllerScript::isLoading, "isLoading"}};
};

// "{0:00}:{1:00}": minutes and seconds, two digits each at least.
std::string format_level_time(int32_t mins, int32_t secs);

}  // namespace rf
