# The two commands a newcomer needs: `make run` and `make test`. Both install
# the Debian packages that are missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps clean

deps:
	@bash tools/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The game reads `data` and writes `save` relative to its working directory,
# here $(BUILD)/play. The generated data set is written again only when it is
# missing or older than the generator. Without a display the game runs under
# SDL's offscreen video driver and silent audio, and is stopped after
# HEADLESS_SECONDS (SIGINT, which it takes as a window close; killed 5 s
# later if it has not ended).
PLAY := $(BUILD)/play
DATAGEN := $(BUILD)/tools/datagen/tavrosil-datagen
HEADLESS_SECONDS ?= 10

run: build
	@if [ ! -f $(PLAY)/data/.generated ] || [ $(DATAGEN) -nt $(PLAY)/data/.generated ]; then \
	  rm -rf $(PLAY)/data && $(DATAGEN) --out $(PLAY) && touch $(PLAY)/data/.generated; \
	fi
	mkdir -p $(PLAY)/save
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  cd $(PLAY) && exec $(abspath $(BUILD))/src/tavrosil; \
	else \
	  echo "make run: no display; running headless for $(HEADLESS_SECONDS) s"; \
	  cd $(PLAY) && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=$${SDL_AUDIODRIVER:-dummy} \
	    timeout --preserve-status -s INT -k 5 $(HEADLESS_SECONDS) $(abspath $(BUILD))/src/tavrosil; \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
