# Two entry points: `make test` and `make demo`. Both install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
TEST_DIR := build/test
RELEASE_DIR := build/release

.PHONY: all deps test demo release clean

all: release

deps:
	@./scripts/install-deps.sh

# Sanitizer build: every test also proves memory safety. The window tests fail rather than
# skip where their virtual X server or window manager is missing.
test: deps
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DQUARN_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && QUARN_REQUIRE_DISPLAY=1 ctest --output-on-failure -j $(JOBS)

release: deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

demo: release
	@./scripts/demo.sh $(RELEASE_DIR)

clean:
	rm -rf build
