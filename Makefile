# Set-up and everyday commands; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Rebuilds on a developer's machine reuse earlier compiles when ccache is there; CI has none.
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCHER := $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))

# Debian packages the build, the tests and the game need. The display tests start their own X
# servers: Xorg with the dummy video driver (its resolution and keyboard layout can be switched),
# Xvfb, openbox. gettext compiles and checks the texts in other languages (po/). The last line:
# installing and packaging, and the tests that check the installed files and the package
# (lintian; git dates the package by the last commit).
DEBS := cmake g++ make pkg-config gettext qt6-base-dev qt6-translations-l10n libsdl2-dev \
        libx11-dev libxrandr-dev libxtst-dev libxkbcommon-dev fonts-ipafont-gothic googletest \
        libgtest-dev libgmock-dev libbenchmark-dev xserver-xorg-core xserver-xorg-video-dummy \
        x11-xkb-utils xvfb openbox \
        dpkg-dev file desktop-file-utils appstream util-linux lintian git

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

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# The suite sees the texts as designed whatever the machine's locale (tests that want English
# set it themselves).
HEADLESS := QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=

ASAN_BUILD ?= build-asan
# make install: where the game goes (DESTDIR= stages it elsewhere, as packagers do).
PREFIX ?= /usr/local
INSTALL_TARGETS := orvalis orvalis_data orvalis_catalogues orvalis_icons orvalis_screenshots \
                   orvalis_changelog
# make deb: its own build folder, configured without the tests, with Debian's hardening flags and
# the source and build folders mapped away, dated by the last commit, so two clones anywhere give
# the same package.
DEB_BUILD ?= build-deb
DEB_BUILD_DIR = $(abspath $(DEB_BUILD))
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
DEB_ENV = SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) DEB_BUILD_MAINT_OPTIONS=hardening=+all
SOAK_TICKS ?= 1000000
LIVE_FUZZ_SEEDS ?= 4-23
LIVE_FUZZ_TICKS ?= 4000

.PHONY: deps configure build run test bench soak soak-build golden demos install uninstall deb \
        deb-check deb-reproducible clean web web-deps web-test-deps web-check

deps:
	@missing=""; for p in $(DEBS); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:$$missing"; \
	  $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(LAUNCHER)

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
	/usr/bin/python3 tests/web/web_test.py $(WEB_BUILD)/site . $(BUILD)/orvalis


build: configure
	cmake --build $(BUILD) -j$(JOBS)

# Only what playing needs: the game and its Data folder.
run: configure
	cmake --build $(BUILD) -j$(JOBS) --target orvalis
	./$(BUILD)/orvalis

# The whole suite, then a 50,000-tick soak under AddressSanitizer and UBSan, then the Debian
# package checked, then the browser build in a browser.
test: build soak-build
	cd $(BUILD) && $(HEADLESS) ctest --output-on-failure -j$(JOBS)
	cd $(ASAN_BUILD) && $(HEADLESS) ORVALIS_SOAK_TICKS=50000 ctest -R Soak --output-on-failure
	$(MAKE) deb-check
	$(MAKE) web-check

soak-build: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIS_SANITIZE=ON $(LAUNCHER)
	cmake --build $(ASAN_BUILD) -j$(JOBS) --target test_soak

# The game, its data, desktop entry, icons, metainfo, man page and documentation under PREFIX.
install: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(LAUNCHER) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j$(JOBS) --target $(INSTALL_TARGETS)
	dist/install_record.sh before $(BUILD) "$(DESTDIR)" $(PREFIX)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)
	@# What make uninstall removes (the tests install from this build folder too).
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed-files.txt
	@# The folders it made; desktops pick up the new icon and menu entry at once (a package
	@# does this by trigger).
	dist/install_record.sh after $(BUILD) "$(DESTDIR)" $(PREFIX)

# Removes what the last make install put in place (give the same DESTDIR): its files, then the
# folders it made once they are empty; the desktop caches forget the game. The players' own files
# stay.
uninstall:
	@test -f $(BUILD)/installed-files.txt || \
	  { echo "Nothing to uninstall: $(BUILD)/installed-files.txt is missing"; exit 1; }
	sed 's|^|$(DESTDIR)|' $(BUILD)/installed-files.txt | xargs -d '\n' rm -f
	dist/install_record.sh uninstall $(BUILD) "$(DESTDIR)" $(PREFIX)
	rm -f $(BUILD)/installed-files.txt

# A Debian package in $(DEB_BUILD)/package (the game in /usr/games, its data in
# /usr/share/games/orvalis).
deb: deps
	@test -n "$(SOURCE_DATE_EPOCH)" || \
	  { echo "make deb: no git history to date the package; set SOURCE_DATE_EPOCH"; exit 1; }
	@# The package ships a stripped executable, so it is compiled without debug information: the
	@# build ID hashes the linked file, and debug information keeps traces of the build folder.
	$(DEB_ENV) cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIS_TESTS=OFF \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-g0 -DNDEBUG" \
	  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
	  -DORVALIS_DATA_INSTALL_DIR=share/games/orvalis $(LAUNCHER) \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_ENV) dpkg-buildflags --get CPPFLAGS) \
	    $$($(DEB_ENV) dpkg-buildflags --get CXXFLAGS) \
	    -ffile-prefix-map=$(CURDIR)=. -ffile-prefix-map=$(DEB_BUILD_DIR)=build" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_ENV) dpkg-buildflags --get LDFLAGS)"
	$(DEB_ENV) cmake --build $(DEB_BUILD) -j$(JOBS) --target $(INSTALL_TARGETS)
	$(DEB_ENV) dist/build_deb.sh $(DEB_BUILD) $(DEB_BUILD)/package

# The package as a reviewer sees it: lintian, the metainfo and desktop entry validators, its
# files, and the game played from it by an unprivileged player.
deb-check: deb
	bash tests/install/deb_test.sh $(DEB_BUILD)/package tests/install

# Two clones of the last commit in different folders give bit-identical packages.
deb-reproducible: deps
	bash tests/install/reproducible_deb_test.sh $(CURDIR) $(JOBS)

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
