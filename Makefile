# Set-up and everyday commands; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Rebuilds on a developer's machine reuse earlier compiles when ccache is there; CI has none.
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCHER := $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))

# Debian packages the build, the tests and the game need. The display tests start their own X
# servers: Xorg with the dummy video driver (its resolution can be switched), Xvfb, openbox. The
# last line: installing and packaging, and the tests that check the installed files.
DEBS := cmake g++ make pkg-config qt6-base-dev qt6-translations-l10n libsdl2-dev \
        libx11-dev libxrandr-dev fonts-ipafont-gothic googletest libgtest-dev libgmock-dev \
        libbenchmark-dev xserver-xorg-core xserver-xorg-video-dummy xvfb openbox \
        dpkg-dev file desktop-file-utils appstream util-linux

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
HEADLESS := QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

ASAN_BUILD ?= build-asan
# make install: where the game goes (DESTDIR= stages it elsewhere, as packagers do).
PREFIX ?= /usr/local
INSTALL_TARGETS := orvalis orvalis_data orvalis_icons
SOAK_TICKS ?= 1000000

.PHONY: deps configure build run test bench soak soak-build golden demos install uninstall deb clean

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

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# Only what playing needs: the game and its Data folder.
run: configure
	cmake --build $(BUILD) -j$(JOBS) --target orvalis
	./$(BUILD)/orvalis

# The whole suite, then a 50,000-tick soak under AddressSanitizer and UBSan.
test: build soak-build
	cd $(BUILD) && $(HEADLESS) ctest --output-on-failure -j$(JOBS)
	cd $(ASAN_BUILD) && $(HEADLESS) ORVALIS_SOAK_TICKS=50000 ctest -R Soak --output-on-failure

soak-build: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALIS_SANITIZE=ON $(LAUNCHER)
	cmake --build $(ASAN_BUILD) -j$(JOBS) --target test_soak

# The game, its data, desktop entry, icons, metainfo and man page under PREFIX.
install: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(LAUNCHER) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j$(JOBS) --target $(INSTALL_TARGETS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)
	@# What make uninstall removes (the tests install from this build folder too).
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed-files.txt
	@# Desktops pick up the new icon and menu entry at once (a package does this by trigger).
	@if [ -z "$(DESTDIR)" ]; then \
	  command -v gtk-update-icon-cache >/dev/null && \
	    gtk-update-icon-cache -q -t -f $(PREFIX)/share/icons/hicolor || true; \
	  command -v update-desktop-database >/dev/null && \
	    update-desktop-database -q $(PREFIX)/share/applications || true; \
	fi

# Removes what the last make install put in place (give the same DESTDIR); the players' own
# files stay.
uninstall:
	@test -f $(BUILD)/installed-files.txt || \
	  { echo "Nothing to uninstall: $(BUILD)/installed-files.txt is missing"; exit 1; }
	sed 's|^|$(DESTDIR)|' $(BUILD)/installed-files.txt | xargs -d '\n' rm -f
	@sed -n 's|/Data/[^/]*$$|/Data|p' $(BUILD)/installed-files.txt | sort -u | \
	  while read -r dir; do rmdir "$(DESTDIR)$$dir" "$(DESTDIR)$$(dirname "$$dir")" 2>/dev/null || true; done
	rm -f $(BUILD)/installed-files.txt

# A Debian package in $(BUILD)/package (installs under /usr).
deb: configure
	cmake --build $(BUILD) -j$(JOBS) --target $(INSTALL_TARGETS)
	cpack --config $(BUILD)/CPackConfig.cmake -B $(CURDIR)/$(BUILD)/package
	@ls $(BUILD)/package/*.deb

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

# The full-length soak: a million ticks.
soak: soak-build
	cd $(ASAN_BUILD) && $(HEADLESS) ORVALIS_SOAK_TICKS=$(SOAK_TICKS) ./tests/test_soak

bench: configure
	cmake -S . -B $(BUILD) -DORVALIS_BENCH=ON
	cmake --build $(BUILD) -j$(JOBS) --target orvalis_bench orvalis
	$(HEADLESS) ./$(BUILD)/bench/orvalis_bench
	$(HEADLESS) python3 tools/peak_memory.py ./$(BUILD)/orvalis

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
