# The two commands a newcomer needs: `make run` and `make test`. Both install
# the Debian packages that are missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps clean fuzz fuzz-deps golden bench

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

# Writes the golden pictures under tests/golden/ anew from the software
# renderer (every test whose name holds "Golden"). Look at each changed
# picture (tools/bmp_to_png.py) before committing it.
golden: build
	cd $(BUILD) && TAVROSIL_UPDATE_GOLDEN=1 ctest --output-on-failure -j $(JOBS) -R Golden

clean:
	rm -rf $(BUILD)

# Every benchmark under bench/, one table of their figures at the end, each
# beside its target where it has one (tools/bench_table.py keeps the targets;
# a missed one is marked and does not fail the run). Results as JSON in
# $(BUILD)/bench/results. BENCH_ARGS go to each program: by default five
# repetitions whose medians show; BENCH_ARGS=--benchmark_min_time=0.01 for a
# brief run.
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
bench: build
	python3 tools/bench_table.py $(BUILD)/bench/results $(sort $(wildcard $(BUILD)/bench/bench_*)) -- $(BENCH_ARGS)

# The file readers' fuzz targets (fuzz/), built with clang, each run for
# FUZZ_SECONDS on the seed corpus: the good files the data generator writes
# and the kept inputs of fuzz/seeds/<target>/. Fails when any
# target crashes, hangs or reports; the finding stays in its run folder.
# FUZZ_MAX_LEN lets a target's inputs grow to one byte past its reader's size
# bound (map grid, event file, save slot, settings), where large-input faults
# live; the others keep libFuzzer's default. Corpus folders are given whole,
# since targets of slot and map readers work in a folder of their own.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = bmp_reader_fuzz wave_file_fuzz ogg_file_fuzz field_map_fuzz \
               event_file_fuzz global_settings_fuzz save_slots_fuzz help_text_fuzz \
               inherit_save_slot_fuzz save_slot_header_fuzz map_load_fuzz tutorial_file_fuzz
FUZZ_MAX_LEN = field_map_fuzz=1215341 event_file_fuzz=16777217 map_load_fuzz=16777217 \
               global_settings_fuzz=4097 save_slots_fuzz=1048577 \
               inherit_save_slot_fuzz=1048577 save_slot_header_fuzz=1048577

fuzz-deps:
	@bash tools/install-deps.sh fuzz

fuzz: fuzz-deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAVROSIL_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	cmake --build $(FUZZ_BUILD) --target fuzz_corpus
	@failed=""; \
	for t in $(FUZZ_TARGETS); do \
	  run=$(abspath $(FUZZ_BUILD))/fuzz/run/$$t; \
	  rm -rf $$run; mkdir -p $$run/corpus; \
	  max_len=""; \
	  for p in $(FUZZ_MAX_LEN); do case $$p in $$t=*) max_len=-max_len=$${p#*=};; esac; done; \
	  echo "== $$t: $(FUZZ_SECONDS) s $$max_len =="; \
	  ( cd $$run && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    $(abspath $(FUZZ_BUILD))/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 $$max_len \
	      -print_final_stats=1 -artifact_prefix=$$run/ \
	      $$run/corpus $(abspath $(FUZZ_BUILD))/fuzz/corpus/$$t > $$run/log 2>&1 ) \
	    || { failed="$$failed $$t"; tail -n 40 $$run/log; }; \
	  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' $$run/log || true; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzzing found faults in:$$failed (see $(FUZZ_BUILD)/fuzz/run/)"; exit 1; fi
