#pragma once
// Where the browser build finds its files in the page's file system: the program as if
// installed under /app (so the player's files go to the home folder, which persists), the font
// beside the data.

namespace plat {

inline constexpr const char* WebExePath = "/app/bin/orvalis";
inline constexpr const char* WebFontPath = "/app/share/orvalis/ipagp.ttf";
inline constexpr const char* WebHome = "/home/web_user";

}  // namespace plat
