/*
 * Turns locale settings into a list of wanted languages, most wanted first, and picks the
 * catalogue that serves it best. WantedLanguages or WantedLanguagesOfBrowser builds the list;
 * ChooseLanguage expands its entries through CatalogueNamesFor and asks the caller's hasCatalogue
 * about the names. CataloguePath and CataloguesIn tie such names to files. An empty string from
 * ChooseLanguage is an answer, the texts as designed, and not a failure.
 */
#include "platform/language.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/file_read.h"

namespace plat {

namespace {

// An unset variable reads as an empty one, so the callers test for empty alone.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Only a dot or an at sign may follow the C, so "C.UTF-8" matches and a longer name that merely
// starts with C does not.
bool IsCLocale(std::string_view locale) {
    return locale == "C" || locale == "POSIX" || locale.starts_with("C.") ||
           locale.starts_with("C@");
}

std::vector<std::string> Split(std::string_view list, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty parts are dropped: "de::fr" gives de and fr. The last part leaves start at size + 1,
    // which ends the loop; a trailing separator costs one more pass that adds nothing.
    while (start <= list.size()) {
        size_t end = list.find(separator, start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        if (end > start) {
            parts.emplace_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '@' || c == '-';
}

// The language part of a locale name: "pt" of "pt_BR.UTF-8@x".
std::string_view LanguagePart(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_.@"));
}

}  // namespace

LocaleEnvironment LocaleEnvironment::FromProcess() {
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

std::vector<std::string> WantedLanguages(const LocaleEnvironment& env) {
    std::string_view locale = env.lcAll;
    if (locale.empty()) {
        locale = env.lcMessages;
    }
    if (locale.empty()) {
        locale = env.lang;
    }
    // gettext ignores LANGUAGE under the C locale: the texts as designed.
    if (locale.empty() || IsCLocale(locale)) {
        return {};
    }
    std::vector<std::string> wanted = Split(env.language, ':');
    // The locale goes in whole, codeset and modifier included; CatalogueNamesFor takes it apart
    // later.
    if (wanted.empty()) {
        wanted.emplace_back(locale);
    }
    return wanted;
}

std::vector<std::string> WantedLanguagesOfBrowser(std::string_view list) {
    std::vector<std::string> wanted;
    for (std::string tag : Split(list, ',')) {
        // A language tag ("en-US") in the locale's spelling ("en_US").
        std::replace(tag.begin(), tag.end(), '-', '_');
        wanted.push_back(std::move(tag));
    }
    return wanted;
}

bool IsLanguageName(std::string_view text) {
    // With neither '/' nor '.' allowed, a name that passes stays a single folder below localeDir
    // in CataloguePath.
    return !text.empty() && text.size() <= 32 && std::all_of(text.begin(), text.end(), IsNameChar);
}

std::vector<std::string> CatalogueNamesFor(std::string_view language) {
    if (IsCLocale(language)) {
        return {};
    }
    std::string_view rest = language;
    std::string_view modifier;
    if (const size_t at = rest.find('@'); at != std::string_view::npos) {
        // The modifier keeps its '@', so the names below are built by plain appending.
        modifier = rest.substr(at);
        rest = rest.substr(0, at);
    }
    rest = rest.substr(0, rest.find('.'));  // the codeset: every catalogue is UTF-8
    const std::string_view lang = LanguagePart(rest);
    // IsLanguageName refuses empty text, so "x" takes the place of a modifier that is absent.
    if (lang.empty() || !IsLanguageName(rest) ||
        !IsLanguageName(modifier.empty() ? "x" : modifier)) {
        return {};
    }
    std::vector<std::string> names;
    // Without a territory rest and lang are the same, and the check drops the repeats: "pt@x"
    // gives pt@x and pt, not each of them twice.
    auto add = [&names](std::string name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    };
    if (!modifier.empty()) {
        add(std::string(rest) + std::string(modifier));
    }
    add(std::string(rest));
    if (!modifier.empty()) {
        add(std::string(lang) + std::string(modifier));
    }
    add(std::string(lang));
    return names;
}

std::string ChooseLanguage(std::string_view choice, const std::vector<std::string>& wanted,
                           const std::function<bool(const std::string&)>& hasCatalogue) {
    if (choice == OriginalLanguage) {
        return "";
    }
    // The name is checked before hasCatalogue sees it. A choice that fails either test is no
    // error: it falls through to the automatic search.
    if (!choice.empty() && choice != AutomaticLanguage && IsLanguageName(choice) &&
        hasCatalogue(std::string(choice))) {
        return std::string(choice);
    }
    for (const std::string& language : wanted) {
        // Japanese or C ends the search at its place in the list: for "fr:ja:de" with no French
        // catalogue the texts stay as designed, even when a German one exists.
        if (IsCLocale(language) || LanguagePart(language) == OriginalLanguage) {
            return "";
        }
        for (const std::string& name : CatalogueNamesFor(language)) {
            if (hasCatalogue(name)) {
                return name;
            }
        }
    }
    if (!wanted.empty() && hasCatalogue(std::string(FallbackLanguage))) {
        return std::string(FallbackLanguage);
    }
    return "";
}

std::string CataloguePath(const std::string& localeDir, std::string_view language) {
    return localeDir + std::string(language) + "/LC_MESSAGES/" + std::string(TextDomain) + ".mo";
}

std::vector<std::string> CataloguesIn(const std::string& localeDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code ec;
    // The error code keeps a missing or unreadable folder from throwing; the loop ends and what
    // was found so far is returned.
    for (fs::directory_iterator it(localeDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsLanguageName(name) && IsRegularFile(CataloguePath(localeDir, name))) {
            found.push_back(name);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace plat
