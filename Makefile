# Quick start: `make run` (install what is missing, build, convert the bundled example) and
# `make test` (install, build, run every test in the plain and the sanitizer build, and each
# fuzz target briefly). `make fuzz` runs every fuzz target for FUZZ_SECONDS (60) each.

BUILD      ?= build
ASAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
TSAN_BUILD ?= build-tsan
DEB_BUILD  ?= build-deb
FUZZ_SECONDS ?= 60
FUZZ_CI_SECONDS ?= 5
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
# A miss then costs one compile: the dependencies come from the compiler's own -MD list instead
# of a second pass through the preprocessor.
export CCACHE_DEPEND := 1

PREFIX     ?= /usr/local

.PHONY: all setup build build-asan build-fuzz run test test-plain test-asan test-fuzz test-tsan fuzz bench clean \
	install uninstall deb

all: build

setup:
	@sh tools/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The sanitizer build is clang's: its libraries carry the fuzzers' coverage hooks, so that the
# tests and the fuzz targets that `make test` runs share one compile of them.
$(ASAN_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DULVO_SANITIZE=ON -DULVO_FUZZ=ON

# Longer fuzzing (`make fuzz`) has an optimised build of its own: only the fuzz targets and the
# libraries they link.
$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULVO_FUZZ=ON

$(TSAN_BUILD)/build.ninja:
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULVO_SANITIZE_THREAD=ON -DULVO_BENCH=OFF

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-asan: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-fuzz: setup $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

run: build
	@sh tools/run-example.sh $(BUILD)/bin

test-plain: build
	rm -rf $(BUILD)/test-results
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@python3 tools/test_summary.py $(BUILD)/test-results

test-asan: build-asan
	rm -rf $(ASAN_BUILD)/test-results
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)
	@python3 tools/test_summary.py $(ASAN_BUILD)/test-results

test-fuzz: build-asan
	FUZZ_JOBS=$(JOBS) sh fuzz/run.sh $(ASAN_BUILD) $(FUZZ_CI_SECONDS)

test: test-plain test-asan test-fuzz

# Ostrevel sets its speech program up on a second thread: its tests, the speech tests and the
# renderer's (the operator dictionary both threads read) under ThreadSanitizer. A build of its
# own, so not part of `test`. Ostrevel itself is built too: the tests that run it (a speech
# stopped when its image is refused) would be skipped without it.
test-tsan: setup $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target Ostrevel eqnprogram_tests speech_tests renderer_tests
	cd $(TSAN_BUILD) && rm -f tsan-report.* && \
		export ULVO_REGISTRY_DIR=$$(mktemp -d) TSAN_OPTIONS="halt_on_error=1 log_path=tsan-report" && \
		{ ./tests/eqnprogram_tests && ./tests/speech_tests && ./tests/renderer_tests; } || \
		{ cat tsan-report.* 2>/dev/null; exit 1; }

fuzz: build-fuzz
	sh fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The programs, their data and manual pages under PREFIX (DESTDIR, when set, is put before it);
# the build's install_manifest.txt lists every file, which `make uninstall` (with the same
# DESTDIR) removes.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@sh tools/uninstall.sh $(BUILD)/install_manifest.txt "$(DESTDIR)"

# A Debian package of the same files under /usr, in $(DEB_BUILD)/package/: a build of its own
# whose programs link the system's shared libraries (the compiles are the plain build's, from the
# cache).
$(DEB_BUILD)/build.ninja:
	cmake -S . -B $(DEB_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULVO_BENCH=OFF -DULVO_SHARED_SYSTEM_LIBS=ON

deb: setup $(DEB_BUILD)/build.ninja
	cmake --build $(DEB_BUILD) -j $(JOBS) --target Tavenor Ostrevel man_pages package_docs
	rm -rf $(DEB_BUILD)/package
	cd $(DEB_BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done; true

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD) $(DEB_BUILD)
