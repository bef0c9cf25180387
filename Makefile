# Set-up and everyday commands; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Rebuilds on a developer's machine reuse earlier compiles when ccache is there; CI has none.
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCHER := $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))

# Debian packages that building and installing the game need (make install checks these only;
# the screenshots the build takes are set in the IPA font; gettext's msgfmt compiles the texts in
# other languages, po/).
BUILD_DEBS := cmake g++ make pkg-config gettext qt6-base-dev libsdl2-dev libx11-dev libxrandr-dev \
        libxkbcommon-dev fonts-ipafont-gothic
# What the tests and the package checks need besides. The display tests start their own X
# servers: Xorg with the dummy video driver (its resolution and keyboard layout can be switched),
# Xvfb, openbox. The install tests validate the desktop entry and the metainfo; the package is
# built by dpkg-buildpackage and judged by lintian; gtk-launch starts the installed menu entry;
# git lists the files a package is built from.
TEST_DEBS := qt6-translations-l10n libxtst-dev googletest libgtest-dev libgmock-dev \
        libbenchmark-dev xserver-xorg-core xserver-xorg-video-dummy x11-xkb-utils xvfb openbox \
        dpkg-dev debhelper file desktop-file-utils appstream util-linux lintian libgtk-3-bin git
DEBS := $(BUILD_DEBS) $(TEST_DEBS)

# The browser build (make web) and its tests in headless Chromium and Firefox ESR (both driven
# through WebDriver BiDi: Debian packages no geckodriver; make bench drives Chromium through
# Selenium): only the targets that need them install these.
WEB_DEBS := emscripten libstb-dev python3-fonttools
WEB_TEST_DEBS := chromium chromium-driver firefox-esr python3-websockets python3-selenium \
                 python3-pil
# make bench also measures the real window under Xvfb: it maximises and finds it with these.
BENCH_DEBS := wmctrl xdotool
WEB_BUILD ?= build-web
# Debian's emscripten finds its JavaScript modules here.
WEB_ENV := NODE_PATH=/usr/share/nodejs

# The suite sees the texts as designed whatever the machine's locale (tests that want English
# set it themselves).
HEADLESS := QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=

ASAN_BUILD ?= build-asan
# make install: where the game goes (DESTDIR= stages it elsewhere, as packagers do).
PREFIX ?= /usr/local
INSTALL_TARGETS := orvalis orvalis_data orvalis_catalogues orvalis_icons orvalis_screenshots \
                   orvalis_changelog
# make deb: the source package and the binary packages, built by dpkg-buildpackage (debian/) from
# a copy of the tracked files in this folder.
DEB_BUILD ?= build-deb
SOAK_TICKS ?= 1000000
LIVE_FUZZ_SEEDS ?= 4-23
LIVE_FUZZ_TICKS ?= 4000

.PHONY: deps configure build run test test-steps bench soak soak-build golden demos \
        install uninstall install-check deb deb-check deb-reproducible clean web web-deps web-test-deps web-check

# Installs the missing ones of DEBS as root; anyone else gets the command to run as root.
deps:
	@missing=""; for p in $(DEBS); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ] && [ "$$(id -u)" != 0 ]; then \
	  echo "Missing Debian packages:$$missing. As root, run:"; \
	  echo "  apt-get install$$missing"; \
	  exit 1; \
	elif [ -n "$$missing" ]; then \
	  echo "Installing missing packages:$$missing"; \
	  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DORVALIS_TESTS=ON $(LAUNCHER)

web-deps:
	@$(MAKE) --no-print-directory deps DEBS="$(WEB_DEBS)"

web-test-deps:
	@$(MAKE) --no-print-directory deps DEBS="$(WEB_DEBS) $(WEB_TEST_DEBS)"

# The browser build: $(WEB_BUILD)/site holds the page (index.html, its icon), the program
# (index.js, index.wasm) and the Data folder with the font (index.data). Any static web server
# serves it.
web: configure web-deps
	cmake --build $(BUILD) -j$(JOBS) --target orvalis_data orvalis_icons orvalis_cp932_table
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DORVALIS_WEB_DATA=$(abspath $(BUILD))/Data -DORVALIS_WEB_ICONS=$(abspath $(BUILD))/icons/hicolor \
	  -DORVALIS_WEB_GENERATED=$(abspath $(BUILD))/generated
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)
	@echo "Serve it: cd $(WEB_BUILD)/site && python3 -m http.server 8000, then open http://localhost:8000/"

# The page in headless Chromium and Firefox ESR, served from 127.0.0.1 and played with real key
# presses and clicks: the title, a battle started by a key, the menu, the double click, the
# settings download and upload, keys let go of inside dialogs, the regression demos' end states,
# the pace on a fast screen, the ranking after a reload, storage blocked, replay errors, the
# pad's shake, the icon, and the pictures against the desktop build's.
web-check: web web-test-deps
	cmake --build $(BUILD) -j$(JOBS) --target orvalis
	@# The desktop game the tests compare with gets a Qt runtime folder of its own, removed after.
	runtime=$$(mktemp -d -t orvalis-runtime-XXXXXX) && \
	  XDG_RUNTIME_DIR=$$runtime /usr/bin/python3 tests/web/web_test.py $(WEB_BUILD)/site . $(BUILD)/orvalis; \
	  status=$$?; rm -rf "$$runtime"; exit $$status


build: configure
	cmake --build $(BUILD) -j$(JOBS)

# Only what playing needs: the game and its Data folder.
run: configure
	cmake --build $(BUILD) -j$(JOBS) --target orvalis
	./$(BUILD)/orvalis

# The whole suite, then a 50,000-tick soak under AddressSanitizer and UBSan, then the Debian
# packages built and checked and built again elsewhere, then the browser build in a browser; all
# with a TMPDIR of their own that must be empty at the end.
test: build soak-build
	bash tests/fresh_tmpdir.sh $(MAKE) --no-print-directory test-steps

# The package is built here without its own run of the suite (DEB_BUILD_OPTIONS=nocheck): the
# suite has just run in $(BUILD), and a second run would add a quarter to the time. make deb (as a
# distribution's builder does) runs it through dh_auto_test.
test-steps:
	cd $(BUILD) && $(HEADLESS) ctest --output-on-failure -j$(JOBS)
	cd $(ASAN_BUILD) && $(HEADLESS) ORVALIS_SOAK_TICKS=50000 ctest -R Soak --output-on-failure
	$(MAKE) deb-check DEB_BUILD_OPTIONS=nocheck
	bash tests/install/reproducible_deb_test.sh . $(JOBS) $(DEB_BUILD)
	bash tests/install/user_install_test.sh . $(JOBS)
	$(MAKE) web-check

soak-build: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIS_SANITIZE=ON $(LAUNCHER)
	cmake --build $(ASAN_BUILD) -j$(JOBS) --target test_soak

# The game, its data, desktop entry, icons, metainfo, man page and documentation under PREFIX.
# Only what building and installing need must be there (no test tools).
install: DEBS := $(BUILD_DEBS)
install: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DORVALIS_TESTS=OFF $(LAUNCHER) \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j$(JOBS) --target $(INSTALL_TARGETS)
	dist/install_record.sh before $(BUILD) "$(DESTDIR)" $(PREFIX)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)
	@# What make uninstall removes (the tests install from this build folder too).
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed-files.txt
	@# The folders it made; desktops pick up the new icon and menu entry at once (a package
	@# does this by trigger).
	dist/install_record.sh after $(BUILD) "$(DESTDIR)" $(PREFIX)

# Removes what the last make install put in place (give the same DESTDIR and PREFIX): its files,
# then the folders it made once they are empty; the desktop caches forget the game. The players'
# own files stay.
uninstall:
	@test -f $(BUILD)/installed-files.txt || \
	  { echo "Nothing to uninstall: $(BUILD)/installed-files.txt is missing"; exit 1; }
	@dist/install_record.sh check $(BUILD) "$(DESTDIR)" $(PREFIX)
	sed 's|^|$(DESTDIR)|' $(BUILD)/installed-files.txt | xargs -d '\n' rm -f
	dist/install_record.sh uninstall $(BUILD) "$(DESTDIR)" $(PREFIX)
	rm -f $(BUILD)/installed-files.txt

# The source package and the packages orvalis (the game in /usr/games) and orvalis-data (its data
# in /usr/share/games/orvalis), built by dpkg-buildpackage from a copy of the tracked files, in
# $(DEB_BUILD) (DEB_BUILD_OPTIONS=nocheck leaves out the tests it runs).
deb: deps
	bash dist/build_deb.sh . $(DEB_BUILD) $(JOBS)

# The packages as a reviewer sees them: lintian on the source and the binaries, the metainfo and
# desktop entry validators, the package's own test against them installed in a scratch root, and
# the game played from there by an unprivileged player.
deb-check: deb
	bash tests/install/deb_test.sh $(DEB_BUILD) tests/install

# make install as a user without root into ~/.local (HOME in a scratch folder): the apt-get line
# when a build package is missing; else installed, and the menu entry started by gtk-launch.
install-check: deps
	bash tests/install/user_install_test.sh . $(JOBS)

# Two builds of the packages in different folders give bit-identical packages.
deb-reproducible: deps
	bash tests/install/reproducible_deb_test.sh . $(JOBS)

# Rewrites the stored end states of the regression demos (after an intended change).
golden: build
	cd $(BUILD) && $(HEADLESS) ORVALIS_UPDATE_GOLDEN=1 ./tests/test_regression

# Records the winning demos afresh with the autopilot (after a change to the game's rules), then
# their end states.
DEMOS := tests/regression/demos
demos: build
	@set -e; for m in 1 2 3 4 5 6 7 8 9 10 11 12; do \
	  name=$$(printf 'mission%02d_won' $$m); \
	  ./$(BUILD)/orvalis_autopilot $(BUILD)/$$name.txt --mission $$m --until-won; \
	  { echo "# $$name, recorded by: orvalis_autopilot OUT --mission $$m --until-won"; \
	    cat $(BUILD)/$$name.txt; } > $(DEMOS)/$$name.txt; \
	done; \
	./$(BUILD)/orvalis_autopilot $(BUILD)/full_game.txt --until-ending; \
	{ echo "# full_game, recorded by: orvalis_autopilot OUT --until-ending"; \
	  cat $(BUILD)/full_game.txt; } > $(DEMOS)/full_game.txt
	$(MAKE) golden

# The full-length soak: a million ticks; then the live-game fuzzer (the real window under its own
# Xvfb with openbox, a random person at the keyboard) on a long seed set, each game replayed
# headless to the same end state (make test runs seeds 1-3 for 1500 ticks).
soak: soak-build build
	cd $(ASAN_BUILD) && $(HEADLESS) ORVALIS_SOAK_TICKS=$(SOAK_TICKS) ./tests/test_soak
	cd $(BUILD) && SDL_AUDIODRIVER=dummy ORVALIS_LIVE_FUZZ_SEEDS=$(LIVE_FUZZ_SEEDS) \
	  ORVALIS_LIVE_FUZZ_TICKS=$(LIVE_FUZZ_TICKS) ./tests/test_x11 --gtest_filter='LiveGameFuzzLong.*'

bench: configure
	cmake -S . -B $(BUILD) -DORVALIS_BENCH=ON
	cmake --build $(BUILD) -j$(JOBS) --target orvalis_bench orvalis
	$(HEADLESS) ./$(BUILD)/bench/orvalis_bench
	$(HEADLESS) python3 tools/peak_memory.py ./$(BUILD)/orvalis
	$(MAKE) --no-print-directory web
	$(WEB_ENV) cmake --build $(WEB_BUILD) --target orvalis_frame_bench
	cmake --build $(BUILD) -j$(JOBS) --target orvalis_frame_bench
	@native=$$(./$(BUILD)/bench/orvalis_frame_bench $(abspath $(BUILD))/orvalis) && \
	 web=$$(node $(WEB_BUILD)/orvalis_frame_bench.js $(abspath $(BUILD))/orvalis) && \
	 awk -v n="$$native" -v w="$$web" 'BEGIN { printf "Browser build (WebAssembly in node) against native, one combat frame of mission 11: %.1f us / %.1f us = %.2fx\n", w, n, w / n }'
	@$(MAKE) --no-print-directory deps DEBS="$(WEB_TEST_DEBS) $(BENCH_DEBS)"
	/usr/bin/python3 bench/screen_cost.py $(BUILD)/orvalis $(WEB_BUILD)/site .

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(DEB_BUILD) $(WEB_BUILD)
