// The player's texts in their language: the choice kept in the settings file, the catalogue it
// calls for, and the texts on the screen that follow a change at once.
#include "game/game.h"
#include "game/settings_values.h"
#include "platform/file_read.h"
#include "platform/language.h"

namespace orv {

namespace {

// A language name is short; a longer value is cut to this and then no name.
constexpr int LanguageBuffer = 40;

}  // namespace

void Game::ReadLanguage() {
    LanguageChoice.clear();
    LanguageChoiceChanged = false;
    const plat::IniValue v =
        SettingsFile.Get(LanguageSetting.section, LanguageSetting.key, LanguageBuffer);
    if (!v.found) {
        return;
    }
    if (!plat::IsLanguageName(v.value)) {
        // The player's text stays in the file: only a choice in the options dialog replaces it.
        SettingsProblems.push_back(
            BadValueMessage(LanguageSetting.section, LanguageSetting.key, v.value,
                            "is not a language (auto, ja, en or another catalogue's name)"));
        return;
    }
    LanguageChoice = v.value;
}

void Game::ApplyLanguage() {
    const auto present = [this](const std::string& language) {
        return !LocaleDir.empty() && plat::IsRegularFile(plat::CataloguePath(LocaleDir, language));
    };
    const bool automatic = LanguageChoice.empty() || LanguageChoice == plat::AutomaticLanguage ||
                           LanguageChoice == plat::OriginalLanguage;
    if (!automatic && !present(LanguageChoice) && LanguageProblemReported != LanguageChoice) {
        LanguageProblemReported = LanguageChoice;
        out.Warn("no texts in the language \"" + LanguageChoice + "\" (" +
                 plat::CataloguePath(LocaleDir, LanguageChoice) +
                 " is missing): the texts follow the system's language");
    }
    std::string language = plat::ChooseLanguage(LanguageChoice, WantedLanguages, present);

    plat::Catalogue texts;
    if (!language.empty()) {
        // English stands in for what another language's catalogue lacks.
        std::string error;
        if (language != plat::FallbackLanguage && present(std::string(plat::FallbackLanguage))) {
            texts.LoadFile(plat::CataloguePath(LocaleDir, plat::FallbackLanguage), &error);
        }
        plat::Catalogue chosen;
        if (chosen.LoadFile(plat::CataloguePath(LocaleDir, language), &error)) {
            texts.Overlay(chosen);
        } else {
            if (LanguageProblemReported != language) {
                LanguageProblemReported = language;
                out.Warn("the texts stay as designed: " + error);
            }
            texts.Clear();
            language.clear();
        }
    }
    const bool changed = language != TextLanguage;
    Texts = std::move(texts);
    TextLanguage = language;
    if (changed) {
        FillRankTitles();
        if (s.MessagePending != 0) {
            CaptionMessageLine();
        }
        out.TextsChanged();
    }
}

std::vector<std::string> Game::LanguagesPresent() const {
    return LocaleDir.empty() ? std::vector<std::string>() : plat::CataloguesIn(LocaleDir);
}

std::vector<LanguageOption> Game::LanguageOptions() const {
    // TRANSLATORS: the options dialog's language choice that follows the system's language.
    std::vector<LanguageOption> options = {{std::string(plat::AutomaticLanguage), N_("Automatic")},
                                           {std::string(plat::OriginalLanguage), "日本語"}};
    for (const std::string& language : LanguagesPresent()) {
        if (language != plat::OriginalLanguage) {
            options.push_back({language, LanguageName(language)});
        }
    }
    return options;
}

void Game::ChooseLanguage(const std::string& choice) {
    const std::string inForce =
        LanguageChoice.empty() ? std::string(plat::AutomaticLanguage) : LanguageChoice;
    if (choice == inForce || !plat::IsLanguageName(choice)) {
        return;
    }
    LanguageChoice = choice;
    LanguageChoiceChanged = true;
    ApplyLanguage();
}

std::string Game::LanguageName(const std::string& language) const {
    plat::Catalogue catalogue;
    std::string error;
    if (LocaleDir.empty() ||
        !catalogue.LoadFile(plat::CataloguePath(LocaleDir, language), &error)) {
        return language;
    }
    // TRANSLATORS: the name of your language, in your language ("Deutsch", "Français"): the
    // language choice of the options dialog lists it.
    constexpr std::string_view english = NC_("language name", "English");
    const std::string_view name = catalogue.Find("language name", english);
    return name == english && language != plat::FallbackLanguage ? language : std::string(name);
}

}  // namespace orv
