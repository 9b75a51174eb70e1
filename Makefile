# The two set-up commands are `make run` and `make test`; both install what is missing first.
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
TEST_DIR ?= build-asan
ARGS ?=

.PHONY: deps build run test bench runs soak crash-test format clean

deps:
	./scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(TEST_DIR)/build.ninja:
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARB_SANITIZE=ON

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/quarb $(ARGS)

# The whole suite runs twice: in the sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer),
# then in the build that `make run` uses, whose allocator and optimiser behave as the players' do.
test: deps $(TEST_DIR)/build.ninja $(BUILD_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	./$(BUILD_DIR)/quarb_bench $(ARGS)

# Whole runs from a new profile (tests/e2e/runs/): CI plays its share inside `make test`; this plays
# them all, the window run under Xvfb included (its pictures stay in build/runs/).
runs: build
	QUARB_RUNS=all ./$(BUILD_DIR)/quarb_e2e_tests --gtest_filter='RunsTest.*:Scripts/RunsTest.*'

# Endurance, outside CI: 30 minutes of game time in the sanitizer build (SOAK_MINUTES=N for
# another length), the resident memory each minute; then 200 runs (CRASH_RUNS=N) killed at random.
soak: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS) --target quarb quarb_e2e_tests
	./$(TEST_DIR)/quarb_e2e_tests --gtest_also_run_disabled_tests --gtest_filter='SoakTest.*'

crash-test: build
	./$(BUILD_DIR)/quarb_e2e_tests --gtest_also_run_disabled_tests --gtest_filter='CrashTest.*'

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR)
