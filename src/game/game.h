#pragma once
// The game object: owns every piece of state and runs one frame per tick. No widget code here;
// the window reaches the player through Output and Questions. The sections below follow the
// files that define their methods.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/client_size.h"
#include "game/combat_state.h"
#include "game/command.h"
#include "game/game_paths.h"
#include "game/host.h"
#include "game/settings_table.h"
#include "game/sim_state.h"
#include "platform/catalogue.h"
#include "platform/image_list.h"
#include "platform/ini_profile.h"
#include "platform/key_latch.h"
#include "platform/surface.h"

namespace orv {

// What a panel of the main window shows; the window mirrors it.
struct PanelView {
    std::string Caption;
    bool Visible = true;
    plat::TColor FontColor = plat::clLime;
};

struct MenuView {
    bool PauseEnabled = false;
    bool PauseChecked = false;
    bool GameOverEnabled = false;
};

// What the window reads from the game besides its picture: the panels, the pop-up menu's items
// and the mouse cursor.
struct WindowView {
    std::array<PanelView, 4> Panels;  // Panel1..Panel4
    MenuView Menu;
    bool CursorHidden = false;
};

// Surfaces and sprites, built at start-up and kept for the whole run.
struct Resources {
    plat::Surface FieldSurface;
    plat::Surface PanelSurface;
    plat::Surface RadarSurface;
    plat::Surface RadarGrid;
    plat::Surface DenseStarLayer;
    plat::Surface SparseStarLayer;
    plat::Surface StarTile;
    plat::Surface SceneBitmap;
    plat::Surface Window{ClientWidth, ClientHeight};  // the main window's client picture
    // The title's ranking as last drawn, laid over each title frame, and what it was drawn from.
    plat::Overlay Ranking;
    std::array<RankEntry, 5> RankingTable{};
    std::vector<std::string> RankingNames;
    std::vector<std::string> RankingTitles;
    plat::FontSpec RankingFont;
    std::string RankingLanguage;  // the headings' language

    plat::ImageList ImageList1{16, 16};
    plat::ImageList ImageList2{16, 16};
    plat::ImageList ImageList3{169, 450};
    plat::ImageList ImageList4{16, 16};
    plat::ImageList ImageList5{16, 16, plat::DrawingStyle::Dimmed};
    plat::ImageList ImageList6{48, 96};
    plat::ImageList ImageList7{16, 16};
    plat::ImageList ImageList8{16, 16};
};

// A pilot name as the ranking keeps it, however it came (typed, or from a recording's header):
// without control characters, and what CP932 has no character for shown as "?" from the start,
// as it will be after the next start.
std::string NameAsTyped(std::string_view typed);

// The simulation state is the game's base, so its fields read as the game's own; Sim() is the
// whole value, to copy or to assign.
class Game : public SimState {
  public:
    // What goes out reaches output; the questions go to asked.
    Game(Output& output, Questions& asked, const GamePaths& paths);
    Game(Host& host, const GamePaths& paths);
    // The layout beside an executable named "orvalis" in exeDir (with a trailing slash). Empty:
    // no folder at all, and so no settings file.
    Game(Host& host, const std::string& exeDir);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    SimState& Sim() { return *this; }
    const SimState& Sim() const { return *this; }

    // ---- Start-up, closing and the timer (game.cpp)
    // The start-up sequence. False when it could not finish (a sprite failed to load: the error
    // has been shown and the program should end with a non-zero status).
    bool FormCreate();
    void SplashProgress(int position);
    void BuildStarTile(int rounds);
    void BuildRadarGrid();
    bool FormCloseQuery();  // true when the window may close
    void FormClose();
    void SetTimerEnabled(bool enabled);
    void SetTimerInterval(int ms);

    // ---- Tick, input and game states (tick.cpp)
    void Timer1Timer(plat::KeySource& keys);
    void SampleKeys(plat::KeySource& keys);
    void RunStateFrame();
    void TogglePause();
    void PauseFrame();
    void AppMinimize();
    // Whether the window losing the focus to another program pauses now: in a battle, like
    // minimising, unless the player turned it off. The run then gives the pause command, so a
    // recording holds it.
    bool PausesOnFocusLoss() const;
    // A command from the window: a released key's (P, O, Delete), the menu's give-up
    // (GameOver1Click), the window minimised (AppMinimize).
    void Perform(Command command);
    void GameOver1Click();

    // ---- Title screen (title.cpp)
    // The rank a ranking row shows: the promotion rules applied to the row's mission and points,
    // starting from rank 0 so a row that meets none shows the lowest rank.
    uint8_t RankForRow(uint8_t stage, uint8_t point);
    void TitleFrame();
    // The ranking block of the title (heading, five rows with their insignia) on a surface or an
    // overlay, in the field's font.
    template <typename Target>
    void DrawRanking(Target& target);
    // Left/right move MenuChoice between its two items (title menu, continue screen).
    void MenuCursorStep(bool keysLive);
    // Start on the title menu; mission is 1 there, other values serve practice and tests.
    void StartNewGame(uint8_t mission = 1);

    // ---- The player's texts in their language (texts.cpp)
    // A text as the player reads it: its translation in the chosen language, else the text as
    // designed. tools/update_catalogue.sh collects every text given to Tr, TrIn and N_ into
    // po/orvalis.pot. The view lives until the language changes.
    std::string_view Tr(std::string_view text) const { return Texts.Find(text); }
    // The same where one source text has two meanings: context tells them apart.
    std::string_view TrIn(std::string_view context, std::string_view text) const {
        return Texts.Find(context, text);
    }
    // The player's choice of language from the settings file just read.
    void ReadLanguage();
    // Takes the catalogue the choice and the environment call for; the texts on the screen
    // follow at once.
    void ApplyLanguage();
    // The languages a catalogue is present for, by their names in the locale folder.
    std::vector<std::string> LanguagesPresent() const;
    // A catalogue's language by its own name ("English"); its folder name when it has none.
    std::string LanguageName(const std::string& language) const;
    // What the options dialog offers: automatic, the texts as designed, each catalogue present.
    std::vector<LanguageOption> LanguageOptions() const;
    // The player's choice from the options dialog: kept in the settings file from now on and
    // applied at once, when it differs from the one in force.
    void ChooseLanguage(const std::string& choice);
    // What the environment asks for, most wanted first (the locale variables, the browser's
    // languages); empty for the C locale. Set by the run before start-up.
    std::vector<std::string> WantedLanguages;
    // [Language] Texts: "auto", "ja" (the texts as designed) or a catalogue's language; empty
    // when the file names none. Written back only once the player changed it.
    std::string LanguageChoice;
    bool LanguageChoiceChanged = false;
    std::string LocaleDir;     // the catalogues' folder; empty: none
    std::string TextLanguage;  // the catalogue in use; empty: the texts as designed
    plat::Catalogue Texts;
    // A chosen language whose catalogue is missing or damaged is reported once.
    std::string LanguageProblemReported;

    // ---- Options dialog (options.cpp)
    void ShowOptions();

    // ---- Combat frame (combat_frame.cpp)
    void CombatFrame();
    void FrameCounterStep();
    void ControlsStep();
    void ShipMotionStep();
    void OperationAreaStep();
    void StarBackground();
    void ShipStep();
    void CopyToWindow();

    // ---- Geometry shared by every mover (geometry.cpp)
    bool IsVisible(int32_t x, int32_t y) const;
    static bool InSquare(int32_t left, int32_t top, int32_t side, int32_t px, int32_t py);
    static int32_t Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void HeadingVector(int32_t heading, int32_t speed);
    static int32_t TurnToward(int32_t targetX, int32_t targetY, int32_t x, int32_t y,
                              int32_t heading);

    // ---- Ship motion and controls (ship_motion.cpp)
    void ApplyControls();
    void ShipVelocity();

    // ---- Explosions and hit effects (explosions.cpp)
    void SpawnExplosion(int32_t x, int32_t y);
    void AnimateExplosion(int slot);
    void ExplosionStep();
    void BigShipBurst();
    void ShipHitBlink();
    void BossHitBlink();

    // ---- Lasers and missiles (lasers_missiles.cpp)
    // What a projectile's hit point does to the craft it is in; sides of the squares tested.
    struct HitRule {
        int32_t craftSide;
        int32_t bossSide;
        int32_t bigShipSide;
        bool alertsBoss;
        bool silentOffScreen;
    };
    static constexpr HitRule LaserHits{24, 24, 50, true, false};
    static constexpr HitRule MissileHits{20, 20, 35, false, true};
    void FireLaser();
    // True when anything was hit; the caller then ends its projectile.
    bool ProjectileHits(int32_t x, int32_t y, const HitRule& rule);
    void LaserPass();
    void TargetLockStep();
    void LockTarget(int slot);
    void MissileLaunch();
    void MissileFlight();
    void SmokeTrail();
    void MissileDraw();

    // ---- Enemy craft (enemies.cpp)
    void MoveCraft(int slot);
    void AimCraft(int slot);     // one heading step towards the ship, wrapped
    void WanderCraft(int slot);  // one random heading step, left unwrapped
    // FighterC and Boss: start a dodge when the ship is behind.
    void DodgeTrigger(int slot);
    // FighterC and Boss on an aim phase: one step away while dodging, else one step towards.
    void DodgeOrTurn(EnemyRecord& e) const;
    void FighterAStep(int slot);
    void FighterBStep(int slot);
    void FighterCStep(int slot);
    void EscortStep(int slot);
    void BossStep();
    void TurretStep(int slot);
    void BigShipStep();
    void CraftPass(int slot);  // run a live craft's routine, then draw it when in view
    void CraftFirstGroup();    // FighterA, Escort, FighterC, Boss
    void BigShipPass();
    void TurretPass();
    void FighterBPass();

    // ---- Enemy fire and hits on the ship (enemy_fire.cpp)
    bool ReachesShip(int32_t x, int32_t y) const;  // a weapon's hit test against a live ship
    void ShipHit();
    void SpawnEnemyShot(int32_t x, int32_t y, int32_t heading);
    void SpawnTurretShot(int32_t x, int32_t y, int32_t heading);
    bool LaunchPhoton(int32_t x, int32_t y, bool withSoundCue);
    void EnemyShotPass();
    void TurretShotPass();
    void SteerPhoton(int slot);
    void PhotonPass();

    // ---- Missions and promotion (missions.cpp)
    void SetupMission();
    void PromoteRank();

    // ---- Mission intro, game over and mission complete (mission_flow.cpp)
    // The continue countdown's digit for an OutroCounter above 20.
    static int CountdownDigit(uint8_t outroCounter);
    void GameOverStep();
    void MissionCompleteStep();

    // ---- Sound cues, message line, intro and zoom (presentation.cpp)
    void PlaySoundCue();
    void ShowMessageLine();
    // The message line's text and colour for MessageCode (step 2 of ShowMessageLine).
    void CaptionMessageLine();
    void MissionIntro();
    void ZoomIn();
    static constexpr int ZoomStepMs = 12;  // how long each zoom step stays on the screen
    // Full paths of the sound files by cue 1..5, built once so playing allocates nothing.
    std::array<std::string, 6> SoundPaths;

    // ---- Side panel and radar (side_panel.cpp)
    void FillRankTitles();  // the six titles in the language of JapaneseRankTitles
    void DrawRadar();
    void DrawRankBadge();
    void DrawSidePanel();
    // The four panels over the window picture (Panel1..Panel4 at PanelPlaces), each shown one a
    // navy box with its caption: drawn when the picture is shown or saved, not at every tick.
    void DrawPanels();
    // Millisecond clock of the execution-speed meter; nullptr means the platform's tick count.
    // Tests put their own clock here.
    uint32_t (*TickSource)() = nullptr;
    uint32_t LastMeterTick = 0;
    std::vector<std::string> RankTitles;

    // ---- Story scenes, bonus pictures and the completion record (scenes.cpp)
    void PlayScene();
    // The frame of the running scene from which the fire key ends it.
    int32_t SceneExitFrame() const;
    void LoadScenePicture(uint8_t n);
    void WriteBonusCopy(uint8_t n);  // Omake/Image<n>.bmp from SceneBitmap
    void WriteCompletionRecord();
    // A bonus copy that cannot be written is reported the first time only: the next pictures
    // would fail for the same reason.
    bool BonusCopyFailureReported = false;

    // ---- Settings file (settings.cpp)
    // Start-up reading: LoadSettingsFile reads the file once (and the language, which the
    // splash already speaks); ReadSettings, CheckSceneFiles and LoadRanking read that copy.
    void LoadSettingsFile();
    void ReadSettings();
    void ReadVolumeAndControls();  // our own sections, read with the rest
    void CheckSceneFiles();
    void ShowErrorPaused(const std::string& message);  // the error box with the timer stopped
    // What start-up found wrong in the settings file (unreadable, values that are no numbers),
    // shown together in one error box once the window is up.
    void ReportSettingsProblems();
    // The whole file in one step; false (reported as a warning, the reason in *reason) when it
    // could not be written.
    bool WriteSettings(std::string* reason = nullptr);
    // WriteSettings during play (after a ranking entry, after OK in the options dialog): a
    // failure is also shown to the player, once a run.
    void SaveSettingsNow();
    // Beside the executable, named after it, extension ".INI". Empty: a run without a settings
    // file, nothing is read or written.
    std::string IniPath;
    // Off for a replay that brings its own settings: the player's file is left alone.
    bool PersistSettings = true;
    std::vector<std::string> SettingsProblems;
    plat::IniFile SettingsFile;  // as read at start-up
    bool SettingsFileRead = false;
    bool SettingsFileLoaded = false;  // by LoadSettingsFile, for the ReadSettings that follows
    bool SettingsWriteFailureShown = false;  // a failed write during play is shown once a run

    // ---- Ranking (ranking.cpp)
    void LoadRanking();
    void CompleteRankNames();  // fills missing names from the built-in ranking
    void SetRankKeys(plat::IniFile& file);
    void EnterRanking();
    void ResetRanking();

    // ---- Sprites and drawing (sprites.cpp)
    bool LoadSprites();
    // Off: every surface keeps its state but draws nothing, for measuring the logic alone.
    void SetDrawingEnabled(bool on);
    // Draws image index of list at the view position of world (x, y) on FieldSurface.
    void DrawAtWorld(const plat::ImageList& list, int index, int32_t x, int32_t y);

    // ---- The rest of the state: plain data, public so tests and tools can set up any situation.
    Output& out;
    Questions& questions;
    std::string DataDir;
    // Where the bonus pictures and the completion record go; empty: they are not written.
    std::string UserDir;
    // The player's keys and pad controls: not part of a game's path (a recording holds the game's
    // keys), so outside the simulation state.
    Bindings bindings = DefaultBindings();
    // As the settings file gave them: a damaged value keeps its text while they stay so.
    Bindings BindingsAsRead = DefaultBindings();
    int IntervalAsRead = IntervalSetting.defaultValue;
    uint8_t VolumeAsRead = static_cast<uint8_t>(VolumeSetting.defaultValue);
    Resources res;
    WindowView view;
    int SplashPosition = 0;
};

// Where the panels sit on the window picture: the message line, points, missiles and the frame
// counter.
extern const std::array<plat::TRect, 4> PanelPlaces;

// A story caption: drawn in every frame first..last of the scene of missionNo, its text cell's
// top-left at (x, y) of the scene's picture.
struct SceneCaption {
    uint8_t missionNo;
    int32_t first;
    int32_t last;
    int x;
    int y;
    const char* text;  // as designed; shown translated
};
std::span<const SceneCaption> SceneCaptions();

// Rank insignia per RankIndex: ImageList2 images at three places 10 pixels apart (0 = none).
extern const std::array<std::array<int, 3>, 6> RankInsignia;

// Kill quota per mission 1..12 (index 0 unused).
extern const std::array<uint8_t, 13> KillsNeeded;

}  // namespace orv
