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

# The game reads `data` and writes `save` relative to its working directory.
run: build
	mkdir -p $(BUILD)/play/save
	cd $(BUILD)/play && $(abspath $(BUILD))/src/tavrosil

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
