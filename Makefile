# make run  — set everything up and run Ombrel (on a virtual display when there is none)
# make test — set everything up and run every test: lint, host unit tests, interface tests, end-to-end journeys

BUILD ?= build
JOBS ?= 2
BIN := $(BUILD)/host/ombrel

.PHONY: all deps ui host configure run lint format test test-host test-host-asan test-host-tsan test-ui test-e2e package bench clean

all: host

deps: .deps-stamp
.deps-stamp: tools/install-deps.sh
	tools/install-deps.sh
	@touch $@

ui/node_modules/.ci-stamp: ui/package-lock.json | deps
	cd ui && npm ci --no-audit --no-fund
	@touch $@

node_modules/.ci-stamp: package-lock.json | deps
	npm ci --no-audit --no-fund
	@touch $@

e2e/node_modules/.ci-stamp: e2e/package-lock.json | deps
	cd e2e && npm ci --no-audit --no-fund
	@touch $@

ui: ui/node_modules/.ci-stamp
	cd ui && npm run build

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBREL_TEST_HOOKS=ON

host: ui configure
	cmake --build $(BUILD) -j$(JOBS)

run: host
	tools/run.sh $(BIN)

# Each test layer runs with temporary, runtime and screenshot folders made fresh for it (tools/with-fresh-tmp.sh).
FRESH := $(CURDIR)/tools/with-fresh-tmp.sh

test-host: host
	cd $(BUILD) && $(FRESH) ctest --output-on-failure

# The host's unit tests again under AddressSanitizer with UndefinedBehaviorSanitizer, and under ThreadSanitizer
# (the hover thread, the SQL worker and the update checks run threads), each in a build folder of its own.
# Only the test executable is built, so neither needs the interface built. GCC's -Wmaybe-uninitialized is off
# there: the sanitizers' instrumentation makes it warn inside the standard library's <regex>.
SANITIZE_asan := address,undefined
SANITIZE_tsan := thread
test-host-asan test-host-tsan: export ASAN_OPTIONS := detect_stack_use_after_return=1:strict_string_checks=1
test-host-asan test-host-tsan: export UBSAN_OPTIONS := print_stacktrace=1
test-host-asan test-host-tsan: export TSAN_OPTIONS := second_deadlock_stack=1
test-host-asan test-host-tsan: test-host-%: deps
	cmake -S . -B $(BUILD)-$* -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBREL_TEST_HOOKS=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=$(SANITIZE_$*) -fno-sanitize-recover=all -fno-omit-frame-pointer -Wno-maybe-uninitialized" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$(SANITIZE_$*)"
	cmake --build $(BUILD)-$* --target ombrel_host_tests -j$(JOBS)
	cd $(BUILD)-$* && $(FRESH) ctest --output-on-failure -j$(JOBS)

test-ui: ui/node_modules/.ci-stamp
	cd ui && $(FRESH) npm test

test-e2e: host e2e/node_modules/.ci-stamp
	cd e2e && OMBREL_BIN=../$(BIN) $(FRESH) npm test

# Formatting and lint of every source: the host's and the interface's folders include only downwards; clang-format and clang-tidy
# for the host, ESLint and Prettier for the scripts.
lint: node_modules/.ci-stamp configure
	tools/check-layers.py host
	tools/check-layers.py ui
	tools/lint-host.sh $(BUILD) $(JOBS)
	tools/lint-scripts.sh

# Rewrites every source in the house style.
format: node_modules/.ci-stamp
	git ls-files -z 'host/*.cpp' 'host/*.hpp' | xargs -0 clang-format -i
	tools/lint-scripts.sh --write

test: lint test-host test-host-asan test-host-tsan test-ui test-e2e

# The Debian package, from a build of its own without the test hooks (which the test build has on):
# $(PACKAGE_BUILD)/ombrel_<version>_<arch>.deb, refused when lintian reports an error or a warning.
PACKAGE_BUILD ?= build-package
package: ui deps
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBREL_TEST_HOOKS=OFF
	cmake --build $(PACKAGE_BUILD) -j$(JOBS)
	cd $(PACKAGE_BUILD) && rm -f ombrel_*.deb && cpack && lintian --fail-on error,warning ombrel_*.deb

bench: host e2e/node_modules/.ci-stamp
	node bench/idle.mjs

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan $(PACKAGE_BUILD) ui/dist .deps-stamp
