# The two commands of the README:
#   make run   installs the Debian packages the build needs, builds a release build and starts the game
#   make test  installs what the tests need, builds everything and runs the whole suite through CTest
RELEASE_DIR ?= build/release
TEST_DIR ?= build/test
JOBS ?= $(shell nproc)

BUILD_PACKAGES = build-essential cmake ninja-build pkg-config libsdl2-dev libcairo2-dev libfreetype-dev \
                 libpng-dev fonts-noto-core fonts-noto-extra fonts-gamaliel fonts-cardo
TEST_PACKAGES = googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool openbox x11-utils imagemagick \
                sox desktop-file-utils appstream

.PHONY: run build test deps test-deps bench

run: build
	$(RELEASE_DIR)/kesselzorn

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKZ_BUILD_TESTS=OFF -DKZ_BUILD_TOOLS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target kesselzorn

test: deps test-deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps test-deps
	cmake -S . -B $(RELEASE_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR)-bench -j $(JOBS) --target kz_bench
	$(RELEASE_DIR)-bench/tools/bench/kz_bench

deps:
	@scripts/install-packages.sh $(BUILD_PACKAGES)

test-deps:
	@scripts/install-packages.sh $(TEST_PACKAGES)
