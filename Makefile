# Set-up and everyday commands; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Debian packages the build, the tests and the game need.
DEBS := cmake g++ make pkg-config qt6-base-dev qt6-translations-l10n libsdl2-dev \
        fonts-ipafont-gothic googletest libgtest-dev libgmock-dev libbenchmark-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
HEADLESS := QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

.PHONY: deps configure build run test bench soak clean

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
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/orvalis

test: build
	cd $(BUILD) && $(HEADLESS) ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD)
