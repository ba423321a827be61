# The two commands of the README:
#   make run   installs the Debian packages the build needs, builds a release build and starts the game
#   make test  installs what the tests need, builds everything and runs the whole suite through CTest,
#              then runs the fuzz targets for a bounded time (FUZZ_SECONDS each) and the whole suite,
#              the arena soak and the end-to-end tests again under AddressSanitizer, LeakSanitizer and
#              UndefinedBehaviorSanitizer (make test SANITIZE=no leaves that last part out).
#              scripts/test-all.sh runs the parts so that compiling and fuzzing overlap the end-to-end
#              tests, which mostly wait on the game in real time.
# Its parts on their own: make test-suite, make test-fuzz, make test-sanitize.
# Every build but the release keeps its asserts. The fuzz and sanitizer builds use the test build's
# generated pictures and sounds (KZ_ASSET_DIR) instead of generating their own.
# make package builds the Debian package (kesselzorn_<version>_<arch>.deb in $(PACKAGE_DIR)).
#   make fuzz-long  fuzzes every target for hours (FUZZ_LONG_SECONDS), outside CI
RELEASE_DIR ?= build/release
PACKAGE_DIR ?= build/package
TEST_DIR ?= build/test
FUZZ_DIR ?= build/fuzz
SANITIZE_DIR ?= build/sanitize
FUZZ_SECONDS ?= 45
SANITIZE ?= yes
JOBS ?= $(shell nproc)
# Under the sanitizers every test process holds the game's decoded images at several times their size.
SANITIZE_JOBS ?= $(shell n=$(JOBS); echo $$((n < 4 ? n : 4)))

BUILD_PACKAGES = build-essential cmake ninja-build pkg-config libsdl2-dev libcairo2-dev libfreetype-dev \
                 libpng-dev libdeflate-dev libx11-dev libsamplerate0-dev fonts-noto-core fonts-noto-extra fonts-gamaliel fonts-cardo
TEST_PACKAGES = googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool openbox x11-utils imagemagick \
                sox desktop-file-utils appstream clang libclang-rt-14-dev \
                lintian dpkg-dev file sway grim wtype jq wayland-utils
PACKAGE_PACKAGES = dpkg-dev file

.PHONY: run build test test-suite test-fuzz test-sanitize test-assets deps test-deps bench package fuzz-long \
        test-build fuzz-build fuzz-run sanitize-build sanitize-unit sanitize-e2e sanitize-soak

run: build
	$(RELEASE_DIR)/kesselzorn

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKZ_BUILD_TESTS=OFF -DKZ_BUILD_TOOLS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target kesselzorn

test: test-deps
	MAKE="$(MAKE)" JOBS=$(JOBS) SANITIZE=$(SANITIZE) TEST_DIR=$(TEST_DIR) SANITIZE_DIR=$(SANITIZE_DIR) \
	  SANITIZE_JOBS=$(SANITIZE_JOBS) scripts/test-all.sh

test-suite: test-build
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

test-build: test-assets
	cmake --build $(TEST_DIR) -j $(JOBS)

# The test build's generated pictures and sounds, which the other builds share.
SHARED_ASSETS = $(abspath $(TEST_DIR))/assets
test-assets: deps test-deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(TEST_DIR) -j $(JOBS) --target kz_assets

# libFuzzer (clang): every fuzz target for FUZZ_SECONDS, $(JOBS) at a time; findings are kept in
# $(FUZZ_DIR)/findings.
test-fuzz: fuzz-build
	$(MAKE) --no-print-directory fuzz-run

fuzz-build: test-assets
	cmake --preset fuzz -B $(FUZZ_DIR) -DKZ_ASSET_DIR=$(SHARED_ASSETS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target kz_fuzz_wave kz_fuzz_sprite_sheet kz_fuzz_raw_input kz_fuzz_window_proc

fuzz-run:
	FUZZ_JOBS=$(JOBS) tests/fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(SHARED_ASSETS)

# Hours of fuzzing, outside CI: every target at once at low priority, from the repository's
# corpus; TARGET:N gives a target N processes (cores) on one shared corpus. Each corpus is
# minimised back into tests/fuzz/corpus/ at the end.
FUZZ_LONG_SECONDS ?= 14400
FUZZ_LONG_TARGETS ?= wave sprite_sheet:2 raw_input:2 window_proc
fuzz-long: deps test-deps
	cmake --preset fuzz -B $(FUZZ_DIR)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target kz_fuzz_wave kz_fuzz_sprite_sheet kz_fuzz_raw_input kz_fuzz_window_proc
	tests/fuzz/long.sh $(FUZZ_DIR) $(FUZZ_LONG_SECONDS) $(FUZZ_DIR)/assets $(FUZZ_LONG_TARGETS)

# AddressSanitizer with LeakSanitizer and UndefinedBehaviorSanitizer: the whole suite (end-to-end
# tests included), then a soak of about 10,000 arena duels. Only what SDL or its drivers keep is suppressed
# (tests/sanitizer/lsan.supp, with the reasons).
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
                LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
test-sanitize: sanitize-build
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(SANITIZE_JOBS)
	$(MAKE) --no-print-directory sanitize-soak

sanitize-build: test-assets
	cmake --preset sanitize -B $(SANITIZE_DIR) -DKZ_ASSET_DIR=$(SHARED_ASSETS)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

sanitize-unit:
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(SANITIZE_JOBS) -LE e2e

sanitize-e2e:
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -L e2e

sanitize-soak:
	$(SANITIZER_ENV) $(SANITIZE_DIR)/tools/arena/kz_arena --duels 334

bench: deps test-deps
	cmake -S . -B $(RELEASE_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR)-bench -j $(JOBS) --target kz_bench
	$(RELEASE_DIR)-bench/tools/bench/kz_bench

# A release build with Debian's hardening flags (as a Debian build would set them), packaged by CPack.
package: deps
	@scripts/install-packages.sh $(PACKAGE_PACKAGES)
	eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)" && \
	  cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKZ_BUILD_TESTS=OFF -DKZ_BUILD_TOOLS=OFF
	cmake --build $(PACKAGE_DIR) -j $(JOBS) --target package

deps:
	@scripts/install-packages.sh $(BUILD_PACKAGES)

test-deps:
	@scripts/install-packages.sh $(TEST_PACKAGES)
