// Story picture scenes and the completion record.
//
// The pictures live in the data folder as bitmap files with a disguised first byte. We restore
// that byte in memory rather than on disk, so the data files always carry the marker: a
// read-only data folder or a crash during a load can never leave a plain picture behind.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "game/canvas.h"
#include "game/client_size.h"
#include "game/game.h"
#include "game/scene_file.h"
#include "platform/bitmap_file.h"
#include "platform/file_read.h"
#include "platform/user_files.h"

namespace orv {

namespace {

namespace fs = std::filesystem;

struct SceneInfo {
    uint8_t missionNo;
    uint8_t picture;  // the first picture; the ending switches to picture 6 at frame 300
    int32_t exitFrame;
};

constexpr SceneInfo Scenes[] = {
    {2, 4, 470}, {5, 1, 500}, {8, 2, 400}, {11, 3, 459}, {1, 5, 750},
};

const SceneInfo* FindScene(uint8_t missionNo) {
    for (const SceneInfo& scene : Scenes) {
        if (scene.missionNo == missionNo) {
            return &scene;
        }
    }
    return nullptr;
}

constexpr SceneCaption Captions[] = {
    // TRANSLATORS: the story's captions, one line each, drawn in bold 18-pixel type (17 in the
    // ending) from where the Japanese line starts on the 632-pixel picture: each must end
    // inside the picture. Kotomi is the heroine, a cheerful pilot who gets carried away.
    {2, 30, 99, 50, 400, N_("コトミ： お買い物～、お買い物～")},
    {2, 100, 199, 50, 400, N_("トカゲのボナさん： うっ、前が見えん！")},
    {2, 200, 299, 50, 400, N_("コトミ： ちょっと買いすぎたかなぁ？")},
    {2, 300, 399, 50, 400, N_("アン： １３５万リクスは平均的サラリーマンの給料")},
    {2, 300, 399, 50, 423, N_("       １３．４ヶ月分です。ちょっとではありません。")},
    {2, 400, 469, 50, 400, N_("コトミ： あっ、あの店も見よっと。")},
    {5, 30, 99, 80, 400, N_("コトミ： あ～、疲れた。")},
    {5, 100, 199, 80, 400, N_("作業員１： お疲れさまで・・・どひ～！！")},
    {5, 200, 299, 80, 400, N_("作業員２： すっ、スゴイ。")},
    {5, 300, 399, 80, 400, N_("作業員３： なんてハレンチな。")},
    {5, 400, 499, 80, 400, N_("コトミ： ちょっと、この戦闘機エアコン壊れてるわよ。")},
    {8, 30, 99, 80, 400, N_("コトミ： ふふっ、休暇よ、海よ、うふ。")},
    {8, 100, 199, 80, 400, N_("ピー、ブリッジからホロデッキ。艦長、敵襲です！")},
    {8, 200, 299, 80, 400, N_("コトミ： うふふ、し・あ・わ・せ")},
    {8, 300, 399, 80, 400, N_("ピー、艦長、いないんですか、艦長！！")},
    {11, 30, 99, 120, 400, N_("らんらん、らららら、らん、らららん")},
    {11, 130, 199, 120, 400, N_("ふーふー、ふふ、ふふ、ふん、ふふふん")},
    {11, 230, 299, 120, 400, N_("らららら、らんらら、らららら、らん")},
    {11, 330, 399, 120, 400, N_("らんらら、らんらん、らららら、らん")},
    {1, 30, 99, 40, 400, N_("大統領： 宇宙軍パイロット、コトミ・エークハルト殿")},
    {1, 100, 199, 27, 400, N_("大統領：建国への多大な功績を称え、ここに勲一等に・・")},
    {1, 200, 299, 40, 400, N_("コトミ： ふふっ、ふふふっ・・・")},
    {1, 301, 399, 50, 400, N_("コトミ： おっほっほっほ！今日からアタシが女王よ！！")},
    {1, 400, 499, 50, 400, N_("群集： うぉ～！女王さま～～！！")},
    {1, 500, 599, 50, 400, N_("こうして革命軍の新政府は、２時間３６分で崩壊。")},
    {1, 600, 699, 50, 400, N_("新たにコトミ銀河王国の建国が宣言されたのであった。")},
    {1, 700, 749, 300, 400, N_("おわり")},
};

}  // namespace

std::span<const SceneCaption> SceneCaptions() {
    return Captions;
}

void Game::PlayScene() {
    view.Panels[3].Visible = false;
    ++SceneFrame;
    const bool ending = s.MissionNo == 1;
    const SceneInfo* scene = FindScene(s.MissionNo);
    plat::Surface& f = res.FieldSurface;
    if (SceneFrame == 1) {
        if (scene != nullptr) {
            LoadScenePicture(scene->picture);
        }
        for (int i = 0; i < 3; ++i) {
            view.Panels[i].Visible = false;
        }
        f.SetSize(ClientWidth, FieldSize);
        f.Mode = plat::CopyMode::SrcCopy;
        PaintBlack(f, ClientWidth, FieldSize);
    }
    if (!ending && s.FireInput == 1) {
        SceneFrame += 10;  // holding fire hurries a mission scene, never the ending
    }
    f.Font.Set(plat::clWhite, ending ? 17 : 18, true);

    const plat::Surface& picture = res.SceneBitmap;
    switch (s.MissionNo) {
        case 2:
            f.Draw(25, 0, picture);
            break;
        case 5:
            f.Draw(0, 0, picture);
            break;
        case 8:
            // Right to left across the wide picture, one column per frame.
            if (SceneFrame < 346) {
                ScenePanRect = {346 - SceneFrame, 0, 978 - SceneFrame, FieldSize};
            }
            f.CopyRect({0, 0, ClientWidth, FieldSize}, picture, ScenePanRect);
            break;
        case 11:
            // Up the tall picture, two rows per frame.
            if (SceneFrame < 479) {
                ScenePanRect = {0, 961 - 2 * SceneFrame, 600, 1414 - 2 * SceneFrame};
            }
            f.CopyRect({20, 0, 620, FieldSize}, picture, ScenePanRect);
            break;
        case 1:
            if (SceneFrame < 300) {
                f.Draw(20, 2, picture);
            } else {
                f.Draw(45, 0, picture);
            }
            break;
        default:
            break;
    }
    for (const SceneCaption& c : Captions) {
        if (c.missionNo == s.MissionNo && c.first <= SceneFrame && SceneFrame <= c.last) {
            f.TextOut(c.x, c.y, Tr(c.text));
        }
    }
    if (ending && SceneFrame == 300) {
        // Frame 300 is black; the second picture shows from the next frame on.
        LoadScenePicture(6);
        PaintBlack(f, 629, 483);
    }

    if (SceneFrame >= SceneExitFrame() && s.FireInput == 1) {
        GameState = ending ? StateTitle : StateBattle;
        SceneFrame = 0;
        for (int i = 0; i < 3; ++i) {
            view.Panels[i].Visible = true;
        }
        f.SetSize(FieldSize, FieldSize);
        if (s.MissionNo == 2 || s.MissionNo == 5) {
            PaintBlack(res.Window, ClientWidth, FieldSize);
        } else {
            PaintBlack(res.Window, 629, 483);
        }
    }
    res.Window.Draw(0, 0, f);
}

int32_t Game::SceneExitFrame() const {
    const SceneInfo* scene = FindScene(s.MissionNo);
    return scene != nullptr ? scene->exitFrame : 0;
}

void Game::LoadScenePicture(uint8_t n) {
    SetTimerEnabled(false);
    res.SceneBitmap = plat::Surface();
    const std::string number = std::to_string(n);
    const std::string path = DataDir + "VC" + number + ".kbe";

    // Only a regular file of a sane size is read: a folder, a FIFO or a device in its place
    // would throw, block or never end.
    plat::FileRead file = plat::ReadRegularFile(path, MaxScenePictureBytes);
    std::string error = file.error;
    bool loaded = false;
    if (file.ok) {
        std::string& bytes = file.bytes;
        const uint8_t onDisk = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]);
        if (!bytes.empty()) {
            bytes[0] = 'B';
        }
        loaded =
            plat::LoadBitmapBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                  res.SceneBitmap, &error);
        if (loaded && onDisk != SceneFileMarker) {
            // A plain picture in the data folder gets its disguise back, as after every load;
            // through the one writer, so a link never carries the byte out of the folder. A
            // folder we may not write (an installation) keeps the plain picture.
            bytes[0] = static_cast<char>(SceneFileMarker);
            std::string ignored;
            plat::ReplaceFileBytes(path, bytes, &ignored);
        }
    }
    if (!loaded) {
        // The scene then plays on black with its captions.
        out.Warn("story picture " + path + " not shown: " + error);
    } else {
        WriteBonusCopy(n);
    }
    SetTimerEnabled(true);
}

void Game::WriteBonusCopy(uint8_t n) {
    if (UserDir.empty()) {
        return;  // a replay of someone's game, or no place for the player's files
    }
    const std::string folder = UserDir + "Omake";
    const std::string copy = folder + "/Image" + std::to_string(n) + ".bmp";
    std::string error;
    // The player's folders are made when first needed, private as the XDG rules ask.
    // A folder that cannot be made is the reason the copy cannot be written.
    if (plat::FolderStaysInside(folder, &error) && plat::MakeFolders(folder, &error) &&
        plat::ReplaceFileBytes(copy, plat::EncodeBitmap(res.SceneBitmap), &error)) {
        return;
    }
    if (!BonusCopyFailureReported) {
        BonusCopyFailureReported = true;
        out.Warn("bonus picture not written: " + error);
    }
}

void Game::WriteCompletionRecord() {
    if (UserDir.empty()) {
        return;
    }
    plat::Surface record(100, 50);
    // A new bitmap: white, black text on white, the default font.
    record.BrushColor = plat::clWhite;
    record.FillRect({0, 0, 100, 50});
    record.TextOut(5, 4, std::to_string(s.FrameCount));
    std::string bytes = plat::EncodeBitmap(record);
    bytes[0] = static_cast<char>(SceneFileMarker);
    std::string error;
    if (!plat::MakeFolders(UserDir, &error) ||
        !plat::ReplaceFileBytes(UserDir + "time.tim", bytes, &error)) {
        out.Warn("completion record not written: " + error);
    }
}

}  // namespace orv
