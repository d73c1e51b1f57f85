# Thin wrapper over CMake. `make run` opens the reader on the demo magazine, `make test` runs the suite,
# `make install` and `make package` install it or build its Debian package.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
CLANG_BUILD ?= build-clang
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
# Extra cache settings for the configure steps, e.g. CMAKE_FLAGS=-DMAGVIEW_WERROR=ON (CI).
CMAKE_FLAGS ?=
PACKAGES   := g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux clang libclang-rt-14-dev groff-base dpkg-dev clang-format lintian libvterm-dev screen nodejs chromium tidy python3 nlohmann-json3-dev ripgrep time
# npm comes with nodejs from some sources, as a package of its own from Debian.
NPM_PACKAGE := npm
# The second outside emulator of the terminal tests, from the npm registry into the build tree.
XTERM_HEADLESS := @xterm/headless@6.0.0
NPM_DIR    ?= $(BUILD)/npm
NODE_FLAGS  = -DMAGVIEW_NODE_MODULES=$(abspath $(NPM_DIR))/node_modules

.PHONY: all deps build run test test-asan test-tsan test-clang fuzz bench install install-strip package clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	  else echo "Missing packages. Install them with:"; echo "  sudo apt-get install -y$$missing"; exit 1; fi; \
	fi
	@command -v npm >/dev/null || { \
	  if [ "$$(id -u)" = 0 ]; then apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $(NPM_PACKAGE); \
	  else echo "npm is missing. Install it with:"; echo "  sudo apt-get install -y $(NPM_PACKAGE)"; exit 1; fi; }
	@[ -f $(NPM_DIR)/node_modules/@xterm/headless/package.json ] || \
	  npm install --prefix $(NPM_DIR) --no-audit --no-fund --loglevel=error $(XTERM_HEADLESS)

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(NODE_FLAGS) $(CMAKE_FLAGS)

# Settings given on the command line reach a build tree that is already configured too.
build: deps $(BUILD)/build.ninja
	@if [ -n "$(CMAKE_FLAGS)" ]; then cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null; fi
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/reader/app/magview $(BUILD)/demo/magazine

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DMAGVIEW_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(NODE_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The tests that run the program on a second thread (the UI harness) and those of the
# threaded search (the core's and qwi's), under ThreadSanitizer.
# halt_on_error: a race fails its test instead of only being printed.
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DMAGVIEW_SANITIZE_THREAD=ON -DMAGVIEW_BENCH=OFF $(NODE_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target uithread threads
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  ctest --output-on-failure -j $(JOBS) -L 'uithread|threads'

# Everything built with clang too, so that both compilers' warnings stay clean, and the suite
# run on that build.
test-clang: deps
	CC=clang CXX=clang++ cmake -S . -B $(CLANG_BUILD) -G Ninja $(NODE_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DMAGVIEW_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@set -e; pids=""; for f in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; name=$$(basename $$f); mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  seeds=""; [ -d fuzz/corpus/$$name ] && seeds=fuzz/corpus/$$name; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $(FUZZ_BUILD)/corpus/$$name $$seeds \
	    > $(FUZZ_BUILD)/$$name.log 2>&1 & pids="$$pids $$!"; done; \
	status=0; for p in $$pids; do wait $$p || status=1; done; \
	for l in $(FUZZ_BUILD)/fuzz_*.log; do [ -f "$$l" ] && tail -n 3 $$l; done; exit $$status

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && $$b; done
	python3 bench/pty_latency.py --magview $(BUILD)/src/reader/app/magview --qwi $(BUILD)/tools/qwi/qwi
	python3 bench/search_vs_rg.py --qwi $(BUILD)/tools/qwi/qwi --floor $(BUILD)/bench/readfloor
	python3 bench/archive_latency.py --magview $(BUILD)/src/reader/app/magview --qwi $(BUILD)/tools/qwi/qwi --demo $(BUILD)/demo/magazine

# `make install [PREFIX=/usr] [DESTDIR=/staging]`: the programs, manual pages, bash completions,
# demo magazine, README, copyright and changelog.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) $(if $(PREFIX),--prefix "$(PREFIX)")

# The same with the programs stripped of their debug info.
install-strip: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --strip $(if $(PREFIX),--prefix "$(PREFIX)")

# The Debian package magview_<version>_<arch>.deb, in $(BUILD). Its files are stamped with the
# last commit's time (a fixed date outside git), so that two builds of one source match.
package: build
	cd $(BUILD) && SOURCE_DATE_EPOCH=$$($(CURDIR)/packaging/source-date-epoch $(CURDIR)) cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(CLANG_BUILD) $(FUZZ_BUILD)
