# The two commands of the README, and a few for developers.
JOBS ?= $(shell nproc)
RELEASE := build/release
DEBUG := build/debug
FUZZ := build/fuzz
FUZZ_SECONDS ?= 60
# The release build plays and packages the game with only the build packages;
# the benchmarks add their own (and the test libraries they link).
RELEASE_DEPS := build
RELEASE_OPTIONS := -DPQ_TESTS=OFF -DPQ_BENCH=OFF
bench bench-micro: RELEASE_DEPS := test
bench bench-micro: RELEASE_OPTIONS := -DPQ_TESTS=ON -DPQ_BENCH=ON

.PHONY: play test bench fuzz package build-release build-debug web web-dist web-serve web-test screens clean

play: build-release
	./$(RELEASE)/picture-quiz $(ARGS)

test: build-debug
	cd $(DEBUG) && ctest --output-on-failure -j$(JOBS) --timeout 300

# One table of what a player waits for, each figure against its baseline and goal.
bench: build-release
	./$(RELEASE)/bench/figures $(ARGS)

# Google Benchmark's hot paths (content loading, saves).
bench-micro: build-release
	./$(RELEASE)/bench/benchmarks $(ARGS)

# Every harness of tests/fuzz for FUZZ_SECONDS each (clang's libFuzzer build).
fuzz:
	scripts/deps.sh fuzz
	cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DPQ_FUZZ=ON -DPQ_TESTS=OFF -DPQ_BENCH=OFF
	cmake --build $(FUZZ) -j$(JOBS) --target fuzzers
	tools/fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

# The README's screenshots from the real game at 1080 x 1920 (docs/screens).
screens: build-release
	tools/screens.sh $(RELEASE)/picture-quiz docs/screens

# The Debian package build/picture-quiz_<version>_<arch>.deb of the release build;
# lintian fails it on any error (its warnings are printed).
package: build-release
	scripts/deps.sh package
	rm -rf $(RELEASE)/package
	cd $(RELEASE) && cpack -G DEB
	cp $(RELEASE)/package/*.deb build/
	lintian --fail-on error $(RELEASE)/package/*.deb

build-release:
	scripts/deps.sh $(RELEASE_DEPS)
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release $(RELEASE_OPTIONS)
	cmake --build $(RELEASE) -j$(JOBS)

build-debug:
	scripts/deps.sh test
	cmake -S . -B $(DEBUG) -DCMAKE_BUILD_TYPE=Debug -DPQ_SANITIZE=ON -DPQ_TESTS=ON
	cmake --build $(DEBUG) -j$(JOBS)

# The game in a browser: build/web/index.html; build/web-dist/ (+ a zip) for a
# static host, served compressed on 127.0.0.1; played in headless Chromium.
web:
	JOBS=$(JOBS) scripts/web.sh build

web-dist:
	JOBS=$(JOBS) scripts/web.sh dist

web-serve:
	JOBS=$(JOBS) scripts/web.sh serve $(PORT)

web-test:
	JOBS=$(JOBS) scripts/web.sh test

clean:
	rm -rf build
