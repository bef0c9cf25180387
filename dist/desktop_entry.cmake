# Run by cmake --install: writes the desktop entry for the prefix being installed to. Its Exec is
# the command's name when the installed bin folder is on the PATH a desktop session has, else the
# full path, quoted as the Desktop Entry Specification asks (menus hide an entry whose command
# they cannot find, as with a prefix of ~/.local).
# Needs: ORVALIS_DESKTOP_IN, ORVALIS_DESKTOP_OUT, ORVALIS_BINDIR (relative to the prefix or not).
if(IS_ABSOLUTE "${ORVALIS_BINDIR}")
  set(bindir "${ORVALIS_BINDIR}")
else()
  set(bindir "${CMAKE_INSTALL_PREFIX}/${ORVALIS_BINDIR}")
endif()
string(REGEX REPLACE "/+" "/" bindir "${bindir}")
string(REGEX REPLACE "(.)/$" "\\1" bindir "${bindir}")
# Debian's PATH for every login.
set(usual_path /usr/local/bin /usr/bin /bin /usr/local/games /usr/games)
list(FIND usual_path "${bindir}" on_path)
if(on_path GREATER -1)
  set(ORVALIS_EXEC orvalis)
else()
  set(ORVALIS_EXEC "${bindir}/orvalis")
  if(ORVALIS_EXEC MATCHES "[ \t\n\"'\\\\<>~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" ORVALIS_EXEC "${ORVALIS_EXEC}")
    set(ORVALIS_EXEC "\"${ORVALIS_EXEC}\"")
    # The value is also a desktop-file string, whose escapes come on top.
    string(REPLACE "\\" "\\\\" ORVALIS_EXEC "${ORVALIS_EXEC}")
  endif()
  string(REPLACE "%" "%%" ORVALIS_EXEC "${ORVALIS_EXEC}")
endif()
configure_file("${ORVALIS_DESKTOP_IN}" "${ORVALIS_DESKTOP_OUT}" @ONLY)
