#pragma once
// Which language the player's texts are in: what the environment asks for (the locale variables
// on the desktop, the browser's preferred languages on the page), read the way gettext reads
// them, and which of the catalogues present serves it.
//
// The game's own texts are Japanese as designed and stay so under a Japanese locale and under C
// or POSIX (scripted runs, the stored pictures); any other locale gets its catalogue, else
// English. Only the variables' text counts, never whether the locale is installed: containers
// often have C.UTF-8 alone.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The catalogues' file name: <locale folder>/<language>/LC_MESSAGES/orvalis.mo.
constexpr std::string_view TextDomain = "orvalis";
// The language of the texts as designed: no catalogue.
constexpr std::string_view OriginalLanguage = "ja";
// Where no catalogue serves a locale that is not Japanese.
constexpr std::string_view FallbackLanguage = "en";
// The player's choice that follows the environment.
constexpr std::string_view AutomaticLanguage = "auto";

// The locale variables, read once (tests give their own).
struct LocaleEnvironment {
    std::string language;  // $LANGUAGE
    std::string lcAll;     // $LC_ALL
    std::string lcMessages;
    std::string lang;
    static LocaleEnvironment FromProcess();
};

// The languages asked for, most wanted first: $LANGUAGE's list when the locale ($LC_ALL, else
// $LC_MESSAGES, else $LANG) is set and is not C or POSIX, else the locale itself. Empty under C or
// POSIX or with none set.
std::vector<std::string> WantedLanguages(const LocaleEnvironment& env);
// The same from the browser's navigator.languages, given comma-separated ("en-US,en").
std::vector<std::string> WantedLanguagesOfBrowser(std::string_view list);

// The catalogue names that serve a language, most specific first: "pt_BR.UTF-8@x" gives pt_BR@x,
// pt_BR, pt@x, pt. Empty for a name that is no language (C, POSIX, stray characters).
std::vector<std::string> CatalogueNamesFor(std::string_view language);
// Whether text is a catalogue name a settings file may hold: letters, digits, '_', '@', '-'.
bool IsLanguageName(std::string_view text);

// The catalogue the texts come from; empty for the texts as designed. choice: the player's
// ("auto" or empty follows wanted, "ja" the texts as designed, else a catalogue's name, followed
// when it exists). Automatic: the first wanted language that is Japanese (the texts as designed)
// or has a catalogue; none of them, English, but only when something other than C was asked for.
std::string ChooseLanguage(std::string_view choice, const std::vector<std::string>& wanted,
                           const std::function<bool(const std::string&)>& hasCatalogue);

// The catalogue of a language under a locale folder (ending in '/').
std::string CataloguePath(const std::string& localeDir, std::string_view language);
// The languages with a catalogue under a locale folder, sorted.
std::vector<std::string> CataloguesIn(const std::string& localeDir);

}  // namespace plat
